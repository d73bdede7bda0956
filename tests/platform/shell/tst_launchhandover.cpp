// The front program's hand-over, written on the C library alone, must say exactly what the
// workbench's own launch says: the same message bytes for the same arguments and folder, the
// same channel name in the same environment, and the same refusals of a name that is not a live
// socket of ours. Where it cannot be sure of Qt's reading it must leave the launch undecided
// rather than guess.

#include "platform/shell/LaunchHandOver.h"
#include "platform/shell/ShellOpen.h"
#include "platform/shell/ShellOpenChannel.h"

#include "common/RawSocket.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

using Outcome = CLaunchHandOver::Outcome;
Q_DECLARE_METATYPE(Outcome)

class TestLaunchHandOver : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void messageIsTheWorkbenchsOwn_data();
    void messageIsTheWorkbenchsOwn();
    void whatOnlyQtReadsIsLeftToTheWorkbench_data();
    void whatOnlyQtReadsIsLeftToTheWorkbench();
    void channelNameIsTheWorkbenchsOwn_data();
    void channelNameIsTheWorkbenchsOwn();
    void runtimeFolderIsCleanedAsTheWorkbenchCleansIt_data();
    void runtimeFolderIsCleanedAsTheWorkbenchCleansIt();
    void channelNameLeftToTheWorkbench_data();
    void channelNameLeftToTheWorkbench();
    void runningInstanceTakesTheLaunch();
    void noLiveSocketOfOursGetsNothing_data();
    void noLiveSocketOfOursGetsNothing();
    void listenerOfAnotherUserGetsNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_savedCurrent;
    // A null value means the variable was not set, so cleanup can tell that from one set to an
    // empty string and unset it again.
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};

namespace {

// Every variable that a test here changes has to be in this list: init saves these and cleanup
// puts them back. One left out would leak its value into the tests that run later.
const char* const kEnvironment[] = {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY",
                                    "XDG_SESSION_ID"};

// argv for the front, the program's name first; the strings live as long as the list.
class Argv {
public:
    // The list is held by value, and the loop below runs over it as non-const, so data() gives
    // pointers into byte arrays that this object does not share with the caller. m_args must not
    // change afterwards, or the pointers would dangle.
    explicit Argv(const QList<QByteArray>& args) : m_args(args)
    {
        for (QByteArray& arg : m_args)
            m_pointers.push_back(arg.data());
        // C promises that argv[argc] is null, so the pointers end with one more entry than Count()
        // tells: {"orvalis", "/dde"} gives a count of 2 and three pointers.
        m_pointers.push_back(nullptr);
    }
    int Count() const { return int(m_args.size()); }
    char* const* Data() const { return m_pointers.data(); }

private:
    QList<QByteArray> m_args;
    std::vector<char*> m_pointers;
};

QList<QByteArray> encoded(const QStringList& args)
{
    QList<QByteArray> bytes;
    for (const QString& arg : args)
        bytes << QFile::encodeName(arg);
    return bytes;
}

// Builds the front's message for the process's current folder, so a test must change folder before
// it calls this. The bytes are copied out by their size, not up to a NUL: the message is binary
// and its big-endian counts hold zero bytes.
QByteArray frontMessage(const QList<QByteArray>& args, Outcome* outcome)
{
    const Argv argv(args);
    CLaunchBytes message;
    *outcome = CLaunchHandOver::Message(
        argv.Count(), argv.Data(), QFile::encodeName(QDir::currentPath()).constData(), message);
    return QByteArray(message.Data(), qsizetype(message.Size()));
}

} // namespace

