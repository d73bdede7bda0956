// In a document with a long line, a long token (a comment or a string of a megabyte) is styled a
// character at a time in a style and its twin, so that the control lays it out quickly. That is
// a matter of style numbers alone: the bytes, the caret, the selection, what is copied, found,
// undone and saved, and where each character is drawn are those of the plain text.

#include "LoneEditor.h"
#include "common/TypeText.h"
#include "editor/LongLineCount.h"
#include "editor/LongLineJavaLexer.h"
#include "platform/editing/TextSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qscilexercpp.h>

#include <vector>

namespace {

using Sci = QsciScintillaBase;
constexpr int kTwin = CLongLineJavaLexer::kTwinBit;

// Words of varied letters, from a fixed seed, so that no run of text repeats.
QByteArray variedText(qsizetype size)
{
    QByteArray text;
    text.reserve(size);
    quint32 seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    while (text.size() < size) {
        const quint32 length = 1 + next() % 9;
        for (quint32 i = 0; i < length; ++i)
            text += char('a' + next() % 26);
        text += next() % 6 == 0 ? ", " : " ";
    }
    text.truncate(size);
    return text;
}

// "a" for a byte in the token's style, "b" for one in its twin.
QByteArray cutPattern(const QByteArray& bytes, int style)
{
    std::vector<char> styles;
    CLongLineJavaLexer::AppendTokenStyles(styles, bytes, 0, bytes.size(), style);
    QByteArray pattern;
    for (const char s : styles)
        pattern += s == char(style) ? 'a' : s == char(style | kTwin) ? 'b' : '?';
    return pattern;
}

QByteArray alternating(qsizetype count)
{
    QByteArray pattern;
    for (qsizetype i = 0; i < count; ++i)
        pattern += i % 2 ? 'b' : 'a';
    return pattern;
}

void settle(const Editor& e)
{
    QCoreApplication::processEvents();
    e.edit().viewport()->repaint();
}

// The line, its token starting at `tokenAt` and reaching its end but for `tail` bytes; text
// typed at `typeAt` goes inside it.
struct LongLine {
    QByteArray text;
    long tokenAt;
    long tail;
    long typeAt;
    int style;
};

LongLine longLine(const QByteArray& kind)
{
    constexpr qsizetype kSize = 1'000'000;
    if (kind == "comment")
        return {"//" + variedText(kSize - 2), 0, 0, kSize - 1, QsciLexerCPP::CommentLine};
    if (kind == "block comment")
        return {"int a; /*" + variedText(kSize - 18) + "*/ int b;", 7, 7, kSize - 10,
                QsciLexerCPP::Comment};
    return {"String s = \"" + variedText(kSize - 14) + "\";", 11, 1, kSize - 2,
            QsciLexerCPP::DoubleQuotedString};
}

void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

int styleAt(const Editor& e, long pos)
{
    return int(e.send(Sci::SCI_GETSTYLEAT, ulong(pos)));
}

} // namespace

class TestLongTokens : public QObject {
    Q_OBJECT
private slots:
    void tokensAreCutIntoCharacters_data();
    void tokensAreCutIntoCharacters();
    void twinsLookTheSame();
    void editingAcrossALongToken_data();
    void editingAcrossALongToken();
    void charactersStandWhereThePlainTextPutsThem();
    void runsAreKeptForManyCharactersWhileALineIsLong();
};

void TestLongTokens::tokensAreCutIntoCharacters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("pattern");
    const QByteArray ascii = variedText(CLongLineJavaLexer::kCutLength);
    QTest::newRow("short: one run")
        << ascii.left(ascii.size() - 1) << QByteArray(ascii.size() - 1, 'a');
    QTest::newRow("long: each byte") << ascii << alternating(ascii.size());
    const QByteArray pad(28, 'x');
    // "é" and "€" are one character each, of two and three bytes.
    QTest::newRow("UTF-8 characters whole")
        << pad + "\xC3\xA9\xE2\x82\xAC" << alternating(28) + "aabbb";
    // e with a combining acute accent, and a variation selector after a star.
    QTest::newRow("combining marks go with their character")
        << pad + "e\xCC\x81z\xE2\x98\x85\xEF\xB8\x8F" << alternating(28) + "aaabaaaaaa";
    // A joiner keeps the characters on both sides of it together.
    QTest::newRow("joined characters") << pad + "x\xE2\x80\x8Dyz" << alternating(28) + "aaaaab";
    QTest::newRow("bytes that are not UTF-8 one by one")
        << pad + "\xFF\x80\xC3" << alternating(28) + "aba";
}

void TestLongTokens::tokensAreCutIntoCharacters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, pattern);
    QCOMPARE(cutPattern(bytes, QsciLexerCPP::Comment), pattern);
}

