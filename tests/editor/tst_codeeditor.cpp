// What the source view gives a programmer beyond a plain edit control: Java colours, line
// numbers, brace matching, Go To Line, Redo and their keys.

#include "LoneEditor.h"
#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "editor/GoToLineDlg.h"
#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/commands/CmdTarget.h"
#include "platform/editing/TextSearch.h"
#include "res/resource.h"
#include "settings/SettingsFile.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

using Sci = QsciScintillaBase;

// The styles of bytes [0, end) of the view's text.
QByteArray stylesUpTo(const Editor& e, long end)
{
    // The control is asked for one byte's style at a time, so index i of the result is the style
    // at position i and two views can be compared with a single QCOMPARE.
    QByteArray styles;
    for (long pos = 0; pos < end; ++pos)
        styles += char(e.send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    return styles;
}

// What the view shows of its text after a paint, against the styles that a view given the same
// text afresh and coloured whole has; both as far as the view has styled.
void compareWithFreshColours(const Editor& e)
{
    // Scintilla colours lazily, as far as painting needs it. The repaint happens at once, and
    // turning the event loop then lets work that was put off until later run before the styles are
    // read.
    e.edit().viewport()->repaint();
    QCoreApplication::processEvents();
    // Bytes from this position on have no settled style yet, so the comparison stops here. It must
    // still reach the caret, or the check could pass on next to nothing.
    const long styled = e.send(Sci::SCI_GETENDSTYLED);
    const long caret = e.send(Sci::SCI_GETCURRENTPOS);
    QVERIFY2(styled >= caret, "the caret's part of the text is shown uncoloured");
    Editor fresh;
    fresh.start(e.bytes());
    // The view chooses its lexer for the new text once the loop turns, as after an open.
    QCoreApplication::processEvents();
    // An end of -1 means the end of the text, so the fresh view is coloured throughout, whatever
    // its window shows. Note that a failing QCOMPARE here returns from this helper only, and the
    // calling test runs on, already marked as failed.
    fresh.send(Sci::SCI_COLOURISE, 0, -1);
    QCOMPARE(stylesUpTo(e, styled), stylesUpTo(fresh, styled));
}

// Finds a button by its object name, which has to be the control's id written in decimal. The
// dialog under test must name its widgets that way for the scripted answers to reach them.
QPushButton* button(QDialog* dialog, UINT id)
{
    return dialog->findChild<QPushButton*>(QString::number(id));
}

QLineEdit* lineField(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QString::number(IDC_LINE_NUMBER));
}

} // namespace

// Qt Test calls init and cleanup around every row of a data-driven test, so each row starts with a
// new scripted user interface and an empty queue of dialog answers. A slot whose name ends in
// _data supplies the rows for the slot of the same name without it.
class TestCodeEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void javaTextIsColoured_data();
    void javaTextIsColoured();
    void lineNumbersMarginFitsTheLineCount_data();
    void lineNumbersMarginFitsTheLineCount();
    void aLinePaintedAloneLooksAsInAWholePaint_data();
    void aLinePaintedAloneLooksAsInAWholePaint();
    void goToLineClampsToTheText_data();
    void goToLineClampsToTheText();
    void goToLineRefusesWhatIsNoNumber();
    void goToLineNeedsText();
    void redoTakesBackAnUndo();
    void replaceAllIsOneStepBothWays();
    void replaceAllShowsTheTextAsFreshlyColoured_data();
    void replaceAllShowsTheTextAsFreshlyColoured();
    void keysOfTheDocumentWindowGoToLineAndRedo();

private:
    // m_scope is built on the object that m_ui owns. Declared in this order, the scope is also
    // destroyed first if both are still set when the test object goes.
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    QTemporaryDir m_dir;
};

void TestCodeEditor::init()
{
    // The interface must exist before the scope that is given a reference to it.
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
    // The directory belongs to the test object, so the path stays the same for all rows and the
    // directory is removed when the run ends.
    g_strSettingsFile = m_dir.filePath("Orvalis.cfg");
}

void TestCodeEditor::cleanup()
{
    // Reverse of init: the scope goes while the interface it was given is still alive.
    m_scope.reset();
    m_ui.reset();
}

