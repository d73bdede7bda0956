/*
 * Brings paths to one absolute form and compares files by their canonical paths.
 */
#include "platform/files/FilePath.h"

#include <QDir>
#include <QFileInfo>

QString AfxFullPath(const QString& path)
{
    QString name = path;
    if (name.startsWith(QLatin1Char('"'))) {
        name.remove(0, 1);
        // The path ends at the next quote, and whatever follows it is dropped; without one, the
        // rest is kept.
        const qsizetype quote = name.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            name.truncate(quote);
    }
    if (name.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

namespace {

QString comparable(const QString& path)
{
    const QString full = AfxFullPath(path);
    const QString canonical = QFileInfo(full).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist.
    return canonical.isEmpty() ? full : canonical;
}

} // namespace

bool AfxComparePath(const QString& path1, const QString& path2)
{
    return comparable(path1) == comparable(path2);
}
