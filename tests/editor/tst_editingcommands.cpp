// The commands of a programmer's editor beyond the plain edit control, each as the view runs it
// from its menu item or key: the text they leave, byte for byte (every line keeps its own line
// end), and that one undo takes each of them back whole.

#include "LoneEditor.h"
#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "platform/dialogs/FindState.h"
#include "platform/editing/Bookmarks.h"
#include "platform/editing/EditCommands.h"
#include "platform/editing/FindReplaceDialog.h"
#include "platform/editing/WordCompletion.h"
#include "platform/windows/StatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

using Sci = QsciScintillaBase;

// The text with the selection marked: '[' is the anchor, '|' the caret (both once at most; a
// caret alone is an empty selection, no mark at all puts it at the start).
struct Marked {
    // The document's text with the marks taken out. The two positions below are byte offsets into
    // it, not into the marked string.
    QByteArray bytes;
    long anchor = 0;
    long caret = 0;
};

// Takes the marks out one after the other, so each removal shifts what stands behind it. "a|b[c"
// gives the bytes "abc" with the caret at 1 and the anchor at 2, a selection made backwards. A '['
// or '|' that belongs to the text itself would be taken for a mark.
Marked unmark(QByteArray text)
{
    qsizetype anchor = text.indexOf('[');
    if (anchor >= 0)
        text.remove(anchor, 1);
    // Searched for after the '[' is gone, so a caret behind the anchor already has its final
    // offset.
    const qsizetype caret = text.indexOf('|');
    if (caret >= 0)
        text.remove(caret, 1);
    // An anchor behind the caret was measured while the '|' was still in the text and is one too
    // high: in "a|b[c" it was found at 3 and belongs at 2. Without a caret mark nothing was
    // removed (caret is -1), hence the second condition.
    if (anchor > caret && caret >= 0)
        --anchor;
    Marked m;
    m.bytes = text;
    m.caret = long(std::max<qsizetype>(caret, 0));
    // With no '[' the anchor falls on the caret, which makes the selection empty.
    m.anchor = anchor >= 0 ? long(anchor) : m.caret;
    return m;
}

// The text of every selection, one a line: the component's own selectedText() overruns its
// buffer on a rectangle.
QByteArray selectedBytes(const Editor& e)
{
    // A rectangle is held as one selection per line, so two lines of "bc" and "fg" come out as
    // "bc\nfg\n". An empty selection still adds its '\n', which keeps the count of lines visible
    // in the result.
    QByteArray text;
    for (long i = 0; i < e.send(Sci::SCI_GETSELECTIONS); ++i) {
        const long start = e.send(Sci::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i));
        const long end = e.send(Sci::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i));
        text += e.bytes().mid(start, end - start) + '\n';
    }
    return text;
}

// Loads the text without its marks, then selects. SCI_SETSEL takes the anchor first and the caret
// second, so the direction of the selection is kept as marked. It has to come after start(), since
// the offsets refer to the new text.
void startMarked(Editor& e, const QByteArray& text)
{
    const Marked m = unmark(text);
    e.start(m.bytes);
    e.send(Sci::SCI_SETSEL, static_cast<unsigned long>(m.anchor), m.caret);
}

} // namespace

// Most tests use a single Editor and drive it by command id; those about several windows, the
// status bar, captions or accelerators need a whole Workbench. The tests with a _data twin run
// once for each row, with init() and cleanup() around every row.
class TestEditingCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandIsOneUndoStep_data();
    void commandIsOneUndoStep();
    void commandsThatCannotRunChangeNothing_data();
    void commandsThatCannotRunChangeNothing();
    void aLineCommandPastTheLimitIsRefusedWhole();
    void duplicatingTheOnlyLineUsesTheTextsLineEnd();
    void toggleCommentKeepsTheCaretOrTheLines();

    void completionCandidates_data();
    void completionCandidates();
    void completionOfOneWordIsOneUndoStep();
    void completionChosenFromTheListIsOneUndoStep();

    void closingBraceTakesOneIndentBack_data();
    void closingBraceTakesOneIndentBack();

    void rectangularSelectionByKeysAndByAltDrag();
    void bookmarksToggleAndGoRound();
    void zoomBelongsToItsWindow();
    void whitespaceAndGuidesAreCheckedToggles();
    void foldingHidesABlockAndShowsItForACaret();

    void positionPaneShowsTheActiveWindowsCaret();
    void modifiedDocumentsCaptionsCarryAMark();
    void newKeysReachTheirCommands();

