// The source view's text: bytes as they are, shown and typed as UTF-8, the text's line end from
// Enter, the size
// limit on every kind of insertion, the modified flag, and the plain editing commands with their
// conditions.

#include "LoneEditor.h"
#include "common/EditStyles.h"
#include "common/ScriptedUi.h"
#include "common/TypeText.h"
#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/commands/CmdTarget.h"
#include "platform/editing/TextSearch.h"
#include "res/resource.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMimeData>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;
// The view's own constant, so the tests that fill the text up follow it if it changes.
constexpr int kLimit = CEditView::kMaxText;

// Text of the given length in lines of 80 bytes, as source files come.
QByteArray filler(qsizetype length)
{
    QByteArray bytes(length, 'a');
    // The first pair goes to bytes 78 and 79, ending a line of 80. The condition i + 1 < length
    // keeps a pair from being cut in half: at length 79 no line end is written. The limit of
    // 1048575 leaves 15 bytes after the last full line, so with up to 10 bytes of room the text
    // still ends within a line of letters, without an indent.
    for (qsizetype i = 78; i + 1 < length; i += 80) {
        bytes[i] = '\r';
        bytes[i + 1] = '\n';
    }
    return bytes;
}

} // namespace

// The tests build their own editors but share what belongs to the process, namely the clipboard
// and the accessibility switch. A test that depends on either sets it first.
class TestEditView : public QObject {
    Q_OBJECT

private slots:
    void editorHoldsBytesWithLfForANewTextAndNoWrap();
    void bytesGoInAndOutUnconverted();
    void enterInsertsTheTextsLineEnd();
    void enterIndentsAsThePreviousLine_data();
    void enterIndentsAsThePreviousLine();
    void typedTextIsStoredAsUtf8_data();
    void typedTextIsStoredAsUtf8();
    void clipboardCarriesUtf8BothWays();
    void limitHoldsForEveryInsertion_data();
    void limitHoldsForEveryInsertion();
    void textSetByTheProgramIsCutAtTheLimit();
    void everyChangeMarksTheDocumentModified();
    void everyKindOfEditSetsTheModifiedFlag_data();
    void everyKindOfEditSetsTheModifiedFlag();
    void accessibilityClientsAreServedOnlyWhileOneListens();
    void editCommandsFollowTheirConditions();
    void keysAPlainEditLacksChangeNothing();
};

void TestEditView::editorHoldsBytesWithLfForANewTextAndNoWrap()
{
    Editor e;
    QCOMPARE(e.send(Sci::SCI_GETCODEPAGE), long(Sci::SC_CP_UTF8));
    QVERIFY(e.edit().isUtf8());
    QCOMPARE(e.send(Sci::SCI_GETEOLMODE), long(Sci::SC_EOL_LF));
    QCOMPARE(e.send(Sci::SCI_GETWRAPMODE), long(Sci::SC_WRAP_NONE));
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The helper lists the styles that differ from the given font; an empty list means that none
    // does.
    QCOMPARE(stylesNotIn(e.edit(), system), QStringList());
    // Tab stops every 8 average characters, counted by the editor in blanks.
    const QFontMetrics metrics(system);
    // The editor stores the tab width as a whole number of blanks, while the wanted distance is 8
    // average characters in pixels. The two may not divide evenly, so a difference of up to one
    // blank is accepted.
    const double stop = e.send(Sci::SCI_GETTABWIDTH) * metrics.horizontalAdvance(' ');
    QVERIFY(qAbs(stop - 8 * metrics.averageCharWidth()) <= metrics.horizontalAdvance(' '));
    QCOMPARE(e.view->GetLimitText(), 1048575);
}

void TestEditView::bytesGoInAndOutUnconverted()
{
    Editor e;
    QByteArray bytes;
    // Runs through each byte value once, among them NUL and bytes that do not form valid UTF-8.
    // Any conversion on the way in or out would change some of them.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // The length is given because the literal holds NUL bytes, at which a plain construction would
    // stop. The line ends of three kinds and the two NULs at the end must survive too, 262 bytes
    // in all.
    bytes += QByteArray("\r\n\n\r\0\0", 6);
    e.view->SetBufferBytes(bytes);
    QCOMPARE(e.bytes(), bytes);
    QCOMPARE(e.view->GetBufferLength(), int(bytes.size()));
    // What was loaded cannot be undone.
    QCOMPARE(e.send(Sci::SCI_CANUNDO), 0L);
}

