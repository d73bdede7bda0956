// The Build output pane in the whole program: a Build whose (scripted) interpreter writes
// javac's output into the log the workbench named, the messages in the pane, F4 and Shift+F4
// and a double-click putting the caret on their place, the View item, a run's stack trace,
// and the log itself: private, read with a bound, gone after the run.

#include "common/PressKey.h"
#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "tools/BuildDlg.h"
#include "tools/BuildOutputPane.h"
#include "tools/DialogDriver.h"
#include "tools/ExecuteJavaDlg.h"
#include "tools/OutputLines.h"
#include "tools/ToolLog.h"
#include "tools/TwoErrors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <sys/stat.h>

namespace {

struct Caret {
    QString path;
    int line = 0; // from 1
    int column = 0;
    bool operator==(const Caret&) const = default;
};

char* toString(const Caret& c)
{
    return QTest::toString(QStringLiteral("%1:%2:%3").arg(c.path).arg(c.line).arg(c.column));
}

// A point inside a line of the pane's text, as the viewport counts.
QPoint pointOfLine(QPlainTextEdit* text, int line)
{
    const QRect caret = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(line)));
    return QPoint(caret.x() + 20, caret.center().y());
}

// The lines of the pane shown as links.
QList<int> underlinedLines(QPlainTextEdit* text)
{
    QList<int> lines;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::NextCharacter);
        if (cursor.charFormat().fontUnderline())
            lines << block.blockNumber();
    }
    return lines;
}

// Where the caret is in the active document window.
Caret caretOfActiveWindow(const Workbench& bench)
{
    CMDIChildWnd* child = bench.activeWindow();
    auto* view = child ? dynamic_cast<CEditView*>(child->GetActiveView()) : nullptr;
    if (!view)
        return {};
    int line = 0, index = 0;
    view->GetEditCtrl().getCursorPosition(&line, &index);
    return {view->GetDocument()->GetPathName(), line + 1, index + 1};
}

} // namespace

class TestBuildOutput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoErrorsGiveTwoMessagesAndF4GoesThroughThem();
    void aThousandErrorsAreEachMarkedAndReachedInOrder();
    void doubleClickOrEnterOnAnyLineOfAMessageOpensItsPlace();
    void silentBuildSucceedsWithoutOpeningThePane();
    void summaryCountsErrorsAndWarnings_data();
    void summaryCountsErrorsAndWarnings();
    void viewItemShowsAndHidesThePaneWithACheckMark();
    void paneTextIsInTheFixedPitchFontWhenShownOrFilled();
    void nextAndPreviousAreDisabledWithoutMessages();
    void stackTraceOfARunIsClickable();
    void copyInThePaneCopiesItsOwnSelection();
    void logIsPrivateAndGoesAfterTheRun();
    void endlessOutputIsCutAtTheBound();
    void tenMegabyteLineLeavesThePaneSmall();
    void outputPastTheCapKeepsItsNewestLines();
    void linkOpensOnlyAFileBelowTheRunOrAnOpenDocument();
    void caretGoesToTheColumnJavacMarks_data();
    void caretGoesToTheColumnJavacMarks();

private:
    // Presses Build, lets the dialog's OK run the script; the "interpreter" prints output.
    void build(const QByteArray& output);
    void run(const QByteArray& output);
    void launch(UINT command, const QByteArray& output);
    CBuildOutputPane* pane() const { return m_bench->frame()->BuildOutputPane(); }
    QString sourcePath() const { return m_dir.filePath(QStringLiteral("Two.java")); }

    ScriptedUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    std::unique_ptr<Workbench> m_bench;
    QTemporaryDir m_dir;
    QString m_previous;
    QStringList m_logStates;
};

void TestBuildOutput::init()
{
    m_ui = ScriptedUi();
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
    m_logStates.clear();
    QVERIFY(m_dir.isValid());
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(Workbench::writeFile(sourcePath(), kTwoErrorsSource));
    m_bench = std::make_unique<Workbench>();
    QVERIFY(m_bench->started());
    QVERIFY(QTest::qWaitForWindowActive(m_bench->frame()));
    m_bench->frame()->BuildDialog()->m_strSourceFile = sourcePath();
    m_bench->frame()->ExecuteDialog()->m_strClassName = QStringLiteral("p.T");
}

