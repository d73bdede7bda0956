#include "cmd/CmdLog.h"

#include "cmd/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CCmdLog::~CCmdLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CCmdLog::open(const QString& path, QString* error)
{
    // O_NONBLOCK: opening a FIFO must not wait for a reader; the check below refuses it.
    const int fd = ::open(CNativePath::bytes(path).constData(),
                          O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = errno == ELOOP ? QStringLiteral("it is a symbolic link")
                                : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("it is not a regular file");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_written = 0;
    return true;
}

void CCmdLog::write(const char* data, qsizetype size)
{
    if (m_fd < 0)
        return;
    size = std::min<qsizetype>(size, Limit - m_written);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a full disk loses the rest of the copy, not the run
        data += n;
        size -= n;
        m_written += n;
    }
}
