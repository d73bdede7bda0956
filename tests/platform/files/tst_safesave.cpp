// Saving a file: the new text is complete before the old text goes; owner, group, permissions and
// links are kept (by writing in place after a backup where a rename would lose one of them); and
// a failure leaves the old file exactly as it was with nothing new beside it.

#include "platform/files/SafeSaveFile.h"

#include "common/KilledSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Saves real files through CSafeSaveFile and then checks what is on disk: the text, the mode, the
// inode and the names left in the folder. Many tests go through save(), which runs Open, Write and
// Close in turn and calls Abort() when writing or closing fails. Tests that need a failed flush, a
// count or a look in between hold the object themselves, two of them through subclasses that
// override a flush step. Saves as another user run in a forked child. init() gives each run a
// fresh folder and a cache of its own.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Cuts an existing file to nothing first. The QFile is closed when it goes out of scope, so the
// bytes have left its buffer before the caller goes on.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    // A failed stat gives 0, which matches none of the modes expected here. The mask 07777 keeps
    // the set-id and sticky bits beside the permissions.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

struct stat statOf(const QString& path)
{
    // Zeroed first, so a failed stat gives zeros and not stray values.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entries(const QString& folder)
{
    // Hidden shows helper files whose names start with a dot, and System shows links that lead
    // nowhere; without them a leftover could go unnoticed. Sorting by name makes the lists
    // comparable and puts the dot names first.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Writes bytes to path the way a document is saved; the cause of a failure, or none.
int save(const QString& path, const QByteArray& bytes)
{
    CSafeSaveFile file;
    CFileException error;
    // A failed Open() returns without Abort(), so the tests that compare folder listings also
    // require that Open() leaves nothing behind by itself.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &error))
        return error.m_cause;
    // The cause lives in error, outside the file object, and so can still be read after Abort().
    if (!file.Write(bytes.constData(), bytes.size(), &error) || !file.Close(&error)) {
        file.Abort();
        return error.m_cause;
    }
    return CFileException::none;
}

// A disk whose flushes fail from the failFrom-th on (counting from 1), count times.
class CFailingDiskFile : public CSafeSaveFile {
public:
    CFailingDiskFile(int failFrom, int count) : m_failFrom(failFrom), m_count(count) {}
    int m_flushes = 0;

protected:
    int SyncToDisk(int fd) override
    {
        // Counted before the decision, so failing flushes count too. With failFrom 2 and count 1,
        // flush 1 goes through, flush 2 gives EIO and flush 3 goes through again.
        ++m_flushes;
        if (m_flushes >= m_failFrom && m_flushes < m_failFrom + m_count)
            return EIO;
        return CSafeSaveFile::SyncToDisk(fd);
    }

private:
    int m_failFrom;
    int m_count;
};

// What the child in saveAs() turns into. groups replaces its whole list of further groups, so none
// of the parent's stay.
struct Person {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// Saves as another user, in a child process; the cause, or -1 when the child could not become
// that user.
int saveAs(const Person& who, const QString& path, const QByteArray& bytes)
{
    const pid_t pid = ::fork();
    // The child leaves only through _exit(), so it never returns into the test and does not flush
    // output buffers copied from the parent.
    if (pid == 0) {
        // The user goes last: once setuid() has given up root, the child may no longer change its
        // groups.
        if (::setgroups(who.groups.size(), who.groups.data()) != 0 || ::setgid(who.gid) != 0 ||
            ::setuid(who.uid) != 0)
            ::_exit(100);
        ::_exit(save(path, bytes));
    }
    int status = 0;
    // A failed fork and a child ended by a signal also give -1, so neither can pass for a cause.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    // The cause travels as the exit status, which holds only 0 to 255; 100 is set aside for the
    // failed change of user.
    return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
}

// A save killed after writing: whatever it made stays where it was.
void saveKilledHalfway(const QString& path)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        CSafeSaveFile* file = new CSafeSaveFile; // never destroyed: the process dies first
        CFileException error;
        // Neither Close() nor Abort() follows, so the save is neither finished nor undone.
        if (file->Open(path, CFile::modeCreate | CFile::modeWrite, &error))
            file->Write("half", 4, &error);
        ::_exit(0);
    }
    // Waits for the child to end, so that the caller sees the folder in its final state.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Counts the flushes of folders, and notes how long the file was at the first.
class CFolderSyncCounter : public CSafeSaveFile {
public:
    explicit CFolderSyncCounter(const QString& file) : m_file(file) {}
    int m_folderSyncs = 0;
    // Stays -1 when no folder was flushed, which no real file size can equal.
    qint64 m_sizeAtFirstSync = -1;

protected:
    int SyncFolderToDisk(int fd) override
    {
        // Only the first call sees 0 here. The size is read by name from a new QFileInfo, so it is
        // what the file holds at that moment, before the flush itself is passed on.
        if (m_folderSyncs++ == 0)
            m_sizeAtFirstSync = QFileInfo(m_file).size();
        return CSafeSaveFile::SyncFolderToDisk(fd);
    }

private:
    QString m_file;
};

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
    void failedFlushIsReportedAndTheOldTextStays_data();
    void failedFlushIsReportedAndTheOldTextStays();
    void hardLinkKeepsBothNamesOnTheSameText();
    void longNamesSave_data();
    void longNamesSave();
    void whatAKilledSaveLeftGoesAtTheNextSave();
    void folderIsFlushedForEveryNewName_data();
    void folderIsFlushedForEveryNewName();
    void backupOfAKilledInPlaceSaveIsFoundAndGoesAtTheNextSave();
    void ownerGroupAndModeAreKept_data();
    void ownerGroupAndModeAreKept();
    void noRoomForABackupRefusesTheSave();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_cache;
};

void TestSafeSave::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Backups that cannot stay beside their file go here, never into the real user's cache.
    m_cache = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cache->isValid());
    // Set again for each run, because the folder it named before has just been removed. Forked
    // children inherit it, so saves as another user use this cache too.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
}

