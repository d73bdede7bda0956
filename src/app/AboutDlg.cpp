/*
 * Opens the About box, whose maker button puts a second modal dialog on top of it.
 */
#include "app/AboutDlg.h"

#include "app/MakerInfoDlg.h"
#include "res/resource.h"

#include <memory>

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX)
{
    OnBnClicked(IDC_ABOUT_MAKER, [this] { OnMakerInfo(); });
}

void CAboutDlg::OnMakerInfo()
{
    auto dialog = std::make_unique<CMakerInfoDlg>();
    dialog->DoModal();
}