void TestBuildOutput::cleanup()
{
    m_bench.reset();
    m_scope.reset();
    QDir::setCurrent(m_previous);
}

void TestBuildOutput::launch(UINT command, const QByteArray& output)
{
    m_ui.commandLines.clear();
    m_ui.commandLogs.clear();
    m_ui.onCommandLine = [this, output](const QString& line) {
        const QString log = m_ui.commandLogs.last();
        if (line.startsWith(QStringLiteral("del "))) {
            m_logStates << QStringLiteral("del with log '%1'").arg(log);
            return;
        }
        struct stat file {};
        struct stat folder {};
        const bool ok = ::lstat(QFile::encodeName(log).constData(), &file) == 0 &&
                        ::lstat(QFile::encodeName(QFileInfo(log).path()).constData(), &folder) == 0;
        m_logStates << (ok ? QStringLiteral("file %1 size %2 folder %3")
                                 .arg(file.st_mode & 07777, 0, 8)
                                 .arg(file.st_size)
                                 .arg(folder.st_mode & 07777, 0, 8)
                           : QStringLiteral("no log"));
        QVERIFY(Workbench::writeFile(log, output));
    };
    m_ui.modalAnswers.enqueue([this](QDialog* tool) {
        m_ui.modalAnswers.enqueue([](QDialog*) { return int(IDOK); }); // the hint
        DialogDriver::click(tool, IDOK);
        return tool->result();
    });
    QVERIFY(m_bench->frame()->SendCommand(command));
    QCOMPARE(m_ui.commandLines.size(), 2);
}

void TestBuildOutput::build(const QByteArray& output)
{
    launch(ID_BUILD, output);
}

void TestBuildOutput::run(const QByteArray& output)
{
    launch(ID_GO, output);
}

void TestBuildOutput::twoErrorsGiveTwoMessagesAndF4GoesThroughThem()
{
    // No pane is made before it is wanted; the first output makes it.
    QVERIFY(!pane());
    build(kTwoErrors);
    QVERIFY(pane()->isVisible());
    QCOMPARE(pane()->GetSummary(), QStringLiteral("2 errors."));
    QCOMPARE(pane()->GetMessageCount(), 2);
    QCOMPARE(pane()->GetText().toUtf8(), kTwoErrors.chopped(1));

    press(Qt::Key_F4);
    QCOMPARE(caretOfActiveWindow(*m_bench), (Caret{sourcePath(), 3, 17}));
    press(Qt::Key_F4);
    QCOMPARE(caretOfActiveWindow(*m_bench), (Caret{sourcePath(), 4, 2}));
    QCOMPARE(pane()->GetCurrentMessage(), 1);
    // The file opened once; going back finds its window.
    press(Qt::Key_F4, Qt::ShiftModifier);
    QCOMPARE(caretOfActiveWindow(*m_bench), (Caret{sourcePath(), 3, 17}));
    QCOMPARE(m_bench->documents().size(), size_t(1));
    QCOMPARE(m_bench->windows().size(), 1);
    // Past the last message comes the first again, and before the first the last.
    press(Qt::Key_F4, Qt::ShiftModifier);
    QCOMPARE(caretOfActiveWindow(*m_bench).line, 4);
    press(Qt::Key_F4);
    QCOMPARE(caretOfActiveWindow(*m_bench).line, 3);
    // Built again, only the first line of each message is marked.
    build(kTwoErrors);
    QCOMPARE(underlinedLines(pane()->GetOutputView()), (QList<int>{0, 3}));
}

