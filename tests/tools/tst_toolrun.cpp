// F5 with the real interpreter and JDK, not waited for: the Execute Java dialog closes when its
// script starts, the workbench takes keys while the program runs, F7, F5 and F2 wait their
// turn, and the script is deleted once the program ends. Closing the workbench meanwhile asks
// first and leaves neither the program nor the script behind.

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "platform/resources/ResourceLoader.h"
#include "settings/SettingsFile.h"
#include "tools/BuildOutputPane.h"
#include "tools/DialogDriver.h"
#include "tools/SystemJdk.h"
#include "tools/ToolRun.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kTimeoutMs = 120000;
const QString kScript = QStringLiteral("TempFileForOrvalisXXX.bat");

// Prints, then waits until the test lets it end by creating "go" in its folder.
const QByteArray kWaits = "public class Waits {\n"
                          "    public static void main(String[] args) throws Exception {\n"
                          "        System.out.println(\"waiting\");\n"
                          "        while (!new java.io.File(\"go\").exists()) Thread.sleep(20);\n"
                          "        System.out.println(\"done\");\n"
                          "    }\n"
                          "}\n";

// Message boxes and choosers answer from the script; the interpreter runs for real, unwaited.
class UnwaitedUi : public ScriptedUi {
public:
    CConsoleRun* StartCommandLine(const QString& line, const QString& logPath,
                                  const QString& folder) override
    {
        commandLines.append(line);
        commandFolders.append(folder);
        return CUserInterface::StartCommandLine(line, logPath, folder);
    }
};

} // namespace

class TestToolRun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theWorkbenchTakesInputWhileAToolRuns();
    void closingWhileAToolRunsAsksAndLeavesNothing_data();
    void closingWhileAToolRunsAsksAndLeavesNothing();

private:
    void startWaits();

    UnwaitedUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    std::unique_ptr<Workbench> m_bench;
    std::unique_ptr<QTemporaryDir> m_dir;
    QTemporaryDir m_home;
    QString m_previousFolder;
};

void TestToolRun::init()
{
    m_ui = UnwaitedUi();
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
    m_previousFolder = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(Workbench::writeFile(m_dir->filePath("Waits.java"), kWaits));
    compileWithJavac(m_dir->path(), QStringLiteral("Waits.java"));
    QVERIFY(!QTest::currentTestFailed());
    // A close writes the settings file: into the case's folder, not the one all tests share.
    g_strSettingsFile = m_home.filePath(QStringLiteral("Orvalis.cfg"));
    m_bench = std::make_unique<Workbench>();
    QVERIFY(m_bench->started());
    m_bench->frame()->m_strJavaHome = kJdk;
    m_bench->frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_bench->frame()));
}

void TestToolRun::cleanup()
{
    if (m_dir)
        Workbench::writeFile(m_dir->filePath("go"), "");
    m_bench.reset();
    m_scope.reset();
    QDir::setCurrent(m_previousFolder);
    m_dir.reset();
}

void TestToolRun::startWaits()
{
    m_ui.fileAnswers.enqueue(m_dir->filePath("Waits.class"));
    m_ui.modalAnswers.enqueue([this](QDialog* tool) {
        m_ui.modalAnswers.enqueue([](QDialog*) { return int(IDOK); }); // the hint
        DialogDriver::click(tool, IDC_BROWSE);
        DialogDriver::click(tool, IDOK);
        return tool->result();
    });
    QVERIFY(m_bench->frame()->SendCommand(ID_GO));
    QVERIFY(m_bench->frame()->ToolRun());
    QVERIFY(QTest::qWaitFor(
        [this] {
            return QFileInfo::exists(m_dir->filePath(kScript)) &&
                   !m_bench->frame()->ToolRun()->IsFinished();
        },
        kTimeoutMs));
}

void TestToolRun::theWorkbenchTakesInputWhileAToolRuns()
{
    CDocument* doc = m_bench->newDocument();
    QVERIFY(doc);
    startWaits();
    QVERIFY(!QTest::currentTestFailed());
    CToolRun* run = m_bench->frame()->ToolRun();

    // The dialog has closed; a key typed into the editor lands in the document at once.
    QVERIFY(m_ui.modalAnswers.isEmpty());
    QWidget* editor = &Workbench::view(doc)->GetEditCtrl();
    editor->setFocus();
    QTest::keyClicks(editor, "typed");
    QCOMPARE(Workbench::text(doc), QByteArray("typed"));

    // The other tools wait their turn, and the message pane says why.
    const qsizetype asked = m_ui.commandLines.size();
    for (UINT id : {ID_BUILD, ID_GO, ID_JAVA_TESTAPPLET}) {
        m_bench->frame()->SendCommand(id);
        QCOMPARE(m_ui.commandLines.size(), asked);
    }
    QCOMPARE(m_bench->frame()->StatusBar().GetPaneText(
                 m_bench->frame()->StatusBar().CommandToIndex(ID_SEPARATOR)),
             AfxLoadString(IDP_TOOL_RUNNING));
    QVERIFY(QFileInfo::exists(m_dir->filePath(kScript)));

    // Once the program ends, the interpreter deletes the script and the pane shows the output.
    QVERIFY(Workbench::writeFile(m_dir->filePath("go"), ""));
    QVERIFY(run->WaitForFinished(kTimeoutMs));
    QVERIFY(QTest::qWaitFor([this] { return !m_bench->frame()->ToolRun(); }, kTimeoutMs));
    QCOMPARE(m_ui.commandLines, (QStringList{kScript, "del " + kScript}));
    QCOMPARE(m_ui.commandFolders, (QStringList{m_dir->path(), m_dir->path()}));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(kScript)));
    QVERIFY(m_bench->frame()->BuildOutputPane());
    QVERIFY2(m_bench->frame()->BuildOutputPane()->GetText().contains("waiting\ndone"),
             qPrintable(m_bench->frame()->BuildOutputPane()->GetText()));
}

void TestToolRun::closingWhileAToolRunsAsksAndLeavesNothing_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes stops it") << int(IDYES);
    QTest::newRow("no keeps it running") << int(IDNO);
}

void TestToolRun::closingWhileAToolRunsAsksAndLeavesNothing()
{
    QFETCH(int, answer);
    startWaits();
    QVERIFY(!QTest::currentTestFailed());
    m_ui.messageAnswers.enqueue(answer);
    m_bench->frame()->close();
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages[0].text, AfxLoadString(IDP_CLOSE_WHILE_RUNNING));
    if (answer == IDNO) {
        QVERIFY(m_bench->frame()->isVisible());
        QVERIFY(m_bench->frame()->ToolRun());
        QVERIFY(QFileInfo::exists(m_dir->filePath(kScript)));
        return;
    }
    QVERIFY(!m_bench->frame()->ToolRun());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(kScript)));
    // Only the program's own files remain in its folder.
    QCOMPARE(Workbench::folderEntries(m_dir->path()), (QStringList{"Waits.class", "Waits.java"}));
}

QTEST_MAIN(TestToolRun)
#include "tst_toolrun.moc"
