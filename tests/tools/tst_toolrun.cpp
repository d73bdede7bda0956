// F5 with the real interpreter and JDK, not waited for: the Execute Java dialog closes when its
// script starts, the workbench takes keys while the program runs, F7, F5 and F2 wait their
// turn, and the script is deleted once the program ends. Closing the workbench meanwhile asks
// first and leaves neither the program nor the script behind.

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "platform/resources/ResourceLoader.h"
#include "settings/SettingsFile.h"
#include "tools/BuildOutputPane.h"
#include "tools/SystemJdk.h"
#include "tools/ToolRun.h"
#include "tools/WorkbenchCase.h"

#include <QApplication>
#include <QPointer>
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

    std::unique_ptr<WorkbenchCase<UnwaitedUi>> m_case;
};

void TestToolRun::init()
{
    m_case = std::make_unique<WorkbenchCase<UnwaitedUi>>();
    QVERIFY(Workbench::writeFile(m_case->path("Waits.java"), kWaits));
    compileWithJavac(m_case->dir.path(), QStringLiteral("Waits.java"));
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(m_case->start(kJdk));
}

void TestToolRun::cleanup()
{
    // The program may still wait; let it end before its folder goes.
    if (m_case)
        Workbench::writeFile(m_case->path("go"), "");
    m_case.reset();
}

void TestToolRun::startWaits()
{
    QVERIFY(m_case->go(m_case->path("Waits.class")));
    QVERIFY(m_case->bench->frame()->ToolRun());
    QVERIFY(QTest::qWaitFor(
        [this] {
            return QFileInfo::exists(m_case->dir.filePath(kScript)) &&
                   !m_case->bench->frame()->ToolRun()->IsFinished();
        },
        kTimeoutMs));
}

void TestToolRun::theWorkbenchTakesInputWhileAToolRuns()
{
    CDocument* doc = m_case->bench->newDocument();
    QVERIFY(doc);
    startWaits();
    QVERIFY(!QTest::currentTestFailed());
    const QPointer<CToolRun> run = m_case->bench->frame()->ToolRun();

    // The dialog has closed; a key typed into the editor lands in the document at once.
    QVERIFY(m_case->ui.modalAnswers.isEmpty());
    QWidget* editor = &Workbench::view(doc)->GetEditCtrl();
    editor->setFocus();
    QTest::keyClicks(editor, "typed");
    QCOMPARE(Workbench::text(doc), QByteArray("typed"));

    // The other tools wait their turn, and the message pane says why.
    const qsizetype asked = m_case->ui.commandLines.size();
    for (UINT id : {ID_BUILD, ID_GO, ID_JAVA_TESTAPPLET}) {
        m_case->bench->frame()->SendCommand(id);
        QCOMPARE(m_case->ui.commandLines.size(), asked);
    }
    QCOMPARE(m_case->bench->frame()->StatusBar().GetPaneText(
                 m_case->bench->frame()->StatusBar().CommandToIndex(ID_SEPARATOR)),
             AfxLoadString(IDP_TOOL_RUNNING));
    QVERIFY(QFileInfo::exists(m_case->dir.filePath(kScript)));

    // Once the program ends, the interpreter deletes the script and the pane shows the output.
    QVERIFY(Workbench::writeFile(m_case->dir.filePath("go"), ""));
    // The workbench lets go of the run once it has ended.
    QVERIFY(QTest::qWaitFor([this] { return !m_case->bench->frame()->ToolRun(); }, kTimeoutMs));
    QVERIFY(QTest::qWaitFor([&run] { return run.isNull(); }, kTimeoutMs));
    QCOMPARE(m_case->ui.commandLines, (QStringList{kScript, "del " + kScript}));
    QCOMPARE(m_case->ui.commandFolders, (QStringList{m_case->dir.path(), m_case->dir.path()}));
    QVERIFY(!QFileInfo::exists(m_case->dir.filePath(kScript)));
    QVERIFY(m_case->bench->frame()->BuildOutputPane());
    QVERIFY2(m_case->bench->frame()->BuildOutputPane()->GetText().contains("waiting\ndone"),
             qPrintable(m_case->bench->frame()->BuildOutputPane()->GetText()));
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
    m_case->ui.messageAnswers.enqueue(answer);
    m_case->bench->frame()->close();
    QCOMPARE(m_case->ui.messages.size(), 1);
    QCOMPARE(m_case->ui.messages[0].text, AfxLoadString(IDP_CLOSE_WHILE_RUNNING));
    if (answer == IDNO) {
        QVERIFY(m_case->bench->frame()->isVisible());
        QVERIFY(m_case->bench->frame()->ToolRun());
        QVERIFY(QFileInfo::exists(m_case->dir.filePath(kScript)));
        return;
    }
    QVERIFY(!m_case->bench->frame()->ToolRun());
    QVERIFY(!QFileInfo::exists(m_case->dir.filePath(kScript)));
    // Only the program's own files remain in its folder.
    QCOMPARE(Workbench::folderEntries(m_case->dir.path()),
             (QStringList{"Waits.class", "Waits.java"}));
}

QTEST_MAIN(TestToolRun)
#include "tst_toolrun.moc"
