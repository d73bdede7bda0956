// The warm compiler behind F9 promises that nobody can tell its builds from javac's: the same
// text in the Build Output pane and the same class files, byte for byte. When it cannot keep
// that promise (killed or hung mid-build, its socket not private, its JDK gone) the build runs
// javac itself and the pane says so in one line. It ends after its idle time, with the
// workbench, when another JDK home is asked for, and when its input closes.

#include "common/FileBytes.h"
#include "tools/BuildAndRun.h"
#include "tools/BuildOutputPane.h"
#include "tools/SystemJdk.h"
#include "tools/WarmCompiler.h"

#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An upper bound for one build and for each wait on the server process, not an expected duration.
// A build that exceeds it comes back from build() as an empty Build.
constexpr int kBuildTimeoutMs = 120000;

// Files of one case: a path below the case's folder, then its text.
using Files = QList<QPair<QString, QByteArray>>;

// What one build left behind, in a form that two builds can be compared by. After a timeout the
// defaults remain: empty texts, no classes and failed still false.
struct Build {
    QByteArray output;
    QString paneText;
    QString paneSummary;
    bool failed = false;
    // Each class file below the root, by its path there.
    QMap<QString, QByteArray> classes;
};

// Tells whether the process still runs. Signal 0 delivers nothing and only probes; pids of 0 and
// below are turned away first, since kill() takes those as process groups. A process that has
// ended but was not yet reaped still answers the probe, so its state is read as well.
bool alive(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    const QByteArray stat = fileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    // The state letter follows the command name, which may itself hold parentheses, so the last
    // one counts. In "42 (java) S 1" it is at index 8, and the letter at 8 + 2 = 10 is S. Text
    // without a parenthesis counts as not alive.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && stat.mid(close + 2, 1) != "Z";
}

// Reads the class files below root and deletes them, so that the next build in the same folder
// cannot be credited with files left by the one before.
QMap<QString, QByteArray> takeClasses(const QString& root)
{
    QMap<QString, QByteArray> classes;
    QDirIterator it(root, {QStringLiteral("*.class")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to root: with root /t/x, the file /t/x/app/Main.class is stored as
        // app/Main.class. The map sorts them, so the order in which the folder is walked does not
        // matter.
        classes.insert(QDir(root).relativeFilePath(path), fileBytes(path));
        QFile::remove(path);
    }
    return classes;
}

// A processor that holds its build for as long as the file named by -Ahold= exists (60 s at
// most), so that a test can cut into a build that is surely still running, on any machine.
const QByteArray kHold =
    "import java.util.Set;\nimport javax.annotation.processing.*;\n"
    "import javax.lang.model.SourceVersion;\nimport javax.lang.model.element.TypeElement;\n"
    "@SupportedAnnotationTypes(\"*\")\n@SupportedOptions(\"hold\")\n"
    "public class Hold extends AbstractProcessor {\n"
    "    public SourceVersion getSupportedSourceVersion() { return SourceVersion.latest(); }\n"
    "    public boolean process(Set<? extends TypeElement> a, RoundEnvironment r) {\n"
    "        java.io.File f = new java.io.File(processingEnv.getOptions().get(\"hold\"));\n"
    "        for (int i = 0; i < 1200 && f.exists(); ++i)\n"
    "            try { Thread.sleep(50); } catch (InterruptedException e) { break; }\n"
    "        return false;\n    }\n}\n";

// Writes to both standard streams in each processing round, printing "round false" for a working
// round and "round true" for the last. A warm build has to bring these lines back just as a javac
// process would.
const QByteArray kShout =
    "import java.util.Set;\nimport javax.annotation.processing.*;\n"
    "import javax.lang.model.SourceVersion;\nimport javax.lang.model.element.TypeElement;\n"
    "@SupportedAnnotationTypes(\"*\")\npublic class Shout extends AbstractProcessor {\n"
    "    public SourceVersion getSupportedSourceVersion() { return SourceVersion.latest(); }\n"
    "    public boolean process(Set<? extends TypeElement> a, RoundEnvironment r) {\n"
    "        System.out.println(\"round \" + r.processingOver());\n"
    "        System.err.println(\"and on the error stream\");\n        return false;\n    }\n}\n";

// The text comes from the resources, so the tests do not depend on its wording. It carries no line
// end; the comparisons add one.
QString fallbackLine()
{
    return AfxLoadString(IDS_WARM_COMPILER_FAILED);
}

} // namespace

