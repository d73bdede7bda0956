// Document windows inside the main window: the Window menu and its list, the window keys,
// the menu bar and caption that follow the active window.

#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "platform/resources/ResourceLoader.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Finds the popup by its title, ampersand included, among the popups of the menu resource that is
// active now. The menu shown without a document has no such title, so the result is then null;
// callers open a document first and verify the pointer.
QMenu* windowMenu(CMDIFrameWnd* frame)
{
    for (QMenu* popup : frame->MenuPopups(frame->GetActiveMenuResource())) {
        if (popup->title() == QStringLiteral("&Window"))
            return popup;
    }
    return nullptr;
}

// The entries the Window menu lists after its own items, as shown.
QStringList listedWindows(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // An action that lacks the property yields an invalid QVariant, whose toUInt() is 0, so it
        // counts as a listed window. The menu's own items carry a command number other than 0 and
        // drop out.
        if (!action->isSeparator() && action->property("orvalisCommand").toUInt() == 0)
            entries << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
    }
    return entries;
}

QStringList menuTitles(CMDIFrameWnd* frame)
{
    QStringList titles;
    for (QAction* action : frame->menuBar()->actions())
        titles << action->text();
    return titles;
}

} // namespace

// Each test builds a Workbench of its own on the stack, so it is gone again before cleanup() runs.
// The temporary home serves the whole run, while the scripted answers and messages are made anew
// for each test.
class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuBarAndCaptionFollowTheActiveWindow();
    void menusOpenedFromTheBarShowEveryItemOfTheirTable();
    void windowMenuListsEveryWindowAndActivatesOne();
    void windowKeysCloseAndMoveBetweenWindows();
    void arrangingCommandsNeedADocumentWindow();
    void onlyTheTablesKeysCloseAWindow();
    void cascadedWindowsFillTheAreaLessTheirOffsets_data();
    void cascadedWindowsFillTheAreaLessTheirOffsets();
    void closingAWindowActivatesTheOneBelowIt_data();
    void closingAWindowActivatesTheOneBelowIt();

private:
    QTemporaryDir m_home;
    std::unique_ptr<ScriptedUi> m_ui;
    // Built on *m_ui and therefore declared after it: members are destroyed in reverse order, so
    // the scope ends before the object it refers to.
    std::unique_ptr<ScopedScriptedUi> m_scope;
};

void TestWindows::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before the first Workbench exists, so that settings and data looked up through these
    // variables land in the temporary folder and not in the home of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    g_strSettingsFile = m_home.filePath("Orvalis.cfg");
}

void TestWindows::init()
{
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
}

void TestWindows::cleanup()
{
    // The reverse of init(): the scope goes first, because it was made from the object that the
    // next line destroys.
    m_scope.reset();
    m_ui.reset();
    Workbench::flushDeletes();
}

void TestWindows::menuBarAndCaptionFollowTheActiveWindow()
{
    Workbench wb;
    const QStringList frameMenus{"&File", "&View", "&Java", "&Help"};
    const QStringList documentMenus{"&File", "&Edit", "&View", "&Window", "&Java", "&Help"};
    QCOMPARE(menuTitles(wb.frame()), frameMenus);
    wb.newDocument();
    QCOMPARE(wb.frame()->GetActiveMenuResource(), IDR_ORVALISTYPE);
    QCOMPARE(menuTitles(wb.frame()), documentMenus);
    QCOMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - Source File (Java) 1"));
    QTemporaryDir files;
    // The answer has to be queued before the command is sent, since the command asks for the file
    // name while it runs.
    m_ui->fileAnswers.enqueue(files.filePath("Renamed.java"));
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE_AS));
    QTRY_COMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - Renamed.java"));
    wb.activeWindow()->close();
    // Runs the pending deletions, so that the checks below see the frame after the closed window
    // has really gone.
    Workbench::flushDeletes();
    QCOMPARE(wb.frame()->GetActiveMenuResource(), IDR_MAINFRAME);
    QCOMPARE(menuTitles(wb.frame()), frameMenus);
    QCOMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis"));
}

