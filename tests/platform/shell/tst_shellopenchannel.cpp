// The channel that hands a launch's requests to the running instance: in order, to this user's
// instance of this desktop session only, from a private folder, never more than its limit.

#include "platform/shell/ShellOpenChannel.h"

#include "common/RawSocket.h"

#include <QDataStream>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString uniqueName(const char* what)
{
    return CShellOpenChannel::ChannelName(QStringLiteral("orvalis-test-") + QLatin1String(what));
}

// Our own format, written by the test itself.
QByteArray ourMessage(const QStringList& requests)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x4f52564c) << requests;
    return message;
}

QStringList receivedStrings(const QSignalSpy& spy)
{
    QStringList strings;
    for (const QList<QVariant>& arguments : spy)
        strings << arguments.first().toString();
    return strings;
}

// Whatever the folder holds, sockets and links included.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                  QDir::NoDotAndDotDot);
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777)
                                                                  : 0;
}

// Sends from another thread, as a second launch would, while this one serves.
bool sendFromOutside(const QString& name, const QStringList& requests)
{
    bool delivered = false;
    std::thread sender(
        [&] { delivered = CShellOpenChannel::SendToRunningInstance(name, requests); });
    sender.join();
    return delivered;
}

// A launch's hand-over from another thread while this one goes on serving, for requests too
// large to wait in the socket until the test looks.
class AsyncSend {
public:
    AsyncSend(const QString& name, const QStringList& requests)
        : m_thread([this, name, requests] {
              m_delivered = CShellOpenChannel::SendToRunningInstance(name, requests);
              m_done = true;
          })
    {
    }
    ~AsyncSend() { m_thread.join(); }

    bool Done() const { return m_done; }
    bool Delivered() const { return m_delivered; }

private:
    std::atomic<bool> m_delivered = false;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// A listener on name that never accepts, with its queue filled by connections that wait in it
// (at most 64); all are closed with the object.
struct FullQueue {
    explicit FullQueue(const QString& name) : listener(rawListen(name))
    {
        for (int fd;
             listener >= 0 && queued.size() < 64 && (fd = rawConnectNow(name, &error)) >= 0;)
            queued.push_back(fd);
    }
    ~FullQueue()
    {
        closeQueued();
        if (listener >= 0)
            ::close(listener);
    }
    FullQueue(const FullQueue&) = delete;
    FullQueue& operator=(const FullQueue&) = delete;

    void closeQueued()
    {
        for (const int fd : queued)
            ::close(fd);
        queued.clear();
    }

    const int listener;
    std::vector<int> queued;
    // What the connection that found the queue full was told.
    int error = 0;
};

} // namespace

class TestShellOpenChannel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void channelHandsRequestsOverInOrder();
    void nobodyListeningMeansNoHandOver();
    void secondInstanceCannotTakeTheName();
    void instanceWithAFullQueueKeepsTheName();
    void launchWaitsWhileTheQueueIsFull();
    void nameLeftByACrashedInstanceIsTakenOver();
    void requestFromAnotherSessionDoesNotArrive_data();
    void requestFromAnotherSessionDoesNotArrive();
    void channelLivesInAPrivateFolder_data();
    void channelLivesInAPrivateFolder();
    void oversizedOrBrokenRequestsAreDropped_data();
    void oversizedOrBrokenRequestsAreDropped();
    void requestArrivingInPiecesIsWhole_data();
    void requestArrivingInPiecesIsWhole();
    void largeRequestArrivesWhole_data();
    void largeRequestArrivesWhole();
    void listenerGoneMidRequestFailsTheSend();
    void stuckSenderDoesNotHoldUpOthers();
    void sendersAtTheSameTimeAreKeptApart();
    void connectionsWaitWhileNoDescriptorIsFree();
    void senderThatDoesNotFinishIsCutOff_data();
    void senderThatDoesNotFinishIsCutOff();
    void nameThatDoesNotFitIsRefused_data();
    void nameThatDoesNotFitIsRefused();
    void channelNameAlwaysFits_data();
    void channelNameAlwaysFits();
    void whatElseIsAtTheNameIsLeftAlone_data();
    void whatElseIsAtTheNameIsLeftAlone();
    void closingRemovesOnlyItsOwnSocket();
    void programsStartedLaterDoNotHoldTheChannel();
    void anotherUsersRequestIsRefused();
    void nameHeldByAnotherUserGetsNothing_data();
    void nameHeldByAnotherUserGetsNothing();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    QByteArray m_savedDisplay;
};

