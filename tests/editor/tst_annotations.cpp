// Java annotations in a colour of their own: which bytes carry the annotation indicator, on the
// lines a window shows, in every window of a document.

#include "common/ScriptedUi.h"
#include "editor/JavaAnnotations.h"
#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrintLayout.h"
#include "settings/SettingsFile.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

using Sci = QsciScintillaBase;
// SendScintilla takes the argument after the message as an unsigned long, so the indicator's
// number is converted once here.
constexpr auto kIndicator = static_cast<unsigned long>(CJavaAnnotations::kIndicator);

// The byte ranges that carry the indicator, as "start-end" in order.
QStringList annotated(const QsciScintilla& edit)
{
    // Walks the text run by run: SCI_INDICATOREND gives the end of the run holding pos, whether
    // that run is marked or not. For "@Override\r\npublic" with the annotation marked, the run 0
    // to 9 is recorded as "0-9", and the next one, from 9 on, has the value 0 and is passed over.
    // Two marked runs that touch would come out as one range.
    QStringList ranges;
    const long length = edit.SendScintilla(Sci::SCI_GETLENGTH);
    for (long pos = 0; pos < length;) {
        const long end = edit.SendScintilla(Sci::SCI_INDICATOREND, kIndicator, pos);
        if (edit.SendScintilla(Sci::SCI_INDICATORVALUEAT, kIndicator, pos) != 0)
            ranges << QStringLiteral("%1-%2").arg(pos).arg(end);
        // A run end that does not move forward would keep the loop at the same position for good.
        if (end <= pos)
            break;
        pos = end;
    }
    return ranges;
}

// Where each of the pieces lies in the text, each looked for after the one before.
QStringList rangesOf(const QByteArray& text, const QList<QByteArray>& pieces)
{
    // Builds the list annotated() should give, in byte offsets as Scintilla counts them. In
    // "@SuppressWarnings("x") @Retention(...)" the pieces become "0-17" and "23-33": the second
    // search starts at 17, so a repeated piece finds its next occurrence rather than the same one.
    QStringList ranges;
    qsizetype from = 0;
    for (const QByteArray& piece : pieces) {
        const qsizetype at = text.indexOf(piece, from);
        // A piece that is not in the text gives one entry that can equal no range, so the
        // comparison fails and names the piece.
        if (at < 0)
            return {QStringLiteral("missing ") + QString::fromUtf8(piece)};
        ranges << QStringLiteral("%1-%2").arg(at).arg(at + piece.size());
        from = at + piece.size();
    }
    return ranges;
}

// Plain lines without an at sign, used as filling. Each ends in a line break, so text added after
// numberedLines(n) starts on line n, counted from 0.
QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "int field" + QByteArray::number(i) + ";\r\n";
    return text;
}

// One window on a document. Several may share a document, as they then share its text and
// indicators while each keeps its own scroll position and size.
struct View {
    explicit View(COrvalisDoc* doc) : view(new COrvalisView)
    {
        doc->AddView(view);
        view->resize(400, 300);
        view->show();
    }
    // The document goes with its last view, which is why the tests hand over m_doc and do not
    // delete it themselves.
    ~View() { delete view; }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    QsciScintilla& edit() const { return view->GetEditCtrl(); }
    long send(unsigned msg, unsigned long w = 0, long l = 0) const
    {
        return edit().SendScintilla(msg, w, l);
    }
    // Takes a line as displayed, which equals the document's line number as long as nothing above
    // it is wrapped or folded.
    void showLine(long line) const
    {
        send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(line));
    }

    COrvalisView* view;
};

} // namespace

// The marks appear as a result of painting, some time after the text is set. So tests that expect
// marks first wait for the window to be exposed and then compare with QTRY_COMPARE, which tries
// again until the ranges match or time runs out. Where marks must stay away, a fixed wait comes
// before a plain comparison, since a retrying one would succeed before any paint had happened.
class TestAnnotations : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void annotationsCarryTheIndicator_data();
    void annotationsCarryTheIndicator();
    void theColourIsTheLexersPreprocessorOne();
    void anAnnotationTurnedIntoACommentLosesIt();
    void onlyTheLinesShownAreLookedAt();
    void theColoursFollowEdits_data();
    void theColoursFollowEdits();
    void theColoursFollowTheLinesShown_data();
    void theColoursFollowTheLinesShown();
    void aPaintThatChangesNothingScansNothing();
    void aLongLineIsLookedAtOnlyAtItsStart();
    void eachWindowOfADocumentColoursWhatItShows();
    void theirColourStaysOffThePrintedPage();

