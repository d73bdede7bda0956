#pragma once
// Carries out batch scripts and single command lines the way a DOS command interpreter does,
// running each program with the interpreter's own standard channels and waiting for it.

#include "cmd/CmdEnvironment.h"
#include "cmd/CmdStatement.h"

#include <cstdio>

class CCmdInterpreter {
public:
    explicit CCmdInterpreter(const CCmdEnvironment& env, std::FILE* out = stdout,
                             std::FILE* err = stderr);

    // Both return the status of the last program run, or of the last failure.
    int runScript(const QString& path);
    // A line given to the interpreter itself: as in a DOS interpreter, only script lines are
    // echoed with the prompt.
    int runCommandLine(const QString& line);
    int status() const { return m_status; }

    static constexpr int NotFoundStatus = 127;
    static constexpr int NotStartedStatus = 126;
    static constexpr int FailureStatus = 1;

private:
    void runLine(const QString& line, bool prompt);
    void execute(const CCmdStatement& statement, bool prompt);
    void echoPrompt(const CCmdStatement& statement);
    void showVariables(const QString& prefix);
    void deleteFiles(const QStringList& files);
    void runProgram(const CCmdStatement& statement);
    bool isScript(const QString& path) const;
    void print(std::FILE* stream, const QString& text);
    void fail(const QString& message, int status);

    CCmdEnvironment m_env;
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_echo = true;
    int m_status = 0;
};
