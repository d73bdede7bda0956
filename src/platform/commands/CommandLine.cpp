#include "platform/commands/CommandLine.h"

#ifdef Q_OS_WIN

#include <cstdlib>

int RunCommandLineReal(const QString& line, const QString& /*logPath*/)
{
    return std::system(line.toLocal8Bit().constData());
}

QStringList InterpreterInvocation(const QStringList& interpreterWords, bool* pTerminal)
{
    *pTerminal = true;
    const QString comspec = qEnvironmentVariable("COMSPEC", QStringLiteral("cmd.exe"));
    return QStringList{comspec} + interpreterWords;
}

#else

#include "platform/commands/InputBlocker.h"
#include "platform/commands/InterpreterOptions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr const char* InterpreterName = "orvalis-cmd";

QString executableIn(const QString& folder, const QString& name)
{
    const QFileInfo info(folder + u'/' + name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

// Next to us when installed; the tests live in build/tests, the programs in build/bin.
QString findInterpreter()
{
    const QString name = QString::fromLatin1(InterpreterName);
    const QString appDir = QCoreApplication::applicationDirPath();
    QString path = executableIn(appDir, name);
    if (path.isEmpty())
        path = executableIn(appDir + QStringLiteral("/../bin"), name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    return path;
}

bool hasDisplay()
{
    const bool display =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString platform = QGuiApplication::platformName();
    return display && !platform.isEmpty() && platform != QStringLiteral("offscreen") &&
           platform != QStringLiteral("minimal");
}

// Terminal programs and the arguments that make them run the command themselves and return only
// when it has ended. Several of them otherwise hand the command to a server and return at once.
struct TerminalForm {
    const char* name;
    std::initializer_list<const char*> arguments;
};
const TerminalForm kTerminalForms[] = {
    {"xterm", {"-e"}},
    {"uxterm", {"-e"}},
    {"lxterm", {"-e"}},
    {"urxvt", {"-e"}},
    {"rxvt", {"-e"}},
    {"st", {"-e"}},
    {"alacritty", {"-e"}},
    {"kitty", {}},
    {"konsole", {"--nofork", "-e"}},
    {"xfce4-terminal", {"--disable-server", "-x"}},
    {"mate-terminal", {"--disable-factory", "-x"}},
    {"lxterminal", {"--no-remote", "-e"}},
    {"terminator", {"-u", "-x"}},
    {"gnome-terminal", {"--wait", "--"}},
    {"gnome-terminal.wrapper", {"--wait", "--"}},
};

QStringList formFor(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    for (const TerminalForm& form : kTerminalForms) {
        if (name == QLatin1String(form.name)) {
            QStringList command{program};
            for (const char* argument : form.arguments)
                command << QString::fromLatin1(argument);
            return command;
        }
    }
    return {};
}

// The terminal program and the arguments before the command. x-terminal-emulator is the
// desktop's choice; when it is a terminal whose waiting form we do not know, xterm is taken
// instead if there is one, since a terminal that returns early would let the script be deleted
// before it ran.
QStringList terminalCommand()
{
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    const QString emulator = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (!emulator.isEmpty()) {
        const QString target = QFileInfo(emulator).canonicalFilePath();
        if (const QStringList form = formFor(target); !form.isEmpty())
            return form;
        if (xterm.isEmpty())
            return {emulator, QStringLiteral("-e")};
    }
    return xterm.isEmpty() ? QStringList() : QStringList{xterm, QStringLiteral("-e")};
}

// Timers and sockets of the program keep running meanwhile, so the caller must not be taken
// away under us: a tool dialog cannot be closed by the user, and a quit ends only our loop,
// after which the wait goes on without one.
void waitPainting(QProcess& process)
{
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    {
        const CInputBlocker blocker;
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
}

int runBlocking(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return -1;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        waitPainting(process);
    else
        process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

int RunCommandLineReal(const QString& line, const QString& logPath)
{
    QStringList run;
    if (!logPath.isEmpty())
        run << QString::fromLatin1(InterpreterOptions::Log) << logPath;
    run << QString::fromLatin1(InterpreterOptions::Command) << line;
    bool terminal = false;
    const QStringList command = InterpreterInvocation(run, &terminal);
    if (command.isEmpty())
        return -1;
    return runBlocking(command.first(), command.mid(1));
}

QStringList InterpreterInvocation(const QStringList& interpreterWords, bool* pTerminal)
{
    *pTerminal = false;
    const QString interpreter = findInterpreter();
    if (interpreter.isEmpty())
        return {};
    const QStringList terminal = hasDisplay() ? terminalCommand() : QStringList();
    if (terminal.isEmpty())
        return QStringList{interpreter} + interpreterWords;
    *pTerminal = true;
    return terminal + QStringList{interpreter, QString::fromLatin1(InterpreterOptions::Terminal)} +
           interpreterWords;
}

#endif
