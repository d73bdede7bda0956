/*
 * Passes reads and writes on to the file and keeps the first failure, after which both return
 * false without touching the file. A call against the archive's mode also returns false, but
 * records no failure.
 */
#include "platform/documents/Archive.h"

#include "platform/files/File.h"

bool CArchive::Read(char* buffer, qint64 count)
{
    if (IsFailed() || !IsLoading())
        return false;
    CFileException error;
    const qint64 n = m_pFile->Read(buffer, count, &error);
    if (n < 0) {
        Abort(error);
        return false;
    }
    // A request for 10 bytes that yields 6 fails as EndOfFile; a negative count is a file error
    // instead.
    if (n < count) {
        Abort(Failure::EndOfFile);
        return false;
    }
    return true;
}

bool CArchive::Write(const char* data, qint64 count)
{
    if (IsFailed() || !IsStoring())
        return false;
    CFileException error;
    if (!m_pFile->Write(data, count, &error)) {
        Abort(error);
        return false;
    }
    return true;
}

void CArchive::Abort(Failure failure)
{
    if (m_failure == Failure::None)
        m_failure = failure;
}

void CArchive::Abort(const CFileException& error)
{
    if (m_failure != Failure::None)
        return;
    m_failure = Failure::File;
    m_fileError = error;
}
