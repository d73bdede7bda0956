/*
 * Writes the text of a freedesktop desktop entry, and finds the installed entry that starts this
 * very program. An Exec value is encoded twice: execArgument quotes the program, then escapeValue
 * escapes the whole value. Reading undoes this in reverse, from mainGroupValue through
 * unescapeValue to firstExecArgument, so a change on one side needs its match on the other. The
 * search takes the program named by an entry and compares its canonical path with that of the
 * running executable.
 */
#include "platform/shell/DesktopEntry.h"

#include "platform/files/XdgPaths.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// An entry is a few lines; anything much larger found under that name is not ours.
constexpr qint64 kMaxEntrySize = 64 * 1024;

// One argument of an Exec line: quoted when it holds a reserved character, and a literal % is
// doubled so that it is not taken for a field code.
QString execArgument(const QString& argument)
{
    static constexpr QStringView reserved = u" \t\n\"'\\><~|&;$*?#()`";
    static constexpr QStringView escapedInQuotes = u"\"`$\\";
    QString text = argument;
    // Doubled before the test for reserved characters, since % needs it with or without quotes.
    // /opt/my app/50% becomes "/opt/my app/50%%", quoted because of the space.
    text.replace(QLatin1Char('%'), QLatin1String("%%"));
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return reserved.contains(c); }))
        return text;
    QString quoted(QLatin1Char('"'));
    for (const QChar c : std::as_const(text)) {
        // Inside the quotes these four still have a meaning of their own and take a backslash; the
        // other reserved characters are covered by the quotes.
        if (escapedInQuotes.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The escapes of a desktop entry string value; they are undone before the Exec quoting is.
QString escapeValue(const QString& value)
{
    // Backslashes from the Exec quoting are doubled here: a$b is quoted as "a\$b" and stands in
    // the file as "a\\$b".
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
    // Readers trim the space after the equals sign, so a leading space would be lost. Escaping the
    // first one protects those behind it.
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QLatin1String("\\s"));
    return escaped;
}

QString unescapeValue(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            text += u' ';
            break;
        case 'n':
            text += u'\n';
            break;
        case 't':
            text += u'\t';
            break;
        case 'r':
            text += u'\r';
            break;
        default:
            // Covers the doubled backslash, and for unknown escapes keeps the character without
            // its backslash. As both characters are consumed together, \\n yields a backslash and
            // an n, not a line feed.
            text += next;
        }
    }
    return text;
}

// The value of key in the [Desktop Entry] group, as written (escapes still in).
std::optional<QString> mainGroupValue(const QByteArray& entry, const QByteArray& key)
{
    // The group is tracked because action groups have an Exec of their own, as the Print action
    // written below does. The first match in the main group wins.
    bool inMainGroup = false;
    for (QByteArray line : entry.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray text = line.trimmed();
        if (text.startsWith('[')) {
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = text.indexOf('=');
        // Lines without an equals sign or without a key are passed over. The key must match whole,
        // so a commented or localized one such as Name[de] is not taken for Name.
        if (inMainGroup && equals > 0 && text.left(equals).trimmed() == key)
            return QString::fromUtf8(text.mid(equals + 1).trimmed());
    }
    return std::nullopt;
}

// The first word of an Exec value, with its quotes and %% undone.
QString firstExecArgument(const QString& exec)
{
    QString word;
    if (!exec.startsWith(u'"')) {
        const auto end = std::find_if(exec.cbegin(), exec.cend(),
                                      [](QChar c) { return c == u' ' || c == u'\t'; });
        word = QString(exec.cbegin(), end - exec.cbegin());
    } else {
        qsizetype i = 1;
        for (; i < exec.size() && exec[i] != u'"'; ++i) {
            // A backslash makes the next character literal, so an escaped quote does not end the
            // word.
            if (exec[i] == u'\\' && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
        // The closing quote is missing, so where the word ends is unknown and no program is
        // returned.
        if (i == exec.size())
            return QString();
    }
    // A field code where the program should be means the line is not one we can follow.
    QString program;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] == u'%') {
            // %% gives one percent sign; %f or a lone % at the end gives an empty result.
            if (i + 1 == word.size() || word[i + 1] != u'%')
                return QString();
            ++i;
        }
        program += word[i];
    }
    return program;
}

