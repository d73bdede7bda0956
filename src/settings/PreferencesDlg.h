#pragma once
// Edits the JDK home and the Swing home; the caller takes both values back whatever the result.

#include "platform/Dialog.h"

class CPreferencesDlg : public CDialog {
public:
    CPreferencesDlg(QWidget* pParent, QString strSwingHome, QString strJavaHome);

    QString GetJavaHome() const { return m_strJavaHome; }
    QString GetSwingHome() const { return m_strSwingHome; }

    QString m_strJavaHome;
    QString m_strSwingHome;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