void TestEditView::enterInsertsTheTextsLineEnd()
{
    Editor e;
    // An empty text has no line end to follow, so the editor's mode, a lone line feed, applies.
    e.startAtEnd("");
    QTest::keyClicks(&e.edit(), "ab");
    QTest::keyClick(&e.edit(), Qt::Key_Return);
    QTest::keyClicks(&e.edit(), "c");
    // The Enter key of the number pad is a key of its own in Qt and must act like Return.
    QTest::keyClick(&e.edit(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(e.bytes(), QByteArray("ab\nc\n"));
    QVERIFY(e.doc->IsModified());
    Editor crLf;
    // Here the line end already in the text decides, so Enter adds two bytes and not the single
    // line feed of a new text.
    crLf.startAtEnd("ab\r\n");
    QTest::keyClicks(&crLf.edit(), "c");
    QTest::keyClick(&crLf.edit(), Qt::Key_Return);
    QCOMPARE(crLf.bytes(), QByteArray("ab\r\nc\r\n"));
}

void TestEditView::enterIndentsAsThePreviousLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret"); // -1: the end
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("tabs") << QByteArray("x\r\n\t\tint a;") << -1
                          << QByteArray("x\r\n\t\tint a;\r\n\t\t");
    QTest::newRow("blanks") << QByteArray("    int a;") << -1 << QByteArray("    int a;\n    ");
    // The indent is copied byte for byte and not rebuilt from its width, so the mixture of blanks
    // and tabs stays.
    QTest::newRow("blanks and tabs as they are")
        << QByteArray(" \t  \tx") << -1 << QByteArray(" \t  \tx\n \t  \t");
    QTest::newRow("no indent") << QByteArray("class A {") << -1 << QByteArray("class A {\n");
    QTest::newRow("middle of a line") << QByteArray("\tab") << 2 << QByteArray("\ta\n\tb");
    // Just the one tab before the caret is copied. The two tabs behind the caret move down with
    // the text, so the new line has 1 + 2 = 3 tabs, as the old one had.
    QTest::newRow("caret inside the indent")
        << QByteArray("\t\t\tx") << 1 << QByteArray("\t\n\t\t\tx");
    QTest::newRow("blank line") << QByteArray("\t\t") << -1 << QByteArray("\t\t\n\t\t");
    // A lone CR starts a line, so the indent copied is the two blanks after it and not the tab at
    // the start of the text.
    QTest::newRow("after a lone CR") << QByteArray("\tx\r  y") << -1 << QByteArray("\tx\r  y\r  ");
    // The indent is still taken from after the lone CR, but the line end put in is the CR LF also
    // found in the text.
    QTest::newRow("after a lone CR in a CR LF text")
        << QByteArray("a\r\n\tx\r  y") << -1 << QByteArray("a\r\n\tx\r  y\r\n  ");
}

void TestEditView::enterIndentsAsThePreviousLine()
{
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QByteArray, result);
    Editor e;
    e.startAtEnd(text);
    // The editor has been started with its caret at the end, so the rows with -1 need no move.
    if (caret >= 0)
        e.send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    QTest::keyClick(&e.edit(), Qt::Key_Return);
    QCOMPARE(e.bytes(), result);
    QVERIFY(e.doc->IsModified());
    // The caret stands after the indent.
    QTest::keyClicks(&e.edit(), "z");
    // The expected caret is the old one plus the bytes Enter added. For "\tab" with the caret at
    // 2, the result is 2 bytes longer, so z belongs at 4, just before b.
    const qsizetype typedAt = (caret < 0 ? text.size() : caret) + result.size() - text.size();
    QCOMPARE(e.bytes(), result.left(typedAt) + "z" + result.mid(typedAt));
    // One undo takes back the typing, the next the line break with its indent.
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), result);
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), text);
}