void TestSafeSave::replacesTheFileAndKeepsItsPermissions()
{
    const QString file = path("Hello.java");
    // 40 characters make way for 3, so writing over the old text without cutting it would leave a
    // tail.
    QVERIFY(writeFile(file, "old text that is longer than the new one"));
    // Under the common mask 022 a new file would get 0644; 0640 can then only come from the old
    // file.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    QCOMPARE(save(file, "new"), int(CFileException::none));
    QCOMPARE(fileBytes(file), QByteArray("new"));
    QCOMPARE(modeOf(file), 0640u);
    QCOMPARE(entries(m_dir->path()), QStringList{"Hello.java"});
}

void TestSafeSave::newFileTakesTheUsualPermissions()
{
    // 0666 without the bits of 027 is 0640. The mask is put back before the checks, since a
    // failing one returns at once and the mask belongs to the whole process.
    const mode_t saved = ::umask(027);
    const int cause = save(path("New.java"), "text");
    ::umask(saved);
    QCOMPARE(cause, int(CFileException::none));
    QCOMPARE(modeOf(path("New.java")), 0640u);
    QCOMPARE(fileBytes(path("New.java")), QByteArray("text"));
}

void TestSafeSave::linkStaysALinkAndItsTargetIsWritten()
{
    QVERIFY(QDir(m_dir->path()).mkdir("real"));
    const QString target = path("real/Hello.java");
    QVERIFY(writeFile(target, "old"));
    // A relative link, and a link to that link.
    QVERIFY(::symlink("real/Hello.java", QFile::encodeName(path("Link.java")).constData()) == 0);
    // Link2.java leads to Link.java, and that to real/Hello.java, read from the link's own folder.
    // A rename onto the given name would turn Link2.java into a plain file and leave the target
    // old.
    QVERIFY(QFile::link(path("Link.java"), path("Link2.java")));

    QCOMPARE(save(path("Link2.java"), "new"), int(CFileException::none));
    QVERIFY(QFileInfo(path("Link.java")).isSymLink());
    QVERIFY(QFileInfo(path("Link2.java")).isSymLink());
    QCOMPARE(fileBytes(target), QByteArray("new"));
    // The links and the target lie in different folders, and neither may keep a helper file.
    QCOMPARE(entries(m_dir->path()), (QStringList{"Link.java", "Link2.java", "real"}));
    QCOMPARE(entries(path("real")), QStringList{"Hello.java"});
}

void TestSafeSave::danglingLinkGetsItsTarget()
{
    // The link can be made before its target exists; the save then has to create Missing.java and
    // not replace the link.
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
    // Plain.java exists but is no folder, so nothing can be made below it; the cause is the same
    // as for a missing folder.
    QTest::newRow("a file as folder") << "Plain.java/New.java" << int(CFileException::badPath);
}

