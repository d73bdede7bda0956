/*
 * Carries out script lines one at a time: each has its variables expanded, is parsed into a
 * statement, and is then either handled here or started as a program. Scripts and single command
 * lines share this path, while a program given with ready-made arguments goes straight to the
 * start step. A script named inside a script runs in the same object, so its SET and echo changes
 * outlast it. The status holds the last program's result or the last failure; built-ins that
 * succeed leave it alone. The flag that keeps the console open is only ever raised, so a later
 * success does not hide earlier output.
 */
#include "cmd/CmdInterpreter.h"

#include "cmd/CmdParser.h"
#include "cmd/NativePath.h"
#include "cmd/ProgramFinder.h"
#include "cmd/ProgramRunner.h"
#include "cmd/ViewerArchive.h"
#include "platform/files/ByteString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Programs whose run the user watches: the console stays open after them even when they
// printed nothing and succeeded, so that the user sees that they ran and how they ended.
constexpr const char* kWatchedJavaPrograms[] = {"java", "javaw"};

// The comparison uses the lower-case name without ".exe", so HOME\bin\JAVA.EXE counts as "java",
// while javac is not watched.
bool isWatched(const QString& path)
{
    if (CProgramFinder::isAppletViewer(path))
        return true;
    const QString name = CProgramFinder::programName(path);
    for (const char* watched : kWatchedJavaPrograms) {
        if (name == QLatin1String(watched))
            return true;
    }
    return false;
}

} // namespace

CCmdInterpreter::CCmdInterpreter(const CCmdEnvironment& env, std::FILE* out, std::FILE* err)
    : m_env(env), m_out(out), m_err(err)
{
}

int CCmdInterpreter::runScript(const QString& path)
{
    // The outermost script enters with depth 0 and the 64th nested one with 63; the next finds 64
    // and is refused.
    if (m_depth >= MaxNesting) {
        fail(QStringLiteral("Batch files are nested more than %1 deep; the run is stopped.\n")
                 .arg(MaxNesting),
             FailureStatus);
        // The loops of all enclosing scripts test this flag before their next line, so the whole
        // chain unwinds instead of each level carrying on after the refused call.
        m_stopped = true;
        return m_status;
    }
    QFile file;
    QString why;
    const int fd = CNativePath::openScript(path, &why);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        if (why.isEmpty())
            fail(QStringLiteral("The batch file %1 cannot be found.\n").arg(path), FailureStatus);
        else
            fail(QStringLiteral("The batch file %1 is not run: %2.\n").arg(path, why),
                 FailureStatus);
        return m_status;
    }
    // The whole script is read and its file closed before the first line runs, so a line that
    // deletes or rewrites the script does not alter this run, and nested scripts do not pile up
    // open descriptors.
    const QStringList lines = CCmdParser::splitLines(AfxDecodeBytes(file.readAll()));
    file.close();
    ++m_depth;
    // A failing line does not end the script; only the nesting limit does.
    for (const QString& line : lines) {
        if (m_stopped)
            break;
        runLine(line, true);
    }
    --m_depth;
    return m_status;
}

int CCmdInterpreter::runCommandLine(const QString& line)
{
    runLine(line, false);
    return m_status;
}

void CCmdInterpreter::runLine(const QString& line, bool prompt)
{
    // Expansion comes first, so a variable may supply the command name or quotes that the parser
    // then acts on. Each line is expanded only when its turn comes, and thus sees what earlier SET
    // lines stored.
    execute(CCmdParser::parseLine(CCmdParser::expandVariables(line, m_env)), prompt);
}

void CCmdInterpreter::execute(const CCmdStatement& statement, bool prompt)
{
    using Kind = CCmdStatement::Kind;
    if (statement.kind == Kind::Nothing)
        return;
    // The echo precedes the action: a program's output follows its prompt line, and "echo off" is
    // itself still shown unless it starts with '@'.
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
    // An empty prefix, from a bare SET, matches every name and so lists all variables.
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
    // A name that fails does not stop the loop. The status becomes 1 even if later names are
    // deleted, and a fully successful del keeps the status it found.
    for (const QString& name : files) {
        const QFileInfo info(name);
        if (!CNativePath::exists(name))
            fail(QStringLiteral("Could Not Find %1\n").arg(info.absoluteFilePath()), FailureStatus);
        else if (CNativePath::isDir(name) || !CNativePath::remove(name))
            fail(QStringLiteral("Could not delete %1\n").arg(info.absoluteFilePath()),
                 FailureStatus);
    }
}

