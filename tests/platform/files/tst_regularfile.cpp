// Opening only regular files: every other kind of name fails at once, with the reason, and never
// waits for a FIFO's other end; the file that is kept is blocking again.

#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs AfxOpenRegularFile against real names in a temporary folder. init() makes a file, a folder,
// a FIFO and two links there before each test and each data row. The table test then goes through
// kinds of names and open flags, while the other two tests look at the descriptor that comes back
// and at a file made with O_CREAT. A test that receives a descriptor closes it itself.
class TestRegularFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void onlyRegularFilesAreKept_data();
    void onlyRegularFilesAreKept();
    void keptFileBlocksAndClosesOnExec();
    void createdFileIsRegular();

private:
    QByteArray name(const char* leaf) const { return QFile::encodeName(m_dir->filePath(leaf)); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegularFile::init()
{
    // Assigning the new folder destroys the one of the previous run and removes its contents, so
    // nothing carries over from row to row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QFile file(m_dir->filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("text"), 4);
    file.close();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(name("fifo").constData(), 0600), 0);
    QCOMPARE(::symlink(name("file").constData(), name("link").constData()), 0);
    // A link to /dev/null gives a character device without making a device node, which would need
    // privileges.
    QCOMPARE(::symlink("/dev/null", name("device").constData()), 0);
}

void TestRegularFile::onlyRegularFilesAreKept_data()
{
    QTest::addColumn<QByteArray>("leaf");
    QTest::addColumn<int>("flags");
    // opened tells whether the open itself worked, not whether the file was kept: reading "folder"
    // opens it, yet error is EISDIR and no descriptor comes back.
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("error");

    QTest::newRow("file") << QByteArray("file") << O_RDONLY << true << 0;
    QTest::newRow("file for writing") << QByteArray("file") << O_WRONLY << true << 0;
    QTest::newRow("link to a file") << QByteArray("link") << O_RDONLY << true << 0;
    QTest::newRow("link, not followed")
        << QByteArray("link") << (O_RDONLY | O_NOFOLLOW) << false << ELOOP;
    QTest::newRow("missing") << QByteArray("missing") << O_RDONLY << false << ENOENT;
    QTest::newRow("folder") << QByteArray("folder") << O_RDONLY << true << EISDIR;
    QTest::newRow("folder for writing") << QByteArray("folder") << O_WRONLY << false << EISDIR;
    // Without O_NONBLOCK the first would wait for a writer and the second for a reader.
    QTest::newRow("FIFO") << QByteArray("fifo") << O_RDONLY << true << EBADF;
    QTest::newRow("device") << QByteArray("device") << O_RDONLY << true << EBADF;
    // A non-blocking open for writing fails with ENXIO when a FIFO has no reader, so here the open
    // itself fails and opened is false.
    QTest::newRow("FIFO for writing") << QByteArray("fifo") << O_WRONLY << false << ENXIO;
}

void TestRegularFile::onlyRegularFilesAreKept()
{
    QFETCH(QByteArray, leaf);
    QFETCH(int, flags);
    QFETCH(bool, opened);
    QFETCH(int, error);

    const RegularFileOpen file = AfxOpenRegularFile(name(leaf.constData()), flags);
    QCOMPARE(file.opened, opened);
    QCOMPARE(file.error, error);
    // A descriptor is expected exactly when error is 0.
    QCOMPARE(file.fd >= 0, error == 0);
    if (file.fd >= 0)
        ::close(file.fd);
}

void TestRegularFile::keptFileBlocksAndClosesOnExec()
{
    const RegularFileOpen file = AfxOpenRegularFile(name("file"), O_RDONLY);
    QVERIFY(file.fd >= 0);
    // Everything is gathered before the close and compared after it, because a failing check
    // returns at once and would leave the descriptor open.
    const int status = ::fcntl(file.fd, F_GETFL);
    const int descriptorFlags = ::fcntl(file.fd, F_GETFD);
    char text[8] = {};
    const ssize_t n = ::read(file.fd, text, sizeof text);
    ::close(file.fd);
    QCOMPARE(status & O_NONBLOCK, 0);
    QCOMPARE(status & O_ACCMODE, O_RDONLY);
    QCOMPARE(descriptorFlags & FD_CLOEXEC, FD_CLOEXEC);
    QCOMPARE(QByteArray(text, int(n)), QByteArray("text"));
}

void TestRegularFile::createdFileIsRegular()
{
    // With mask 022 a file asked for as 0666 ends up 0644, whatever mask the tests were started
    // with. The old mask returns before the first check can leave the function.
    const mode_t mask = ::umask(022);
    const RegularFileOpen file = AfxOpenRegularFile(name("new"), O_WRONLY | O_CREAT);
    ::umask(mask);
    QVERIFY(file.fd >= 0);
    ::close(file.fd);
    struct stat st {};
    QCOMPARE(::stat(name("new").constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0644);
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
