#pragma once
#include "platform/dialogs/UserInterface.h"

// A message box with the application's name as its caption; owned by the active window.
int AfxMessageBox(const QString& text, UINT nType = MB_OK, QWidget* pOwner = nullptr);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, QWidget* pOwner = nullptr);
