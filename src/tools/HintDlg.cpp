/*
 * Takes everything from the dialog resource and adds no handlers.
 */
#include "tools/HintDlg.h"

#include "res/resource.h"

CHintDlg::CHintDlg(QWidget* pParent) : CDialog(IDD_HINT, pParent) {}
