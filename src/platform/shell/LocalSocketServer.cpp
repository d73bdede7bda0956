#include "platform/shell/LocalSocketServer.h"

#include "platform/shell/LocalSocketAddress.h"
#include "platform/shell/LocalSocketClient.h"
#include "platform/shell/LocalSocketConnection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// After a failed accept (out of file descriptors, say) the notifier rests this long, since it
// would otherwise report the waiting connection again at once, for ever.
constexpr int kAcceptPauseMsecs = 100;

} // namespace

CLocalSocketServer::CLocalSocketServer(qint64 maxBytes, int msecs, QObject* parent)
    : QObject(parent), m_maxBytes(maxBytes), m_msecs(msecs)
{
}

CLocalSocketServer::~CLocalSocketServer()
{
    Close();
}

bool CLocalSocketServer::Listen(const QString& path, int probeMsecs)
{
    if (IsListening())
        return false;
    const CLocalSocketAddress address(path);
    return address.IsValid() && freePath(address, probeMsecs) && bindAndListen(address);
}

bool CLocalSocketServer::freePath(const CLocalSocketAddress& address, int probeMsecs) const
{
    struct stat st {};
    if (::lstat(address.Path().constData(), &st) != 0)
        return errno == ENOENT;
    if (!address.HoldsOurSocket())
        return false;
    int error = 0;
    if (const int probe = CLocalSocketClient::Connect(address, probeMsecs, &error); probe >= 0) {
        ::close(probe);
        return false;
    }
    // Refused: left behind by an instance that crashed. A full queue (EAGAIN) is a live one.
    if (error != ECONNREFUSED)
        return false;
    return ::unlink(address.Path().constData()) == 0 || errno == ENOENT;
}

bool CLocalSocketServer::bindAndListen(const CLocalSocketAddress& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    struct stat st {};
    // Only this user may connect; nobody can connect before listen().
    if (::bind(fd, address.Data(), address.Size()) != 0 ||
        ::chmod(address.Path().constData(), S_IRWXU) != 0 ||
        ::lstat(address.Path().constData(), &st) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = address.Path();
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_pNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_pNotifier.get(), &QSocketNotifier::activated, this,
            &CLocalSocketServer::acceptPending);
    return true;
}

void CLocalSocketServer::Close()
{
    if (m_fd < 0)
        return;
    m_pNotifier.reset();
    ::close(m_fd);
    m_fd = -1;
    // A successor may have taken the name meanwhile; its socket stays.
    struct stat st {};
    if (::lstat(m_path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == m_device &&
        st.st_ino == m_inode)
        ::unlink(m_path.constData());
}

void CLocalSocketServer::acceptPending()
{
    for (;;) {
        const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                m_pNotifier->setEnabled(false);
                QTimer::singleShot(kAcceptPauseMsecs, m_pNotifier.get(),
                                   [notifier = m_pNotifier.get()] { notifier->setEnabled(true); });
            }
            return;
        }
        // Another user's connection is closed unread.
        if (!CLocalSocketClient::PeerIsUs(peer)) {
            ::close(peer);
            continue;
        }
        auto* connection = new CLocalSocketConnection(peer, m_maxBytes, m_msecs, this);
        connect(connection, &CLocalSocketConnection::finished, this,
                &CLocalSocketServer::messageReceived);
    }
}