private:
    // Owned here: made in init() and deleted in cleanup(), so its count of beeps starts anew for
    // each test and each data row.
    ScriptedUi* m_ui = nullptr;
    // The interface that was in place before init(), given back in cleanup().
    CUserInterface* m_previous = nullptr;
};

// Puts the scripted interface in before the test body makes its editor or workbench, so that beeps
// are counted from the first command on.
void TestEditingCommands::init()
{
    m_ui = new ScriptedUi;
    m_previous = AfxSetUserInterface(m_ui);
}

// The previous interface goes back first and the scripted one is deleted after it; the other way
// round, the program would for a moment hold a pointer to a deleted object.
void TestEditingCommands::cleanup()
{
    AfxSetUserInterface(m_previous);
    delete m_ui;
}

// Each row is a command, the marked text before it and the plain text after it. Line ends are
// mixed on purpose: a command that rewrote them to one kind would still look right on screen but
// fail here.
void TestEditingCommands::commandIsOneUndoStep_data()
{
    QTest::addColumn<UINT>("command");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const UINT comment = ID_EDIT_TOGGLECOMMENT;
    const UINT duplicate = ID_EDIT_DUPLICATELINE;
    const UINT remove = ID_EDIT_DELETELINE;
    const UINT up = ID_EDIT_MOVELINEUP;
    const UINT down = ID_EDIT_MOVELINEDOWN;
    QTest::newRow("comment one line")
        << comment << QByteArray("a;\r\n  b|;\r\nc;") << QByteArray("a;\r\n  // b;\r\nc;");
    // The least indent of the lines with text, 2 here against 4 on the next, sets the column of
    // the comment marks. The blank line does not count towards it, and "c;" is left alone because
    // the selection ends at its very start.
    QTest::newRow("comment at the least indent, blank lines kept")
        << comment << QByteArray("[  a;\n\n    b;\n|c;") << QByteArray("  // a;\n\n  //   b;\nc;");
    // One blank after the slashes goes with them if there is one, so both "// a;" and "//b;" lose
    // just their mark. The indent before the slashes stays.
    QTest::newRow("uncomment") << comment << QByteArray("[// a;\r\n  //b;|")
                               << QByteArray("a;\r\n  b;");
    // A single uncommented line makes the whole selection count as code. The first line therefore
    // gets a second mark, which a later toggle can take off again without losing the original
    // comment.
    QTest::newRow("partly commented lines are commented")
        << comment << QByteArray("[// a;\nb;|") << QByteArray("// // a;\n// b;");
    QTest::newRow("duplicate CR LF line")
        << duplicate << QByteArray("a\r\nb|\r\nc") << QByteArray("a\r\nb\r\nb\r\nc");
    // The last line has no line end of its own, so one must be put between it and its copy. The CR
    // above it is used, and the text still ends without a line end.
    QTest::newRow("duplicate the last line with the line end above it")
        << duplicate << QByteArray("a\rb|") << QByteArray("a\rb\rb");
    QTest::newRow("duplicate the selected lines")
        << duplicate << QByteArray("[a\nb|\nc\n") << QByteArray("a\nb\na\nb\nc\n");
    QTest::newRow("delete a line") << remove << QByteArray("a\r\nb|\r\nc") << QByteArray("a\r\nc");
    // Taking out just the "c" would leave an empty last line behind. The CR LF in front goes as
    // well, while the LF after "a" is not touched.
    QTest::newRow("delete the last line and the line end before it")
        << remove << QByteArray("a\nb\r\nc|") << QByteArray("a\nb");
    QTest::newRow("delete the selected lines")
        << remove << QByteArray("a\n[b\nc|\nd") << QByteArray("a\nd");
    // Here "b" carries its LF up and "a" keeps its CR LF, so the bytes of both lines move as they
    // are.
    QTest::newRow("move up, each line with its own end")
        << up << QByteArray("a\r\nb|\nc") << QByteArray("b\na\r\nc");
    // The moved line has no end to bring along. The CR LF then stays between the two lines, and
    // the text ends without a line end as it did before.
    QTest::newRow("move the last line up") << up << QByteArray("a\r\nb|") << QByteArray("b\r\na");
    QTest::newRow("move down") << down << QByteArray("a|\nb\r\nc") << QByteArray("b\r\na\nc");
    QTest::newRow("move down past the last line")
        << down << QByteArray("x\r\na|\nb") << QByteArray("x\r\nb\na");
    // Both selected lines go as one block: "c\n" changes places with "a\nb\n".
    QTest::newRow("move selected lines down")
        << down << QByteArray("[a\nb|\nc\n") << QByteArray("c\na\nb\n");
}