// The popups' items are made when they first open: opened from the bar, before anything else asked
// for them, each shows its table's items in order, each inside the popup as it is drawn.
void TestWindows::menusOpenedFromTheBarShowEveryItemOfTheirTable()
{
    Workbench wb;
    // The same workbench goes through both passes: first with the frame's own table, then with the
    // table that a new document brings in.
    for (const bool withDocument : {false, true}) {
        if (withDocument)
            wb.newDocument();
        const MenuRes* table = AfxFindMenu(wb.frame()->GetActiveMenuResource());
        QVERIFY(table);
        QMenuBar* bar = wb.frame()->menuBar();
        const QList<QAction*> titles = bar->actions();
        // Titles and table popups are paired by index below, so their counts have to agree before
        // the loop starts.
        QCOMPARE(size_t(titles.size()), table->popups.size());
        for (size_t i = 0; i < table->popups.size(); ++i) {
            QMenu* menu = titles[qsizetype(i)]->menu();
            QVERIFY(menu);
            bar->setActiveAction(titles[qsizetype(i)]);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QStringList expected;
            for (const MenuItemRes& item : table->popups[i].items)
                expected << (item.kind == MenuItemRes::Separator ? QStringLiteral("-")
                                                                 : QString::fromLatin1(item.text));
            QStringList shown;
            for (QAction* action : menu->actions()) {
                // Only the presence of the property counts, not its value. Such entries are added
                // at run time and have no counterpart in the table.
                if (action->property("orvalisDynamic").isValid())
                    continue;
                shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
                // A hidden item still takes part in the comparison with the table, but it is not
                // drawn, so its place is not checked.
                if (action->isVisible())
                    QVERIFY2(menu->rect().contains(menu->actionGeometry(action)),
                             qPrintable(action->text()));
            }
            QCOMPARE(shown, expected);
            menu->hide();
        }
    }
}

void TestWindows::windowMenuListsEveryWindowAndActivatesOne()
{
    Workbench wb;
    CDocument* first = wb.newDocument();
    wb.newDocument();
    wb.frame()->SendCommand(ID_WINDOW_NEW);
    QMenu* menu = windowMenu(wb.frame());
    QVERIFY(menu);
    wb.frame()->UpdateMenu(menu);
    // The first document has one window and gets no suffix; the second has two, told apart as :1
    // and :2. The star marks the checked entry, which is the window opened last.
    QCOMPARE(listedWindows(menu),
             (QStringList{"&1 Source File (Java) 1", "&2 Source File (Java) 2:1",
                          "&3 Source File (Java) 2:2 *"}));
    // Opening the menu again does not list them twice.
    wb.frame()->UpdateMenu(menu);
    QCOMPARE(listedWindows(menu).size(), 3);
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("&1 Source File (Java) 1")) {
            QCOMPARE(action->statusTip(), QStringLiteral("Activate this window"));
            action->trigger();
        }
    }
    // Also fails when no entry matched in the loop, because the third window would then still be
    // active.
    QCOMPARE(wb.activeWindow(), first->GetFirstView()->GetParentFrame());
}

void TestWindows::windowKeysCloseAndMoveBetweenWindows()
{
    Workbench wb;
    wb.newDocument();
    wb.newDocument();
    CMDIChildWnd* second = wb.activeWindow();
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    // Keys go where the keyboard sends them: the focused widget of the active window.
    const auto press = [&](Qt::Key key) {
        // Looked up again at each press, because the focus moves along with the active window.
        // Without a focused widget the frame itself gets the key.
        QWidget* focus = wb.frame()->focusWidget();
        QTest::keyClick(focus ? focus : wb.frame(), key, Qt::ControlModifier);
    };
    // With two windows, one step must leave the second and another must come back to it.
    press(Qt::Key_F6);
    QVERIFY(wb.activeWindow() != second);
    press(Qt::Key_F6);
    QCOMPARE(wb.activeWindow(), second);
    // Unmodified documents close without a question.
    press(Qt::Key_F4);
    Workbench::flushDeletes();
    QCOMPARE(wb.windows().size(), 1);
    // The closed window was the only one of its document, so the document goes with it: one window
    // and one document remain.
    QCOMPARE(wb.documents().size(), size_t(1));
    QVERIFY(m_ui->messages.isEmpty());
}

void TestWindows::arrangingCommandsNeedADocumentWindow()
{
    Workbench wb;
    for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        QVERIFY(!wb.frame()->IsCommandEnabled(id));
    wb.newDocument();
    wb.newDocument();
    for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        QVERIFY(wb.frame()->IsCommandEnabled(id));
    wb.frame()->resize(800, 600);
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_TILE_HORZ));
    const QRect a = wb.windows()[0]->geometry();
    const QRect b = wb.windows()[1]->geometry();
    QVERIFY(!a.intersects(b));
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_CASCADE));
    QVERIFY(wb.windows()[0]->geometry().intersects(wb.windows()[1]->geometry()));
    // Cascaded windows overlap, but their corners must differ, or one would simply cover the
    // other.
    QVERIFY(wb.windows()[0]->geometry().topLeft() != wb.windows()[1]->geometry().topLeft());
}

