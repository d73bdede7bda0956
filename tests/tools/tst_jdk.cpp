// The Java menu's tools for real: the dialogs run in their own modal loops and are driven by
// clicks, and OK writes a script that orvalis-cmd runs with the JDK that Debian installs.

#include "common/ScriptedUi.h"
#include "platform/commands/CommandLine.h"
#include "tools/DialogDriver.h"
#include "tools/ModalLoops.h"
#include "tools/RealRunUi.h"
#include "tools/SystemJdk.h"
#include "tools/ToolUnderTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

using namespace DialogDriver;

namespace {

// Reaches the class path as text; no test in this file puts a jar there, so the expected strings
// can name swing.jar without needing the file.
const QString kSwing = QStringLiteral("/opt/swing");

// Sends this process's standard output, and so the interpreter's, into a file for a while.
class StdoutCapture {
public:
    // Works on the descriptor, not on the C stream, because child processes inherit descriptor 1.
    // The flush comes first: text still in the stream's buffer would otherwise end up in the file.
    explicit StdoutCapture(const QString& path)
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    // Flushes while descriptor 1 still points to the file, so buffered text lands there, and only
    // then puts the saved descriptor back. In the other order that text would appear on the real
    // output.
    ~StdoutCapture()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    // A duplicate of the original output, owned by this object: it keeps that output open while
    // descriptor 1 is redirected.
    int m_saved = -1;
};

// A display of our own (Xvfb) for the applet's window. It is given to the interpreter only: a
// display in this test's own environment would put the interpreter in a terminal window that
// waits for Enter.
class PrivateDisplay {
public:
    // Lets Xvfb pick a free display number and write it to its standard output (-displayfd 1), so
    // a display already in use cannot clash. The name stays empty when Xvfb is missing or reports
    // nothing; callers must check that.
    PrivateDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        // The number may arrive in pieces, so it is complete only at its line break. The loop also
        // ends when no data comes for 60 seconds or the server has exited.
        while (!number.contains('\n') && m_server.waitForReadyRead(60000))
            number += m_server.readAllStandardOutput();
        // The trimmed number gets a colon in front: "99\n" becomes ":99", the form that DISPLAY
        // takes.
        if (!number.trimmed().isEmpty())
            m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~PrivateDisplay()
    {
        // Asks the server to end and waits for it, so that it can shut down by itself before
        // QProcess's destructor would kill it.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(30000);
        }
    }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

// Runs the real interpreter as RunCommandLineReal does without a terminal, on the private
// display, and keeps what it printed.
class DisplayRunUi : public ScriptedUi {
public:
    explicit DisplayRunUi(const QString& display) : m_display(display) {}
    // Goes straight to CUserInterface's version, so the dialogs run in a loop that driveLaunch can
    // click through and an answer queued in modalAnswers is not needed.
    int RunModal(QDialog* dialog) override { return CUserInterface::RunModal(dialog); }
    int RunCommandLine(const QString& line, const QString& logPath = QString()) override
    {
        // Recorded before the run, so the lines can be compared even when the interpreter fails to
        // start.
        commandLines.append(line);
        commandLogs.append(logPath);
        // A copy of the environment: the display is set for the child alone, and this process's
        // own variables stay as they are.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        // Otherwise a child could still find the Wayland session of the desktop the test was
        // started from.
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess interpreter;
        interpreter.setProcessEnvironment(environment);
        // Errors and normal output both reach the console text, which the applet test searches for
        // the viewer's messages.
        interpreter.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments;
        if (!logPath.isEmpty())
            arguments << QStringLiteral("--log") << logPath;
        interpreter.start(QStringLiteral(ORVALIS_BIN_DIR "/orvalis-cmd"),
                          arguments << QStringLiteral("/c") << line);
        interpreter.waitForFinished(120000);
        // Appended, not assigned: one OK leads to two calls, the script and then its delete, and
        // the output of both is kept.
        console += interpreter.readAll();
        // One entry for each call, in the order of commandLines. A crash counts as -1, since
        // exitCode() means nothing after one.
        exitCodes.append(interpreter.exitStatus() == QProcess::NormalExit ? interpreter.exitCode()
                                                                          : -1);
        return exitCodes.last();
    }

