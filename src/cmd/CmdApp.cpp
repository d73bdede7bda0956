#include "cmd/CmdApp.h"

#include "cmd/CmdInterpreter.h"
#include "cmd/CmdLog.h"
#include "cmd/CmdParser.h"
#include "cmd/NativePath.h"
#include "platform/commands/InterpreterOptions.h"
#include "platform/files/ByteString.h"
#include "platform/files/SharedDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <unistd.h>

CCmdApp::CCmdApp(std::FILE* in, std::FILE* out, std::FILE* err)
    : m_in(in), m_out(out), m_err(err), m_appletViewerJar(defaultAppletViewerJar())
{
}

int CCmdApp::run(const QStringList& arguments)
{
    QStringList words = arguments;
    bool terminal = false;
    while (!words.isEmpty()) {
        if (words.first() == QLatin1String(InterpreterOptions::Terminal)) {
            terminal = true;
            words.removeFirst();
        } else if (words.first() == QLatin1String(InterpreterOptions::Log) && words.size() > 1) {
            m_logPath = words.at(1);
            words.remove(0, 2);
        } else {
            break;
        }
    }
    const QLatin1String command(InterpreterOptions::Command);
    const bool exec = words.size() > 1 && words.first() == QLatin1String(InterpreterOptions::Exec);
    if (!exec && (words.isEmpty() || words.first().compare(command, Qt::CaseInsensitive) != 0)) {
        std::fprintf(m_err, "Usage: orvalis-cmd [%s] [%s FILE] %s SCRIPT-OR-COMMAND-LINE\n",
                     InterpreterOptions::Terminal, InterpreterOptions::Log,
                     InterpreterOptions::Command);
        return UsageStatus;
    }
    words.removeFirst();
    CCmdInterpreter interpreter(CCmdEnvironment(systemEnvironment()), m_out, m_err);
    interpreter.setAppletViewerJar(m_appletViewerJar);
    CCmdLog log;
    if (!m_logPath.isEmpty())
        openLog(&log, &interpreter);
    const int status = exec ? interpreter.runArguments(words.at(0), words.mid(1))
                            : runCommand(&interpreter, words.join(u' '));
    if (terminal)
        finishInTerminal(status, interpreter.keepsConsole() || m_logFailed);
    return status;
}

QProcessEnvironment CCmdApp::systemEnvironment()
{
    // Qt's own reading would turn a value's bytes that are not UTF-8 into other characters,
    // and the programs run would get those instead of what the user had set.
    QProcessEnvironment env;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray item(*entry);
        const qsizetype equals = item.indexOf('=', 1);
        if (equals > 0)
            env.insert(AfxDecodeBytes(item.left(equals)), AfxDecodeBytes(item.mid(equals + 1)));
    }
    return env;
}

QString CCmdApp::defaultAppletViewerJar()
{
    return AfxSharedDataFile(QStringLiteral("orvalis-appletviewer.jar"));
}

void CCmdApp::openLog(CCmdLog* log, CCmdInterpreter* interpreter)
{
    QString error;
    if (log->open(m_logPath, &error)) {
        interpreter->setLog(log);
        return;
    }
    // The run goes on without its copy; the console says why the workbench will see nothing.
    m_logFailed = true;
    const QByteArray message = AfxEncodeBytes(
        QStringLiteral("The log file %1 cannot be written: %2.\n").arg(m_logPath, error));
    std::fwrite(message.constData(), 1, size_t(message.size()), m_err);
    std::fflush(m_err);
}

int CCmdApp::runCommand(CCmdInterpreter* interpreter, const QString& command)
{
    // A script on a drive is never one below the current folder; the line reports it.
    if (CCmdParser::startsWithDrive(command))
        return interpreter->runCommandLine(command);
    if (isScriptFile(command))
        return interpreter->runScript(command);
    // Without a '\' or a ';' the mapped name is the same word, already looked at above.
    const QString posixName = CCmdParser::toPosix(command);
    if (posixName != command && isScriptFile(posixName))
        return interpreter->runScript(posixName);
    return interpreter->runCommandLine(command);
}

bool CCmdApp::isScriptFile(const QString& name)
{
    // A program given on its own runs as a program, unless it is named as a script.
    const QString suffix = QFileInfo(name).suffix().toLower();
    return CNativePath::isFile(name) &&
           (!CNativePath::isExecutableFile(name) || suffix == QStringLiteral("bat") ||
            suffix == QStringLiteral("cmd"));
}

void CCmdApp::finishInTerminal(int status, bool keepOpen)
{
    std::fprintf(m_out, "\nExit status %d.\n", status);
    if (keepOpen || status != 0) {
        std::fputs("Press Enter to close this window.", m_out);
        std::fflush(m_out);
        for (int c = std::fgetc(m_in); c != '\n' && c != EOF; c = std::fgetc(m_in)) {
        }
    }
    std::fflush(m_out);
}
