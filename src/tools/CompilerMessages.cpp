#include "tools/CompilerMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

// Compiled once, on first use, and only read after that (matching does not change a pattern).
struct CCompilerMessages::Patterns {
    // "path:12: error: text". The path is matched lazily, so a drive letter's colon or one in a
    // folder name stays in the path; the line number must be followed by the kind.
    QRegularExpression placed{QStringLiteral("^(.+?):(\\d+): (error|warning|note): (.*)$")};
    // "error: file not found: X.java", "warning: [options] ...": javac speaking of no place.
    QRegularExpression unplaced{QStringLiteral("^(error|warning): (.*)$")};
    // "\tat java.base/java.lang.Integer.parseInt(Integer.java:668)": a class loader or module
    // may stand before the class name, ending with a slash.
    QRegularExpression frame{
        QStringLiteral("^\\s*at\\s+(\\S+)\\(([^()/\\\\:]+\\.java):(\\d+)\\)\\s*$")};
    // javac's own closing lines: "2 errors", "1 warning", "Note: ... deprecated API."
    QRegularExpression closing{QStringLiteral("^(\\d+ (errors?|warnings?)|Note: .*|\\s*)$")};
};

const CCompilerMessages::Patterns& CCompilerMessages::compiledPatterns()
{
    static const Patterns patterns;
    return patterns;
}

namespace {

bool isCaretLine(const QString& line)
{
    return line.trimmed() == QLatin1String("^");
}

bool isNoteLine(const QString& line)
{
    return line.startsWith(QLatin1String("  ")) && !line.trimmed().isEmpty();
}

// The folders a message may lead into, links resolved: the run's and the open documents'.
QStringList allowedFolders(const QString& folder, const QStringList& openPaths)
{
    QStringList folders;
    QStringList candidates{folder};
    for (const QString& path : openPaths)
        candidates << QFileInfo(path).absolutePath();
    for (const QString& candidate : candidates) {
        QString real = QFileInfo(candidate).canonicalFilePath();
        if (real.isEmpty())
            continue;
        if (!real.endsWith(u'/'))
            real += u'/';
        if (!folders.contains(real))
            folders << real;
    }
    return folders;
}

// The file path names once links are resolved, when that is a regular file in one of the
// folders or below them; empty otherwise. The output is the program's, and a program may print
// any name: a link beside its sources must not open the user's other files for editing.
QString confined(const QString& path, const QStringList& folders)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return QString();
    for (const QString& folder : folders) {
        if (real.startsWith(folder))
            return real;
    }
    return QString();
}

CCompilerMessages::Message::Kind kindOf(const QString& word)
{
    using Kind = CCompilerMessages::Message::Kind;
    if (word == QLatin1String("warning"))
        return Kind::Warning;
    if (word == QLatin1String("note"))
        return Kind::Note;
    return Kind::Error;
}

} // namespace

QStringList CCompilerMessages::SplitLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromLocal8Bit(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

bool CCompilerMessages::parseDiagnostic(const QStringList& lines, int& i, Message& message,
                                        const Patterns& patterns)
{
    const QString& line = lines[i];
    if (const auto m = patterns.placed.match(line); m.hasMatch()) {
        message.file = m.captured(1);
        message.line = m.captured(2).toInt();
        message.kind = kindOf(m.captured(3));
        message.text = m.captured(4);
    } else if (const auto u = patterns.unplaced.match(line); u.hasMatch()) {
        message.kind = kindOf(u.captured(1));
        message.text = u.captured(2);
    } else {
        return false;
    }
    message.firstLine = i;
    // The source line, then the caret under the column. javac copies the tabs of the source
    // line into the caret line, so the caret's index is the column in characters.
    if (message.line > 0 && i + 2 < lines.size() && isCaretLine(lines[i + 2])) {
        message.column = int(lines[i + 2].indexOf(u'^')) + 1;
        i += 2;
    }
    while (i + 1 < lines.size() && isNoteLine(lines[i + 1]) &&
           !patterns.placed.match(lines[i + 1]).hasMatch())
        message.notes << lines[++i].trimmed();
    message.lastLine = i;
    return true;
}

bool CCompilerMessages::parseFrame(const QString& line, Message& message, const Patterns& patterns)
{
    const auto m = patterns.frame.match(line);
    if (!m.hasMatch())
        return false;
    QString method = m.captured(1);
    method = method.mid(method.lastIndexOf(u'/') + 1);
    const qsizetype classEnd = method.lastIndexOf(u'.');
    const QString className = classEnd > 0 ? method.left(classEnd) : QString();
    const qsizetype packageEnd = className.lastIndexOf(u'.');
    message.kind = Message::Kind::Frame;
    message.package = packageEnd > 0 ? className.left(packageEnd).replace(u'.', u'/') : QString();
    message.file = m.captured(2);
    message.line = m.captured(3).toInt();
    message.text = line.trimmed();
    return message.line > 0;
}

QList<CCompilerMessages::Message> CCompilerMessages::Parse(const QStringList& lines, int nFrom)
{
    const Patterns& patterns = compiledPatterns();
    QList<Message> messages;
    for (int i = std::max(nFrom, 0); i < lines.size(); ++i) {
        Message message;
        if (parseFrame(lines[i], message, patterns)) {
            message.firstLine = message.lastLine = i;
            messages << message;
        } else if (parseDiagnostic(lines, i, message, patterns)) {
            messages << message;
        }
    }
    return messages;
}

CCompilerMessages::Counts CCompilerMessages::Count(const QStringList& lines,
                                                   const QList<Message>& messages)
{
    const Patterns& patterns = compiledPatterns();
    Counts counts;
    int next = 0; // the first line no message has taken yet
    const auto unexplainedUpTo = [&](int end) {
        for (int i = next; i < end && !counts.unexplained; ++i)
            counts.unexplained = !patterns.closing.match(lines[i]).hasMatch();
    };
    for (const Message& message : messages) {
        unexplainedUpTo(message.firstLine);
        next = message.lastLine + 1;
        if (message.kind == Message::Kind::Error)
            ++counts.errors;
        else if (message.kind == Message::Kind::Warning)
            ++counts.warnings;
        else if (message.kind == Message::Kind::Frame)
            counts.unexplained = true;
    }
    unexplainedUpTo(int(lines.size()));
    return counts;
}

QString CCompilerMessages::ResolveFile(const Message& message, const QString& folder,
                                       const QStringList& openPaths)
{
    if (!message.HasPlace())
        return QString();
    const QDir base(folder);
    const QStringList folders = allowedFolders(folder, openPaths);
    if (message.kind != Message::Kind::Frame) {
        const QString path = QDir::cleanPath(base.absoluteFilePath(message.file));
        return openPaths.contains(path) ? path : confined(path, folders);
    }
    // A stack frame names only the file; its package says which folder it should be in.
    const QString inPackage =
        message.package.isEmpty() ? message.file : message.package + u'/' + message.file;
    for (const QString& candidate : {inPackage, message.file}) {
        const QString path = confined(base.absoluteFilePath(candidate), folders);
        if (!path.isEmpty())
            return path;
    }
    QString sameName;
    for (const QString& path : openPaths) {
        if (path.endsWith(u'/' + inPackage))
            return path;
        if (sameName.isEmpty() && QFileInfo(path).fileName() == message.file)
            sameName = path;
    }
    return sameName;
}