    QByteArray console;
    QList<int> exitCodes;

private:
    QString m_display;
};

// A file that cannot be opened reads as empty, so a missing file fails the comparison with the
// expected text instead of needing its own check.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// False also for a short write, so a test does not go on with half a source file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The public class must have the name of its file, so this text has to be saved as Hello.java. The
// printed line is what the run test looks for.
const QByteArray kHello = "public class Hello {\n"
                          "    public static void main(String[] args) {\n"
                          "        System.out.println(\"Hello from Orvalis\");\n"
                          "    }\n"
                          "}\n";

// Reports how it was shown, then closes its window as the user would; the viewer then ends.
const QByteArray kShownApplet =
    "import java.applet.Applet;\n"
    "import java.awt.*;\n"
    "import java.awt.event.WindowEvent;\n"
    "import java.nio.file.*;\n"
    "@SuppressWarnings(\"removal\")\n"
    "public class Shown extends Applet {\n"
    "    public void start() {\n"
    "        Container parent = getParent();\n"
    "        while (!(parent instanceof Frame)) parent = parent.getParent();\n"
    "        Frame frame = (Frame) parent;\n"
    "        String line = \"title=\" + frame.getTitle() + \" showing=\" + isShowing()\n"
    "            + \" size=\" + getWidth() + \"x\" + getHeight() + \" text=\" + "
    "getParameter(\"text\");\n"
    "        try { Files.writeString(Path.of(getParameter(\"log\")), line + \"\\n\"); }\n"
    "        catch (java.io.IOException e) { throw new java.io.UncheckedIOException(e); }\n"
    "        EventQueue.invokeLater(() -> frame.dispatchEvent(\n"
    "            new WindowEvent(frame, WindowEvent.WINDOW_CLOSING)));\n"
    "    }\n"
    "}\n";

} // namespace

// Each test makes its files in a folder of its own under m_dir, queues the answer for the file
// dialog, arms driveLaunch and then calls DoModal, which blocks until the driven clicks have ended
// the dialog. The checks come afterwards and look at what really happened: the class file, the
// printed text, the viewer's record and the script that is gone.
class TestJdk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildCompilesTheSourceAndRemovesTheScript_data();
    void buildCompilesTheSourceAndRemovesTheScript();
    void goRunsTheClassAndItsOutputAppears();
    void testAppletStartsTheViewerWithTheClassPath();
    void testAppletShowsTheAppletThroughOurViewer();

private:
    QString makeFolder(const QString& name);

    // Declared before m_scope, which is built on it, so at the end m_scope is destroyed first.
    RealRunUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    // Closes whatever modal dialog is left, so a test that lost its way fails instead of hanging.
    QTimer m_watchdog;
    // Lives as long as the test object, so the tests share it; their folder names differ to keep
    // their files apart.
    QTemporaryDir m_dir;
    QString m_previous;
};

// Runs before each test and each data row. The fresh RealRunUi drops the recorded command lines
// and unused file answers of the test before.
void TestJdk::init()
{
    if (!QFileInfo::exists(kJdk + "/bin/javac"))
        QSKIP("Debian's openjdk-17-jdk is not installed");
    m_ui = RealRunUi();
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
    QVERIFY(m_dir.isValid());
    // Choosing a file in a dialog changes the current folder of the whole process, so it is
    // remembered here and put back in cleanup().
    m_previous = QDir::currentPath();
    armModalWatchdog(m_watchdog);
}

void TestJdk::cleanup()
{
    m_watchdog.stop();
    m_scope.reset();
    QDir::setCurrent(m_previous);
}

QString TestJdk::makeFolder(const QString& name)
{
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder);
    return folder;
}

void TestJdk::buildCompilesTheSourceAndRemovesTheScript_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain folder") << "work";
    // Quoted on the command line and read back as one word by the interpreter.
    QTest::newRow("blanks, & and %") << "my work & 100%";
}