void TestSafeSave::failureLeavesTheOldFileAsItWas()
{
    QFETCH(QString, name);
    QFETCH(int, cause);
    QVERIFY(writeFile(path("ReadOnly.java"), "kept"));
    QVERIFY(::chmod(QFile::encodeName(path("ReadOnly.java")).constData(), 0444) == 0);
    QVERIFY(writeFile(path("Plain.java"), "plain"));
    QVERIFY(QDir(m_dir->path()).mkdir("Folder"));
    // Taken after the whole setup. Each row saves to one name only, but all the files are checked,
    // so harm to a neighbour shows as well.
    const QStringList before = entries(m_dir->path());

    QCOMPARE(save(path(name), "new text"), cause);
    QCOMPARE(entries(m_dir->path()), before);
    QCOMPARE(fileBytes(path("ReadOnly.java")), QByteArray("kept"));
    QCOMPARE(modeOf(path("ReadOnly.java")), 0444u);
    QCOMPARE(fileBytes(path("Plain.java")), QByteArray("plain"));
    // The listing above does not look inside Folder, so a helper file put there needs its own
    // check.
    QVERIFY(entries(path("Folder")).isEmpty());
}

void TestSafeSave::writeThatStopsShortIsUndone()
{
    const QString file = path("Hello.java");
    QVERIFY(writeFile(file, "old"));
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error that the save can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit goes down, so it can be raised again without privileges. Of the 1000
    // bytes written below, no more than 100 fit.
    limit.rlim_cur = 100;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    CSafeSaveFile out;
    CFileException error;
    const bool opened = out.Open(file, CFile::modeCreate | CFile::modeWrite, &error);
    const bool written = opened && out.Write(QByteArray(1000, 'x').constData(), 1000, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    // The checks wait until the limit and the signal handler are back, because a failing check
    // returns at once and would leave both changed for the tests that follow.
    QVERIFY(opened);
    QVERIFY(!written);
    QCOMPARE(error.m_cause, int(CFileException::diskFull));
    QCOMPARE(error.m_strFileName, file);
    QCOMPARE(error.GetErrorMessage(), "Disk full while accessing " + file + ".");
    // Until it is given up, the new text waits beside the old file; then nothing is left of it.
    QCOMPARE(entries(m_dir->path()).size(), 2);
    out.Abort();
    QCOMPARE(entries(m_dir->path()), QStringList{"Hello.java"});
    QCOMPARE(fileBytes(file), QByteArray("old"));
}

void TestSafeSave::failedFlushIsReportedAndTheOldTextStays_data()
{
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<int>("failFrom");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("backupKept");
    // Replacing flushes the new file; writing in place flushes the backup, the file, and the
    // file again when the old text is put back.
    QTest::newRow("replacing") << false << 1 << 9 << false;
    // Flush 1 secures the backup, flush 2 fails on the new text, and flush 3 secures the old text
    // again, so the backup is no longer needed.
    QTest::newRow("in place, old text put back") << true << 2 << 1 << false;
    // Flushes 2 to 10 fail, so putting the old text back cannot be confirmed either, and the
    // backup has to stay.
    QTest::newRow("in place, disk keeps failing") << true << 2 << 9 << true;
    // The backup is not secured, so the file must keep its old text and the unfinished backup must
    // go.
    QTest::newRow("in place, backup not flushed") << true << 1 << 1 << false;
}

void TestSafeSave::failedFlushIsReportedAndTheOldTextStays()
{
    QFETCH(bool, hardLink);
    QFETCH(int, failFrom);
    QFETCH(int, count);
    QFETCH(bool, backupKept);
    const QString file = path("Hello.java");
    QVERIFY(writeFile(file, "old text"));
    // A second name makes the save write in place, because a rename would leave Other.java on the
    // old text.
    if (hardLink)
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(path("Other.java")).constData()) == 0);
    const QStringList before = entries(m_dir->path());

    CFailingDiskFile out(failFrom, count);
    CFileException error;
    // The chain stops at the first step that fails, whichever it is, so error still holds that
    // step's cause.
    const bool saved = out.Open(file, CFile::modeCreate | CFile::modeWrite, &error) &&
                       out.Write("new", 3, &error) && out.Close(&error);
    QVERIFY(!saved);
    // Proves that the flush meant to fail was reached, and that the save did not stop earlier for
    // another reason.
    QVERIFY(out.m_flushes >= failFrom);
    QCOMPARE(error.m_cause, int(CFileException::hardIO));
    QCOMPARE(error.m_strFileName, file);
    out.Abort();
    QCOMPARE(fileBytes(file), QByteArray("old text"));
    if (hardLink)
        QCOMPARE(fileBytes(path("Other.java")), QByteArray("old text"));
    if (backupKept) {
        // Checked after Abort(): giving up the save must not remove the backup. It lies in the
        // file's own folder, which makes the listing one longer.
        QVERIFY(!out.GetBackupPath().isEmpty());
        QCOMPARE(fileBytes(out.GetBackupPath()), QByteArray("old text"));
        QCOMPARE(entries(m_dir->path()).size(), before.size() + 1);
    } else {
        QVERIFY(out.GetBackupPath().isEmpty());
        QCOMPARE(entries(m_dir->path()), before);
    }
}

