#pragma once
// Edits the JDK home and the Swing home. The caller takes both values back whatever the result,
// so after a refused OK and Cancel it gets what the refused store had reached.

#include "platform/dialogs/Dialog.h"

class CPreferencesDlg : public CDialog {
public:
    CPreferencesDlg(QWidget* pParent, QString strSwingHome, QString strJavaHome);

    QString GetJavaHome() const { return m_strJavaHome; }
    QString GetSwingHome() const { return m_strSwingHome; }

protected:
    // The JDK home is exchanged first, though the Swing home stands above it on screen.
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strJavaHome;
    QString m_strSwingHome;
};
