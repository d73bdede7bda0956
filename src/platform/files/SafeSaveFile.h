#pragma once
// Writes a file so that nothing is lost when writing fails. Where renaming keeps everything the
// old file had (owner, group, mode, its only name), the text goes to a new file in the same
// folder, which is flushed to the disk and renamed over the old one. Otherwise (another owner, a
// group we cannot give, hard links, a folder we may not change) the old text is first copied to a
// backup, in the same folder or else in the user's cache folder, and the file is written in
// place; the backup goes once the new text is on the disk. A symbolic link is followed (its
// target is written, the link stays). A failure removes what we made and puts the old text back;
// only when even that fails does the backup stay, and GetBackupPath names it. Backups that
// earlier saves of the same file left when they were killed go once a save has succeeded.

#include "platform/files/File.h"

#include <QByteArray>

#include <sys/stat.h>

class CSafeSaveFile : public CFile {
public:
    CSafeSaveFile() = default;
    ~CSafeSaveFile() override;

    // Prepares the writing of path. A file that is marked read-only (no write permission for
    // anyone, or none for us) is refused with accessDenied even where the folder would allow the
    // replacement, as the file's owner expects. What an earlier save of the same file left behind
    // when it was killed is removed first.
    bool Open(const QString& path, UINT flags, CFileException* pError) override;
    // Flushes the text to the disk and puts it in the old text's place.
    bool Close(CFileException* pError) override;
    void Abort() override;

    // The file that is written: the path with its symbolic links followed.
    static QString ResolveLinks(const QString& path);
    // After a failure: the copy that holds the old text when it could not be put back; else empty.
    QString GetBackupPath() const { return m_strBackup; }
    // A file that does not exist yet is made with mode instead of 0666 less the umask.
    void SetNewFileMode(unsigned mode) { m_nNewFileMode = mode; }

    // Replaces the whole of path with bytes, by the same road a document's text takes; on any
    // failure the old file stays as it was.
    static bool ReplaceWith(const QString& path, const QByteArray& bytes, CFileException* pError);
    // The newest backup of ours that a killed in-place save of path left beside it or in the
    // cache folder, when it may hold text the file lost: it is newer than the file, or the file
    // is empty while it is not. Else empty.
    static QString FindLeftBackup(const QString& path);

protected:
    // Flushes fd to the disk: 0, or the error number. Tests stand a failing disk in here.
    virtual int SyncToDisk(int fd);
    // The same for the folder fd, which makes a new name or a rename in it durable.
    virtual int SyncFolderToDisk(int fd);

private:
    bool fail(int osError, CFileException* pError, bool creating = false);
    bool openNew(const QByteArray& folder, const QByteArray& name, CFileException* pError);
    bool openReplacement(const QByteArray& folder, const QByteArray& name, const struct stat& old);
    bool openInPlace(const QByteArray& folder, const QByteArray& name, CFileException* pError);
    int makeBackup(const QByteArray& folder, const QByteArray& name);
    void restoreOldText();
    int syncFolder(const QByteArray& folder);

    QString m_strTarget;
    QByteArray m_tempPath;
    QByteArray m_backupPath;
    QString m_strBackup;
    unsigned m_nNewFileMode = 0;
    bool m_bInPlace = false;
};