QString canonicalProgram(const QString& program)
{
    // A bare name is looked up in PATH; with a slash it is taken as a path. Canonical paths
    // resolve symbolic links, so two routes to one file compare equal, and a file that does not
    // exist gives an empty string.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

QByteArray readEntry(const QString& path)
{
    // A named pipe or a device planted under the entry's name must not stop the start.
    if (!QFileInfo(path).isFile())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // A larger file is cut at the limit, not refused; a key beyond it counts as absent.
    return file.read(kMaxEntrySize);
}

} // namespace

QByteArray AfxDesktopEntryText(const DesktopEntryFields& fields)
{
    // Quoted once for both Exec lines. %F is appended afterwards, because execArgument would
    // double its percent sign and the files would not be passed.
    const QString program = execArgument(fields.program);
    const auto line = [](const char* key, const QString& value) {
        return QLatin1String(key) + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    QString entry =
        QLatin1String("[Desktop Entry]\n") + line("Type", QStringLiteral("Application"));
    entry += line("Name", escapeValue(fields.name));
    if (!fields.genericName.isEmpty())
        entry += line("GenericName", escapeValue(fields.genericName));
    entry += line("Comment", escapeValue(fields.comment));
    entry += line("Exec", escapeValue(program + QLatin1String(" /dde %F")));
    if (!fields.iconName.isEmpty())
        entry += line("Icon", fields.iconName);
    entry += line("Terminal", QStringLiteral("false"));
    entry += line("Categories", fields.categories);
    // The list's closing semicolon is added here, so the field comes without one.
    entry += line("MimeType", fields.mimeType + QLatin1Char(';'));
    if (!fields.keywords.isEmpty())
        entry += line("Keywords", fields.keywords);
    entry += line("Actions", QStringLiteral("Print;"));
    // The print verb, like the open verb, belongs to the desktop's vocabulary, not to the program.
    entry += QLatin1String("\n[Desktop Action Print]\n") + line("Name", QStringLiteral("Print"));
    entry += line("Exec", escapeValue(program + QLatin1String(" /dde /p %F")));
    return entry.toUtf8();
}

DesktopEntryFields AfxProgramDesktopEntry(const QString& program, const QString& iconName,
                                          const QString& mimeType)
{
    // A string missing from the resources arrives empty. GenericName and Keywords then get no
    // line, while Name, Comment and Categories are written with an empty value.
    DesktopEntryFields fields;
    fields.name = AfxLoadString(IDS_APP_TITLE);
    fields.genericName = AfxLoadString(IDS_DESKTOP_GENERIC_NAME);
    fields.comment = AfxLoadString(IDS_DESKTOP_COMMENT);
    fields.program = program;
    fields.iconName = iconName;
    fields.categories = AfxLoadString(IDS_DESKTOP_CATEGORIES);
    fields.mimeType = mimeType;
    fields.keywords = AfxLoadString(IDS_DESKTOP_KEYWORDS);
    return fields;
}

QString AfxDesktopEntryProgram(const QByteArray& entry)
{
    const std::optional<QString> exec = mainGroupValue(entry, "Exec");
    return exec ? firstExecArgument(unescapeValue(*exec)) : QString();
}

QString AfxFindOwnDesktopEntry(const QString& fileName, const QString& exePath)
{
    const QString ourProgram = QFileInfo(exePath).canonicalFilePath();
    // A slash could lead out of the applications directories. An executable path that cannot be
    // resolved has nothing to be compared with.
    if (fileName.isEmpty() || fileName.contains(u'/') || ourProgram.isEmpty())
        return QString();
    QStringList dataDirs = AfxXdgDataDirs();
    // The user's own directory goes first because its entries take precedence over the system's.
    dataDirs.prepend(AfxXdgDataHome());
    for (const QString& dir : std::as_const(dataDirs)) {
        const QString path = dir + QLatin1String("/applications/") + fileName;
        if (!QFileInfo::exists(path))
            continue;
        const QString program = AfxDesktopEntryProgram(readEntry(path));
        // The first file of that name decides, ours or not, since it hides those in later
        // directories. An unreadable entry gives no program and so counts as not ours.
        return !program.isEmpty() && canonicalProgram(program) == ourProgram ? path : QString();
    }
    return QString();
}
