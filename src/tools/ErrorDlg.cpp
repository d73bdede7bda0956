#include "tools/ErrorDlg.h"

#include "res/resource.h"

CErrorDlg::CErrorDlg(QWidget* pParent) : CDialog(IDD_ERROR, pParent) {}
