// Documents with a line longer than the limit are coloured by the quick rule, which restyles
// only around each change; what it gives must always be what styling the text afresh gives.

#include "LoneEditor.h"
#include "common/TypeText.h"
#include "editor/JavaQuickStyler.h"
#include "editor/LongLineCount.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerjava.h>

#include <utility>

namespace {

using Sci = QsciScintillaBase;
// The longest line, in bytes without its break, that still counts as ordinary. A line of exactly
// this length keeps the usual lexer and one byte more brings in the quick rule, so the tests below
// work at this length and just past it.
constexpr long kLimit = CLongLineCount::kLimit;

// One letter a style, for tables that show where each token lies.
char letterOf(int style)
{
    switch (style) {
    case QsciLexerCPP::Default:
        return '.';
    case QsciLexerCPP::Comment:
        return 'c';
    case QsciLexerCPP::CommentLine:
        return 'l';
    case QsciLexerCPP::CommentDoc:
        return 'd';
    case QsciLexerCPP::CommentLineDoc:
        return 'm';
    case QsciLexerCPP::Number:
        return 'n';
    case QsciLexerCPP::Keyword:
        return 'k';
    case QsciLexerCPP::DoubleQuotedString:
        return 's';
    case QsciLexerCPP::SingleQuotedString:
        return 'q';
    case QsciLexerCPP::Operator:
        return 'o';
    case QsciLexerCPP::Identifier:
        return 'i';
    case QsciLexerCPP::UnclosedString:
        return 'u';
    // No table expects this letter, so a token in a style not listed above shows up as a failed
    // comparison.
    default:
        return '?';
    }
}

// Walks the text token by token, each call starting where the last token ended, and writes one
// letter for each byte, so a result lines up with its text column by column. A token has to end
// past its start, or the loop would not finish.
QByteArray quickStyles(const QByteArray& text)
{
    // Made only for its keyword list; the styling is done by the quick styler alone.
    QsciLexerJava java;
    const CJavaQuickStyler styler(java.keywords(1));
    QByteArray letters;
    for (qsizetype at = 0; at < text.size();) {
        const CJavaQuickStyler::Token token = styler.Next(text, at);
        letters += QByteArray(token.end - at, letterOf(token.style));
        at = token.end;
    }
    return letters;
}

// A long line of Java-like code, `size` bytes.
QByteArray longLine(qsizetype size)
{
    QByteArray line;
    while (line.size() < size)
        line += "int value = counter + 42; ";
    line.truncate(size);
    return line;
}

// The styles of the whole text, byte by byte.
QByteArray stylesOf(const Editor& e)
{
    const long length = e.send(Sci::SCI_GETLENGTH);
    QByteArray styled(2 * length + 2, '\0');
    e.edit().SendScintilla(Sci::SCI_GETSTYLEDTEXT, 0L, length, styled.data());
    QByteArray styles(length, '\0');
    for (qsizetype i = 0; i < length; ++i)
        styles[i] = styled[2 * i + 1];
    return styles;
}

// The styles of the whole text as they stand, and as a colouring of it from the start gives
// them; an incremental restyle is right when the two agree.
std::pair<QByteArray, QByteArray> keptAndFreshStyles(const Editor& e)
{
    // Has to be read before the next call, which colours the whole document again and overwrites
    // what the incremental restyle left. The document stays freshly coloured afterwards, so in a
    // series of edits each comparison judges the latest step alone.
    QByteArray kept = stylesOf(e);
    e.send(Sci::SCI_COLOURISE, 0, -1);
    return {kept, stylesOf(e)};
}

// Lets the queued lexer choice happen and the control paint (and so style) what it shows.
void settle(const Editor& e)
{
    // Events go first, so that the repaint below already works with the newly chosen lexer; the
    // other way round it would style with the old one.
    QCoreApplication::processEvents();
    e.edit().viewport()->repaint();
}

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds. The tests that need a control
// build their own Editor, so no text, style or undo step passes from one row to the next.
class TestLongLines : public QObject {
    Q_OBJECT
private slots:
    void quickStylesOfTokens_data();
    void quickStylesOfTokens();
    void longLinesInText_data();
    void longLinesInText();
    void lexerFollowsTheLongestLine_data();
    void lexerFollowsTheLongestLine();
    void editsKeepTheCount_data();
    void editsKeepTheCount();
    void restyleMatchesAFreshOne_data();
    void restyleMatchesAFreshOne();
    void typingKeepsBytesFlagAndUndo();
    void typingAsTheComponentDoes_data();
    void typingAsTheComponentDoes();
    void typingAtTheLengthLimit();
    void typingStepsAsideForOvertypeAndReadOnly_data();
    void typingStepsAsideForOvertypeAndReadOnly();
    void windowsOfOneDocumentStayInStep();
};

// Each row gives a text and one letter for each of its bytes. Escapes in the source count as the
// single byte they stand for.
void TestLongLines::quickStylesOfTokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("styles");
    QTest::newRow("statement") << QByteArray("int x = 42;") << QByteArray("kkk.i.o.nno");
    QTest::newRow("names") << QByteArray("$a_1 intx") << QByteArray("iiii.iiii");
    QTest::newRow("numbers") << QByteArray("1.5e-3f .5 0x1F") << QByteArray("nnnnnnn.nn.nnnn");
    // The comment's token takes in its line break: four bytes of comment and CR LF make six
    // letters, and the next line starts afresh.
    QTest::newRow("line comment") << QByteArray("a // b\r\nc") << QByteArray("i.lllllli");
    QTest::newRow("doc line comment") << QByteArray("/// b\nc") << QByteArray("mmmmmmi");
    QTest::newRow("block comment") << QByteArray("/* a */b") << QByteArray("ccccccci");
    QTest::newRow("doc comment") << QByteArray("/** a */ b") << QByteArray("dddddddd.i");
    // The second star both makes this a doc comment and closes it.
    QTest::newRow("empty doc comment") << QByteArray("/**/x") << QByteArray("ddddi");
    // The star of the opening pair cannot also serve to close the comment, so it runs to the end
    // of the text.
    QTest::newRow("slash star slash stays open") << QByteArray("/*/ x") << QByteArray("ccccc");
    QTest::newRow("string with escape") << QByteArray("\"a\\\"b\";") << QByteArray("sssssso");
    QTest::newRow("char") << QByteArray("'\\''+") << QByteArray("qqqqo");
    // An unclosed string also owns its line break, three bytes and two, but does not reach into
    // the next line.
    QTest::newRow("unclosed string ends at the line")
        << QByteArray("\"ab\r\nx") << QByteArray("uuuuui");
    QTest::newRow("annotation and division") << QByteArray("@A a/b") << QByteArray(".i.ioi");
}

