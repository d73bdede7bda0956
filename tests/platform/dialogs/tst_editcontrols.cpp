// Dialog edit controls keep the classic input limit: a paste is cut to the room left (never
// inside a character), typing stops at the limit, a longer text set by the program stays whole.

#include "platform/dialogs/EditControls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

class TestEditControls : public QObject {
    Q_OBJECT

private slots:
    void pasteIsCutToTheRoomLeft_data();
    void pasteIsCutToTheRoomLeft();
    void typingStopsAtTheLimit();
    void programTextStaysWhole();
    void contextMenuPasteIsCutToo();
};

// Each case runs against both kinds of control. The limit counts UTF-16 units, and the four-byte
// character takes two of them. After "abcd" the "x" is the fifth unit and the character would need
// the sixth and seventh, so it is dropped whole; after "abc" it takes the fourth and fifth and "!"
// still fits as the sixth.
void TestEditControls::pasteIsCutToTheRoomLeft_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selected"); // that many characters at the end of the start text
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("result");
    // The limit is 6 characters.
    for (const bool multi : {false, true}) {
        const char* kind = multi ? "multi-line" : "single-line";
        // Hands back the address of the row, since a lambda with a deduced return type would drop
        // the reference that newRow gives; the callers dereference it to stream in the columns.
        const auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(kind, name)));
        };
        *row("fits") << multi << "ab" << 0 << "cd"
                     << "abcd";
        *row("cut") << multi << "ab" << 0 << "cdefgh"
                    << "abcdef";
        *row("full") << multi << "abcdef" << 0 << "x"
                     << "abcdef";
        *row("over a selection") << multi << "abcdef" << 3 << "xyzw"
                                 << "abcxyz";
        *row("never half a character")
            << multi << "abcd" << 0 << QString::fromUtf8("x\xF0\x9F\x98\x80") << "abcdx";
        *row("a character that fits")
            << multi << "abc" << 0 << QString::fromUtf8("\xF0\x9F\x98\x80") + "!"
            << "abc" + QString::fromUtf8("\xF0\x9F\x98\x80") + "!";
    }
}

void TestEditControls::pasteIsCutToTheRoomLeft()
{
    QFETCH(bool, multiLine);
    QFETCH(QString, start);
    QFETCH(int, selected);
    QFETCH(QString, clip);
    QFETCH(QString, result);
    QApplication::clipboard()->setText(clip);
    if (multiLine) {
        CMultiLineEdit edit(false);
        edit.SetLimit(6);
        edit.setPlainText(start);
        QTextCursor cursor = edit.textCursor();
        cursor.movePosition(QTextCursor::End);
        // KeepAnchor leaves the anchor at the end, so the last `selected` characters are selected.
        // The paste replaces them, which adds to the room: with 3 of "abcdef" selected, 6 - 3
        // leaves room for "xyz" out of "xyzw".
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, selected);
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), result);
    } else {
        CSingleLineEdit edit;
        edit.SetLimit(6);
        edit.setText(start);
        // A negative length selects backwards from the end, as the cursor moves do in the other
        // branch; 0 just leaves the caret there.
        edit.setSelection(int(start.size()), -selected);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), result);
        // The first paste changed the text, so the start is set up again before trying the second
        // paste shortcut.
        edit.setText(start);
        edit.setSelection(int(start.size()), -selected);
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit.text(), result);
    }
}

void TestEditControls::typingStopsAtTheLimit()
{
    CSingleLineEdit edit;
    edit.SetLimit(3);
    QTest::keyClicks(&edit, "abcde");
    QCOMPARE(edit.text(), QStringLiteral("abc"));
}

void TestEditControls::programTextStaysWhole()
{
    CSingleLineEdit edit;
    edit.SetLimit(3);
    edit.setText(QStringLiteral("longer"));
    QCOMPARE(edit.text(), QStringLiteral("longer"));
    // Nothing more goes in, but deleting works.
    QApplication::clipboard()->setText(QStringLiteral("x"));
    // Without a selection the paste can only insert, which the limit refuses, and the backspace
    // takes exactly one character.
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("longer"));
    // The result still has 5 characters against a limit of 3: a deletion is allowed even when it
    // leaves the text too long.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("longe"));
}

void TestEditControls::contextMenuPasteIsCutToo()
{
    CSingleLineEdit edit;
    edit.SetLimit(4);
    edit.setText(QStringLiteral("ab"));
    edit.end(false);
    QApplication::clipboard()->setText(QStringLiteral("cdef"));
    edit.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    // The menu is looked up as a child of the edit once the event has been handled, while it is
    // still open.
    QMenu* menu = edit.findChild<QMenu*>();
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Qt gives its standard paste action this object name; unlike the visible text, it does
        // not change with the language.
        if (action->objectName() == QStringLiteral("edit-paste"))
            paste = action;
    }
    QVERIFY(paste);
    paste->trigger();
    // Two of the four characters are taken, so only "cd" of "cdef" goes in.
    QCOMPARE(edit.text(), QStringLiteral("abcd"));
    menu->close();
}

QTEST_MAIN(TestEditControls)
#include "tst_editcontrols.moc"
