#include "platform/shell/MimeAppsList.h"

#include <QList>

#include <optional>

namespace {

using Lines = QList<QByteArray>;

const QByteArray kDefaultGroup("Default Applications");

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

// The entries of key in the group, or nothing when the group or the key is missing.
std::optional<QList<QByteArray>> groupList(const Lines& lines, const QByteArray& group,
                                           const QByteArray& key)
{
    const std::optional<GroupRange> range = findGroup(lines, group);
    const qsizetype line = range ? findKey(lines, *range, key) : -1;
    if (line < 0)
        return std::nullopt;
    return listValue(lines[line]);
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
struct Edit {
    const MimeAppsAssociation& association;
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

// The line of the type's key in the group. Where the group or the key is missing, entry is
// added in its place instead and there is no line: -1.
qsizetype findKeyOrAdd(Lines& lines, const QByteArray& groupName, const QByteArray& entry,
                       const Edit& edit)
{
    const std::optional<GroupRange> group = findGroup(lines, groupName);
    if (!group) {
        appendGroup(lines, groupName, entry, edit.eol);
        return -1;
    }
    const qsizetype key = findKey(lines, *group, edit.association.mimeType);
    if (key < 0)
        insertIntoGroup(lines, *group, entry + edit.eol);
    return key;
}

// Only a missing or empty default is taken, or one that names our former entry alone first.
void setDefaultApplication(Lines& lines, const Edit& edit)
{
    const MimeAppsAssociation& ours = edit.association;
    const QByteArray entry = ours.mimeType + '=' + ours.ours;
    const qsizetype key = findKeyOrAdd(lines, kDefaultGroup, entry, edit);
    if (key < 0)
        return;
    const QList<QByteArray> current = listValue(lines[key]);
    const bool formerFirst =
        !ours.former.isEmpty() && !current.isEmpty() && current.first() == ours.former;
    if (current.isEmpty() || formerFirst)
        lines[key] = entry + edit.eol;
}

bool isRemovedAssociation(const Lines& lines, const MimeAppsAssociation& ours)
{
    const auto removed = groupList(lines, "Removed Associations", ours.mimeType);
    return removed && removed->contains(ours.ours);
}

// Lets file managers offer the program for the type even where it is not the default; a
// removal that the user made is respected.
void addAssociation(Lines& lines, const Edit& edit)
{
    const MimeAppsAssociation& ours = edit.association;
    if (isRemovedAssociation(lines, ours))
        return;
    const QByteArray groupName("Added Associations");
    const QByteArray entry = ours.mimeType + '=' + ours.ours + ';';
    const qsizetype key = findKeyOrAdd(lines, groupName, entry, edit);
    if (key < 0)
        return;
    if (listValue(lines[key]).contains(ours.ours))
        return;
    QByteArray text = lineText(lines[key]);
    while (text.endsWith(' ') || text.endsWith('\t'))
        text.chop(1);
    if (!text.endsWith('=') && !text.endsWith(';'))
        text += ';';
    lines[key] = text + ours.ours + ';' + edit.eol;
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

} // namespace

QByteArray AfxMimeAppsWithOurs(const QByteArray& text, const MimeAppsAssociation& association)
{
    const Lines before = splitLines(text);
    const bool crLf = !before.isEmpty() && before.first().endsWith('\r');
    const Edit edit{association, crLf ? QByteArray("\r") : QByteArray()};
    Lines lines = before;
    setDefaultApplication(lines, edit);
    addAssociation(lines, edit);
    return lines == before ? text : lines.join('\n') + '\n';
}

bool AfxMimeAppsDefaultIsOurs(const QByteArray& text, const MimeAppsAssociation& association)
{
    const auto current = groupList(splitLines(text), kDefaultGroup, association.mimeType);
    return current && !current->isEmpty() && current->first() == association.ours;
}