void TestShellOpenChannel::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    m_savedDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":71");
    qunsetenv("WAYLAND_DISPLAY");
}

void TestShellOpenChannel::cleanup()
{
    qputenv("DISPLAY", m_savedDisplay);
    m_runtime.reset();
}

void TestShellOpenChannel::channelHandsRequestsOverInOrder()
{
    CShellOpenChannel channel(uniqueName("order"));
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    QVERIFY(sendFromOutside(uniqueName("order"), {"[open(\"/a\")]", "[open(\"/b\")]"}));
    QVERIFY(sendFromOutside(uniqueName("order"), {"[print(\"/c\")]"}));
    QTRY_COMPARE(received.size(), 3);
    QCOMPARE(received[0].first().toString(), QStringLiteral("[open(\"/a\")]"));
    QCOMPARE(received[1].first().toString(), QStringLiteral("[open(\"/b\")]"));
    QCOMPARE(received[2].first().toString(), QStringLiteral("[print(\"/c\")]"));
}

void TestShellOpenChannel::nobodyListeningMeansNoHandOver()
{
    QVERIFY(!sendFromOutside(uniqueName("nobody"), {"[open(\"/a\")]"}));
}

void TestShellOpenChannel::secondInstanceCannotTakeTheName()
{
    CShellOpenChannel first(uniqueName("twice"));
    QVERIFY(first.Listen());
    QSignalSpy received(&first, &CShellOpenChannel::requestReceived);
    CShellOpenChannel second(uniqueName("twice"));
    QVERIFY(!second.Listen());
    // The first one still serves; the second's look at it brought no request.
    QVERIFY(sendFromOutside(uniqueName("twice"), {"[open(\"/a\")]"}));
    QTRY_COMPARE(received.size(), 1);
    QTest::qWait(50);
    QCOMPARE(received.size(), 1);
}

// A live instance that has not got round to accepting, its queue full, is no crashed one: its
// name stays its own.
void TestShellOpenChannel::instanceWithAFullQueueKeepsTheName()
{
    const QString name = uniqueName("busy");
    const QByteArray path = QFile::encodeName(name);
    FullQueue full(name);
    QVERIFY(full.listener >= 0);
    QCOMPARE(full.error, EAGAIN);
    struct stat before {};
    QVERIFY(::lstat(path.constData(), &before) == 0);

    CShellOpenChannel channel(name);
    QVERIFY(!channel.Listen());
    struct stat after {};
    QVERIFY(::lstat(path.constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
}

// An instance slow to accept, its queue full for a moment, still gets the launch's request: the
// launch asks again until its time is up rather than giving up at the first full queue.
void TestShellOpenChannel::launchWaitsWhileTheQueueIsFull()
{
    const QString name = uniqueName("queue");
    FullQueue full(name);
    QVERIFY(full.listener >= 0);
    QCOMPARE(full.error, EAGAIN);

    // Given up, but still in the queue until they are taken.
    full.closeQueued();

    const QStringList requests{"[open(\"/queued\")]"};
    AsyncSend send(name, requests);
    QByteArray bytes;
    const auto takeWaiting = [&] {
        for (int peer; (peer = ::accept(full.listener, nullptr, nullptr)) >= 0;) {
            char buffer[4096];
            for (ssize_t got; (got = ::read(peer, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, qsizetype(got));
            ::close(peer);
        }
        return send.Done();
    };
    // The launch meets the full queue first, most likely; then the instance takes what waits.
    QTest::qWait(100);
    QTRY_VERIFY(takeWaiting());
    takeWaiting();
    QVERIFY(send.Delivered());
    QCOMPARE(bytes, ourMessage(requests));
}

void TestShellOpenChannel::nameLeftByACrashedInstanceIsTakenOver()
{
    const QString name = uniqueName("stale");
    const QByteArray socketPath = QFile::encodeName(name);
    // A socket file that nobody listens on any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path));
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
    ::close(fd);
    QVERIFY(QFile::exists(QString::fromLocal8Bit(socketPath)));

    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    QVERIFY(sendFromOutside(name, {"[open(\"/a\")]"}));
    QTRY_COMPARE(received.size(), 1);
}

void TestShellOpenChannel::requestFromAnotherSessionDoesNotArrive_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("here");
    QTest::addColumn<QByteArray>("there");
    QTest::newRow("X display") << QByteArray("DISPLAY") << QByteArray(":71") << QByteArray(":72");
    QTest::newRow("Wayland display")
        << QByteArray("WAYLAND_DISPLAY") << QByteArray("wayland-1") << QByteArray("wayland-2");
    QTest::newRow("session without display")
        << QByteArray("XDG_SESSION_ID") << QByteArray("7") << QByteArray("8");
}

void TestShellOpenChannel::requestFromAnotherSessionDoesNotArrive()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, here);
    QFETCH(QByteArray, there);
    if (variable == "XDG_SESSION_ID")
        qunsetenv("DISPLAY");
    const QByteArray savedSession = qgetenv("XDG_SESSION_ID");
    qputenv(variable.constData(), here);
    const QString hereName = uniqueName("session");
    CShellOpenChannel channel(hereName);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);

    qputenv(variable.constData(), there);
    const QString otherName = uniqueName("session");
    QVERIFY(otherName != hereName);
    QVERIFY(!sendFromOutside(otherName, {"[open(\"/from/there\")]"}));
    qputenv(variable.constData(), here);
    QVERIFY(sendFromOutside(uniqueName("session"), {"[open(\"/from/here\")]"}));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0].first().toString(), QStringLiteral("[open(\"/from/here\")]"));
    qputenv("XDG_SESSION_ID", savedSession);
    qunsetenv("WAYLAND_DISPLAY");
}