void TestEditView::typedTextIsStoredAsUtf8_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("e acute") << QStringLiteral("\u00E9") << QByteArray("\xC3\xA9");
    QTest::newRow("euro sign") << QStringLiteral("\u20AC") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("arrow") << QStringLiteral("\u2192") << QByteArray("\xE2\x86\x92");
    // This character is two units in a QString but one sequence of four bytes in UTF-8. Storing
    // the halves separately would give invalid bytes.
    QTest::newRow("beyond the basic plane")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("Cyrillic") << QStringLiteral("\u0416") << QByteArray("\xD0\x96");
}

void TestEditView::typedTextIsStoredAsUtf8()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    Editor e;
    // Between bytes that are not UTF-8, which stay as they are.
    e.startAtEnd("a\xE9");
    typeText(&e.edit(), typed);
    QTest::keyClicks(&e.edit(), "z");
    QCOMPARE(e.bytes(), "a\xE9" + stored + "z");
    QVERIFY(e.doc->IsModified());
}

void TestEditView::clipboardCarriesUtf8BothWays()
{
    Editor e;
    e.startAtEnd("// Gr\xC3\xBC\xC3\x9F"
                 "e \xE2\x82\xAC\r\nnext");
    e.send(Sci::SCI_GOTOPOS, 0);
    // The selection stops before the CR LF, so the copied text has no line end.
    e.send(Sci::SCI_LINEENDEXTEND);
    QVERIFY(e.run(ID_EDIT_COPY));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("// Gr\u00FC\u00DFe \u20AC"));

    // Set as Unicode text, as another program would offer it, so the paste has to turn it into
    // UTF-8 bytes.
    QApplication::clipboard()->setText(QStringLiteral("caf\u00E9 \u2192 "));
    e.send(Sci::SCI_GOTOPOS, 0);
    QVERIFY(e.run(ID_EDIT_PASTE));
    QVERIFY(e.bytes().startsWith("caf\xC3\xA9 \xE2\x86\x92 // Gr\xC3\xBC"));
}

void TestEditView::limitHoldsForEveryInsertion_data()
{
    // The room column is the number of bytes left below the limit when the input is offered, and
    // added is what must get in. Input from the user is cut to what fits, but never within a
    // character or a line end. Text the program inserts goes in whole or not at all.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<int>("room");
    QTest::addColumn<QByteArray>("added");
    QTest::newRow("typing") << "type" << QByteArray("xyz") << 2 << QByteArray("xy");
    QTest::newRow("typing when full") << "type" << QByteArray("x") << 0 << QByteArray();
    // The line end of this text is CR LF. One free byte would hold just the CR, so nothing goes
    // in.
    QTest::newRow("Enter with room for one byte") << "enter" << QByteArray() << 1 << QByteArray();
    QTest::newRow("Enter with room for two") << "enter" << QByteArray() << 2 << QByteArray("\r\n");
    QTest::newRow("paste, cut to fit") << "paste" << QByteArray("xyz") << 2 << QByteArray("xy");
    QTest::newRow("paste when full") << "paste" << QByteArray("xyz") << 0 << QByteArray();
    // Both the lone line feed and the lone CR become the text's CR LF, so 5 bytes offered turn
    // into 7.
    QTest::newRow("paste of lines gets CR LF")
        << "paste" << QByteArray("a\nb\rc") << 10 << QByteArray("a\r\nb\r\nc");
    // The line feed grows to CR LF before the cut. With two bytes of room the cut would fall
    // between the two, so it moves back to after "a".
    QTest::newRow("paste cut before a line break")
        << "paste" << QByteArray("a\nb") << 2 << QByteArray("a");
    // The euro sign takes three bytes, so with "a" it needs 4 and just 3 are free. The whole
    // character is left out.
    QTest::newRow("paste cut before a character")
        << "paste" << QByteArray("a\xE2\x82\xAC") << 3 << QByteArray("a");
    QTest::newRow("typing a character with room for one byte")
        << "type" << QByteArray("\xC3\xA9") << 1 << QByteArray();
    QTest::newRow("typing a character that fits")
        << "type" << QByteArray("\xC3\xA9") << 2 << QByteArray("\xC3\xA9");
    QTest::newRow("paste over a selection")
        << "paste over" << QByteArray("wxyz") << 0 << QByteArray("wx");
    QTest::newRow("inserted by the program, fits")
        << "insert" << QByteArray("xyz") << 3 << QByteArray("xyz");
    QTest::newRow("inserted by the program, too long")
        << "insert" << QByteArray("xyz") << 2 << QByteArray();
    QTest::newRow("appended by the program, too long")
        << "append" << QByteArray("xyz") << 1 << QByteArray();
}