void TestLongLines::quickStylesOfTokens()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, styles);
    QCOMPARE(quickStyles(text), styles);
}

// "before" and "after" are the bytes that already stand on the same line to the left and right of
// the text. They lengthen its first and last line, and a line counts when its length without the
// break exceeds the limit.
void TestLongLines::longLinesInText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long>("before");
    QTest::addColumn<long>("after");
    QTest::addColumn<long>("limit");
    QTest::addColumn<long>("count");
    // 1 + 4 + 1 = 6 is still within the limit; the next row makes it 7. With no break in the text,
    // one line takes both neighbours.
    QTest::newRow("no break, at the limit") << QByteArray("abcd") << 1L << 1L << 6L << 0L;
    QTest::newRow("no break, past the limit") << QByteArray("abcd") << 2L << 1L << 6L << 1L;
    QTest::newRow("first line joins what is before")
        << QByteArray("abc\nx") << 4L << 0L << 6L << 1L;
    QTest::newRow("last line joins what is after")
        << QByteArray("x\r\nabc") << 0L << 4L << 6L << 1L;
    // The lines are 1, 7, 6, 8 and 1 bytes long, so two are past 6. CR LF is one break, a lone CR
    // is one too, and neither adds to a length.
    QTest::newRow("lines between")
        << QByteArray("a\nabcdefg\nabcdef\r\nabcdefgh\rb") << 0L << 0L << 6L << 2L;
    // Three breaks make four lines, of 9, 0, 0 and 9 bytes.
    QTest::newRow("only breaks") << QByteArray("\r\n\n\r") << 9L << 9L << 6L << 2L;
    // Even an empty text joins its neighbours: 3 + 4 = 7 is past the limit.
    QTest::newRow("nothing") << QByteArray() << 3L << 4L << 6L << 1L;
}

void TestLongLines::longLinesInText()
{
    QFETCH(QByteArray, text);
    QFETCH(long, before);
    QFETCH(long, after);
    QFETCH(long, limit);
    QFETCH(long, count);
    QCOMPARE(CLongLineCount::LongLinesIn(text, before, after, limit), count);
}

void TestLongLines::lexerFollowsTheLongestLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("quick");
    const QByteArray at = longLine(kLimit);
    const QByteArray past = longLine(kLimit + 1);
    QTest::newRow("one line at the limit") << at << false;
    QTest::newRow("one line past the limit") << past << true;
    QTest::newRow("among short lines, CRLF") << "a;\r\n" + past + "\r\nb;\r\n" << true;
    QTest::newRow("at the limit among short lines") << "a;\r\n" + at + "\r\nb;" << false;
    // If a lone CR did not end a line, the two would run together into one far past the limit.
    QTest::newRow("lines ended by CR alone") << "a;\r" + at + "\r" + at << false;
    QTest::newRow("last of LF lines") << "a;\n" + past << true;
    // The size of the document does not matter: 32,000 bytes here, but in lines of six.
    QTest::newRow("short lines only") << QByteArray("int a;\r\nint b;\r\n").repeated(2000) << false;
}

void TestLongLines::lexerFollowsTheLongestLine()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, quick);
    Editor e;
    e.start(text);
    settle(e);
    QCOMPARE(e.view->IsColouringLongLines(), quick);
    // The two ways exclude each other: the Java lexer has to be attached exactly when the quick
    // rule is off.
    QCOMPARE(qobject_cast<QsciLexerJava*>(e.edit().lexer()) != nullptr, !quick);
    // Either way the keywords are coloured.
    QCOMPARE(int(e.send(Sci::SCI_GETSTYLEAT, ulong(text.indexOf("int")))),
             int(QsciLexerCPP::Keyword));
}

void TestLongLines::editsKeepTheCount_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>(
        "edit"); // "i<pos>:<text>", "d<pos>:<length>", "u" (undo), joined by "|"
    QTest::addColumn<bool>("quick");
    // A half is within the limit, but two of them joined make one or two bytes more than it,
    // depending on whether the limit is odd or even.
    const QByteArray half = longLine(kLimit / 2 + 1);
    const QByteArray past = longLine(kLimit + 1);
    const QByteArray at = longLine(kLimit);
    // The offset of the CR after the first half, so deleting two bytes there takes out the whole
    // break.
    const QByteArray joinAt = QByteArray::number(half.size());
    QTest::newRow("joining two halves") << half + "\r\n" + half << "d" + joinAt + ":2" << true;
    QTest::newRow("joining, then undo") << half + "\r\n" + half << "d" + joinAt + ":2|u" << false;
    QTest::newRow("typing past the limit") << at << QByteArray("i0:x") << true;
    QTest::newRow("typing past it, then undo") << at << QByteArray("i0:x|u") << false;
    // The line of limit + 1 bytes falls into 100 and limit - 99, both within the limit.
    QTest::newRow("typing a break into the long line") << past << QByteArray("i100:\r\n") << false;
    // Offset 2 lies between CR and LF, so the pair becomes two breaks with "x" on a line of its
    // own. The line at the limit must not gain that byte.
    QTest::newRow("typing between CR and LF") << "a\r\n" + at << QByteArray("i2:x") << false;
    QTest::newRow("deleting the long line")
        << "a\r\n" + past << "d3:" + QByteArray::number(past.size()) << false;
    QTest::newRow("deleting a byte of the long line") << past << QByteArray("d5:1") << false;
    QTest::newRow("deleting a byte, then undo") << past << QByteArray("d5:1|u") << true;
    QTest::newRow("pasting a long line") << QByteArray("a;\r\nb;") << "i4:" + past << true;
    // The CR left behind still ends the first line, so "a" does not join the one at the limit.
    QTest::newRow("deleting LF of CRLF keeps the lines")
        << "a\r\n" + at << QByteArray("d2:1") << false;
}

// Applies the steps one after another and looks at the flag at the end only. The count has to
// follow each change in both directions, undo included.
void TestLongLines::editsKeepTheCount()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, edit);
    QFETCH(bool, quick);
    Editor e;
    e.start(text);
    settle(e);
    for (const QByteArray& step : edit.split('|')) {
        if (step == "u") {
            e.send(Sci::SCI_UNDO);
        } else {
            // The first colon ends the position, so the text after it may hold colons itself:
            // "d3:2" gives position 3 and argument "2". A bar cannot be part of the text, as it
            // separates the steps.
            const qsizetype colon = step.indexOf(':');
            const long pos = step.mid(1, colon - 1).toLong();
            const QByteArray arg = step.mid(colon + 1);
            // The group makes each edit an undo step of its own, so that "u" takes back the last
            // edit and nothing before it.
            e.send(Sci::SCI_BEGINUNDOACTION);
            if (step[0] == 'i')
                e.edit().SendScintilla(Sci::SCI_INSERTTEXT, ulong(pos), arg.constData());
            else
                e.send(Sci::SCI_DELETERANGE, ulong(pos), arg.toLong());
            e.send(Sci::SCI_ENDUNDOACTION);
        }
        settle(e);
    }
    QCOMPARE(e.view->IsColouringLongLines(), quick);
}