// Runs the command, then undo, then redo, comparing bytes after each. A command that made its
// change in several undo steps would fail at the comparison after the single undo or at the check
// that nothing is left to undo.
void TestEditingCommands::commandIsOneUndoStep()
{
    QFETCH(UINT, command);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    Editor e;
    startMarked(e, before);
    QVERIFY(e.enabled(command));
    QVERIFY(e.run(command));
    QCOMPARE(e.bytes(), after);
    QVERIFY(e.doc->IsModified());
    // One undo gives the text back as it was, and nothing is left to undo.
    QVERIFY(e.run(ID_EDIT_UNDO));
    // The row's text still has its marks in it, so it is unmarked again for the comparison.
    QCOMPARE(e.bytes(), unmark(before).bytes);
    // This also needs start() to leave no undo step of its own for loading the text.
    QCOMPARE(e.send(Sci::SCI_CANUNDO), 0L);
    QVERIFY(e.run(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), after);
}

// Rows where the command has nothing to work on: no line above or below, only blank lines, no
// prefix before the caret, or a prefix that no other word begins with.
void TestEditingCommands::commandsThatCannotRunChangeNothing_data()
{
    QTest::addColumn<UINT>("command");
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("first line up") << ID_EDIT_MOVELINEUP << QByteArray("a|\nb");
    QTest::newRow("last line down") << ID_EDIT_MOVELINEDOWN << QByteArray("a\nb|");
    QTest::newRow("comment blank lines") << ID_EDIT_TOGGLECOMMENT << QByteArray("[  \n|");
    QTest::newRow("complete nothing typed") << ID_EDIT_COMPLETEWORD << QByteArray("abc |");
    QTest::newRow("complete a word no other continues")
        << ID_EDIT_COMPLETEWORD << QByteArray("abc xyz|");
}

// What run() returns is not looked at here; what counts is that the bytes and the modified flag
// stay as they were and that exactly one beep tells the user.
void TestEditingCommands::commandsThatCannotRunChangeNothing()
{
    QFETCH(UINT, command);
    QFETCH(QByteArray, before);
    Editor e;
    startMarked(e, before);
    e.run(command);
    QCOMPARE(e.bytes(), unmark(before).bytes);
    QVERIFY(!e.doc->IsModified());
    QCOMPARE(m_ui->beeps, 1);
}

void TestEditingCommands::aLineCommandPastTheLimitIsRefusedWhole()
{
    Editor e;
    e.view->SetLimitText(7);
    startMarked(e, "abc|\nd");
    QVERIFY(e.run(ID_EDIT_DUPLICATELINE)); // the command runs and beeps
    QCOMPARE(e.bytes(), QByteArray("abc\nd"));
    QCOMPARE(m_ui->beeps, 1);
    QVERIFY(e.run(ID_EDIT_TOGGLECOMMENT));
    QCOMPARE(e.bytes(), QByteArray("abc\nd"));
    // A refused command must not leave an empty undo step behind either.
    QCOMPARE(e.send(Sci::SCI_CANUNDO), 0L);
    // Within the limit the same commands go in.
    e.view->SetLimitText(8);
    // The three bytes of "// " bring the text to exactly 8, so a text as long as the limit is
    // still allowed.
    QVERIFY(e.run(ID_EDIT_TOGGLECOMMENT));
    QCOMPARE(e.bytes(), QByteArray("// abc\nd"));
}

// With no line end anywhere in the text there is none to copy from a neighbour, so the editor's
// own line end mode decides. The expected bytes are built from that mode instead of assuming one.
void TestEditingCommands::duplicatingTheOnlyLineUsesTheTextsLineEnd()
{
    Editor e;
    startMarked(e, "x|");
    const long mode = e.send(Sci::SCI_GETEOLMODE);
    const QByteArray eol = mode == Sci::SC_EOL_LF ? "\n" : mode == Sci::SC_EOL_CR ? "\r" : "\r\n";
    QVERIFY(e.run(ID_EDIT_DUPLICATELINE));
    QCOMPARE(e.bytes(), "x" + eol + "x");
    // Lines are counted from 0: the caret has gone to the copy, not stayed on the original.
    QCOMPARE(e.caretLine(), 1L);
}