void TestCodeEditor::javaTextIsColoured_data()
{
    // The test looks up the first occurrence of a word and checks the style of its first byte
    // only. A new word must therefore occur first at the place that is meant, and may stop short
    // of the letters outside ASCII, as "caf does.
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("style");
    QTest::newRow("keyword") << QByteArray("class") << int(QsciLexerCPP::Keyword);
    QTest::newRow("type keyword") << QByteArray("int") << int(QsciLexerCPP::Keyword);
    QTest::newRow("line comment") << QByteArray("// Gr") << int(QsciLexerCPP::CommentLine);
    QTest::newRow("doc comment") << QByteArray("/** doc") << int(QsciLexerCPP::CommentDoc);
    QTest::newRow("string") << QByteArray("\"caf") << int(QsciLexerCPP::DoubleQuotedString);
    QTest::newRow("character") << QByteArray("'x'") << int(QsciLexerCPP::SingleQuotedString);
    QTest::newRow("number") << QByteArray("42") << int(QsciLexerCPP::Number);
    QTest::newRow("name") << QByteArray("Hello") << int(QsciLexerCPP::Identifier);
}

void TestCodeEditor::javaTextIsColoured()
{
    QFETCH(QByteArray, word);
    QFETCH(int, style);
    Editor e;
    QVERIFY(qobject_cast<QsciLexerJava*>(e.edit().lexer()));
    // With the sloppy kind, a brace is matched whether it stands just before or just after the
    // caret.
    QCOMPARE(e.edit().braceMatching(), QsciScintilla::SloppyBraceMatch);
    // The literal is split after \x9F because a hex escape swallows every hex digit that follows,
    // and the e would become part of it. The letters outside ASCII take two bytes each, which does
    // no harm to the lookup, since both indexOf and Scintilla positions count bytes.
    const QByteArray text = "/** doc */\r\nclass Hello { // Gr\xC3\xBC\xC3\x9F"
                            "e\r\n"
                            "    int n = 42; char c = 'x'; String s = \"caf\xC3\xA9\";\r\n}\r\n";
    e.start(text);
    e.send(Sci::SCI_COLOURISE, 0, -1);
    const qsizetype at = text.indexOf(word);
    QVERIFY(at >= 0);
    QCOMPARE(int(e.send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at))), style);
    // Told apart by colour, not only by style number.
    if (style != QsciLexerCPP::Identifier)
        QVERIFY(e.edit().lexer()->color(style) !=
                e.edit().lexer()->color(QsciLexerCPP::Identifier));
}

void TestCodeEditor::lineNumbersMarginFitsTheLineCount_data()
{
    // The margin has room for one digit more than the line count has: 9 lines give two digits, 10
    // give three and 12345 give six.
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("widest"); // what the margin has room for
    QTest::newRow("empty text") << 1 << "99";
    QTest::newRow("9 lines") << 9 << "99";
    QTest::newRow("10 lines") << 10 << "999";
    QTest::newRow("100 lines") << 100 << "9999";
    QTest::newRow("12345 lines") << 12345 << "999999";
}

void TestCodeEditor::lineNumbersMarginFitsTheLineCount()
{
    QFETCH(int, lines);
    QFETCH(QString, widest);
    Editor e;
    QByteArray text;
    // Counting starts at 1 because text that ends in a line break has one line more than it has
    // breaks. For 10 lines the loop adds nine breaks, and for 1 line the text stays empty.
    for (int i = 1; i < lines; ++i)
        text += "x;\r\n";
    e.start(text);
    QCOMPARE(e.send(Sci::SCI_GETLINECOUNT), long(lines));
    QCOMPARE(e.send(Sci::SCI_GETMARGINTYPEN, 0), long(Sci::SC_MARGIN_NUMBER));
    // Measured in the line number style, since that style's font decides how wide the digits are.
    // The margin is then compared for the exact width, without tolerance.
    const auto width = [&](const QString& digits) {
        return e.edit().SendScintilla(Sci::SCI_TEXTWIDTH,
                                      static_cast<unsigned long>(Sci::STYLE_LINENUMBER),
                                      digits.toLatin1().constData());
    };
    QCOMPARE(e.send(Sci::SCI_GETMARGINWIDTHN, 0), width(widest));
    // Beside the numbers the bookmarks' margin and the fold margin; the other margins stay
    // closed.
    QVERIFY(e.send(Sci::SCI_GETMARGINWIDTHN, 1) > 0);
    QVERIFY(e.send(Sci::SCI_GETMARGINWIDTHN, 2) > 0);
    QCOMPARE(int(e.send(Sci::SCI_GETMARGINMASKN, 2)), int(Sci::SC_MASK_FOLDERS));
    for (unsigned long margin = 3; margin < 5; ++margin)
        QCOMPARE(e.send(Sci::SCI_GETMARGINWIDTHN, margin), 0L);
    // A line more grows the margin when it takes a digit more, and a line less shrinks it back.
    e.send(Sci::SCI_DOCUMENTEND);
    // From 9 lines this makes 10, and the expected width goes from 99 to 999. From 10 it makes 11,
    // with no digit more, and the width must stay as it is.
    QTest::keyClick(&e.edit(), Qt::Key_Return);
    const QString grown =
        QString::number(lines + 1).size() > QString::number(lines).size() ? widest + "9" : widest;
    // A typed change is followed up once it is made, before the next paint.
    QTRY_COMPARE(e.send(Sci::SCI_GETMARGINWIDTHN, 0), width(grown));
    // Unlike the typed change, this one is checked without waiting: the margin must have its old
    // width by the time the command returns.
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.send(Sci::SCI_GETMARGINWIDTHN, 0), width(widest));
}

