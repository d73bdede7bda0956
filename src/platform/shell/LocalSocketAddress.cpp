#include "platform/shell/LocalSocketAddress.h"

#include <QFile>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

CLocalSocketAddress::CLocalSocketAddress(const QString& path) : m_path(QFile::encodeName(path))
{
    m_address.sun_family = AF_UNIX;
    // sun_path keeps its terminating NUL, and a NUL inside the name would end it early.
    if (m_path.isEmpty() || m_path.size() >= qsizetype(sizeof m_address.sun_path) ||
        m_path.contains('\0'))
        return;
    std::memcpy(m_address.sun_path, m_path.constData(), size_t(m_path.size()));
    m_bValid = true;
}

bool CLocalSocketAddress::HoldsOurSocket() const
{
    struct stat st {};
    return m_bValid && ::lstat(m_path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::geteuid();
}
