#pragma once
// The command line of orvalis-cmd:
//
//   orvalis-cmd [--terminal] [--log FILE] /c LINE...
//
// The words after /c, joined with blanks, name a script file to run or, when they do not name
// one, are one command line (a program file on its own is run, not read as a script). The exit
// status is that of the last program run.
// --terminal says that the interpreter has a terminal window of its own, which closes when it
// exits: it then reports the status at the end and, when it is not 0, waits for Enter so that
// the messages stay readable.
// --log names a file that receives a copy of what the programs print.

#include <QStringList>

#include <cstdio>

class CCmdApp {
public:
    static constexpr const char* TerminalOption = "--terminal";
    static constexpr const char* LogOption = "--log";
    static constexpr int UsageStatus = 1;

    explicit CCmdApp(std::FILE* in = stdin, std::FILE* out = stdout, std::FILE* err = stderr);

    // arguments: without the program's own name.
    int run(const QStringList& arguments);

private:
    int runCommand(const QString& command);
    void finishInTerminal(int status);
    static bool isScriptFile(const QString& name);

    std::FILE* m_in;
    std::FILE* m_out;
    std::FILE* m_err;
    QString m_logPath;
};
