#include "platform/files/ProfileFile.h"

#include "platform/files/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantMap>

#include <cerrno>

namespace {

// The profile is a few lines; anything far larger under its name is not read whole.
constexpr qint64 kMaxProfileBytes = 1024 * 1024;
// Another instance holds the profile for a few file operations at most.
constexpr int kLockMsecs = 5000;

QVariantMap contents(QSettings& settings)
{
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

bool writeCopy(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool readWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.read(kMaxProfileBytes);
    return file.error() == QFileDevice::NoError && file.atEnd();
}

bool fail(CFileException* pError, int osError, const QString& path)
{
    if (pError)
        pError->SetFromErrno(osError, path);
    return false;
}

} // namespace

bool AfxChangeProfileFile(const QString& path, const std::function<void(QSettings&)>& change,
                          CFileException* pError)
{
    // Another instance of ours, or a QSettings of the same profile, may change it meanwhile;
    // without the lock that QSettings itself takes, its change would be lost to our copy of the
    // older text.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockMsecs))
        return fail(pError, EBUSY, path);
    QByteArray old;
    // A profile that cannot be read must not be replaced by one that lacks what it holds.
    if (!readWhole(path, old))
        return fail(pError, EACCES, path);
    const QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("changed.conf"));
    const QString proof = work.filePath(QStringLiteral("proof.conf"));
    if (!work.isValid() || !writeCopy(copy, old))
        return fail(pError, ENOSPC, path);
    QVariantMap expected;
    {
        QSettings changed(copy, QSettings::IniFormat);
        change(changed);
        changed.sync();
        if (changed.status() != QSettings::NoError)
            return fail(pError, ENOSPC, path);
        expected = contents(changed);
    }
    QByteArray bytes;
    if (!readWhole(copy, bytes) || !writeCopy(proof, bytes))
        return fail(pError, ENOSPC, path);
    QSettings reread(proof, QSettings::IniFormat);
    if (reread.status() != QSettings::NoError || contents(reread) != expected)
        return fail(pError, ENOSPC, path);
    if (bytes == old && QFileInfo::exists(path))
        return true;
    return CSafeSaveFile::ReplaceWith(path, bytes, pError);
}
