// The workbench natively on Wayland, under a headless weston of its own: its window maps, a
// second launch of the real program hands a file over through the per-display channel, the
// compositor is told the title that names the file, and File > Exit ends the run. The test skips
// only when weston is not installed (the set-up script installs it with qt6-wayland).

#include "app/MainFrame.h"
#include "app/OrvalisApp.h"
#include "platform/windows/FrameMenus.h"
#include "res/resource.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kSocket = "orvalis-test-wayland";

// A headless compositor in a runtime folder of its own, which logs the protocol, so that the
// titles clients set can be read back. Started before the toolkit, which connects at once.
class HeadlessWeston {
public:
    HeadlessWeston()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty() || !m_runtime.isValid())
            return;
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        const QByteArray program = QFile::encodeName(weston);
        const QByteArray log = "--log=" + QFile::encodeName(logPath());
        const QByteArray socket = QByteArray("--socket=") + kSocket;
        char* const argv[] = {const_cast<char*>(program.constData()),
                              const_cast<char*>("--backend=headless-backend.so"),
                              const_cast<char*>("--no-config"),
                              const_cast<char*>("--idle-time=0"),
                              const_cast<char*>(socket.constData()),
                              const_cast<char*>("--logger-scopes=log,proto"),
                              const_cast<char*>(log.constData()),
                              nullptr};
        if (::posix_spawn(&m_pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
            m_pid = 0;
            return;
        }
        const QByteArray socketPath = QFile::encodeName(m_runtime.path()) + '/' + kSocket;
        for (int i = 0; i < 300 && !m_bReady; ++i) {
            struct stat st {};
            m_bReady = ::stat(socketPath.constData(), &st) == 0 && S_ISSOCK(st.st_mode);
            if (!m_bReady)
                ::usleep(50 * 1000);
        }
    }
    ~HeadlessWeston()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    HeadlessWeston(const HeadlessWeston&) = delete;
    HeadlessWeston& operator=(const HeadlessWeston&) = delete;

    bool ready() const { return m_bReady; }
    bool installed() const { return m_pid > 0; }
    QString runtimeFolder() const { return m_runtime.path(); }
    QString logPath() const { return m_runtime.filePath(QStringLiteral("weston.log")); }
    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_runtime;
    pid_t m_pid = 0;
    bool m_bReady = false;
};

HeadlessWeston* g_pWeston = nullptr;

class WaylandApp : public COrvalisApp {
public:
    // The channel is named after the program, so a launch of the real one finds this instance.
    WaylandApp() { m_pszExeName = QStringLiteral("orvalis"); }
    CMainFrame* frame() const { return static_cast<CMainFrame*>(m_pMainWnd); }
};

QAction* fileExit(CMDIFrameWnd* frame)
{
    for (QMenu* popup : frame->MenuPopups(frame->GetActiveMenuResource())) {
        if (popup->title() != QLatin1String("&File"))
            continue;
        for (QAction* action : popup->actions()) {
            if (action->property("orvalisCommand").toUInt() == ID_APP_EXIT)
                return action;
        }
    }
    return nullptr;
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void handOverTitleAndExitOnWayland();

private:
    // What runs inside the workbench's message loop; it ends the loop in any case.
    void drive(WaylandApp& app, const QString& source);

    bool m_bExitTriggered = false;
};

void TestWayland::drive(WaylandApp& app, const QString& source)
{
    QPointer<CMainFrame> frame = app.frame();
    QVERIFY(frame);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QCOMPARE(frame->windowTitle(), QStringLiteral("Orvalis"));

    QProcess second;
    second.setProgram(QStringLiteral(ORVALIS_BIN_DIR "/orvalis"));
    second.setArguments({QStringLiteral("/dde"), source});
    second.start();
    QVERIFY(second.waitForFinished(30000));
    // The launch handed its file over and ended; it opened no window of its own.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(frame->windowTitle(), QStringLiteral("Orvalis - Hello.java"), 30000);
    // The compositor itself was told the title.
    QTRY_VERIFY_WITH_TIMEOUT(g_pWeston->log().contains("set_title(\"Orvalis - Hello.java\")"),
                             30000);

    QAction* exit = fileExit(frame);
    QVERIFY(exit);
    QCOMPARE(exit->text(), QStringLiteral("E&xit"));
    m_bExitTriggered = true;
    exit->trigger();
}

void TestWayland::handOverTitleAndExitOnWayland()
{
    if (!g_pWeston->installed())
        QSKIP("weston is not installed");
    QVERIFY2(g_pWeston->ready(), g_pWeston->log().constData());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));

    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    g_strSettingsFile = home.filePath("Orvalis.cfg");
    const QString source = home.filePath("Hello.java");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("class Hello {}\r\n");
    file.close();

    WaylandApp app;
    QTimer::singleShot(0, qApp, [&] {
        drive(app, source);
        // A failed step leaves the window up: the loop still has to end.
        if (!m_bExitTriggered)
            QCoreApplication::quit();
    });
    char name[] = "orvalis";
    char* argv[] = {name, nullptr};
    const int code = app.Run(1, argv);
    QVERIFY(m_bExitTriggered);
    QCOMPARE(code, 0);
    // File > Exit went the whole way: the settings were written as the window closed, and the
    // window left the compositor. The launch that handed over never showed a window of its own.
    QVERIFY(QFile::exists(g_strSettingsFile));
    const QRegularExpression destroyed(QStringLiteral("xdg_toplevel@[0-9]+\\.destroy\\(\\)"));
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(g_pWeston->log()).contains(destroyed), 10000);
    QCOMPARE(g_pWeston->log().count(".get_toplevel("), 1);
}

int main(int argc, char** argv)
{
    // The compositor comes first: the toolkit picks its platform and connects when it starts.
    HeadlessWeston weston;
    g_pWeston = &weston;
    if (weston.ready()) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        qputenv("WAYLAND_DISPLAY", kSocket);
        qunsetenv("DISPLAY");
    }
    QApplication app(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
