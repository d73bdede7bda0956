#pragma once
// The way a second launch by the desktop hands its open and print requests to the instance
// that is already running: a local socket in the user's runtime folder ($XDG_RUNTIME_DIR, or a
// private folder of our own in the temporary folder when that is unset), named after the
// program, the user and the display, so that each desktop session has its own instance. Both
// ends check that the other runs as the same user, and a request is at most 1 MiB. The client
// side blocks for a bounded time and needs no event loop, so it runs before any application
// object exists; the serving side is driven by the event loop.

#include "platform/shell/LocalSocketServer.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CShellOpenChannel : public QObject {
    Q_OBJECT
public:
    // The largest request that is taken; a longer one is dropped whole.
    static constexpr qint64 kMaxRequestBytes = 1024 * 1024;
    // How long a sender may take; one that neither finishes nor goes away is cut off then.
    static constexpr int kRequestMsecs = 10000;

    explicit CShellOpenChannel(const QString& name, QObject* parent = nullptr);
    ~CShellOpenChannel() override;

    // Where the channel and our other private sockets live: the runtime folder when it is
    // private, else a folder of ours in the temporary folder that the caller makes.
    static QString RuntimeFolder();
    // The path of the channel for a program in this session.
    static QString ChannelName(const QString& exeName);
    // The bytes that carry the requests over the channel.
    static QByteArray Message(const QStringList& requests);
    // Hands the requests to the instance listening on name; false when none of ours listens.
    static bool SendToRunningInstance(const QString& name, const QStringList& requests,
                                      int msecs = 3000);

    // Starts taking requests; false when another live instance has the name already, or the
    // folder is not private to this user.
    bool Listen();
    bool IsListening() const { return m_server.IsListening(); }
    // For senders that connect from now on; kRequestMsecs unless a test needs less.
    void SetRequestMsecs(int msecs) { m_server.SetConnectionMsecs(msecs); }

signals:
    // One request string, in the order the requests were sent.
    void requestReceived(const QString& request);

private:
    QString m_strName;
    CLocalSocketServer m_server;
};
