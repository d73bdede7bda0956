#pragma once
// What tells a file changed by another program from the one a document read or wrote: its
// modification time, its size and its inode (a program that saves by renaming gives the name a
// new inode, whatever the time says).

#include <QString>
#include <sys/types.h>

struct CFileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeSeconds = 0;
    long nanoseconds = 0;

    // The file at the path as it is now (links followed); one that is not there does not exist.
    static CFileStamp Of(const QString& path);

    bool operator==(const CFileStamp& other) const = default;
};