void TestShellOpenChannel::channelLivesInAPrivateFolder_data()
{
    QTest::addColumn<QString>("runtime"); // "unset", "private", "open to others" or "to its group"
    QTest::newRow("runtime folder") << QStringLiteral("private");
    QTest::newRow("no runtime folder") << QStringLiteral("unset");
    QTest::newRow("runtime folder open to others") << QStringLiteral("open to others");
    QTest::newRow("runtime folder open to its group") << QStringLiteral("to its group");
}

void TestShellOpenChannel::channelLivesInAPrivateFolder()
{
    QFETCH(QString, runtime);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    if (runtime == QLatin1String("unset"))
        qunsetenv("XDG_RUNTIME_DIR");
    else if (runtime == QLatin1String("open to others"))
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0755) == 0);
    else if (runtime == QLatin1String("to its group"))
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0750) == 0);
    const QString name = uniqueName("folder");
    CShellOpenChannel channel(name);
    // Nothing masked off: the socket's own mode is the listener's doing.
    const mode_t savedMask = ::umask(0);
    const bool listening = channel.Listen();
    ::umask(savedMask);
    qputenv("TMPDIR", savedTemp);

    QVERIFY(listening);
    QCOMPARE(modeOf(name), 0700u);
    const QString folder = QFileInfo(name).absolutePath();
    QCOMPARE(folder, runtime == QLatin1String("private")
                         ? m_runtime->path()
                         : temp.path() + "/orvalis-" + QString::number(::geteuid()));
    QCOMPARE(modeOf(folder) & 077, 0u);
    QVERIFY(QFileInfo(name).fileName().startsWith("orvalis-test-folder-"));
    QVERIFY(QFileInfo(name).fileName().endsWith("-:71"));
    QVERIFY(sendFromOutside(name, {"[open(\"/a\")]"}));
}

void TestShellOpenChannel::oversizedOrBrokenRequestsAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("more than 1 MiB") << QByteArray(CShellOpenChannel::kMaxRequestBytes + 1, 'x');
    // Our mark, then a list that claims four thousand million strings.
    QTest::newRow("impossible count") << QByteArray("ORVL\xff\xff\xff\xff", 8);
    QTest::newRow("string cut short") << QByteArray("ORVL\0\0\0\1\0\0\0\x10\0a", 14);
    QTest::newRow("not ours") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    // A whole request of ours, then padding past the limit: neither the whole nor the part that
    // fits under the limit counts.
    QTest::newRow("our request padded past 1 MiB")
        << ourMessage({"[open(\"/padded\")]"}) +
               QByteArray(CShellOpenChannel::kMaxRequestBytes, 'p');
}

