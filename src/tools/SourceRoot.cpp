/*
 * Reads the package name from the source bytes, checks it, then takes the path it stands for off
 * the end of the file's folder to get the root. The scan hops over blanks and comments both before
 * the keyword and between the parts of the name. A missing or malformed declaration counts as the
 * unnamed package, whose root is the file's own folder.
 */
#include "tools/SourceRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

qsizetype CSourceRoot::skipBlanksAndComments(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace() || text[i] == QChar(0xFEFF)) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return i;
}

bool CSourceRoot::IsQualifiedName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QString& part : name.split(u'.')) {
        // A doubled, leading or trailing dot leaves an empty part, so "a..b" is refused.
        if (part.isEmpty() || part[0].isDigit())
            return false;
        for (QChar c : part) {
            if (!c.isLetterOrNumber() && c != u'_' && c != u'$')
                return false;
        }
    }
    return true;
}

QString CSourceRoot::PackageOf(const QByteArray& source)
{
    const QString text = QString::fromUtf8(source);
    qsizetype i = skipBlanksAndComments(text, 0);
    const QLatin1String keyword("package");
    if (text.mid(i, keyword.size()) != keyword)
        return QString();
    i += keyword.size();
    // A longer word such as "packages" is not the keyword.
    if (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_' || text[i] == u'$'))
        return QString();
    // Comments and blanks may stand between the parts of the name as anywhere else.
    QString name;
    while (true) {
        i = skipBlanksAndComments(text, i);
        if (i >= text.size())
            return QString();
        if (text[i] == u';')
            break;
        name += text[i++];
    }
    return IsQualifiedName(name) ? name : QString();
}

CSourceRoot::Result CSourceRoot::Find(const QString& filePath, const QByteArray& source)
{
    Result result;
    const QFileInfo info(filePath);
    const QString folder = QDir::cleanPath(info.absolutePath());
    result.package = PackageOf(source);
    const QString simpleName = info.completeBaseName();
    result.className = result.package.isEmpty() ? simpleName : result.package + u'.' + simpleName;
    result.root = folder;
    if (result.package.isEmpty())
        return result;
    // The leading slash makes whole folder names match: for a.b, "/src/a/b" gives "/src", while
    // "/src/xa/b" does not match.
    const QString tail = u'/' + QString(result.package).replace(u'.', u'/');
    if (folder.endsWith(tail)) {
        result.root = folder.left(folder.size() - tail.size());
        if (result.root.isEmpty())
            result.root = QStringLiteral("/");
    } else {
        result.matches = false;
    }
    return result;
}
