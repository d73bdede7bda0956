// UTF-8 is read the same way wherever bytes are taken apart: a well-formed sequence is one
// character, and a byte that does not begin one (a stray continuation, an overlong form, a
// surrogate, a code past U+10FFFF, a sequence cut short or broken) is a unit of its own. The
// byte strings keep such a byte as its stand-in character; the folded search never lets it match.

#include "platform/editing/FoldedSearch.h"
#include "platform/files/ByteString.h"

#include <QTest>

class TestUtf8Decoding : public QObject {
    Q_OBJECT

private slots:
    void sequenceIsOneCharacterOrNone_data() { sequences(); }
    void sequenceIsOneCharacterOrNone();
    void bytesDecodeAsCharactersOrStandIns_data() { sequences(); }
    void bytesDecodeAsCharactersOrStandIns();
    void searchMatchesCharactersWholeAndStrayBytesAsThemselves_data() { sequences(); }
    void searchMatchesCharactersWholeAndStrayBytesAsThemselves();

private:
    static void sequences();
};

namespace {

constexpr char32_t kNone = 0xFFFFFFFF;

QString standIns(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes)
        text += QChar(char16_t(0xDC00 + quint8(byte)));
    return text;
}

} // namespace

// The first sequence of bytes: its character (kNone when it is not well-formed) and how many
// bytes it takes. What follows it is read again from there.
void TestUtf8Decoding::sequences()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("length");

    QTest::newRow("ASCII") << QByteArray("A") << uint('A') << 1;
    QTest::newRow("NUL") << QByteArray("\0", 1) << 0u << 1;
    QTest::newRow("DEL") << QByteArray("\x7f") << 0x7Fu << 1;
    QTest::newRow("two bytes, least") << QByteArray("\xc2\x80") << 0x80u << 2;
    QTest::newRow("two bytes") << QByteArray("\xc3\xa4") << 0xE4u << 2;
    QTest::newRow("two bytes, most") << QByteArray("\xdf\xbf") << 0x7FFu << 2;
    QTest::newRow("three bytes, least") << QByteArray("\xe0\xa0\x80") << 0x800u << 3;
    QTest::newRow("three bytes") << QByteArray("\xe2\x82\xac") << 0x20ACu << 3;
    QTest::newRow("before the surrogates") << QByteArray("\xed\x9f\xbf") << 0xD7FFu << 3;
    QTest::newRow("after the surrogates") << QByteArray("\xee\x80\x80") << 0xE000u << 3;
    QTest::newRow("three bytes, most") << QByteArray("\xef\xbf\xbf") << 0xFFFFu << 3;
    QTest::newRow("four bytes, least") << QByteArray("\xf0\x90\x80\x80") << 0x10000u << 4;
    QTest::newRow("four bytes, most") << QByteArray("\xf4\x8f\xbf\xbf") << 0x10FFFFu << 4;
    // Its low surrogate, U+DC80, is also the stand-in of the byte 0x80.
    QTest::newRow("four bytes, low half a stand-in")
        << QByteArray("\xf0\x9f\x92\x80") << 0x1F480u << 4;

    QTest::newRow("continuation") << QByteArray("\x80") << uint(kNone) << 1;
    QTest::newRow("last continuation") << QByteArray("\xbf") << uint(kNone) << 1;
    QTest::newRow("overlong C0") << QByteArray("\xc0\xaf") << uint(kNone) << 1;
    QTest::newRow("overlong C1") << QByteArray("\xc1\xbf") << uint(kNone) << 1;
    QTest::newRow("overlong three") << QByteArray("\xe0\x9f\xbf") << uint(kNone) << 1;
    QTest::newRow("overlong four") << QByteArray("\xf0\x8f\xbf\xbf") << uint(kNone) << 1;
    QTest::newRow("first surrogate") << QByteArray("\xed\xa0\x80") << uint(kNone) << 1;
    QTest::newRow("last surrogate") << QByteArray("\xed\xbf\xbf") << uint(kNone) << 1;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << uint(kNone) << 1;
    QTest::newRow("lead F5") << QByteArray("\xf5\x80\x80\x80") << uint(kNone) << 1;
    QTest::newRow("lead F8") << QByteArray("\xf8\x88\x80\x80\x80") << uint(kNone) << 1;
    QTest::newRow("lead FF") << QByteArray("\xff") << uint(kNone) << 1;
    QTest::newRow("two cut short") << QByteArray("\xc3") << uint(kNone) << 1;
    QTest::newRow("three cut short") << QByteArray("\xe2\x82") << uint(kNone) << 1;
    QTest::newRow("four cut short") << QByteArray("\xf0\x90\x80") << uint(kNone) << 1;
    QTest::newRow("broken by ASCII") << QByteArray("\xe2\x82z") << uint(kNone) << 1;
    QTest::newRow("broken by a lead") << QByteArray("\xc3\xc3\xa4") << uint(kNone) << 1;
    QTest::newRow("character after a bad byte") << QByteArray("\xa4\xc3\xa4") << uint(kNone) << 1;
}