// Most cases build with plain javac first and hold the warm build against that result. Folder,
// CBuildAndRun and the server it starts belong to one case, so a pid read in a case is never left
// over from another.
class TestWarmCompiler : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row, not just once per test function, and cleanup() after
    // each.
    void init();
    void cleanup();

    void theWarmCompilerAnswersAsJavacDoes_data();
    void theWarmCompilerAnswersAsJavacDoes();
    void aServerThatDiesOrHangsMidBuildFallsBackToJavac_data();
    void aServerThatDiesOrHangsMidBuildFallsBackToJavac();
    void aSocketThatIsNotPrivateIsRefused_data();
    void aSocketThatIsNotPrivateIsRefused();
    void theServerEndsAfterItsIdleTime();
    void theServerEndsWithItsJdkHomeAndWithTheWorkbench();
    void theServerEndsWhenItsInputCloses();
    void theSwitchOffLeavesEveryBuildToJavac();

private:
    Build build(const QString& file, bool warm, const QString& options = QString(),
                const QString& javaHome = kJdk);

    // Declared before m_run, so that it also outlives m_run when the members are destroyed in
    // reverse order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CBuildAndRun> m_run;
};

void TestWarmCompiler::init()
{
    QVERIFY2(QFileInfo(CWarmCompiler::ServerJar()).isFile(), "the server's jar is not built");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_run = std::make_unique<CBuildAndRun>();
}

void TestWarmCompiler::cleanup()
{
    // The run goes first because it ends its server; only then is the folder it built in removed.
    m_run.reset();
    m_dir.reset();
}

// Runs one build to its end and collects what it left. Calls within a case share m_run, so a
// server started by one call is there for the next. The class files are taken out of the folder on
// the way.
Build TestWarmCompiler::build(const QString& file, bool warm, const QString& options,
                              const QString& javaHome)
{
    CBuildAndRun::Request request;
    request.strJavaHome = javaHome;
    request.strSourceFile = m_dir->filePath(file);
    const QByteArray source = fileBytes(request.strSourceFile);
    request.root = CSourceRoot::Find(request.strSourceFile, source);
    // Nothing to run: the build is all there is to compare.
    request.settings.m_strCompilerOptions = options;
    request.settings.m_bWarmCompiler = warm;
    m_run->Start(request);
    Build result;
    // Output and verdict are read only once the run is idle; before that they could be incomplete.
    if (!m_run->WaitForIdle(kBuildTimeoutMs))
        return result;
    result.output = m_run->Output().m_bytes;
    result.failed = m_run->CompileFailed();
    // The pane is filled from the same output, so a comparison covers both the raw bytes and the
    // text and summary a user would see.
    CBuildOutputPane pane(nullptr);
    pane.ShowOutput(m_run->Output(), CBuildOutputPane::Mode::Build);
    result.paneText = pane.GetText();
    result.paneSummary = pane.GetSummary();
    result.classes = takeClasses(request.root.root);
    return result;
}