private:
    std::unique_ptr<ScriptedUi> m_ui;
    // Declared after m_ui so that it is destroyed first: it puts the previous user interface back
    // while the scripted one still exists.
    std::unique_ptr<ScopedScriptedUi> m_scope;
    QTemporaryDir m_dir;
    // Not owned here: the View a test builds on it takes it along when it is deleted.
    COrvalisDoc* m_doc = nullptr;
};

// Runs before each test and each data row, so every row starts with a new, empty document. The
// temporary folder is shared by them all.
void TestAnnotations::init()
{
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
    g_strSettingsFile = m_dir.filePath("Orvalis.cfg");
    m_doc = new COrvalisDoc;
}

void TestAnnotations::cleanup()
{
    // The scope goes before the interface it installed, or the program would be left with a
    // pointer to a deleted object.
    m_scope.reset();
    m_ui.reset();
}

void TestAnnotations::annotationsCarryTheIndicator_data()
{
    QTest::addColumn<QByteArray>("text");
    // What carries the indicator, each piece found after the previous one. Every row has at
    // least one, so the wait for the first paint's result ends on something that can be wrong.
    QTest::addColumn<QList<QByteArray>>("pieces");

    QTest::newRow("plain") << QByteArray("@Override\r\npublic String toString() {}\r\n")
                           << QList<QByteArray>{"@Override"};
    QTest::newRow("indented, after a keyword")
        << QByteArray("class A {\r\n    @Override public int hashCode() { return 1; }\r\n}\r\n")
        << QList<QByteArray>{"@Override"};
    QTest::newRow("qualified name") << QByteArray("@java.lang.Deprecated\r\nclass A {}\r\n")
                                    << QList<QByteArray>{"@java.lang.Deprecated"};
    // The mark covers the at sign and the name and stops before the parenthesis, so the arguments
    // keep the lexer's colours.
    QTest::newRow("arguments keep their colours")
        << QByteArray("@SuppressWarnings(\"x\") @Retention(RetentionPolicy.RUNTIME) class A {}")
        << QList<QByteArray>{"@SuppressWarnings", "@Retention"};
    QTest::newRow("annotation type")
        << QByteArray("public @interface Marker {}\r\n") << QList<QByteArray>{"@interface"};
    QTest::newRow("on a parameter")
        << QByteArray("void f(@Nullable String s, final @Deprecated int n) {}")
        << QList<QByteArray>{"@Nullable", "@Deprecated"};
    // The annotation inside the comment must add no range of its own: the whole list is compared,
    // so one mark too many fails as surely as one missing.
    QTest::newRow("in a line comment")
        << QByteArray("// @Override\r\n@Deprecated class A {}") << QList<QByteArray>{"@Deprecated"};
    QTest::newRow("in a block comment")
        << QByteArray("/* @Override\r\n   @Test */ @Deprecated class A {}")
        << QList<QByteArray>{"@Deprecated"};
    QTest::newRow("Javadoc tags")
        << QByteArray("/**\r\n * @param s the text\r\n * @return {@code s}\r\n */\r\n@Override\r\n")
        << QList<QByteArray>{"@Override"};
    QTest::newRow("in a string") << QByteArray("String s = \"@Override\"; @Deprecated int n;")
                                 << QList<QByteArray>{"@Deprecated"};
    QTest::newRow("e-mail address in a string")
        << QByteArray("String to = \"ann@example.org\"; @Deprecated int n;")
        << QList<QByteArray>{"@Deprecated"};
    QTest::newRow("character literal")
        << QByteArray("char c = '@'; @Deprecated int n;") << QList<QByteArray>{"@Deprecated"};
    QTest::newRow("name before it")
        << QByteArray("a@b; @Deprecated int n;") << QList<QByteArray>{"@Deprecated"};
    // An at sign followed by a space or a dot is no annotation; the real one at the end shows that
    // the scan went on past both.
    QTest::newRow("no name after it")
        << QByteArray("@ 1 @. @Deprecated int n;") << QList<QByteArray>{"@Deprecated"};
    // Offsets are in bytes, so "@Größe" is 8 long, its two non-ASCII letters taking two bytes
    // each. Counting characters would shift this range and the ones after it.
    QTest::newRow("UTF-8 before it")
        << QByteArray("// Grüße, café → ok\r\nString s = \"é\"; @Größe @Deprecated int n;")
        << QList<QByteArray>{"@Größe", "@Deprecated"};
    QTest::newRow("several lines")
        << QByteArray("@A\r\nclass B {\r\n  @C void d() {}\r\n  @E.F int g;\r\n}\r\n")
        << QList<QByteArray>{"@A", "@C", "@E.F"};
}