// Drives the whole path: Browse picks the source, OK writes the script, the real interpreter runs
// it, and javac leaves Hello.class beside the source.
void TestJdk::buildCompilesTheSourceAndRemovesTheScript()
{
    QFETCH(QString, folderName);
    const QString folder = makeFolder(folderName);
    QVERIFY(writeFile(folder + "/Hello.java", kHello));
    // This dialog takes the Swing home before the JDK home; the other two take the JDK home first.
    // Both are strings, so the compiler does not notice a swap.
    CBuildDlg build(nullptr, kSwing, kJdk);
    m_ui.fileAnswers.enqueue(folder + "/Hello.java");
    // Must be set up before DoModal, which does not return until the dialog is closed.
    driveLaunch(IDC_BUILD_BROWSE);
    const int result = build.DoModal();
    QCOMPARE(result, int(IDOK));
    QCOMPARE(build.m_strSourceFile, folder + "/Hello.java");
    // The script's name has no folder, so it is written and run in the current one; choosing the
    // file has to move there first.
    QCOMPARE(QDir::currentPath(), folder);
    QVERIFY(QFileInfo::exists(folder + "/Hello.class"));
    QCOMPARE(m_ui.commandLines, QStringList({QStringLiteral("TempFileForCorvaneXXX.bat"),
                                             QStringLiteral("del TempFileForCorvaneXXX.bat")}));
    QVERIFY(!QFileInfo::exists(folder + "/TempFileForCorvaneXXX.bat"));
}

void TestJdk::goRunsTheClassAndItsOutputAppears()
{
    const QString folder = makeFolder("run here");
    QVERIFY(writeFile(folder + "/Hello.java", kHello));
    compileWithJavac(folder, QStringLiteral("Hello.java"));
    // A failed check inside the helper returns only from the helper. Without this test the dialog
    // would go on with no class to run.
    if (QTest::currentTestFailed())
        return;

    CExecuteJavaDlg go(nullptr, kJdk, kSwing);
    m_ui.fileAnswers.enqueue(folder + "/Hello.class");
    driveLaunch(IDC_BROWSE);
    const QString console = m_dir.filePath("console.txt");
    // Declared outside the block so that the result outlives the capture. The block ends before
    // the checks, which flushes the file and lets the test's own messages reach the real output
    // again.
    int result = 0;
    {
        StdoutCapture capture(console);
        result = go.DoModal();
    }
    QCOMPARE(result, int(IDOK));
    // Browse was answered with Hello.class; java wants the class name, so the extension and the
    // folder are gone.
    QCOMPARE(go.m_strClassName, QStringLiteral("Hello"));
    const QByteArray shown = readFile(console);
    QVERIFY2(shown.contains("Orvalis is making a java.exe system call. \n\n\n"), shown.constData());
    // The interpreter echoes the command as the script has it, after the prompt's ">":
    // backslashes, semicolons and .exe are still there, although the program that runs is Debian's
    // java.
    QVERIFY2(shown.contains(">/usr/lib/jvm/java-17-openjdk-amd64\\bin\\java.exe -classpath "
                            ".;/opt/swing\\swing.jar;"),
             shown.constData());
    // The line break in front proves that the program's line stands by itself and is not part of
    // an echoed command.
    QVERIFY2(shown.contains("\nHello from Orvalis\n"), shown.constData());
    QVERIFY(!QFileInfo::exists(folder + "/TempFileForOrvalisXXX.bat"));
}

