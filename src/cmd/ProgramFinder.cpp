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
    const QString extension = QStringLiteral(".exe");
    if (!program.endsWith(extension, Qt::CaseInsensitive) || program.size() == extension.size())
        return {};
    return findOne(program.chopped(extension.size()), searchPath);
}

QString CProgramFinder::javaBesideAppletViewer(const QString& program)
{
    const QFileInfo info(program);
    const QString name = info.fileName().toLower();
    const bool viewer =
        name == QStringLiteral("appletviewer") || name == QStringLiteral("appletviewer.exe");
    if (!viewer || !program.contains(u'/') || info.dir().dirName() != QStringLiteral("bin"))
        return {};
    return find(info.dir().filePath(QStringLiteral("java")), QString());
}

QString CProgramFinder::findOne(const QString& program, const QString& searchPath)
{
    if (program.contains(u'/'))
        return isProgram(program) ? QFileInfo(program).absoluteFilePath() : QString();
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