void TestAnnotations::annotationsCarryTheIndicator()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, pieces);
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    v.view->SetBufferBytes(text);
    const QStringList expected = rangesOf(text, pieces);
    QTRY_COMPARE(annotated(v.edit()), expected);
    // The indicator colours; the text itself stays as it was.
    QCOMPARE(v.view->GetBufferBytes(), text);
}

void TestAnnotations::theColourIsTheLexersPreprocessorOne()
{
    View v(m_doc);
    QCOMPARE(int(v.send(Sci::SCI_INDICGETSTYLE, kIndicator)), int(Sci::INDIC_TEXTFORE));
    const QsciLexer* lexer = v.edit().lexer();
    QVERIFY(lexer);
    const QColor colour = lexer->color(QsciLexerCPP::PreProcessor);
    // Scintilla keeps a colour with red in the lowest byte and blue in the third, the reverse of
    // the usual RGB order: pure blue is 0xFF0000 here.
    const long bgr = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
    QCOMPARE(v.send(Sci::SCI_INDICGETFORE, kIndicator), bgr);
    // Told apart from the names and keywords it is written with.
    QVERIFY(colour != lexer->color(QsciLexerCPP::Identifier));
    QVERIFY(colour != lexer->color(QsciLexerCPP::Keyword));
    QVERIFY(colour != lexer->paper(QsciLexerCPP::Default));
}

void TestAnnotations::anAnnotationTurnedIntoACommentLosesIt()
{
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    const QByteArray text("@Override\r\nvoid f() {}\r\n");
    v.view->SetBufferBytes(text);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Override"}));
    // The comment is left open, so the rest of the text becomes comment and the annotation moves
    // to offset 3 without being one any longer.
    v.edit().SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "/* ");
    QTRY_COMPARE(annotated(v.edit()), QStringList());
    v.edit().SendScintilla(Sci::SCI_UNDO);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Override"}));
}

void TestAnnotations::onlyTheLinesShownAreLookedAt()
{
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    const QByteArray text = "@First\r\n" + numberedLines(3000) + "@Last\r\n";
    v.view->SetBufferBytes(text);
    // Styled to the end, so that only the window can keep the end from being looked at.
    v.send(Sci::SCI_COLOURISE, 0, -1);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@First"}));
    // Far below the window, nothing was looked at.
    const long lastLine = v.send(Sci::SCI_GETLINECOUNT) - 2;
    // The text ends in a line break, so its last line is empty and "@Last" stands on the line
    // before: with 3000 filling lines the count is 3003 and the line asked for is 3001.
    QCOMPARE(v.send(Sci::SCI_INDICATORVALUEAT, kIndicator,
                    v.send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine))),
             0L);
    v.showLine(lastLine);
    // Looks for the one range rather than comparing the list, as "@First" may well keep its mark
    // once it is out of sight.
    QTRY_VERIFY(annotated(v.edit()).contains(rangesOf(text, {"@Last"}).front()));
}