// Without a selection the caret has to stay at the same character, though bytes come and go before
// it; with one, the selection has to go on covering the same lines.
void TestEditingCommands::toggleCommentKeepsTheCaretOrTheLines()
{
    Editor e;
    startMarked(e, "  int x|;\nint y;\n");
    QVERIFY(e.run(ID_EDIT_TOGGLECOMMENT));
    // The caret stood at 7, behind the x; the three bytes of "// " put in before it make that 10.
    // The second toggle brings it back to 7.
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), long(QByteArray("  // int x").size()));
    QVERIFY(e.send(Sci::SCI_GETSELECTIONEMPTY));
    QVERIFY(e.run(ID_EDIT_TOGGLECOMMENT));
    QCOMPARE(e.bytes(), QByteArray("  int x;\nint y;\n"));
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), long(QByteArray("  int x").size()));
    // A selection of lines stays on them, so a second toggle takes the comments back.
    startMarked(e, "[a;\nb|;\nc;\n");
    QVERIFY(e.run(ID_EDIT_TOGGLECOMMENT));
    QCOMPARE(e.bytes(), QByteArray("// a;\n// b;\nc;\n"));
    QVERIFY(e.run(ID_EDIT_TOGGLECOMMENT));
    QCOMPARE(e.bytes(), QByteArray("a;\nb;\nc;\n"));
}

// The candidate search works on plain bytes, so these rows need no editor. skipAt is -1 where the
// text has no word being typed.
void TestEditingCommands::completionCandidates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<int>("skipAt");
    QTest::addColumn<QList<QByteArray>>("words");
    // "co" is in the text but no longer than the prefix, so it offers nothing to add. "counter"
    // occurs twice and is listed once.
    QTest::newRow("sorted, each once, longer than the prefix")
        << QByteArray("count counter; co counter(country)") << QByteArray("co") << -1
        << QList<QByteArray>{"count", "counter", "country"};
    // "Value" differs from the prefix in its first letter's case and is not offered.
    QTest::newRow("case matters") << QByteArray("Value value valid") << QByteArray("va") << -1
                                  << QList<QByteArray>{"valid", "value"};
    QTest::newRow("names with _ $ and digits") << QByteArray("m_count $x1 m_c2") << QByteArray("m_")
                                               << -1 << QList<QByteArray>{"m_c2", "m_count"};
    QTest::newRow("the word being typed is left out")
        << QByteArray("abc ab") << QByteArray("ab") << 4 << QList<QByteArray>{"abc"};
    // The literal is split before the 'e' because a hex escape takes in all hex digits that
    // follow: "\x9fe" would be read as one escape.
    QTest::newRow("bytes beyond ASCII are letters")
        << QByteArray("gr\xc3\xb6\xc3\x9f"
                      "e gr")
        << QByteArray("gr") << 9
        << QList<QByteArray>{QByteArray("gr\xc3\xb6\xc3\x9f"
                                        "e")};
}

void TestEditingCommands::completionCandidates()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, prefix);
    QFETCH(int, skipAt);
    QFETCH(QList<QByteArray>, words);
    QCOMPARE(CWordCompletion::Candidates(text, prefix, skipAt), words);
}

// "counter" is the one word that goes on from "cou", so it is put in straight away, with no list
// to choose from. The caret ends up behind it, ready for more typing.
void TestEditingCommands::completionOfOneWordIsOneUndoStep()
{
    Editor e;
    startMarked(e, "int counter = 0;\ncou|");
    QVERIFY(e.enabled(ID_EDIT_COMPLETEWORD));
    QVERIFY(e.run(ID_EDIT_COMPLETEWORD));
    QCOMPARE(e.bytes(), QByteArray("int counter = 0;\ncounter"));
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), long(e.bytes().size()));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("int counter = 0;\ncou"));
    QCOMPARE(e.send(Sci::SCI_CANUNDO), 0L);
}

// Two words go on from "co", so the list opens and nothing is written until one is chosen.
void TestEditingCommands::completionChosenFromTheListIsOneUndoStep()
{
    Editor e;
    startMarked(e, "count counter\nco|");
    QVERIFY(e.run(ID_EDIT_COMPLETEWORD));
    QVERIFY(e.edit().isListActive());
    // The list starts at its first entry; Down and Enter choose the second.
    QTest::keyClick(&e.edit(), Qt::Key_Down);
    // While the list is open Enter takes the entry; no line end goes into the text, as the next
    // comparison shows.
    QTest::keyClick(&e.edit(), Qt::Key_Return);
    QCOMPARE(e.bytes(), QByteArray("count counter\ncounter"));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("count counter\nco"));
    QCOMPARE(e.send(Sci::SCI_CANUNDO), 0L);
}