void TestBuildOutput::aThousandErrorsAreEachMarkedAndReachedInOrder()
{
    // Each error names one of the first four lines and a column of its own, with the source
    // line and the caret under the column; the first also has notes.
    constexpr int kErrors = 1000;
    QByteArray output;
    QList<int> marked;
    QList<Caret> places;
    for (int i = 0; i < kErrors; ++i) {
        const int line = 1 + i % 4;
        const int column = 1 + i % 5;
        marked << int(output.count('\n'));
        places << Caret{sourcePath(), line, column};
        output += "Two.java:" + QByteArray::number(line) + ": error: number " +
                  QByteArray::number(i) + "\n    source\n" + QByteArray(column - 1, ' ') + "^\n";
        if (i == 0)
            output += "  symbol:   method foo()\n  location: class Two\n";
    }
    output += "1000 errors\n";
    build(output);
    QCOMPARE(pane()->GetSummary(), QStringLiteral("1000 errors."));
    QCOMPARE(pane()->GetMessageCount(), kErrors);
    QCOMPARE(underlinedLines(pane()->GetOutputView()), marked);
    for (int i = 0; i < kErrors; ++i) {
        press(Qt::Key_F4);
        QCOMPARE(pane()->GetCurrentMessage(), i);
        QCOMPARE(caretOfActiveWindow(*m_bench), places[i]);
    }
    press(Qt::Key_F4);
    QCOMPARE(pane()->GetCurrentMessage(), 0);
    for (const int expected : {kErrors - 1, kErrors - 2}) {
        press(Qt::Key_F4, Qt::ShiftModifier);
        QCOMPARE(pane()->GetCurrentMessage(), expected);
        QCOMPARE(caretOfActiveWindow(*m_bench), places[expected]);
    }
    // The message gone to is the line shown highlighted, and it is in view.
    QPlainTextEdit* text = pane()->GetOutputView();
    const QList<QTextEdit::ExtraSelection> selections = text->extraSelections();
    QCOMPARE(selections.size(), 1);
    QCOMPARE(selections.first().cursor.blockNumber(), marked[kErrors - 2]);
    QCOMPARE(text->textCursor().blockNumber(), marked[kErrors - 2]);
}

void TestBuildOutput::doubleClickOrEnterOnAnyLineOfAMessageOpensItsPlace()
{
    build(kTwoErrors);
    QPlainTextEdit* text = pane()->GetOutputView();
    // The "location:" note, the last line of the second message.
    QCOMPARE(text->document()->findBlockByNumber(7).text(),
             QStringLiteral("  location: class Two"));
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, pointOfLine(text, 7));
    QCOMPARE(caretOfActiveWindow(*m_bench), (Caret{sourcePath(), 4, 2}));
    QCOMPARE(pane()->GetCurrentMessage(), 1);
    // "2 errors" is no message: nothing moves.
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, pointOfLine(text, 8));
    QCOMPARE(pane()->GetCurrentMessage(), 1);
    // Enter on the source line javac quoted under the first message.
    text->setFocus();
    text->setTextCursor(QTextCursor(text->document()->findBlockByNumber(1)));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(caretOfActiveWindow(*m_bench), (Caret{sourcePath(), 3, 17}));
    QCOMPARE(pane()->GetCurrentMessage(), 0);
}

void TestBuildOutput::silentBuildSucceedsWithoutOpeningThePane()
{
    build(QByteArray());
    QVERIFY(pane()->isHidden());
    QCOMPARE(pane()->GetSummary(), QStringLiteral("Build succeeded."));
    QCOMPARE(pane()->GetMessageCount(), 0);
    // An open pane shows the success in place of the last failure.
    build(kTwoErrors);
    build(QByteArray());
    QVERIFY(pane()->isVisible());
    QCOMPARE(pane()->GetSummary(), QStringLiteral("Build succeeded."));
    QCOMPARE(pane()->GetText(), QString());
}