// Runs before each data row, so each one starts with a fresh folder and the same display. The
// environment is saved before the first change to it. XDG_SESSION_ID is saved too but stays as
// inherited until a test sets it.
void TestLaunchHandOver::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir("run"));
    // mkdir leaves the mode to the umask, which often gives 0755, and the front refuses a runtime
    // folder open to others. The mode is therefore set outright.
    QVERIFY(::chmod(QFile::encodeName(m_dir->filePath("run")).constData(), 0700) == 0);
    m_savedCurrent = QDir::currentPath();
    m_savedEnv.clear();
    for (const char* name : kEnvironment)
        m_savedEnv.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->filePath("run")));
    qputenv("DISPLAY", ":71");
    qunsetenv("WAYLAND_DISPLAY");
}

// Leaves the temporary folder before removing it, so that the process never stands in a deleted
// folder. Sockets, links and files planted under it go with it.
void TestLaunchHandOver::cleanup()
{
    QDir::setCurrent(m_savedCurrent);
    for (const auto& [name, value] : m_savedEnv) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
    m_dir.reset();
}

// The rows hold no expected outcome: the workbench's own reading of the same arguments decides
// whether there is a request. The program's name is put in front by the test. A relative folder is
// made under the temporary one, an absolute one is used as it is.
void TestLaunchHandOver::messageIsTheWorkbenchsOwn_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("args");
    const QString here = QStringLiteral("work");
    QTest::newRow("absolute file") << here << QStringList{"/dde", "/srv/src/Hello.java"};
    QTest::newRow("relative file") << here << QStringList{"/dde", "Hello.java"};
    // From <temp>/work this names <temp>/src/Hello.java. Neither src nor a is ever made, so the
    // dots can be resolved on the text alone, not by asking the file system.
    QTest::newRow("relative with dots") << here << QStringList{"/dde", "../src/./a/../Hello.java"};
    QTest::newRow("doubled and final slashes") << here << QStringList{"/dde", "/srv//src/"};
    QTest::newRow("dot") << here << QStringList{"/dde", "."};
    QTest::newRow("empty name") << here << QStringList{"/dde", ""};
    QTest::newRow("up to the root") << here << QStringList{"/dde", "/srv/.."};
    QTest::newRow("spaces") << here << QStringList{"/dde", "My Files/Hello World.java"};
    QTest::newRow("quotes") << here << QStringList{"/dde", "say \"hi\".java", "\"\"\""};
    QTest::newRow("brackets and commas")
        << here << QStringList{"/dde", "[open(\"x\")], (y).java", "a]b"};
    QTest::newRow("non-ASCII") << here
                               << QStringList{"/dde", QStringLiteral("Grüße/Ünïcödé.java"),
                                              QStringLiteral("日本語.java")};
    // Each of these characters is four bytes in UTF-8 but two units in the UTF-16 of the message:
    // U+1D11E comes in as f0 9d 84 9e and has to go out as the pair d834 dd1e.
    QTest::newRow("beyond the basic plane")
        << here << QStringList{"/dde", QString::fromUcs4(U"\U0001D11E-\U0001F600.java")};
    QTest::newRow("leading dash") << here << QStringList{"/dde", "-Hello.java", "--help"};
    QTest::newRow("switches in upper case") << here << QStringList{"/DDE", "/P", "a.java"};
    QTest::newRow("print") << here << QStringList{"/dde", "/p", "a.java", "b.java"};
    QTest::newRow("print to") << here << QStringList{"/dde", "/pt",  "a.java", "Printer \"One\"",
                                                     "drv",  "port", "x"};
    QTest::newRow("print to without a printer") << here << QStringList{"/dde", "/pt", "a.java"};
    QTest::newRow("print to without a file") << here << QStringList{"/dde", "/pt"};
    QTest::newRow("a switch as a file") << here << QStringList{"/dde", "/p", "/p", "/dde"};
    // One request is made for each file, so the count in the message is 300, or 0x0000012c, which
    // no longer fits in its lowest byte.
    QStringList many{"/dde"};
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("File%1.java").arg(i);
    QTest::newRow("many files") << here << many;
    // The folder becomes part of the request for a relative name, so its quotes need the same
    // doubling as those in a file's own name.
    QTest::newRow("non-ASCII folder")
        << QStringLiteral("Wörk \"dir\"") << QStringList{"/dde", "Hello.java"};
    // The root already ends in a slash: putting folder, slash and name together without looking
    // would give //Hello.java.
    QTest::newRow("the root folder") << QStringLiteral("/") << QStringList{"/dde", "Hello.java"};
    QTest::newRow("no /dde") << here << QStringList{"Hello.java"};
    QTest::newRow("/dde not first") << here << QStringList{"Hello.java", "/dde"};
    QTest::newRow("/dde alone") << here << QStringList{"/dde"};
    QTest::newRow("no arguments") << here << QStringList{};
}