// The caret is at the end of the text in all rows, and the indent is 4. Only a line with nothing
// but blanks before the caret is moved back.
void TestEditingCommands::closingBraceTakesOneIndentBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("four blanks") << QByteArray("{\n    |") << QByteArray("{\n}");
    QTest::newRow("eight blanks") << QByteArray("{\n        |") << QByteArray("{\n    }");
    // Six blanks go back to the stop at 4, not by a full four to 2.
    QTest::newRow("to the indent stop") << QByteArray("{\n      |") << QByteArray("{\n    }");
    QTest::newRow("a tab") << QByteArray("{\n\t\t|") << QByteArray("{\n\t}");
    QTest::newRow("after text, as typed") << QByteArray("{\n    x|") << QByteArray("{\n    x}");
    QTest::newRow("at the line start, as typed") << QByteArray("{\n|") << QByteArray("{\n}");
}

// The brace is sent as a key press, because the indent is taken back as part of typing; putting
// the text in by a message would not go the way a user's key does.
void TestEditingCommands::closingBraceTakesOneIndentBack()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    Editor e;
    // The indent is set explicitly so that the rows do not hang on the editor's default.
    e.send(Sci::SCI_SETINDENT, 4);
    startMarked(e, before);
    e.edit().setFocus();
    QTest::keyClick(&e.edit(), '}');
    QCOMPARE(e.bytes(), after);
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), long(after.size()));
    // Removing the blanks and typing the brace must be one step: a single undo brings back the
    // blanks too.
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), unmark(before).bytes);
    QCOMPARE(e.send(Sci::SCI_CANUNDO), 0L);
}

// Makes the same kind of selection by keys and by mouse, then checks the text of every line's
// part. No mark is given, so the caret starts at 0.
void TestEditingCommands::rectangularSelectionByKeysAndByAltDrag()
{
    Editor e;
    startMarked(e, "abcd\nefgh\nijkl\n");
    // Moved as the keys move it, so Down keeps the column.
    e.send(Sci::SCI_CHARRIGHT);
    e.edit().setFocus();
    // From column 1, Down takes in the second line and the two Rights widen both lines to column
    // 3: "bc" and "fg".
    QTest::keyClick(&e.edit(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&e.edit(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&e.edit(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(e.send(Sci::SCI_SELECTIONISRECTANGLE));
    QCOMPARE(selectedBytes(e), QByteArray("bc\nfg\n"));
    // Find offers the last text searched for, not the rectangle.
    CFindState state;
    state.m_strFind = QStringLiteral("last");
    QCOMPARE(CFindReplaceDialog::StartText(&e.edit(), state), QStringLiteral("last"));
    // Typing replaces the column on every line, as one change.
    QTest::keyClick(&e.edit(), Qt::Key_Delete);
    QCOMPARE(e.bytes(), QByteArray("ad\neh\nijkl\n"));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("abcd\nefgh\nijkl\n"));

    // Alt and a drag of the mouse select a rectangle too.
    e.send(Sci::SCI_GOTOPOS, 0);
    QWidget* area = e.edit().viewport();
    // Turns a text position into a point of the viewport. The messages take the position as their
    // second argument. The few pixels added move the point off the character's corner and into it.
    auto at = [&](long pos) {
        return QPoint(int(e.send(Sci::SCI_POINTXFROMPOSITION, 0, pos)) + 1,
                      int(e.send(Sci::SCI_POINTYFROMPOSITION, 0, pos)) + 2);
    };
    const QPoint from = at(1);
    // Each line is 5 bytes long with its LF, so 5 + 5 + 3 is column 3 of the third line. Together
    // with position 1 that spans columns 1 to 3 of three lines.
    const QPoint to = at(5 + 5 + 3);
    // Sends press, move and release straight to the viewport with Alt held throughout. The move
    // names no button as its cause but the left one as held down; the release names the left one
    // and has none held any more.
    auto drag = [&](const QPoint& from, const QPoint& to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, area->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(area, &press);
        QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::AltModifier);
        QApplication::sendEvent(area, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, area->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::AltModifier);
        QApplication::sendEvent(area, &release);
    };
    drag(from, to);
    QVERIFY(e.send(Sci::SCI_SELECTIONISRECTANGLE));
    QCOMPARE(selectedBytes(e), QByteArray("bc\nfg\njk\n"));
    // A click with Alt only puts the caret there.
    drag(at(7), at(7));
    // Position 7 is in front of the 'g' on the second line. Press and release at the same point
    // must leave an empty selection, not a rectangle without width.
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), 7L);
    QVERIFY(e.send(Sci::SCI_GETSELECTIONEMPTY));
}