void TestBuildOutput::summaryCountsErrorsAndWarnings_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("messages");
    QTest::newRow("one error") << QByteArray("Two.java:3: error: x\n  y\n  ^\n1 error\n")
                               << "1 error." << 1;
    QTest::newRow("warnings")
        << QByteArray("Two.java:3: warning: [a] x\nTwo.java:4: warning: [b] y\n2 warnings\n")
        << "2 warnings." << 2;
    QTest::newRow("both") << QByteArray("Two.java:3: warning: w\nTwo.java:4: error: e\n"
                                        "Two.java:5: error: f\n")
                          << "2 errors, 1 warning." << 3;
    // Output the compiler did not write proves nothing either way.
    QTest::newRow("tool missing") << QByteArray("javac: not found\n") << QString() << 0;
}

void TestBuildOutput::summaryCountsErrorsAndWarnings()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, summary);
    QFETCH(int, messages);
    build(output);
    QVERIFY(pane()->isVisible());
    QCOMPARE(pane()->GetSummary(), summary);
    QCOMPARE(pane()->GetMessageCount(), messages);
}

void TestBuildOutput::paneTextIsInTheFixedPitchFontWhenShownOrFilled()
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Shown empty from the View menu.
    QVERIFY(!pane());
    m_bench->frame()->SendCommand(ID_VIEW_BUILD_OUTPUT);
    QVERIFY(pane()->isVisible());
    QCOMPARE(pane()->GetOutputView()->font(), fixed);
    // Filled while hidden: the text is laid out in that font from the start.
    CBuildOutputPane hidden(nullptr);
    QVERIFY(hidden.isHidden());
    CToolOutput output;
    output.m_bRan = true;
    output.m_bytes = kTwoErrors;
    hidden.ShowOutput(output, CBuildOutputPane::Mode::Build);
    QVERIFY(hidden.isHidden());
    QCOMPARE(hidden.GetOutputView()->font(), fixed);
}

void TestBuildOutput::viewItemShowsAndHidesThePaneWithACheckMark()
{
    CMainFrame* frame = m_bench->frame();
    QMenu* view = nullptr;
    for (QMenu* popup : frame->MenuPopups(frame->GetActiveMenuResource())) {
        if (popup->title() == QLatin1String("&View"))
            view = popup;
    }
    QVERIFY(view);
    QAction* item = nullptr;
    for (QAction* action : view->actions()) {
        if (action->text() == QLatin1String("&Build Output"))
            item = action;
    }
    QVERIFY(item);
    QCOMPARE(item->statusTip(), QStringLiteral("Show or hide the build output pane"));
    // Before the pane is made the item reads as for a hidden pane, and opening the menu makes
    // none.
    frame->UpdateMenu(view);
    QVERIFY(item->isEnabled() && item->isCheckable() && !item->isChecked());
    QVERIFY(!pane());
    item->trigger();
    QVERIFY(pane()->isVisible());
    QCOMPARE(frame->dockWidgetArea(pane()), Qt::BottomDockWidgetArea);
    frame->UpdateMenu(view);
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(pane()->isHidden());
    frame->UpdateMenu(view);
    QVERIFY(!item->isChecked());
    // The pane's own close box is the same as the item.
    build(kTwoErrors);
    frame->UpdateMenu(view);
    QVERIFY(item->isChecked());
    pane()->close();
    frame->UpdateMenu(view);
    QVERIFY(!item->isChecked());
}

void TestBuildOutput::nextAndPreviousAreDisabledWithoutMessages()
{
    CMainFrame* frame = m_bench->frame();
    QVERIFY(!frame->IsCommandEnabled(ID_NEXT_MESSAGE));
    QVERIFY(!frame->IsCommandEnabled(ID_PREV_MESSAGE));
    press(Qt::Key_F4);
    QVERIFY(m_bench->documents().empty());
    // Nor do the keys make the pane, or fail for want of one.
    press(Qt::Key_F4, Qt::ShiftModifier);
    QVERIFY(!pane());
    build(kTwoErrors);
    QVERIFY(frame->IsCommandEnabled(ID_NEXT_MESSAGE));
    // Hidden, the pane still knows its messages: F4 opens it again.
    frame->SendCommand(ID_VIEW_BUILD_OUTPUT);
    QVERIFY(pane()->isHidden());
    press(Qt::Key_F4);
    QVERIFY(pane()->isVisible());
    QCOMPARE(caretOfActiveWindow(*m_bench).line, 3);
}