void TestWindows::onlyTheTablesKeysCloseAWindow()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    wb.frame()->SendCommand(ID_WINDOW_NEW);
    // The main caption names the document, the window captions carry their numbers.
    QCOMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - Source File (Java) 1"));
    QCOMPARE(wb.activeWindow()->windowTitle(), QStringLiteral("Source File (Java) 1:2"));
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    QWidget* focus = wb.frame()->focusWidget();
    QVERIFY(focus);
    // Ctrl+W is a common close key in Qt, but here it must do nothing: both windows of the
    // document stay.
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    // Without this, a window that was closed but still waiting for deletion could be counted as
    // open.
    Workbench::flushDeletes();
    QCOMPARE(wb.windows().size(), 2);
    QCOMPARE(doc->GetViews().size(), size_t(2));

    // The window's own menu shows the classic prompts and has no keys of its own.
    QMenu* menu = wb.activeWindow()->systemMenu();
    QVERIFY(menu);
    QStringList tips;
    for (QAction* action : menu->actions()) {
        QVERIFY(action->shortcuts().isEmpty());
        if (!action->isSeparator() && action->isVisible())
            tips << action->statusTip();
    }
    QCOMPARE(tips, (QStringList{"Restore the window to normal size", "Change the window position",
                                "Change the window size", "Reduce the window to an icon",
                                "Enlarge the window to full size",
                                "Close the active window and prompts to save the documents"}));
}

void TestWindows::cascadedWindowsFillTheAreaLessTheirOffsets_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one window") << 1;
    QTest::newRow("two windows") << 2;
    QTest::newRow("three windows") << 3;
}

void TestWindows::cascadedWindowsFillTheAreaLessTheirOffsets()
{
    QFETCH(int, count);
    Workbench wb;
    for (int i = 0; i < count; ++i)
        wb.newDocument();
    wb.frame()->resize(900, 700);
    wb.frame()->show();
    QCoreApplication::processEvents();
    CMDIChildWnd* active = wb.activeWindow();
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_CASCADE));
    const QSize area = wb.frame()->GetMDIClient()->viewport()->size();
    QList<QRect> frames;
    // Stacking order runs from the bottom to the top, so frames[0] is the window at the corner of
    // the area and the last one lies above the others.
    for (QMdiSubWindow* w : wb.frame()->GetMDIClient()->subWindowList(QMdiArea::StackingOrder))
        frames << w->geometry();
    QCOMPARE(frames.size(), count);
    // The step is measured from the first two windows, not assumed; a single window has none.
    const int step = count > 1 ? frames[1].left() - frames[0].left() : 0;
    QVERIFY(count == 1 || step > 10);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(frames[i].topLeft(), QPoint(i * step, i * step));
        // All windows share one size, the area less the offset of the last. With three windows and
        // a step of 30, they start at 0, 30 and 60 and each is 60 smaller than the area, so the
        // third ends exactly at its edge.
        QCOMPARE(frames[i].size(), area - QSize((count - 1) * step, (count - 1) * step));
    }
    // The last one reaches the far corner; the active window stays active, on top.
    QCOMPARE(frames.back().bottomRight(), QPoint(area.width() - 1, area.height() - 1));
    QCOMPARE(wb.activeWindow(), active);
    QCOMPARE(wb.frame()->GetMDIClient()->subWindowList(QMdiArea::StackingOrder).back(), active);
}

void TestWindows::closingAWindowActivatesTheOneBelowIt_data()
{
    // Windows 0, 1, 2 are created in that order, then activated in the given order; the last
    // activated is closed.
    QTest::addColumn<QList<int>>("activated");
    QTest::addColumn<int>("next");
    // Creation stacks the windows 0, 1, 2 from the bottom up. Activating 0 gives 1, 2, 0, and then
    // 2 gives 1, 0, 2; closing 2 leaves 0 on top.
    QTest::newRow("the newest, after the oldest") << QList<int>{0, 2} << 0;
    QTest::newRow("the middle one, after the newest") << QList<int>{2, 1} << 2;
    QTest::newRow("the oldest, after the middle one") << QList<int>{1, 0} << 1;
    // The stack is still 0, 1, 2, so closing 2 uncovers 1.
    QTest::newRow("just created, nothing activated") << QList<int>{} << 1;
}

void TestWindows::closingAWindowActivatesTheOneBelowIt()
{
    QFETCH(QList<int>, activated);
    QFETCH(int, next);
    Workbench wb;
    for (int i = 0; i < 3; ++i)
        wb.newDocument();
    wb.frame()->show();
    // The pointers are collected before anything is activated, so the numbers in the data rows
    // keep meaning the same windows however the stack changes.
    QList<CMDIChildWnd*> windows;
    for (QMdiSubWindow* w : wb.windows())
        windows << static_cast<CMDIChildWnd*>(w);
    QCOMPARE(windows.size(), 3);
    for (int i : activated)
        wb.frame()->MDIActivate(windows[i]);
    CMDIChildWnd* closing = wb.activeWindow();
    QVERIFY(wb.frame()->SendCommand(ID_FILE_CLOSE));
    Workbench::flushDeletes();
    QCOMPARE(wb.windows().size(), 2);
    QCOMPARE(wb.activeWindow(), windows[next]);
    // The closed window may be deleted by now, so its pointer is only compared and never followed.
    QVERIFY(windows[next] != closing);
    // The keys go to it too.
    QCOMPARE(wb.frame()->GetActiveMenuResource(), IDR_ORVALISTYPE);
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
