#pragma once
// One run of the command interpreter that the program does not wait for: it starts, and the
// caller hears when it has ended. The workbench stays usable meanwhile. The run is a process
// group of its own, so stopping it ends whatever it started too (the terminal window, the
// interpreter, the tool or program in it).
//
// A run can also be made already ended, with its status: the form a scripted stand-in for the
// interpreter gives, so that callers take one path for both.

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

class QProcess;

class CConsoleRun : public QObject {
    Q_OBJECT
public:
    explicit CConsoleRun(QObject* pParent = nullptr);
    // Ended before it began, with this status.
    static CConsoleRun* MakeEnded(int nStatus, QObject* pParent = nullptr);
    // A run still going is stopped.
    ~CConsoleRun() override;

    // Starts the interpreter with these words (its options, then what it runs) in folder, in
    // a terminal window when there is one. False, and ended with status -1, when it cannot.
    bool Start(const QStringList& interpreterWords, const QString& folder,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    bool IsRunning() const { return m_bRunning; }
    bool InTerminal() const { return m_bTerminal; }
    // The interpreter's exit status; -1 when it did not end by itself.
    int ExitStatus() const { return m_nStatus; }
    // Ends the whole group: asked first, forced a moment later. Returns when it has ended.
    void Stop();
    // For tests and for closing: returns when the run has ended.
    bool WaitForFinished(int msecs = -1);

signals:
    void Finished(int nStatus);

private:
    void onFinished();

    QProcess* m_pProcess = nullptr;
    bool m_bRunning = false;
    bool m_bTerminal = false;
    int m_nStatus = -1;
};