void TestSafeSave::hardLinkKeepsBothNamesOnTheSameText()
{
    const QString file = path("Hello.java");
    QVERIFY(writeFile(file, "old"));
    QVERIFY(QDir(m_dir->path()).mkdir("other"));
    QVERIFY(::link(QFile::encodeName(file).constData(),
                   QFile::encodeName(path("other/Same.java")).constData()) == 0);
    // The inode tells the two ways of saving apart: writing in place keeps it, while a rename
    // brings in another file and would leave this one with a single name.
    const ino_t inode = statOf(file).st_ino;

    QCOMPARE(save(file, "new text"), int(CFileException::none));
    QCOMPARE(fileBytes(file), QByteArray("new text"));
    QCOMPARE(fileBytes(path("other/Same.java")), QByteArray("new text"));
    QCOMPARE(statOf(file).st_ino, inode);
    QCOMPARE(statOf(file).st_nlink, nlink_t(2));
    QCOMPARE(entries(m_dir->path()), (QStringList{"Hello.java", "other"}));
    QCOMPARE(entries(path("other")), QStringList{"Same.java"});
    // A backup may lie beside the file or in the cache, so both places must be empty of it after a
    // good save.
    QVERIFY(entries(m_cache->path()).isEmpty());
}

void TestSafeSave::longNamesSave_data()
{
    QTest::addColumn<QString>("name");
    // The rows come to 245 + 5 = 250, 250 + 5 = 255 and, with two bytes for each letter in UTF-8,
    // 125 * 2 + 5 = 255 bytes. Common file systems allow 255 bytes in a name, so a helper name
    // that merely added to the file's own would not fit.
    QTest::newRow("250 bytes") << QString(245, 'a') + ".java";
    QTest::newRow("255 bytes") << QString(250, 'b') + ".java";
    QTest::newRow("two-byte letters") << QString(125, QChar(0xe9)) + ".java";
}

void TestSafeSave::longNamesSave()
{
    QFETCH(QString, name);
    // Bytes count here, not characters: the third name has 130 characters but 255 bytes.
    QVERIFY(QFile::encodeName(name).size() <= 255);
    QCOMPARE(save(path(name), "first"), int(CFileException::none));
    // The first save makes the file and the second replaces it, so both ways have to cope with the
    // long name.
    QCOMPARE(save(path(name), "second"), int(CFileException::none));
    QCOMPARE(fileBytes(path(name)), QByteArray("second"));
    QCOMPARE(entries(m_dir->path()), QStringList{name});
}

void TestSafeSave::whatAKilledSaveLeftGoesAtTheNextSave()
{
    QVERIFY(writeFile(path("A.java"), "a"));
    QVERIFY(writeFile(path("B.java"), "b"));
    saveKilledHalfway(path("A.java"));
    saveKilledHalfway(path("B.java"));
    const QStringList left = entries(m_dir->path());
    // Two documents and one leftover of each killed save. A dot sorts before letters, so the
    // leftovers are the first two.
    QCOMPARE(left.size(), 4);
    for (const QString& name : left.mid(0, 2)) {
        QVERIFY2(name.startsWith('.') && name.contains("orvalis"), qPrintable(name));
    }

    QCOMPARE(save(path("A.java"), "new a"), int(CFileException::none));
    const QStringList after = entries(m_dir->path());
    // Only the leftover of A.java goes, 4 - 1 = 3. The one of B.java must stay, since it belongs
    // to another file's save.
    QCOMPARE(after.size(), 3);
    QVERIFY2(after.first().startsWith(".B.java"), qPrintable(after.first()));
    QCOMPARE(after.mid(1), (QStringList{"A.java", "B.java"}));
    QCOMPARE(fileBytes(path("A.java")), QByteArray("new a"));
    QCOMPARE(fileBytes(path("B.java")), QByteArray("b"));
}