void TestEditView::limitHoldsForEveryInsertion()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, offered);
    QFETCH(int, room);
    QFETCH(QByteArray, added);
    Editor e;
    // Kept as the text expected to stay in place, so the checks below can tell old bytes from new
    // ones.
    QByteArray start = filler(kLimit - room);
    e.startAtEnd(start);
    if (how == "type") {
        typeText(&e.edit(), QString::fromUtf8(offered));
    } else if (how == "enter") {
        QTest::keyClick(&e.edit(), Qt::Key_Return);
    } else if (how.startsWith("paste")) {
        QApplication::clipboard()->setText(QString::fromUtf8(offered));
        if (how == "paste over") {
            // The two selected bytes make room for two.
            e.send(Sci::SCI_SETSEL, static_cast<unsigned long>(start.size() - 2),
                   long(start.size()));
            // The replaced bytes are taken out of the expected text as well, so that the sizes
            // compared below still add up.
            start.chop(2);
        }
        QVERIFY(e.run(ID_EDIT_PASTE));
    } else if (how == "insert") {
        // Sent to the component directly, without a key or a command, so the limit has to hold
        // below the view's own handling of input. The text goes in at offset 0, which is why this
        // case is compared at the start of the text.
        e.edit().SendScintilla(Sci::SCI_INSERTTEXT, 0UL, offered.constData());
        e.send(Sci::SCI_DOCUMENTEND);
    } else if (how == "append") {
        e.edit().SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(offered.size()),
                               offered.constData());
    }
    const QByteArray bytes = e.bytes();
    QVERIFY(bytes.size() <= kLimit);
    // The size is checked as well as the bytes, since comparing just the added part would miss
    // input that was refused but still left something behind.
    QCOMPARE(bytes.size(), start.size() + added.size());
    if (how == "insert")
        QCOMPARE(bytes.left(added.size()), added);
    else
        QCOMPARE(bytes.mid(start.size()), added);
    QCOMPARE(e.doc->IsModified(), !added.isEmpty() || how == "paste over");
}

void TestEditView::textSetByTheProgramIsCutAtTheLimit()
{
    Editor e;
    e.view->SetLimitText(10);
    // Thirteen bytes are offered and the first ten kept. Loading a text cuts it, unlike an
    // insertion by the program, which is refused when it is too long.
    e.view->SetBufferBytes("0123456789abc");
    QCOMPARE(e.bytes(), QByteArray("0123456789"));
}

void TestEditView::everyChangeMarksTheDocumentModified()
{
    Editor e;
    e.startAtEnd("abc");
    QVERIFY(!e.doc->IsModified());
    QTest::keyClick(&e.edit(), Qt::Key_Backspace);
    QVERIFY(e.doc->IsModified());
    QCOMPARE(e.bytes(), QByteArray("ab"));

    // Clearing the flag leaves the undo history alone, so the undo that follows still has a step
    // to take back. It must set the flag again, although the text is then the one first loaded.
    e.doc->SetModifiedFlag(false);
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("abc"));
    QVERIFY(e.doc->IsModified());

    // Moving about and selecting change nothing.
    e.doc->SetModifiedFlag(false);
    QTest::keyClick(&e.edit(), Qt::Key_Home);
    QTest::keyClick(&e.edit(), Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(e.run(ID_EDIT_COPY));
    QVERIFY(!e.doc->IsModified());
}

