#pragma once
// A disk that fills up under a test. Either a small tmpfs mounted on a folder (where the test may
// mount one) that is then filled to the last block, or, anywhere, the process's file size limit
// dropped to nothing with SIGXFSZ ignored, so that every write to a file fails as on a full
// disk. Both are undone when the object goes, before the test looks at what the disk holds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

class FullDisk {
public:
    enum Kind { Tmpfs, FileSizeLimit };

    // For Tmpfs, folder becomes the mount point; for FileSizeLimit it is only made.
    FullDisk(Kind kind, const QString& folder) : m_kind(kind), m_folder(folder)
    {
        QDir().mkpath(folder);
        if (kind == Tmpfs)
            m_bReady = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                               "size=256k,mode=0755") == 0;
        else
            m_bReady = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_bMounted = kind == Tmpfs && m_bReady;
    }
    ~FullDisk()
    {
        release();
        if (m_bMounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isReady() const { return m_bReady; }

    // From here on nothing more fits; on a tmpfs, leave bytes may be kept free (a small file
    // fits then, a larger one does not).
    bool fill(qint64 leave = 0)
    {
        if (m_kind == FileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = m_saved;
            none.rlim_cur = 0;
            m_bLimited = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
            return m_bLimited;
        }
        const QByteArray filler = QFile::encodeName(fillerPath());
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // The last few bytes of a block, so that not even a short file fits.
        while (::write(fd, "f", 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const bool left = leave == 0 || ::ftruncate(fd, size - off_t(leave)) == 0;
        ::close(fd);
        return full && left;
    }

    // Room again; the files the test wrote stay to be looked at until the object goes.
    void release()
    {
        if (m_bLimited)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        m_bLimited = false;
        if (m_bMounted)
            QFile::remove(fillerPath());
    }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/.filler"); }

    Kind m_kind;
    QString m_folder;
    rlimit m_saved{};
    bool m_bReady = false;
    bool m_bMounted = false;
    bool m_bLimited = false;
};
