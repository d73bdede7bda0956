/*
 * Works on a socket with nonblocking calls and poll, so that every wait is bounded. Connecting and
 * sending both go through AfxWaitForSocket when the socket is not ready, and it turns an absolute
 * deadline into the time poll may still take. Outcomes come back as return values, with errno read
 * right after the call that set it.
 */
#include "platform/shell/SocketIo.h"

#include <cerrno>
#include <ctime>

#include <poll.h>
#include <unistd.h>

long long AfxMonotonicMsecs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

namespace {

int remaining(long long deadline)
{
    const long long left = deadline - AfxMonotonicMsecs();
    // Clamped at 0 because poll takes a negative timeout as no limit: a deadline of 5000 asked
    // about at 5200 gives 0, not -200.
    return left > 0 ? int(left) : 0;
}

} // namespace

bool AfxWaitForSocket(int fd, short events, long long deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        // The time left is worked out anew each round, so a wait broken off by signals still ends
        // at the same deadline.
        const int ready = ::poll(&entry, 1, remaining(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

namespace {

// How long a connect waits before it asks again when the listener's queue is full.
constexpr int kRetryMsecs = 10;

int connectOnce(int fd, const sockaddr* address, socklen_t size, long long deadline)
{
    if (::connect(fd, address, size) == 0)
        return 0;
    if (errno != EINPROGRESS && errno != EINTR)
        return errno;
    if (!AfxWaitForSocket(fd, POLLOUT, deadline))
        return ETIMEDOUT;
    // Writable only means that the pending connect has ended; SO_ERROR tells whether it succeeded
    // (0) or why it failed.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace

int AfxConnectSocket(int fd, const sockaddr* address, socklen_t size, long long deadline)
{
    for (;;) {
        const int error = connectOnce(fd, address, size, deadline);
        // EAGAIN leaves no connect pending that poll could wait for, so the call itself is
        // repeated after a pause.
        if (error != EAGAIN)
            return error;
        const int wait = remaining(deadline);
        if (wait == 0)
            return error;
        ::poll(nullptr, 0, wait < kRetryMsecs ? wait : kRetryMsecs);
    }
}

bool AfxSendAll(int fd, const char* data, size_t size, int msecs)
{
    size_t written = 0;
    while (written < size) {
        // No SIGPIPE when the listener has gone: the write fails instead.
        const ssize_t sent = ::send(fd, data + written, size - written, MSG_NOSIGNAL);
        if (sent > 0) {
            written += size_t(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A busy listener has a full socket: wait for it to take some.
            if (!AfxWaitForSocket(fd, POLLOUT, AfxMonotonicMsecs() + msecs))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool AfxSocketPeerIsUs(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}
