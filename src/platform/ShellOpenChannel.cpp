#include "platform/ShellOpenChannel.h"

#include <QDataStream>
#include <QLocalSocket>

#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

// Marks our messages, so that whatever else connects is ignored.
constexpr quint32 kMagic = 0x4f52564c;
constexpr int kProbeMsecs = 500;

QString userName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::getuid());
}

QByteArray encode(const QStringList& requests)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << requests;
    return bytes;
}

QStringList decode(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    QStringList requests;
    in >> magic >> requests;
    if (magic != kMagic || in.status() != QDataStream::Ok)
        return {};
    return requests;
}

} // namespace

CShellOpenChannel::CShellOpenChannel(const QString& name, QObject* parent)
    : QObject(parent), m_strName(name)
{
    // Only this user may hand us files.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CShellOpenChannel::acceptConnection);
}

CShellOpenChannel::~CShellOpenChannel()
{
    m_server.close();
}

QString CShellOpenChannel::ChannelName(const QString& exeName)
{
    return exeName + QLatin1Char('-') + userName();
}

bool CShellOpenChannel::SendToRunningInstance(const QString& name, const QStringList& requests,
                                              int msecs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(msecs))
        return false;
    // Once written, the requests wait in the socket until the instance reads them, even when
    // it is busy now (a tool run blocks it) and this launch has ended.
    socket.write(encode(requests));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(msecs))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool CShellOpenChannel::Listen()
{
    // Asked first: listening with access options puts a new socket in the old one's place even
    // when a live instance still serves it.
    QLocalSocket probe;
    probe.connectToServer(m_strName);
    if (probe.waitForConnected(kProbeMsecs))
        return false;
    if (m_server.listen(m_strName))
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Left behind by an instance that crashed.
    QLocalServer::removeServer(m_strName);
    return m_server.listen(m_strName);
}

void CShellOpenChannel::acceptConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        struct Incoming {
            QByteArray bytes;
            bool done = false;
        };
        auto incoming = std::make_shared<Incoming>();
        const auto finish = [this, socket, incoming] {
            if (incoming->done)
                return;
            incoming->done = true;
            incoming->bytes.append(socket->readAll());
            socket->deleteLater();
            for (const QString& request : decode(incoming->bytes))
                emit requestReceived(request);
        };
        connect(socket, &QLocalSocket::readyRead, socket,
                [socket, incoming] { incoming->bytes.append(socket->readAll()); });
        connect(socket, &QLocalSocket::disconnected, this, finish);
        // A sender that was quick may be gone before we look.
        if (socket->state() == QLocalSocket::UnconnectedState)
            finish();
    }
}
