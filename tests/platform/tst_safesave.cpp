// Replacing a file on save: the new text is complete before the old file goes, permissions and
// links are kept, and a failure leaves the old file exactly as it was with nothing new beside it.

#include "platform/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The marker for a file that cannot be opened keeps it apart from an empty one, so a comparison
// with the expected text fails with a readable reason.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Prepares files by plain writing, without the class under test. It truncates what was there and
// counts a short write as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. A failed stat
// gives 0, which none of the expected modes equals. It follows links, so a link would report its
// target's mode.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

// Hidden and system entries are listed so that a temporary file with a leading dot, or a link
// without a target, cannot go unnoticed. Sorting by name lets the result be compared with a fixed
// list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Writes bytes to path the way a document is saved; the cause of a failure, or none.
int save(const QString& path, const QByteArray& bytes)
{
    CSafeSaveFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &error))
        return error.m_cause;
    // Close can fail like Write and is checked the same way. Either failure leads to Abort, which
    // gives up the new text, and the cause is taken from the error that the failing call filled
    // in.
    if (!file.Write(bytes.constData(), bytes.size(), &error) || !file.Close(&error)) {
        file.Abort();
        return error.m_cause;
    }
    return CFileException::none;
}

} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    void init();

    void replacesTheFileAndKeepsItsPermissions();
    void newFileTakesTheUsualPermissions();
    void linkStaysALinkAndItsTargetIsWritten();
    void danglingLinkGetsItsTarget();
    void failureLeavesTheOldFileAsItWas_data();
    void failureLeavesTheOldFileAsItWas();
    void writeThatStopsShortIsUndone();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Held by pointer so that init can replace it: each test function, and each data row, starts
    // in an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSafeSave::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSafeSave::replacesTheFileAndKeepsItsPermissions()
{
    // The old text has 40 characters and the new one 3, so writing over the old file without
    // cutting it would leave a visible tail.
    const QString file = path("Hello.java");
    QVERIFY(writeFile(file, "old text that is longer than the new one"));
    // This mode differs both from the 0644 that a common umask gives a new file and from the 0600
    // usual for temporary files, so it can only come from the old file.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    QCOMPARE(save(file, "new"), int(CFileException::none));
    QCOMPARE(fileBytes(file), QByteArray("new"));
    QCOMPARE(modeOf(file), 0640u);
    QCOMPARE(entries(m_dir->path()), QStringList{"Hello.java"});
}

void TestSafeSave::newFileTakesTheUsualPermissions()
{
    // A new file's usual mode is 0666 less the umask, here 0640. The umask belongs to the whole
    // process, so it is put back before the first check, because a failing check leaves the
    // function at once.
    const mode_t saved = ::umask(027);
    const int cause = save(path("New.java"), "text");
    ::umask(saved);
    QCOMPARE(cause, int(CFileException::none));
    QCOMPARE(modeOf(path("New.java")), 0640u);
    QCOMPARE(fileBytes(path("New.java")), QByteArray("text"));
}

void TestSafeSave::linkStaysALinkAndItsTargetIsWritten()
{
    // The target lies in a folder of its own, so the two listings at the end show that nothing is
    // left beside the links or beside the target.
    QVERIFY(QDir(m_dir->path()).mkdir("real"));
    const QString target = path("real/Hello.java");
    QVERIFY(writeFile(target, "old"));
    // A relative link, and a link to that link.
    QVERIFY(::symlink("real/Hello.java", QFile::encodeName(path("Link.java")).constData()) == 0);
    QVERIFY(QFile::link(path("Link.java"), path("Link2.java")));

    // The save goes through Link2.java and Link.java to real/Hello.java. Replacing either link by
    // a regular file would fail the next two checks.
    QCOMPARE(save(path("Link2.java"), "new"), int(CFileException::none));
    QVERIFY(QFileInfo(path("Link.java")).isSymLink());
    QVERIFY(QFileInfo(path("Link2.java")).isSymLink());
    QCOMPARE(fileBytes(target), QByteArray("new"));
    QCOMPARE(entries(m_dir->path()), (QStringList{"Link.java", "Link2.java", "real"}));
    QCOMPARE(entries(path("real")), QStringList{"Hello.java"});
}

