#pragma once
// The recent-file list: most recent first, a fixed number of entries.

#include <QString>
#include <QStringList>

class CRecentFileList {
public:
    CRecentFileList(int nSize, const QString& section, const QString& entryFormat);

    void Add(const QString& path);
    void Remove(int nIndex);
    int GetSize() const { return m_nSize; }
    int count() const { return int(m_paths.size()); }
    QString operator[](int nIndex) const { return m_paths.value(nIndex); }

    // The menu text of entry nIndex: "&n " and the name shortened to nMaxLength characters.
    QString GetMenuText(int nIndex, const QString& currentDir, int nMaxLength = 30) const;

    void ReadList();
    void WriteList() const;

    // The display form of a path: the bare name in the current folder, else shortened with "...".
    static QString DisplayName(const QString& path, const QString& currentDir, int nMaxLength);

private:
    int m_nSize;
    QString m_strSection;
    QString m_strEntryFormat;
    QStringList m_paths;
};
