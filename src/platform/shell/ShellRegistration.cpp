#include "platform/shell/ShellRegistration.h"

#include "platform/files/SafeSaveFile.h"
#include "platform/files/XdgPaths.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/MimeAppsList.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cerrno>

namespace {

constexpr QLatin1String kDesktopSuffix(".desktop");

} // namespace

#ifndef Q_OS_WIN
namespace {

constexpr int kIconSize = 32;

bool isMimeNameChar(QChar c, bool bFirst)
{
    const bool alnum =
        (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    return alnum || (!bFirst && QStringView(u"!#$&^_.+-").contains(c));
}

// The type goes into a file name and into mimeapps.list as a key, so anything beyond the
// characters a media type may hold is refused rather than escaped. Checked by hand: this runs
// at every start, and a regular expression there loads and compiles the whole matcher, which
// costs the start a few hundred kilobytes of memory and some time.
bool isValidMimeType(const QString& mimeType)
{
    const qsizetype slash = mimeType.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    for (const QStringView part :
         {QStringView(mimeType).left(slash), QStringView(mimeType).mid(slash + 1)}) {
        if (part.isEmpty())
            return false;
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (!isMimeNameChar(part[i], i == 0))
                return false;
        }
    }
    return true;
}

// Only the first failure of a registration is kept: the user is told once.
struct Failure {
    CFileException* pError;
    bool bFailed = false;
};

// The new text goes to a file beside the old one, which it replaces only once it is whole on the
// disk: a full disk leaves the user's file as it was, never empty.
bool writeFile(const QString& path, const QByteArray& bytes, Failure& failure)
{
    CFileException error;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        error.SetFromErrno(ENOENT, path, true);
    else if (CSafeSaveFile::ReplaceWith(path, bytes, &error))
        return true;
    if (!failure.bFailed && failure.pError)
        *failure.pError = error;
    failure.bFailed = true;
    return false;
}

// Leaves an unchanged file untouched, so a start with nothing new writes nothing.
bool writeIfChanged(const QString& path, const QByteArray& bytes, Failure& failure)
{
    {
        QFile current(path);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
            return true;
    }
    return writeFile(path, bytes, failure);
}

// The hicolor folder promises its size, so a picture of another size is fitted into it.
QByteArray iconPng(const QImage& image)
{
    QImage icon = image;
    if (icon.size() != QSize(kIconSize, kIconSize)) {
        const QImage scaled =
            image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        icon = QImage(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.drawImage((kIconSize - scaled.width()) / 2, (kIconSize - scaled.height()) / 2,
                          scaled);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

void installIcon(const QImage& image, const QString& path, Failure& failure)
{
    if (image.isNull())
        return;
    const QByteArray png = iconPng(image);
    if (!png.isEmpty())
        writeIfChanged(path, png, failure);
}

// Takes back an icon this program put there, and nothing else: a file of other bytes, or a
// link, may be the user's own.
void removeOwnIcon(const QImage& image, const QString& path)
{
    const QFileInfo info(path);
    if (image.isNull() || info.isSymLink() || !info.isFile())
        return;
    const QByteArray png = iconPng(image);
    QFile file(path);
    if (png.isEmpty() || !file.open(QIODevice::ReadOnly) || file.read(png.size() + 1) != png)
        return;
    file.close();
    QFile::remove(path);
}

// Returns whether the file names ours as the type's default afterwards.
bool registerAssociation(const QString& path, const MimeAppsAssociation& association,
                         Failure& failure)
{
    QByteArray original;
    QFile file(path);
    if (file.exists()) {
        // A file that cannot be read must not be replaced by one that lacks its contents.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        original = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    // The file has just been read and compared; reading it again to compare would tell nothing.
    const QByteArray text = AfxMimeAppsWithOurs(original, association);
    if (text != original && !writeFile(path, text, failure))
        return false;
    return AfxMimeAppsDefaultIsOurs(text, association);
}

// Without an installed entry of its own the program describes itself in a per-user entry that
// names the program file where it is, and installs the program icon that entry names.
bool writeOwnEntry(const ShellFileType& type, const QString& desktopName, const QString& iconDir,
                   Failure& failure)
{
    const QString iconName =
        type.appIcon.isNull() ? QString() : desktopName.chopped(kDesktopSuffix.size());
    installIcon(type.appIcon, iconDir + QLatin1String("apps/") + iconName + QLatin1String(".png"),
                failure);
    DesktopEntryFields fields = AfxProgramDesktopEntry(type.exePath, iconName, type.mimeType);
    fields.name = type.appName;
    return writeIfChanged(AfxXdgDataHome() + QLatin1String("/applications/") + desktopName,
                          AfxDesktopEntryText(fields), failure);
}

} // namespace
#endif

QString AfxShellDesktopFileName(const QString& typeId)
{
    QString name = typeId.toLower();
    for (QChar& c : name) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' ||
                             c == u'_' || c == u'-';
        if (!allowed)
            c = u'-';
    }
    return name.isEmpty() ? QString() : name + kDesktopSuffix;
}

QString AfxInstalledDesktopFileName(const QString& exePath)
{
    const QString name = QFileInfo(exePath).fileName() + kDesktopSuffix;
    return AfxFindOwnDesktopEntry(name, exePath).isEmpty() ? QString() : name;
}

bool AfxRegisterShellFileType(const ShellFileType& type, CFileException* pError)
{
#ifdef Q_OS_WIN
    // The registry form belongs here: under HKEY_CLASSES_ROOT the type id with its name and
    // DefaultIcon, the open, print and print-to verbs, and the extension when it is free or ours.
    Q_UNUSED(type);
    Q_UNUSED(pError);
    return true;
#else
    Failure failure{pError};
    const QString desktopName = AfxShellDesktopFileName(type.typeId);
    if (desktopName.isEmpty() || type.exePath.isEmpty() || !isValidMimeType(type.mimeType))
        return true;
    const QString iconDir = AfxXdgDataHome() + QLatin1String("/icons/hicolor/32x32/");
    const QString installedName = AfxInstalledDesktopFileName(type.exePath);
    MimeAppsAssociation association{type.mimeType.toUtf8(), installedName.toUtf8(),
                                    desktopName.toUtf8()};
    if (installedName.isEmpty()) {
        if (!writeOwnEntry(type, desktopName, iconDir, failure))
            return !failure.bFailed;
        association.ours = desktopName.toUtf8();
        association.former.clear();
    }
    const bool ours = registerAssociation(AfxXdgConfigHome() + QLatin1String("/mimeapps.list"),
                                          association, failure);
    // The document icon stands for the type in every program's view, so it is shown only while
    // the type is ours.
    QString mimeIconName = type.mimeType;
    mimeIconName.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString mimeIconPath =
        iconDir + QLatin1String("mimetypes/") + mimeIconName + QLatin1String(".png");
    if (ours)
        installIcon(type.documentIcon, mimeIconPath, failure);
    else
        removeOwnIcon(type.documentIcon, mimeIconPath);
    return !failure.bFailed;
#endif
}
