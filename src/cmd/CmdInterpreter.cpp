#include "cmd/CmdInterpreter.h"

#include "cmd/CmdParser.h"
#include "cmd/ProgramFinder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

CCmdInterpreter::CCmdInterpreter(const CCmdEnvironment& env, std::FILE* out, std::FILE* err)
    : m_env(env), m_out(out), m_err(err)
{
}

int CCmdInterpreter::runScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("The batch file %1 cannot be found.\n").arg(path), FailureStatus);
        return m_status;
    }
    const QStringList lines = CCmdParser::splitLines(QString::fromLocal8Bit(file.readAll()));
    file.close();
    for (const QString& line : lines)
        runLine(line, true);
    return m_status;
}

int CCmdInterpreter::runCommandLine(const QString& line)
{
    runLine(line, false);
    return m_status;
}

void CCmdInterpreter::runLine(const QString& line, bool prompt)
{
    execute(CCmdParser::parseLine(CCmdParser::expandVariables(line, m_env)), prompt);
}

void CCmdInterpreter::execute(const CCmdStatement& statement, bool prompt)
{
    using Kind = CCmdStatement::Kind;
    if (statement.kind == Kind::Nothing)
        return;
    if (prompt)
        echoPrompt(statement);
    switch (statement.kind) {
    case Kind::Echo:
        print(m_out, statement.text + u'\n');
        break;
    case Kind::EchoOn:
    case Kind::EchoOff:
        m_echo = statement.kind == Kind::EchoOn;
        break;
    case Kind::EchoState:
        print(m_out, m_echo ? QStringLiteral("ECHO is on.\n") : QStringLiteral("ECHO is off.\n"));
        break;
    case Kind::Set:
        if (statement.value.isEmpty())
            m_env.remove(statement.text);
        else
            m_env.set(statement.text, statement.value);
        break;
    case Kind::SetShow:
        showVariables(statement.text);
        break;
    case Kind::Delete:
        deleteFiles(statement.words);
        break;
    case Kind::Program:
        runProgram(statement);
        break;
    case Kind::Invalid:
        fail(QStringLiteral("The syntax of the command is incorrect.\n"), FailureStatus);
        break;
    case Kind::Nothing:
    case Kind::Remark:
        break;
    }
}

void CCmdInterpreter::echoPrompt(const CCmdStatement& statement)
{
    if (!m_echo || statement.hidden)
        return;
    print(m_out,
          u'\n' + QDir::toNativeSeparators(QDir::currentPath()) + u'>' + statement.echoed + u'\n');
}

void CCmdInterpreter::showVariables(const QString& prefix)
{
    QStringList names = m_env.names();
    names.sort(Qt::CaseInsensitive);
    bool shown = false;
    for (const QString& name : names) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        print(m_out, name + u'=' + m_env.value(name) + u'\n');
        shown = true;
    }
    if (!shown)
        fail(QStringLiteral("Environment variable %1 not defined\n").arg(prefix), FailureStatus);
}

void CCmdInterpreter::deleteFiles(const QStringList& files)
{
    for (const QString& name : files) {
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            fail(QStringLiteral("Could Not Find %1\n").arg(info.absoluteFilePath()), FailureStatus);
        else if (info.isDir() || !QFile::remove(name))
            fail(QStringLiteral("Could not delete %1\n").arg(info.absoluteFilePath()),
                 FailureStatus);
    }
}

void CCmdInterpreter::runProgram(const CCmdStatement& statement)
{
    const QString& program = statement.words.first();
    if (isScript(program)) {
        runScript(program);
        return;
    }
    const QString path = CProgramFinder::find(program, m_env.value(QStringLiteral("PATH")));
    if (path.isEmpty()) {
        fail(QStringLiteral("'%1' is not recognized as an internal or external command,\n"
                            "operable program or batch file.\n")
                 .arg(statement.text),
             NotFoundStatus);
        return;
    }
    std::fflush(m_out);
    std::fflush(m_err);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProcessEnvironment(m_env.processEnvironment());
    process.start(path, statement.words.mid(1));
    if (!process.waitForStarted(-1)) {
        fail(QStringLiteral("'%1' could not be started: %2\n").arg(path, process.errorString()),
             NotStartedStatus);
        return;
    }
    process.waitForFinished(-1);
    m_status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 255;
}

bool CCmdInterpreter::isScript(const QString& path) const
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == QStringLiteral("bat") || suffix == QStringLiteral("cmd"));
}

void CCmdInterpreter::print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void CCmdInterpreter::fail(const QString& message, int status)
{
    print(m_err, message);
    m_status = status;
}