void TestLongLines::restyleMatchesAFreshOne_data()
{
    // As in editsKeepTheCount, positions from the line end, and "t<pos>:<text>" typed as keys
    // with the caret there; "s" instead of "i" counts from the start.
    QTest::addColumn<QByteArray>("edit");
    // Counted back from the end as it is at each step, so this position moves along with what was
    // inserted there. A second step with the same number lands just behind the first one's text:
    // "in" and then "t " make "int ".
    const QByteArray mid = QByteArray::number(kLimit);
    QTest::newRow("typing at the end") << QByteArray("i0:a|i0:b|i0:;|i0:/");
    QTest::newRow("a comment opened and closed") << "i" + mid + ":/*|i0:*/";
    QTest::newRow("a line comment at the start") << QByteArray("s0://|s0:x");
    QTest::newRow("a string opened at the start") << QByteArray("s0:\"");
    QTest::newRow("a keyword made and unmade") << QByteArray("s3: |s3:x|d0:1");
    QTest::newRow("deleting a comment's start") << QByteArray("s0:/*x|s0:z|d0:1");
    // Leaves two limits' worth of bytes before the break and one after it, so the first line is
    // still long and the quick rule stays in use.
    QTest::newRow("a break in the middle") << "i" + mid + ":\r\n";
    QTest::newRow("undo of each") << QByteArray("s0:/*|u|i5:\"|u");
    QTest::newRow("typed at the end") << QByteArray("t0:a|t0:b|t0:;|t0:/|t0:/|t0:x");
    QTest::newRow("typed: a comment closed in the middle") << "s0:/*|t" + mid + ":*/";
    QTest::newRow("typed: a string opened and closed") << "t" + mid + ":\"|t" + mid + ":\"";
    QTest::newRow("typed: a keyword made") << "t" + mid + ":in|t" + mid + ":t ";
    // One byte further back than mid, which is just before the last byte of a text inserted at
    // mid. After "abc" with its quotes went in, this is the closing quote.
    const QByteArray past = QByteArray::number(kLimit + 1);
    const QByteArray past2 = QByteArray::number(kLimit + 2);
    QTest::newRow("a string's closing quote deleted") << "i" + mid + ":\"abc\"|d" + past + ":1";
    // Two bytes back from the end of the inserted comment stand its star and slash, so both go at
    // once and the comment runs on into the code behind it.
    QTest::newRow("a comment's end deleted") << "i" + mid + ":/* x */|d" + past2 + ":2";
    QTest::newRow("typed: inside a number") << QByteArray("t1:x|t1:.|t1:e|t1:+");
    QTest::newRow("typed: inside a keyword") << QByteArray("t23:x|t23: ");
    // The step goes between the CR and LF just inserted, turning one break into two.
    QTest::newRow("typed: between CR and LF") << "i" + mid + ":\r\n|t" + past + ":x";
    QTest::newRow("typed: a comment opened in the middle") << "t" + mid + ":/|t" + mid + ":*";
    QTest::newRow("typed: a slash before a star") << "i" + mid + ":*|t" + past + ":/";
    QTest::newRow("typed: an escape before a closing quote")
        << "i" + mid + ":'a'|t" + QByteArray::number(kLimit + 3) + ":\\";
    QTest::newRow("typed: a comment closed inside one") << "s0:/*|t" + mid + ":*|t" + mid + ":/";
    // The typed quote closes the string early, and the old closing quote then opens another, so
    // the change of style reaches beyond the byte typed.
    QTest::newRow("typed: a quote inside a string") << "i" + mid + ":\"ab\"|t" + past + ":\"";
}

