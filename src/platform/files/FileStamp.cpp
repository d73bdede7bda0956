/*
 * Takes a file's stamp from a single stat call; an empty path or a failed stat gives the default
 * stamp, so two such stamps compare equal.
 */
#include "platform/files/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

CFileStamp CFileStamp::Of(const QString& path)
{
    CFileStamp stamp;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeSeconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}