void TestShellOpenChannel::oversizedOrBrokenRequestsAreDropped()
{
    QFETCH(QByteArray, bytes);
    const QString name = uniqueName("broken");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    {
        RawSender sender(name, bytes);
        QTRY_VERIFY(sender.Done());
    }
    // Too long for the sender as well: this launch then serves the request itself.
    QVERIFY(!sendFromOutside(name, {QString(CShellOpenChannel::kMaxRequestBytes / 2, 'y')}));
    // The channel still serves, and nothing came of what went before.
    QVERIFY(sendFromOutside(name, {"[open(\"/after\")]"}));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0].first().toString(), QStringLiteral("[open(\"/after\")]"));
}

void TestShellOpenChannel::requestArrivingInPiecesIsWhole_data()
{
    QTest::addColumn<qsizetype>("piece");
    // One byte at a time splits the counts and every UTF-16 character in two.
    QTest::newRow("bytes") << qsizetype(1);
    QTest::newRow("odd pieces") << qsizetype(5);
    QTest::newRow("all at once") << qsizetype(0);
}

void TestShellOpenChannel::requestArrivingInPiecesIsWhole()
{
    QFETCH(qsizetype, piece);
    const QString name = uniqueName("pieces");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    const QStringList requests{QStringLiteral("[open(\"/t\u00e4st/\u20ac.java\")]"),
                               QStringLiteral("[print(\"/b\")]")};
    RawSender sender(name, ourMessage(requests), piece);
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(receivedStrings(received), requests);
}

void TestShellOpenChannel::largeRequestArrivesWhole_data()
{
    // The mark, the count and the string's length take 12 bytes, each character 2.
    constexpr qsizetype kCharsAtLimit = (CShellOpenChannel::kMaxRequestBytes - 12) / 2;
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("larger than the socket holds") << qsizetype(200000) << true;
    QTest::newRow("exactly the limit") << kCharsAtLimit << true;
    QTest::newRow("one character over the limit") << kCharsAtLimit + 1 << false;
}

// More than the socket holds at once: both ends go on where a partial write or read stopped.
void TestShellOpenChannel::largeRequestArrivesWhole()
{
    QFETCH(qsizetype, length);
    QFETCH(bool, delivered);
    const QString name = uniqueName("large");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    QString request(length, QLatin1Char('z'));
    request[0] = QLatin1Char('[');
    request[length - 1] = QLatin1Char(']');
    {
        AsyncSend send(name, {request});
        QTRY_VERIFY(send.Done());
        QCOMPARE(send.Delivered(), delivered);
    }
    QVERIFY(sendFromOutside(name, {"[open(\"/after\")]"}));
    QStringList expected{"[open(\"/after\")]"};
    if (delivered)
        expected.prepend(request);
    QTRY_COMPARE(received.size(), expected.size());
    QVERIFY(receivedStrings(received) == expected);
}

// The listener goes away in the middle of a request too large to wait in the socket: the
// launch's write fails, and the launch is not killed for writing to a closed socket.
void TestShellOpenChannel::listenerGoneMidRequestFailsTheSend()
{
    const QString name = uniqueName("gone");
    const int listener = rawListen(name);
    QVERIFY(listener >= 0);
    const auto closeListener = qScopeGuard([&] { ::close(listener); });
    AsyncSend send(name, {QString(CShellOpenChannel::kMaxRequestBytes / 2 - 8, 'g')});
    int peer = -1;
    QTRY_VERIFY(peer >= 0 || (peer = ::accept(listener, nullptr, nullptr)) >= 0);
    ::close(peer);
    QTRY_VERIFY(send.Done());
    QVERIFY(!send.Delivered());
}