void TestSafeSave::folderIsFlushedForEveryNewName_data()
{
    QTest::addColumn<bool>("hardLink");
    // Replacing: the rename. In place: the backup's new name, before the file is emptied.
    QTest::newRow("replacing") << false;
    QTest::newRow("in place") << true;
}

void TestSafeSave::folderIsFlushedForEveryNewName()
{
    QFETCH(bool, hardLink);
    const QString file = path("Hello.java");
    QVERIFY(writeFile(file, "old text"));
    if (hardLink)
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(path("Other.java")).constData()) == 0);
    CFolderSyncCounter out(file);
    CFileException error;
    QVERIFY(out.Open(file, CFile::modeCreate | CFile::modeWrite, &error));
    QVERIFY(out.Write("new", 3, &error));
    QVERIFY(out.Close(&error));
    QCOMPARE(fileBytes(file), QByteArray("new"));
    QVERIFY(out.m_folderSyncs >= 1);
    // 8 is the length of "old text": at the first folder flush the file was still whole. 0 would
    // mean it was emptied before the backup's name was secured.
    if (hardLink)
        QCOMPARE(out.m_sizeAtFirstSync, qint64(8));
}

void TestSafeSave::backupOfAKilledInPlaceSaveIsFoundAndGoesAtTheNextSave()
{
    const QString file = path("Hello.java");
    QVERIFY(writeFile(file, "old text"));
    QVERIFY(::link(QFile::encodeName(file).constData(),
                   QFile::encodeName(path("Other.java")).constData()) == 0);
    QVERIFY(CSafeSaveFile::FindLeftBackup(file).isEmpty());
    QVERIFY(saveKilledBeforeWriting(file));
    // The second save starts from a file that is already empty. A backup of that emptiness must
    // not take the place of the one with the old text, which the checks below still expect to
    // find.
    QVERIFY(saveKilledBeforeWriting(file));
    // The file was emptied and the save ended there, so the old text now exists only in the
    // backup.
    QCOMPARE(fileBytes(file), QByteArray());
    const QString backup = CSafeSaveFile::FindLeftBackup(file);
    QVERIFY(!backup.isEmpty());
    QCOMPARE(fileBytes(backup), QByteArray("old text"));
    // Another file of the same folder has nothing left behind.
    QVERIFY(writeFile(path("Else.java"), "else"));
    QVERIFY(CSafeSaveFile::FindLeftBackup(path("Else.java")).isEmpty());

    // A save that completes makes the earlier backup needless, so FindLeftBackup() finds nothing
    // and the listing shows only the three documents.
    QCOMPARE(save(file, "new text"), int(CFileException::none));
    QVERIFY(CSafeSaveFile::FindLeftBackup(file).isEmpty());
    QCOMPARE(entries(m_dir->path()), (QStringList{"Else.java", "Hello.java", "Other.java"}));
    QCOMPARE(fileBytes(path("Other.java")), QByteArray("new text"));
}

namespace {
// Plain numbers are enough: chown and setuid do not ask for an account of that number.
constexpr uid_t kAnn = 4201;  // the owner of shared files
constexpr uid_t kBob = 4202;  // who saves them
constexpr gid_t kTeam = 4300; // a group both are in
} // namespace

