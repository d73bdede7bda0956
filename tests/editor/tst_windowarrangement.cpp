// Document windows the user turns to are never left as icons, Tile and Cascade leave the icons of
// minimised windows in sight (Tile stacking the others one above the other), the caption of a
// maximised window reads "Orvalis - [B.java]", and a drop activates the main window.

#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Looks in the menu of the active window, so the result depends on what is open at the time.
// Titles are compared with their ampersand, and null means the menu has no such popup.
QMenu* windowMenu(CMDIFrameWnd* frame)
{
    for (QMenu* popup : frame->MenuPopups(frame->GetActiveMenuResource())) {
        if (popup->title() == QStringLiteral("&Window"))
            return popup;
    }
    return nullptr;
}

// The window of the document's first view. The document must still have a view, as nothing is
// checked here.
CMDIChildWnd* windowOf(const CDocument* doc)
{
    return doc->GetFirstView()->GetParentFrame();
}

} // namespace

// Every test shows the main window and compares real geometry, window states or captions. init and
// cleanup give each data row a ScriptedUi of its own.
class TestWindowArrangement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void turningToAMinimisedWindowRestoresIt_data();
    void turningToAMinimisedWindowRestoresIt();
    void arrangingLeavesIconsInSight_data();
    void arrangingLeavesIconsInSight();
    void tileStacksWindowsOneAboveTheOther();
    void maximisedWindowIsNamedInBracketsOnce();
    void dropActivatesTheMainWindow();

private:
    QTemporaryDir m_home;
    std::unique_ptr<ScriptedUi> m_ui;
    // Built on *m_ui and therefore dropped before it, in cleanup as well as by the order of these
    // members.
    std::unique_ptr<ScopedScriptedUi> m_scope;
};

// Keeps the settings file in a temporary directory, away from the user's own.
void TestWindowArrangement::initTestCase()
{
    QVERIFY(m_home.isValid());
    g_strSettingsFile = m_home.filePath("Orvalis.cfg");
}

void TestWindowArrangement::init()
{
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
}

void TestWindowArrangement::cleanup()
{
    m_scope.reset();
    m_ui.reset();
    // Windows closed by a test may still wait for deletion; this finishes them before the next
    // test starts.
    Workbench::flushDeletes();
}

// Three ways to the same window. With only two windows open, next and previous both lead from the
// second to the first, so all rows share one outcome.
void TestWindowArrangement::turningToAMinimisedWindowRestoresIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Window menu") << "menu";
    QTest::newRow("Ctrl+F6") << "next";
    QTest::newRow("Ctrl+Shift+F6") << "previous";
}

