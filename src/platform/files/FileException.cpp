#include "platform/files/FileException.h"

#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <cerrno>

// How the system's error numbers map onto the causes of the file messages:
//   ENOENT                         fileNotFound; badPath while creating (a folder is missing)
//   ENOTDIR ENAMETOOLONG ELOOP     badPath
//   EINVAL                         badPath
//   EMFILE ENFILE                  tooManyOpenFiles
//   EACCES EPERM EROFS             accessDenied
//   EISDIR                         accessDenied (a folder opened as a file)
//   EBADF                          invalidFile (also a named pipe or a device opened as a file)
//   EMLINK                         directoryFull (no room for another entry)
//   ESPIPE EOVERFLOW               badSeek
//   EIO ENXIO ENODEV               hardIO
//   EBUSY ETXTBSY                  sharingViolation (the file is in use)
//   EDEADLK ENOLCK                 lockViolation
//   ENOSPC EDQUOT EFBIG            diskFull (the size limit of a process counts as full)
//   anything else                  genericException
// endOfFile and removeCurrentDir have no system error of their own here.
int CFileException::OsErrorToException(int osError, bool creating)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return creating ? badPath : fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EMLINK:
        return directoryFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

bool CFileException::SetFromErrno(int osError, const QString& fileName, bool creating)
{
    m_cause = OsErrorToException(osError, creating);
    m_lOsError = osError;
    m_strFileName = fileName;
    return false;
}

QString CFileException::GetErrorMessage() const
{
    const QString name =
        m_strFileName.isEmpty() ? AfxLoadString(AFX_IDS_UNNAMED_FILE) : m_strFileName;
    return AfxFormatString1(AFX_IDP_FILE_NONE + UINT(m_cause), name);
}
