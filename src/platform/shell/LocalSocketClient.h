#pragma once
// The sending end of a local stream socket, without an event loop: it blocks the caller for at
// most the time it is given for each step, and so runs before any application object exists.

#include <QByteArray>

class CLocalSocketAddress;
class QString;

class CLocalSocketClient {
public:
    // A connected, non-blocking, close-on-exec socket, or -1 with the reason in *error (EAGAIN
    // when the listener's queue stayed full for msecs).
    static int Connect(const CLocalSocketAddress& address, int msecs, int* error);
    // Whether the process at the other end of fd runs as this user.
    static bool PeerIsUs(int fd);
    // Writes bytes to the socket of this user at path and closes it; false when the path is
    // no socket of ours, nobody listens there, the listener runs as another user, or msecs
    // pass without progress. What was written waits in the socket for the listener to read.
    static bool Send(const QString& path, const QByteArray& bytes, int msecs);
};