void TestEditingCommands::bookmarksToggleAndGoRound()
{
    Editor e;
    startMarked(e, "a\nb\nc\nd|\ne");
    CBookmarks& marks = e.view->EditCommands().Bookmarks();
    // Accepts either result of run() as long as a refusal or a beep comes; the next line then
    // insists on the beep.
    QVERIFY(!e.run(ID_EDIT_NEXTBOOKMARK) || m_ui->beeps == 1); // none yet: a beep
    QCOMPARE(m_ui->beeps, 1);
    QVERIFY(e.run(ID_EDIT_TOGGLEBOOKMARK));
    e.send(Sci::SCI_GOTOLINE, 1);
    QVERIFY(e.run(ID_EDIT_TOGGLEBOOKMARK));
    QVERIFY(marks.HasBookmark(1) && marks.HasBookmark(3) && !marks.HasBookmark(2));
    QVERIFY(!e.doc->IsModified()); // bookmarks are no change of the text
    e.send(Sci::SCI_GOTOLINE, 2);
    QVERIFY(e.run(ID_EDIT_NEXTBOOKMARK));
    QCOMPARE(e.caretLine(), 3L);
    QVERIFY(e.run(ID_EDIT_NEXTBOOKMARK)); // round to the first
    QCOMPARE(e.caretLine(), 1L);
    QVERIFY(e.run(ID_EDIT_PREVBOOKMARK)); // round to the last
    QCOMPARE(e.caretLine(), 3L);
    QVERIFY(e.run(ID_EDIT_PREVBOOKMARK));
    QCOMPARE(e.caretLine(), 1L);
    QVERIFY(e.run(ID_EDIT_TOGGLEBOOKMARK));
    QVERIFY(!marks.HasBookmark(1));
    // A bookmark goes with its line when lines are inserted above it.
    e.send(Sci::SCI_DOCUMENTSTART);
    e.send(Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>("new\n"));
    QVERIFY(marks.HasBookmark(4) && !marks.HasBookmark(3));
}

// Opens a second window on the same document and zooms there. The frame sends its commands to the
// active view, so the test first makes sure that this is the second one.
void TestEditingCommands::zoomBelongsToItsWindow()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_NEW));
    auto* first = dynamic_cast<CEditView*>(doc->GetViews()[0]);
    auto* second = dynamic_cast<CEditView*>(doc->GetViews()[1]);
    QVERIFY(first && second);
    QCOMPARE(wb.frame()->MDIGetActive()->GetActiveView(), second);
    // Taken before any zoom, so that the margin can be compared both with the larger numbers and
    // after the reset.
    const long width = second->GetEditCtrl().SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL);
    QVERIFY(wb.frame()->SendCommand(ID_VIEW_ZOOMIN));
    QVERIFY(wb.frame()->SendCommand(ID_VIEW_ZOOMIN));
    QCOMPARE(second->GetEditCtrl().SendScintilla(Sci::SCI_GETZOOM), 2L);
    QCOMPARE(first->GetEditCtrl().SendScintilla(Sci::SCI_GETZOOM), 0L);
    // The numbers' margin grows with the zoomed numbers.
    QVERIFY(second->GetEditCtrl().SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL) > width);
    QVERIFY(wb.frame()->SendCommand(ID_VIEW_ZOOMOUT));
    QCOMPARE(second->GetEditCtrl().SendScintilla(Sci::SCI_GETZOOM), 1L);
    QVERIFY(wb.frame()->SendCommand(ID_VIEW_ZOOMRESET));
    QCOMPARE(second->GetEditCtrl().SendScintilla(Sci::SCI_GETZOOM), 0L);
    // The margin has to shrink again with the zoom, not just grow.
    QCOMPARE(second->GetEditCtrl().SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL), width);
}

// Each toggle is run twice, and the editor's state and the menu's check mark are compared at every
// step, so neither can drift from the other.
void TestEditingCommands::whitespaceAndGuidesAreCheckedToggles()
{
    Editor e;
    e.start("class A {\n\tint x;\n}\n");
    // The command, the message that reads its state, and the value that means off. A further
    // toggle of this kind needs just one more row.
    const struct {
        UINT id;
        unsigned get;
        long off;
    } toggles[] = {{ID_VIEW_WHITESPACE, Sci::SCI_GETVIEWWS, Sci::SCWS_INVISIBLE},
                   {ID_VIEW_INDENTGUIDES, Sci::SCI_GETINDENTATIONGUIDES, Sci::SC_IV_NONE}};
    for (const auto& toggle : toggles) {
        // Builds a fresh CCmdUI on each call, so the answer comes from the view's update handler
        // and not from an earlier state.
        auto checked = [&] {
            CCmdUI state(toggle.id);
            state.DoUpdate(e.view);
            return state.m_bEnabled && state.m_nCheck == 1;
        };
        QCOMPARE(e.send(toggle.get), toggle.off);
        QVERIFY(!checked());
        QVERIFY(e.run(toggle.id));
        // Any value other than off will do, since both settings have more than one way of being
        // on.
        QVERIFY(e.send(toggle.get) != toggle.off);
        QVERIFY(checked());
        QVERIFY(e.run(toggle.id));
        QCOMPARE(e.send(toggle.get), toggle.off);
    }
    QVERIFY(!e.doc->IsModified());
}