void TestCodeEditor::aLinePaintedAloneLooksAsInAWholePaint_data()
{
    // A changed line, and the caret's line at each blink, is painted from one pixel left of
    // the text, in the gap after the margins; what that paint leaves must be what a paint of
    // the whole window shows there.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("count");    // lines painted together
    QTest::addColumn<int>("scrolled"); // pixels scrolled sideways
    const QByteArray text("package a;\r\n\r\n    @Override int f() { return 1; }\r\n"
                          "\tint g;\r\n}\r\njob();\r\n\r\n");
    QTest::newRow("empty line") << text << 1 << 1 << 0;
    QTest::newRow("indented by blanks") << text << 2 << 1 << 0;
    QTest::newRow("indented by a tab") << text << 3 << 1 << 0;
    QTest::newRow("text from the first column") << text << 0 << 1 << 0;
    QTest::newRow("a brace in the first column") << text << 4 << 1 << 0;
    QTest::newRow("a glyph that may overhang") << text << 5 << 1 << 0;
    QTest::newRow("last line, empty") << text << 7 << 1 << 0;
    QTest::newRow("below the text") << text << 9 << 1 << 0;
    QTest::newRow("blank and text lines together") << text << 1 << 3 << 0;
    QTest::newRow("the last lines and below the text together") << text << 6 << 3 << 0;
    QTest::newRow("scrolled sideways") << text << 2 << 1 << 8;
}

void TestCodeEditor::aLinePaintedAloneLooksAsInAWholePaint()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(int, count);
    QFETCH(int, scrolled);
    Editor e;
    // The window has to be on screen before its margins, line height and viewport size are
    // measured.
    QVERIFY(QTest::qWaitForWindowExposed(e.view));
    e.start(text);
    QsciScintilla& edit = e.edit();
    // A steady caret, on a line of its own, and a background of the window that differs from
    // the text's, so that a pixel nobody paints shows.
    e.send(Sci::SCI_SETCARETPERIOD, 0);
    e.send(Sci::SCI_GOTOLINE, 2);
    QPalette palette = edit.viewport()->palette();
    palette.setColor(QPalette::Base, Qt::magenta);
    palette.setColor(QPalette::Window, Qt::magenta);
    edit.viewport()->setPalette(palette);
    e.send(Sci::SCI_SETXOFFSET, static_cast<unsigned long>(scrolled));
    QTest::qWait(20);
    // The text begins after the five margins and the blank gap that SCI_GETMARGINLEFT gives, so
    // textStart - 1 is the gap's last column.
    long textStart = e.send(Sci::SCI_GETMARGINLEFT);
    for (unsigned long margin = 0; margin < 5; ++margin)
        textStart += e.send(Sci::SCI_GETMARGINWIDTHN, margin);
    // Without a gap the column left of the text would belong to a margin, and the test would look
    // at the wrong thing.
    QVERIFY(e.send(Sci::SCI_GETMARGINLEFT) > 0);
    QVERIFY(e.send(Sci::SCI_GETMARGINWIDTHN, 0) > 0);
    const int height = int(e.send(Sci::SCI_TEXTHEIGHT, 0));
    QWidget* viewport = edit.viewport();
    const QRect area(int(textStart) - 1, line * height, viewport->width() - int(textStart) + 1,
                     count * height);
    // Rows below the text need a window tall enough to show them; a smaller one fails here and not
    // in the pixel loop.
    QVERIFY(viewport->rect().contains(area));

    // The area painted alone over a sheet of another colour, and the whole window painted.
    QImage whole(viewport->size(), QImage::Format_RGB32);
    whole.fill(Qt::green);
    viewport->render(&whole);
    QImage alone(viewport->size(), QImage::Format_RGB32);
    alone.fill(Qt::green);
    // Rendering puts the region's top left corner at the given offset. Passing the area's own
    // corner keeps every pixel at the same coordinates in both images, and a pixel left unpainted
    // stays green.
    viewport->render(&alone, area.topLeft(), QRegion(area));
    // QRect's bottom and right are the last pixels inside it, hence <=. Equal images alone would
    // not do, as both paints could leave the window's magenta in the gap; the check after the loop
    // rules that out for the area's first pixel.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (alone.pixel(x, y) != whole.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }
    }
    // The gap's column shows the text's background, not the window's.
    QVERIFY(QColor(alone.pixel(area.left(), area.top())) != QColor(Qt::magenta));
}

