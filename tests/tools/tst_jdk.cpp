// The Java menu's tools for real: the dialogs run in their own modal loops and are driven by
// clicks, and OK writes a script that orvalis-cmd runs with the JDK that Debian installs.

#include "common/ScriptedUi.h"
#include "platform/CommandLine.h"
#include "tools/DialogDriver.h"
#include "tools/ToolUnderTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

using namespace DialogDriver;

namespace {

const QString kJdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");
const QString kSwing = QStringLiteral("/opt/swing");

// Real modal loops and the real interpreter; only the file chooser and message boxes answer
// from the script.
class RealRunUi : public ScriptedUi {
public:
    int RunModal(QDialog* dialog) override { return CUserInterface::RunModal(dialog); }
    int RunCommandLine(const QString& line, const QString& logPath = QString()) override
    {
        commandLines.append(line);
        commandLogs.append(logPath);
        return RunCommandLineReal(line, logPath);
    }
};

// Sends this process's standard output, and so the interpreter's, into a file for a while.
class StdoutCapture {
public:
    explicit StdoutCapture(const QString& path)
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~StdoutCapture()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

QDialog* topModal()
{
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// Once the tool dialog's loop runs: Browse, then OK, and OK on the hint when it comes up.
void driveLaunch(UINT browseId)
{
    QTimer::singleShot(0, [browseId] {
        QDialog* tool = topModal();
        QVERIFY(tool);
        click(tool, browseId);
        QTimer::singleShot(0, [tool] {
            QDialog* hint = topModal();
            QVERIFY(hint && hint != tool);
            QCOMPARE(hint->windowTitle(), QStringLiteral("Hint"));
            click(hint, IDOK);
        });
        click(tool, IDOK);
    });
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray kHello = "public class Hello {\n"
                          "    public static void main(String[] args) {\n"
                          "        System.out.println(\"Hello from Orvalis\");\n"
                          "    }\n"
                          "}\n";

} // namespace

class TestJdk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildCompilesTheSourceAndRemovesTheScript_data();
    void buildCompilesTheSourceAndRemovesTheScript();
    void goRunsTheClassAndItsOutputAppears();
    void testAppletStartsTheViewerWithTheClassPath();

private:
    QString makeFolder(const QString& name);

    RealRunUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    // Closes whatever modal dialog is left, so a test that lost its way fails instead of hanging.
    QTimer m_watchdog;
    QTemporaryDir m_dir;
    QString m_previous;
};

void TestJdk::init()
{
    if (!QFileInfo::exists(kJdk + "/bin/javac"))
        QSKIP("Debian's openjdk-17-jdk-headless is not installed");
    m_ui = RealRunUi();
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
    QVERIFY(m_dir.isValid());
    m_previous = QDir::currentPath();
    m_watchdog.setSingleShot(true);
    m_watchdog.callOnTimeout([] {
        for (int nested = 0; nested < 8; ++nested) {
            if (QDialog* dialog = topModal())
                dialog->reject();
        }
    });
    m_watchdog.start(120000);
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

void TestJdk::buildCompilesTheSourceAndRemovesTheScript()
{
    QFETCH(QString, folderName);
    const QString folder = makeFolder(folderName);
    QVERIFY(writeFile(folder + "/Hello.java", kHello));
    CBuildDlg build(nullptr, kSwing, kJdk);
    m_ui.fileAnswers.enqueue(folder + "/Hello.java");
    driveLaunch(IDC_BUILD_BROWSE);
    const int result = build.DoModal();
    QCOMPARE(result, int(IDOK));
    QCOMPARE(build.m_strSourceFile, folder + "/Hello.java");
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
    QProcess javac;
    javac.setWorkingDirectory(folder);
    javac.start(kJdk + "/bin/javac", {QStringLiteral("Hello.java")});
    QVERIFY(javac.waitForFinished(120000));
    QCOMPARE(javac.exitCode(), 0);

    CExecuteJavaDlg go(nullptr, kJdk, kSwing);
    m_ui.fileAnswers.enqueue(folder + "/Hello.class");
    driveLaunch(IDC_BROWSE);
    const QString console = m_dir.filePath("console.txt");
    int result = 0;
    {
        StdoutCapture capture(console);
        result = go.DoModal();
    }
    QCOMPARE(result, int(IDOK));
    QCOMPARE(go.m_strClassName, QStringLiteral("Hello"));
    const QByteArray shown = readFile(console);
    QVERIFY2(shown.contains("Orvalis is making a java.exe system call. \n\n\n"), shown.constData());
    QVERIFY2(shown.contains(">/usr/lib/jvm/java-17-openjdk-amd64\\bin\\java.exe -classpath "
                            ".;/opt/swing\\swing.jar;"),
             shown.constData());
    QVERIFY2(shown.contains("\nHello from Orvalis\n"), shown.constData());
    QVERIFY(!QFileInfo::exists(folder + "/TempFileForOrvalisXXX.bat"));
}

void TestJdk::testAppletStartsTheViewerWithTheClassPath()
{
    // JDK 17 has no applet viewer: a stand-in in a JDK home of our own records what it got.
    const QString fakeJdk = makeFolder("fake jdk");
    QVERIFY2(fakeJdk.size() <= 50, "the JDK home field takes 50 characters");
    const QString record = m_dir.filePath("viewer.txt");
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
    const QByteArray expected = "arg=Hello.html\nCLASSPATH=.:/opt/swing/swing.jar:"
                                "/opt/swing/windows.jar:" +
                                QFile::encodeName(fakeJdk) +
                                "/lib/classes.zip\ncwd=" + QFile::encodeName(folder) + "\n";
    QCOMPARE(readFile(record), expected);
    QVERIFY(!QFileInfo::exists(folder + "/TempFileForOrvalis.bat"));
}

QTEST_MAIN(TestJdk)
#include "tst_jdk.moc"
