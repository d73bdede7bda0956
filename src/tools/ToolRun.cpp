/*
 * Has the interpreter run a script and then delete it, and emits Finished once the delete has
 * ended too. Each stage follows from the signal of the one before, or directly when that run is
 * already over on return. Stop cuts this chain short and unlinks the script itself. m_bFinished
 * marks the end for both ways out.
 */
#include "tools/ToolRun.h"

#include "platform/commands/ConsoleRun.h"
#include "platform/dialogs/UserInterface.h"
#include "tools/ToolLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <unistd.h>

CToolRun::CToolRun(const QString& strScriptName, const QString& strFolder, bool bLog)
    : m_strScriptName(strScriptName), m_strFolder(strFolder)
{
    if (bLog)
        m_pLog = std::make_unique<CToolLog>();
}

CToolRun::~CToolRun()
{
    // Stop emits Finished, so listeners still connected hear it while this object is being
    // destroyed.
    if (!m_bFinished)
        Stop();
}

void CToolRun::Start()
{
    // Like the waiting launch: the folder is the current directory at OK, and a later change
    // of the current directory must not move the run or the delete.
    m_output.m_strFolder = m_strFolder;
    m_pScript = AfxUserInterface().StartCommandLine(
        m_strScriptName, m_pLog ? m_pLog->Path() : QString(), m_strFolder);
    m_pScript->setParent(this);
    if (!m_pScript->IsRunning())
        onScriptEnded();
    else
        connect(m_pScript, &CConsoleRun::Finished, this, &CToolRun::onScriptEnded);
}

void CToolRun::onScriptEnded()
{
    if (m_pLog) {
        // Without a log m_bRan stays false and the output empty, even though the script ran.
        m_output.m_bytes = m_pLog->Read(CToolLog::kMaxBytes, &m_output.m_bCut);
        m_output.m_bRan = true;
    }
    m_pDelete = AfxUserInterface().StartCommandLine(QStringLiteral("del ") + m_strScriptName,
                                                    QString(), m_strFolder);
    m_pDelete->setParent(this);
    if (!m_pDelete->IsRunning())
        onDeleteEnded();
    else
        connect(m_pDelete, &CConsoleRun::Finished, this, &CToolRun::onDeleteEnded);
}

void CToolRun::onDeleteEnded()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    emit Finished();
}

void CToolRun::Stop()
{
    if (m_bFinished)
        return;
    for (CConsoleRun* run : {m_pScript, m_pDelete}) {
        if (run) {
            // Disconnected first, so that the end of a stopped script does not start the delete
            // stage.
            run->disconnect(this);
            run->Stop();
        }
    }
    // unlink removes a link put in its place, never what it points to.
    ::unlink(QFile::encodeName(m_strFolder + u'/' + m_strScriptName).constData());
    m_bFinished = true;
    emit Finished();
}

bool CToolRun::WaitForFinished(int msecs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_bFinished) {
        if (msecs >= 0 && timer.elapsed() > msecs)
            return false;
        // The signals that end the run arrive through this loop; other pending events are handled
        // here too. A negative msecs waits without limit.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}