void TestLaunchHandOver::messageIsTheWorkbenchsOwn()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, args);
    const QString current = QDir::isAbsolutePath(folder) ? folder : m_dir->filePath(folder);
    QVERIFY(QDir().mkpath(current));
    // Comes before either side is asked, since both complete a relative name from the current
    // folder.
    QVERIFY(QDir::setCurrent(current));
    const QStringList arguments = QStringList{"orvalis"} + args;
    const QStringList requests = CShellOpen::LaunchRequests(arguments);

    // Starts as a value that neither branch below accepts, so an outcome that was never written
    // cannot pass.
    Outcome outcome = Outcome::Handed;
    const QByteArray message = frontMessage(encoded(arguments), &outcome);
    if (requests.isEmpty()) {
        QCOMPARE(outcome, Outcome::NoRequests);
        QCOMPARE(message, QByteArray());
    } else {
        // Message only builds the bytes and sends nothing, so here NotHanded goes with a complete
        // message that is ready to be sent.
        QCOMPARE(outcome, Outcome::NotHanded);
        QCOMPARE(message, CShellOpenChannel::Message(requests));
    }
}

// The arguments are raw bytes, program name included, because a QString could not carry the broken
// sequences unchanged to the front.
void TestLaunchHandOver::whatOnlyQtReadsIsLeftToTheWorkbench_data()
{
    QTest::addColumn<QList<QByteArray>>("args");
    // The literal is cut in two because a hex escape takes every hex digit that follows: without
    // the cut, \xdf and the e would be read as one escape. The rows below cut theirs before b and
    // c for the same reason.
    QTest::newRow("not UTF-8") << QList<QByteArray>{"orvalis", "/dde",
                                                    "Gr\xfc\xdf"
                                                    "e.java"};
    // c3 opens a two-byte sequence, and the argument ends before the second byte. A decoder that
    // trusts the first byte would read past the end.
    QTest::newRow("a cut sequence") << QList<QByteArray>{"orvalis", "/dde", "a\xc3"};
    // c0 af carries the bits of 0x2f, a slash, in two bytes where one is enough. Read loosely, it
    // would split the name into a folder and a file.
    QTest::newRow("an overlong slash") << QList<QByteArray>{"orvalis", "/dde",
                                                            "a\xc0\xaf"
                                                            "b"};
    // These three bytes work out as U+D800, half of a UTF-16 pair, which UTF-8 does not allow.
    QTest::newRow("a surrogate") << QList<QByteArray>{"orvalis", "/dde", "\xed\xa0\x80"};
    // This is valid UTF-8 for U+FEFF, but decoders differ on whether they keep or drop it at the
    // start of a text.
    QTest::newRow("a byte order mark") << QList<QByteArray>{"orvalis", "/dde", "\xef\xbb\xbfx"};
    QTest::newRow("a printer not UTF-8") << QList<QByteArray>{"orvalis", "/dde", "/pt", "a.java",
                                                              "Dr\xfc"
                                                              "cker"};
    // This climbs one step above the root, unlike "/srv/..", which stops at the root and which the
    // front does decide.
    QTest::newRow("above the root") << QList<QByteArray>{"orvalis", "/dde", "/../etc/x"};
    QTest::newRow("two leading slashes") << QList<QByteArray>{"orvalis", "/dde", "//host/x"};
}

