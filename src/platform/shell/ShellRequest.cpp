/*
 * Translates between a launch's arguments and the bracketed request text, in both directions.
 * AfxShellRequestsFromArguments makes the requests, one for each file, and has
 * AfxFormatShellCommand quote them; AfxParseShellRequest reads such text back into commands
 * through RequestReader. Writer and reader must agree on the quoting, in which a quote inside an
 * argument is doubled, so that paths with commas, brackets or quotes survive the trip.
 */
#include "platform/shell/ShellRequest.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// A descent parser over one shared position, m_pos. The read methods do not move back when they
// fail; readAll alone does that.
class RequestReader {
public:
    explicit RequestReader(const QString& text) : m_text(text) {}

    QList<ShellCommand> readAll()
    {
        QList<ShellCommand> commands;
        while (skipTo(QLatin1Char('['))) {
            const qsizetype start = m_pos;
            if (std::optional<ShellCommand> command = readCommand())
                commands << *command;
            else
                m_pos = start + 1;
        }
        return commands;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null character at the end equals none of the marks tested for, so callers can compare
    // without checking the end first.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }

    bool skipTo(QChar c)
    {
        const qsizetype found = m_text.indexOf(c, m_pos);
        m_pos = found < 0 ? m_text.size() : found;
        return found >= 0;
    }

    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }

    // Blanks before the mark are skipped even when it is not there, which is harmless because
    // blanks between the parts mean nothing.
    bool take(QChar c)
    {
        skipBlanks();
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // "[" verb [ "(" [ arg { "," arg } ] ")" ] "]"
    std::optional<ShellCommand> readCommand()
    {
        if (!take(QLatin1Char('[')))
            return std::nullopt;
        skipBlanks();
        ShellCommand command;
        // Stored in lower case, so [Open("a")] matches the verb "open".
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == QLatin1Char('_')))
            command.verb += m_text[m_pos++].toLower();
        if (command.verb.isEmpty())
            return std::nullopt;
        // The parentheses may be missing altogether; the command then has no arguments.
        if (take(QLatin1Char('('))) {
            if (!readArguments(command.args))
                return std::nullopt;
        }
        if (!take(QLatin1Char(']')))
            return std::nullopt;
        return command;
    }

    bool readArguments(QStringList& args)
    {
        // Only "()" gives an empty list. After a comma an argument is always read, so (a,) gives
        // "a" and an empty string.
        if (take(QLatin1Char(')')))
            return true;
        for (;;) {
            std::optional<QString> arg = readArgument();
            if (!arg)
                return false;
            args << *arg;
            if (take(QLatin1Char(')')))
                return true;
            if (!take(QLatin1Char(',')))
                return false;
        }
    }

    std::optional<QString> readArgument()
    {
        skipBlanks();
        if (peek() != QLatin1Char('"')) {
            // Unquoted: everything up to the next separator, without the blanks around it.
            QString arg;
            // Running into the end of the text is no error here; readArguments then fails for want
            // of a closing parenthesis.
            while (!atEnd() && peek() != QLatin1Char(',') && peek() != QLatin1Char(')') &&
                   peek() != QLatin1Char(']'))
                arg += m_text[m_pos++];
            return arg.trimmed();
        }
        ++m_pos;
        QString arg;
        while (!atEnd()) {
            const QChar c = m_text[m_pos++];
            if (c != QLatin1Char('"')) {
                arg += c;
                continue;
            }
            // For "a""b" the second quote is followed by another, so one is kept and the other
            // skipped; the last quote has none after it and ends the argument as a"b.
            if (peek() != QLatin1Char('"'))
                return arg;
            arg += c; // a doubled quote stands for one
            ++m_pos;
        }
        return std::nullopt; // the quote was never closed
    }

    // A reference, so the text must outlive the reader.
    const QString& m_text;
    qsizetype m_pos = 0;
};

bool isSwitch(const QString& arg, const char* name)
{
    // A file of that name wins; the desktop passes files as absolute paths anyway.
    return arg.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && !QFileInfo::exists(arg);
}

} // namespace

QList<ShellCommand> AfxParseShellRequest(const QString& request)
{
    return RequestReader(request).readAll();
}

QString AfxFormatShellCommand(const ShellCommand& command)
{
    QStringList quoted;
    // Each argument is copied because replace changes it in place. An empty one is written as ""
    // and so keeps its position.
    for (QString arg : command.args)
        quoted << QLatin1Char('"') + arg.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                      QLatin1Char('"');
    return QLatin1Char('[') + command.verb + QLatin1Char('(') + quoted.join(QLatin1Char(',')) +
           QLatin1String(")]");
}

QStringList AfxShellRequestsFromArguments(const QStringList& args, const QString& currentDir)
{
    // Only a launch whose first argument is the switch carries requests; for others the list is
    // empty.
    if (args.isEmpty() || !isSwitch(args.first(), "/dde"))
        return {};
    QString verb = QStringLiteral("open");
    qsizetype i = 1;
    if (i < args.size() && isSwitch(args[i], "/pt")) {
        verb = QStringLiteral("printto");
        ++i;
    } else if (i < args.size() && isSwitch(args[i], "/p")) {
        verb = QStringLiteral("print");
        ++i;
    }
    const QDir dir(currentDir);
    const auto fullPath = [&dir](const QString& name) {
        return QDir::cleanPath(dir.absoluteFilePath(name));
    };
    QStringList requests;
    if (verb == QLatin1String("printto")) {
        // One file, then the printer, its driver and its port.
        if (i < args.size()) {
            QStringList commandArgs{fullPath(args[i])};
            commandArgs << args.mid(i + 1, 3);
            // Filled up to four arguments: "/dde /pt a.java Laser" started in /home/u becomes
            // [printto("/home/u/a.java","Laser","","")].
            while (commandArgs.size() < 4)
                commandArgs << QString();
            requests << AfxFormatShellCommand({verb, commandArgs});
        }
        return requests;
    }
    // No files after the switches means no requests.
    for (; i < args.size(); ++i)
        requests << AfxFormatShellCommand({verb, {fullPath(args[i])}});
    return requests;
}
