// The console of a tool run: what the programs print reaches it as it comes and, in the same
// order and bytes, the log the workbench reads; the window stays open after a run that left
// something to read and closes at once after a silent, successful build or a delete.

#include "CmdHarness.h"
#include "common/PseudoTerminal.h"

#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Prompt = "Press Enter to close this window.";

const QByteArray Header =
    "@echo Orvalis is making a javac.exe system call. \r\n@echo.\r\n@echo.\r\n";

} // namespace

class TestConsole : public QObject {
    Q_OBJECT

private slots:
    void init();
    void consoleWaitsWhenTheRunLeftSomethingToRead_data();
    void consoleWaitsWhenTheRunLeftSomethingToRead();
    void logCopiesWhatProgramsPrintInOrder();
    void logIsWrittenOnlyIntoTheFileMadeForIt_data();
    void logIsWrittenOnlyIntoTheFileMadeForIt();
    void programsKeepATerminalWhenTheConsoleIsOne();
    void terminalFollowsTheConsoleSize();
    void processLeftBehindDoesNotHoldTheRun();

private:
    QString writeTool(const QString& name, const QByteArray& body);
    void startOnTerminal(QProcess& console, int slave, const QStringList& arguments) const;

    CmdHarness m_cmd;
};

void TestConsole::init()
{
    QVERIFY(m_cmd.reset());
}

QString TestConsole::writeTool(const QString& name, const QByteArray& body)
{
    const QString path = m_cmd.root + "/jdk/bin/" + name;
    if (!CmdHarness::writeFile(path, "#!/bin/sh\n" + body + "\n", true))
        return {};
    return path;
}

// Starts the interpreter with its output on the terminal, as a console window runs it.
void TestConsole::startOnTerminal(QProcess& console, int slave, const QStringList& arguments) const
{
    console.setChildProcessModifier([slave] {
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
    });
    m_cmd.start(console, arguments);
}

void TestConsole::consoleWaitsWhenTheRunLeftSomethingToRead_data()
{
    QTest::addColumn<QString>("program"); // in the fake JDK's bin; empty: none
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("command"); // the line after /c; empty: the script
    QTest::addColumn<bool>("waits");
    QTest::addColumn<int>("status");

    QTest::newRow("silent successful build") << "javac" << QByteArray("exit 0") << "" << false << 0;
    QTest::newRow("build with a note on stderr")
        << "javac" << QByteArray("echo 'Note: unchecked' >&2") << "" << true << 0;
    QTest::newRow("build printing on stdout")
        << "javac" << QByteArray("echo 1 file") << "" << true << 0;
    QTest::newRow("silent failed build") << "javac" << QByteArray("exit 1") << "" << true << 1;
    QTest::newRow("silent Java program") << "java" << QByteArray("exit 0") << "" << true << 0;
    QTest::newRow("failing Java program")
        << "java" << QByteArray("echo Exception >&2; exit 1") << "" << true << 1;
    QTest::newRow("applet viewer") << "appletviewer" << QByteArray("exit 0") << "" << true << 0;
    QTest::newRow("program not found") << "" << QByteArray() << "" << true << 127;
    QTest::newRow("delete of the script")
        << "" << QByteArray() << "del TempFileForCorvaneXXX.bat" << false << 0;
}

void TestConsole::consoleWaitsWhenTheRunLeftSomethingToRead()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, body);
    QFETCH(QString, command);
    QFETCH(bool, waits);
    QFETCH(int, status);
    if (!program.isEmpty())
        QVERIFY(!writeTool(program, body).isEmpty());
    const QString named = program.isEmpty() ? "javac" : program;
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/TempFileForCorvaneXXX.bat",
                                  Header + m_cmd.root.toLocal8Bit() + "/jdk\\bin\\" +
                                      named.toLocal8Bit() + ".exe Hello"));

    QProcess console;
    m_cmd.start(console,
                {"--terminal", "/c", command.isEmpty() ? "TempFileForCorvaneXXX.bat" : command});
    QVERIFY(console.waitForStarted());
    const QByteArray end = "\nExit status " + QByteArray::number(status) + ".\n";
    if (!waits) {
        // Nothing is ever typed: a console that waited would never end.
        QVERIFY(console.waitForFinished(60000));
        QVERIFY2(console.readAllStandardOutput().endsWith(end), qPrintable(command));
        QCOMPARE(console.exitCode(), status);
        return;
    }
    QByteArray out;
    while (!out.endsWith(Prompt) && console.waitForReadyRead(60000))
        out += console.readAllStandardOutput();
    QVERIFY2(out.endsWith(end + Prompt), out.constData());
    QCOMPARE(console.state(), QProcess::Running);
    console.write("\n");
    QVERIFY(console.waitForFinished(60000));
    QCOMPARE(console.exitCode(), status);
}

void TestConsole::logCopiesWhatProgramsPrintInOrder()
{
    // Both channels, bytes that are not text, no line end at the end.
    const QByteArray printed = QByteArray("one\ntwo\r\n\0\xff\xe9three", 17);
    QVERIFY(!writeTool("javac", "printf 'one\\n'; printf 'two\\r\\n' >&2; printf '\\000\\377\\351';"
                                " printf 'three' >&2")
                 .isEmpty());
    const QString log = m_cmd.root + "/private/build.log";
    QVERIFY(CmdHarness::writeFile(log, "what the last run printed, and more of it\n"));

    const QByteArray tool = m_cmd.root.toLocal8Bit() + "/jdk\\bin\\javac.exe";
    const CmdRun result =
        m_cmd.runScript(Header + tool + "\r\n@echo between\r\n@" + tool, {"--log", log});
    QCOMPARE(result.status, 0);
    // The interpreter's own echo and prompt lines are not part of the copy.
    QCOMPARE(CmdHarness::readFile(log), printed + printed);
    QVERIFY(result.out.contains(printed + "between\n" + printed));
    QCOMPARE(result.err, QByteArray());
}