void TestEditView::everyKindOfEditSetsTheModifiedFlag_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<bool>("modified");
    QTest::newRow("typing") << "type" << QByteArray("one two!!") << true;
    QTest::newRow("Enter") << "enter" << QByteArray("one two\n") << true;
    QTest::newRow("Backspace") << "backspace" << QByteArray("one tw") << true;
    QTest::newRow("Delete") << "delete" << QByteArray("ne two") << true;
    QTest::newRow("paste") << "paste" << QByteArray("one twopasted") << true;
    QTest::newRow("cut") << "cut" << QByteArray(" two") << true;
    QTest::newRow("undo") << "undo" << QByteArray("one two") << true;
    QTest::newRow("replace") << "replace" << QByteArray("1 two") << true;
    QTest::newRow("replace all") << "replace all" << QByteArray("one 2") << true;
    QTest::newRow("drop") << "drop" << QByteArray("droppedone two") << true;
    QTest::newRow("copy changes nothing") << "copy" << QByteArray("one two") << false;
    QTest::newRow("moving and selecting change nothing")
        << "select" << QByteArray("one two") << false;
    QTest::newRow("replace all finding nothing")
        << "replace all, no match" << QByteArray("one two") << false;
    // The empty result is a placeholder: the test replaces it with the full text it builds for
    // this row.
    QTest::newRow("typing refused at the limit") << "type when full" << QByteArray() << false;
}

void TestEditView::everyKindOfEditSetsTheModifiedFlag()
{
    QFETCH(QString, edit);
    QFETCH(QByteArray, result);
    QFETCH(bool, modified);
    Editor e;
    e.startAtEnd("one two");
    QsciScintilla& control = e.edit();
    const auto selectFirstWord = [&] { e.send(Sci::SCI_SETSEL, 0, 3); };
    if (edit == "type") {
        QTest::keyClicks(&control, "!!");
    } else if (edit == "enter") {
        QTest::keyClick(&control, Qt::Key_Return);
    } else if (edit == "backspace") {
        QTest::keyClick(&control, Qt::Key_Backspace);
    } else if (edit == "delete") {
        e.send(Sci::SCI_DOCUMENTSTART);
        QTest::keyClick(&control, Qt::Key_Delete);
    } else if (edit == "paste") {
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QVERIFY(e.run(ID_EDIT_PASTE));
    } else if (edit == "cut") {
        selectFirstWord();
        QVERIFY(e.run(ID_EDIT_CUT));
    } else if (edit == "undo") {
        QTest::keyClick(&control, Qt::Key_Backspace);
        // Cleared after the Backspace, so the flag found at the end can come only from the undo.
        e.doc->SetModifiedFlag(false);
        QVERIFY(e.run(ID_EDIT_UNDO));
    } else if (edit == "replace") {
        selectFirstWord();
        QVERIFY(AfxReplaceSelection(&control, QStringLiteral("1")));
    } else if (edit == "replace all") {
        // The return value is the number of replacements, so the row without a match expects 0 and
        // an untouched flag.
        QCOMPARE(AfxReplaceAll(&control, QStringLiteral("two"), QStringLiteral("2"), true), 1);
    } else if (edit == "replace all, no match") {
        QCOMPARE(AfxReplaceAll(&control, QStringLiteral("three"), QStringLiteral("3"), true), 0);
    } else if (edit == "drop") {
        // The test keeps ownership of the data, since the events just point to it. It must live
        // until the drop has been handled.
        auto* mime = new QMimeData;
        mime->setText(QStringLiteral("dropped"));
        // At the very start of the text.
        const QPointF at(0, 2);
        // A drop is accepted by stages, so enter, move and drop are sent in the order a real drag
        // has.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control.viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control.viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control.viewport(), &drop);
        delete mime;
    } else if (edit == "copy") {
        selectFirstWord();
        QVERIFY(e.run(ID_EDIT_COPY));
    } else if (edit == "select") {
        QTest::keyClick(&control, Qt::Key_Home);
        QTest::keyClick(&control, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(&control, Qt::Key_Left);
    } else if (edit == "type when full") {
        // Replaces the short text with one exactly as long as the limit, so a single typed letter
        // has no room.
        e.startAtEnd(filler(kLimit));
        result = e.bytes();
        QTest::keyClicks(&control, "x");
    }
    QCOMPARE(e.bytes(), result);
    QCOMPARE(e.doc->IsModified(), modified);
}

void TestEditView::accessibilityClientsAreServedOnlyWhileOneListens()
{
    Editor e;
    // The two notices that follow an insertion or a deletion. They are to be requested just while
    // an accessibility client is active, and the event mask shows whether they are.
    constexpr long after = Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT;
    // The switch holds for the whole process, so its state is remembered and set back at the end
    // for the tests that follow.
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(false);
    QCOMPARE(e.send(Sci::SCI_GETMODEVENTMASK) & after, 0L);
    // A plain editable widget, without the component's text interface that counts characters.
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&e.edit());
    QVERIFY(plain);
    QCOMPARE(plain->role(), QAccessible::EditableText);
    QVERIFY(!plain->textInterface());
    QAccessible::setActive(true);
    QCOMPARE(e.send(Sci::SCI_GETMODEVENTMASK) & after, after);
    // The interface is asked for again after each switch, because the kind handed out depends on
    // whether a client is active.
    QAccessibleInterface* full = QAccessible::queryAccessibleInterface(&e.edit());
    QVERIFY(full && full->textInterface());
    // Either way, a change marks the document modified once.
    e.startAtEnd("abc");
    QTest::keyClicks(&e.edit(), "d");
    QVERIFY(e.doc->IsModified());
    QAccessible::setActive(false);
    QCOMPARE(e.send(Sci::SCI_GETMODEVENTMASK) & after, 0L);
    QVERIFY(!QAccessible::queryAccessibleInterface(&e.edit())->textInterface());
    QAccessible::setActive(wasActive);
}

