/*
 * Copies modified documents into a folder this instance keeps locked, and collects at a start the
 * copies whose folder has a free lock. Touch queues a document, the timer runs WriteAll, and
 * writeDocument makes the folder on first use. A lock lasts as long as its descriptor stays open,
 * so m_lockFd and the descriptors in m_taken are the claims themselves. TakeLeftOver fills m_taken
 * and DiscardLeftOver empties it, so the returned paths are to be read between the two calls.
 */
#include "platform/documents/RecoveryStore.h"

#include "platform/documents/Archive.h"
#include "platform/documents/Document.h"
#include "platform/files/SafeSaveFile.h"
#include "platform/files/XdgPaths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Long enough that typing does not write on every pause between two words.
constexpr int kQuietMs = 3000;
// What a start looks at, so that a folder filled by somebody else cannot hold it up.
constexpr int kMaxLeftFolders = 64;
constexpr int kMaxLeftDocuments = 256;
constexpr qint64 kMaxPathBytes = 4096;
constexpr char kInstancePrefix[] = "instance-";
constexpr char kTextSuffix[] = ".text";
constexpr char kPathSuffix[] = ".path";
constexpr unsigned kPrivateFile = 0600;

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    CSafeSaveFile file;
    file.SetNewFileMode(kPrivateFile);
    return file.Open(path, CFile::modeCreate | CFile::modeWrite, nullptr) &&
           file.Write(bytes.constData(), bytes.size(), nullptr) && file.Close(nullptr);
}

