/*
 * Open prepares a temporary file beside the real target, and Close gives it the remembered mode
 * and owner before putting it in place. Errors in both go through fail, whose Abort deletes the
 * temporary file. A non-empty m_tempPath marks that such a file exists. The destructor runs Abort
 * too, so an object dropped without Close leaves the old file alone.
 */
#include "platform/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 40;

unsigned defaultMode()
{
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~unsigned(mask);
}

void syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // the rename itself is durable only once the folder is
    ::close(fd);
}

} // namespace

CSafeSaveFile::~CSafeSaveFile()
{
    Abort();
}

QString CSafeSaveFile::ResolveLinks(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // The limit ends a cycle of links; stat in Open then fails with an error other than ENOENT,
    // and the save is refused.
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
    m_strFileName = path;
    m_strTarget = ResolveLinks(path);
    const QByteArray target = QFile::encodeName(m_strTarget);

    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR, pError);
        if (!S_ISREG(st.st_mode))
            return fail(EBADF, pError);
        // The mode bits are tested separately because access lets root write even to a 0444 file.
        if ((st.st_mode & 0222) == 0 || ::access(target.constData(), W_OK) != 0)
            return fail(EACCES, pError);
        m_mode = st.st_mode & 07777;
        m_owner = int(st.st_uid);
        m_group = int(st.st_gid);
    } else if (errno != ENOENT) {
        return fail(errno, pError, true);
    } else {
        m_mode = defaultMode();
        // A new file has no owner to restore; -1 makes Close skip fchown.
        m_owner = m_group = -1;
    }

    const QFileInfo info(m_strTarget);
    // For /src/A.java the pattern is /src/.A.java.XXXXXX. The folder must be the same because
    // rename cannot cross file systems. mkostemp fills in the X's in place, so the array then
    // holds the real name.
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno, pError, true);
    m_hFile = fd;
    m_tempPath = pattern;
    return true;
}

bool CSafeSaveFile::Close(CFileException* pError)
{
    if (m_hFile < 0)
        return true;
    if (::fchmod(m_hFile, mode_t(m_mode)) != 0)
        return fail(errno, pError);
    if (m_owner >= 0) {
        // Only the owner's own files are written by most users; another owner is kept where the
        // system lets us.
        if (::fchown(m_hFile, uid_t(m_owner), gid_t(m_group)) != 0 && errno != EPERM)
            return fail(errno, pError);
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(m_hFile) != 0)
        return fail(errno, pError);
    const int fd = m_hFile;
    m_hFile = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno, pError);
    if (::rename(m_tempPath.constData(), QFile::encodeName(m_strTarget).constData()) != 0)
        return fail(errno, pError);
    // The temporary name is gone after the rename; clearing it keeps a later Abort from unlinking
    // that path.
    m_tempPath.clear();
    syncFolder(QFileInfo(m_strTarget).absolutePath());
    return true;
}

void CSafeSaveFile::Abort()
{
    CFile::Abort();
    if (!m_tempPath.isEmpty())
        ::unlink(m_tempPath.constData());
    m_tempPath.clear();
}
