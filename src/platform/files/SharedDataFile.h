#pragma once
// Where the files installed beside the programs lie: in share/orvalis next to the folder of the
// running program, the same for the workbench and the interpreter, installed or in the build
// folder, which has that layout too. Inline: the interpreter links none of the workbench.

#include <QCoreApplication>
#include <QDir>
#include <QString>

inline QString AfxSharedDataFile(const QString& name)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/orvalis/") + name);
}
