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
    // A descriptor open for reading, or -1 with errno set.
    static int openForReading(const QString& path);
};
