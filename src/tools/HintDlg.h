#pragma once
#include "platform/dialogs/Dialog.h"

// Shown just before a tool runs: the console window may flash by, and a second try may help.
class CHintDlg : public CDialog {
public:
    explicit CHintDlg(QWidget* pParent = nullptr);
};