void TestAnnotations::theColoursFollowEdits_data()
{
    QTest::addColumn<QByteArray>("text");
    // Replaces bytes [from, from + length) of the text by the replacement.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QList<QByteArray>>("pieces");

    const QByteArray text("class A {\r\n    @Override int f() { return 1; }\r\n}\r\n");
    // The first line takes 11 bytes with its line break and the indent 4, so the at sign is at 15
    // and the name runs from 16 to 24. The rows below count from there.
    const int at = int(text.indexOf('@'));
    // The same length and the same lines: nothing but the bytes tells the scan to look again.
    QTest::newRow("at sign replaced by a letter")
        << text << at << 1 << QByteArray("O") << QList<QByteArray>{};
    // The text becomes "@@verride": the first at sign has no name after it, so the mark starts at
    // the second, at 16.
    QTest::newRow("letter replaced by an at sign")
        << text << at + 1 << 1 << QByteArray("@") << QList<QByteArray>{"@verride"};
    QTest::newRow("name made longer")
        << text << at + 1 << 8 << QByteArray("Deprecated") << QList<QByteArray>{"@Deprecated"};
    QTest::newRow("annotation typed before another")
        << text << at << 0 << QByteArray("@Test ") << QList<QByteArray>{"@Test", "@Override"};
    QTest::newRow("comment opened before it")
        << text << at << 0 << QByteArray("//") << QList<QByteArray>{};
    // Bytes 9 to 15 are the line break and the indent, so the annotation ends up directly behind
    // the brace.
    QTest::newRow("line joined to the one above")
        << text << at - 6 << 6 << QByteArray() << QList<QByteArray>{"@Override"};
}

void TestAnnotations::theColoursFollowEdits()
{
    QFETCH(QByteArray, text);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QByteArray, replacement);
    QFETCH(QList<QByteArray>, pieces);
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    v.view->SetBufferBytes(text);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Override"}));
    v.send(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), from + length);
    v.edit().SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(replacement.size()),
                           replacement.constData());
    // The same edit on a plain copy gives the expected offsets independently of the control, and
    // the next comparison confirms that both hold the same bytes.
    QByteArray edited = text;
    edited.replace(from, length, replacement);
    QCOMPARE(v.view->GetBufferBytes(), edited);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(edited, pieces));
    // Undone, the text is coloured as before the edit.
    v.send(Sci::SCI_UNDO);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Override"}));
}

void TestAnnotations::theColoursFollowTheLinesShown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("one line down") << QStringLiteral("line");
    QTest::newRow("a page down") << QStringLiteral("page");
    QTest::newRow("window made taller") << QStringLiteral("taller");
    QTest::newRow("font made smaller") << QStringLiteral("zoom");
}

void TestAnnotations::theColoursFollowTheLinesShown()
{
    QFETCH(QString, how);
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    v.view->SetBufferBytes(numberedLines(20));
    // The short text is there to be measured: how many lines fit depends on the font, so the real
    // text can be built only after this.
    QTRY_VERIFY(v.send(Sci::SCI_LINESONSCREEN) > 0);
    // The first line past the ones looked at, with the text styled to its end.
    const long shown = v.send(Sci::SCI_LINESONSCREEN);
    const long line = shown + 1 + CJavaAnnotations::kExtraLines;
    const QByteArray text = numberedLines(int(line)) + "@Below int x;\r\n" + numberedLines(200);
    v.view->SetBufferBytes(text);
    v.send(Sci::SCI_COLOURISE, 0, -1);
    // Gives the paint time to happen, so that the empty list means the line was out of reach and
    // not that nothing had been painted yet.
    QTest::qWait(50);
    QCOMPARE(annotated(v.edit()), QStringList());
    if (how == QLatin1String("line"))
        v.send(Sci::SCI_LINESCROLL, 0, 1);
    else if (how == QLatin1String("page"))
        v.send(Sci::SCI_PAGEDOWN);
    else if (how == QLatin1String("taller"))
        v.view->resize(v.view->width(), v.view->height() * 2);
    else
        v.send(Sci::SCI_ZOOMOUT);
    const QStringList below = rangesOf(text, {"@Below"});
    QTRY_COMPARE(annotated(v.edit()), below);
    // Back at the top the line is out of reach again, and keeps its colour since nothing
    // changed it.
    v.send(Sci::SCI_DOCUMENTSTART);
    QTest::qWait(50);
    QCOMPARE(annotated(v.edit()), below);
}

void TestAnnotations::aPaintThatChangesNothingScansNothing()
{
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    const QByteArray text("@Override\r\nvoid f() {}\r\n");
    v.view->SetBufferBytes(text);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Override"}));
    // Taken off behind the scan's back: a scan would put it back.
    v.send(Sci::SCI_SETINDICATORCURRENT, kIndicator);
    // Clears whichever indicator is current, hence the call before it. Neither the text nor the
    // lines shown change.
    v.send(Sci::SCI_INDICATORCLEARRANGE, 0, v.send(Sci::SCI_GETLENGTH));
    QCOMPARE(annotated(v.edit()), QStringList());
    // What a blink of the caret does: a paint of the caret's line, and of the whole window.
    v.edit().viewport()->update();
    // update() only queues a paint, while repaint() paints at once; the wait after them lets the
    // queued one through.
    v.edit().viewport()->repaint();
    QTest::qWait(50);
    QCOMPARE(annotated(v.edit()), QStringList());
    // A change of the lines shown is looked at again.
    v.view->resize(v.view->width(), v.view->height() + 40);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Override"}));
}

