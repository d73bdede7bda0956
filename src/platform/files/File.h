#pragma once
// A file opened by path, read or written through the system's calls so that every failure keeps
// its error number. Reading is what documents need; writing a document goes through
// CSafeSaveFile, which replaces the old file only once the new text is complete.

#include "platform/files/FileException.h"

#include <QString>

using UINT = unsigned int;

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
        shareDenyWrite = 0x0020,
        shareExclusive = 0x0010,
        typeBinary = 0x8000,
    };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens an existing file for reading; a folder or another kind of non-file fails.
    virtual bool Open(const QString& path, UINT flags, CFileException* pError);
    // Reads up to count bytes; returns how many arrived (0 at the end), or -1 on an error.
    qint64 Read(char* buffer, qint64 count, CFileException* pError);
    // Writes all count bytes or fails.
    bool Write(const char* data, qint64 count, CFileException* pError);
    // The file's length in bytes, or -1 with the error filled in.
    qint64 GetLength(CFileException* pError = nullptr) const;
    virtual bool Close(CFileException* pError);
    // Closes without reporting anything; a file being written is given up.
    virtual void Abort();

    bool IsOpen() const { return m_hFile >= 0; }
    // The path the file was opened with; messages name it.
    QString GetFilePath() const { return m_strFileName; }

protected:
    int m_hFile = -1;
    QString m_strFileName;
};
