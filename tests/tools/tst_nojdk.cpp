// A JDK home without a JDK, said plainly: F9 runs nothing and shows why, offering the JDK found
// on this machine for both homes when there is one, else saying what to install. F5 with the
// Windows defaults still writes its script byte for byte, and the pane explains the
// interpreter's "not recognized".

#include "platform/resources/ResourceLoader.h"
#include "settings/JdkLocator.h"
#include "settings/SettingsFile.h"
#include "tools/BuildAndRun.h"
#include "tools/BuildOutputPane.h"
#include "tools/SystemJdk.h"
#include "tools/WorkbenchCase.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// init() stores both homes in the settings file. The tests expect them back unchanged after a
// declined offer, in the text of the message and inside the script.
const QString kWindowsJdk = QStringLiteral("C:\\JDK1.1.6");
const QString kWindowsSwing = QStringLiteral("C:\\swing-1.0.3");
const QByteArray kHello = "public class Hello {\n"
                          "    public static void main(String[] args) {\n"
                          "        System.out.println(\"hello\");\n"
                          "    }\n"
                          "}\n";

} // namespace

// Each test row starts the editor on a settings file that names the two Windows homes, then asks
// it to run Hello. One test goes through the build command, with a locator whose findings the row
// decides; the other goes through go(), where a callback plays the interpreter.
class TestNoJdk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void f9OffersTheJdkFoundOrSaysWhatToInstall_data();
    void f9OffersTheJdkFoundOrSaysWhatToInstall();
    void goKeepsItsScriptAndThePaneSaysWhy();

private:
    // Built by init() and destroyed by cleanup() around each row, so homes changed by an accepted
    // offer do not reach the next row.
    std::unique_ptr<WorkbenchCase<>> m_case;
};

// The order matters: the settings file has to be there before start(), because the last check
// expects the frame to hold the home read from it.
void TestNoJdk::init()
{
    m_case = std::make_unique<WorkbenchCase<>>();
    QVERIFY(QDir().mkpath(m_case->path("work")));
    // What one start on a machine without a JDK left behind.
    WriteSettingsFile(g_strSettingsFile, kWindowsJdk, kWindowsSwing);
    QVERIFY(Workbench::writeFile(m_case->path("work/Hello.java"), kHello));
    QVERIFY(m_case->start());
    QCOMPARE(m_case->bench->frame()->m_strJavaHome, kWindowsJdk);
}

void TestNoJdk::cleanup()
{
    m_case.reset();
}

// "found" decides whether the environment names a JDK, and "answer" is the button the scripted
// message box returns. Without a JDK the box has only OK, hence IDOK in the last row.
void TestNoJdk::f9OffersTheJdkFoundOrSaysWhatToInstall_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("answer");
    QTest::newRow("found, taken") << true << int(IDYES);
    QTest::newRow("found, declined") << true << int(IDNO);
    QTest::newRow("none found") << false << int(IDOK);
}

void TestNoJdk::f9OffersTheJdkFoundOrSaysWhatToInstall()
{
    QFETCH(bool, found);
    QFETCH(int, answer);
    QProcessEnvironment environment;
    // Otherwise the environment stays empty, and the locator's folder "no-jvm" is one this test
    // does not create. The row thus decides the result, not the JDKs installed on the machine.
    if (found)
        environment.insert(QStringLiteral("JAVA_HOME"), kJdk);
    m_case->bench->frame()->SetJdkLocator(CJdkLocator(environment, m_case->path("no-jvm")));
    QVERIFY(m_case->bench->open(m_case->dir.filePath("work/Hello.java")));
    // Queued before the command is sent, since the message box asks for its answer while
    // SendCommand is still running.
    m_case->ui.messageAnswers.enqueue(answer);

    m_case->bench->frame()->SendCommand(ID_JAVA_BUILDRUN);
    QCOMPARE(m_case->ui.messages.size(), 1);
    QVERIFY2(m_case->ui.messages[0].text.contains(kWindowsJdk),
             qPrintable(m_case->ui.messages[0].text));
    // "found" serves as the expected value. With a JDK the text names its path and no package to
    // install; without one it is the other way round.
    QCOMPARE(m_case->ui.messages[0].text.contains(kJdk), found);
    QCOMPARE(m_case->ui.messages[0].text.contains("openjdk-17-jdk"), !found);
    // The mask leaves only the button set of the type, so the icon bits do not take part in the
    // comparison.
    QCOMPARE(m_case->ui.messages[0].type & MB_TYPEMASK, found ? MB_YESNO : MB_OK);

    CBuildAndRun* run = m_case->bench->frame()->BuildAndRun();
    if (answer == IDYES) {
        // Both homes, as Set Preferences would set them; and the loop goes on.
        QCOMPARE(m_case->bench->frame()->m_strJavaHome, kJdk);
        QCOMPARE(m_case->bench->frame()->m_strSwingHome, kJdk);
        QVERIFY(run->WaitForIdle(120000));
        QVERIFY(m_case->bench->frame()->BuildOutputPane()->GetText().contains("hello"));
        return;
    }
    QCOMPARE(m_case->bench->frame()->m_strJavaHome, kWindowsJdk);
    QCOMPARE(m_case->bench->frame()->m_strSwingHome, kWindowsSwing);
    QVERIFY(!run->IsBusy());
    // Neither a class file nor a script was left beside the source, so nothing was compiled.
    QCOMPARE(Workbench::folderEntries(m_case->dir.filePath("work")), QStringList{"Hello.java"});
}

void TestNoJdk::goKeepsItsScriptAndThePaneSaysWhy()
{
    QByteArray script;
    // Plays the command shell: it takes a copy of the script when the run line arrives and writes
    // the shell's complaint into the log that the pane shows.
    m_case->ui.onCommandLine = [&](const QString& line) {
        // The deletion arrives through the same callback. Without this return its line would be
        // read as a file name and overwrite the copy of the script.
        if (line.startsWith("del "))
            return;
        script = Workbench::fileBytes(line);
        Workbench::writeFile(m_case->ui.commandLogs.last(),
                             "'C:\\JDK1.1.6\\bin\\java.exe' is not recognized as an internal or "
                             "external command,\r\noperable program or batch file.\r\n");
    };
    QVERIFY(m_case->go(m_case->path("work/Hello.class")));

    QCOMPARE(script,
             QByteArray("@echo Orvalis is making a java.exe system call. \r\n@echo.\r\n@echo.\r\n"
                        "C:\\JDK1.1.6\\bin\\java.exe -classpath .;C:\\swing-1.0.3\\swing.jar;"
                        "C:\\swing-1.0.3\\windows.jar;C:\\JDK1.1.6\\lib\\classes.zip Hello"));
    QVERIFY(m_case->ui.messages.isEmpty());
    const QString text = m_case->bench->frame()->BuildOutputPane()->GetText();
    // The note comes before the output of the tool, so the reader meets the explanation first and
    // the shell's own words after it.
    QVERIFY2(text.startsWith(AfxLoadString(IDS_NO_JDK_NOTE).arg(kWindowsJdk)), qPrintable(text));
    QVERIFY(text.contains("is not recognized"));
    QCOMPARE(m_case->ui.commandLines,
             (QStringList{"TempFileForOrvalisXXX.bat", "del TempFileForOrvalisXXX.bat"}));
}

QTEST_MAIN(TestNoJdk)
#include "tst_nojdk.moc"
