#pragma once
// One accepted connection of a CLocalSocketServer: it takes what the sender writes until the
// sender closes its end or its time is up, and never holds more than the limit plus one byte.

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

class CLocalSocketConnection : public QObject {
    Q_OBJECT
public:
    // Takes over fd, a connected non-blocking socket.
    CLocalSocketConnection(int fd, qint64 maxBytes, int msecs, QObject* parent = nullptr);
    ~CLocalSocketConnection() override;

signals:
    // What arrived, when the sender has closed or its time is up; not sent for a message
    // longer than the limit. The connection is closed and deletes itself afterwards.
    void finished(const QByteArray& bytes);

private:
    enum class State { Open, Ended, TooLong };

    State drain();
    void end(State state);

    int m_fd;
    qint64 m_maxBytes;
    QByteArray m_bytes;
    QSocketNotifier m_notifier;
    QTimer m_deadline;
};