void TestLaunchHandOver::whatOnlyQtReadsIsLeftToTheWorkbench()
{
    QFETCH(QList<QByteArray>, args);
    Outcome outcome = Outcome::Handed;
    const QByteArray message = frontMessage(args, &outcome);
    QCOMPARE(outcome, Outcome::Undecided);
    // The workbench still reads a request there, which it hands over itself.
    QStringList arguments;
    for (const QByteArray& arg : args)
        arguments << QString::fromLocal8Bit(arg);
    // Shows that Undecided is not NoRequests under another name: a front that reported no requests
    // here would have lost a real one.
    QVERIFY(!CShellOpen::LaunchRequests(arguments).isEmpty());
}

void TestLaunchHandOver::channelNameIsTheWorkbenchsOwn_data()
{
    QTest::addColumn<QByteArray>("argv0");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("session");
    QTest::newRow("X display") << QByteArray("orvalis") << QByteArray(":0") << QByteArray()
                               << QByteArray();
    QTest::newRow("installed path")
        << QByteArray("/usr/bin/orvalis") << QByteArray(":1") << QByteArray() << QByteArray("c2");
    QTest::newRow("relative path")
        << QByteArray("./bin/orvalis") << QByteArray("host:10.0") << QByteArray() << QByteArray();
    QTest::newRow("Wayland and X")
        << QByteArray("orvalis") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray();
    QTest::newRow("Wayland alone")
        << QByteArray("orvalis") << QByteArray() << QByteArray("wl-1") << QByteArray();
    QTest::newRow("odd characters")
        << QByteArray("orvalis") << QByteArray("a b/c*d_e") << QByteArray("x\ty") << QByteArray();
    QTest::newRow("session without a display")
        << QByteArray("orvalis") << QByteArray() << QByteArray() << QByteArray("7/x");
    QTest::newRow("no display, no session")
        << QByteArray("orvalis") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("another program")
        << QByteArray("/opt/x/bin/orv-alis2") << QByteArray(":5") << QByteArray() << QByteArray();
}

// Both sides read the session from the environment, so it is set before either is asked. An empty
// column stands for a variable that is not set, not for one set to nothing.
void TestLaunchHandOver::channelNameIsTheWorkbenchsOwn()
{
    QFETCH(QByteArray, argv0);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, session);
    const auto set = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("DISPLAY", display);
    set("WAYLAND_DISPLAY", wayland);
    set("XDG_SESSION_ID", session);
    CLaunchBytes name;
    QVERIFY(CLaunchHandOver::ChannelName(argv0.constData(), name));
    // The workbench's side takes the program's name without folder or last suffix, so
    // /usr/bin/orvalis gives orvalis, which the front has to find from argv[0] by itself.
    const QString exeName = QFileInfo(QString::fromLocal8Bit(argv0)).completeBaseName();
    QCOMPARE(QByteArray(name.Data(), qsizetype(name.Size())),
             QFile::encodeName(CShellOpenChannel::ChannelName(exeName)));
}

void TestLaunchHandOver::runtimeFolderIsCleanedAsTheWorkbenchCleansIt_data()
{
    QTest::addColumn<QByteArray>("written"); // after the private folder's path
    QTest::newRow("a final slash") << QByteArray("/");
    QTest::newRow("doubled slashes") << QByteArray("//x//");
    QTest::newRow("dots") << QByteArray("/./x/../x/.");
}

// The written text is put straight after the private folder's path, so "/./x/../x/." has to come
// out as run/x. The folder x gets mode 0700 because it is then the runtime folder itself and is
// judged as such.
void TestLaunchHandOver::runtimeFolderIsCleanedAsTheWorkbenchCleansIt()
{
    QFETCH(QByteArray, written);
    QVERIFY(QDir(m_dir->filePath("run")).mkdir("x"));
    QVERIFY(::chmod(QFile::encodeName(m_dir->filePath("run/x")).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->filePath("run")) + written);
    CLaunchBytes name;
    QVERIFY(CLaunchHandOver::ChannelName("orvalis", name));
    QCOMPARE(QByteArray(name.Data(), qsizetype(name.Size())),
             QFile::encodeName(CShellOpenChannel::ChannelName("orvalis")));
}

