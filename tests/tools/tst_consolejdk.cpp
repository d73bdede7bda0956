// Go with the real JDK in a console of its own: the Execute Java dialog writes its script,
// orvalis-cmd runs it on a pseudo-terminal as a terminal window would, and the console keeps
// the program's output on screen, waiting for Enter, whether the program succeeded or threw.

#include "cmd/CmdHarness.h"
#include "common/PseudoTerminal.h"
#include "common/ScriptedUi.h"
#include "tools/ExecuteJavaDlg.h"
#include "tools/ModalLoops.h"
#include "tools/RealRunUi.h"
#include "tools/SystemJdk.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const QByteArray kPrompt = "Press Enter to close this window.";

const QByteArray kHello = "public class Hello {\n"
                          "    public static void main(String[] args) {\n"
                          "        System.out.println(\"Hello from the console\");\n"
                          "    }\n"
                          "}\n";

const QByteArray kThrows = "public class Throws {\n"
                           "    public static void main(String[] args) {\n"
                           "        throw new IllegalStateException(\"thrown on line 3\");\n"
                           "    }\n"
                           "}\n";

// What one console window showed, and how it ended.
struct ConsoleRun {
    QByteArray shown; // the terminal's own bytes: its line ends are CR LF
    bool waited = false;
    int status = -1;
};

// The console's bytes with its line ends as in a file, for a failure's message.
QByteArray readable(const QByteArray& shown)
{
    QByteArray text = shown;
    return text.replace("\r\n", "\n");
}

// Whether the interpreter sits in a read of its standard input, which is the terminal: the
// wait for Enter. A console that does not wait ends instead, and is seen as a zombie, since
// nobody reaps it before its QProcess is asked to.
bool waitsForInput(qint64 pid)
{
    const QString process = QStringLiteral("/proc/%1/").arg(pid);
    const QByteArray stdinRead = QByteArray::number(SYS_read) + " 0x0 ";
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const QByteArray stat = CmdHarness::readFile(process + "stat");
        const qsizetype nameEnd = stat.lastIndexOf(')');
        if (!stat.startsWith(QByteArray::number(pid) + " (") || nameEnd + 2 >= stat.size())
            return false;
        const char state = stat.at(nameEnd + 2);
        if (state == 'Z' || state == 'X')
            return false;
        if (CmdHarness::readFile(process + "syscall").startsWith(stdinRead))
            return true;
        QTest::qSleep(10);
    }
    return false;
}

// The real modal loops, and each command line run by the real interpreter on a pseudo-terminal
// that is its console, as a terminal window runs it: the console is read until it asks for
// Enter or hangs up, and Enter is pressed once it waits.
class TerminalRunUi : public RealRunUi {
public:
    explicit TerminalRunUi(const CmdHarness& cmd) : m_cmd(cmd) {}

    int RunCommandLine(const QString& line, const QString& logPath = QString()) override
    {
        commandLines.append(line);
        commandLogs.append(logPath);
        runs.append(runOnTerminal(line, logPath));
        return runs.last().status;
    }

    QList<ConsoleRun> runs;

private:
    ConsoleRun runOnTerminal(const QString& line, const QString& logPath) const
    {
        ConsoleRun run;
        int master = -1;
        int slave = -1;
        openTerminal(&master, &slave);
        if (QTest::currentTestFailed())
            return run;
        QProcess console;
        // A session of its own with the terminal as its controlling one, all three channels
        // on it, as the terminal window starts the interpreter.
        console.setChildProcessModifier([slave] {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, STDIN_FILENO);
            ::dup2(slave, STDOUT_FILENO);
            ::dup2(slave, STDERR_FILENO);
        });
        QStringList arguments{QStringLiteral("--terminal")};
        if (!logPath.isEmpty())
            arguments << QStringLiteral("--log") << logPath;
        m_cmd.start(console, arguments << QStringLiteral("/c") << line, QDir::currentPath());
        const bool started = console.waitForStarted(60000);
        // Only the interpreter and its programs hold the terminal now, so it hangs up when
        // they have all ended.
        ::close(slave);
        if (started) {
            if (readUntil(master, kPrompt, &run.shown)) {
                run.waited = waitsForInput(console.processId());
                // Enter, as the keyboard sends it; the terminal makes it the line end. A key
                // that cannot be sent would leave the console waiting: it fails as one lost.
                if (::write(master, "\r", 1) != 1)
                    console.kill();
            }
            if (console.waitForFinished(60000)) {
                if (console.exitStatus() == QProcess::NormalExit)
                    run.status = console.exitCode();
            } else {
                console.kill();
                console.waitForFinished(60000);
            }
        }
        ::close(master);
        return run;
    }

    const CmdHarness& m_cmd;
};

} // namespace