void TestCodeEditor::goToLineClampsToTheText_data()
{
    // The text has five lines, so 4 is the highest index. Twenty nines do not fit into 64 bits,
    // and a number that overflows must still count as past the end and not be refused as no
    // number.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<long>("line"); // counted from 0, as the control does
    QTest::newRow("0 is the first line") << "0" << 0L;
    QTest::newRow("1") << "1" << 0L;
    QTest::newRow("a middle line") << "3" << 2L;
    QTest::newRow("the last line") << "5" << 4L;
    QTest::newRow("past the end") << "6" << 4L;
    QTest::newRow("far past the end") << "99999999999999999999" << 4L;
    QTest::newRow("with blanks") << " 2 " << 1L;
}

void TestCodeEditor::goToLineClampsToTheText()
{
    QFETCH(QString, typed);
    QFETCH(long, line);
    Editor e;
    e.start("one\r\ntwo\r\nthree\r\nfour\r\nfive");
    e.send(Sci::SCI_GOTOLINE, 3);
    QString shown;
    QString title;
    // Queued before the command runs, because the command opens the dialog and does not return
    // until it is closed. The references to the locals stay valid for that reason. An empty queue
    // afterwards proves that the dialog did come up.
    m_ui->modalAnswers.enqueue([&](QDialog* w) {
        title = w->windowTitle();
        shown = lineField(w)->text();
        lineField(w)->setText(typed);
        button(w, IDOK)->click();
        return w->result();
    });
    QVERIFY(e.enabled(ID_EDIT_GOTOLINE));
    QVERIFY(e.run(ID_EDIT_GOTOLINE));
    QVERIFY(m_ui->modalAnswers.isEmpty());
    QCOMPARE(title, QStringLiteral("Go To Line"));
    QCOMPARE(shown, QStringLiteral("4")); // the caret's line to begin with
    QCOMPARE(e.caretLine(), line);
    // The caret must stand at the start of the line, not merely somewhere on it.
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), e.send(Sci::SCI_POSITIONFROMLINE, line));
    QCOMPARE(m_ui->beeps, 0);
    QVERIFY(!e.doc->IsModified());
}

void TestCodeEditor::goToLineRefusesWhatIsNoNumber()
{
    Editor e;
    e.start("a\r\nb\r\nc");
    e.send(Sci::SCI_GOTOLINE, 1);
    bool stayedOpen = false;
    m_ui->modalAnswers.enqueue([&](QDialog* w) {
        // Word, empty text, negative number and fraction are tried in one dialog, which has to
        // stay usable after each refusal. Every one is to give a beep, hence the four counted
        // below.
        for (const QString& text : {QStringLiteral("two"), QStringLiteral(""), QStringLiteral("-1"),
                                    QStringLiteral("1.5")}) {
            lineField(w)->setText(text);
            button(w, IDOK)->click();
        }
        // Read before Cancel ends the dialog: a result still at 0 shows that none of the OK clicks
        // was accepted.
        stayedOpen = w->result() == 0;
        button(w, IDCANCEL)->click();
        return w->result();
    });
    QVERIFY(e.run(ID_EDIT_GOTOLINE));
    QVERIFY(stayedOpen);
    QCOMPARE(m_ui->beeps, 4);
    QCOMPARE(e.caretLine(), 1L);
    // The result counts from 1 and does not drop below it, even with 0 as the second argument.
    QCOMPARE(CGoToLineDlg::LineFromText(QStringLiteral("7"), 0), 1);
}

