#include "platform/files/SafeSaveFile.h"

#include "platform/files/ByteString.h"
#include "platform/files/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 40;
constexpr qsizetype kMaxNameBytes = 255;
constexpr char kRandomPart[] = "XXXXXX";
constexpr qsizetype kRandomLength = sizeof(kRandomPart) - 1;
// What our own files beside a document are called, so that a person recognises them and the
// next save of the same document finds what a killed one left.
constexpr char kTemporaryTag[] = ".orvalis-save-";
constexpr char kBackupTag[] = ".orvalis-backup.";

unsigned defaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~unsigned(mask);
}

// FNV-1a: the same for a name in every run, unlike qHash.
quint32 nameHash(const QByteArray& name)
{
    quint32 hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ quint8(c)) * 16777619u;
    return hash;
}

// At most max bytes of name, never cut inside a UTF-8 sequence.
QByteArray cutName(const QByteArray& name, qsizetype max)
{
    return name.left(AfxUtf8CutPoint(name, max));
}

// A hidden name holding the document's name, within the 255 bytes a name may have. The hash
// keeps two long names apart that are cut to the same beginning.
QByteArray temporaryPrefix(const QByteArray& name)
{
    const QByteArray tag =
        kTemporaryTag + QByteArray::number(nameHash(name), 16).rightJustified(8, '0') + '.';
    return '.' + cutName(name, kMaxNameBytes - 1 - tag.size() - kRandomLength) + tag;
}

QByteArray backupPrefix(const QByteArray& name)
{
    const QByteArray tag(kBackupTag);
    return cutName(name, kMaxNameBytes - tag.size() - kRandomLength) + tag;
}

// In the cache folder the backups of files of one name from many folders meet, so the name
// carries the hash of the whole path as well.
QByteArray cacheBackupPrefix(const QByteArray& target)
{
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    const QByteArray tag =
        '.' + QByteArray::number(nameHash(target), 16).rightJustified(8, '0') + kBackupTag;
    return cutName(name, kMaxNameBytes - tag.size() - kRandomLength) + tag;
}

int makeUnique(QByteArray& pattern)
{
    return ::mkostemp(pattern.data(), O_CLOEXEC);
}

// Calls found for each regular file of ours in folder with exactly prefix and a random part.
template <typename Found>
void forEachOwnFile(const QByteArray& folder, const QByteArray& prefix, Found found)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!entryName.startsWith(prefix) || entryName.size() != prefix.size() + kRandomLength)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            found(dirFd, entry->d_name, st);
    }
    ::closedir(dir);
}

void removeLeftovers(const QByteArray& folder, const QByteArray& name)
{
    forEachOwnFile(
        folder, temporaryPrefix(name),
        [](int dirFd, const char* entry, const struct stat&) { ::unlinkat(dirFd, entry, 0); });
}

// Renaming over a file in a sticky folder is refused unless we own the file or the folder.
bool stickyFolderRefuses(const QByteArray& folder, const struct stat& old)
{
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return true;
    const uid_t me = ::geteuid();
    return (st.st_mode & S_ISVTX) && me != 0 && old.st_uid != me && st.st_uid != me;
}

// Gives fd the owner, group and mode of old; false when the system does not let us.
bool takeAttributes(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        const uid_t owner = now.st_uid == old.st_uid ? uid_t(-1) : old.st_uid;
        const gid_t group = now.st_gid == old.st_gid ? gid_t(-1) : old.st_gid;
        if (::fchown(fd, owner, group) != 0)
            return false;
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0)
        return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

bool copyAll(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

// Our private folder in the user's cache, made when needed; empty when it cannot be had.
QByteArray cachePath()
{
    return QFile::encodeName(AfxXdgCacheHome() + QStringLiteral("/orvalis"));
}

QByteArray cacheFolder()
{
    QDir().mkpath(AfxXdgCacheHome());
    const QByteArray path = cachePath();
    if (!AfxMakeOwnFolder(QFile::decodeName(path), false))
        return {};
    return path;
}

// The backups that saves of target killed before they ended left beside it and in the cache.
template <typename Found> void forEachLeftBackup(const QByteArray& target, Found found)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(qMax(slash, qsizetype(1)));
    const QByteArray name = target.mid(slash + 1);
    const auto atPath = [&found](const QByteArray& dir) {
        return [&found, dir](int, const char* entry, const struct stat& st) {
            found(dir + '/' + entry, st);
        };
    };
    forEachOwnFile(folder, backupPrefix(name), atPath(folder));
    if (AfxIsOwnFolder(QFile::decodeName(cachePath()), false))
        forEachOwnFile(cachePath(), cacheBackupPrefix(target), atPath(cachePath()));
}

