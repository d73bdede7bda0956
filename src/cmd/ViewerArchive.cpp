/*
 * Decides whether java can be started with a prebuilt class archive. JavaOptions derives the
 * archive's path from the jar's and the JDK's home from java's, then madeFor compares the stamp
 * line by line with the files now on disk. Any mismatch yields an empty list.
 */
#include "cmd/ViewerArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace {

// What the stamp names, in its order, below the JDK's home.
constexpr const char* kStampedParts[] = {"lib/server/libjvm.so", "lib/modules"};

// "SIZE MTIME PATH": the path last, since it may hold blanks.
bool matchesLine(const QString& line, const QString& part)
{
    const QFileInfo info(part);
    // Links are resolved here, so a stamp must hold resolved paths to match.
    const QString path = info.canonicalFilePath();
    if (path.isEmpty() || !info.isFile())
        return false;
    // The path is filled in last, so a "%1" within it is not replaced.
    const QString expected = QStringLiteral("%1 %2 %3")
                                 .arg(info.size())
                                 .arg(info.lastModified().toSecsSinceEpoch())
                                 .arg(path);
    return line == expected;
}

} // namespace

QString CViewerArchive::ArchiveOf(const QString& viewerJar)
{
    const QString jar = QStringLiteral(".jar");
    const QString base = viewerJar.endsWith(jar) ? viewerJar.chopped(jar.size()) : viewerJar;
    return base + QStringLiteral(".jsa");
}

QStringList CViewerArchive::JavaOptions(const QString& java, const QString& viewerJar)
{
    const QString archive = ArchiveOf(viewerJar);
    // /opt/jdk/bin/java gives /opt/jdk; links are not followed, so /usr/bin/java gives /usr.
    const QString home = QFileInfo(QFileInfo(java).absolutePath()).absolutePath();
    if (!QFileInfo(archive).isFile() || !madeFor(home, StampOf(archive)))
        return {};
    return {QStringLiteral("-XX:SharedArchiveFile=") + archive};
}

bool CViewerArchive::madeFor(const QString& javaHome, const QString& stamp)
{
    const QFileInfo info(stamp);
    if (!info.isFile() || info.size() > LargestStamp)
        return false;
    QFile file(stamp);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines =
        QString::fromUtf8(file.read(LargestStamp)).split(u'\n', Qt::SkipEmptyParts);
    // Equal counts keep the index into kStampedParts in range below.
    if (lines.size() != int(std::size(kStampedParts)))
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        if (!matchesLine(lines.at(i), javaHome + u'/' + QLatin1String(kStampedParts[i])))
            return false;
    }
    return true;
}