void TestConsole::logIsWrittenOnlyIntoTheFileMadeForIt_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("link to another file") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("named pipe without a reader") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestConsole::logIsWrittenOnlyIntoTheFileMadeForIt()
{
    QFETCH(QString, kind);
    QVERIFY(!writeTool("javac", "echo compiled").isEmpty());
    const QString log = m_cmd.root + "/build.log";
    const QString target = m_cmd.root + "/victim";
    if (kind == "link") {
        QVERIFY(CmdHarness::writeFile(target, "private"));
        QVERIFY(QFile::link(target, log));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(target, log));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir(m_cmd.root).mkdir("build.log"));
    }

    const CmdRun result =
        m_cmd.runScript("@" + m_cmd.root.toLocal8Bit() + "/jdk/bin/javac", {"--log", log});
    // The run itself goes on, and the console says why there is no copy.
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("compiled\n"));
    QVERIFY2(
        result.err.startsWith("The log file " + QFile::encodeName(log) + " cannot be written: "),
        result.err.constData());
    if (kind == "link")
        QCOMPARE(CmdHarness::readFile(target), QByteArray("private"));
    if (kind == "dangling")
        QVERIFY(!QFileInfo::exists(target));
    if (kind == "missing")
        QVERIFY(!QFileInfo::exists(log));
}

void TestConsole::programsKeepATerminalWhenTheConsoleIsOne()
{
    int master = -1;
    int slave = -1;
    openTerminal(&master, &slave);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!writeTool("javac", "[ -t 1 ] && [ -t 2 ] && echo terminal; echo one; echo two >&2;"
                                " printf three")
                 .isEmpty());
    const QString log = m_cmd.root + "/build.log";
    QVERIFY(CmdHarness::writeFile(log, ""));
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/TempFileForCorvaneXXX.bat",
                                  "@" + m_cmd.root.toLocal8Bit() + "/jdk/bin/javac"));

    QProcess console;
    startOnTerminal(console, slave, {"--log", log, "/c", "TempFileForCorvaneXXX.bat"});
    QVERIFY(console.waitForStarted());
    console.closeWriteChannel();
    QVERIFY(console.waitForFinished(60000));
    QCOMPARE(console.exitCode(), 0);
    ::close(slave);

    // The copy has the program's own bytes; the console those of a terminal.
    QCOMPARE(CmdHarness::readFile(log), QByteArray("terminal\none\ntwo\nthree"));
    QByteArray shown;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(master);
    QCOMPARE(shown, QByteArray("terminal\r\none\r\ntwo\r\nthree"));
}

namespace {

bool setSize(int terminal, unsigned short rows, unsigned short columns)
{
    struct winsize size {};
    size.ws_row = rows;
    size.ws_col = columns;
    return ::ioctl(terminal, TIOCSWINSZ, &size) == 0;
}

} // namespace

void TestConsole::terminalFollowsTheConsoleSize()
{
    int master = -1;
    int slave = -1;
    openTerminal(&master, &slave);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(setSize(master, 30, 100));
    // Prints its terminal's size, then again once it has changed (or after a long while).
    QVERIFY(!writeTool("javac",
                       "first=$(stty size <&2); echo \"$first\"; i=0\n"
                       "while [ \"$(stty size <&2)\" = \"$first\" ] && [ $i -lt 1000 ]; do\n"
                       "  sleep 0.01; i=$((i+1))\ndone\nstty size <&2")
                 .isEmpty());
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/TempFileForCorvaneXXX.bat",
                                  "@" + m_cmd.root.toLocal8Bit() + "/jdk/bin/javac"));

    QProcess console;
    startOnTerminal(console, slave, {"/c", "TempFileForCorvaneXXX.bat"});
    QVERIFY(console.waitForStarted());
    QByteArray shown;
    QVERIFY2(readUntil(master, "30 100\r\n", &shown), shown.constData());
    // The window system tells the console's foreground programs, of which we are one.
    QVERIFY(setSize(master, 40, 120));
    QCOMPARE(::kill(pid_t(console.processId()), SIGWINCH), 0);
    QVERIFY2(readUntil(master, "40 120\r\n", &shown), shown.constData());
    QVERIFY(console.waitForFinished(60000));
    QCOMPARE(console.exitCode(), 0);
    ::close(slave);
    ::close(master);
}

void TestConsole::processLeftBehindDoesNotHoldTheRun()
{
    // The program ends at once but leaves a process that keeps its output open far longer than
    // the harness waits for the interpreter.
    const QString pidFile = m_cmd.root + "/left.pid";
    QVERIFY(
        !writeTool("javac", "sleep 600 & echo $! > '" + pidFile.toLocal8Bit() + "'; echo started")
             .isEmpty());
    const CmdRun result = m_cmd.runScript("@" + m_cmd.root.toLocal8Bit() + "/jdk/bin/javac");
    const qint64 left = CmdHarness::readFile(pidFile).trimmed().toLongLong();
    if (left > 0)
        ::kill(pid_t(left), SIGKILL);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("started\n"));
}

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