bool isNewer(const struct stat& a, const struct stat& b)
{
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

} // namespace

// A rename or a new name is durable only once the folder is.
int CSafeSaveFile::syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = SyncFolderToDisk(fd);
    ::close(fd);
    return error;
}

int CSafeSaveFile::SyncFolderToDisk(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

bool CSafeSaveFile::ReplaceWith(const QString& path, const QByteArray& bytes,
                                CFileException* pError)
{
    CSafeSaveFile file;
    return file.Open(path, modeCreate | modeWrite, pError) &&
           file.Write(bytes.constData(), bytes.size(), pError) && file.Close(pError);
}

QString CSafeSaveFile::FindLeftBackup(const QString& path)
{
    const QByteArray target = QFile::encodeName(ResolveLinks(path));
    struct stat file {};
    if (::stat(target.constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return QString();
    QByteArray newest;
    struct stat newestStat {};
    forEachLeftBackup(target, [&](const QByteArray& backup, const struct stat& st) {
        const bool lost = isNewer(st, file) || (file.st_size == 0 && st.st_size > 0);
        if (lost && (newest.isEmpty() || isNewer(st, newestStat))) {
            newest = backup;
            newestStat = st;
        }
    });
    return QFile::decodeName(newest);
}

CSafeSaveFile::~CSafeSaveFile()
{
    Abort();
}

QString CSafeSaveFile::ResolveLinks(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(QFile::encodeName(current).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // A dangling link is followed too: saving creates its target.
        const QString target = QFile::symLinkTarget(current);
        if (target.isEmpty())
            return current;
        current = QDir::cleanPath(target);
    }
    return current;
}

int CSafeSaveFile::SyncToDisk(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

bool CSafeSaveFile::fail(int osError, CFileException* pError, bool creating)
{
    Abort();
    if (pError)
        pError->SetFromErrno(osError, m_strFileName, creating);
    return false;
}

bool CSafeSaveFile::Open(const QString& path, UINT flags, CFileException* pError)
{
    Q_UNUSED(flags);
    Abort();
    m_strBackup.clear();
    m_strFileName = path;
    m_strTarget = ResolveLinks(path);
    const QByteArray target = QFile::encodeName(m_strTarget);
    const QFileInfo info(m_strTarget);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());

    struct stat st {};
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT)
            return fail(errno, pError, true);
        return openNew(folder, name, pError);
    }
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR, pError);
    if (!S_ISREG(st.st_mode))
        return fail(EBADF, pError);
    if ((st.st_mode & 0222) == 0 || ::access(target.constData(), W_OK) != 0)
        return fail(EACCES, pError);
    removeLeftovers(folder, name);
    if (st.st_nlink == 1 && !stickyFolderRefuses(folder, st) && openReplacement(folder, name, st))
        return true;
    return openInPlace(folder, name, pError);
}

bool CSafeSaveFile::openNew(const QByteArray& folder, const QByteArray& name,
                            CFileException* pError)
{
    removeLeftovers(folder, name);
    QByteArray pattern = folder + '/' + temporaryPrefix(name) + kRandomPart;
    const int fd = makeUnique(pattern);
    if (fd < 0)
        return fail(errno, pError, true);
    m_hFile = fd;
    m_tempPath = pattern;
    if (::fchmod(fd, mode_t(m_nNewFileMode ? m_nNewFileMode : defaultMode())) != 0)
        return fail(errno, pError, true);
    return true;
}