void TestCodeEditor::goToLineNeedsText()
{
    Editor e;
    QVERIFY(!e.enabled(ID_EDIT_GOTOLINE));
    // One typed character is enough to make the command available.
    QTest::keyClicks(&e.edit(), "x");
    QVERIFY(e.enabled(ID_EDIT_GOTOLINE));
}

void TestCodeEditor::redoTakesBackAnUndo()
{
    Editor e;
    e.start("one");
    e.send(Sci::SCI_DOCUMENTEND);
    QVERIFY(!e.enabled(ID_EDIT_REDO));
    // Two steps: the typing, then the line break.
    QTest::keyClicks(&e.edit(), " two");
    QTest::keyClick(&e.edit(), Qt::Key_Return);
    QVERIFY(!e.enabled(ID_EDIT_REDO));

    // The first undo takes back only the line break and the second all four typed characters
    // together. After that nothing is left to undo, so the text given to start is no undo step
    // itself.
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("one two"));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("one"));
    QVERIFY(!e.enabled(ID_EDIT_UNDO));
    QVERIFY(e.enabled(ID_EDIT_REDO));

    // Cleared here so that the flag checked after the redo can only have been set by the redo.
    e.doc->SetModifiedFlag(false);
    QVERIFY(e.run(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), QByteArray("one two"));
    QVERIFY(e.doc->IsModified());
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("one"));
    QVERIFY(e.run(ID_EDIT_REDO));
    QVERIFY(e.run(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), QByteArray("one two\n"));
    QVERIFY(!e.enabled(ID_EDIT_REDO));

    // New typing after an undo leaves nothing to redo.
    QVERIFY(e.run(ID_EDIT_UNDO));
    // The undo before this took the line break back and left it as the one step to redo. Typing
    // now drops that step, and the text becomes "one two!" with no break.
    QTest::keyClicks(&e.edit(), "!");
    QVERIFY(!e.enabled(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), QByteArray("one two!"));
    QVERIFY(e.doc->IsModified());
}

void TestCodeEditor::replaceAllIsOneStepBothWays()
{
    Editor e;
    const QByteArray text = "int a = a + a;\r\na++;";
    e.start(text);
    // The a in "int a", the two in the sum and the one before ++ make four. That a single undo
    // then leaves nothing to undo shows that they form one step.
    QCOMPARE(AfxReplaceAll(&e.edit(), QStringLiteral("a"), QStringLiteral("count"), true), 4);
    const QByteArray replaced = e.bytes();
    QCOMPARE(replaced, QByteArray("int count = count + count;\r\ncount++;"));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), text);
    QVERIFY(!e.enabled(ID_EDIT_UNDO));
    QVERIFY(e.run(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), replaced);
    QVERIFY(!e.enabled(ID_EDIT_REDO));
}