void TestSafeSave::ownerGroupAndModeAreKept_data()
{
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("saver");
    // true when a new file takes over the name, false when the old one is written in place;
    // checked through the inode.
    QTest::addColumn<bool>("replaced");
    // Bob owns the file and may write it, but 0555 lets him neither add nor rename a name in the
    // folder, so the backup has to go to the cache.
    QTest::newRow("writable file in a read-only folder")
        << uint(kBob) << 0555u << uint(kBob) << uint(kBob) << 0644u << uint(kBob) << false;
    // In a sticky folder only the owner of the file or of the folder, or root, may rename over a
    // name. Bob is neither, but 0666 lets him write the text.
    QTest::newRow("another's file in a sticky folder")
        << 0u << 01777u << uint(kAnn) << uint(kAnn) << 0666u << uint(kBob) << false;
    // Bob could rename here, but the new file would be his and he cannot give it to Ann. Through
    // the group, 0664 lets him write in place.
    QTest::newRow("co-owned by the group")
        << 0u << 0777u << uint(kAnn) << uint(kTeam) << 0664u << uint(kBob) << false;
    // Bob owns the file and belongs to kTeam, so he can give a new file the same group. The
    // set-group-id bit of 02640 must survive as well.
    QTest::newRow("own file of a further group")
        << 0u << 0777u << uint(kBob) << uint(kTeam) << 02640u << uint(kBob) << true;
    QTest::newRow("own file") << 0u << 0777u << uint(kBob) << uint(kBob) << 0600u << uint(kBob)
                              << true;
    // Root may give the new file to Ann and her group, so replacing loses nothing.
    QTest::newRow("administrator keeps another owner")
        << 0u << 0755u << uint(kAnn) << uint(kTeam) << 0644u << 0u << true;
}

void TestSafeSave::ownerGroupAndModeAreKept()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the cases take files of other users, made with chown and setuid");
    QFETCH(uint, folderOwner);
    QFETCH(uint, folderMode);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(uint, saver);
    QFETCH(bool, replaced);
    const QByteArray top = QFile::encodeName(m_dir->path());
    // QTemporaryDir makes its folder for the owner alone; without this the other user could not
    // even reach the file.
    QVERIFY(::chmod(top.constData(), 0755) == 0);
    // Opens the cache to all users, as Bob needs to put a backup there.
    QVERIFY(::chmod(QFile::encodeName(m_cache->path()).constData(), 01777) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("shared"));
    const QString file = path("shared/Shared.java");
    QVERIFY(writeFile(file, "old text"));
    // The owner is set before the mode, because a change of owner may clear the set-id bits.
    QVERIFY(::chown(QFile::encodeName(file).constData(), owner, group) == 0);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), mode) == 0);
    const QByteArray folder = QFile::encodeName(path("shared"));
    QVERIFY(::chown(folder.constData(), folderOwner, folderOwner) == 0);
    QVERIFY(::chmod(folder.constData(), folderMode) == 0);
    const ino_t inode = statOf(file).st_ino;

    const Person who{saver, saver, {gid_t(saver), kTeam}};
    QCOMPARE(saveAs(who, file, "new text"), int(CFileException::none));
    QCOMPARE(fileBytes(file), QByteArray("new text"));
    const struct stat after = statOf(file);
    QCOMPARE(uint(after.st_uid), owner);
    QCOMPARE(uint(after.st_gid), group);
    QCOMPARE(uint(after.st_mode & 07777), mode);
    // The old file still exists while its replacement is written, so the two cannot share an inode
    // number.
    QCOMPARE(after.st_ino == inode, !replaced);
    QCOMPARE(entries(path("shared")), QStringList{"Shared.java"});
    QVERIFY(entries(m_cache->path() + "/orvalis").isEmpty());
}

// Writing in place is only done with the old text safe elsewhere first.
void TestSafeSave::noRoomForABackupRefusesTheSave()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the saver is another user, made with setuid");
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    // The cache belongs to root and 0755 keeps Bob from adding to it. With the folder of the file
    // at 0555 as well, he has no place for a backup.
    QVERIFY(::chmod(QFile::encodeName(m_cache->path()).constData(), 0755) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("locked"));
    const QString file = path("locked/Mine.java");
    QVERIFY(writeFile(file, "old text"));
    const QByteArray folder = QFile::encodeName(path("locked"));
    // Bob owns the file and could write it directly, so the refusal comes from the lacking backup
    // and not from the file's own permissions.
    QVERIFY(::chown(QFile::encodeName(file).constData(), kBob, kBob) == 0);
    QVERIFY(::chown(folder.constData(), kBob, kBob) == 0);
    QVERIFY(::chmod(folder.constData(), 0555) == 0);

    QCOMPARE(saveAs({kBob, kBob, {gid_t(kBob)}}, file, "new text"),
             int(CFileException::accessDenied));
    QCOMPARE(fileBytes(file), QByteArray("old text"));
    QCOMPARE(entries(path("locked")), QStringList{"Mine.java"});
    QVERIFY(entries(m_cache->path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
