#pragma once
// The class data archive installed beside our applet viewer's jar: the JDK classes the viewer
// loads before its first paint, parsed and laid out by the JDK that built it, which java maps
// instead of reading them class by class. Its stamp (ARCHIVE.jdk) names that JDK's libjvm.so
// and modules image with their sizes and times. Only that very JDK gets the archive: any other
// would refuse it, some with a warning in the console, and would then start without even its
// own default archive, slower than with none given.

#include <QString>
#include <QStringList>

class CViewerArchive {
public:
    // The options that hand the archive to java (HOME/bin/java) running the viewer jar; none
    // when there is no archive, or it was made by another JDK or another build of it.
    static QStringList JavaOptions(const QString& java, const QString& viewerJar);

    static QString ArchiveOf(const QString& viewerJar);
    static QString StampOf(const QString& archive) { return archive + QStringLiteral(".jdk"); }

    // A stamp is two short lines; anything larger is not one of ours.
    static constexpr qint64 LargestStamp = 8192;

private:
    static bool madeFor(const QString& javaHome, const QString& stamp);
};