void TestCodeEditor::replaceAllShowsTheTextAsFreshlyColoured_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("result");
    // Each block holds "total" four times: in the doc comment, as a name, in the line comment and
    // in the string. Twenty blocks give the 80 of the rows below, while "0;" and "so far" occur
    // once a block, which gives 20.
    const QByteArray block = "    /** the total so far */\r\n"
                             "    int total = 0; // the total\r\n"
                             "    String name = \"total\";\r\n";
    // Two hundred lines without a match keep the blocks far apart, so most replacements fall well
    // outside what the window shows.
    const QByteArray filler = QByteArray("    int other = 1;\r\n").repeated(200);
    const QByteArray many = "class A {\r\n" + (block + filler).repeated(20) + "}\r\n";
    QTest::newRow("in code, comments and strings, growing")
        << many << "total"
        << "subtotal" << 80 << QByteArray(many).replace("total", "subtotal");
    QTest::newRow("shrinking") << many << "total"
                               << "t" << 80 << QByteArray(many).replace("total", "t");
    QTest::newRow("to nothing") << many << "total"
                                << "" << 80 << QByteArray(many).replace("total", "");
    // The colours after the first match change to its end: every line below it is a comment.
    QTest::newRow("a replacement that opens a comment")
        << many << "0;"
        << "0; /*" << 20 << QByteArray(many).replace("0;", "0; /*");
    QTest::newRow("a replacement that closes the comment it was in")
        << many << "so far"
        << "*/ int x; /*" << 20 << QByteArray(many).replace("so far", "*/ int x; /*");
    // One match before the repeated part, 3000 in it and one in the string make 3002, all in a
    // single line of more than 69000 bytes.
    const QByteArray longLine = "class B { int total = 1; " +
                                QByteArray("int n = 2; /* total */ ").repeated(3000) +
                                "String s = \"total\"; }\r\n";
    QTest::newRow("in a line too long for the Java lexer")
        << longLine << "total"
        << "sum" << 3002 << QByteArray(longLine).replace("total", "sum");
    // All lines become one, so the first block's // has no line end left to stop it.
    QTest::newRow("line breaks into blanks")
        << many << "\r\n"
        << "  " << int(many.count("\r\n")) << QByteArray(many).replace("\r\n", "  ");
}

// Replace All in the source view: the replacements counted, the caret after the last one and in
// view, the text shown in the colours it would have if opened afresh, and one undo back to the
// bytes it had, shown as they were.
void TestCodeEditor::replaceAllShowsTheTextAsFreshlyColoured()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(int, count);
    QFETCH(QByteArray, result);
    Editor e;
    e.start(text);
    // Checked before the replacement too, so that a difference found later comes from the
    // replacement and not from the way the text was opened.
    compareWithFreshColours(e);
    QCOMPARE(AfxReplaceAll(&e.edit(), find, replace, true), count);
    QCOMPARE(e.bytes(), result);
    const QByteArray last = find.toUtf8();
    // The end of the last match in the old text, moved by what all replacements added or took
    // away, the last one included. From "total" to "subtotal" that is 80 * 3 = 240 bytes further
    // on, and to nothing 80 * 5 = 400 bytes back.
    const long after = long(text.lastIndexOf(last) + last.size()) +
                       long(count) * (long(replace.toUtf8().size()) - long(last.size()));
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), after);
    // Anchor and caret at the same place mean that nothing is left selected.
    QCOMPARE(e.send(Sci::SCI_GETANCHOR), after);
    QCoreApplication::processEvents();
    const long caretLine = e.caretLine();
    const long firstShown = e.send(Sci::SCI_GETFIRSTVISIBLELINE);
    // A text line is compared with a display line here, which works as long as no lines are folded
    // or wrapped.
    QVERIFY(caretLine >= firstShown && caretLine < firstShown + e.send(Sci::SCI_LINESONSCREEN));
    compareWithFreshColours(e);
    QVERIFY(e.doc->IsModified());
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), text);
    QVERIFY(!e.enabled(ID_EDIT_UNDO));
    compareWithFreshColours(e);
}

void TestCodeEditor::keysOfTheDocumentWindowGoToLineAndRedo()
{
    Workbench wb;
    QVERIFY(wb.started());
    CDocument* doc = wb.newDocument();
    // Key shortcuts are only acted on in the active window, so the test waits for that before it
    // presses any.
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    QsciScintilla& edit = Workbench::view(doc)->GetEditCtrl();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        // The focus is looked up anew for each key, so that the key goes where a user's would; the
        // frame takes it when no widget has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : wb.frame(), key, mods);
    };
    QTest::keyClicks(&edit, "ab");
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Workbench::text(doc), QByteArray());
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Workbench::text(doc), QByteArray("ab"));
    // Undone once more so that the second key for redo, Ctrl+Shift+Z, also starts from the empty
    // text.
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Workbench::text(doc), QByteArray("ab"));

    // The answer only closes the dialog again. That it was taken from the queue is the proof that
    // Ctrl+G opened one.
    m_ui->modalAnswers.enqueue([](QDialog* w) {
        button(w, IDCANCEL)->click();
        return w->result();
    });
    press(Qt::Key_G, Qt::ControlModifier);
    QVERIFY(m_ui->modalAnswers.isEmpty());
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
