/*
 * Accepts a home only when both programs are executable files.
 */
#include "tools/JdkCheck.h"

#include <QFileInfo>

bool CJdkCheck::HasJdk(const QString& strHome)
{
    // An empty home would otherwise test the system's own /bin.
    if (strHome.isEmpty())
        return false;
    for (const char* tool : {"/bin/javac", "/bin/java"}) {
        const QFileInfo info(strHome + QLatin1String(tool));
        if (!info.isFile() || !info.isExecutable())
            return false;
    }
    return true;
}