void TestLongTokens::twinsLookTheSame()
{
    Editor e;
    e.startAtEnd(longLine("comment").text);
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    QFont font(QStringLiteral("Monospace"), 13);
    font.setItalic(true);
    e.view->SetViewFont(font);
    for (const int style :
         {QsciLexerCPP::Comment, QsciLexerCPP::CommentLine, QsciLexerCPP::CommentDoc,
          QsciLexerCPP::DoubleQuotedString, QsciLexerCPP::Identifier, QsciLexerCPP::Default}) {
        const auto base = ulong(style);
        const auto twin = ulong(style | kTwin);
        for (const unsigned msg :
             {Sci::SCI_STYLEGETFORE, Sci::SCI_STYLEGETBACK, Sci::SCI_STYLEGETSIZEFRACTIONAL,
              Sci::SCI_STYLEGETWEIGHT, Sci::SCI_STYLEGETITALIC, Sci::SCI_STYLEGETEOLFILLED,
              Sci::SCI_STYLEGETVISIBLE}) {
            QCOMPARE(e.send(msg, twin), e.send(msg, base));
        }
        QByteArray baseFont(64, '\0');
        QByteArray twinFont(64, '\0');
        e.edit().SendScintilla(Sci::SCI_STYLEGETFONT, base, baseFont.data());
        e.edit().SendScintilla(Sci::SCI_STYLEGETFONT, twin, twinFont.data());
        QCOMPARE(twinFont, baseFont);
    }
    QCOMPARE(e.send(Sci::SCI_STYLEGETITALIC, ulong(QsciLexerCPP::CommentLine | kTwin)), 1L);
}

void TestLongTokens::editingAcrossALongToken_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("a line comment") << QByteArray("comment");
    QTest::newRow("a block comment") << QByteArray("block comment");
    QTest::newRow("a string") << QByteArray("string");
}

void TestLongTokens::editingAcrossALongToken()
{
    QFETCH(QByteArray, kind);
    const LongLine line = longLine(kind);
    Editor e;
    QsciScintilla& edit = e.edit();
    e.start(line.text);
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    const long inside = line.typeAt;

    // Typed inside the token, near its end: the bytes go where the caret is, the caret after
    // them, and the token is still one token, cut into characters.
    e.send(Sci::SCI_GOTOPOS, ulong(inside));
    typeText(&edit, QStringLiteral("q\u00E9!"));
    settle(e);
    QByteArray expected = line.text.left(inside) + "q\xC3\xA9!" + line.text.mid(inside);
    QCOMPARE(e.bytes(), expected);
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), inside + 4);
    for (long pos = line.tokenAt; pos < long(expected.size()) - line.tail; pos += 99'991)
        QCOMPARE(styleAt(e, pos) & ~kTwin, line.style);
    QVERIFY(styleAt(e, inside) != styleAt(e, inside + 1));
    QVERIFY(styleAt(e, inside + 1) == styleAt(e, inside + 2)); // the two bytes of "é"

    // Shift+Home selects back to the line's start over the whole token, and copying it
    // copies every byte of it.
    pressKey(&edit, Qt::Key_Home, Qt::ShiftModifier);
    settle(e);
    QCOMPARE(e.send(Sci::SCI_GETSELECTIONSTART), 0L);
    QCOMPARE(e.send(Sci::SCI_GETSELECTIONEND), inside + 4);
    edit.copy();
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), expected.left(inside + 4));

    // Find goes through the cut token: a word put in its middle is found where it is.
    const long middle = long(expected.size()) / 2;
    edit.SendScintilla(Sci::SCI_INSERTTEXT, ulong(middle), " NEEDLE ");
    expected.insert(middle, " NEEDLE ");
    e.send(Sci::SCI_GOTOPOS, 0);
    QVERIFY(AfxFindText(&edit, QStringLiteral("NEEDLE"), true, true));
    QCOMPARE(e.send(Sci::SCI_GETSELECTIONSTART), middle + 1);
    QCOMPARE(e.send(Sci::SCI_GETSELECTIONEND), middle + 7);
    QVERIFY(!AfxFindText(&edit, QStringLiteral("NEEDLE"), true, true));

    // End, a key, a Backspace and the keys undone and redone: each step exact.
    pressKey(&edit, Qt::Key_End);
    typeText(&edit, QStringLiteral("z"));
    settle(e);
    QCOMPARE(e.bytes(), expected + "z");
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), long(expected.size()) + 1);
    pressKey(&edit, Qt::Key_Backspace);
    settle(e);
    QCOMPARE(e.bytes(), expected);
    e.send(Sci::SCI_UNDO); // the Backspace
    QCOMPARE(e.bytes(), expected + "z");
    e.send(Sci::SCI_UNDO);
    QCOMPARE(e.bytes(), expected);
    while (e.send(Sci::SCI_CANUNDO))
        e.send(Sci::SCI_UNDO);
    QCOMPARE(e.bytes(), line.text);
    while (e.send(Sci::SCI_CANREDO))
        e.send(Sci::SCI_REDO);
    QCOMPARE(e.bytes(), expected);
    settle(e);
    QCOMPARE(styleAt(e, middle + 1) & ~kTwin, line.style);

    // What is saved is the text, byte for byte.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Long.java"));
    QVERIFY(e.doc->OnSaveDocument(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected);
}