// The entries of the folder fd names, read through the descriptor that holds its lock.
std::vector<QByteArray> folderEntries(int fd, int max)
{
    std::vector<QByteArray> names;
    // closedir closes the descriptor it was given, so it gets a duplicate and the caller's stays
    // open with its lock. Both share one read position, hence the rewind: TakeLeftOver and
    // DiscardLeftOver list the same folder in turn.
    const int own = ::dup(fd);
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' && int(names.size()) < max)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

bool isOwnRegularFile(int dirFd, const QByteArray& name)
{
    // A symbolic link is judged as itself and not by its target, so it never counts as a regular
    // file.
    struct stat st {};
    return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

QByteArray readSmallFile(int dirFd, const QByteArray& name)
{
    // O_NONBLOCK keeps the open from waiting on a named pipe, and O_NOFOLLOW makes it fail on a
    // link.
    const int fd =
        ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes(kMaxPathBytes, Qt::Uninitialized);
    // One read of at most kMaxPathBytes; an empty file and a failed read both give an empty array.
    const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    return got > 0 ? bytes.left(got) : QByteArray();
}

// A folder of an instance that is not running: ours, not a link, and its lock free. The
// descriptor keeps the lock; -1 when it is not such a folder.
int takeFolder(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // LOCK_NB refuses at once while another instance holds the folder. The lock belongs to each
    // separate open, so this instance's own folder is refused too.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CRecoveryStore::CRecoveryStore()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kQuietMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { WriteAll(); });
}

// Writes nothing that is still pending; a caller who wants that text kept calls WriteAll first.
CRecoveryStore::~CRecoveryStore()
{
    DiscardLeftOver(false);
    if (m_lockFd < 0)
        return;
    // An instance that ends with nothing kept leaves nothing behind.
    if (!m_bKeep && folderEntries(m_lockFd, 1).empty())
        ::rmdir(QFile::encodeName(m_strFolder).constData());
    ::close(m_lockFd);
}

QString CRecoveryStore::RecoveryFolder()
{
    return AfxXdgStateHome() + QStringLiteral("/orvalis/recovery");
}

// Made on the first write, so that an instance that never has unsaved text makes nothing.
bool CRecoveryStore::ensureOwnFolder()
{
    if (m_lockFd >= 0)
        return true;
    const QString state = AfxXdgStateHome();
    const QString app = state + QStringLiteral("/orvalis");
    const QString root = RecoveryFolder();
    // The state folder itself is the user's; the two below it are ours and nobody else's.
    QDir().mkpath(state);
    if (!AfxMakeOwnFolder(app, true) || !AfxMakeOwnFolder(root, true))
        return false;
    // mkdtemp replaces the six X in place, so pattern then holds the real path. TakeLeftOver finds
    // the folder by its prefix.
    QByteArray pattern = QFile::encodeName(root) + '/' + kInstancePrefix + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return false;
    const int fd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Another instance that is starting can take the lock between mkdtemp and here. m_lockFd then
    // stays -1 and the next write tries again with a new folder.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        ::rmdir(pattern.constData());
        return false;
    }
    // Set only once every step has worked, so a valid m_lockFd means that m_strFolder is valid
    // too.
    m_lockFd = fd;
    m_strFolder = QFile::decodeName(pattern);
    return true;
}

QString CRecoveryStore::fileOf(int id, const char* suffix) const
{
    return m_strFolder + QLatin1Char('/') + QString::number(id) + QLatin1String(suffix);
}

void CRecoveryStore::Touch(CDocument* pDoc)
{
    // A document queued twice is kept once, and start() begins the wait anew: changes at 0 s and 2
    // s are written at 5 s.
    m_pending.insert(pDoc);
    m_timer.start();
}

void CRecoveryStore::WriteAll()
{
    m_timer.stop();
    // The set is emptied before the loop, so a Touch made during a write goes into the new set and
    // not into the one being walked.
    const std::set<CDocument*> pending = std::exchange(m_pending, {});
    for (CDocument* doc : pending) {
        if (doc->IsModified())
            writeDocument(doc);
    }
}

void CRecoveryStore::writeDocument(CDocument* pDoc)
{
    if (!ensureOwnFolder())
        return;
    // A document keeps its first id, so later writes go to the same two files; ids are not used
    // twice in one run.
    auto [it, added] = m_ids.try_emplace(pDoc, m_nNextId);
    if (added)
        ++m_nNextId;
    const int id = it->second;
    // The path goes first, because TakeLeftOver passes over a text that has no path file beside
    // it.
    if (!writeBytes(fileOf(id, kPathSuffix), QFile::encodeName(pDoc->GetPathName())))
        return;
    CSafeSaveFile file;
    file.SetNewFileMode(kPrivateFile);
    if (!file.Open(fileOf(id, kTextSuffix), CFile::modeCreate | CFile::modeWrite, nullptr))
        return;
    CArchive ar(&file, CArchive::store);
    pDoc->Serialize(ar);
    // Close is reached only when the archive reports no failure.
    if (ar.IsFailed() || !file.Close(nullptr))
        file.Abort();
}

void CRecoveryStore::Detach(CDocument* pDoc)
{
    m_pending.erase(pDoc);
    // Without this, a later document at the same address would take over the old id and write over
    // the files that are to stay.
    m_ids.erase(pDoc);
}

void CRecoveryStore::Forget(CDocument* pDoc)
{
    m_pending.erase(pDoc);
    const auto it = m_ids.find(pDoc);
    if (it == m_ids.end())
        return;
    const int id = it->second;
    m_ids.erase(it);
    if (m_bKeep)
        return;
    // The text goes before the path, so an end between the two leaves no text without its path.
    QFile::remove(fileOf(id, kTextSuffix));
    QFile::remove(fileOf(id, kPathSuffix));
}

std::vector<CRecoveryStore::LeftDocument> CRecoveryStore::TakeLeftOver()
{
    std::vector<LeftDocument> left;
    const QString root = RecoveryFolder();
    if (!AfxIsOwnFolder(root, true))
        return left;
    const int rootFd = ::open(QFile::encodeName(root).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (rootFd < 0)
        return left;
    for (const QByteArray& name : folderEntries(rootFd, kMaxLeftFolders)) {
        const QByteArray folder = QFile::encodeName(root) + '/' + name;
        const int fd = name.startsWith(kInstancePrefix) ? takeFolder(folder) : -1;
        if (fd < 0)
            continue;
        // Recorded before the entries are looked at, so that a folder with nothing usable is still
        // held, and removed by DiscardLeftOver(true).
        m_taken.push_back({fd, QFile::decodeName(folder)});
        for (const QByteArray& entry : folderEntries(fd, kMaxLeftDocuments)) {
            if (!entry.endsWith(kTextSuffix) || !isOwnRegularFile(fd, entry))
                continue;
            // sizeof counts the closing NUL, so 6 - 1 = 5 characters go: "3.text" becomes "3",
            // then "3.path".
            const QByteArray pathFile = entry.chopped(int(sizeof kTextSuffix) - 1) + kPathSuffix;
            if (!isOwnRegularFile(fd, pathFile))
                continue;
            left.push_back({QFile::decodeName(folder + '/' + entry),
                            QFile::decodeName(readSmallFile(fd, pathFile))});
        }
    }
    ::close(rootFd);
    return left;
}

void CRecoveryStore::DiscardLeftOver(bool bRemove)
{
    for (const Taken& taken : m_taken) {
        if (bRemove) {
            // Each document has two files, hence the doubled limit. Whatever is not deleted here
            // makes the rmdir fail, and the folder stays.
            for (const QByteArray& entry : folderEntries(taken.fd, kMaxLeftDocuments * 2)) {
                if (isOwnRegularFile(taken.fd, entry))
                    ::unlinkat(taken.fd, entry.constData(), 0);
            }
            ::rmdir(QFile::encodeName(taken.folder).constData());
        }
        ::close(taken.fd);
    }
    // The descriptors are closed now; the destructor's call must not close them again.
    m_taken.clear();
}
