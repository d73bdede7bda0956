#pragma once
// Local socket ends for tests made from the system calls alone, so that they share no fault
// with the program's own socket code: a blocking connect, a listener, a sender thread that
// writes while the test's event loop goes on serving, and a listener of another user.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

inline sockaddr_un rawAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(),
                std::min(size_t(bytes.size()), sizeof(address.sun_path) - 1));
    return address;
}

// A connected blocking socket, or -1.
inline int rawConnect(const QString& path)
{
    const sockaddr_un address = rawAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// A socket connected without waiting, or -1 with the reason in *error (EAGAIN when the
// listener's queue is full).
inline int rawConnectNow(const QString& path, int* error)
{
    const sockaddr_un address = rawAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    *error = errno;
    ::close(fd);
    return -1;
}

// A non-blocking listening socket, or -1.
inline int rawListen(const QString& path)
{
    const sockaddr_un address = rawAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 4) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Writes the whole buffer; false when the other end went away first.
inline bool rawWrite(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// Whether the other end has closed: what is left to read is read and dropped.
inline bool rawPeerClosed(int fd)
{
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 0) <= 0)
            return false;
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            return true;
        if (got < 0)
            return false;
    }
}

// Connects from a thread of its own and writes bytes in pieces of the given size, pausing
// between them so that they arrive one by one, then closes.
class RawSender {
public:
    RawSender(const QString& path, const QByteArray& bytes, qsizetype piece = 0)
        : m_thread([this, path, bytes, piece] {
              const int fd = rawConnect(path);
              const qsizetype step = piece > 0 ? piece : qMax<qsizetype>(bytes.size(), 1);
              for (qsizetype at = 0; fd >= 0 && at < bytes.size(); at += step) {
                  if (!rawWrite(fd, bytes.constData() + at, size_t(qMin(step, bytes.size() - at))))
                      break;
                  if (piece > 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
              if (fd >= 0)
                  ::close(fd);
              m_done = true;
          })
    {
    }
    ~RawSender() { m_thread.join(); }

    bool Done() const { return m_done; }

private:
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// What a test planted at a socket's name is as it was: the same entry with the same mode (or
// still none), a planted file's bytes ("keep") kept, and the listener a link leads to never
// reached (it must not block; it is closed here).
inline void verifyNameLeftAlone(const QString& name, bool existed, const struct stat& before,
                                bool plantedFile, int listener)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat after {};
    QCOMPARE(::lstat(path.constData(), &after) == 0, existed);
    if (existed) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
    }
    if (plantedFile) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }
    if (listener >= 0) {
        QCOMPARE(::accept(listener, nullptr, nullptr), -1);
        QCOMPARE(errno, EAGAIN);
        ::close(listener);
    }
}

// A listener at a socket's name that runs as another user (root only), in a child process of its
// own: the test learns when it listens and, once what it tests is over, how many bytes a
// connection brought it (0 when none came). Bound while still root, the file is root's and only
// the listener the other user's; otherwise the other user binds it and opens it to everyone.
class ForeignListener {
public:
    enum class Bind { AsRoot, AsTheUser };

    ForeignListener(const QString& name, uid_t user, Bind bind)
    {
        if (::pipe(m_ready) != 0 || ::pipe(m_go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
            serve(rawAddress(name), user, bind);
        ::close(m_ready[1]);
        ::close(m_go[0]);
    }
    ~ForeignListener()
    {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_ready[0]);
        ::close(m_go[1]);
    }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    // Waits until it listens; false when it could not.
    bool Listening()
    {
        char byte = 0;
        return m_pid > 0 && ::read(m_ready[0], &byte, 1) == 1;
    }
    // Tells it the test is over: the bytes a connection brought, or -1 when none could be read.
    qint64 BytesReceived()
    {
        const char over = 'o';
        qint64 total = -1;
        if (::write(m_go[1], &over, 1) != 1 ||
            ::read(m_ready[0], &total, sizeof total) != ssize_t(sizeof total))
            total = -1;
        return total;
    }
    // Whether it ended of its own accord without a failed step.
    bool EndedWell()
    {
        int status = 0;
        m_reaped = ::waitpid(m_pid, &status, 0) == m_pid;
        return m_reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    [[noreturn]] void serve(sockaddr_un address, uid_t user, Bind bind)
    {
        ::alarm(20);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        const auto bound = [&] {
            return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        };
        const auto become = [user] { return ::setgid(user) == 0 && ::setuid(user) == 0; };
        const bool listening =
            fd >= 0 &&
            (bind == Bind::AsRoot ? bound() && become()
                                  : become() && bound() && ::chmod(address.sun_path, 0777) == 0) &&
            ::listen(fd, 4) == 0;
        char byte = 'r';
        if (!listening || ::write(m_ready[1], &byte, 1) != 1 || ::read(m_go[0], &byte, 1) != 1)
            ::_exit(1);
        const int peer = ::accept(fd, nullptr, nullptr);
        qint64 total = 0;
        char buffer[4096];
        for (ssize_t got; peer >= 0 && (got = ::read(peer, buffer, sizeof buffer)) > 0;)
            total += got;
        ::_exit(::write(m_ready[1], &total, sizeof total) == ssize_t(sizeof total) ? 0 : 1);
    }

    int m_ready[2] = {-1, -1};
    int m_go[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_reaped = false;
};