void TestAnnotations::aLongLineIsLookedAtOnlyAtItsStart()
{
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    QByteArray text = "@Near int a; /*";
    // The filling is a closed comment, so "@Far" is a proper annotation and only its distance from
    // the start of the line, 18 bytes more than kBytesPerLine, keeps it unmarked.
    text += QByteArray(CJavaAnnotations::kBytesPerLine, 'x');
    text += "*/ @Far int b;";
    // Pads the line to 20 bytes below kMaxText; the 14 bytes added next leave the text 6 short of
    // that limit. "@Next" shows that the cut applies to each line and not to the text as a whole.
    text += QByteArray(CEditView::kMaxText - text.size() - 20, ' ');
    text += "\r\n@Next int c;";
    v.view->SetBufferBytes(text);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Near", "@Next"}));
}

void TestAnnotations::eachWindowOfADocumentColoursWhatItShows()
{
    View first(m_doc);
    const QByteArray text = "@First\r\n" + numberedLines(3000) + "@Last\r\n";
    first.view->SetBufferBytes(text);
    View second(m_doc);
    second.view->OnInitialUpdate();
    // Both controls show one Scintilla document. Indicator ranges belong to the document, but
    // their style and colour belong to each control, so these are compared separately.
    QCOMPARE(second.send(Sci::SCI_GETDOCPOINTER), first.send(Sci::SCI_GETDOCPOINTER));
    QVERIFY(QTest::qWaitForWindowExposed(first.view));
    QVERIFY(QTest::qWaitForWindowExposed(second.view));
    // Taking the first window's text kept the second window's indicator as it was set up.
    QCOMPARE(int(second.send(Sci::SCI_INDICGETSTYLE, kIndicator)), int(Sci::INDIC_TEXTFORE));
    QCOMPARE(second.send(Sci::SCI_INDICGETFORE, kIndicator),
             first.send(Sci::SCI_INDICGETFORE, kIndicator));
    // Only the second window shows the end of the text, and its own paint colours it there.
    second.showLine(second.send(Sci::SCI_GETLINECOUNT) - 2);
    QTRY_COMPARE(annotated(first.edit()), rangesOf(text, {"@First", "@Last"}));
    // The first window is still at the top, so its own paint cannot have marked "@Last", although
    // the mark was read through it.
    QCOMPARE(first.send(Sci::SCI_GETFIRSTVISIBLELINE), 0L);
}

void TestAnnotations::theirColourStaysOffThePrintedPage()
{
    View v(m_doc);
    QVERIFY(QTest::qWaitForWindowExposed(v.view));
    const QByteArray text(
        "/** Doc. */\r\n@Override\r\npublic String toString() { return \"x\"; }\r\n");
    v.view->SetBufferBytes(text);
    QTRY_COMPARE(annotated(v.edit()), rangesOf(text, {"@Override"}));
    // The page as the print job lays it out, from the control's text, on an image.
    QImage page(600, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QFont font(QStringLiteral("Monospace"));
    font.setPixelSize(20);
    const CPrintLayout layout(CPrintJob::TextOf(&v.edit()), font, &page, page.size());
    {
        // The painter has to end before the pixels are read, hence the block of its own.
        QPainter painter(&page);
        layout.DrawPage(painter, 0);
    }
    int inked = 0;
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (pixel != qRgb(255, 255, 255))
                ++inked;
            // Grey has three equal parts, so the soft edges of black letters pass, while a pixel
            // such as (127, 127, 0) counts as coloured.
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                ++coloured;
        }
    }
    // A blank page would have no coloured pixel either, so the text must have left some ink for
    // the next check to mean anything.
    QVERIFY(inked > 0);
    QCOMPARE(coloured, 0);
}

QTEST_MAIN(TestAnnotations)
#include "tst_annotations.moc"
