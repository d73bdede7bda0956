#pragma once
// Writes a file so that nothing is lost when writing fails: the text goes to a new file in the
// same folder, which is flushed to the disk and then renamed over the old one. A symbolic link is
// followed (its target is replaced, the link stays), the old file's permissions are kept, and a
// failure at any step removes the new file and leaves the old one exactly as it was.

#include "platform/File.h"

class CSafeSaveFile : public CFile {
public:
    CSafeSaveFile() = default;
    ~CSafeSaveFile() override;

    // Prepares the replacement of path. A file that is marked read-only (no write permission for
    // anyone, or none for us) is refused with accessDenied even where the folder would allow the
    // replacement, as the file's owner expects.
    bool Open(const QString& path, UINT flags, CFileException* pError) override;
    // Flushes, keeps the permissions and puts the new file in the old one's place.
    bool Close(CFileException* pError) override;
    void Abort() override;

    // The file that is replaced: the path with its symbolic links followed.
    static QString ResolveLinks(const QString& path);

private:
    bool fail(int osError, CFileException* pError, bool creating = false);

    QString m_strTarget;
    QByteArray m_tempPath;
    unsigned m_mode = 0;
    int m_owner = -1;
    int m_group = -1;
};
