/*
 * Builds the application object and returns the result of Run as exit code.
 */
#include "app/OrvalisApp.h"

int main(int argc, char** argv)
{
    COrvalisApp theApp;
    return theApp.Run(argc, argv);
}
