// A launch by the desktop and the instance that runs already, as real processes: the launch
// hands its request over and ends when an instance of this session runs, and starts as the
// instance itself when none does.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestHandOver : public QObject {
    Q_OBJECT

private slots:
    void launchHandsOverOrStartsTheInstance();
    void preloadedLibraryStillComesFirst();
};

namespace {

QStringList socketsIn(const QString& folder)
{
    QStringList sockets;
    for (const QString& name : QDir(folder).entryList(QDir::System | QDir::Hidden)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(folder + '/' + name).constData(), &st) == 0 &&
            S_ISSOCK(st.st_mode))
            sockets << name;
    }
    return sockets;
}

} // namespace

void TestHandOver::launchHandsOverOrStartsTheInstance()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("DISPLAY", ":73");
    const QString program = QStringLiteral(ORVALIS_BIN_DIR "/orvalis");
    const QString source = runtime.filePath("Hello.java");

    // Nobody runs: the launch becomes the instance and takes the channel.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {"/dde", source});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!socketsIn(runtime.path()).isEmpty(), 30000);
    QCOMPARE(first.state(), QProcess::Running);

    // Another launch of the same session hands over and ends at once, successfully.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {"/dde", source});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    // A launch of another display does not reach it: it starts an instance of its own.
    env.insert("DISPLAY", ":74");
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(program, {"/dde", source});
    QVERIFY(third.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(socketsIn(runtime.path()).size(), 2, 30000);
    QCOMPARE(third.state(), QProcess::Running);

    for (QProcess* instance : {&first, &third}) {
        instance->kill();
        instance->waitForFinished();
    }
}

// A library preloaded into the launch defines what it defines for the workbench and every library
// under it too, as for any program: the front loads the workbench with the libraries' own lists
// searched first only when nothing but the C library and the loader was there before it.
void TestHandOver::preloadedLibraryStillComesFirst()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString mark = runtime.filePath("preloaded-setlocale-called");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("DISPLAY", ":75");
    env.insert("LD_PRELOAD", ORVALIS_PRELOAD_MARK);
    env.insert("ORVALIS_TEST_PRELOAD_MARK", mark);
    // A sanitizer's runtime wants to be the first library; here the preloaded one is.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");

    QProcess instance;
    instance.setProcessEnvironment(env);
    instance.start(QStringLiteral(ORVALIS_BIN_DIR "/orvalis"), {});
    QVERIFY(instance.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!socketsIn(runtime.path()).isEmpty(), 30000);
    QCOMPARE(instance.state(), QProcess::Running);
    QVERIFY2(QFile::exists(mark), "Qt called the C library's setlocale past the preloaded one");
    instance.kill();
    instance.waitForFinished();
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