void TestShellOpenChannel::stuckSenderDoesNotHoldUpOthers()
{
    const QString name = uniqueName("stuck");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    // Half a request, then nothing, for longer than the other launches take.
    const QByteArray message = ourMessage({"[open(\"/stuck\")]"});
    const int stuck = rawConnect(name);
    QVERIFY(stuck >= 0);
    QVERIFY(rawWrite(stuck, message.constData(), size_t(message.size() / 2)));
    QVERIFY(sendFromOutside(name, {"[open(\"/a\")]"}));
    QVERIFY(sendFromOutside(name, {"[open(\"/b\")]"}));
    QTRY_COMPARE(received.size(), 2);
    QVERIFY(!rawPeerClosed(stuck));
    // Going away with half a request brings nothing.
    ::close(stuck);
    QVERIFY(sendFromOutside(name, {"[open(\"/c\")]"}));
    QTRY_COMPARE(received.size(), 3);
    QCOMPARE(receivedStrings(received),
             QStringList({"[open(\"/a\")]", "[open(\"/b\")]", "[open(\"/c\")]"}));
}

// Many launches at once, their bytes arriving interleaved: each request comes out whole.
void TestShellOpenChannel::sendersAtTheSameTimeAreKeptApart()
{
    const QString name = uniqueName("crowd");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    QStringList requests;
    {
        std::vector<std::unique_ptr<RawSender>> senders;
        for (int i = 0; i < 16; ++i) {
            requests << QStringLiteral("[open(\"/crowd/%1.java\")]").arg(i);
            senders.push_back(std::make_unique<RawSender>(name, ourMessage({requests.last()}), 3));
        }
        QTRY_COMPARE(received.size(), requests.size());
    }
    QStringList arrived = receivedStrings(received);
    arrived.sort();
    requests.sort();
    QCOMPARE(arrived, requests);
}

// Out of file descriptors, the instance cannot take a waiting launch's connection; it tries again
// later rather than giving up on it or on the launches after it.
void TestShellOpenChannel::connectionsWaitWhileNoDescriptorIsFree()
{
    const QString name = uniqueName("nofd");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    // Written and closed: it waits in the listener's queue.
    QVERIFY(sendFromOutside(name, {"[open(\"/waited\")]"}));
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
    {
        // Every free descriptor under a low limit taken; the event loop's own poll still fits.
        rlimit low = saved;
        low.rlim_cur = qMin<rlim_t>(saved.rlim_cur, 256);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        std::vector<int> taken;
        const auto restore = qScopeGuard([&] {
            for (const int fd : taken)
                ::close(fd);
            ::setrlimit(RLIMIT_NOFILE, &saved);
        });
        for (int fd; taken.size() < low.rlim_cur && (fd = ::dup(STDERR_FILENO)) >= 0;)
            taken.push_back(fd);
        QCOMPARE(errno, EMFILE);
        // Every accept fails meanwhile.
        QTest::qWait(300);
        QCOMPARE(received.size(), 0);
    }
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0].first().toString(), QStringLiteral("[open(\"/waited\")]"));
    QVERIFY(sendFromOutside(name, {"[open(\"/next\")]"}));
    QTRY_COMPARE(received.size(), 2);
}

void TestShellOpenChannel::senderThatDoesNotFinishIsCutOff_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QByteArray message = ourMessage({"[open(\"/slow\")]"});
    QTest::newRow("sends nothing") << QByteArray() << QStringList();
    QTest::newRow("stops halfway") << message.left(message.size() / 2) << QStringList();
    // What did arrive whole still counts.
    QTest::newRow("never closes") << message << QStringList{"[open(\"/slow\")]"};
}

void TestShellOpenChannel::senderThatDoesNotFinishIsCutOff()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const QString name = uniqueName("cutoff");
    CShellOpenChannel channel(name);
    channel.SetRequestMsecs(100);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    const int slow = rawConnect(name);
    QVERIFY(slow >= 0);
    QVERIFY(rawWrite(slow, bytes.constData(), size_t(bytes.size())));
    // The instance closes its end, which the sender sees.
    QTRY_VERIFY(rawPeerClosed(slow));
    ::close(slow);
    QVERIFY(sendFromOutside(name, {"[open(\"/after\")]"}));
    expected << "[open(\"/after\")]";
    QTRY_COMPARE(received.size(), expected.size());
    QCOMPARE(receivedStrings(received), expected);
}

void TestShellOpenChannel::nameThatDoesNotFitIsRefused_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fits");
    // A socket address holds 108 bytes with the terminating NUL.
    QTest::newRow("107 bytes") << 107 << true;
    QTest::newRow("108 bytes") << 108 << false;
    QTest::newRow("300 bytes") << 300 << false;
}

