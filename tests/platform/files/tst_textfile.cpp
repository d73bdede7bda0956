/*
 * Checks CTextReader and CTextWriter against real files in a temporary folder. Reader cases put
 * raw bytes on disk through QFile and compare what get() delivers; writer cases write through the
 * class and read the stored bytes back raw. QFile is opened without its Text flag, so a translated
 * line end can come only from the class under test. QtTest calls init() before each test function
 * and each data row, so no case sees the files of another.
 */
#include "platform/files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readerTranslatesLineEnds_data();
    void readerTranslatesLineEnds();
    void readingPastTheEndLeavesTheReaderFailed();
    void readerOfMissingFileFailsAndCreatesNothing();

    void writerStoresLineFeedsAsCrLf_data();
    void writerStoresLineFeedsAsCrLf();
    void writerHoldsTextUntilFlushed();
    void writerEmptiesAnExistingFile();
    void writerIntoMissingFolderFailsSilently();

private:
    QString writeFile(const QByteArray& bytes);
    static QByteArray readAll(CTextReader& in);
    static QByteArray fileBytes(const QString& path);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTextFile::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder; an
    // out.txt left by one data row is gone before the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestTextFile::writeFile(const QByteArray& bytes)
{
    const QString path = m_dir->filePath(QStringLiteral("in.txt"));
    QFile file(path);
    // For empty input write() returns 0, which equals the size, so the "empty" row still gets a
    // path. An empty path means failure, and callers test for it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray TestTextFile::readAll(CTextReader& in)
{
    QByteArray delivered;
    char c = 0;
    // The first failed get() ends the loop, before its character could be appended.
    while (in.get(c))
        delivered.append(c);
    return delivered;
}

QByteArray TestTextFile::fileBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one;
    // writerHoldsTextUntilFlushed expects an empty file and would otherwise accept a missing one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void TestTextFile::readerTranslatesLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("delivered");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("a\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\rb");
    // Only the CR directly before the LF is dropped; the first CR stays.
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArray("a\n\rb");
    QTest::newRow("CR at the end") << QByteArray("a\r") << QByteArray("a\r");
    // The literal is split because \x takes every hex digit that follows: "\x1acd" would be one
    // escape.
    QTest::newRow("0x1A ends the data") << QByteArray("ab\x1a"
                                                      "cd\r\n")
                                        << QByteArray("ab");
    QTest::newRow("0x1A first") << QByteArray("\x1a"
                                              "abc")
                                << QByteArray();
    // The LF behind 0x1A is out of reach, so the CR has no partner and is delivered.
    QTest::newRow("CR before 0x1A") << QByteArray("a\r\x1a\nb") << QByteArray("a\r");
    // The explicit length is needed, as a plain C string would end at the NUL.
    QTest::newRow("NUL is a character") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);

    // CR at odd offsets, LF at even ones: some pair straddles every power-of-two boundary.
    const QByteArray pairs = QByteArray("\r\n").repeated(100000);
    // With a buffer of 4096 bytes, for example, the CR at offset 4095 is its last byte and the LF
    // at 4096 opens the next.
    QTest::newRow("CR LF across buffer ends")
        << QByteArray("x") + pairs << QByteArray("x") + QByteArray("\n").repeated(100000);
    QTest::newRow("0x1A far into the file")
        << QByteArray(300000, 'y') + "\x1a" + QByteArray(10, 'z') << QByteArray(300000, 'y');
}

void TestTextFile::readerTranslatesLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, delivered);

    const QString path = writeFile(bytes);
    QVERIFY(!path.isEmpty());
    CTextReader in(path);
    QVERIFY(in.is_open());
    // Opening alone sets no failure, not even for an empty file; that takes a get() that finds
    // nothing.
    QVERIFY(!in.fail());
    QCOMPARE(readAll(in), delivered);
    QVERIFY(in.fail());
}

