#pragma once
// Every place where the program waits for a person goes through this interface, so that
// tests can answer from a script. The real implementation opens the real dialogs.

#include <QString>

class CConsoleRun;
class QDialog;
class QFont;
class QPrinter;
class QWidget;

using UINT = unsigned int;

// Message box types and results.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;

struct FileChooserRequest {
    bool open = true;
    QString title;         // empty: the chooser's own title
    QString initialName;   // a name or a path
    QString initialFolder; // empty: where the chooser was last; else it opens there
    QString filter;        // "Description|pattern|...||"
    QString defaultExt;    // without the dot; empty for none
    bool hideReadOnly = false;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
};

class CUserInterface {
public:
    virtual ~CUserInterface() = default;

    // Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type);
    // True when the user confirmed a file; *path is then its absolute path.
    virtual bool ChooseFile(QWidget* owner, const FileChooserRequest& request, QString* path);
    // Starts in *folder; true and *folder set to the absolute path of the folder chosen.
    virtual bool ChooseFolder(QWidget* owner, const QString& title, QString* folder);
    // Starts from *font; true and *font set when the user pressed OK.
    virtual bool ChooseFont(QWidget* owner, QFont* font);
    virtual bool PrintDialog(QWidget* owner, QPrinter* printer);
    virtual bool PageSetupDialog(QWidget* owner, QPrinter* printer);
    // Runs a modal dialog whose widgets are built; returns its result code.
    virtual int RunModal(QDialog* dialog);
    // One command line through the command interpreter; blocks until it has finished. When
    // logPath is not empty, the interpreter also copies what the programs print into that file.
    virtual int RunCommandLine(const QString& line, const QString& logPath = QString());
    // The same line run in folder without waiting for it: the caller owns the run and hears
    // from it when it has ended. A run that could not start comes back ended, with -1.
    virtual CConsoleRun* StartCommandLine(const QString& line, const QString& logPath,
                                          const QString& folder);
    virtual void Beep();
};

// The interface in force. Tests install a scripted double; nullptr restores the real one.
CUserInterface& AfxUserInterface();
CUserInterface* AfxSetUserInterface(CUserInterface* ui);