void TestBuildOutput::stackTraceOfARunIsClickable()
{
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("p"))));
    const QString source = m_dir.filePath(QStringLiteral("p/T.java"));
    QVERIFY(Workbench::writeFile(source, "package p;\n\npublic class T {\n"
                                         "    static void f() {\n"
                                         "        throw new IllegalStateException(\"boom\");\n"
                                         "    }\n}\n"));
    const QByteArray trace = "Exception in thread \"main\" java.lang.IllegalStateException: boom\n"
                             "\tat p.T.f(T.java:5)\n"
                             "\tat java.base/java.lang.Thread.run(Thread.java:833)\n";
    run(trace);
    QVERIFY(pane()->isVisible());
    QCOMPARE(pane()->GetSummary(), QStringLiteral("Output of the program:"));
    QCOMPARE(pane()->GetText().toUtf8(), trace.chopped(1));
    // The library's frame leads nowhere this machine can show.
    QCOMPARE(pane()->GetMessageCount(), 1);
    QCOMPARE(pane()->GetMessageLine(0), 1);
    press(Qt::Key_F4);
    // A frame names no column: the caret goes to the start of the line's text.
    QCOMPARE(caretOfActiveWindow(*m_bench), (Caret{source, 5, 9}));
}

void TestBuildOutput::logIsPrivateAndGoesAfterTheRun()
{
    build(kTwoErrors);
    QCOMPARE(m_ui.commandLines.first(), QStringLiteral("TempFileForCorvaneXXX.bat"));
    const QString log = m_ui.commandLogs.first();
    QVERIFY(!log.isEmpty());
    QVERIFY(!log.startsWith(m_dir.path()));
    QCOMPARE(m_logStates, (QStringList{QStringLiteral("file 600 size 0 folder 700"),
                                       QStringLiteral("del with log ''")}));
    QVERIFY(!QFileInfo::exists(log));
    QVERIFY(!QFileInfo::exists(QFileInfo(log).path()));
}

void TestBuildOutput::endlessOutputIsCutAtTheBound()
{
    QByteArray flood;
    const QByteArray line = "Two.java:3: error: again and again\n";
    while (flood.size() <= CToolLog::kMaxBytes)
        flood += line;
    build(flood);
    const QString text = pane()->GetText();
    QVERIFY(text.endsWith(QStringLiteral("\n(The rest of the output is too long to show.)")));
    QVERIFY(text.size() <= CToolLog::kMaxBytes + 100);
    QVERIFY(pane()->GetMessageCount() > 1000);
}

void TestBuildOutput::tenMegabyteLineLeavesThePaneSmall()
{
    const QByteArray line(10 * 1000 * 1000, 'x');
    const QString marker = QStringLiteral("(%1 more bytes of this line are not shown.)");
    // Through the log, which holds the first 4 MiB of it.
    run(line + '\n');
    QPlainTextEdit* text = pane()->GetOutputView();
    QCOMPARE(text->document()->blockCount(), 2);
    const QString shown = text->document()->firstBlock().text();
    QCOMPARE(shown.size(), COutputLines::kMaxLineBytes + 1 + marker.arg(0).size() + 6);
    QVERIFY(shown.endsWith(marker.arg(CToolLog::kMaxBytes - COutputLines::kMaxLineBytes)));
    QCOMPARE(text->document()->lastBlock().text(),
             QStringLiteral("(The rest of the output is too long to show.)"));
    // Handed over whole, as a pane that is given the output as it comes would get it.
    CToolOutput output;
    output.m_bRan = true;
    output.m_bytes = line;
    pane()->ShowOutput(output, CBuildOutputPane::Mode::Run);
    QCOMPARE(pane()->GetText(), QString(COutputLines::kMaxLineBytes, u'x') + u' ' +
                                    marker.arg(line.size() - COutputLines::kMaxLineBytes));
}

