#pragma once
#include "platform/Dialog.h"

class CExecuteJavaDlg : public CDialog {
public:
    CExecuteJavaDlg(QWidget* pParent, const QString& strHome1, const QString& strHome2);

    QString m_strJavaHome;
    QString m_strSwingHome;
};
