#pragma once
#include "platform/Dialog.h"

class CAppletViewerDlg : public CDialog {
public:
    CAppletViewerDlg(QWidget* pParent, const QString& strHome1, const QString& strHome2);

    QString m_strJavaHome;
    QString m_strSwingHome;
};
