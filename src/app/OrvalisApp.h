#pragma once
// The application object: sets up the profile, the document template and the main frame,
// and shows the frame with no document open.

#include "platform/shell/ShellApp.h"

class COrvalisApp : public CShellApp {
public:
    COrvalisApp();

    bool InitInstance() override;
    void OnAppAbout();

private:
    void registerShellFileTypesLater();
};
