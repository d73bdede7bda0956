#include "platform/ShellRegistration.h"

#include "platform/XdgPaths.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace {

constexpr QLatin1String kDesktopSuffix(".desktop");

} // namespace

#ifndef Q_OS_WIN
namespace {

constexpr int kIconSize = 32;

// The type goes into a file name and into mimeapps.list as a key, so anything beyond the
// characters a media type may hold is refused rather than escaped.
bool isValidMimeType(const QString& mimeType)
{
    const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"));
    return pattern.match(mimeType).hasMatch();
}

// One argument of an Exec line: quoted when it holds a reserved character, and a literal % is
// doubled so that it is not taken for a field code.
QString execArgument(const QString& argument)
{
    static constexpr QStringView reserved = u" \t\n\"'\\><~|&;$*?#()`";
    static constexpr QStringView escapedInQuotes = u"\"`$\\";
    QString text = argument;
    text.replace(QLatin1Char('%'), QLatin1String("%%"));
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return reserved.contains(c); }))
        return text;
    QString quoted(QLatin1Char('"'));
    for (const QChar c : std::as_const(text)) {
        if (escapedInQuotes.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The escapes of a desktop entry string value; they are undone before the Exec quoting is.
QString escapeValue(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QLatin1String("\\s"));
    return escaped;
}

QByteArray desktopEntry(const ShellFileType& type, const QString& iconName)
{
    const QString program = execArgument(type.exePath);
    QString entry = QLatin1String("[Desktop Entry]\nType=Application\n");
    entry += QLatin1String("Name=") + escapeValue(type.appName) + QLatin1Char('\n');
    entry += QLatin1String("Comment=") + escapeValue(type.typeName) + QLatin1Char('\n');
    entry += QLatin1String("Exec=") + escapeValue(program + QLatin1String(" /dde %F")) +
             QLatin1Char('\n');
    if (!iconName.isEmpty())
        entry += QLatin1String("Icon=") + iconName + QLatin1Char('\n');
    entry += QLatin1String("MimeType=") + type.mimeType + QLatin1String(";\n");
    entry += QLatin1String("Terminal=false\nCategories=Development;\nActions=Print;\n");
    // The print verb, like the open verb, belongs to the desktop's vocabulary, not to the program.
    entry += QLatin1String("\n[Desktop Action Print]\nName=Print\n");
    entry += QLatin1String("Exec=") + escapeValue(program + QLatin1String(" /dde /p %F")) +
             QLatin1Char('\n');
    return entry.toUtf8();
}

// Leaves an unchanged file untouched, so a start with nothing new writes nothing.
bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    {
        QFile current(path);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
            return true;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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

void installIcon(const QImage& image, const QString& path)
{
    if (image.isNull())
        return;
    const QByteArray png = iconPng(image);
    if (!png.isEmpty())
        writeIfChanged(path, png);
}

// mimeapps.list is edited as text, line by line, so that whatever else is in it (comments,
// other groups, the order of keys) survives exactly.
using Lines = QList<QByteArray>;

struct GroupRange {
    qsizetype header;
    qsizetype end;
};

// A line without the CR of a CR LF file, which is kept on lines that are not rewritten.
QByteArray lineText(const QByteArray& line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool isGroupHeader(const QByteArray& line)
{
    return lineText(line).trimmed().startsWith('[');
}

std::optional<GroupRange> findGroup(const Lines& lines, const QByteArray& name)
{
    const QByteArray header = '[' + name + ']';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lineText(lines[i]).trimmed() != header)
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isGroupHeader(lines[end]))
            ++end;
        return GroupRange{i, end};
    }
    return std::nullopt;
}

qsizetype findKey(const Lines& lines, GroupRange group, const QByteArray& key)
{
    for (qsizetype i = group.header + 1; i < group.end; ++i) {
        const QByteArray text = lineText(lines[i]);
        const qsizetype equals = text.indexOf('=');
        if (!text.trimmed().startsWith('#') && equals > 0 && text.left(equals).trimmed() == key)
            return i;
    }
    return -1;
}

QList<QByteArray> listValue(const QByteArray& line)
{
    const QByteArray text = lineText(line);
    QList<QByteArray> entries;
    for (const QByteArray& entry : text.mid(text.indexOf('=') + 1).split(';')) {
        if (!entry.trimmed().isEmpty())
            entries.append(entry.trimmed());
    }
    return entries;
}

// A new key goes after the group's last entry, so the blank line before the next group stays.
void insertIntoGroup(Lines& lines, GroupRange group, const QByteArray& line)
{
    qsizetype position = group.header + 1;
    for (qsizetype i = group.header + 1; i < group.end; ++i) {
        if (!lineText(lines[i]).trimmed().isEmpty())
            position = i + 1;
    }
    lines.insert(position, line);
}

// The lines this program adds end as the file's first line does, so a CR LF file stays one.
struct Association {
    QByteArray mimeType;
    QByteArray ours;
    QByteArray eol;
};

