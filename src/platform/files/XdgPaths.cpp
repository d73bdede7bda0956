/*
 * Works out the user's XDG folders as cleaned absolute paths, and checks or makes folders that
 * belong to this user. Looking a path up touches no disk folder; only AfxMakeOwnFolder creates
 * one.
 */
#include "platform/files/XdgPaths.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A relative value does not count: the folder must not move with the current directory.
QString xdgHome(const char* variable, const QString& fallback)
{
    const QString dir = qEnvironmentVariable(variable);
    if (!dir.isEmpty() && QDir::isAbsolutePath(dir))
        return QDir::cleanPath(dir);
    return QDir::homePath() + QLatin1Char('/') + fallback;
}

} // namespace

QString AfxXdgConfigHome()
{
    return xdgHome("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString AfxXdgDataHome()
{
    return xdgHome("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString AfxXdgCacheHome()
{
    return xdgHome("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

QString AfxXdgStateHome()
{
    return xdgHome("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QStringList AfxXdgDataDirs()
{
    QStringList dirs;
    // An unset variable splits into one empty entry, which is not absolute and so is dropped,
    // leaving the defaults.
    const QStringList entries = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'));
    for (const QString& entry : entries) {
        if (QDir::isAbsolutePath(entry))
            dirs.append(QDir::cleanPath(entry));
    }
    if (dirs.isEmpty())
        dirs = QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return dirs;
}

bool AfxIsOwnFolder(const QString& path, bool bPrivate)
{
    struct stat st {};
    // With bPrivate, mode 0700 passes and 0750 does not.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (!bPrivate || (st.st_mode & 077) == 0);
}

bool AfxMakeOwnFolder(const QString& path, bool bPrivate)
{
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    // The result of mkdir is ignored because it also fails when the folder exists. A missing
    // parent is not made and ends in false.
    return AfxIsOwnFolder(path, bPrivate);
}
