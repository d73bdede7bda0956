/*
 * Starts a child process and relays its output to the console and the log until it has ended. A
 * run opens a stream, ignores the interrupt signals, spawns, closes its own write end, copies
 * until the exit, drains what is left and then puts signals and descriptors back. The stream's
 * descriptors and the saved signal state are members shared by these steps, with -1 for a closed
 * descriptor, so one object carries one run at a time.
 */
#include "cmd/ProgramRunner.h"

#include "cmd/CmdLog.h"
#include "cmd/NativePath.h"
#include "platform/files/ByteString.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/signalfd.h>
#endif
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int CrashStatus = 255;
// After the program has ended: how long to wait for output still on its way, and the most
// that is copied of what a process it left behind keeps printing (more than any buffer holds,
// so nothing the program itself wrote is lost).
constexpr int DrainQuietMs = 100;
constexpr qint64 DrainLimit = qint64(4) << 20;
constexpr size_t BufferSize = 64 * 1024;

void writeAll(int fd, const char* data, size_t size)
{
    // A write may take only part of the data, so the rest is offered again until none is left.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nobody reads the console any more; the log still gets its copy
        data += n;
        size -= size_t(n);
    }
}

// Sets the caller's variable to -1, so a second close cannot hit a number the system has since
// given to another file.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A descriptor that becomes readable when the process ends; -1 where the system has none, and
// the wait then looks now and then instead.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    // A kernel without this call also gives -1, which leads to the same timed wait.
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

int statusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : CrashStatus;
}

// Holds the null-terminated pointer array that posix_spawn wants for arguments and environment.
// The pointers lead into bytes, so the object must outlive the call and bytes must not change
// after construction.
struct CStrings {
    std::vector<QByteArray> bytes;
    std::vector<char*> pointers;

    explicit CStrings(const QStringList& list)
    {
        for (const QString& item : list)
            bytes.push_back(AfxEncodeBytes(item));
        // The non-const data() gives each string a writable buffer of its own, as the char* arrays
        // require.
        for (QByteArray& item : bytes)
            pointers.push_back(item.data());
        pointers.push_back(nullptr);
    }
};

} // namespace

CProgramRunner::CProgramRunner(int consoleFd, CCmdLog* log) : m_consoleFd(consoleFd), m_log(log) {}

CProgramRunner::~CProgramRunner()
{
    closeStream();
}

CProgramRunner::Result CProgramRunner::run(const QString& path, const QStringList& arguments,
                                           const QProcessEnvironment& env)
{
    Result result;
    if (!openStream()) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // Done before the spawn, so that a Ctrl+C just after the program starts cannot end the
    // interpreter.
    ignoreInterrupts();
    const pid_t pid = spawn(path, arguments, env, &result.error);
    closeFd(m_writeFd); // the end of the stream is when the program's copies close
    if (pid > 0) {
        result.started = true;
        result.status = copyUntilExit(pid, &result);
        drain(&result);
    }
    restoreInterrupts();
    closeStream();
    return result;
}

bool CProgramRunner::openStream()
{
    // When no pseudo-terminal can be set up the run goes on with a pipe; only a failure of that
    // too is reported.
    if (::isatty(m_consoleFd) && openTerminal())
        return true;
    return openPipe();
}

bool CProgramRunner::openTerminal()
{
    // O_NOCTTY keeps the new terminal from becoming the interpreter's controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    char name[128];
    int slave = -1;
    if (::grantpt(master) == 0 && ::unlockpt(master) == 0 &&
        ::ptsname_r(master, name, sizeof name) == 0)
        slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return false;
    }
    struct termios modes {};
    if (::tcgetattr(slave, &modes) == 0) {
        // With output processing on, a "\n" from the program would usually arrive as "\r\n", and
        // the log would keep the extra byte.
        modes.c_oflag &= ~tcflag_t(OPOST);
        ::tcsetattr(slave, TCSANOW, &modes);
    }
    struct winsize size {};
    if (::ioctl(m_consoleFd, TIOCGWINSZ, &size) == 0)
        ::ioctl(master, TIOCSWINSZ, &size);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    m_readFd = master;
    m_writeFd = slave;
    watchResizes();
    return true;
}

void CProgramRunner::watchResizes()
{
#ifdef __linux__
    // The console's size changes reach us as SIGWINCH; read as a descriptor, they wake the
    // copy loop without a handler.
    sigset_t resize;
    ::sigemptyset(&resize);
    ::sigaddset(&resize, SIGWINCH);
    // The signal must be blocked, or it would be delivered in the ordinary way and not be read
    // from the descriptor. The old mask is kept for closeStream().
    if (::pthread_sigmask(SIG_BLOCK, &resize, &m_savedMask) != 0)
        return;
    m_maskSaved = true;
    m_resizeFd = ::signalfd(-1, &resize, SFD_NONBLOCK | SFD_CLOEXEC);
#endif
}

void CProgramRunner::followResize(pid_t pid)
{
#ifdef __linux__
    signalfd_siginfo info;
    // Reads until nothing is pending, since the descriptor stays readable otherwise and poll would
    // return at once every time. How many signals came does not matter: the size is asked for
    // afresh below.
    while (::read(m_resizeFd, &info, sizeof info) == ssize_t(sizeof info)) {
    }
#endif
    struct winsize size {};
    if (m_readFd < 0 || ::ioctl(m_consoleFd, TIOCGWINSZ, &size) != 0)
        return;
    ::ioctl(m_readFd, TIOCSWINSZ, &size);
    // The console told the program first, maybe before its terminal had the new size.
    ::kill(pid, SIGWINCH);
}

