// The log of one tool run: made private and empty before the run, read back with a bound,
// never waited on, and gone with its folder afterwards.

#include "tools/ToolLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opening with WriteOnly truncates what is there, and a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives the file type and permission bits together, so one comparison checks both. lstat does not
// follow a symbolic link, so a link in place of the log would not pass as a regular file. A failed
// call gives 0, which matches no expected mode.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

class TestToolLog : public QObject {
    Q_OBJECT

private slots:
    void logIsAnEmptyPrivateFileInAPrivateFolder();
    void readingStopsAtTheBound_data();
    void readingStopsAtTheBound();
    void aPipeInPlaceOfTheLogIsNotWaitedOn();
};

void TestToolLog::logIsAnEmptyPrivateFileInAPrivateFolder()
{
    // Declared outside the inner block so that it outlives the log and can be checked after the
    // destructor has run.
    QString path;
    {
        const CToolLog log;
        path = log.Path();
        QVERIFY(!path.isEmpty());
        QCOMPARE(modeOf(path), mode_t(S_IFREG | 0600));
        QCOMPARE(modeOf(QFileInfo(path).path()), mode_t(S_IFDIR | 0700));
        QCOMPARE(QFileInfo(path).size(), 0);
        bool cut = true;
        QCOMPARE(log.Read(100, &cut), QByteArray());
        QVERIFY(!cut);
        // Each run has a log of its own.
        const CToolLog other;
        QVERIFY(other.Path() != path);
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
}

void TestToolLog::readingStopsAtTheBound_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bound");
    QTest::addColumn<bool>("cut");
    QTest::newRow("shorter") << 10 << 100 << false;
    QTest::newRow("exactly the bound") << 100 << 100 << false;
    QTest::newRow("one byte more") << 101 << 100 << true;
    // 5 * 1024 * 1024 is 5242880 bytes; the row holds only while kMaxBytes is below that.
    QTest::newRow("much more") << 5 * 1024 * 1024 << int(CToolLog::kMaxBytes) << true;
}

void TestToolLog::readingStopsAtTheBound()
{
    QFETCH(int, size);
    QFETCH(int, bound);
    QFETCH(bool, cut);
    const CToolLog log;
    QByteArray bytes(size, 'x');
    // Every seventh byte becomes a digit (0 gives '0', 7 gives '7', 14 gives '4'), so a read
    // starting a few bytes off would not compare equal.
    for (int i = 0; i < size; i += 7)
        bytes[i] = char('0' + i % 10);
    QVERIFY(writeFile(log.Path(), bytes));
    // Starts as the opposite of the expected value, so Read must set it.
    bool wasCut = !cut;
    QCOMPARE(log.Read(bound, &wasCut), bytes.left(bound));
    QCOMPARE(wasCut, cut);
}

void TestToolLog::aPipeInPlaceOfTheLogIsNotWaitedOn()
{
    const CToolLog log;
    QVERIFY(QFile::remove(log.Path()));
    // mkfifo fails if the name exists, hence the removal first. Nothing opens the pipe for
    // writing, so a plain blocking open for reading would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(log.Path()).constData(), 0600), 0);
    bool cut = true;
    QCOMPARE(log.Read(100, &cut), QByteArray());
    QVERIFY(!cut);
}

QTEST_GUILESS_MAIN(TestToolLog)
#include "tst_toollog.moc"
