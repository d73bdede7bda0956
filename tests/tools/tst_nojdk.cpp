// A JDK home without a JDK, said plainly: F9 runs nothing and shows why, offering the JDK found
// on this machine for both homes when there is one, else saying what to install. F5 with the
// Windows defaults still writes its script byte for byte, and the pane explains the
// interpreter's "not recognized".

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "platform/resources/ResourceLoader.h"
#include "settings/JdkLocator.h"
#include "settings/SettingsFile.h"
#include "tools/BuildAndRun.h"
#include "tools/BuildOutputPane.h"
#include "tools/DialogDriver.h"
#include "tools/SystemJdk.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kWindowsJdk = QStringLiteral("C:\\JDK1.1.6");
const QString kWindowsSwing = QStringLiteral("C:\\swing-1.0.3");
const QByteArray kHello = "public class Hello {\n"
                          "    public static void main(String[] args) {\n"
                          "        System.out.println(\"hello\");\n"
                          "    }\n"
                          "}\n";

} // namespace

class TestNoJdk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void f9OffersTheJdkFoundOrSaysWhatToInstall_data();
    void f9OffersTheJdkFoundOrSaysWhatToInstall();
    void goKeepsItsScriptAndThePaneSaysWhy();

private:
    ScriptedUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    std::unique_ptr<Workbench> m_bench;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousFolder;
};

void TestNoJdk::init()
{
    m_ui = ScriptedUi();
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
    m_previousFolder = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->filePath("home")));
    QVERIFY(QDir().mkpath(m_dir->filePath("work")));
    // What one start on a machine without a JDK left behind.
    g_strSettingsFile = m_dir->filePath("home/Orvalis.cfg");
    WriteSettingsFile(g_strSettingsFile, kWindowsJdk, kWindowsSwing);
    QVERIFY(Workbench::writeFile(m_dir->filePath("work/Hello.java"), kHello));
    m_bench = std::make_unique<Workbench>();
    QVERIFY(m_bench->started());
    QCOMPARE(m_bench->frame()->m_strJavaHome, kWindowsJdk);
}

void TestNoJdk::cleanup()
{
    m_bench.reset();
    m_scope.reset();
    QDir::setCurrent(m_previousFolder);
    m_dir.reset();
}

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
    if (found)
        environment.insert(QStringLiteral("JAVA_HOME"), kJdk);
    m_bench->frame()->SetJdkLocator(CJdkLocator(environment, m_dir->filePath("no-jvm")));
    QVERIFY(m_bench->open(m_dir->filePath("work/Hello.java")));
    m_ui.messageAnswers.enqueue(answer);

    m_bench->frame()->SendCommand(ID_JAVA_BUILDRUN);
    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY2(m_ui.messages[0].text.contains(kWindowsJdk), qPrintable(m_ui.messages[0].text));
    QCOMPARE(m_ui.messages[0].text.contains(kJdk), found);
    QCOMPARE(m_ui.messages[0].text.contains("openjdk-17-jdk"), !found);
    QCOMPARE(m_ui.messages[0].type & MB_TYPEMASK, found ? MB_YESNO : MB_OK);

    CBuildAndRun* run = m_bench->frame()->BuildAndRun();
    if (answer == IDYES) {
        // Both homes, as Set Preferences would set them; and the loop goes on.
        QCOMPARE(m_bench->frame()->m_strJavaHome, kJdk);
        QCOMPARE(m_bench->frame()->m_strSwingHome, kJdk);
        QVERIFY(run->WaitForIdle(120000));
        QVERIFY(m_bench->frame()->BuildOutputPane()->GetText().contains("hello"));
        return;
    }
    QCOMPARE(m_bench->frame()->m_strJavaHome, kWindowsJdk);
    QCOMPARE(m_bench->frame()->m_strSwingHome, kWindowsSwing);
    QVERIFY(!run->IsBusy());
    QCOMPARE(Workbench::folderEntries(m_dir->filePath("work")), QStringList{"Hello.java"});
}

void TestNoJdk::goKeepsItsScriptAndThePaneSaysWhy()
{
    QByteArray script;
    m_ui.onCommandLine = [&](const QString& line) {
        if (line.startsWith("del "))
            return;
        script = Workbench::fileBytes(line);
        Workbench::writeFile(m_ui.commandLogs.last(),
                             "'C:\\JDK1.1.6\\bin\\java.exe' is not recognized as an internal or "
                             "external command,\r\noperable program or batch file.\r\n");
    };
    m_ui.fileAnswers.enqueue(m_dir->filePath("work/Hello.class"));
    m_ui.modalAnswers.enqueue([this](QDialog* tool) {
        m_ui.modalAnswers.enqueue([](QDialog*) { return int(IDOK); }); // the hint
        DialogDriver::click(tool, IDC_BROWSE);
        DialogDriver::click(tool, IDOK);
        return tool->result();
    });
    QVERIFY(m_bench->frame()->SendCommand(ID_GO));

    QCOMPARE(script,
             QByteArray("@echo Orvalis is making a java.exe system call. \r\n@echo.\r\n@echo.\r\n"
                        "C:\\JDK1.1.6\\bin\\java.exe -classpath .;C:\\swing-1.0.3\\swing.jar;"
                        "C:\\swing-1.0.3\\windows.jar;C:\\JDK1.1.6\\lib\\classes.zip Hello"));
    QVERIFY(m_ui.messages.isEmpty());
    const QString text = m_bench->frame()->BuildOutputPane()->GetText();
    QVERIFY2(text.startsWith(AfxLoadString(IDS_NO_JDK_NOTE).arg(kWindowsJdk)), qPrintable(text));
    QVERIFY(text.contains("is not recognized"));
    QCOMPARE(m_ui.commandLines,
             (QStringList{"TempFileForOrvalisXXX.bat", "del TempFileForOrvalisXXX.bat"}));
}

QTEST_MAIN(TestNoJdk)
#include "tst_nojdk.moc"