void appendGroup(Lines& lines, const QByteArray& name, const QByteArray& line,
                 const QByteArray& eol)
{
    if (!lines.isEmpty() && !lineText(lines.last()).trimmed().isEmpty())
        lines.append(eol);
    lines.append('[' + name + ']' + eol);
    lines.append(line + eol);
}

// Another program's default is the user's choice, so only a missing or empty one is taken.
void setDefaultApplication(Lines& lines, const Association& ours)
{
    const QByteArray groupName("Default Applications");
    const QByteArray entry = ours.mimeType + '=' + ours.ours;
    const std::optional<GroupRange> group = findGroup(lines, groupName);
    if (!group) {
        appendGroup(lines, groupName, entry, ours.eol);
        return;
    }
    const qsizetype key = findKey(lines, *group, ours.mimeType);
    if (key < 0)
        insertIntoGroup(lines, *group, entry + ours.eol);
    else if (listValue(lines[key]).isEmpty())
        lines[key] = entry + ours.eol;
}

bool isRemovedAssociation(const Lines& lines, const Association& ours)
{
    const std::optional<GroupRange> group = findGroup(lines, "Removed Associations");
    const qsizetype key = group ? findKey(lines, *group, ours.mimeType) : -1;
    return key >= 0 && listValue(lines[key]).contains(ours.ours);
}

// Lets file managers offer the program for the type even where it is not the default; a
// removal that the user made is respected.
void addAssociation(Lines& lines, const Association& ours)
{
    if (isRemovedAssociation(lines, ours))
        return;
    const QByteArray groupName("Added Associations");
    const QByteArray entry = ours.mimeType + '=' + ours.ours + ';';
    const std::optional<GroupRange> group = findGroup(lines, groupName);
    if (!group) {
        appendGroup(lines, groupName, entry, ours.eol);
        return;
    }
    const qsizetype key = findKey(lines, *group, ours.mimeType);
    if (key < 0) {
        insertIntoGroup(lines, *group, entry + ours.eol);
        return;
    }
    if (listValue(lines[key]).contains(ours.ours))
        return;
    QByteArray text = lineText(lines[key]);
    while (text.endsWith(' ') || text.endsWith('\t'))
        text.chop(1);
    if (!text.endsWith('=') && !text.endsWith(';'))
        text += ';';
    lines[key] = text + ours.ours + ';' + ours.eol;
}

Lines splitLines(const QByteArray& text)
{
    if (text.isEmpty())
        return Lines();
    Lines lines = text.split('\n');
    if (text.endsWith('\n'))
        lines.removeLast();
    return lines;
}

void registerAssociation(const QString& path, const QByteArray& mimeType, const QByteArray& ours)
{
    QByteArray original;
    QFile file(path);
    if (file.exists()) {
        // A file that cannot be read must not be replaced by one that lacks its contents.
        if (!file.open(QIODevice::ReadOnly))
            return;
        original = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return;
    }
    const Lines before = splitLines(original);
    const bool crLf = !before.isEmpty() && before.first().endsWith('\r');
    const Association association{mimeType, ours, crLf ? QByteArray("\r") : QByteArray()};
    Lines lines = before;
    setDefaultApplication(lines, association);
    addAssociation(lines, association);
    if (lines != before)
        writeIfChanged(path, lines.join('\n') + '\n');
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

void AfxRegisterShellFileType(const ShellFileType& type)
{
#ifdef Q_OS_WIN
    // The registry form belongs here: under HKEY_CLASSES_ROOT the type id with its name and
    // DefaultIcon, the open, print and print-to verbs, and the extension when it is free or ours.
    Q_UNUSED(type);
#else
    const QString desktopName = AfxShellDesktopFileName(type.typeId);
    if (desktopName.isEmpty() || type.exePath.isEmpty() || !isValidMimeType(type.mimeType))
        return;
    const QString dataDir = AfxXdgDataHome();
    const QString iconDir = dataDir + QLatin1String("/icons/hicolor/32x32/");
    const QString iconName =
        type.appIcon.isNull() ? QString() : desktopName.chopped(kDesktopSuffix.size());
    QString mimeIconName = type.mimeType;
    mimeIconName.replace(QLatin1Char('/'), QLatin1Char('-'));
    installIcon(type.documentIcon,
                iconDir + QLatin1String("mimetypes/") + mimeIconName + QLatin1String(".png"));
    installIcon(type.appIcon, iconDir + QLatin1String("apps/") + iconName + QLatin1String(".png"));
    const QString entryPath = dataDir + QLatin1String("/applications/") + desktopName;
    if (!writeIfChanged(entryPath, desktopEntry(type, iconName)))
        return;
    registerAssociation(AfxXdgConfigHome() + QLatin1String("/mimeapps.list"),
                        type.mimeType.toUtf8(), desktopName.toUtf8());
#endif
}
