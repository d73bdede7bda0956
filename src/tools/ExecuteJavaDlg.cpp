#include "tools/ExecuteJavaDlg.h"

#include "res/resource.h"

CExecuteJavaDlg::CExecuteJavaDlg(QWidget* pParent, const QString& strHome1, const QString& strHome2)
    : CDialog(IDD_EXECUTE_JAVA, pParent), m_strJavaHome(strHome1), m_strSwingHome(strHome2)
{
}
