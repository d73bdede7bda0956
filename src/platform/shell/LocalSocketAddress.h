#pragma once
// The file system address of a local stream socket. A path that does not fit the address is
// refused whole: a cut one would name another file.

#include <QByteArray>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>

class CLocalSocketAddress {
public:
    explicit CLocalSocketAddress(const QString& path);

    // False for an empty path and for one too long for a socket address.
    bool IsValid() const { return m_bValid; }
    const QByteArray& Path() const { return m_path; }
    const sockaddr* Data() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t Size() const { return sizeof m_address; }

    // Whether the path itself (never where a link points) is a socket of this user.
    bool HoldsOurSocket() const;

private:
    QByteArray m_path;
    sockaddr_un m_address{};
    bool m_bValid = false;
};
