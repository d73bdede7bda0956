#include "platform/dialogs/DialogOwner.h"

namespace {

CDialogOwner* g_pDialogOwner = nullptr;

} // namespace

CDialogOwner* AfxDialogOwner()
{
    return g_pDialogOwner;
}

CDialogOwner* AfxSetDialogOwner(CDialogOwner* owner)
{
    CDialogOwner* previous = g_pDialogOwner;
    g_pDialogOwner = owner;
    return previous;
}
