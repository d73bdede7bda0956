#pragma once
// The listening end of a local stream socket, driven by the event loop. Each connection is one
// message: what a sender writes until it closes its end. Senders are served side by side, each
// with a time limit and a size limit, and only senders of this user are read at all.

#include <QByteArray>
#include <QObject>

#include <memory>

#include <sys/types.h>

class CLocalSocketAddress;
class QSocketNotifier;

class CLocalSocketServer : public QObject {
    Q_OBJECT
public:
    // A message longer than maxBytes is dropped whole; a sender gets msecs to finish.
    CLocalSocketServer(qint64 maxBytes, int msecs, QObject* parent = nullptr);
    ~CLocalSocketServer() override;

    // Listens at path. A socket of ours that nobody answers on any more is replaced; anything
    // else there (a live listener, asked for at most probeMsecs; a link, a file, another user's
    // socket) is left alone, and so is a path too long for a socket address: false then.
    bool Listen(const QString& path, int probeMsecs);
    bool IsListening() const { return m_fd >= 0; }
    // Stops listening and removes the socket, if it is still the one this server made.
    // Connections accepted already are still served.
    void Close();
    // For connections accepted from now on.
    void SetConnectionMsecs(int msecs) { m_msecs = msecs; }

signals:
    void messageReceived(const QByteArray& bytes);

private:
    bool freePath(const CLocalSocketAddress& address, int probeMsecs) const;
    bool bindAndListen(const CLocalSocketAddress& address);
    void acceptPending();

    qint64 m_maxBytes;
    int m_msecs;
    int m_fd = -1;
    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
