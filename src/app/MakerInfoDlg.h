#pragma once
#include "platform/dialogs/Dialog.h"

// Who makes the program and how to reach them.
class CMakerInfoDlg : public CDialog {
public:
    CMakerInfoDlg();
};
