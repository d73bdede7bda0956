/*
 * Checks that a CWaitCursor puts up the application's override cursor while it lives and takes it
 * away at the end of its scope, and that it does so only when a window is on screen. Qt keeps
 * override cursors on a stack and reports the top one, or null when it is empty. Each test must
 * therefore leave the stack empty for the next.
 */
#include "platform/WaitCursor.h"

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
};

void TestWaitCursor::showsOnlyWhileAWindowIsOnScreen_data()
{
    QTest::addColumn<bool>("makeWindow");
    QTest::addColumn<bool>("showWindow");
    QTest::addColumn<bool>("expectCursor");
    QTest::newRow("no window") << false << false << false;
    QTest::newRow("window not shown yet") << true << false << false;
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
    // A row that shows the window must also make it, as the pointer is null otherwise.
    if (showWindow) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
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
    // A shape other than the wait cursor, so that the last comparison can tell a restored cursor
    // from one left behind.
    QApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The inner one has ended, but the outer still holds the wait shape.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestWaitCursor)
#include "tst_waitcursor.moc"
