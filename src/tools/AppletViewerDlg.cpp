#include "tools/AppletViewerDlg.h"

#include "res/resource.h"

CAppletViewerDlg::CAppletViewerDlg(QWidget* pParent, const QString& strHome1,
                                   const QString& strHome2)
    : CDialog(IDD_APPLETVIEWER, pParent), m_strJavaHome(strHome1), m_strSwingHome(strHome2)
{
}
