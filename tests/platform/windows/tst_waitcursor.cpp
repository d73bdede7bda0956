/*
 * Checks when a CWaitCursor shows, how nested ones unwind, and how a message box treats the cursor
 * that is up when it opens. The visible cursor is read from QApplication's override stack, where
 * null means that the application sets none. For the message box, a scripted user interface stands
 * in for the real one and notes the shape at the moment of the call, which the test compares after
 * the box has returned. The stack must be empty again at the end of each test.
 */
#include "common/ScriptedUi.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/windows/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include <memory>

class TestWaitCursor : public QObject {
    Q_OBJECT

private slots:
    void showsOnlyWhileAWindowIsOnScreen_data();
    void showsOnlyWhileAWindowIsOnScreen();
    void nestedCursorsRestoreTheOneBefore();
    void messageBoxShowsTheArrowAndGivesTheCursorBack_data();
    void messageBoxShowsTheArrowAndGivesTheCursorBack();
};

namespace {

// Notes the cursor the application wears while each message box is up.
class CursorNotingUi : public ScriptedUi {
public:
    QList<int> shapes; // -1: no cursor of the application's own

    // The shape is noted before the base class answers, because by the time AfxMessageBox returns
    // the wait cursor is back and the arrow could no longer be seen.
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type) override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.append(cursor ? int(cursor->shape()) : -1);
        return ScriptedUi::MessageBox(owner, text, caption, type);
    }
};

} // namespace

void TestWaitCursor::showsOnlyWhileAWindowIsOnScreen_data()
{
    QTest::addColumn<bool>("makeWindow");
    QTest::addColumn<bool>("showWindow");
    QTest::addColumn<bool>("expectCursor");
    QTest::newRow("no window") << false << false << false;
    QTest::newRow("window not shown yet") << true << false << false;
    // The only row that expects a cursor; the row above differs from it just in the window not
    // being shown, so existence alone is not enough.
    QTest::newRow("window on screen") << true << true << true;
}

void TestWaitCursor::showsOnlyWhileAWindowIsOnScreen()
{
    QFETCH(bool, makeWindow);
    QFETCH(bool, showWindow);
    QFETCH(bool, expectCursor);
    std::unique_ptr<QWidget> window;
    if (makeWindow) {
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        // A native window that exists but is not on the screen, as before the first show.
        window->winId();
    }
    if (showWindow) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // A cursor left by an earlier test would make the checks below meaningless, so the stack must
    // start empty.
    QVERIFY(!QApplication::overrideCursor());
    {
        CWaitCursor wait;
        const QCursor* cursor = QApplication::overrideCursor();
        QCOMPARE(cursor != nullptr, expectCursor);
        if (cursor)
            QCOMPARE(cursor->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestWaitCursor::nestedCursorsRestoreTheOneBefore()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Stands for a cursor set before any wait began. After both waits end it must be on top again,
    // and the test then removes it itself.
    QApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

void TestWaitCursor::messageBoxShowsTheArrowAndGivesTheCursorBack_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<int>("shapeDuringBox");
    // An open or a save that fails reports it while its wait cursor is up; the box waits for
    // the user, so it must not look busy.
    QTest::newRow("under a wait cursor") << true << int(Qt::ArrowCursor);
    // With no cursor up beforehand the box must not add an arrow of its own, hence -1.
    QTest::newRow("with no wait") << false << -1;
}

void TestWaitCursor::messageBoxShowsTheArrowAndGivesTheCursorBack()
{
    QFETCH(bool, waiting);
    QFETCH(int, shapeDuringBox);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CursorNotingUi ui;
    // Declared after ui and so destroyed before it, which keeps the interface alive for as long as
    // it is in use.
    ScopedScriptedUi scoped(ui);
    {
        // A pointer lets the same block run with or without a wait; an empty one does nothing when
        // the block ends.
        std::unique_ptr<CWaitCursor> wait;
        if (waiting)
            wait = std::make_unique<CWaitCursor>();
        QCOMPARE(AfxMessageBox(QStringLiteral("The file was not found."), MB_OK), IDOK);
        // Comparing the whole list also checks that exactly one box was shown.
        QCOMPARE(ui.shapes, QList<int>{shapeDuringBox});
        // The operation goes on after the box: its cursor is back.
        const QCursor* cursor = QApplication::overrideCursor();
        // With a wait the cursor must have returned, and without one the box must have left none
        // behind.
        QCOMPARE(cursor != nullptr, waiting);
        if (cursor)
            QCOMPARE(cursor->shape(), Qt::WaitCursor);
    }
    // The wait has ended with the block, so a cursor found here would be one that the box put up
    // and did not take down.
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestWaitCursor)
#include "tst_waitcursor.moc"
