// What the Build output pane keeps of a tool's output: the lines as the compiler messages read
// them, a line longer than 64 KiB cut with a marker that says how much is left out, and at
// most 16 MiB, the oldest lines dropped and counted.

#include "tools/CompilerMessages.h"
#include "tools/OutputLines.h"

#include <QTest>

class TestOutputLines : public QObject {
    Q_OBJECT

private slots:
    void shortOutputIsSplitAsTheMessagesAreRead_data();
    void shortOutputIsSplitAsTheMessagesAreRead();
    void longLineIsCutWithAMarker_data();
    void longLineIsCutWithAMarker();
    void oldestLinesGoBeyondTheCap_data();
    void oldestLinesGoBeyondTheCap();
};

void TestOutputLines::shortOutputIsSplitAsTheMessagesAreRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("one line") << QByteArray("a\n");
    QTest::newRow("no final line feed") << QByteArray("a\nb");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
    QTest::newRow("only CR LF") << QByteArray("\r\n");
    QTest::newRow("lone CR at the end") << QByteArray("x\r");
    QTest::newRow("CR inside a line") << QByteArray("a\rb\n");
    QTest::newRow("empty lines") << QByteArray("a\n\n\nb\n\n");
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f\n\xe2\x82\xac\n");
}

void TestOutputLines::shortOutputIsSplitAsTheMessagesAreRead()
{
    QFETCH(QByteArray, bytes);
    const COutputLines::Bounded bounded = COutputLines::Split(bytes);
    QCOMPARE(bounded.lines, CCompilerMessages::SplitLines(bytes));
    QCOMPARE(bounded.dropped, 0);
}

void TestOutputLines::longLineIsCutWithAMarker_data()
{
    QTest::addColumn<QByteArray>("line"); // printed between a line before and one after
    QTest::addColumn<int>("kept");        // bytes of it shown; its size when it is not cut
    const int limit = int(COutputLines::kMaxLineBytes);
    QTest::newRow("at the limit") << QByteArray(limit, 'a') << limit;
    QTest::newRow("one byte over") << QByteArray(limit + 1, 'a') << limit;
    QTest::newRow("CR LF does not count") << QByteArray(limit, 'a') + '\r' << limit;
    QTest::newRow("ten megabytes") << QByteArray(10 * 1000 * 1000, 'x') << limit;
    // A character is never split: the cut goes before the sequence that straddles it.
    QTest::newRow("euro sign across the limit")
        << QByteArray(limit - 1, 'a') + "\xe2\x82\xac" + QByteArray(100, 'b') << limit - 1;
}

void TestOutputLines::longLineIsCutWithAMarker()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kept);
    const COutputLines::Bounded bounded = COutputLines::Split("before\n" + line + "\nafter\n");
    QCOMPARE(bounded.dropped, 0);
    QCOMPARE(bounded.lines.size(), 3);
    QCOMPARE(bounded.lines.first(), QStringLiteral("before"));
    QCOMPARE(bounded.lines.last(), QStringLiteral("after"));
    const qsizetype size = line.endsWith('\r') ? line.size() - 1 : line.size();
    QString expected = QString::fromUtf8(line.left(kept));
    if (kept < size)
        expected += u' ' + COutputLines::CutMarker(size - kept);
    QCOMPARE(bounded.lines.at(1), expected);
    if (kept < size)
        QVERIFY(expected.endsWith(
            QStringLiteral("(%1 more bytes of this line are not shown.)").arg(size - kept)));
}

void TestOutputLines::oldestLinesGoBeyondTheCap_data()
{
    QTest::addColumn<int>("count");  // lines printed, each numbered
    QTest::addColumn<int>("length"); // bytes of each
    QTest::addColumn<int>("dropped");
    // 16 MiB with the line feeds: 256 lines of 64 KiB less one byte fit exactly.
    QTest::newRow("exactly the cap") << 256 << 65535 << 0;
    QTest::newRow("one byte over the cap") << 256 << 65536 << 1;
    // Each cut to 64 KiB and a marker of 46 bytes: 255 lines of 65,583 bytes fit.
    QTest::newRow("twenty megabytes of long lines") << 300 << 70000 << 45;
    // 1,677,721 lines of ten bytes fit.
    QTest::newRow("many short lines") << 2000000 << 9 << 322279;
}

void TestOutputLines::oldestLinesGoBeyondTheCap()
{
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(int, dropped);
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * (length + 1));
    for (int i = 0; i < count; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(7, '0');
        bytes += number + QByteArray(length - number.size(), '.') + '\n';
    }
    const COutputLines::Bounded bounded = COutputLines::Split(bytes);
    QCOMPARE(bounded.dropped, dropped);
    QCOMPARE(bounded.lines.size(), count - dropped);
    // The newest lines, in their order, and no more than the cap.
    QVERIFY(bounded.lines.first().startsWith(QByteArray::number(dropped).rightJustified(7, '0')));
    QVERIFY(bounded.lines.last().startsWith(QByteArray::number(count - 1).rightJustified(7, '0')));
    qsizetype held = 0;
    for (const QString& line : bounded.lines)
        held += line.size() + 1;
    QVERIFY(held <= COutputLines::kMaxBytes);
}

QTEST_GUILESS_MAIN(TestOutputLines)
#include "tst_outputlines.moc"