void TestJdk::testAppletStartsTheViewerWithTheClassPath()
{
    // JDK 17 has no applet viewer: a stand-in in a JDK home of our own records what it got.
    const QString fakeJdk = makeFolder("fake jdk");
    QVERIFY2(fakeJdk.size() <= 50, "the JDK home field takes 50 characters");
    const QString record = m_dir.filePath("viewer.txt");
    // The shell repeats printf's format for each argument, so two arguments would give two "arg="
    // lines. The class path and the working folder follow, and everything goes into one file.
    const QByteArray viewer =
        "#!/bin/sh\n"
        "{ printf 'arg=%s\\n' \"$@\"; printf 'CLASSPATH=%s\\n' \"$CLASSPATH\";"
        " printf 'cwd=%s\\n' \"$(pwd)\"; } > '" +
        QFile::encodeName(record) + "'\n";
    QVERIFY(QDir().mkpath(fakeJdk + "/bin"));
    QVERIFY(writeFile(fakeJdk + "/bin/appletviewer", viewer));
    QFile::setPermissions(fakeJdk + "/bin/appletviewer",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString folder = makeFolder("pages");
    QVERIFY(writeFile(folder + "/Hello.html", "<applet code=Hello width=100 height=50></applet>"));

    CAppletViewerDlg applet(nullptr, fakeJdk, kSwing);
    m_ui.fileAnswers.enqueue(folder + "/Hello.html");
    driveLaunch(IDC_BROWSE);
    QCOMPARE(applet.DoModal(), int(IDOK));
    // The script holds the class path with semicolons and backslashes; the viewer must receive it
    // with colons and slashes. The single "arg=" line shows that the page came as one bare name,
    // found through the working folder.
    const QByteArray expected = "arg=Hello.html\nCLASSPATH=.:/opt/swing/swing.jar:"
                                "/opt/swing/windows.jar:" +
                                QFile::encodeName(fakeJdk) +
                                "/lib/classes.zip\ncwd=" + QFile::encodeName(folder) + "\n";
    QCOMPARE(readFile(record), expected);
    QVERIFY(!QFileInfo::exists(folder + "/TempFileForOrvalis.bat"));
}

void TestJdk::testAppletShowsTheAppletThroughOurViewer()
{
    // JDK 17 has no appletviewer, so the interpreter runs our jar with that JDK's java.
    if (!QFileInfo::exists(
            QStringLiteral(ORVALIS_BIN_DIR "/../share/orvalis/orvalis-appletviewer.jar")))
        QSKIP("the applet viewer was not built (no JDK at build time)");
    // Declared before the dialog and its UI, so the server is shut down after both are gone.
    PrivateDisplay display;
    if (display.name().isEmpty())
        QSKIP("no Xvfb for the applet's window");
    const QString folder = makeFolder("applet page");
    QVERIFY(writeFile(folder + "/Shown.java", kShownApplet));
    compileWithJavac(folder, QStringLiteral("Shown.java"));
    if (QTest::currentTestFailed())
        return;
    // The page hands this path to the applet as its "log" parameter, and the applet writes its one
    // line there.
    const QString log = folder + "/shown.txt";
    QVERIFY(writeFile(folder + "/Shown.html",
                      "<html><applet code=Shown.class width=220 height=90>\n"
                      "<param name=text value=\"from the page\">\n<param name=log value=\"" +
                          QFile::encodeName(log) + "\"></applet></html>\n"));

    // Stands in for m_ui until this function ends, so the file answer below has to be queued here
    // and not in m_ui.
    DisplayRunUi ui(display.name());
    ScopedScriptedUi scope(ui);
    CAppletViewerDlg applet(nullptr, kJdk, kSwing);
    ui.fileAnswers.enqueue(folder + "/Shown.html");
    driveLaunch(IDC_BROWSE);
    QCOMPARE(applet.DoModal(), int(IDOK));
    QCOMPARE(ui.commandLines, QStringList({QStringLiteral("TempFileForOrvalis.bat"),
                                           QStringLiteral("del TempFileForOrvalis.bat")}));
    QVERIFY2(!ui.console.contains("orvalis-appletviewer:"), ui.console.constData());
    // Each part comes from the page: the width and height give 220x90 and the "text" parameter
    // gives the last words. An applet that never started leaves no file, and the comparison fails
    // on empty bytes.
    QCOMPARE(
        readFile(log),
        QByteArray("title=Applet Viewer: Shown showing=true size=220x90 text=from the page\n"));
    // The first code is the script's; the second belongs to the delete.
    QCOMPARE(ui.exitCodes.first(), 0);
    QVERIFY(!QFileInfo::exists(folder + "/TempFileForOrvalis.bat"));
}

// Q_OBJECT stands in a source file here, so the generated moc code has to be included after the
// class.
QTEST_MAIN(TestJdk)
#include "tst_jdk.moc"