// The last column is javac's expected verdict. It also says whether class files may appear: a row
// that fails must leave none.
void TestWarmCompiler::theWarmCompilerAnswersAsJavacDoes_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("fails");

    const QByteArray deprecated =
        "public class Old {\n    @Deprecated public static void f() {}\n}\n";
    QTest::newRow("clean") << Files{{"Hello.java",
                                     "public class Hello {\n    public static void "
                                     "main(String[] a) { System.out.println(1); }\n}\n"}}
                           << "Hello.java" << QString() << false;
    QTest::newRow("two errors") << Files{{"Bad.java",
                                          "public class Bad {\n    int f() { return \"x\"; }\n"
                                          "    void g() { undefined(); }\n}\n"}}
                                << "Bad.java" << QString() << true;
    QTest::newRow("lint warnings")
        << Files{{"Raw.java", "import java.util.*;\npublic class Raw {\n"
                              "    List l = new ArrayList();\n    void f() { l.add(1); }\n}\n"}}
        << "Raw.java"
        << "-Xlint:all" << false;
    // Same source as the row before. There the warnings let the class through; -Werror makes them
    // fail the build.
    QTest::newRow("warnings as errors")
        << Files{{"Raw.java", "import java.util.*;\npublic class Raw {\n"
                              "    List l = new ArrayList();\n    void f() { l.add(1); }\n}\n"}}
        << "Raw.java"
        << "-Xlint:all -Werror" << true;
    // Without -deprecation javac gives only a short note about the call to Old.f(); the next row
    // has the same sources and gets the full warning.
    QTest::newRow("deprecation note")
        << Files{{"Old.java", deprecated},
                 {"Use.java", "public class Use {\n    void g() { Old.f(); }\n}\n"}}
        << "Use.java" << QString() << false;
    QTest::newRow("deprecation spelled out")
        << Files{{"Old.java", deprecated},
                 {"Use.java", "public class Use {\n    void g() { Old.f(); }\n}\n"}}
        << "Use.java"
        << "-deprecation" << false;
    // Main.java needs a class from another folder and declares a nested one, so several class
    // files have to match, each under its own path.
    QTest::newRow("a package and its other class")
        << Files{{"app/util/Tool.java", "package app.util;\npublic class Tool {\n"
                                        "    public static int n() { return 2; }\n}\n"},
                 {"app/Main.java", "package app;\nimport app.util.Tool;\npublic class Main {\n"
                                   "    int k = Tool.n();\n    class Inner {}\n}\n"}}
        << "app/Main.java"
        << "-g" << false;
    QTest::newRow("an error in a package")
        << Files{{"p/q/E.java", "package p.q;\npublic class E {\n    void f() { int x = ; }\n}\n"}}
        << "p/q/E.java" << QString() << true;
    // The source is valid, so the failure can only come from the option.
    QTest::newRow("a flag javac does not know")
        << Files{{"Hello.java", "public class Hello {}\n"}} << "Hello.java"
        << "-Xnonsense" << true;
    // Compiled into a folder of its own first; its println goes to the JVM's standard output.
    QTest::newRow("an annotation processor that prints")
        << Files{{"Hello.java", "public class Hello {}\n"}} << "Hello.java"
        << "-processorpath %PROCESSOR% -processor Shout" << false;
    // The letters beyond ASCII stand in the file name, the class name and the quoted source line,
    // and subtracting 1 from a string is the error that gets them printed.
    QTest::newRow("text beyond ASCII")
        << Files{{"Grüße.java", "public class Grüße {\n    String s = \"ä\" - 1;\n}\n"}}
        << "Grüße.java" << QString() << true;
}

void TestWarmCompiler::theWarmCompilerAnswersAsJavacDoes()
{
    QFETCH(Files, files);
    QFETCH(QString, file);
    QFETCH(QString, options);
    QFETCH(bool, fails);
    for (const auto& [path, text] : files)
        QVERIFY(writeBytes(m_dir->filePath(path), text));
    // Lives until the function returns, since the plain build and both warm ones load the
    // processor from it.
    QTemporaryDir processor;
    if (options.contains("%PROCESSOR%")) {
        QVERIFY(writeBytes(processor.filePath("Shout.java"), kShout));
        compileWithJavac(processor.path(), "Shout.java");
        if (QTest::currentTestFailed())
            return;
        options.replace("%PROCESSOR%", processor.path());
    }

    const Build plain = build(file, false, options);
    // A plain build must not start a server; 0 means there is none.
    QCOMPARE(m_run->WarmCompiler()->ServerPid(), 0);
    QCOMPARE(plain.failed, fails);
    QCOMPARE(plain.classes.isEmpty(), fails);
    // Twice: the first starts the server, the second finds it warm.
    for (int round = 0; round < 2; ++round) {
        const Build warm = build(file, true, options);
        QVERIFY2(alive(m_run->WarmCompiler()->ServerPid()), "no server answered");
        // Compared as text so that a mismatch is shown readably.
        QCOMPARE(QString::fromUtf8(warm.output), QString::fromUtf8(plain.output));
        QCOMPARE(warm.paneText, plain.paneText);
        QCOMPARE(warm.paneSummary, plain.paneSummary);
        QCOMPARE(warm.failed, plain.failed);
        // The names are compared first, so a missing or extra class file is reported by name
        // before the contents are compared byte for byte.
        QCOMPARE(warm.classes.keys(), plain.classes.keys());
        QVERIFY(warm.classes == plain.classes);
    }
}

// SIGKILL ends the server at once. SIGSTOP leaves the process in place but silent, so there the
// answer time has to run out first.
void TestWarmCompiler::aServerThatDiesOrHangsMidBuildFallsBackToJavac_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("killed") << int(SIGKILL);
    QTest::newRow("hung") << int(SIGSTOP);
}

