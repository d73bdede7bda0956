#include "tools/WarmCompiler.h"

#include "platform/files/SharedDataFile.h"
#include "platform/files/XdgPaths.h"
#include "platform/shell/LocalSocketAddress.h"
#include "platform/shell/LocalSocketClient.h"
#include "platform/shell/ShellOpenChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The server's own marks; see Server.java and Frames.java.
constexpr quint32 kMagic = 0x4f524a43;
constexpr char kOutputFrame = 'O';
constexpr char kBeatFrame = 'H';
constexpr char kExitFrame = 'X';
constexpr int kFrameHead = 5;
// javac prints in lines; a frame longer than this is no frame of ours.
constexpr quint32 kMaxFrameBytes = 1024 * 1024;
constexpr int kConnectMsecs = 2000;
// javac's status for a system error: the compiler in the server could not finish, and javac
// itself may well do better with the whole machine's memory.
constexpr int kExitSysErr = 3;
constexpr qint64 kChunkBytes = 64 * 1024;

const char* const kHeapLimit = "-Xmx256m";

void appendInt(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToBigEndian(value, word);
    bytes.append(word, 4);
}

// Only a socket of this user, that only this user may open, in a folder only this user may
// enter, is ever spoken to: a name somebody else holds or opened up gets no source file.
bool isPrivateSocket(const QString& path)
{
    if (!AfxIsOwnFolder(QFileInfo(path).absolutePath(), true))
        return false;
    const CLocalSocketAddress address(path);
    struct stat st {};
    return address.HoldsOurSocket() && ::lstat(address.Path().constData(), &st) == 0 &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString socketFolder()
{
    const QString runtime = CShellOpenChannel::RuntimeFolder();
    const QString folder = runtime + QStringLiteral("/orvalis-javac");
    if (!AfxMakeOwnFolder(runtime, true) || !AfxMakeOwnFolder(folder, true))
        return QString();
    return folder;
}

} // namespace

CWarmCompiler::CWarmCompiler(QObject* pParent) : QObject(pParent)
{
    m_answer.setSingleShot(true);
    connect(&m_answer, &QTimer::timeout, this, &CWarmCompiler::fail);
}

CWarmCompiler::~CWarmCompiler()
{
    Stop();
}

QString CWarmCompiler::ServerJar()
{
    return AfxSharedDataFile(QStringLiteral("orvalis-compileserver.jar"));
}

qint64 CWarmCompiler::ServerPid() const
{
    return m_pServer ? m_pServer->processId() : 0;
}

bool CWarmCompiler::Compile(const QString& strJavaHome, const QString& strFolder,
                            const QStringList& arguments, bool bFolderFree)
{
    if (m_state != State::Idle || m_brokenHomes.contains(strJavaHome) ||
        !QFileInfo(ServerJar()).isFile())
        return false;
    // One server at a time: another home ends the last one, and so does a folder that the
    // arguments depend on, since a JVM cannot change its own.
    if (m_pServer && (strJavaHome != m_strJavaHome || (strFolder != m_strFolder && !bFolderFree)))
        Stop();
    // A java that cannot even be started has said so before start returned.
    if (!m_pServer && (!startServer(strJavaHome, strFolder) || !m_pServer))
        return false;
    m_request.clear();
    appendInt(m_request, kMagic);
    appendInt(m_request, quint32(arguments.size()));
    for (const QString& argument : arguments) {
        const QByteArray bytes = argument.toUtf8();
        appendInt(m_request, quint32(bytes.size()));
        m_request += bytes;
    }
    m_frames.clear();
    m_answer.start(m_nAnswerMsecs);
    if (m_bReady) {
        m_state = State::Building;
        m_bFreshServer = false;
        sendRequest();
    } else {
        m_state = State::Starting;
    }
    return true;
}

bool CWarmCompiler::startServer(const QString& strJavaHome, const QString& strFolder)
{
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return false;
    const QString socket = folder + u'/' + QString::number(QCoreApplication::applicationPid()) +
                           u'-' + QString::number(++m_nServers);
    if (!CLocalSocketAddress(socket).IsValid())
        return false;
    // What a crashed workbench of the same pid left; the folder is ours, so is the name.
    if (CLocalSocketAddress(socket).HoldsOurSocket())
        QFile::remove(socket);
    m_strJavaHome = strJavaHome;
    m_strFolder = strFolder;
    m_strSocket = socket;
    m_bReady = false;
    m_pServer = new QProcess(this);
    m_pServer->setWorkingDirectory(strFolder);
    m_pServer->setStandardErrorFile(QProcess::nullDevice());
    // Options meant for the programs the user runs are not for our server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("JDK_JAVA_OPTIONS"));
    m_pServer->setProcessEnvironment(environment);
    connect(m_pServer, &QProcess::readyReadStandardOutput, this, &CWarmCompiler::onServerOutput);
    connect(m_pServer, &QProcess::finished, this, &CWarmCompiler::onServerFinished);
    connect(m_pServer, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onServerFinished();
    });
    // Our input stays open: its end tells the server that the workbench is gone.
    m_pServer->start(strJavaHome + QStringLiteral("/bin/java"),
                     {QString::fromLatin1(kHeapLimit), QStringLiteral("-XX:+UseSerialGC"),
                      QStringLiteral("-jar"), ServerJar(), socket,
                      QString::number(m_nIdleSeconds)});
    return true;
}