void TestWindowArrangement::turningToAMinimisedWindowRestoresIt()
{
    QFETCH(QString, how);
    Workbench wb;
    wb.frame()->show();
    CDocument* first = wb.newDocument();
    CDocument* second = wb.newDocument();
    windowOf(first)->showMinimized();
    // The minimised window stays active until the user turns to another one.
    wb.frame()->MDIActivate(windowOf(second));
    QCOMPARE(wb.activeWindow(), windowOf(second));
    QVERIFY(windowOf(first)->isMinimized());
    if (how == "menu") {
        QMenu* menu = windowMenu(wb.frame());
        QVERIFY(menu);
        // Fills in the list of open windows, which the loop then searches.
        wb.frame()->UpdateMenu(menu);
        bool chosen = false;
        for (QAction* action : menu->actions()) {
            // The text is the window's number in the list with its mnemonic, then its caption: the
            // second "1" belongs to the caption.
            if (action->text() == QStringLiteral("&1 Source File (Java) 1")) {
                action->trigger();
                chosen = true;
            }
        }
        QVERIFY(chosen);
    } else {
        // Shift turns the step round: "previous" gives Ctrl+Shift+F6, "next" plain Ctrl+F6. The
        // combination goes straight to the accelerator table, so this test does not depend on
        // keyboard focus.
        const Qt::KeyboardModifiers mods =
            Qt::ControlModifier | (how == "previous" ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(wb.frame()->TranslateAccelerator(QKeyCombination(mods, Qt::Key_F6)));
    }
    QCOMPARE(wb.activeWindow(), windowOf(first));
    QVERIFY(!windowOf(first)->isMinimized());
    // A restored state is not enough: the text must be in sight again.
    QVERIFY(Workbench::view(first)->GetEditCtrl().isVisible());
}

void TestWindowArrangement::arrangingLeavesIconsInSight_data()
{
    QTest::addColumn<UINT>("command");
    QTest::newRow("Tile") << ID_WINDOW_TILE_HORZ;
    QTest::newRow("Cascade") << ID_WINDOW_CASCADE;
}

// One window is minimised and two are arranged, with the same demands for both commands: the icon
// stays inside the area at its lower edge, and no other window covers it.
void TestWindowArrangement::arrangingLeavesIconsInSight()
{
    QFETCH(UINT, command);
    Workbench wb;
    // A fixed size leaves room for the icon and both windows whatever the default size is.
    wb.frame()->resize(900, 700);
    wb.frame()->show();
    CDocument* iconic = wb.newDocument();
    wb.newDocument();
    wb.newDocument();
    windowOf(iconic)->showMinimized();
    QCoreApplication::processEvents();
    QVERIFY(wb.frame()->SendCommand(command));
    // Starts at (0, 0) because the geometry of document windows is relative to this viewport, so
    // the two can be compared directly.
    const QRect area(QPoint(0, 0), wb.frame()->GetMDIClient()->viewport()->size());
    const QRect icon = windowOf(iconic)->geometry();
    QVERIFY(area.contains(icon));
    // QRect::bottom is the last row inside the rectangle, so equal values mean the icon rests on
    // the edge.
    QCOMPARE(icon.bottom(), area.bottom());
    for (QMdiSubWindow* w : wb.windows()) {
        if (w == windowOf(iconic))
            continue;
        QVERIFY(!w->isMinimized());
        QVERIFY2(!w->geometry().intersects(icon), qPrintable(QStringLiteral("covers the icon")));
    }
}

// The two windows must share the area without a gap or an overlap, each over its full width.
void TestWindowArrangement::tileStacksWindowsOneAboveTheOther()
{
    Workbench wb;
    wb.frame()->resize(900, 700);
    wb.frame()->show();
    wb.newDocument();
    wb.newDocument();
    QCoreApplication::processEvents();
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_TILE_HORZ));
    const QSize area = wb.frame()->GetMDIClient()->viewport()->size();
    const QList<QMdiSubWindow*> windows = wb.windows();
    QCOMPARE(windows.size(), 2);
    const QRect upper = windows[0]->geometry();
    const QRect lower = windows[1]->geometry();
    QCOMPARE(upper.topLeft(), QPoint(0, 0));
    QCOMPARE(upper.width(), area.width());
    QCOMPARE(lower.width(), area.width());
    QCOMPARE(lower.left(), 0);
    // The row after the last one of the upper window, as bottom() still belongs to it. For the
    // same reason the lower window ends at height - 1.
    QCOMPARE(lower.top(), upper.bottom() + 1);
    QCOMPARE(lower.bottom(), area.height() - 1);
    // An odd height cannot be halved: 601 rows become 301 and 300.
    QVERIFY(qAbs(upper.height() - lower.height()) <= 1);
}

// Goes from normal to maximised and back. Brackets may appear only while the window is maximised,
// and the name must not be added a second time.
void TestWindowArrangement::maximisedWindowIsNamedInBracketsOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B.java"));
    QVERIFY(Workbench::writeFile(path, "class B {}\n"));
    Workbench wb;
    wb.frame()->show();
    CDocument* doc = wb.open(path);
    QVERIFY(doc);
    // The caption may be updated a little later than the window, so these checks wait for it.
    QTRY_COMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - B.java"));
    windowOf(doc)->showMaximized();
    QTRY_COMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - [B.java]"));
    // Idle updates keep it so.
    wb.frame()->OnIdle();
    QCOMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - [B.java]"));
    windowOf(doc)->showNormal();
    QTRY_COMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - B.java"));
}

void TestWindowArrangement::dropActivatesTheMainWindow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dropped.java"));
    QVERIFY(Workbench::writeFile(path, "class Dropped {}\n"));
    Workbench wb;
    wb.frame()->show();
    // Dropped on the text of an open document, which opens the files itself.
    CDocument* open = wb.newDocument();
    // Takes the activation away from the main window. Without it the window would be active
    // already and the last check would prove nothing.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!wb.frame()->isActiveWindow());
    // The events hold only a pointer to this data, so it has to outlive both.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The viewport is the widget under the mouse in a scrolling editor, so it gets the drag
    // events.
    QWidget* target = Workbench::view(open)->GetEditCtrl().viewport();
    const QPointF at(20, 20);
    // A drop follows an enter in a real drag, and the editor gets the chance to accept the files
    // first.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // sendEvent returns after the drop was handled, so the second document must be there at once.
    // Activation depends on the window system and is waited for.
    QCOMPARE(wb.documents().size(), size_t(2));
    QTRY_VERIFY(wb.frame()->isActiveWindow());
}

QTEST_MAIN(TestWindowArrangement)
#include "tst_windowarrangement.moc"