void TestWarmCompiler::aServerThatDiesOrHangsMidBuildFallsBackToJavac()
{
    QFETCH(int, signal);
    QTemporaryDir processor;
    QVERIFY(writeBytes(processor.filePath("Hold.java"), kHold));
    compileWithJavac(processor.path(), "Hold.java");
    if (QTest::currentTestFailed())
        return;
    const QString hold = processor.filePath("hold");
    const QString options =
        QStringLiteral("-processorpath %1 -processor Hold -Ahold=%2").arg(processor.path(), hold);
    QVERIFY(writeBytes(m_dir->filePath("Held.java"), "public class Held {}\n"));
    // The hold file does not exist yet, so the processor returns at once here and in the warm
    // build that follows, which brings the server up.
    const Build plain = build("Held.java", false, options);
    QVERIFY(!plain.failed);
    QVERIFY(!build("Held.java", true, options).failed);
    CWarmCompiler* warm = m_run->WarmCompiler();
    const qint64 pid = warm->ServerPid();
    QVERIFY(alive(pid));
    // Shortened only once the server is up, so that a stopped server is given up after 1.5
    // seconds.
    warm->SetAnswerMsecs(1500);

    // Only the existence of the file counts, so it can be empty. From here on the processor holds
    // any build until it is removed.
    QVERIFY(writeBytes(hold, QByteArray()));
    CBuildAndRun::Request request;
    request.strJavaHome = kJdk;
    request.strSourceFile = m_dir->filePath("Held.java");
    request.root = CSourceRoot::Find(request.strSourceFile, QByteArray());
    request.settings.m_strCompilerOptions = options;
    request.notes << QStringLiteral("a note above");
    // Started directly, since build() would wait for the end and the signal has to arrive in the
    // middle.
    m_run->Start(request);
    QCOMPARE(m_run->GetPhase(), CBuildAndRun::Phase::Compiling);
    // The signal must not go out before the server has the build in hand, or the case would test a
    // failed start instead.
    QTRY_VERIFY_WITH_TIMEOUT(warm->IsCompiling(), 10000);
    ::kill(pid_t(pid), signal);
    // The plain javac of the fallback runs the same processor, which must let it through.
    QVERIFY(QFile::remove(hold));
    QVERIFY(m_run->WaitForIdle(kBuildTimeoutMs));
    QVERIFY(!m_run->CompileFailed());
    // The expected order is the request's note, the fallback line, then javac's own output.
    // Nothing from the interrupted warm attempt may appear.
    QCOMPARE(QString::fromUtf8(m_run->Output().m_bytes), QStringLiteral("a note above\n") +
                                                             fallbackLine() + u'\n' +
                                                             QString::fromUtf8(plain.output));
    QVERIFY(takeClasses(m_dir->path()) == plain.classes);
    // This holds for the stopped server too, which cannot end by itself: the fallback has to get
    // rid of it.
    QVERIFY(!alive(pid));
    // The next build starts a server of its own again, which may take its time to come up.
    warm->SetAnswerMsecs(CWarmCompiler::kAnswerMsecs);
    const Build again = build("Held.java", true, options);
    QCOMPARE(again.output, plain.output);
    QVERIFY(alive(warm->ServerPid()));
    QVERIFY(warm->ServerPid() != pid);
}

void TestWarmCompiler::aSocketThatIsNotPrivateIsRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("open to all") << "chmod socket";
    QTest::newRow("another owner") << "chown socket";
    QTest::newRow("folder open to all") << "chmod folder";
}

// A warm build first brings up a server, then one permission or owner is changed behind its back.
// The next build has to refuse the socket and go to javac.
void TestWarmCompiler::aSocketThatIsNotPrivateIsRefused()
{
    QFETCH(QString, change);
    QVERIFY(writeBytes(m_dir->filePath("Hello.java"), "public class Hello {}\n"));
    const Build plain = build("Hello.java", false);
    QVERIFY(build("Hello.java", true).output == plain.output);
    CWarmCompiler* warm = m_run->WarmCompiler();
    const qint64 pid = warm->ServerPid();
    const QByteArray socket = QFile::encodeName(warm->SocketPath());
    const QByteArray folder = QFile::encodeName(QFileInfo(warm->SocketPath()).absolutePath());
    QVERIFY(alive(pid));
    bool changed = false;
    if (change == "chmod socket")
        changed = ::chmod(socket.constData(), 0666) == 0;
    else if (change == "chown socket")
        changed = ::lchown(socket.constData(), 65534, 65534) == 0;
    else
        changed = ::chmod(folder.constData(), 0755) == 0;
    // Giving a file to another owner normally takes root, so that row is skipped for an ordinary
    // user.
    if (!changed)
        QSKIP("this user cannot make that change");

    const Build refused = build("Hello.java", true);
    ::chmod(folder.constData(), 0700);
    QFile::remove(QFile::decodeName(socket));
    QCOMPARE(QString::fromUtf8(refused.output),
             fallbackLine() + u'\n' + QString::fromUtf8(plain.output));
    QVERIFY(refused.classes == plain.classes);
    // Refusing the socket also ends the server behind it.
    QVERIFY(!alive(pid));
}

