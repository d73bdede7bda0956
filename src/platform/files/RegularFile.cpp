/*
 * Opens a name, checks the descriptor's type and hands it over only if every step succeeded;
 * otherwise the descriptor is closed and fd stays -1.
 */
#include "platform/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0 when fd is a regular file, else why it is not one.
int regularFileError(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : EBADF;
}

} // namespace

RegularFileOpen AfxOpenRegularFile(const QByteArray& name, int flags)
{
    RegularFileOpen result;
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    // Set before the checks, so a caller can tell a refused file from a failed open.
    result.opened = true;
    result.error = regularFileError(fd);
    if (result.error == 0) {
        // The flags are read first so that clearing O_NONBLOCK leaves the others as they were.
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
            result.error = errno;
    }
    if (result.error != 0) {
        ::close(fd);
        return result;
    }
    result.fd = fd;
    return result;
}