bool CProgramRunner::openPipe()
{
    int fds[2];
    // O_CLOEXEC keeps both original ends out of the program; the copies made by dup2 in spawn()
    // lack the flag and survive.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    m_readFd = fds[0];
    m_writeFd = fds[1];
    return true;
}

pid_t CProgramRunner::spawn(const QString& path, const QStringList& arguments,
                            const QProcessEnvironment& env, QString* error)
{
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, m_writeFd, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, m_writeFd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so without this the program would inherit the
    // interpreter's deafness to Ctrl+C.
    for (const int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGCHLD})
        ::sigaddset(&defaults, signal);
    // The blocked mask is inherited as well; an empty one lets the program receive the SIGWINCH
    // that watchResizes() blocks here.
    sigset_t mask;
    ::sigemptyset(&mask);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setsigmask(&attributes, &mask);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const QByteArray file = CNativePath::bytes(path);
    // The path itself goes in as argument zero, ahead of the script's arguments.
    CStrings argv(QStringList{path} + arguments);
    CStrings envp(env.toStringList());
    pid_t pid = -1;
    const int failure = ::posix_spawn(&pid, file.constData(), &actions, &attributes,
                                      argv.pointers.data(), envp.pointers.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number, so errno is not consulted.
    if (failure != 0) {
        *error = QString::fromLocal8Bit(std::strerror(failure));
        return -1;
    }
    return pid;
}

int CProgramRunner::copyUntilExit(pid_t pid, Result* result)
{
    int pidFd = openPidFd(pid);
    int waitStatus = 0;
    while (m_readFd >= 0) {
        // poll skips negative descriptors, so a missing pidFd or m_resizeFd needs no case of its
        // own.
        pollfd fds[3] = {{m_readFd, POLLIN, 0}, {pidFd, POLLIN, 0}, {m_resizeFd, POLLIN, 0}};
        // With a pidFd the wait has no limit. Without one it wakes every 100 ms, so that an exit
        // is noticed even when another process keeps the stream open and silent.
        if (::poll(fds, 3, pidFd >= 0 ? -1 : DrainQuietMs) < 0 && errno != EINTR)
            break;
        if (fds[2].revents != 0)
            followResize(pid);
        if (fds[0].revents != 0 && !copy(result))
            closeFd(m_readFd);
        // Comes last in the round because it reaps the process: after that the number may be
        // reused, and followResize() must not signal it.
        if (::waitpid(pid, &waitStatus, WNOHANG) == pid) {
            closeFd(pidFd);
            return statusOf(waitStatus);
        }
    }
    // The program closed its output but may still run.
    closeFd(pidFd);
    // Blocks until the exit; a signal that interrupts the wait only starts it again.
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    return statusOf(waitStatus);
}

void CProgramRunner::drain(Result* result)
{
    // Counted from what is already printed, so a long output does not use up the allowance: after
    // 10 MiB the limit is 14 MiB, which the last read may overshoot by less than one buffer.
    const qint64 limit = result->printed + DrainLimit;
    while (m_readFd >= 0 && result->printed < limit) {
        pollfd fds[1] = {{m_readFd, POLLIN, 0}};
        const int ready = ::poll(fds, 1, DrainQuietMs);
        if (ready == 0 || (ready < 0 && errno != EINTR))
            return;
        if (ready > 0 && !copy(result))
            closeFd(m_readFd);
    }
}

// Does one successful read per call, so that the callers get to check for an exit or the limit
// between reads.
bool CProgramRunner::copy(Result* result)
{
    char buffer[BufferSize];
    for (;;) {
        const ssize_t n = ::read(m_readFd, buffer, sizeof buffer);
        if (n > 0) {
            writeAll(m_consoleFd, buffer, size_t(n));
            if (m_log)
                m_log->write(buffer, n);
            // Counts what was read, even if the console no longer takes it.
            result->printed += n;
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN: a wake-up with nothing to read; 0 or EIO (a terminal whose last writer has
        // gone): the end.
        return n < 0 && errno == EAGAIN;
    }
}

void CProgramRunner::closeStream()
{
    closeFd(m_readFd);
    closeFd(m_writeFd);
    closeFd(m_resizeFd);
    // Without the flag a run over a pipe would install the zeroed m_savedMask and unblock signals
    // it never blocked.
    if (m_maskSaved)
        ::pthread_sigmask(SIG_SETMASK, &m_savedMask, nullptr);
    m_maskSaved = false;
}

// With SIGPIPE ignored, writing to a console that has gone gives an error that writeAll() can
// return on, instead of ending the interpreter.
void CProgramRunner::ignoreInterrupts()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &m_savedInt);
    ::sigaction(SIGQUIT, &ignore, &m_savedQuit);
    ::sigaction(SIGPIPE, &ignore, &m_savedPipe);
}

void CProgramRunner::restoreInterrupts()
{
    ::sigaction(SIGINT, &m_savedInt, nullptr);
    ::sigaction(SIGQUIT, &m_savedQuit, nullptr);
    ::sigaction(SIGPIPE, &m_savedPipe, nullptr);
}