void TestEditView::editCommandsFollowTheirConditions()
{
    Editor e;
    e.startAtEnd("");
    // Text left over from another test or program would enable Paste.
    QApplication::clipboard()->clear();
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_SELECT_ALL, ID_EDIT_PASTE})
        QVERIFY2(!e.enabled(id), qPrintable(QString::number(id)));

    QTest::keyClicks(&e.edit(), "hello");
    QVERIFY(e.enabled(ID_EDIT_UNDO));
    QVERIFY(e.enabled(ID_EDIT_SELECT_ALL));
    // There is text now but no selection, so Cut and Copy stay off until Select All has run.
    QVERIFY(!e.enabled(ID_EDIT_CUT));
    QVERIFY(!e.enabled(ID_EDIT_COPY));

    QVERIFY(e.run(ID_EDIT_SELECT_ALL));
    QVERIFY(e.enabled(ID_EDIT_CUT) && e.enabled(ID_EDIT_COPY));
    QVERIFY(e.run(ID_EDIT_COPY));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
    QVERIFY(e.enabled(ID_EDIT_PASTE));

    QVERIFY(e.run(ID_EDIT_CUT));
    QVERIFY(e.bytes().isEmpty());
    QVERIFY(e.run(ID_EDIT_PASTE));
    // The second paste shows that pasting leaves the clipboard as it was and puts the caret behind
    // the pasted text.
    QVERIFY(e.run(ID_EDIT_PASTE));
    QCOMPARE(e.bytes(), QByteArray("hellohello"));
}

void TestEditView::keysAPlainEditLacksChangeNothing()
{
    Editor e;
    e.startAtEnd("Line One\r\nline two");
    // With the mixed-case text selected, a change of case, a duplicate or a deleted line would
    // show in the bytes. The keys below have such meanings in the component's default key
    // bindings, and they are sent straight to the edit control.
    e.send(Sci::SCI_SELECTALL);
    for (const QKeyCombination key :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_D),
          QKeyCombination(Qt::ControlModifier, Qt::Key_U),
          QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_U),
          QKeyCombination(Qt::ControlModifier, Qt::Key_L),
          QKeyCombination(Qt::ControlModifier, Qt::Key_T),
          QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L)})
        QTest::keyClick(&e.edit(), key.key(), key.keyboardModifiers());
    QCOMPARE(e.bytes(), QByteArray("Line One\r\nline two"));
    QVERIFY(!e.doc->IsModified());
    QCOMPARE(e.send(Sci::SCI_GETOVERTYPE), 0L);
    QTest::keyClick(&e.edit(), Qt::Key_Insert);
    QCOMPARE(e.send(Sci::SCI_GETOVERTYPE), 0L);
    // Alt and a letter is a menu's key.
    e.send(Sci::SCI_DOCUMENTEND);
    QTest::keyClick(&e.edit(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(e.bytes(), QByteArray("Line One\r\nline two"));
}

QTEST_MAIN(TestEditView)
#include "tst_editview.moc"
