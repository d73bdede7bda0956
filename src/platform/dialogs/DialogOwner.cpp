/*
 * Keeps a borrowed pointer to the installed owner, never deleted here, and forwards folder reads
 * and writes through it.
 */
#include "platform/dialogs/DialogOwner.h"

#include <QFileInfo>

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

QString AfxFileFolder()
{
    return g_pDialogOwner ? g_pDialogOwner->FileFolder() : QString();
}

void AfxSetFileFolder(const QString& folder)
{
    if (g_pDialogOwner)
        g_pDialogOwner->SetFileFolder(folder);
}

void AfxNoteFileFolder(const QString& filePath)
{
    // For /home/a/b.txt this keeps /home/a; a relative path is resolved against the current
    // directory.
    AfxSetFileFolder(QFileInfo(filePath).absolutePath());
}