void TestBuildOutput::outputPastTheCapKeepsItsNewestLines()
{
    // 300 lines of 70,000 bytes: each is cut, and of the 20 MB the newest 16 MiB stay.
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += "line " + QByteArray::number(i) + ' ' + QByteArray(70000, '.') + '\n';
    CToolOutput output;
    output.m_bRan = true;
    output.m_bytes = bytes;
    QVERIFY(!pane());
    m_bench->frame()->SendCommand(ID_VIEW_BUILD_OUTPUT);
    QVERIFY(pane()->ShowOutput(output, CBuildOutputPane::Mode::Run));
    const QTextDocument* document = pane()->GetOutputView()->document();
    QCOMPARE(document->firstBlock().text(),
             QStringLiteral("(The first 45 lines of the output are not shown: it is too long to "
                            "keep.)"));
    QVERIFY(document->findBlockByNumber(1).text().startsWith(QStringLiteral("line 45 ")));
    QVERIFY(document->lastBlock().text().startsWith(QStringLiteral("line 299 ")));
    QVERIFY(document->characterCount() <= COutputLines::kMaxBytes + 100);
}

void TestBuildOutput::linkOpensOnlyAFileBelowTheRunOrAnOpenDocument()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString secret = elsewhere.filePath(QStringLiteral("passwd"));
    QVERIFY(Workbench::writeFile(secret, "root:x:0:0\n"));
    QVERIFY(QFile::link(secret, m_dir.filePath(QStringLiteral("link.java"))));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("p"))));
    const QString source = m_dir.filePath(QStringLiteral("p/T.java"));
    QVERIFY(Workbench::writeFile(source, "package p;\nclass T {}\n"));
    run("Exception in thread \"main\" java.lang.Error\n"
        "\tat Evil.main(link.java:1)\n"
        "\tat p.T.f(T.java:2)\n");
    // The link to a file elsewhere is no link in the pane.
    QCOMPARE(pane()->GetMessageCount(), 1);
    QCOMPARE(pane()->GetMessagePath(0), source);
    // Nor does a file replaced by such a link since the run open.
    QVERIFY(QFile::remove(source));
    QVERIFY(QFile::link(secret, source));
    press(Qt::Key_F4);
    QVERIFY(m_bench->documents().empty());
}

void TestBuildOutput::caretGoesToTheColumnJavacMarks_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("column");
    // Line 4 of the source starts with a tab; a caret under it means the tab, not the text.
    QTest::newRow("column 1 of an indented line")
        << QByteArray("Two.java:4: error: illegal start\n\tfoo();\n^\n1 error\n") << 1;
    QTest::newRow("past the end of the line")
        << QByteArray("Two.java:4: error: ';' expected\n\tfoo();\n\t          ^\n1 error\n") << 8;
}

void TestBuildOutput::caretGoesToTheColumnJavacMarks()
{
    QFETCH(QByteArray, output);
    QFETCH(int, column);
    build(output);
    QCOMPARE(pane()->GetMessageCount(), 1);
    press(Qt::Key_F4);
    QCOMPARE(caretOfActiveWindow(*m_bench), (Caret{sourcePath(), 4, column}));
}

void TestBuildOutput::copyInThePaneCopiesItsOwnSelection()
{
    CDocument* doc = m_bench->open(sourcePath());
    QVERIFY(doc);
    Workbench::view(doc)->GetEditCtrl().selectAll();
    build(kTwoErrors);
    QPlainTextEdit* text = pane()->GetOutputView();
    text->setFocus();
    QVERIFY(text->hasFocus());
    QTextCursor cursor(text->document()->findBlockByNumber(8));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2 errors"));
    // Back in the document, Ctrl+C copies the document's selection again.
    Workbench::view(doc)->GetEditCtrl().setFocus();
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), kTwoErrorsSource);
}

QTEST_MAIN(TestBuildOutput)
#include "tst_buildoutput.moc"