void TestLongLines::restyleMatchesAFreshOne()
{
    QFETCH(QByteArray, edit);
    Editor e;
    // Three times the limit leaves room for the positions counted from the end and keeps a long
    // line even when a break splits the text.
    e.startAtEnd(longLine(kLimit * 3));
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    for (const QByteArray& step : edit.split('|')) {
        // Read anew for each step, because the steps before it changed the length from which
        // positions are counted back.
        const long length = e.send(Sci::SCI_GETLENGTH);
        if (step == "u") {
            e.send(Sci::SCI_UNDO);
        } else {
            const qsizetype colon = step.indexOf(':');
            long pos = step.mid(1, colon - 1).toLong();
            // "s" counts from the start, the others from the end.
            if (step[0] != 's')
                pos = length - pos;
            const QByteArray arg = step.mid(colon + 1);
            if (step[0] == 'd') {
                e.send(Sci::SCI_DELETERANGE, ulong(pos), arg.toLong());
            } else if (step[0] == 't') {
                // Keys go in at the caret, so it has to be moved first; the insert and delete
                // messages take their position as an argument.
                e.send(Sci::SCI_GOTOPOS, ulong(pos));
                typeText(&e.edit(), QString::fromUtf8(arg));
            } else {
                e.edit().SendScintilla(Sci::SCI_INSERTTEXT, ulong(pos), arg.constData());
            }
        }
        settle(e);
        settle(e);
        const auto [kept, fresh] = keptAndFreshStyles(e);
        QCOMPARE(fresh, kept);
    }
}

void TestLongLines::typingKeepsBytesFlagAndUndo()
{
    Editor e;
    const QByteArray text = longLine(kLimit * 2);
    e.startAtEnd(text);
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    QTest::keyClicks(&e.edit(), "ab");
    settle(e);
    QCOMPARE(e.bytes(), text + "ab");
    QVERIFY(e.doc->IsModified());
    // The old length is the offset of the first typed byte, so this checks that the new text got
    // its style and not only its bytes.
    QCOMPARE(int(e.send(Sci::SCI_GETSTYLEAT, ulong(text.size()))), int(QsciLexerCPP::Identifier));
    // One undo has to take back both letters: keys typed in a row form a single step.
    e.send(Sci::SCI_UNDO);
    QCOMPARE(e.bytes(), text);
}

// Gives the same keys to both ways of typing, so that the quick one is held to what the control
// does by itself: bytes, caret, selection, modified flag and undo.
void TestLongLines::typingAsTheComponentDoes_data()
{
    QTest::addColumn<qsizetype>("lineLength");
    QTest::addColumn<long>("caret");    // from the end
    QTest::addColumn<long>("selected"); // bytes before the caret
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("typed");
    // The same keys in a line at the limit (the component types them) and past it.
    for (const qsizetype length : {qsizetype(kLimit), qsizetype(kLimit + 1)}) {
        const QByteArray tag = length > kLimit ? "quick: " : "component: ";
        QTest::newRow(tag + "at the end")
            << length << 0L << 0L << QStringLiteral("ab c") << QByteArray("ab c");
        QTest::newRow(tag + "in the middle")
            << length << 100L << 0L << QStringLiteral("x;") << QByteArray("x;");
        // Two characters but five bytes, two and three, so the caret has to move on by bytes and
        // not by keys.
        QTest::newRow(tag + "not ASCII") << length << 0L << 0L << QStringLiteral("\u00E9\u20AC")
                                         << QByteArray("\xC3\xA9\xE2\x82\xAC");
        QTest::newRow(tag + "over a selection")
            << length << 0L << 3L << QStringLiteral("z") << QByteArray("z");
    }
}

void TestLongLines::typingAsTheComponentDoes()
{
    QFETCH(qsizetype, lineLength);
    QFETCH(long, caret);
    QFETCH(long, selected);
    QFETCH(QString, keys);
    QFETCH(QByteArray, typed);
    Editor e;
    const QByteArray text = longLine(lineLength);
    e.start(text);
    settle(e);
    QCOMPARE(e.view->IsColouringLongLines(), lineLength > kLimit);
    const long at = long(text.size()) - caret;
    // The anchor is set first and the caret second; with nothing selected both are the same. For
    // three bytes selected at the end of N, the range is N - 3 to N, and after typing "z" the
    // caret is at N - 2.
    e.send(Sci::SCI_SETSEL, ulong(at - selected), at);
    typeText(&e.edit(), keys);
    settle(e);
    const QByteArray expected = text.left(at - selected) + typed + text.mid(at);
    QCOMPARE(e.bytes(), expected);
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), at - selected + long(typed.size()));
    QVERIFY(e.send(Sci::SCI_GETSELECTIONEMPTY));
    QVERIFY(e.doc->IsModified());
    // The keys are one step to undo, and it comes back whole.
    e.send(Sci::SCI_UNDO);
    QCOMPARE(e.bytes(), text);
    e.send(Sci::SCI_REDO);
    QCOMPARE(e.bytes(), expected);
    // Asked again instead of taken from the row, since typing may carry the line across the limit:
    // "ab c" puts a line at the limit four bytes past it, and "z" over three bytes brings limit +
    // 1 down to limit - 1.
    if (e.view->IsColouringLongLines()) {
        settle(e);
        const auto [kept, fresh] = keptAndFreshStyles(e);
        QCOMPARE(fresh, kept);
    }
}

