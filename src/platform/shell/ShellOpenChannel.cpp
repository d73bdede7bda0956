#include "platform/shell/ShellOpenChannel.h"

#include "platform/files/XdgPaths.h"
#include "platform/shell/LaunchHandOver.h"
#include "platform/shell/LocalSocketClient.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Marks our messages, so that whatever else connects is ignored.
constexpr quint32 kMagic = 0x4f52564c;
// The front program's hand-over writes the same messages, on the C library alone.
static_assert(kMagic == CLaunchHandOver::kMagic);
static_assert(CShellOpenChannel::kMaxRequestBytes == qint64(CLaunchHandOver::kMaxMessageBytes));
constexpr int kProbeMsecs = 500;
// What fits into sun_path with its terminating NUL.
constexpr qsizetype kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

QString userName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::geteuid());
}

// The desktop session this process belongs to, as a file name part.
QString sessionName()
{
    QStringList parts;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
            parts << value;
    }
    if (parts.isEmpty()) {
        const QString session = qEnvironmentVariable("XDG_SESSION_ID");
        parts << (session.isEmpty() ? QStringLiteral("nodisplay") : session);
    }
    QString name = parts.join(QLatin1Char('-'));
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char(':') &&
            c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return name;
}

// $XDG_RUNTIME_DIR when it is set and private, else a private folder of ours in the temporary
// folder, which the listening side makes.
QString channelFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && AfxIsOwnFolder(runtime, true))
        return QDir::cleanPath(runtime);
    return QDir::tempPath() + QStringLiteral("/orvalis-") + QString::number(::geteuid());
}

QByteArray encode(const QStringList& requests)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << requests;
    return bytes;
}

// Read string by string: the list's own reader reserves room for whatever count the message
// claims before it looks at the strings.
QStringList decode(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    // Each string takes at least its four length bytes.
    if (magic != kMagic || in.status() != QDataStream::Ok || count > quint32(bytes.size()) / 4)
        return {};
    QStringList requests;
    for (quint32 i = 0; i < count; ++i) {
        QString request;
        in >> request;
        if (in.status() != QDataStream::Ok)
            return {};
        requests << request;
    }
    return requests;
}

} // namespace

CShellOpenChannel::CShellOpenChannel(const QString& name, QObject* parent)
    : QObject(parent), m_strName(name), m_server(kMaxRequestBytes, kRequestMsecs)
{
    connect(&m_server, &CLocalSocketServer::messageReceived, this, [this](const QByteArray& bytes) {
        for (const QString& request : decode(bytes))
            emit requestReceived(request);
    });
}

CShellOpenChannel::~CShellOpenChannel()
{
    m_server.Close();
}

QString CShellOpenChannel::RuntimeFolder()
{
    return channelFolder();
}

QString CShellOpenChannel::ChannelName(const QString& exeName)
{
    const QString folder = channelFolder();
    QString path = folder + QLatin1Char('/') + exeName + QLatin1Char('-') + userName() +
                   QLatin1Char('-') + sessionName();
    if (QFile::encodeName(path).size() > kMaxSocketPath) {
        // A long display or user name still gives one name per session.
        const QByteArray hash =
            QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
        path = folder + QLatin1Char('/') + QString::fromLatin1(hash);
    }
    return path;
}

QByteArray CShellOpenChannel::Message(const QStringList& requests)
{
    return encode(requests);
}

bool CShellOpenChannel::SendToRunningInstance(const QString& name, const QStringList& requests,
                                              int msecs)
{
    const QByteArray message = encode(requests);
    // Once written, the requests wait in the socket until the instance reads them, even when
    // it is busy now (a tool run blocks it) and this launch has ended.
    return message.size() <= kMaxRequestBytes && CLocalSocketClient::Send(name, message, msecs);
}

bool CShellOpenChannel::Listen()
{
    const QString folder = QFileInfo(m_strName).absolutePath();
    if (!AfxMakeOwnFolder(folder, true))
        return false;
    // A live instance's name is never taken: it is asked first.
    return m_server.Listen(m_strName, kProbeMsecs);
}
