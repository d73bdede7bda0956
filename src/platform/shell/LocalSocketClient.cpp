#include "platform/shell/LocalSocketClient.h"

#include "platform/shell/LocalSocketAddress.h"

#include <QDeadlineTimer>
#include <QString>

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long a connect waits before it asks again when the listener's queue is full.
constexpr int kRetryMsecs = 10;

// Waits until fd is ready for events; false when the deadline passes first or poll fails.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// The connect itself; an interrupted or pending one is finished by waiting for the socket.
int connectOnce(int fd, const CLocalSocketAddress& address, const QDeadlineTimer& deadline)
{
    if (::connect(fd, address.Data(), address.Size()) == 0)
        return 0;
    if (errno != EINPROGRESS && errno != EINTR)
        return errno;
    if (!waitFor(fd, POLLOUT, deadline))
        return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

bool writeAll(int fd, const QByteArray& bytes, int msecs)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // No SIGPIPE when the listener has gone: the write fails instead.
        const ssize_t sent =
            ::send(fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (sent > 0) {
            written += sent;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A busy listener has a full socket: wait for it to take some.
            if (!waitFor(fd, POLLOUT, QDeadlineTimer(msecs)))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int CLocalSocketClient::Connect(const CLocalSocketAddress& address, int msecs, int* error)
{
    *error = ENAMETOOLONG;
    if (!address.IsValid())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    const QDeadlineTimer deadline(msecs);
    for (;;) {
        *error = connectOnce(fd, address, deadline);
        // A full queue means a live listener that is slow to accept: it is asked again.
        if (*error != EAGAIN || deadline.hasExpired())
            break;
        ::poll(nullptr, 0, int(qMin<qint64>(kRetryMsecs, deadline.remainingTime())));
    }
    if (*error == 0)
        return fd;
    ::close(fd);
    return -1;
}

bool CLocalSocketClient::PeerIsUs(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

bool CLocalSocketClient::Send(const QString& path, const QByteArray& bytes, int msecs)
{
    const CLocalSocketAddress address(path);
    // A link or file planted at the name is never followed nor written to.
    if (!address.HoldsOurSocket())
        return false;
    int error = 0;
    const int fd = Connect(address, msecs, &error);
    if (fd < 0)
        return false;
    // A name that somebody else holds gets nothing.
    const bool sent = PeerIsUs(fd) && writeAll(fd, bytes, msecs);
    ::close(fd);
    return sent;
}
