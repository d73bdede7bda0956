/*
 * Puts questions about a path to the system by turning the path back into bytes and passing those
 * to POSIX calls. The tests share one pattern: an empty path is answered with false before any
 * system call, and a failed call counts as no. Opening a script works the other way round: it
 * opens first and judges the descriptor afterwards, and the caller owns the descriptor it gets.
 */
#include "cmd/NativePath.h"

#include "platform/files/ByteString.h"
#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString& path, struct stat* st)
{
    return ::stat(CNativePath::bytes(path).constData(), st) == 0;
}

} // namespace

QByteArray CNativePath::bytes(const QString& path)
{
    return AfxEncodeBytes(path);
}

bool CNativePath::exists(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(bytes(path).constData(), &st) == 0;
}

// stat follows links, so a link to a regular file counts as a file here.
bool CNativePath::isFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && statOf(path, &st) && S_ISREG(st.st_mode);
}

bool CNativePath::isDir(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && statOf(path, &st) && S_ISDIR(st.st_mode);
}

bool CNativePath::isExecutableFile(const QString& path)
{
    // The file test is needed because X_OK on a folder means it may be searched, and folders would
    // pass.
    return isFile(path) && ::access(bytes(path).constData(), X_OK) == 0;
}

// Takes away a link itself, not the file it leads to.
bool CNativePath::remove(const QString& path)
{
    return !path.isEmpty() && ::unlink(bytes(path).constData()) == 0;
}

int CNativePath::openScript(const QString& path, QString* why)
{
    why->clear();
    if (path.isEmpty())
        return -1;
    const RegularFileOpen file = AfxOpenRegularFile(bytes(path), O_RDONLY | O_NOFOLLOW | O_NOCTTY);
    if (!file.opened) {
        if (file.error == ELOOP)
            *why = QStringLiteral("it is a symbolic link");
        else if (file.error != ENOENT)
            *why = QString::fromLocal8Bit(std::strerror(file.error));
        return -1;
    }
    if (file.fd < 0) {
        *why = QStringLiteral("it is not a regular file");
        return -1;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    else if (st.st_uid != ::geteuid())
        *why = QStringLiteral("it belongs to another user");
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        *why = QStringLiteral("others may change it");
    // An empty *why doubles as the sign that every check passed.
    if (why->isEmpty())
        return file.fd;
    ::close(file.fd);
    return -1;
}
