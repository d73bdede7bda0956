#pragma once
// The C runtime's system() for this program: one command line through the command
// interpreter, blocking until it has finished.
//
// On Windows that is the interpreter named by COMSPEC. Elsewhere it is orvalis-cmd, which
// understands the batch scripts the tool dialogs write. With a display and a terminal emulator
// it runs in a terminal window of its own, as the Windows interpreter runs in a console window;
// otherwise it shares this program's standard channels.
//
// In a program with windows the call still returns only when the interpreter has ended, but
// it runs an event loop meanwhile: the windows repaint, timers and sockets run, and every input
// event (keys, mouse, wheel, drops, the window system's close requests) is swallowed.

#include <QString>
#include <QStringList>

// Returns the interpreter's exit status, or -1 when it could not be run. A logPath that is not
// empty is handed to the interpreter, which copies what the programs print into it.
int RunCommandLineReal(const QString& line, const QString& logPath = QString());

// The program and arguments that run orvalis-cmd with interpreterWords (its own options, then
// what it runs): in a terminal window of its own when there is a display and a terminal
// emulator, else attached to nothing but its log. *pTerminal tells which. Empty when the
// interpreter cannot be found.
QStringList InterpreterInvocation(const QStringList& interpreterWords, bool* pTerminal);
