#pragma once
// The application object: sets up the profile, the document template and the main frame,
// and shows the frame with no document open.

#include "platform/WinApp.h"

class COrvalisApp : public CWinApp {
public:
    COrvalisApp();

    bool InitInstance() override;
    void OnAppAbout();

private:
    void registerShellFileTypesLater();
};