void TestWarmCompiler::theServerEndsAfterItsIdleTime()
{
    QVERIFY(writeBytes(m_dir->filePath("Hello.java"), "public class Hello {}\n"));
    // Set before the first build, which is the one that starts the server.
    m_run->WarmCompiler()->SetIdleSeconds(2);
    const Build first = build("Hello.java", true);
    const qint64 pid = m_run->WarmCompiler()->ServerPid();
    const QString socket = m_run->WarmCompiler()->SocketPath();
    QVERIFY(alive(pid));
    QVERIFY(QFileInfo::exists(socket));
    // The server ends on its own, so its end is polled for, with ample room beyond the 2 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!alive(pid), 20000);
    QTRY_VERIFY(!QFileInfo::exists(socket));
    // Gone quietly: the next build starts another, with nothing said.
    const Build second = build("Hello.java", true);
    // Equal output also proves that no fallback line was added.
    QCOMPARE(second.output, first.output);
    QVERIFY(alive(m_run->WarmCompiler()->ServerPid()));
    QVERIFY(m_run->WarmCompiler()->ServerPid() != pid);
}

void TestWarmCompiler::theServerEndsWithItsJdkHomeAndWithTheWorkbench()
{
    QVERIFY(writeBytes(m_dir->filePath("Hello.java"), "public class Hello {}\n"));
    const Build first = build("Hello.java", true);
    const qint64 pid = m_run->WarmCompiler()->ServerPid();
    QVERIFY(alive(pid));
    // Another name for the same JDK is another home all the same.
    const QString otherHome = m_dir->filePath("otherjdk");
    QVERIFY(QFile::link(kJdk, otherHome));
    const Build second = build("Hello.java", true, QString(), otherHome);
    QCOMPARE(second.output, first.output);
    const qint64 otherPid = m_run->WarmCompiler()->ServerPid();
    // Checked without polling: the old server must be gone by the time the build for the other
    // home has finished.
    QVERIFY(!alive(pid));
    QVERIFY(alive(otherPid));
    // Destroying the run must end the server before the destructor returns, as the next line does
    // not wait either.
    m_run.reset();
    QVERIFY(!alive(otherPid));
}

void TestWarmCompiler::theServerEndsWhenItsInputCloses()
{
    // The workbench may end without a word: its end of the server's input closes then.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = folder.filePath("s");
    QProcess server;
    // The server is started by hand here, so that its input can be closed without any of the
    // workbench's own shutdown taking part.
    server.start(kJdk + "/bin/java", {"-jar", CWarmCompiler::ServerJar(), socket, "900"});
    // The socket is looked for only after the "ready" line, by which time it has to exist.
    QVERIFY(server.waitForReadyRead(kBuildTimeoutMs));
    QCOMPARE(server.readLine().trimmed(), QByteArray("ready"));
    QVERIFY(QFileInfo(socket).exists());
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(socket).constData(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for anyone else.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // The server sees the end of its input and must leave in order: exit code 0 and its socket
    // removed.
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished(kBuildTimeoutMs));
    QCOMPARE(server.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(socket));
}

void TestWarmCompiler::theSwitchOffLeavesEveryBuildToJavac()
{
    // The switch is on by default, so a plain build has to ask for it to be off.
    QVERIFY(CRunSettings().m_bWarmCompiler);
    QVERIFY(writeBytes(m_dir->filePath("Hello.java"), "public class Hello {}\n"));
    const Build first = build("Hello.java", false);
    const Build second = build("Hello.java", false);
    QCOMPARE(m_run->WarmCompiler()->ServerPid(), 0);
    QCOMPARE(second.output, first.output);
    QVERIFY(!second.classes.isEmpty());
    // Options for javac's own JVM have no warm equivalent: javac takes those builds.
    const Build jvm = build("Hello.java", true, "-J-Xmx64m");
    // The warm compiler was asked for, yet no server was started; the class files show that the
    // build took place all the same.
    QCOMPARE(m_run->WarmCompiler()->ServerPid(), 0);
    QVERIFY(!jvm.classes.isEmpty());
}

QTEST_MAIN(TestWarmCompiler)
#include "tst_warmcompiler.moc"