void TestLaunchHandOver::channelNameLeftToTheWorkbench_data()
{
    QTest::addColumn<QByteArray>("argv0");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("runtime"); // "unset", "shared", or "private"
    QTest::newRow("no runtime folder")
        << QByteArray("orvalis") << QByteArray(":0") << QStringLiteral("unset");
    // The workbench does not use such a folder either, but turns to one of its own under the
    // temporary folder. The front leaves that choice to it.
    QTest::newRow("a shared runtime folder")
        << QByteArray("orvalis") << QByteArray(":0") << QStringLiteral("shared");
    QTest::newRow("a display that is not ASCII")
        << QByteArray("orvalis") << QByteArray(":0-\xc3\xa9") << QStringLiteral("private");
    // The byte ff occurs nowhere in UTF-8, whereas the display in the row above is valid UTF-8 and
    // is left to the workbench all the same.
    QTest::newRow("a display that is not UTF-8")
        << QByteArray("orvalis") << QByteArray(":0\xff") << QStringLiteral("private");
    // A socket address holds 108 bytes with its NUL, so 200 for the display alone cannot fit. The
    // workbench makes a shortened name in that case, which the front does not try to work out.
    QTest::newRow("a name too long for the socket")
        << QByteArray("orvalis") << QByteArray(200, 'd') << QStringLiteral("private");
    // The workbench's side would cut the last suffix and use orvalis, not orvalis.real.
    QTest::newRow("a program name with a dot")
        << QByteArray("/usr/bin/orvalis.real") << QByteArray(":0") << QStringLiteral("private");
    // Nothing follows the last slash, so there is no program name to build on.
    QTest::newRow("a program name that is a folder")
        << QByteArray("/usr/bin/") << QByteArray(":0") << QStringLiteral("private");
}

void TestLaunchHandOver::channelNameLeftToTheWorkbench()
{
    QFETCH(QByteArray, argv0);
    QFETCH(QByteArray, display);
    QFETCH(QString, runtime);
    qputenv("DISPLAY", display);
    if (runtime == QLatin1String("unset"))
        qunsetenv("XDG_RUNTIME_DIR");
    else if (runtime == QLatin1String("shared"))
        QVERIFY(::chmod(QFile::encodeName(m_dir->filePath("run")).constData(), 0755) == 0);
    CLaunchBytes name;
    QVERIFY(!CLaunchHandOver::ChannelName(argv0.constData(), name));
}

// Sender and receiver share one thread. That works because the connection and its few bytes wait
// in the socket after Run returns, until QTRY_COMPARE runs the event loop and the channel reads
// them.
void TestLaunchHandOver::runningInstanceTakesTheLaunch()
{
    CShellOpenChannel running(CShellOpenChannel::ChannelName("orvalis-test-front"));
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &CShellOpenChannel::requestReceived);
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Only the last part of the path matters for the channel's name, so this finds the instance
    // that listens as orvalis-test-front. A.java is relative and comes out under the current
    // folder, and each quote in the other name comes out doubled.
    const Argv argv({"/opt/bin/orvalis-test-front", "/dde", "A.java", "/srv/B \"1\".java"});
    QCOMPARE(CLaunchHandOver::Run(argv.Count(), argv.Data()), Outcome::Handed);
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[0].first().toString(),
             QStringLiteral("[open(\"%1\")]").arg(m_dir->filePath("A.java")));
    QCOMPARE(received[1].first().toString(), QStringLiteral("[open(\"/srv/B \"\"1\"\".java\")]"));

    // Nothing to hand over: the running instance hears nothing of a plain start.
    const Argv plain({"orvalis-test-front", "A.java"});
    QCOMPARE(CLaunchHandOver::Run(plain.Count(), plain.Data()), Outcome::NoRequests);
    // That nothing arrives cannot be waited for as a condition, so the event loop gets a moment in
    // which a stray request would show up.
    QTest::qWait(50);
    QCOMPARE(received.size(), 2);
}