void TestEditingCommands::foldingHidesABlockAndShowsItForACaret()
{
    Editor e;
    e.start("class A {\n    void f() {\n        x();\n    }\n    /*\n     * c\n     */\n}\n");
    // The lexer styles, and so folds, what has been shown.
    e.send(Sci::SCI_COLOURISE, 0, -1);
    QVERIFY(e.send(Sci::SCI_GETFOLDLEVEL, 1) & Sci::SC_FOLDLEVELHEADERFLAG); // the method
    QVERIFY(e.send(Sci::SCI_GETFOLDLEVEL, 4) & Sci::SC_FOLDLEVELHEADERFLAG); // the comment
    e.send(Sci::SCI_FOLDLINE, 1, Sci::SC_FOLDACTION_CONTRACT);
    QVERIFY(!e.send(Sci::SCI_GETLINEVISIBLE, 2));
    // A caret taken into the folded block shows it: nothing is typed where nobody sees it.
    e.send(Sci::SCI_GOTOLINE, 2);
    e.send(Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>("y"));
    QVERIFY(e.send(Sci::SCI_GETLINEVISIBLE, 2));
}

// Follows the pane through typing, caret moves, a text too long for it, a resized frame and the
// closing of the last window.
void TestEditingCommands::positionPaneShowsTheActiveWindowsCaret()
{
    Workbench wb;
    CStatusBar& bar = wb.frame()->StatusBar();
    QLabel* pane = bar.RightPaneLabel(ID_INDICATOR_POSITION);
    QVERIFY(pane);
    QCOMPARE(bar.GetCount(), 6); // the six panes stay as they are
    const int width = pane->width();
    // Equal limits mean a fixed width, so the bar does not shift as the numbers change.
    QCOMPARE(pane->minimumWidth(), pane->maximumWidth());
    CDocument* doc = wb.newDocument();
    QsciScintilla& edit = Workbench::view(doc)->GetEditCtrl();
    Workbench::type(doc, "line one\r\n\t\xc3\xa4x");
    // The pane is read only after the waiting events have run, here and after each later caret
    // move.
    QCoreApplication::processEvents();
    // The column counts characters: the tab and the two bytes of the a with dots are one each.
    QCOMPARE(pane->text(), QStringLiteral("Ln 2, Col 4"));
    // Position 3 has three characters before it; columns are counted from 1, which makes it 4.
    edit.SendScintilla(Sci::SCI_GOTOPOS, 3);
    QCoreApplication::processEvents();
    QCOMPARE(pane->text(), QStringLiteral("Ln 1, Col 4"));
    long line = 0;
    long column = 0;
    // Gives the numbers as shown to the user, from 1, while the editor's own messages count lines
    // from 0.
    CEditCommands::CaretPosition(edit, line, column);
    QCOMPARE(line, 1L);
    QCOMPARE(column, 4L);
    QCOMPARE(CEditCommands::PositionText(1048576, 1048575),
             QStringLiteral("Ln 1048576, Col 1048575"));
    QCOMPARE(pane->width(), width);
    // Sized for common texts, so that the fixed panes keep their room at the frame's first
    // size; a longer text widens it, and it stays that wide as the caret comes back.
    const QString longest = CEditCommands::PositionText(1048576, 1048575);
    QVERIFY(pane->fontMetrics().horizontalAdvance(longest) > pane->contentsRect().width());
    bar.SetRightPaneText(ID_INDICATOR_POSITION, longest);
    QVERIFY(pane->fontMetrics().horizontalAdvance(longest) <= pane->contentsRect().width());
    const int widened = pane->width();
    QVERIFY(widened > width);
    edit.SendScintilla(Sci::SCI_GOTOPOS, 0);
    QCoreApplication::processEvents();
    QCOMPARE(pane->text(), QStringLiteral("Ln 1, Col 1"));
    QCOMPARE(pane->width(), widened);
    // The pane sits at the right end of the bar.
    wb.frame()->resize(1000, 600);
    QCoreApplication::processEvents();
    // The pane's right edge is mapped to the bar's coordinates; the 40 pixels leave room for
    // whatever the bar draws at its end.
    QVERIFY(pane->mapTo(&bar, QPoint(pane->width(), 0)).x() > bar.width() - 40);
    // With no document window left, it is empty.
    wb.frame()->SendCommand(ID_FILE_CLOSE);
    QCoreApplication::processEvents();
    QVERIFY(wb.windows().isEmpty());
    QCOMPARE(pane->text(), QString());
}

