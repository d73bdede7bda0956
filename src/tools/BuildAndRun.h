#pragma once
// The loop behind F9: javac run directly on the active file with its source root, then, when
// that succeeded, the class run in a console (or, for an applet, our viewer on a page made for
// it). Nothing waits for either: what they print comes to the pane as it comes, and the
// workbench stays usable. Every file name, option and argument reaches the tools as one
// argument of their own; no shell and no script is in between.

#include "tools/RunSettings.h"
#include "tools/SourceRoot.h"
#include "tools/ToolOutput.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

class CConsoleRun;
class CToolLog;
class CWarmCompiler;
class QProcess;
class QTemporaryDir;

class CBuildAndRun : public QObject {
    Q_OBJECT
public:
    enum class Phase { Idle, Compiling, Running };
    enum class Kind { Program, Applet, Nothing };

    struct Request {
        QString strJavaHome;
        QString strSourceFile;
        QByteArray source;
        CSourceRoot::Result root;
        CRunSettings settings;
        // Shown above the compiler's output.
        QStringList notes;
    };

    explicit CBuildAndRun(QObject* pParent = nullptr);
    ~CBuildAndRun() override;

    // What the source says can be run.
    static Kind KindOf(const QByteArray& source);
    // The class path both tools get: the root, then the entries of the settings in order.
    static QString ClassPath(const QString& strRoot, const QStringList& entries);
    static QStringList CompilerArguments(const Request& request);
    static QStringList ProgramArguments(const Request& request);
    // What java (HOME/bin/java) gets to show the applet's page with our viewer: the viewer's
    // class data archive when it was made by that JDK, then the user's JVM options.
    static QStringList AppletArguments(const Request& request, const QString& java,
                                       const QString& page);
    // Where our applet viewer is installed beside the workbench.
    static QString AppletViewerJar();

    void Start(const Request& request);
    // Ends the compile or the run, the whole group of processes it started.
    void Stop();

    Phase GetPhase() const { return m_phase; }
    bool IsBusy() const { return m_phase != Phase::Idle; }
    // The phase the output belongs to; stays after the end.
    bool IsBuildOutput() const { return m_bBuildOutput; }
    const CToolOutput& Output() const { return m_output; }
    QString ClassName() const { return m_request.root.className; }
    bool CompileFailed() const { return m_bCompileFailed; }
    int ExitStatus() const { return m_nExitStatus; }
    // The page shown to the applet viewer, while it runs.
    QString AppletPage() const { return m_strPage; }
    // The server that compiles when the settings allow it; it lives as long as this object.
    CWarmCompiler* WarmCompiler() const { return m_pWarm; }
    // Whether the request's build may go to the warm compiler rather than to javac itself.
    static bool WarmAllowed(const Request& request);
    // For tests: returns when nothing runs any more.
    bool WaitForIdle(int msecs);

signals:
    void OutputChanged();
    void Finished();

private:
    void startCompile();
    void startPlainCompile();
    void onWarmFailed();
    void onCompileOutput();
    void onCompileFinished();
    void compileEnded(bool ok);
    void startRun();
    bool writeAppletPage();
    // A piece of the log, at most maxBytes; true when it may hold more.
    bool readLogPiece(qint64 maxBytes);
    void readLog();
    void onRunFinished();
    void endRun();
    void appendOutput(const QByteArray& bytes);
    void finish();

    Request m_request;
    // Made once a build: with "Compile every source" they hold a walk of the source root, which
    // the fallback from the warm compiler to javac must not walk again.
    QStringList m_compilerArguments;
    Phase m_phase = Phase::Idle;
    bool m_bBuildOutput = true;
    bool m_bCompileFailed = false;
    int m_nExitStatus = 0;
    CToolOutput m_output;
    QProcess* m_pCompiler = nullptr;
    CWarmCompiler* m_pWarm = nullptr;
    // The notes above the compiler's output; a build that falls back starts again after them.
    qsizetype m_nNotesBytes = 0;
    CConsoleRun* m_pRun = nullptr;
    std::unique_ptr<CToolLog> m_pLog;
    std::unique_ptr<QTemporaryDir> m_pPageDir;
    QString m_strPage;
    QFile m_logFile;
    QTimer m_logTimer;
    // The program has ended; what it printed is still being read.
    bool m_bRunEnded = false;
    bool m_bStopping = false;
    // Each output begun, of a build or of a run, gets the next number (CToolOutput::m_nStream).
    quint64 m_nStreams = 0;
};
