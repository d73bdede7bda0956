#pragma once
#include "platform/Dialog.h"

class CBuildDlg : public CDialog {
public:
    CBuildDlg(QWidget* pParent, const QString& strHome1, const QString& strHome2);

    QString m_strJavaHome;
    QString m_strSwingHome;
};
