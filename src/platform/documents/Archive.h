#pragma once
// The stream a document reads itself from or writes itself to. A failure is kept in the archive
// instead of being thrown: the first one stops every later read and write, and the document
// reports it once the serializing is over.

#include "platform/files/FileException.h"

#include <QString>

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    enum class Failure {
        None,
        AlreadyReported, // the reader has shown its own message
        File,            // see GetFileError()
        EndOfFile,       // the file ended before the length it had when reading began
        Generic,
    };

    CArchive(CFile* pFile, Mode mode) : m_pFile(pFile), m_mode(mode) {}

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_pFile; }

    // Reads exactly count bytes; fewer is an unexpected end of the file.
    bool Read(char* buffer, qint64 count);
    bool Write(const char* data, qint64 count);

    // Gives up the load or store; only the first failure counts.
    void Abort(Failure failure);
    void Abort(const CFileException& error);
    bool IsFailed() const { return m_failure != Failure::None; }
    Failure GetFailure() const { return m_failure; }
    const CFileException& GetFileError() const { return m_fileError; }

private:
    CFile* m_pFile;
    Mode m_mode;
    Failure m_failure = Failure::None;
    CFileException m_fileError;
};
