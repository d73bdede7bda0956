#include "platform/shell/LocalSocketConnection.h"

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

} // namespace

CLocalSocketConnection::CLocalSocketConnection(int fd, qint64 maxBytes, int msecs, QObject* parent)
    : QObject(parent), m_fd(fd), m_maxBytes(maxBytes), m_notifier(fd, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
        if (const State state = drain(); state != State::Open)
            end(state);
    });
    // A sender that neither finishes nor goes away is cut off; what it wrote still counts.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { end(drain() == State::TooLong ? State::TooLong : State::Ended); });
    m_deadline.start(msecs);
}

CLocalSocketConnection::~CLocalSocketConnection()
{
    if (m_fd >= 0) {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }
}

CLocalSocketConnection::State CLocalSocketConnection::drain()
{
    char chunk[kChunkBytes];
    for (;;) {
        // One byte past the limit is enough to know that the message is too long.
        const qint64 room = qMin(kChunkBytes, m_maxBytes + 1 - m_bytes.size());
        const ssize_t got = ::read(m_fd, chunk, size_t(room));
        if (got > 0) {
            m_bytes.append(chunk, qsizetype(got));
            if (m_bytes.size() > m_maxBytes)
                return State::TooLong;
        } else if (got == 0) {
            return State::Ended;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return State::Open;
        } else if (errno != EINTR) {
            // A reset by the sender ends the message as a close would.
            return State::Ended;
        }
    }
}

void CLocalSocketConnection::end(State state)
{
    if (m_fd < 0)
        return;
    m_notifier.setEnabled(false);
    m_deadline.stop();
    ::close(m_fd);
    m_fd = -1;
    const QByteArray bytes = std::exchange(m_bytes, QByteArray());
    deleteLater();
    // Whoever takes the message may run an event loop of its own: nothing here is touched after.
    if (state != State::TooLong)
        emit finished(bytes);
}
