// The Build output pane with the real tools: F7 in the workbench, the Build dialog's OK, javac
// run by orvalis-cmd, its messages copied into the log, and F4 to the second error; F5 on a
// class that throws, and F4 to the line of its stack trace.

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "platform/commands/CommandLine.h"
#include "tools/BuildDlg.h"
#include "tools/BuildOutputPane.h"
#include "tools/DialogDriver.h"
#include "tools/ExecuteJavaDlg.h"
#include "tools/ModalLoops.h"
#include "tools/RealRunUi.h"
#include "tools/SystemJdk.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Keys go where the keyboard sends them: the focused widget, else the main window.
void press(QWidget* window, Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, key);
}

// Line 3 assigns a string to an int; line 5 calls a method that does not exist.
const QByteArray kTwoErrors = "public class Broken {\n"
                              "    public static void main(String[] args) {\n"
                              "        int count = \"many\";\n"
                              "        System.out.println(count);\n"
                              "        undefinedMethod(count);\n"
                              "    }\n"
                              "}\n";

const QByteArray kThrows = "public class Throws {\n"
                           "    public static void main(String[] args) {\n"
                           "        throw new IllegalStateException(\"from line 3\");\n"
                           "    }\n"
                           "}\n";

// Starts a tool by its key with the JDK as the workbench's, chooses the file in the real
// dialog, and waits for the main window to be back with the Build output pane showing.
void launchByKey(Workbench& bench, RealRunUi& ui, const QString& chosen, UINT browseId, Qt::Key key)
{
    QVERIFY(bench.started());
    bench.frame()->m_strJavaHome = kJdk;
    QVERIFY(QTest::qWaitForWindowActive(bench.frame()));
    ui.fileAnswers.enqueue(chosen);
    driveLaunch(browseId);
    press(bench.frame(), key);

    // The desktop gives the main window back its activation once the dialogs are gone.
    bench.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(bench.frame()));
    CBuildOutputPane* pane = bench.frame()->BuildOutputPane();
    QVERIFY2(pane->isVisible(), qPrintable(pane->GetText()));
}

// Where the caret is in the active document window, lines and columns from 1.
QString caretOf(const Workbench& bench)
{
    CMDIChildWnd* child = bench.activeWindow();
    auto* view = child ? dynamic_cast<CEditView*>(child->GetActiveView()) : nullptr;
    if (!view)
        return QStringLiteral("no window");
    int line = 0, index = 0;
    view->GetEditCtrl().getCursorPosition(&line, &index);
    return QStringLiteral("%1:%2:%3")
        .arg(view->GetDocument()->GetPathName())
        .arg(line + 1)
        .arg(index + 1);
}

} // namespace

class TestBuildOutputJdk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fileWithTwoErrorsGivesTwoMessagesAndF4ReachesTheSecond();
    void stackTraceOfARunLeadsToItsLine();

private:
    QTemporaryDir m_dir;
    // Closes whatever modal dialog is left, so a test that lost its way fails instead of hanging.
    QTimer m_watchdog;
};

void TestBuildOutputJdk::init()
{
    if (!QFileInfo::exists(kJdk + "/bin/javac"))
        QSKIP("Debian's openjdk-17-jdk-headless is not installed");
    QVERIFY(m_dir.isValid());
    armModalWatchdog(m_watchdog);
}

void TestBuildOutputJdk::fileWithTwoErrorsGivesTwoMessagesAndF4ReachesTheSecond()
{
    const QString source = m_dir.filePath(QStringLiteral("Broken.java"));
    QVERIFY(Workbench::writeFile(source, kTwoErrors));
    const QString previous = QDir::currentPath();
    RealRunUi ui;
    ScopedScriptedUi scope(ui);
    {
        Workbench bench;
        launchByKey(bench, ui, source, IDC_BUILD_BROWSE, Qt::Key_F7);
        if (QTest::currentTestFailed())
            return;
        CBuildOutputPane* pane = bench.frame()->BuildOutputPane();
        QCOMPARE(pane->GetSummary(), QStringLiteral("2 errors."));
        QCOMPARE(pane->GetMessageCount(), 2);
        press(bench.frame(), Qt::Key_F4);
        press(bench.frame(), Qt::Key_F4);
        QCOMPARE(caretOf(bench), source + QStringLiteral(":5:9"));
    }
    QDir::setCurrent(previous);
}

void TestBuildOutputJdk::stackTraceOfARunLeadsToItsLine()
{
    const QString source = m_dir.filePath(QStringLiteral("Throws.java"));
    QVERIFY(Workbench::writeFile(source, kThrows));
    compileWithJavac(m_dir.path(), QStringLiteral("Throws.java"));
    if (QTest::currentTestFailed())
        return;
    const QString previous = QDir::currentPath();
    RealRunUi ui;
    ScopedScriptedUi scope(ui);
    {
        Workbench bench;
        launchByKey(bench, ui, m_dir.filePath(QStringLiteral("Throws.class")), IDC_BROWSE,
                    Qt::Key_F5);
        if (QTest::currentTestFailed())
            return;
        CBuildOutputPane* pane = bench.frame()->BuildOutputPane();
        QVERIFY2(
            pane->GetText().contains(QStringLiteral(
                "java.lang.IllegalStateException: from line 3\n\tat Throws.main(Throws.java:3)")),
            qPrintable(pane->GetText()));
        QCOMPARE(pane->GetMessageCount(), 1);
        press(bench.frame(), Qt::Key_F4);
        QCOMPARE(caretOf(bench), source + QStringLiteral(":3:9"));
    }
    QDir::setCurrent(previous);
}

QTEST_MAIN(TestBuildOutputJdk)
#include "tst_buildoutputjdk.moc"