class TestConsoleJdk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goLeavesTheConsoleOpenWithTheOutput_data();
    void goLeavesTheConsoleOpenWithTheOutput();

private:
    CmdHarness m_cmd;
    // Closes whatever modal dialog is left, so a test that lost its way fails instead of hanging.
    QTimer m_watchdog;
    QString m_previous;
};

void TestConsoleJdk::init()
{
    if (!QFileInfo::exists(kJdk + "/bin/java"))
        QSKIP("Debian's openjdk-17-jdk is not installed: no java to run");
    if (!QFileInfo::exists(kJdk + "/bin/javac"))
        QSKIP("Debian's openjdk-17-jdk is not installed: no javac to compile with");
    QFile syscall(QStringLiteral("/proc/self/syscall"));
    if (!syscall.open(QIODevice::ReadOnly))
        QSKIP("this kernel does not show what a process waits in, so the wait cannot be seen");
    QVERIFY(m_cmd.reset());
    m_previous = QDir::currentPath();
    armModalWatchdog(m_watchdog);
}

void TestConsoleJdk::cleanup()
{
    m_watchdog.stop();
    QDir::setCurrent(m_previous);
}

void TestConsoleJdk::goLeavesTheConsoleOpenWithTheOutput_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("output"); // as the terminal shows it
    QTest::addColumn<int>("status");

    QTest::newRow("program that prints")
        << "Hello" << kHello << QByteArray("\r\nHello from the console\r\n") << 0;
    QTest::newRow("program that throws")
        << "Throws" << kThrows
        << QByteArray("Exception in thread \"main\" java.lang.IllegalStateException: thrown on "
                      "line 3\r\n\tat Throws.main(Throws.java:3)\r\n")
        << 1;
}

void TestConsoleJdk::goLeavesTheConsoleOpenWithTheOutput()
{
    QFETCH(QString, className);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, output);
    QFETCH(int, status);
    const QString folder = m_cmd.root + "/classes";
    QVERIFY(CmdHarness::writeFile(folder + "/" + className + ".java", source));
    compileWithJavac(folder, className + ".java");
    if (QTest::currentTestFailed())
        return;

    TerminalRunUi ui(m_cmd);
    ScopedScriptedUi scope(ui);
    CExecuteJavaDlg go(nullptr, kJdk, kJdk);
    ui.fileAnswers.enqueue(folder + "/" + className + ".class");
    driveLaunch(IDC_BROWSE);
    QCOMPARE(go.DoModal(), int(IDOK));
    QCOMPARE(go.m_strClassName, className);
    QCOMPARE(ui.commandLines, QStringList({QStringLiteral("TempFileForOrvalisXXX.bat"),
                                           QStringLiteral("del TempFileForOrvalisXXX.bat")}));
    QCOMPARE(ui.runs.size(), 2);

    // The program has ended, since its status is shown, and the console still waits for
    // Enter with everything on screen; Enter closes it with the program's status.
    const ConsoleRun& run = ui.runs.first();
    QVERIFY2(run.shown.contains(output), readable(run.shown).constData());
    const QByteArray end = "\r\nExit status " + QByteArray::number(status) + ".\r\n";
    QVERIFY2(run.shown.endsWith(end + kPrompt), readable(run.shown).constData());
    QVERIFY2(run.waited, readable(run.shown).constData());
    QCOMPARE(run.status, status);

    // Deleting the script leaves nothing to read: that console closes at once.
    const ConsoleRun& del = ui.runs.last();
    QVERIFY2(!del.shown.contains(kPrompt), readable(del.shown).constData());
    QVERIFY2(del.shown.endsWith("\r\nExit status 0.\r\n"), readable(del.shown).constData());
    QVERIFY(!del.waited);
    QCOMPARE(del.status, 0);
    QVERIFY(!QFileInfo::exists(folder + "/TempFileForOrvalisXXX.bat"));
}

QTEST_MAIN(TestConsoleJdk)
#include "tst_consolejdk.moc"