void TestSafeSave::danglingLinkGetsItsTarget()
{
    // The link is made while its target does not exist; the save has to create Missing.java and
    // not put a file in the link's place.
    QVERIFY(QFile::link(path("Missing.java"), path("Link.java")));
    QCOMPARE(save(path("Link.java"), "made"), int(CFileException::none));
    QVERIFY(QFileInfo(path("Link.java")).isSymLink());
    QCOMPARE(fileBytes(path("Missing.java")), QByteArray("made"));
}

void TestSafeSave::failureLeavesTheOldFileAsItWas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cause");
    // No write permission for anyone means read-only, also for the system's administrator.
    QTest::newRow("read-only file") << "ReadOnly.java" << int(CFileException::accessDenied);
    QTest::newRow("a folder") << "Folder" << int(CFileException::accessDenied);
    QTest::newRow("missing folder") << "Missing/New.java" << int(CFileException::badPath);
    // Here the parent exists but is a regular file, and the cause is the same as for a parent that
    // is missing.
    QTest::newRow("a file as folder") << "Plain.java/New.java" << int(CFileException::badPath);
}

void TestSafeSave::failureLeavesTheOldFileAsItWas()
{
    QFETCH(QString, name);
    QFETCH(int, cause);
    // All the files are prepared for each row, whichever one the row saves to, so the checks at
    // the end also cover the files that the save was not aimed at.
    QVERIFY(writeFile(path("ReadOnly.java"), "kept"));
    QVERIFY(::chmod(QFile::encodeName(path("ReadOnly.java")).constData(), 0444) == 0);
    QVERIFY(writeFile(path("Plain.java"), "plain"));
    QVERIFY(QDir(m_dir->path()).mkdir("Folder"));
    const QStringList before = entries(m_dir->path());

    QCOMPARE(save(path(name), "new text"), cause);
    QCOMPARE(entries(m_dir->path()), before);
    QCOMPARE(fileBytes(path("ReadOnly.java")), QByteArray("kept"));
    QCOMPARE(modeOf(path("ReadOnly.java")), 0444u);
    QCOMPARE(fileBytes(path("Plain.java")), QByteArray("plain"));
    // The listing of the outer folder does not look inside Folder, so a file dropped there needs
    // its own check.
    QVERIFY(entries(path("Folder")).isEmpty());
}

void TestSafeSave::writeThatStopsShortIsUndone()
{
    const QString file = path("Hello.java");
    QVERIFY(writeFile(file, "old"));
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered, since an ordinary process could not raise the hard one
    // again. The write of 1000 bytes passes the 100 allowed.
    limit.rlim_cur = 100;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    CSafeSaveFile out;
    CFileException error;
    // The results are kept and checked after the limit and signal handler are restored; a check
    // that failed in between would leave both in force for the rest of the run.
    const bool opened = out.Open(file, CFile::modeCreate | CFile::modeWrite, &error);
    const bool written = opened && out.Write(QByteArray(1000, 'x').constData(), 1000, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY(opened);
    QVERIFY(!written);
    QCOMPARE(error.m_cause, int(CFileException::diskFull));
    // The error names the file the caller asked for, not the temporary one that was being written.
    QCOMPARE(error.m_strFileName, file);
    QCOMPARE(error.GetErrorMessage(), "Disk full while accessing " + file + ".");
    // Until it is given up, the new text waits beside the old file; then nothing is left of it.
    QCOMPARE(entries(m_dir->path()).size(), 2);
    out.Abort();
    QCOMPARE(entries(m_dir->path()), QStringList{"Hello.java"});
    QCOMPARE(fileBytes(file), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