void TestUtf8Decoding::sequenceIsOneCharacterOrNone()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, code);
    QFETCH(int, length);

    char32_t read = kNone;
    const int readLength = AfxUtf8SequenceAt(bytes.constData(), bytes.size(), read);
    QCOMPARE(readLength, code == kNone ? 0 : length);
    if (code != kNone)
        QCOMPARE(uint(read), code);
    // Bytes past the end given are never read, even where the buffer goes on.
    if (code != kNone && length > 1)
        QCOMPARE(AfxUtf8SequenceAt(bytes.constData(), length - 1, read), 0);
}

void TestUtf8Decoding::bytesDecodeAsCharactersOrStandIns()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, code);
    QFETCH(int, length);

    const char32_t character = code;
    const QString first =
        code == kNone ? standIns(bytes.left(length)) : QString::fromUcs4(&character, 1);
    const QString decoded = AfxDecodeBytes(bytes);
    QCOMPARE(decoded.left(first.size()), first);
    QCOMPARE(decoded.mid(first.size()), AfxDecodeBytes(bytes.mid(length)));
    QCOMPARE(AfxEncodeBytes(decoded), bytes);
}

void TestUtf8Decoding::searchMatchesCharactersWholeAndStrayBytesAsThemselves()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, code);
    QFETCH(int, length);

    // In a text the sequence is found as a whole when it is one character; a byte that begins
    // none is a unit of its own (a marker's byte taken into Find), found as itself only.
    const QByteArray sequence = bytes.left(length);
    const QByteArray text = "x" + bytes + "y";
    const FoldedMatch match =
        AfxFoldedFind(text.constData(), text.size(), 0, text.size(), sequence);
    QCOMPARE(match.start, 1);
    QCOMPARE(match.end, 1 + length);
    if (code == kNone) {
        // Never the same byte where it is part of a character.
        const QByteArray inCharacters = "x\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80y";
        const FoldedMatch inside = AfxFoldedFind(inCharacters.constData(), inCharacters.size(), 0,
                                                 inCharacters.size(), sequence);
        QVERIFY(!inside.found());
        const FoldedMatch backwards = AfxFoldedFind(inCharacters.constData(), inCharacters.size(),
                                                    inCharacters.size(), 0, sequence);
        QVERIFY(!backwards.found());
    }
    // Searching for the character, written afresh, finds the sequence.
    const char32_t character = code;
    const QByteArray wanted =
        code == kNone ? QByteArray() : QString::fromUcs4(&character, 1).toUtf8();
    if (!wanted.isEmpty())
        QCOMPARE(AfxFoldedFind(text.constData(), text.size(), 0, text.size(), wanted).start, 1);
}

QTEST_GUILESS_MAIN(TestUtf8Decoding)
#include "tst_utf8decoding.moc"
