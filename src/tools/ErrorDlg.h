#pragma once
#include "platform/dialogs/Dialog.h"

// Shown instead of a launch when no file was chosen or the tool's box is not ticked.
class CErrorDlg : public CDialog {
public:
    explicit CErrorDlg(QWidget* pParent = nullptr);
};