void TestShellOpenChannel::nameThatDoesNotFitIsRefused()
{
    QFETCH(int, length);
    QFETCH(bool, fits);
    const QString folder = m_runtime->path();
    const QString name =
        folder + QLatin1Char('/') + QString(length - folder.size() - 1, QLatin1Char('n'));
    QCOMPARE(QFile::encodeName(name).size(), length);
    CShellOpenChannel channel(name);
    QCOMPARE(channel.Listen(), fits);
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    QCOMPARE(sendFromOutside(name, {"[open(\"/a\")]"}), fits);
    if (fits) {
        QTRY_COMPARE(received.size(), 1);
    } else {
        // Nothing was made under a shortened name either.
        QCOMPARE(entriesOf(folder), QStringList());
    }
}

void TestShellOpenChannel::channelNameAlwaysFits_data()
{
    QTest::addColumn<int>("length"); // of the name the parts would make
    QTest::addColumn<bool>("kept");  // or made short
    QTest::newRow("107 bytes") << 107 << true;
    QTest::newRow("108 bytes") << 108 << false;
    QTest::newRow("300 bytes") << 300 << false;
}

// However long the program's, the user's or the display's name, the channel gets a name that
// fits a socket address with its terminating NUL, and works.
void TestShellOpenChannel::channelNameAlwaysFits()
{
    QFETCH(int, length);
    QFETCH(bool, kept);
    const QFileInfo shortest(CShellOpenChannel::ChannelName(QStringLiteral("o")));
    const int longer = length - int(QFile::encodeName(shortest.filePath()).size());
    QVERIFY(longer >= 0);
    const QString program = QStringLiteral("o") + QString(longer, QLatin1Char('n'));
    const QString parts = shortest.path() + u'/' + program + shortest.fileName().mid(1);
    QCOMPARE(QFile::encodeName(parts).size(), length);

    const QString name = CShellOpenChannel::ChannelName(program);
    QVERIFY(QFile::encodeName(name).size() < 108);
    QCOMPARE(name == parts, kept);
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    QVERIFY(sendFromOutside(name, {"[open(\"/a\")]"}));
    QTRY_COMPARE(received.size(), 1);
}

void TestShellOpenChannel::whatElseIsAtTheNameIsLeftAlone_data()
{
    QTest::addColumn<QString>("planted"); // "file", "folder", "dangling link" or "link"
    QTest::newRow("file") << QStringLiteral("file");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("dangling link") << QStringLiteral("dangling link");
    QTest::newRow("link to a live socket") << QStringLiteral("link");
}

// Only a socket of ours is ever replaced or written to: whatever else is found at the name stays
// as it is, and no instance listens there.
void TestShellOpenChannel::whatElseIsAtTheNameIsLeftAlone()
{
    QFETCH(QString, planted);
    const QString name = uniqueName("planted");
    const QByteArray path = QFile::encodeName(name);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath("target");
    int listener = -1;
    if (planted == QLatin1String("file")) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep") == 4);
    } else if (planted == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(name));
    } else {
        if (planted == QLatin1String("link")) {
            listener = rawListen(target);
            QVERIFY(listener >= 0);
        }
        QVERIFY(::symlink(QFile::encodeName(target).constData(), path.constData()) == 0);
    }
    struct stat before {};
    QVERIFY(::lstat(path.constData(), &before) == 0);

    CShellOpenChannel channel(name);
    QVERIFY(!channel.Listen());
    QVERIFY(!sendFromOutside(name, {"[open(\"/a\")]"}));

    // Neither the look for a live instance nor the launch went through a link.
    verifyNameLeftAlone(name, true, before, planted == QLatin1String("file"), listener);
}

void TestShellOpenChannel::closingRemovesOnlyItsOwnSocket()
{
    const QString name = uniqueName("close");
    const QByteArray path = QFile::encodeName(name);
    auto first = std::make_unique<CShellOpenChannel>(name);
    QVERIFY(first->Listen());
    first.reset();
    struct stat st {};
    QCOMPARE(::lstat(path.constData(), &st), -1);

    // The name was freed under a running instance, and another took it: closing the first
    // leaves the other's socket.
    first = std::make_unique<CShellOpenChannel>(name);
    QVERIFY(first->Listen());
    QVERIFY(::unlink(path.constData()) == 0);
    CShellOpenChannel second(name);
    QVERIFY(second.Listen());
    QSignalSpy received(&second, &CShellOpenChannel::requestReceived);
    first.reset();
    QVERIFY(sendFromOutside(name, {"[open(\"/a\")]"}));
    QTRY_COMPARE(received.size(), 1);
}

