// A user's round with the real widgets: Ctrl+N, typing, Ctrl+S into the chooser, Ctrl+F4,
// and the file opened again from the File menu's recent list.

#include "Workbench.h"
#include "common/PressKey.h"
#include "common/ScriptedUi.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keys go to whatever widget holds the focus, as a user's would, so a command that leaves the
// focus in the wrong place fails the text comparisons that follow. Without a focus widget the
// helper records a failure and sends nothing.
void typeText(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClicks(target, text);
}

// Finds an entry by its mnemonic prefix: number 1 looks for a text that starts with "&1 ". Gives
// null when no File popup or entry matches, so check the result before triggering it.
QAction* recentEntry(CMDIFrameWnd* frame, int number)
{
    for (QMenu* popup : frame->MenuPopups(frame->GetActiveMenuResource())) {
        if (popup->title() != QLatin1String("&File"))
            continue;
        // The popup is never shown here, so its update is asked for by hand before the actions are
        // read.
        frame->UpdateMenu(popup);
        for (QAction* action : popup->actions()) {
            if (action->text().startsWith(QStringLiteral("&%1 ").arg(number)))
                return action;
        }
    }
    return nullptr;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typeSaveCloseAndReopenFromTheRecentList();

private:
    QTemporaryDir m_dir;
};

void TestEndToEnd::initTestCase()
{
    // Settings paths must point into the temporary directory before the test builds a Workbench,
    // so the run keeps to its own files.
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
    g_strSettingsFile = m_dir.filePath("Orvalis.cfg");
}

void TestEndToEnd::typeSaveCloseAndReopenFromTheRecentList()
{
    // Declared before the workbench, so the scripted answers outlive it.
    ScriptedUi ui;
    ScopedScriptedUi scope(ui);
    Workbench wb;
    QVERIFY(wb.started());
    wb.frame()->activateWindow();
    // Without an active window there is no focus widget for typeText() to find.
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));

    press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(wb.windows().size(), 1);
    QCOMPARE(wb.activeWindow()->windowTitle(), QStringLiteral("Source File (Java) 1"));
    QsciScintilla& edit = Workbench::view(wb.documents().front())->GetEditCtrl();
    QCOMPARE(QApplication::focusWidget(), &edit);

    typeText("class Hello {");
    press(Qt::Key_Return);
    press(Qt::Key_Tab);
    typeText("int x;");
    // The new line starts indented as the one before it.
    press(Qt::Key_Return);
    // Return has copied the tab of the line above; Backspace removes it so that "}" lands in
    // column 0.
    press(Qt::Key_Backspace);
    typeText("}");
    // A new document has the line ends of Linux.
    const QByteArray typed = "class Hello {\n\tint x;\n}";
    QCOMPARE(Workbench::text(wb.documents().front()), typed);

    const QString file = m_dir.filePath("Hello.java");
    // The answer is queued first because the key press runs the whole save before it returns.
    ui.fileAnswers << file;
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ui.fileRequests.size(), 1);
    QCOMPARE(ui.fileRequests.first().initialName, QStringLiteral("Source.java"));
    QCOMPARE(Workbench::fileBytes(file), typed);
    QCOMPARE(wb.activeWindow()->windowTitle(), QStringLiteral("Hello.java"));
    QCOMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - Hello.java"));

    // Saved, so closing asks nothing.
    press(Qt::Key_F4, Qt::ControlModifier);
    Workbench::flushDeletes();
    QVERIFY(wb.windows().isEmpty());
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(wb.frame()->GetActiveMenuResource(), IDR_MAINFRAME);

    QAction* entry = recentEntry(wb.frame(), 1);
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("&1 Hello.java"));
    entry->trigger();
    QCOMPARE(wb.windows().size(), 1);
    CDocument* doc = wb.documents().front();
    QCOMPARE(Workbench::text(doc), typed);
    QVERIFY(!doc->IsModified());
    QCOMPARE(QApplication::focusWidget(), &Workbench::view(doc)->GetEditCtrl());

    // Ctrl+Z reaches the text as the Undo command; a changed document asks on Exit.
    typeText("x");
    // Undo brings the old bytes back, yet the document still counts as changed, which is why
    // closing the frame is expected to ask.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Workbench::text(doc), typed);
    // Answering No must leave the file as it was last saved.
    ui.messageAnswers << IDNO;
    wb.frame()->close();
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().text, QStringLiteral("Save changes to Hello.java?"));
    QCOMPARE(Workbench::fileBytes(file), typed);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
