#pragma once
// The command line of orvalis-cmd:
//
//   orvalis-cmd [--terminal] [--log FILE] /c LINE...
//   orvalis-cmd [--terminal] [--log FILE] --exec PROGRAM [ARGUMENT...]
//
// The words after /c, joined with blanks, name a script file to run or, when they do not name
// one, are one command line (a program file on its own is run, not read as a script). The exit
// status is that of the last program run.
// --exec runs PROGRAM (a path) with the ARGUMENTs as they are, each one argument: the workbench
// runs a program of the user's so, with whatever blanks, quotes or '$' its arguments hold.
// --terminal says that the interpreter has a terminal window of its own, which closes when it
// exits: it then reports the status at the end and waits for Enter whenever the run left
// something to read (a failure, a program's output, a Java program or applet that ran), so a
// silent, successful build or a del closes the window at once.
// --log names an existing file that receives a copy of what the programs print.
// A script that names HOME\bin\appletviewer.exe of a JDK without one runs our own viewer,
// share/orvalis/orvalis-appletviewer.jar beside our bin folder, with that JDK's java.

#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>

class CCmdInterpreter;
class CCmdLog;

class CCmdApp {
public:
    static constexpr int UsageStatus = 1;

    explicit CCmdApp(std::FILE* in = stdin, std::FILE* out = stdout, std::FILE* err = stderr);

    // arguments: without the program's own name.
    int run(const QStringList& arguments);

private:
    static QString defaultAppletViewerJar();
    static QProcessEnvironment systemEnvironment();
    void openLog(CCmdLog* log, CCmdInterpreter* interpreter);
    int runCommand(CCmdInterpreter* interpreter, const QString& command);
    void finishInTerminal(int status, bool keepOpen);
    static bool isScriptFile(const QString& name);

    std::FILE* m_in;
    std::FILE* m_out;
    std::FILE* m_err;
    QString m_logPath;
    QString m_appletViewerJar;
    bool m_logFailed = false;
};