// A program the instance starts (the compiler, the user's program) must hold neither the
// listening socket nor a sender's connection: after a crash of the instance the name would still
// look alive, and later launches would hand their files to nobody.
void TestShellOpenChannel::programsStartedLaterDoNotHoldTheChannel()
{
    const QString name = uniqueName("inherit");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    const int stuck = rawConnect(name);
    QVERIFY(stuck >= 0);
    const auto closeStuck = qScopeGuard([&] { ::close(stuck); });
    // Accepted after the stuck one, so both connections are open in the instance now.
    QVERIFY(sendFromOutside(name, {"[open(\"/a\")]"}));
    QTRY_COMPARE(received.size(), 1);

    QProcess child;
    child.start(QStringLiteral("/bin/ls"),
                {QStringLiteral("-l"), QStringLiteral("/proc/self/fd/")});
    QVERIFY(child.waitForFinished(20000));
    const QByteArray descriptors = child.readAllStandardOutput();
    QVERIFY(descriptors.contains(" 2 -> "));
    QVERIFY2(!descriptors.contains("socket:"), descriptors.constData());
}

void TestShellOpenChannel::anotherUsersRequestIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root: another user's sender is made with setuid");
    const QString name = uniqueName("user");
    CShellOpenChannel channel(name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &CShellOpenChannel::requestReceived);
    // Opened up on purpose, so that only the peer check stands in the other user's way.
    QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(name).constData(), 0777) == 0);
    // The sender writes our format itself: a launch of ours would not even send to root's name.
    const QByteArray message = ourMessage({"[open(\"/planted\")]"});
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof(address.sun_path));
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::setgid(4202) != 0 || ::setuid(4202) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(2);
        const bool sent =
            ::write(fd, message.constData(), size_t(message.size())) == message.size();
        ::close(fd);
        ::_exit(sent ? 0 : 2);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(sendFromOutside(name, {"[open(\"/mine\")]"}));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0].first().toString(), QStringLiteral("[open(\"/mine\")]"));
}

void TestShellOpenChannel::nameHeldByAnotherUserGetsNothing_data()
{
    QTest::addColumn<bool>("fileMadeOurs");
    QTest::newRow("the other user's socket") << false;
    // Only the listener's own user, read from the connection, stands in the launch's way then.
    QTest::newRow("socket file handed to us") << true;
}

// Another user made our private folder's name first and listens there: no instance of ours takes
// that folder, and a launch hands nothing over, so the file names stay ours.
void TestShellOpenChannel::nameHeldByAnotherUserGetsNothing()
{
    QFETCH(bool, fileMadeOurs);
    if (::geteuid() != 0)
        QSKIP("needs root: the other user's listener is made with setuid");
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 0755) == 0);
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString name = uniqueName("squat");
    qputenv("TMPDIR", savedTemp);
    const QByteArray folder = QFile::encodeName(QFileInfo(name).absolutePath());
    QVERIFY(folder.startsWith(QFile::encodeName(temp.path())));
    QVERIFY(::mkdir(folder.constData(), 0755) == 0 && ::chown(folder.constData(), 4202, 4202) == 0);

    // The squatter: the other user binds the name, then listens and counts what comes.
    ForeignListener squatter(name, 4202, ForeignListener::Bind::AsTheUser);
    QVERIFY(squatter.Listening());
    if (fileMadeOurs)
        QVERIFY(::chown(QFile::encodeName(name).constData(), ::geteuid(), ::getegid()) == 0);

    CShellOpenChannel channel(name);
    QVERIFY(!channel.Listen());
    QVERIFY(!CShellOpenChannel::SendToRunningInstance(name, {"[open(\"/secret/Secret.java\")]"}));
    QCOMPARE(squatter.BytesReceived(), qint64(0));
    QVERIFY(squatter.EndedWell());
}

QTEST_GUILESS_MAIN(TestShellOpenChannel)
#include "tst_shellopenchannel.moc"
