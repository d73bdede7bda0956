/*
 * Wraps a file descriptor held in m_hFile, where -1 means closed. Open sets it, Read and Write
 * loop over the system calls until the count is met, and Close or Abort gives it up. Failures are
 * reported through the optional CFileException under the path stored by Open.
 */
#include "platform/files/File.h"

#include "platform/files/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile()
{
    // Within a destructor this runs CFile's own Abort, so a derived class must do its extra
    // cleanup in its own destructor.
    Abort();
}

bool CFile::Open(const QString& path, UINT flags, CFileException* pError)
{
    Q_UNUSED(flags); // reading only; this system has no share modes to ask for
    m_strFileName = path;
    CFileException ignored;
    CFileException& error = pError ? *pError : ignored;
    const RegularFileOpen file = AfxOpenRegularFile(QFile::encodeName(path), O_RDONLY);
    if (file.fd < 0)
        return error.SetFromErrno(file.error, path);
    m_hFile = file.fd;
    return true;
}

qint64 CFile::Read(char* buffer, qint64 count, CFileException* pError)
{
    qint64 done = 0;
    while (done < count) {
        // One call may deliver fewer bytes than asked for, so the loop goes on until count or the
        // end of the file.
        const ssize_t n = ::read(m_hFile, buffer + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (pError)
                pError->SetFromErrno(errno, m_strFileName);
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

bool CFile::Write(const char* data, qint64 count, CFileException* pError)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_hFile, data + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk instead of
            // repeating for ever.
            if (pError)
                pError->SetFromErrno(n < 0 ? errno : ENOSPC, m_strFileName);
            return false;
        }
        done += n;
    }
    return true;
}

qint64 CFile::GetLength(CFileException* pError) const
{
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0) {
        if (pError)
            pError->SetFromErrno(errno, m_strFileName);
        return -1;
    }
    return qint64(st.st_size);
}

bool CFile::Close(CFileException* pError)
{
    if (m_hFile < 0)
        return true;
    const int fd = m_hFile;
    // Cleared before the close, so that even after a failure the same number, perhaps reused by
    // then, is not closed again.
    m_hFile = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        if (pError)
            pError->SetFromErrno(errno, m_strFileName);
        return false;
    }
    return true;
}

void CFile::Abort()
{
    if (m_hFile >= 0)
        ::close(m_hFile);
    m_hFile = -1;
}
