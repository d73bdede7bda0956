#include "platform/commands/ConsoleRun.h"

#include "platform/commands/CommandLine.h"

#include <QElapsedTimer>
#include <QProcess>

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

namespace {

// How long a stopped group may take to end by itself before it is forced.
constexpr int kStopGraceMs = 2000;

#ifndef Q_OS_WIN
// Whether any process of the group is still there; waits at most msecs for none to be.
bool groupEnds(pid_t group, int msecs)
{
    QElapsedTimer timer;
    timer.start();
    while (::kill(-group, 0) == 0) {
        if (timer.elapsed() >= msecs)
            return false;
        ::usleep(10000);
    }
    return true;
}
#endif

} // namespace

CConsoleRun::CConsoleRun(QObject* pParent) : QObject(pParent) {}

CConsoleRun* CConsoleRun::MakeEnded(int nStatus, QObject* pParent)
{
    auto* run = new CConsoleRun(pParent);
    run->m_nStatus = nStatus;
    return run;
}

CConsoleRun::~CConsoleRun()
{
    if (m_bRunning)
        Stop();
}

bool CConsoleRun::Start(const QStringList& interpreterWords, const QString& folder,
                        const QProcessEnvironment& environment)
{
    const QStringList command = InterpreterInvocation(interpreterWords, &m_bTerminal);
    if (command.isEmpty())
        return false;
    m_pProcess = new QProcess(this);
    m_pProcess->setWorkingDirectory(folder);
    m_pProcess->setProcessEnvironment(environment);
    if (m_bTerminal) {
        m_pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        // Without a window of its own the run has no one to type to it or read it: what it
        // prints reaches the workbench through the log.
        m_pProcess->setStandardInputFile(QProcess::nullDevice());
        m_pProcess->setStandardOutputFile(QProcess::nullDevice());
        m_pProcess->setStandardErrorFile(QProcess::nullDevice());
    }
#ifndef Q_OS_WIN
    m_pProcess->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    connect(m_pProcess, &QProcess::finished, this, &CConsoleRun::onFinished);
    m_pProcess->start(command.first(), command.mid(1));
    if (!m_pProcess->waitForStarted(-1)) {
        delete m_pProcess;
        m_pProcess = nullptr;
        return false;
    }
    m_bRunning = true;
    return true;
}

void CConsoleRun::onFinished()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    m_nStatus = m_pProcess->exitStatus() == QProcess::NormalExit ? m_pProcess->exitCode() : -1;
    emit Finished(m_nStatus);
}

void CConsoleRun::Stop()
{
    if (!m_bRunning || !m_pProcess)
        return;
#ifndef Q_OS_WIN
    // The program the interpreter started may outlive it by the moment its shutdown takes:
    // stopped means the whole group has gone, not just its first process.
    const auto group = pid_t(m_pProcess->processId());
    if (group > 0) {
        ::kill(-group, SIGTERM);
        // Reaping our own child first: until then it counts as a member of the group.
        if (!m_pProcess->waitForFinished(kStopGraceMs))
            ::kill(-group, SIGKILL);
        m_pProcess->waitForFinished(-1);
        if (!groupEnds(group, kStopGraceMs)) {
            ::kill(-group, SIGKILL);
            groupEnds(group, kStopGraceMs);
        }
    }
#else
    m_pProcess->kill();
#endif
    m_pProcess->waitForFinished(-1);
    // Ended by us: the status says so whatever the process reported.
    if (m_bRunning) {
        m_bRunning = false;
        m_nStatus = -1;
        emit Finished(m_nStatus);
    }
}

bool CConsoleRun::WaitForFinished(int msecs)
{
    if (!m_bRunning)
        return true;
    if (!m_pProcess->waitForFinished(msecs))
        return false;
    onFinished();
    return true;
}