void CWarmCompiler::onServerOutput()
{
    if (!m_pServer)
        return;
    // Past its word it has nothing to say here; nothing it prints is kept.
    if (m_bReady) {
        m_pServer->readAllStandardOutput();
        return;
    }
    if (!m_pServer->canReadLine()) {
        // It says one short word; anything longer is not our server.
        if (m_pServer->bytesAvailable() > 64)
            fail();
        return;
    }
    if (m_pServer->readLine().trimmed() != "ready") {
        fail();
        return;
    }
    m_bReady = true;
    m_bFreshServer = true;
    if (m_state == State::Starting) {
        m_state = State::Building;
        sendRequest();
    }
}

void CWarmCompiler::onServerFinished()
{
    if (!m_pServer)
        return;
    if (!m_bReady)
        m_brokenHomes.insert(m_strJavaHome);
    const bool building = m_state != State::Idle;
    // Idle and gone: the next build starts another.
    m_pServer->disconnect(this);
    m_pServer->deleteLater();
    m_pServer = nullptr;
    if (building)
        fail();
}

void CWarmCompiler::sendRequest()
{
    // A server that has just ended of idleness, before we heard of its end, has taken its
    // socket with it: another is started for this build.
    if (!m_bFreshServer && !QFileInfo::exists(m_strSocket)) {
        const QString home = m_strJavaHome;
        const QString folder = m_strFolder;
        Stop();
        m_state = State::Starting;
        m_answer.start(m_nAnswerMsecs);
        if (!startServer(home, folder) || !m_pServer)
            fail();
        return;
    }
    int error = 0;
    if (!isPrivateSocket(m_strSocket) ||
        (m_fd = CLocalSocketClient::Connect(CLocalSocketAddress(m_strSocket), kConnectMsecs,
                                            &error)) < 0 ||
        !CLocalSocketClient::PeerIsUs(m_fd)) {
        fail();
        return;
    }
    m_nWritten = 0;
    m_pReadNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_pReadNotifier.get(), &QSocketNotifier::activated, this, &CWarmCompiler::onReadable);
    m_pWriteNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    connect(m_pWriteNotifier.get(), &QSocketNotifier::activated, this, &CWarmCompiler::onWritable);
}

void CWarmCompiler::onWritable()
{
    while (m_nWritten < m_request.size()) {
        const ssize_t sent = ::send(m_fd, m_request.constData() + m_nWritten,
                                    size_t(m_request.size() - m_nWritten), MSG_NOSIGNAL);
        if (sent > 0) {
            m_nWritten += sent;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            fail();
            return;
        }
    }
    m_pWriteNotifier->setEnabled(false);
}

void CWarmCompiler::onReadable()
{
    char chunk[kChunkBytes];
    for (;;) {
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got > 0) {
            m_frames.append(chunk, qsizetype(got));
            m_answer.start(m_nAnswerMsecs);
            if (!takeFrames())
                return;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            // The end before the exit status: the server is gone mid-build.
            fail();
            return;
        }
    }
}

// False once the build is over (or failed): nothing of this object may be touched then.
bool CWarmCompiler::takeFrames()
{
    while (m_frames.size() >= kFrameHead) {
        const char type = m_frames[0];
        const quint32 length = qFromBigEndian<quint32>(m_frames.constData() + 1);
        if (length > kMaxFrameBytes || (type == kExitFrame && length != 4) ||
            (type != kOutputFrame && type != kBeatFrame && type != kExitFrame)) {
            fail();
            return false;
        }
        if (m_frames.size() < kFrameHead + qsizetype(length))
            return true;
        const QByteArray payload = m_frames.mid(kFrameHead, qsizetype(length));
        m_frames.remove(0, kFrameHead + qsizetype(length));
        if (type == kOutputFrame) {
            emit Output(payload);
        } else if (type == kExitFrame) {
            const int status = qFromBigEndian<qint32>(payload.constData());
            if (status >= kExitSysErr) {
                fail();
                return false;
            }
            closeSocket();
            m_answer.stop();
            m_state = State::Idle;
            emit Ended(status);
            return false;
        }
    }
    return true;
}

void CWarmCompiler::closeSocket()
{
    m_pReadNotifier.reset();
    m_pWriteNotifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_frames.clear();
}

void CWarmCompiler::fail()
{
    const bool building = m_state != State::Idle;
    Stop();
    if (building)
        emit Failed();
}

void CWarmCompiler::EndUnlessCompiling()
{
    if (m_state == State::Idle)
        Stop();
}

void CWarmCompiler::Stop()
{
    closeSocket();
    m_answer.stop();
    m_state = State::Idle;
    if (m_pServer) {
        QProcess* server = m_pServer;
        m_pServer = nullptr;
        server->disconnect(this);
        server->kill();
        server->waitForFinished(-1);
        delete server;
    }
    // A killed server leaves its socket behind.
    if (!m_strSocket.isEmpty() && CLocalSocketAddress(m_strSocket).HoldsOurSocket())
        QFile::remove(m_strSocket);
}
