#pragma once
// What dialogs and message boxes need of the application above them: the window they belong to
// when no other window is active, the program's name for a box's caption, where a button that
// its dialog does not handle sends its command, and the folder of the file last opened, chosen or
// saved. The application installs itself at start; with none installed, a dialog has no owner, a
// box takes the name from the string table, such a button does nothing and no folder is kept.

#include <QString>

class QWidget;

using UINT = unsigned int;

class CDialogOwner {
public:
    virtual ~CDialogOwner() = default;

    // The main window; nullptr while there is none.
    virtual QWidget* MainWindow() const = 0;
    // The program's name; empty for the string table's.
    virtual QString AppName() const = 0;
    virtual void SendCommand(UINT nID) = 0;
    // The folder of the file last opened, chosen or saved, whichever way; empty before the first.
    virtual QString FileFolder() const = 0;
    virtual void SetFileFolder(const QString& folder) = 0;
};

// The owner in force, nullptr when none is installed.
CDialogOwner* AfxDialogOwner();
// Returns the previous owner; nullptr uninstalls.
CDialogOwner* AfxSetDialogOwner(CDialogOwner* owner);

// The owner's folder of the file last opened, chosen or saved; empty without an owner.
QString AfxFileFolder();
void AfxSetFileFolder(const QString& folder);
// Keeps the folder that holds filePath as that folder.
void AfxNoteFileFolder(const QString& filePath);