void CCmdInterpreter::runProgram(const CCmdStatement& statement)
{
    // C:\JDK1.1.6\bin\javac.exe names a drive, never a folder below the current one, where
    // anybody may have put a program of that name.
    if (CCmdParser::startsWithDrive(statement.text)) {
        notRecognized(statement.text);
        return;
    }
    // The parser yields a Program statement only with at least one word, so first() is valid here.
    const QString& program = statement.words.first();
    if (isScript(program)) {
        runScript(program);
        return;
    }
    QString path;
    QStringList arguments = statement.words.mid(1);
    if (findProgram(statement, &path, &arguments))
        startProgram(path, arguments);
}

bool CCmdInterpreter::findProgram(const CCmdStatement& statement, QString* path,
                                  QStringList* arguments)
{
    const QString& program = statement.words.first();
    *path = CProgramFinder::find(program, m_env.value(QStringLiteral("PATH")));
    if (!path->isEmpty())
        return true;
    const QString java = CProgramFinder::javaBesideAppletViewer(program);
    if (java.isEmpty()) {
        notRecognized(statement.text);
        return false;
    }
    if (!QFileInfo(m_appletViewerJar).isFile()) {
        fail(QStringLiteral("'%1' cannot be run: this JDK has no appletviewer, and the applet "
                            "viewer of Orvalis (%2) is not installed.\n")
                 .arg(statement.text, m_appletViewerJar),
             NotFoundStatus);
        return false;
    }
    *path = java;
    *arguments = CViewerArchive::JavaOptions(java, m_appletViewerJar) +
                 QStringList{QStringLiteral("-jar"), m_appletViewerJar} + *arguments;
    return true;
}

int CCmdInterpreter::runArguments(const QString& path, const QStringList& arguments)
{
    startProgram(path, arguments);
    m_keepConsole = true;
    return m_status;
}

void CCmdInterpreter::startProgram(const QString& path, const QStringList& arguments)
{
    // The program's output reaches the console through the bare descriptor, past the stdio
    // buffers; text still waiting in them would appear after it.
    std::fflush(m_out);
    std::fflush(m_err);
    CProgramRunner runner(fileno(m_out), m_log);
    const CProgramRunner::Result result = runner.run(path, arguments, m_env.processEnvironment());
    if (!result.started) {
        fail(QStringLiteral("'%1' could not be started: %2\n").arg(path, result.error),
             NotStartedStatus);
        return;
    }
    m_status = result.status;
    // A javac that exits with 0 and prints nothing leaves the flag as it was; a single printed
    // byte or a status of 1 raises it.
    if (result.status != 0 || result.printed > 0 || isWatched(path))
        m_keepConsole = true;
}

void CCmdInterpreter::notRecognized(const QString& program)
{
    fail(QStringLiteral("'%1' is not recognized as an internal or external command,\n"
                        "operable program or batch file.\n")
             .arg(program),
         NotFoundStatus);
}

// The suffix must be written out, in any case: "BUILD.BAT" qualifies if that file exists, but
// "build" is looked up as a program.
bool CCmdInterpreter::isScript(const QString& path) const
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return CNativePath::isFile(path) &&
           (suffix == QStringLiteral("bat") || suffix == QStringLiteral("cmd"));
}

void CCmdInterpreter::print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = AfxEncodeBytes(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushing each message keeps the order between the two streams when both lead to the same
    // console.
    std::fflush(stream);
}

// A later program replaces the status but not the flag: after a failed del and a javac that
// returns 0, the run ends with 0 and the console still stays open.
void CCmdInterpreter::fail(const QString& message, int status)
{
    print(m_err, message);
    m_status = status;
    m_keepConsole = true;
}
