#include "cmd/NativePath.h"

#include "platform/files/ByteString.h"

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
    return isFile(path) && ::access(bytes(path).constData(), X_OK) == 0;
}

bool CNativePath::remove(const QString& path)
{
    return !path.isEmpty() && ::unlink(bytes(path).constData()) == 0;
}

int CNativePath::openForReading(const QString& path)
{
    if (path.isEmpty())
        return -1;
    return ::open(bytes(path).constData(), O_RDONLY | O_CLOEXEC);
}
