#pragma once
// One launch of a tool dialog's script after its dialog has closed: the interpreter runs the
// script, then the interpreter deletes it, as the launcher always did, but nobody waits for
// either. The workbench stays usable meanwhile; it hears Finished when the script is gone.

#include "tools/ToolOutput.h"

#include <QObject>
#include <memory>

class CConsoleRun;
class CToolLog;

class CToolRun : public QObject {
    Q_OBJECT
public:
    // bLog: what the script's programs print is logged and read back into Output().
    CToolRun(const QString& strScriptName, const QString& strFolder, bool bLog);
    ~CToolRun() override;

    // Runs the script; a scripted interpreter may have finished the whole run on return.
    void Start();
    bool IsFinished() const { return m_bFinished; }
    const CToolOutput& Output() const { return m_output; }
    // Ends the script's run and everything it started, and removes the script: nothing of
    // the launch is left behind.
    void Stop();
    bool WaitForFinished(int msecs = -1);

signals:
    void Finished();

private:
    void onScriptEnded();
    void onDeleteEnded();

    QString m_strScriptName;
    QString m_strFolder;
    std::unique_ptr<CToolLog> m_pLog;
    CConsoleRun* m_pScript = nullptr;
    CConsoleRun* m_pDelete = nullptr;
    CToolOutput m_output;
    bool m_bFinished = false;
};
