/*
 * Copies output bytes into an already existing file, up to a limit. Until open succeeds, write
 * does nothing.
 */
#include "cmd/CmdLog.h"

#include "cmd/NativePath.h"
#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

CCmdLog::~CCmdLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CCmdLog::open(const QString& path, QString* error)
{
    // There is no O_CREAT, so a missing file is an error, and O_NOFOLLOW turns a link into ELOOP,
    // reported separately below.
    const RegularFileOpen file =
        AfxOpenRegularFile(CNativePath::bytes(path), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NOCTTY);
    if (!file.opened) {
        *error = file.error == ELOOP ? QStringLiteral("it is a symbolic link")
                                     : QString::fromLocal8Bit(std::strerror(file.error));
        return false;
    }
    if (file.fd < 0) {
        *error = QStringLiteral("it is not a regular file");
        return false;
    }
    m_fd = file.fd;
    m_written = 0;
    return true;
}

void CCmdLog::write(const char* data, qsizetype size)
{
    if (m_fd < 0)
        return;
    // With 10 bytes left, a write of 100 copies 10, and later writes copy nothing.
    size = std::min<qsizetype>(size, Limit - m_written);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a full disk loses the rest of the copy, not the run
        data += n;
        size -= n;
        m_written += n;
    }
}