void TestTextFile::readingPastTheEndLeavesTheReaderFailed()
{
    const QString path = writeFile("ab\x1a"
                                   "cd");
    QVERIFY(!path.isEmpty());
    CTextReader in(path);
    char c = 0;
    QVERIFY(in.get(c));
    QVERIFY(in.get(c));
    QCOMPARE(c, 'b');
    QVERIFY(!in.fail());

    // The failure is lasting, so "cd" behind 0x1A never appears. Setting c afresh shows that a
    // failed get() leaves its argument alone.
    for (int i = 0; i < 3; ++i) {
        c = '?';
        QVERIFY(!in.get(c));
        QCOMPARE(c, '?');
        QVERIFY(in.fail());
    }
}

void TestTextFile::readerOfMissingFileFailsAndCreatesNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("missing.txt"));
    CTextReader in(path);
    QVERIFY(!in.is_open());
    QVERIFY(in.fail());
    char c = '?';
    QVERIFY(!in.get(c));
    QCOMPARE(c, '?');
    QVERIFY(!QFile::exists(path));
}

void TestTextFile::writerStoresLineFeedsAsCrLf_data()
{
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("nothing") << QByteArrayList() << QByteArray();
    QTest::newRow("lines") << QByteArrayList{"a\nb\n", "\n", "c"} << QByteArray("a\r\nb\r\n\r\nc");
    QTest::newRow("CR kept") << QByteArrayList{"a\rb"} << QByteArray("a\rb");
    // Each LF gains a CR whatever stands before it. The reader turns CR CR LF back into CR LF, so
    // the text survives a round trip.
    QTest::newRow("CR LF doubled") << QByteArrayList{"a\r\n"} << QByteArray("a\r\r\n");
    QTest::newRow("0x1A kept") << QByteArrayList{"a\x1a"
                                                 "b"}
                               << QByteArray("a\x1a"
                                             "b");
    QTest::newRow("more than a buffer") << QByteArrayList{QByteArray("x\n").repeated(100000)}
                                        << QByteArray("x\r\n").repeated(100000);
}

void TestTextFile::writerStoresLineFeedsAsCrLf()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, stored);

    const QString path = m_dir->filePath(QStringLiteral("out.txt"));
    {
        // The inner scope destroys the writer before the file is read, because text may be held
        // back until then.
        CTextWriter out(path);
        QVERIFY(out.is_open());
        for (const QByteArray& text : writes)
            out.write(text);
        QVERIFY(!out.fail());
    }
    QCOMPARE(fileBytes(path), stored);
}

void TestTextFile::writerHoldsTextUntilFlushed()
{
    const QString path = m_dir->filePath(QStringLiteral("out.txt"));
    CTextWriter out(path);
    out.write("one\n");
    // Empty, not "<unreadable>": opening has already created the file.
    QCOMPARE(fileBytes(path), QByteArray());
    out.flush();
    QCOMPARE(fileBytes(path), QByteArray("one\r\n"));
    out.write("two");
    QCOMPARE(fileBytes(path), QByteArray("one\r\n"));
    out.close();
    QCOMPARE(fileBytes(path), QByteArray("one\r\ntwo"));

    out.write("three");
    QVERIFY(out.fail());
    QCOMPARE(fileBytes(path), QByteArray("one\r\ntwo"));
}

void TestTextFile::writerEmptiesAnExistingFile()
{
    // The old content is far longer than the new five bytes, so any remainder would show.
    const QString path = writeFile(QByteArray(5000, 'o'));
    QVERIFY(!path.isEmpty());
    {
        CTextWriter out(path);
        out.write("new\n");
    }
    QCOMPARE(fileBytes(path), QByteArray("new\r\n"));
}

void TestTextFile::writerIntoMissingFolderFailsSilently()
{
    const QString folder = m_dir->filePath(QStringLiteral("no-such-folder"));
    const QString path = folder + QStringLiteral("/out.txt");
    {
        CTextWriter out(path);
        QVERIFY(!out.is_open());
        QVERIFY(out.fail());
        out.write("text\n");
        out.flush();
        QVERIFY(out.fail());
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QDir(folder).exists());
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
