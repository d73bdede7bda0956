// What the Java colouring shows where the component's C++ lexer read Java wrongly: no regular
// expression after a stray "*/", numbers with "_" in them, text blocks as strings, and the
// Javadoc tags, block and inline, as doc keywords.

#include "LoneEditor.h"

#include <QTest>
#include <Qsci/qscilexercpp.h>

namespace {

using Sci = QsciScintillaBase;

// The colours a byte is drawn in: its style's, or an indicator's text colour laid over it.
struct Look {
    long fore;
    long back;
};

Look lookAt(const Editor& e, long pos)
{
    const auto style = static_cast<unsigned long>(e.send(Sci::SCI_GETSTYLEAT, pos));
    Look look{e.send(Sci::SCI_STYLEGETFORE, style), e.send(Sci::SCI_STYLEGETBACK, style)};
    for (unsigned long indicator = 8; indicator < 32; ++indicator) {
        if (e.send(Sci::SCI_INDICATORVALUEAT, indicator, pos) != 0 &&
            e.send(Sci::SCI_INDICGETSTYLE, indicator) == Sci::INDIC_TEXTFORE)
            look.fore = e.send(Sci::SCI_INDICGETFORE, indicator);
    }
    return look;
}

Look lookOfStyle(const Editor& e, int style)
{
    const auto s = static_cast<unsigned long>(style);
    return {e.send(Sci::SCI_STYLEGETFORE, s), e.send(Sci::SCI_STYLEGETBACK, s)};
}

} // namespace

class TestJavaColouring : public QObject {
    Q_OBJECT

private slots:
    void javaIsColouredAsJava_data();
    void javaIsColouredAsJava();
};

void TestJavaColouring::javaIsColouredAsJava_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("part"); // the bytes looked at, their first occurrence
    QTest::addColumn<int>("as");          // the style whose look they have
    QTest::newRow("a slash after a stray */") << QByteArray("a = b */ c / d;\nint e;\n")
                                              << QByteArray("/ c /") << int(QsciLexerCPP::Default);
    QTest::newRow("underscores in a decimal number")
        << QByteArray("int x = 1_000_000;\n") << QByteArray("1_000_000")
        << int(QsciLexerCPP::Number);
    QTest::newRow("underscores in a hex number")
        << QByteArray("int x = 0x1F_FF;\n") << QByteArray("0x1F_FF") << int(QsciLexerCPP::Number);
    QTest::newRow("underscores in a long")
        << QByteArray("long x = 1_000L;\n") << QByteArray("1_000L") << int(QsciLexerCPP::Number);
    QTest::newRow("a text block")
        << QByteArray("String s = \"\"\"\n    hello \"q\" // no comment\n    \"\"\";\n")
        << QByteArray("hello \"q\" // no comment") << int(QsciLexerCPP::DoubleQuotedString);
    QTest::newRow("the code after a text block")
        << QByteArray("String s = \"\"\"\n  x\n  \"\"\";\nint y;\n") << QByteArray("int")
        << int(QsciLexerCPP::Keyword);
    QTest::newRow("a block tag") << QByteArray("/**\n * @param x the x\n */\n")
                                 << QByteArray("@param") << int(QsciLexerCPP::CommentDocKeyword);
    QTest::newRow("an inline tag") << QByteArray("/** See {@link Foo} here. */\n")
                                   << QByteArray("@link") << int(QsciLexerCPP::CommentDocKeyword);
    QTest::newRow("an inline tag at a line's start")
        << QByteArray("/**\n * {@code x} here.\n */\n") << QByteArray("@code")
        << int(QsciLexerCPP::CommentDocKeyword);
}

void TestJavaColouring::javaIsColouredAsJava()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, part);
    QFETCH(int, as);
    Editor e;
    QVERIFY(QTest::qWaitForWindowExposed(e.view));
    e.start(text);
    const qsizetype at = text.indexOf(part);
    QVERIFY(at >= 0);
    // The first byte of the part that does not look as wanted; empty when all do. Indicators
    // are laid after a paint, so it is asked until the paint has come.
    const auto mismatch = [&]() -> QString {
        const Look wanted = lookOfStyle(e, as);
        for (qsizetype i = at; i < at + part.size(); ++i) {
            const Look look = lookAt(e, long(i));
            if (look.fore != wanted.fore || look.back != wanted.back)
                return QStringLiteral("byte %1 ('%2'): style %3")
                    .arg(i)
                    .arg(QChar(text[i]))
                    .arg(e.send(Sci::SCI_GETSTYLEAT, i));
        }
        return QString();
    };
    QTRY_COMPARE(mismatch(), QString());
}

QTEST_MAIN(TestJavaColouring)
#include "tst_javacolouring.moc"