void TestLaunchHandOver::noLiveSocketOfOursGetsNothing_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("nothing") << QStringLiteral("nothing");
    QTest::newRow("a stale socket") << QStringLiteral("stale");
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("a link to a live socket") << QStringLiteral("link");
    QTest::newRow("another user's socket") << QStringLiteral("owner");
}

// Plants one thing at the channel's name, runs the front, then checks that the name was left as
// found. "nothing" matches no branch below, so existed stays false for it.
void TestLaunchHandOver::noLiveSocketOfOursGetsNothing()
{
    QFETCH(QString, planted);
    if (planted == QLatin1String("owner") && ::geteuid() != 0)
        QSKIP("needs root: the socket is given to another user");
    const QString name = CShellOpenChannel::ChannelName("orvalis-test-front");
    const QByteArray path = QFile::encodeName(name);
    const QString target = m_dir->filePath("target");
    int listener = -1;
    if (planted == QLatin1String("stale")) {
        // Bound and closed, as a crashed instance leaves it.
        const int fd = rawListen(name);
        QVERIFY(fd >= 0);
        ::close(fd);
    } else if (planted == QLatin1String("file")) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep") == 4);
    } else if (planted == QLatin1String("link")) {
        // The listener at the far end is alive, so a front that followed the link would reach it.
        // Only looking at the name itself tells the two apart.
        listener = rawListen(target);
        QVERIFY(listener >= 0);
        QVERIFY(::symlink(QFile::encodeName(target).constData(), path.constData()) == 0);
    } else if (planted == QLatin1String("owner")) {
        listener = rawListen(name);
        QVERIFY(listener >= 0);
        QVERIFY(::chown(path.constData(), 4203, 4203) == 0);
    }
    // lstat describes a link itself and not its target, so the later comparison is about what
    // stands at the name.
    struct stat before {};
    const bool existed = ::lstat(path.constData(), &before) == 0;

    const Argv argv({"orvalis-test-front", "/dde", "/srv/A.java"});
    QCOMPARE(CLaunchHandOver::Run(argv.Count(), argv.Data(), 500), Outcome::NotHanded);

    verifyNameLeftAlone(name, existed, before, planted == QLatin1String("file"), listener);
}

// The socket file is ours, but the process listening on it runs as another user: the launch
// reads the listener's user from the connection and writes nothing.
void TestLaunchHandOver::listenerOfAnotherUserGetsNothing()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the other user's listener is made with setuid");
    const QString name = CShellOpenChannel::ChannelName("orvalis-test-front");
    // Bound while still root, so the file is ours; the listener is the other user.
    ForeignListener listener(name, 4204, ForeignListener::Bind::AsRoot);
    QVERIFY(listener.Listening());
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(name).constData(), &st) == 0);
    // Makes sure of the setup: the file's owner is ours, so the refusal below cannot come from
    // that check, as it can for the socket given away in the test before.
    QCOMPARE(st.st_uid, ::geteuid());

    const Argv argv({"orvalis-test-front", "/dde", "/secret/Secret.java"});
    QCOMPARE(CLaunchHandOver::Run(argv.Count(), argv.Data(), 500), Outcome::NotHanded);
    // The outcome alone would not show a launch that wrote first and gave up later, so the bytes
    // that reached the other user are counted too.
    QCOMPARE(listener.BytesReceived(), qint64(0));
    QVERIFY(listener.EndedWell());
}

// Runs on QCoreApplication, which opens no display, so the tests can set DISPLAY to a made-up
// value.
QTEST_GUILESS_MAIN(TestLaunchHandOver)
#include "tst_launchhandover.moc"
