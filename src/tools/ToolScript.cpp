#include "tools/ToolScript.h"

namespace {

constexpr QStringView kCharsNeedingQuotes = u" \t&|<>^";

bool needsQuotes(const QString& path)
{
    for (const QChar c : path) {
        if (kCharsNeedingQuotes.contains(c))
            return true;
    }
    return false;
}

} // namespace

QString CToolScript::StandardClassPath(const QString& strSwingHome, const QString& strJavaHome)
{
    return QStringLiteral(".;") + strSwingHome + QStringLiteral("\\swing.jar;") + strSwingHome +
           QStringLiteral("\\windows.jar;") + strJavaHome + QStringLiteral("\\lib\\classes.zip");
}

QString CToolScript::QuotePath(const QString& strPath)
{
    // Inside a batch file "%%" stands for one '%' even between quotes; a single one would
    // start a variable name.
    QString word = strPath;
    word.replace(u'%', QStringLiteral("%%"));
    if (!needsQuotes(strPath))
        return word;
    return u'"' + word + u'"';
}
