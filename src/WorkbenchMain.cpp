// The workbench itself, loaded by the front program (main.cpp) into its own process when a
// launch has not been handed to a running instance.

#include "app/OrvalisApp.h"

extern "C" __attribute__((visibility("default"))) int OrvalisWorkbenchMain(int argc, char** argv,
                                                                           int bHandOverTried)
{
    COrvalisApp theApp;
    if (bHandOverTried)
        theApp.SetHandOverTried();
    return theApp.Run(argc, argv);
}
