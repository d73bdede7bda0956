#include "cmd/CmdParser.h"

#include "cmd/CmdEnvironment.h"
#include "cmd/NativePath.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype skipBlanks(const QString& text, qsizetype from)
{
    while (from < text.size() && isBlank(text.at(from)))
        ++from;
    return from;
}

qsizetype wordEnd(const QString& text, qsizetype from)
{
    while (from < text.size() && !isBlank(text.at(from)))
        ++from;
    return from;
}

} // namespace

QStringList CCmdParser::splitLines(const QString& script)
{
    // A line break inside double quotes belongs to the quoted text: a file name holding one
    // must not turn the rest of its name into commands.
    QStringList lines;
    QString line;
    bool quoted = false;
    for (const QChar c : script) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\n') {
            lines += line;
            line.clear();
            continue;
        } else if (!quoted && c == u'\r') {
            continue; // the CR of CR LF, or a lone one, which DOS drops as well
        }
        line += c;
    }
    // A line end after the last line does not start another one.
    if (!line.isEmpty() || (!script.isEmpty() && lines.isEmpty()))
        lines += line;
    return lines;
}

QString CCmdParser::expandVariables(const QString& line, const CCmdEnvironment& env)
{
    QString result;
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype percent = line.indexOf(u'%', i);
        if (percent < 0) {
            result += line.mid(i);
            break;
        }
        result += line.mid(i, percent - i);
        const qsizetype closing = line.indexOf(u'%', percent + 1);
        if (closing < 0) {
            result += line.mid(percent);
            break;
        }
        if (closing == percent + 1)
            result += u'%';
        else
            result += env.value(line.mid(percent + 1, closing - percent - 1));
        i = closing + 1;
    }
    return result;
}

CCmdStatement CCmdParser::parseLine(const QString& line)
{
    CCmdStatement statement;
    qsizetype start = skipBlanks(line, 0);
    while (start < line.size() && line.at(start) == u'@') {
        statement.hidden = true;
        start = skipBlanks(line, start + 1);
    }
    statement.echoed = line.mid(start);
    if (start == line.size() || line.at(start) == u':')
        return statement;

    const qsizetype end = wordEnd(line, start);
    const QString word = line.mid(start, end - start).toLower();
    // The separator after a built-in's name is not part of its argument.
    const QString rest = line.mid(end < line.size() ? end + 1 : end);
    if (word == QStringLiteral("echo")) {
        parseEcho(rest, &statement);
    } else if (word.startsWith(QStringLiteral("echo."))) {
        statement.kind = CCmdStatement::Kind::Echo;
        statement.text = line.mid(start + 5);
    } else if (word == QStringLiteral("rem")) {
        statement.kind = CCmdStatement::Kind::Remark;
    } else if (word == QStringLiteral("set")) {
        parseSet(rest, &statement);
    } else if (word == QStringLiteral("del") || word == QStringLiteral("erase")) {
        parseDelete(rest, &statement);
    } else {
        parseProgram(line.mid(start), &statement);
    }
    return statement;
}

void CCmdParser::parseEcho(const QString& rest, CCmdStatement* statement)
{
    const QString option = rest.trimmed().toLower();
    if (option.isEmpty())
        statement->kind = CCmdStatement::Kind::EchoState;
    else if (option == QStringLiteral("on"))
        statement->kind = CCmdStatement::Kind::EchoOn;
    else if (option == QStringLiteral("off"))
        statement->kind = CCmdStatement::Kind::EchoOff;
    else
        statement->kind = CCmdStatement::Kind::Echo;
    if (statement->kind == CCmdStatement::Kind::Echo)
        statement->text = rest;
}

void CCmdParser::parseSet(const QString& rest, CCmdStatement* statement)
{
    // Quotes would reach the program as part of the value, where no POSIX program expects them.
    QString assignment = rest;
    assignment.remove(u'"');
    const qsizetype equals = assignment.indexOf(u'=');
    if (equals < 0) {
        statement->kind = CCmdStatement::Kind::SetShow;
        statement->text = assignment.trimmed();
        return;
    }
    statement->text = assignment.left(equals).trimmed();
    statement->value = toPosixWord(assignment.mid(equals + 1));
    statement->kind =
        statement->text.isEmpty() ? CCmdStatement::Kind::Invalid : CCmdStatement::Kind::Set;
}

void CCmdParser::parseDelete(const QString& rest, CCmdStatement* statement)
{
    for (const QString& word : splitWords(rest))
        statement->words += toPosixWord(word);
    statement->kind =
        statement->words.isEmpty() ? CCmdStatement::Kind::Invalid : CCmdStatement::Kind::Delete;
}

void CCmdParser::parseProgram(const QString& line, CCmdStatement* statement)
{
    const QStringList words = splitWords(line);
    if (words.isEmpty())
        return;
    statement->kind = CCmdStatement::Kind::Program;
    statement->text = words.first();
    for (const QString& word : words)
        statement->words += toPosixWord(word);
}

QStringList CCmdParser::splitWords(const QString& text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true; // "" is an empty argument, not nothing
        } else if (isBlank(c) && !quoted) {
            if (inWord)
                words += word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words += word;
    return words;
}

QString CCmdParser::toPosix(const QString& text)
{
    QString result = text;
    result.replace(u'\\', u'/');
    result.replace(u';', u':');
    return result;
}

QString CCmdParser::toPosixWord(const QString& word)
{
    const bool dosOnly = word.contains(u'\\') || word.contains(u';');
    if (!dosOnly)
        return word;
    // "a;b.java" or a name holding a backslash is a legal POSIX name; mapping it would name
    // another file.
    return CNativePath::exists(word) ? word : toPosix(word);
}

bool CCmdParser::startsWithDrive(const QString& word)
{
    // "C:JDK1.1.6" is JDK1.1.6 in the current folder of drive C, not a folder named "C:JDK1.1.6"
    // here.
    return word.size() >= 2 && word.at(0).isLetter() && word.at(0).unicode() < 0x80 &&
           word.at(1) == u':';
}
