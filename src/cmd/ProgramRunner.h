#pragma once
// Runs one program of a script and copies everything it prints, as it comes, to the console
// and to the log.
//
// The program's stdout and stderr are one stream, as in a console window, so the copy keeps
// the exact order in which it wrote to either. When the console is a terminal, that stream is
// a pseudo-terminal of ours: the program still sees a terminal (line-buffered output, colours,
// System.console()), and output processing is off on it so the bytes pass unchanged (the real
// terminal does its own), and it follows the console's size. Otherwise it is a pipe. The
// program's stdin is the interpreter's.
//
// While it runs, the interpreter ignores Ctrl+C and Ctrl+\ as system() does, so the console
// can still report how it ended. Once the program has ended, output is copied only while more
// keeps coming at once: a process it left behind cannot hold the run open.

#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

class CCmdLog;

class CProgramRunner {
public:
    struct Result {
        bool started = false;
        int status = 0;     // the exit code; 255 when a signal ended the program
        qint64 printed = 0; // bytes written on stdout and stderr together
        QString error;      // why it did not start
    };

    // consoleFd receives the program's output; log may be null.
    CProgramRunner(int consoleFd, CCmdLog* log);
    ~CProgramRunner();
    CProgramRunner(const CProgramRunner&) = delete;
    CProgramRunner& operator=(const CProgramRunner&) = delete;

    Result run(const QString& path, const QStringList& arguments, const QProcessEnvironment& env);

private:
    bool openStream();
    bool openTerminal();
    bool openPipe();
    // Keeps the pseudo-terminal as large as the console when the user resizes its window.
    void watchResizes();
    void followResize(pid_t pid);
    pid_t spawn(const QString& path, const QStringList& arguments, const QProcessEnvironment& env,
                QString* error);
    int copyUntilExit(pid_t pid, Result* result);
    void drain(Result* result);
    // False once the stream has ended.
    bool copy(Result* result);
    void closeStream();
    void ignoreInterrupts();
    void restoreInterrupts();

    int m_consoleFd;
    CCmdLog* m_log;
    int m_readFd = -1;  // ours
    int m_writeFd = -1; // the program's stdout and stderr
    int m_resizeFd = -1;
    sigset_t m_savedMask{};
    bool m_maskSaved = false;
    struct sigaction m_savedInt {};
    struct sigaction m_savedQuit {};
    struct sigaction m_savedPipe {};
};
