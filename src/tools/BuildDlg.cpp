#include "tools/BuildDlg.h"

#include "res/resource.h"

CBuildDlg::CBuildDlg(QWidget* pParent, const QString& strHome1, const QString& strHome2)
    : CDialog(IDD_BUILD, pParent), m_strJavaHome(strHome1), m_strSwingHome(strHome2)
{
}
