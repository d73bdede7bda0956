#pragma once
// Questions about files named by a script. The names are the script's bytes (see ByteString.h),
// which need not be UTF-8: a home read from a settings file written on another system. Qt's own
// file calls would turn such bytes into other characters and miss the file, so these ask the
// system with the very bytes.

#include <QByteArray>
#include <QString>

class CNativePath {
public:
    static QByteArray bytes(const QString& path);
    // Also a link, even one that leads nowhere.
    static bool exists(const QString& path);
    static bool isFile(const QString& path);
    static bool isDir(const QString& path);
    static bool isExecutableFile(const QString& path);
    static bool remove(const QString& path);
    // A descriptor open for reading a script, or -1. Anybody may put a file under a script's
    // name in a shared folder, so only a regular file of this user's that nobody else may
    // change is opened: not a link, not a FIFO, nothing group or others may write. The checks
    // are made on the open descriptor, so a name swapped after them changes nothing. *why is
    // empty when there is no such file, and says why it is refused otherwise.
    static int openScript(const QString& path, QString* why);
};
