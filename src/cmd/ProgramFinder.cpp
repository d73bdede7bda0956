/*
 * Turns a program name from a script into the path of an executable file. A name with a slash is
 * tested as it stands; a bare one is tried in each search folder in turn. The same stripping of
 * ".exe" serves the second search and the test that recognises the applet viewer.
 */
#include "cmd/ProgramFinder.h"

#include "cmd/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString CProgramFinder::find(const QString& program, const QString& searchPath)
{
    if (program.isEmpty())
        return {};
    const QString found = findOne(program, searchPath);
    if (!found.isEmpty())
        return found;
    // With javac.exe and the path /a:/b the order is /a/javac.exe, /b/javac.exe, /a/javac,
    // /b/javac, so an exact name in a later folder wins over a stripped one in an earlier folder.
    const QString bare = withoutExe(program);
    return bare == program ? QString() : findOne(bare, searchPath);
}

QString CProgramFinder::javaBesideAppletViewer(const QString& program)
{
    const QFileInfo info(program);
    if (!isAppletViewer(program) || !program.contains(u'/') ||
        info.dir().dirName() != QStringLiteral("bin"))
        return {};
    // The name passed on holds a slash, so the empty search path is not consulted.
    return find(info.dir().filePath(QStringLiteral("java")), QString());
}

QString CProgramFinder::withoutExe(const QString& program)
{
    const QString extension = QStringLiteral(".exe");
    if (!program.endsWith(extension, Qt::CaseInsensitive) || program.size() == extension.size())
        return program;
    return program.chopped(extension.size());
}

QString CProgramFinder::programName(const QString& path)
{
    return withoutExe(QFileInfo(path).fileName()).toLower();
}

bool CProgramFinder::isAppletViewer(const QString& path)
{
    return programName(path) == QStringLiteral("appletviewer");
}

QString CProgramFinder::findOne(const QString& program, const QString& searchPath)
{
    if (program.contains(u'/'))
        return isProgram(program) ? QFileInfo(program).absoluteFilePath() : QString();
    // Empty entries are dropped, where a POSIX shell would read them as the current folder.
    const QStringList folders = searchPath.split(u':', Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QString candidate = folder + u'/' + program;
        if (isProgram(candidate))
            return candidate;
    }
    return {};
}

bool CProgramFinder::isProgram(const QString& path)
{
    return CNativePath::isExecutableFile(path);
}
