/*
 * Delivers one message to a local stream socket with blocking calls. Send checks who owns the path
 * before connecting and who listens after it, and only then writes; Connect also serves alone as a
 * probe, its caller then closing the descriptor.
 */
#include "platform/shell/LocalSocketClient.h"

#include "platform/shell/LocalSocketAddress.h"
#include "platform/shell/SocketIo.h"

#include <QString>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

int CLocalSocketClient::Connect(const CLocalSocketAddress& address, int msecs, int* error)
{
    *error = ENAMETOOLONG;
    // An empty path or one holding a NUL also reports the ENAMETOOLONG set above.
    if (!address.IsValid())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    *error = AfxConnectSocket(fd, address.Data(), address.Size(), AfxMonotonicMsecs() + msecs);
    if (*error == 0)
        return fd;
    ::close(fd);
    // The reason is already in *error, so close() cannot overwrite it through errno.
    return -1;
}

bool CLocalSocketClient::PeerIsUs(int fd)
{
    return AfxSocketPeerIsUs(fd);
}

bool CLocalSocketClient::Send(const QString& path, const QByteArray& bytes, int msecs)
{
    const CLocalSocketAddress address(path);
    // A link or file planted at the name is never followed nor written to.
    if (!address.HoldsOurSocket())
        return false;
    int error = 0;
    // Connecting and writing each get msecs, so the whole call can block for longer.
    const int fd = Connect(address, msecs, &error);
    if (fd < 0)
        return false;
    // A name that somebody else holds gets nothing.
    const bool sent =
        PeerIsUs(fd) && AfxSendAll(fd, bytes.constData(), size_t(bytes.size()), msecs);
    ::close(fd);
    return sent;
}
