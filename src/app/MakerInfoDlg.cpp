/*
 * Builds the maker dialog from its resource, adding no handlers.
 */
#include "app/MakerInfoDlg.h"

#include "res/resource.h"

CMakerInfoDlg::CMakerInfoDlg() : CDialog(IDD_MAKER_INFO) {}
