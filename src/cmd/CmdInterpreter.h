#pragma once
// Carries out batch scripts and single command lines the way a DOS command interpreter does,
// running each program with the interpreter's stdin and waiting for it. What the programs print
// on either channel goes to the interpreter's stdout and, when there is one, into the log; the
// interpreter's own messages go to its stderr and are not logged.

#include "cmd/CmdEnvironment.h"
#include "cmd/CmdStatement.h"

#include <cstdio>

class CCmdLog;

class CCmdInterpreter {
public:
    explicit CCmdInterpreter(const CCmdEnvironment& env, std::FILE* out = stdout,
                             std::FILE* err = stderr);

    // Both return the status of the last program run, or of the last failure.
    int runScript(const QString& path);
    // A line given to the interpreter itself: as in a DOS interpreter, only script lines are
    // echoed with the prompt.
    int runCommandLine(const QString& line);
    // A program named by its full path and its arguments, each already one word: nothing of
    // them is read as script text. The run is one the user watches.
    int runArguments(const QString& path, const QStringList& arguments);
    int status() const { return m_status; }

    // Receives a copy of what the programs print; may be null.
    void setLog(CCmdLog* log) { m_log = log; }
    // Our applet viewer, run with a JDK's java when that JDK has no appletviewer of its own.
    void setAppletViewerJar(const QString& path) { m_appletViewerJar = path; }
    // True when the run left something to read in the console: a failure, output of a
    // program, or a program the user watches (a Java program or an applet) whatever it did.
    // Only a run of silent, successful other programs (a build without messages) or of
    // built-in commands alone has nothing.
    bool keepsConsole() const { return m_keepConsole; }

    static constexpr int NotFoundStatus = 127;
    static constexpr int NotStartedStatus = 126;
    static constexpr int FailureStatus = 1;
    // Scripts that run scripts: a script that runs itself stops here instead of exhausting
    // the stack.
    static constexpr int MaxNesting = 64;

private:
    void runLine(const QString& line, bool prompt);
    void execute(const CCmdStatement& statement, bool prompt);
    void echoPrompt(const CCmdStatement& statement);
    void showVariables(const QString& prefix);
    void deleteFiles(const QStringList& files);
    void runProgram(const CCmdStatement& statement);
    bool findProgram(const CCmdStatement& statement, QString* path, QStringList* arguments);
    void startProgram(const QString& path, const QStringList& arguments);
    void notRecognized(const QString& program);
    bool isScript(const QString& path) const;
    void print(std::FILE* stream, const QString& text);
    void fail(const QString& message, int status);

    CCmdEnvironment m_env;
    std::FILE* m_out;
    std::FILE* m_err;
    CCmdLog* m_log = nullptr;
    QString m_appletViewerJar;
    bool m_echo = true;
    bool m_keepConsole = false;
    bool m_stopped = false; // the nesting limit ends the whole run
    int m_depth = 0;
    int m_status = 0;
};
