#include "platform/CommandLine.h"

#ifdef Q_OS_WIN

#include <cstdlib>

int RunCommandLineReal(const QString& line)
{
    return std::system(line.toLocal8Bit().constData());
}

#else

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr const char* InterpreterName = "orvalis-cmd";
// Tells the interpreter that the window is its own, so it keeps failures on screen.
constexpr const char* TerminalOption = "--terminal";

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

// The terminal program and the arguments before the command, in a form that does not return
// before the command has ended. x-terminal-emulator is the desktop's choice and takes -e like
// xterm, but when it is gnome-terminal, -e hands the command to a server and returns at once:
// xterm is taken instead when there is one, else gnome-terminal itself with --wait.
QStringList terminalCommand()
{
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    const QString emulator = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (emulator.isEmpty())
        return xterm.isEmpty() ? QStringList() : QStringList{xterm, QStringLiteral("-e")};
    const QString target = QFileInfo(QFileInfo(emulator).canonicalFilePath()).fileName();
    if (!target.startsWith(QStringLiteral("gnome-terminal")))
        return {emulator, QStringLiteral("-e")};
    if (!xterm.isEmpty())
        return {xterm, QStringLiteral("-e")};
    const QString gnome = QStandardPaths::findExecutable(QStringLiteral("gnome-terminal"));
    return {gnome.isEmpty() ? emulator : gnome, QStringLiteral("--wait"), QStringLiteral("--")};
}

int runBlocking(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

int RunCommandLineReal(const QString& line)
{
    const QString interpreter = findInterpreter();
    if (interpreter.isEmpty())
        return -1;
    const QStringList terminal = hasDisplay() ? terminalCommand() : QStringList();
    if (terminal.isEmpty())
        return runBlocking(interpreter, {QStringLiteral("/c"), line});
    const QStringList command{interpreter, QString::fromLatin1(TerminalOption),
                              QStringLiteral("/c"), line};
    return runBlocking(terminal.first(), terminal.mid(1) + command);
}

#endif
