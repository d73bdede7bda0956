#pragma once
#include "platform/dialogs/Dialog.h"

// Help, About: the product, its version, the notice and the logo.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    void OnMakerInfo();
};
