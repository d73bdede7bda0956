#include "cmd/CmdApp.h"

#include "cmd/CmdInterpreter.h"
#include "cmd/CmdParser.h"

#include <QFileInfo>
#include <QProcessEnvironment>

CCmdApp::CCmdApp(std::FILE* in, std::FILE* out, std::FILE* err) : m_in(in), m_out(out), m_err(err)
{
}

int CCmdApp::run(const QStringList& arguments)
{
    QStringList words = arguments;
    bool terminal = false;
    while (!words.isEmpty()) {
        if (words.first() == QLatin1String(TerminalOption)) {
            terminal = true;
            words.removeFirst();
        } else if (words.first() == QLatin1String(LogOption) && words.size() > 1) {
            m_logPath = words.at(1);
            words.remove(0, 2);
        } else {
            break;
        }
    }
    if (words.isEmpty() || words.first().compare(QStringLiteral("/c"), Qt::CaseInsensitive) != 0) {
        std::fputs("Usage: orvalis-cmd [--terminal] [--log FILE] /c SCRIPT-OR-COMMAND-LINE\n",
                   m_err);
        return UsageStatus;
    }
    words.removeFirst();
    const int status = runCommand(words.join(u' '));
    if (terminal)
        finishInTerminal(status);
    return status;
}

int CCmdApp::runCommand(const QString& command)
{
    CCmdInterpreter interpreter(CCmdEnvironment(QProcessEnvironment::systemEnvironment()), m_out,
                                m_err);
    if (isScriptFile(command))
        return interpreter.runScript(command);
    const QString posixName = CCmdParser::toPosix(command);
    if (isScriptFile(posixName))
        return interpreter.runScript(posixName);
    return interpreter.runCommandLine(command);
}

bool CCmdApp::isScriptFile(const QString& name)
{
    // A program given on its own runs as a program, unless it is named as a script.
    const QFileInfo info(name);
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (!info.isExecutable() || suffix == QStringLiteral("bat") ||
                             suffix == QStringLiteral("cmd"));
}

void CCmdApp::finishInTerminal(int status)
{
    std::fprintf(m_out, "\nExit status %d.\n", status);
    if (status != 0) {
        std::fputs("Press Enter to close this window.", m_out);
        std::fflush(m_out);
        for (int c = std::fgetc(m_in); c != '\n' && c != EOF; c = std::fgetc(m_in)) {
        }
    }
    std::fflush(m_out);
}
