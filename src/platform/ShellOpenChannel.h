#pragma once
// The way a second launch by the desktop hands its open and print requests to the instance
// that is already running: a local socket named after the program and the user. The running
// instance listens; a launch with requests first tries to deliver them there.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class CShellOpenChannel : public QObject {
    Q_OBJECT
public:
    explicit CShellOpenChannel(const QString& name, QObject* parent = nullptr);
    ~CShellOpenChannel() override;

    // The channel's name for a program: its executable's name and the user's.
    static QString ChannelName(const QString& exeName);
    // Hands the requests to the instance listening on name; false when none listens.
    static bool SendToRunningInstance(const QString& name, const QStringList& requests,
                                      int msecs = 3000);

    // Starts taking requests; false when another live instance has the name already.
    bool Listen();
    bool IsListening() const { return m_server.isListening(); }

signals:
    // One request string, in the order the requests were sent.
    void requestReceived(const QString& request);

private:
    void acceptConnection();

    QString m_strName;
    QLocalServer m_server;
};