bool CSafeSaveFile::openReplacement(const QByteArray& folder, const QByteArray& name,
                                    const struct stat& old)
{
    QByteArray pattern = folder + '/' + temporaryPrefix(name) + kRandomPart;
    const int fd = makeUnique(pattern);
    if (fd < 0)
        return false;
    if (!takeAttributes(fd, old)) {
        ::close(fd);
        ::unlink(pattern.constData());
        return false;
    }
    m_hFile = fd;
    m_tempPath = pattern;
    return true;
}

// The new name of the backup in the document's folder, or else in our cache folder.
int CSafeSaveFile::makeBackup(const QByteArray& folder, const QByteArray& name)
{
    m_backupPath = folder + '/' + backupPrefix(name) + kRandomPart;
    int fd = makeUnique(m_backupPath);
    if (fd >= 0)
        return fd;
    // Should the cache fail too, the document's folder's reason is the one the user can act on.
    const int folderError = errno;
    const QByteArray cache = cacheFolder();
    if (!cache.isEmpty()) {
        m_backupPath = cache + '/' + cacheBackupPrefix(folder + '/' + name) + kRandomPart;
        fd = makeUnique(m_backupPath);
        if (fd >= 0)
            return fd;
    }
    m_backupPath.clear();
    errno = folderError;
    return -1;
}

bool CSafeSaveFile::openInPlace(const QByteArray& folder, const QByteArray& name,
                                CFileException* pError)
{
    const QByteArray target = QFile::encodeName(m_strTarget);
    const int old = ::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (old < 0)
        return fail(errno, pError);
    const int backup = makeBackup(folder, name);
    const int backupError = errno;
    bool copied = backup >= 0 && copyAll(old, backup);
    int error = backup < 0 ? backupError : errno;
    if (copied) {
        error = SyncToDisk(backup);
        copied = error == 0;
    }
    ::close(old);
    if (backup >= 0)
        ::close(backup);
    // The file is emptied next, so the backup's name must be on the disk before that.
    if (copied) {
        error = syncFolder(m_backupPath.left(m_backupPath.lastIndexOf('/')));
        copied = error == 0;
    }
    if (!copied) {
        if (!m_backupPath.isEmpty())
            ::unlink(m_backupPath.constData());
        m_backupPath.clear();
        return fail(error ? error : EIO, pError);
    }
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) {
        error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(m_backupPath.constData());
        m_backupPath.clear();
        return fail(error, pError);
    }
    m_hFile = fd;
    m_bInPlace = true;
    return true;
}

bool CSafeSaveFile::Close(CFileException* pError)
{
    if (m_hFile < 0)
        return true;
    if (const int error = SyncToDisk(m_hFile); error != 0)
        return fail(error, pError);
    const int fd = m_hFile;
    m_hFile = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno, pError);
    const QByteArray target = QFile::encodeName(m_strTarget);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_strTarget).absolutePath());
    if (m_bInPlace) {
        ::unlink(m_backupPath.constData());
        m_backupPath.clear();
        m_bInPlace = false;
    } else {
        if (::rename(m_tempPath.constData(), target.constData()) != 0)
            return fail(errno, pError);
        m_tempPath.clear();
        syncFolder(folder);
    }
    // The file holds the whole new text now: what killed saves kept of older texts is stale.
    forEachLeftBackup(
        target, [](const QByteArray& backup, const struct stat&) { ::unlink(backup.constData()); });
    return true;
}

// Puts the backup's text back into the file; the backup stays, and is named, if that fails.
void CSafeSaveFile::restoreOldText()
{
    const QByteArray target = QFile::encodeName(m_strTarget);
    const int from = ::open(m_backupPath.constData(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool restored = from >= 0 && to >= 0 && copyAll(from, to) && SyncToDisk(to) == 0;
    if (from >= 0)
        ::close(from);
    if (to >= 0 && ::close(to) != 0 && errno != EINTR)
        restored = false;
    if (restored)
        ::unlink(m_backupPath.constData());
    else
        m_strBackup = QFile::decodeName(m_backupPath);
}

void CSafeSaveFile::Abort()
{
    CFile::Abort();
    if (!m_tempPath.isEmpty())
        ::unlink(m_tempPath.constData());
    m_tempPath.clear();
    if (m_bInPlace)
        restoreOldText();
    m_bInPlace = false;
    m_backupPath.clear();
}
