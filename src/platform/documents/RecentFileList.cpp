/*
 * Keeps the recent paths in memory, shortens them for the menu and stores them as numbered profile
 * entries. Add and Remove change only the memory; WriteList must follow for a change to last, and
 * ReadList replaces whatever is held.
 */
#include "platform/documents/RecentFileList.h"

#include "platform/windows/WinApp.h"

#include <QDir>
#include <QFileInfo>

CRecentFileList::CRecentFileList(int nSize, const QString& section, const QString& entryFormat)
    : m_nSize(nSize), m_strSection(section), m_strEntryFormat(entryFormat)
{
}

void CRecentFileList::Add(const QString& path)
{
    // A path already listed moves to the front instead of appearing twice; the match is exact,
    // including case.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_nSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_paths.size())
        m_paths.removeAt(nIndex);
}

QString CRecentFileList::GetMenuText(int nIndex, const QString& currentDir, int nMaxLength) const
{
    QString name = DisplayName(m_paths.value(nIndex), currentDir, nMaxLength);
    // Doubled so that the menu shows the character instead of taking it as a shortcut mark. This
    // follows the shortening, so the extra characters do not count towards nMaxLength.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 ").arg(nIndex + 1) + name;
}

QString CRecentFileList::DisplayName(const QString& path, const QString& currentDir, int nMaxLength)
{
    const QFileInfo info(path);
    if (!currentDir.isEmpty() && QDir(info.absolutePath()) == QDir(currentDir))
        return info.fileName();
    if (path.size() <= nMaxLength)
        return path;
    // Keep the root and as many trailing components as fit; the name itself always stays.
    const QString sep = QStringLiteral("/");
    QStringList parts = path.split(sep);
    const QString root = parts.isEmpty() ? QString() : parts.first() + sep;
    const QString ellipsis = QStringLiteral("...");
    QString tail = parts.takeLast();
    // When even the name does not fit behind the root and dots, it is returned alone, however
    // long.
    if (root.size() + ellipsis.size() + 1 + tail.size() > nMaxLength)
        return tail;
    while (parts.size() > 1) {
        const QString candidate = parts.last() + sep + tail;
        if (root.size() + ellipsis.size() + 1 + candidate.size() > nMaxLength)
            break;
        tail = candidate;
        parts.removeLast();
    }
    return root + ellipsis + sep + tail;
}

void CRecentFileList::ReadList()
{
    m_paths.clear();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 1; i <= m_nSize; ++i) {
        const QString path = app->GetProfileString(m_strSection, m_strEntryFormat.arg(i));
        // Empty entries are skipped, so gaps in the stored numbers close up.
        if (!path.isEmpty())
            m_paths << path;
    }
}

void CRecentFileList::WriteList() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    app->BeginProfileChanges();
    // Cleared first, or a list that shrank from 4 entries to 3 would find its old fourth entry
    // again at the next ReadList.
    app->RemoveProfileSection(m_strSection);
    for (int i = 0; i < m_paths.size(); ++i)
        app->WriteProfileString(m_strSection, m_strEntryFormat.arg(i + 1), m_paths[i]);
    app->EndProfileChanges();
}