// Follows the child window's title from open through typing to save, and checks the saved bytes as
// well.
void TestEditingCommands::modifiedDocumentsCaptionsCarryAMark()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("B.java");
    QVERIFY(Workbench::writeFile(path, "class B {}\n"));
    Workbench wb;
    CDocument* doc = wb.open(path);
    QVERIFY(doc);
    QMdiSubWindow* window = wb.windows().front();
    QCOMPARE(window->windowTitle(), QStringLiteral("B.java"));
    Workbench::type(doc, "x");
    // Read without running events first, so the mark has to appear as soon as the text changes.
    QCOMPARE(window->windowTitle(), QStringLiteral("B.java *"));
    QCoreApplication::processEvents();
    // The main caption stays as it was.
    QCOMPARE(wb.frame()->windowTitle(), QStringLiteral("Orvalis - B.java"));
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));
    QCOMPARE(window->windowTitle(), QStringLiteral("B.java"));
    // The caret is at the start after opening, which is why the typed x comes before "class".
    QCOMPARE(Workbench::fileBytes(path), QByteArray("xclass B {}\n"));
}

// Hands key combinations to the frame's accelerator table and sees by their effect which command
// ran. The steps build on each other: each one starts from the text and caret the one before it
// left.
void TestEditingCommands::newKeysReachTheirCommands()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    QsciScintilla& edit = Workbench::view(doc)->GetEditCtrl();
    Workbench::type(doc, "a\nb");
    auto key = [&](Qt::KeyboardModifiers mods, Qt::Key k) {
        return wb.frame()->TranslateAccelerator(QKeyCombination(mods, k));
    };
    QVERIFY(key(Qt::ControlModifier, Qt::Key_D));
    QCOMPARE(Workbench::text(doc), QByteArray("a\nb\nb"));
    // The copy changes places with an equal line, so the text cannot show the move; the same key
    // is tried on differing lines further down.
    QVERIFY(key(Qt::AltModifier, Qt::Key_Up));
    QCOMPARE(Workbench::text(doc), QByteArray("a\nb\nb"));
    QVERIFY(key(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K));
    QCOMPARE(Workbench::text(doc), QByteArray("a\nb"));
    QVERIFY(key(Qt::ControlModifier, Qt::Key_Slash));
    QCOMPARE(Workbench::text(doc), QByteArray("a\n// b"));
    QVERIFY(key(Qt::AltModifier, Qt::Key_Up));
    QCOMPARE(Workbench::text(doc), QByteArray("// b\na"));
    QVERIFY(key(Qt::ControlModifier, Qt::Key_Equal));
    QCOMPARE(edit.SendScintilla(Sci::SCI_GETZOOM), 1L);
    QVERIFY(key(Qt::ControlModifier, Qt::Key_0));
    QCOMPARE(edit.SendScintilla(Sci::SCI_GETZOOM), 0L);
    QVERIFY(key(Qt::ControlModifier, Qt::Key_Minus));
    QCOMPARE(edit.SendScintilla(Sci::SCI_GETZOOM), -1L);
    QVERIFY(key(Qt::ControlModifier, Qt::Key_F2));
    QVERIFY(Workbench::view(doc)->EditCommands().Bookmarks().HasBookmark(0));
    edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    // From the last line the next bookmark is found by going round to the top. The caret is put at
    // the end again before the other direction is tried, or it would already stand on the mark.
    QVERIFY(key(Qt::AltModifier, Qt::Key_PageDown));
    QCOMPARE(edit.SendScintilla(Sci::SCI_GETCURRENTPOS), 0L);
    edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    QVERIFY(key(Qt::AltModifier, Qt::Key_PageUp));
    QCOMPARE(edit.SendScintilla(Sci::SCI_GETCURRENTPOS), 0L);
    edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    Workbench::type(doc, "\nmain(); ma");
    QVERIFY(key(Qt::ControlModifier, Qt::Key_Space));
    QCOMPARE(Workbench::text(doc), QByteArray("// b\na\nmain(); main"));
    Workbench::type(doc, "\n// ");
    QVERIFY(key(Qt::ControlModifier, Qt::Key_Space)); // nothing typed: a beep
    // One beep in all: none of the keys before this one was refused.
    QCOMPARE(m_ui->beeps, 1);
}

QTEST_MAIN(TestEditingCommands)
#include "tst_editingcommands.moc"