// With the text at its greatest length, a key must change nothing: not the bytes, not the modified
// flag, not the caret.
void TestLongLines::typingAtTheLengthLimit()
{
    Editor e;
    const QByteArray text = longLine(CEditView::kMaxText);
    e.startAtEnd(text);
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    QTest::keyClick(&e.edit(), Qt::Key_A);
    settle(e);
    QCOMPARE(e.bytes(), text);
    QVERIFY(!e.doc->IsModified());
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), long(text.size()));
}

void TestLongLines::windowsOfOneDocumentStayInStep()
{
    // Keys typed in either window restyle the text both show, and both follow its lines.
    Editor e;
    const QByteArray text = longLine(kLimit * 2);
    e.startAtEnd(text);
    settle(e);
    // A second view attached to the same document. It is deleted at the end of the test, while the
    // Editor that holds the document still exists.
    auto* second = new COrvalisView;
    e.doc->AddView(second);
    second->resize(400, 300);
    second->show();
    second->OnInitialUpdate();
    settle(e);
    QVERIFY(second->IsColouringLongLines());
    // Each window has its own caret: this one types near the start and the first at the end, so
    // the comment opened here is closed in the other window.
    second->GetEditCtrl().SendScintilla(Sci::SCI_GOTOPOS, 5);
    // Text and styles belong to the shared document, so they can be compared through the first
    // window whichever one took the keys.
    const auto typeAndCompare = [&](QWidget* target, const QString& keys) {
        typeText(target, keys);
        settle(e);
        settle(e);
        const auto [kept, fresh] = keptAndFreshStyles(e);
        QCOMPARE(fresh, kept);
    };
    typeAndCompare(&second->GetEditCtrl(), "/*");
    typeAndCompare(&e.edit(), "*/");
    // The two pairs were typed at different places and are separate steps: the first undo removes
    // the closing pair, the second the opening one.
    e.send(Sci::SCI_UNDO);
    e.send(Sci::SCI_UNDO);
    settle(e);
    QCOMPARE(e.bytes(), text);
    // Splits the line into two of exactly the limit, so both windows have to leave the quick rule,
    // though the change came through only one of them.
    e.edit().SendScintilla(Sci::SCI_INSERTTEXT, ulong(kLimit), "\r\n");
    settle(e);
    QVERIFY(!e.view->IsColouringLongLines());
    QVERIFY(!second->IsColouringLongLines());
    e.send(Sci::SCI_UNDO);
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    QVERIFY(second->IsColouringLongLines());
    delete second;
}

void TestLongLines::typingStepsAsideForOvertypeAndReadOnly_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QByteArray>("typed"); // what takes the place of the next byte
    QTest::newRow("overtype") << false << QByteArray("z");
    QTest::newRow("read-only") << true << QByteArray();
}

void TestLongLines::typingStepsAsideForOvertypeAndReadOnly()
{
    QFETCH(bool, readOnly);
    QFETCH(QByteArray, typed);
    Editor e;
    const QByteArray text = longLine(kLimit * 2);
    e.start(text);
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    const long at = 100;
    e.send(Sci::SCI_GOTOPOS, ulong(at));
    e.send(readOnly ? Sci::SCI_SETREADONLY : Sci::SCI_SETOVERTYPE, 1);
    typeText(&e.edit(), "z");
    settle(e);
    // Overtype replaces the byte at the caret and keeps the length: byte 100 is the "4" of a "42"
    // and becomes "z". A read-only document keeps its text and stays unmodified.
    const QByteArray expected = readOnly ? text : text.left(at) + typed + text.mid(at + 1);
    QCOMPARE(e.bytes(), expected);
    QCOMPARE(e.doc->IsModified(), !readOnly);
}

// Supplies a main function that creates the application and runs the slots. The class is declared
// in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestLongLines)
#include "tst_longlines.moc"