void TestLongTokens::charactersStandWhereThePlainTextPutsThem()
{
    // A comment cut into characters must give each of them the width it has in one run of one
    // style, and a click must land on the character drawn there. The control adds up the widths
    // in single precision, so far along a line of a megabyte a character may stand up to half a
    // pixel off its neighbour's spacing, as in any line of short tokens.
    const LongLine line = longLine("comment");
    Editor e;
    e.startAtEnd(line.text);
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    QVERIFY(styleAt(e, 100) != styleAt(e, 101));
    QsciScintilla plain;
    plain.resize(400, 300);
    const auto style = ulong(line.style);
    QByteArray family(64, '\0');
    e.edit().SendScintilla(Sci::SCI_STYLEGETFONT, style, family.data());
    plain.SendScintilla(Sci::SCI_STYLESETFONT, style, family.constData());
    plain.SendScintilla(Sci::SCI_STYLESETSIZEFRACTIONAL, style,
                        e.send(Sci::SCI_STYLEGETSIZEFRACTIONAL, style));
    plain.SendScintilla(Sci::SCI_STYLESETWEIGHT, style, e.send(Sci::SCI_STYLEGETWEIGHT, style));
    plain.SendScintilla(Sci::SCI_SETTEXT, 0UL, line.text.constData());
    plain.SendScintilla(Sci::SCI_STARTSTYLING, 0UL);
    plain.SendScintilla(Sci::SCI_SETSTYLING, ulong(line.text.size()), long(line.style));
    plain.show();
    const auto xOf = [](const QsciScintilla& edit, long pos) {
        return edit.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, pos);
    };
    const long start = xOf(e.edit(), 0);
    const long plainStart = xOf(plain, 0);
    for (const long pos : {2L, 57L, 1000L}) {
        QVERIFY2(std::abs((xOf(e.edit(), pos) - start) - (xOf(plain, pos) - plainStart)) <= 1,
                 qPrintable(QString::number(pos)));
    }
    const long y = e.send(Sci::SCI_POINTYFROMPOSITION, 0UL, 0L);
    constexpr long kSpan = 20;
    for (const long pos : {57L, 1000L, 123'457L, 600'001L, 999'000L}) {
        const long span = xOf(e.edit(), pos + kSpan) - xOf(e.edit(), pos);
        const long plainSpan = xOf(plain, pos + kSpan) - xOf(plain, pos);
        QVERIFY2(std::abs(span - plainSpan) <= kSpan / 2 + 1, qPrintable(QString::number(pos)));
        for (const long at : {pos, pos + 1, pos + 7}) {
            const long x = xOf(e.edit(), at);
            QCOMPARE(e.send(Sci::SCI_CHARPOSITIONFROMPOINT, ulong(x + 1), y), at);
        }
    }
}

void TestLongTokens::runsAreKeptForManyCharactersWhileALineIsLong()
{
    // Cut into characters, a comment in Chinese has thousands of different runs; the control's
    // table of measured runs must hold them while a line is long, and be its own size again after.
    Editor e;
    e.start("int a;\r\n");
    settle(e);
    const long plain = e.send(Sci::SCI_GETPOSITIONCACHE);
    QByteArray text = "// ";
    for (char32_t c = 0x4E00; text.size() < CLongLineCount::kLimit + 10; ++c)
        text += QString::fromUcs4(&c, 1).toUtf8();
    e.edit().SendScintilla(Sci::SCI_INSERTTEXT, 0UL, text.constData());
    settle(e);
    QVERIFY(e.view->IsColouringLongLines());
    QVERIFY(e.send(Sci::SCI_GETPOSITIONCACHE) >= 10'000);
    QVERIFY(styleAt(e, 3) != styleAt(e, 6));
    QCOMPARE(styleAt(e, 3), styleAt(e, 5)); // the three bytes of one character
    e.send(Sci::SCI_UNDO);
    settle(e);
    QVERIFY(!e.view->IsColouringLongLines());
    QCOMPARE(e.send(Sci::SCI_GETPOSITIONCACHE), plain);
}

QTEST_MAIN(TestLongTokens)
#include "tst_longtokens.moc"
