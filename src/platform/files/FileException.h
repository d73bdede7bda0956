#pragma once
// Why a file could not be opened, read or written, in the categories the document messages
// name; the operating system's error numbers are mapped onto them.

#include <QString>

class CFileException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    CFileException(int cause, int osError, const QString& fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }

    // The cause for an errno value. When creating, a missing folder on the way (ENOENT) is a bad
    // path rather than a missing file.
    static int OsErrorToException(int osError, bool creating = false);
    // Fills in cause, error number and file name from errno; returns false for convenience.
    bool SetFromErrno(int osError, const QString& fileName, bool creating = false);

    // The message for the cause, naming the file (or "an unnamed file").
    QString GetErrorMessage() const;

    int m_cause = none;
    int m_lOsError = 0;
    QString m_strFileName;
};
