#include "tools/ToolLog.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CToolLog::CToolLog()
{
    if (!m_dir.isValid())
        return;
    const QString path = m_dir.filePath(QStringLiteral("output.log"));
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::close(fd);
    m_strPath = path;
}

QByteArray CToolLog::Read(qint64 maxBytes, bool* pCut) const
{
    *pCut = false;
    if (m_strPath.isEmpty())
        return QByteArray();
    // The interpreter writes the file but never replaces it; a file that is no longer a plain
    // one (a pipe someone put in its place) is not waited on.
    const int fd = ::open(QFile::encodeName(m_strPath).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st {};
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(qsizetype(qMin<qint64>(maxBytes, st.st_size)));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
        char extra;
        *pCut = done == maxBytes && ::read(fd, &extra, 1) == 1;
    }
    ::close(fd);
    return bytes;
}
