/*
 * Compiles a Java source and then runs its class, as a chain of steps driven by signals and a
 * timer. Start resets the output and hands the build to the warm compiler or to a javac process;
 * both paths meet in compileEnded, which goes on to startRun or ends the round. A running program
 * is followed by reading its log piece by piece until the run is over, and endRun then clears up.
 * The phase tells the handlers whether a late callback still counts. What is printed gathers in
 * m_output, whose stream number changes whenever its bytes start over.
 */
#include "tools/BuildAndRun.h"

#include "cmd/ViewerArchive.h"
#include "platform/commands/ConsoleRun.h"
#include "platform/commands/InterpreterOptions.h"
#include "platform/files/SharedDataFile.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"
#include "tools/ArgumentSplitter.h"
#include "tools/ToolLog.h"
#include "tools/WarmCompiler.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The pane follows a running program this often.
constexpr int kLogPollMs = 150;
// A program may print faster than anybody reads: the log is read a piece at a time, the next
// piece after the event loop has turned, so that keys and paints are served in between.
constexpr qint64 kLogPieceBytes = 128 * 1024;
// At 128 KB every 20 ms the pane takes in at most about 6 MB a second, however fast the program
// prints.
constexpr int kLogPieceMs = 20;
// More sources than any program a person builds from here; a root such as the home folder
// must not put the whole disk on javac's command line.
constexpr int kMaxSources = 5000;

QString withoutComments(const QByteArray& source)
{
    static const QRegularExpression comments(QStringLiteral(R"(/\*.*?\*/|//[^\n]*)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(source).remove(comments);
}

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

CBuildAndRun::CBuildAndRun(QObject* pParent) : QObject(pParent)
{
    // Single shot, so two reads never overlap: readLog starts the timer again itself for as long
    // as there is something to follow.
    m_logTimer.setSingleShot(true);
    connect(&m_logTimer, &QTimer::timeout, this, &CBuildAndRun::readLog);
    m_pWarm = new CWarmCompiler(this);
    connect(m_pWarm, &CWarmCompiler::Output, this, [this](const QByteArray& bytes) {
        appendOutput(bytes);
        emit OutputChanged();
    });
    connect(m_pWarm, &CWarmCompiler::Ended, this,
            [this](int status) { compileEnded(status == 0); });
    connect(m_pWarm, &CWarmCompiler::Failed, this, &CBuildAndRun::onWarmFailed);
}

// A child process must not outlive the object its signals go to, so whatever still runs is ended
// before the members go.
CBuildAndRun::~CBuildAndRun()
{
    Stop();
}

// Judges by patterns in the text without its comments, so a commented-out main does not count.
// Main is looked for first: an applet that also has a static void main(String[] ...) is run as a
// program.
CBuildAndRun::Kind CBuildAndRun::KindOf(const QByteArray& source)
{
    static const QRegularExpression main(QStringLiteral(
        R"(\bstatic\b[^;{}()]*\bvoid\s+main\s*\(\s*(final\s+)?String\s*(\[\s*\]|\.\.\.))"));
    static const QRegularExpression applet(
        QStringLiteral(R"(\bextends\s+((java\.applet|javax\.swing)\s*\.\s*)?J?Applet\b)"));
    const QString text = withoutComments(source);
    if (main.match(text).hasMatch())
        return Kind::Program;
    if (applet.match(text).hasMatch())
        return Kind::Applet;
    return Kind::Nothing;
}

// The separator is the platform's, a colon on Unix and a semicolon on Windows. Without entries the
// result is the root alone.
QString CBuildAndRun::ClassPath(const QString& strRoot, const QStringList& entries)
{
    return (QStringList{strRoot} + entries).join(QDir::listSeparator());
}

QStringList CBuildAndRun::CompilerArguments(const Request& request)
{
    const QString root = request.root.root;
    QStringList arguments{
        QStringLiteral("-d"),          root,
        QStringLiteral("-sourcepath"), root,
        QStringLiteral("-classpath"),  ClassPath(root, request.settings.m_classPath),
        QStringLiteral("-encoding"),   QStringLiteral("UTF-8")};
    arguments += CArgumentSplitter::Split(request.settings.m_strCompilerOptions);
    // Made absolute so that it does not depend on the compiler's working folder, and so that the
    // walk below can recognize the file and not name it twice.
    const QString file = QFileInfo(request.strSourceFile).absoluteFilePath();
    arguments << file;
    if (!request.settings.m_bCompileAll)
        return arguments;
    // Classes loaded by name are never reached from the file, so -sourcepath alone misses them.
    QDirIterator it(root, {QStringLiteral("*.java")}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    // The active file is not counted, so javac gets at most 5001 sources from here; the walk stops
    // there without a message.
    int count = 0;
    while (it.hasNext() && count < kMaxSources) {
        const QString path = it.next();
        if (path != file) {
            arguments << path;
            ++count;
        }
    }
    return arguments;
}

// The order carries the meaning: java takes the words before the class name as its own options and
// those after it as the program's arguments.
QStringList CBuildAndRun::ProgramArguments(const Request& request)
{
    QStringList arguments{QStringLiteral("-classpath"),
                          ClassPath(request.root.root, request.settings.m_classPath)};
    arguments += CArgumentSplitter::Split(request.settings.m_strJvmOptions);
    arguments << request.root.className;
    arguments += CArgumentSplitter::Split(request.settings.m_strArguments);
    return arguments;
}

QStringList CBuildAndRun::AppletArguments(const Request& request, const QString& java,
                                          const QString& page)
{
    // The user's own options come after ours, so theirs win (an -Xshare:off, say).
    const QString jar = AppletViewerJar();
    QStringList arguments = CViewerArchive::JavaOptions(java, jar);
    arguments += CArgumentSplitter::Split(request.settings.m_strJvmOptions);
    // With -jar, java ignores -classpath and takes its classes from the jar; the applet's own
    // class path therefore travels in the CLASSPATH variable that startRun sets.
    arguments << QStringLiteral("-jar") << jar << page;
    return arguments;
}

QString CBuildAndRun::AppletViewerJar()
{
    return AfxSharedDataFile(QStringLiteral("orvalis-appletviewer.jar"));
}

// Can be called while a build or run is going on: that one is ended first, before its request and
// output are overwritten.
void CBuildAndRun::Start(const Request& request)
{
    Stop();
    m_request = request;
    m_output = CToolOutput();
    m_output.m_bRan = true;
    m_output.m_strFolder = request.root.root;
    m_output.m_nStream = ++m_nStreams;
    m_bCompileFailed = false;
    m_nExitStatus = 0;
    for (const QString& note : request.notes)
        m_output.m_bytes += note.toUtf8() + '\n';
    // Marks where the compiler's output begins. One note of 10 bytes gives 11 with its line feed,
    // and onWarmFailed cuts back to exactly those 11.
    m_nNotesBytes = m_output.m_bytes.size();
    startCompile();
}

bool CBuildAndRun::WarmAllowed(const Request& request)
{
    if (!request.settings.m_bWarmCompiler)
        return false;
    // The JVM says it picked these up on every javac start; the server would say it once.
    for (const char* variable : {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"}) {
        // A variable that is set but empty counts as set too, and sends the build to plain javac.
        if (qEnvironmentVariableIsSet(variable))
            return false;
    }
    // Options for javac's own JVM have no meaning to a compiler already running.
    const QStringList options = CArgumentSplitter::Split(request.settings.m_strCompilerOptions);
    return std::none_of(options.begin(), options.end(),
                        [](const QString& option) { return option.startsWith(u"-J"); });
}

void CBuildAndRun::startCompile()
{
    m_phase = Phase::Compiling;
    m_bBuildOutput = true;
    m_compilerArguments = CompilerArguments(m_request);
    // What we put on the command line is absolute; only the user's own words may not be.
    const bool folderFree =
        m_request.settings.m_strCompilerOptions.trimmed().isEmpty() &&
        std::all_of(m_request.settings.m_classPath.begin(), m_request.settings.m_classPath.end(),
                    [](const QString& entry) { return QDir::isAbsolutePath(entry); });
    // When Compile returns true the build is under way, and its end comes later through Ended or
    // Failed. When it returns false, or the warm compiler is not allowed, javac starts right here
    // with the same arguments.
    if (WarmAllowed(m_request) && m_pWarm->Compile(m_request.strJavaHome, m_request.root.root,
                                                   m_compilerArguments, folderFree)) {
        emit OutputChanged();
        return;
    }
    startPlainCompile();
}

void CBuildAndRun::onWarmFailed()
{
    if (m_phase != Phase::Compiling)
        return;
    // Whatever the server printed goes: javac prints all of it again.
    m_output.m_bytes.truncate(m_nNotesBytes);
    m_output.m_bCut = false;
    // A new number makes the output pane show the text afresh; under the old one it could append
    // to lines that have just been dropped.
    m_output.m_nStream = ++m_nStreams;
    m_output.m_bytes += AfxLoadString(IDS_WARM_COMPILER_FAILED).toUtf8() + '\n';
    startPlainCompile();
}

void CBuildAndRun::startPlainCompile()
{
    m_pCompiler = new QProcess(this);
    m_pCompiler->setProcessChannelMode(QProcess::MergedChannels);
    // Nobody can type to the compiler, so a read from its input meets the end of file at once
    // instead of waiting forever.
    m_pCompiler->setStandardInputFile(QProcess::nullDevice());
    m_pCompiler->setWorkingDirectory(m_request.root.root);
    connect(m_pCompiler, &QProcess::readyRead, this, &CBuildAndRun::onCompileOutput);
    connect(m_pCompiler, &QProcess::finished, this, &CBuildAndRun::onCompileFinished);
    connect(m_pCompiler, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished signal when the program could not be started, so the step is
        // ended here. After other errors, such as a crash, finished still comes, and handling them
        // too would be premature.
        if (error == QProcess::FailedToStart)
            onCompileFinished();
    });
    emit OutputChanged();
    m_pCompiler->start(m_request.strJavaHome + QStringLiteral("/bin/javac"), m_compilerArguments);
}

// Keeps m_output within CToolLog::kMaxBytes: with 100 bytes of room, a chunk of 150 adds its first
// 100 and sets m_bCut. The notes are added without this check, so room may be negative, hence the
// max with 0.
void CBuildAndRun::appendOutput(const QByteArray& bytes)
{
    const qint64 room = CToolLog::kMaxBytes - m_output.m_bytes.size();
    if (qint64(bytes.size()) > room) {
        m_output.m_bytes += bytes.left(std::max<qint64>(room, 0));
        m_output.m_bCut = true;
    } else {
        m_output.m_bytes += bytes;
    }
}

void CBuildAndRun::onCompileOutput()
{
    if (!m_pCompiler)
        return;
    appendOutput(m_pCompiler->readAll());
    emit OutputChanged();
}

void CBuildAndRun::onCompileFinished()
{
    if (!m_pCompiler || m_phase != Phase::Compiling)
        return;
    // Takes what arrived after the last readyRead, before the process object goes.
    appendOutput(m_pCompiler->readAll());
    // An exit code means something only after a normal exit, so a crash or a failed start counts
    // as a failed compile whatever the code says.
    const bool ok = m_pCompiler->exitStatus() == QProcess::NormalExit &&
                    m_pCompiler->error() != QProcess::FailedToStart && m_pCompiler->exitCode() == 0;
    // Deleted later, because this runs inside a signal of that very object.
    m_pCompiler->deleteLater();
    m_pCompiler = nullptr;
    compileEnded(ok);
}

void CBuildAndRun::compileEnded(bool ok)
{
    if (m_phase != Phase::Compiling)
        return;
    if (!ok) {
        m_bCompileFailed = true;
        emit OutputChanged();
        finish();
        return;
    }
    emit OutputChanged();
    startRun();
}

bool CBuildAndRun::writeAppletPage()
{
    // The page lives in a folder of ours that goes with the run: nothing is left in the
    // user's folders.
    m_pPageDir = std::make_unique<QTemporaryDir>();
    if (!m_pPageDir->isValid())
        return false;
    m_strPage = m_pPageDir->filePath(QStringLiteral("applet.html"));
    QFile page(m_strPage);
    // NewOnly makes the open fail if the file already exists, so nothing is ever overwritten.
    if (!page.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QString text =
        QStringLiteral("<html><body>\n<applet code=\"%1\" width=\"%2\" height=\"%3\"></applet>\n"
                       "</body></html>\n")
            .arg(htmlEscaped(m_request.root.className))
            .arg(m_request.settings.m_nAppletWidth)
            .arg(m_request.settings.m_nAppletHeight);
    return page.write(text.toUtf8()) > 0;
}

void CBuildAndRun::startRun()
{
    const Kind kind = KindOf(m_request.source);
    // A class with nothing to run ends the round after its compile, and the compiler's output
    // stays as the result.
    if (kind == Kind::Nothing) {
        finish();
        return;
    }
    m_phase = Phase::Running;
    m_bBuildOutput = false;
    m_output.m_bytes.clear();
    m_output.m_bCut = false;
    m_output.m_nStream = ++m_nStreams;
    m_bRunEnded = false;
    m_pLog = std::make_unique<CToolLog>();
    const QString java = m_request.strJavaHome + QStringLiteral("/bin/java");
    QStringList words;
    // Without a log path the program still runs, only its output is not followed: the log file
    // stays closed, and readLog merely waits for the end.
    if (!m_pLog->Path().isEmpty())
        words << QString::fromLatin1(InterpreterOptions::Log) << m_pLog->Path();
    words << QString::fromLatin1(InterpreterOptions::Exec) << java;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (kind == Kind::Program) {
        words += ProgramArguments(m_request);
    } else {
        if (!writeAppletPage()) {
            finish();
            return;
        }
        // Our viewer looks for the applet's classes on CLASSPATH, as the JDK's did.
        environment.insert(QStringLiteral("CLASSPATH"),
                           ClassPath(m_request.root.root, m_request.settings.m_classPath));
        words += AppletArguments(m_request, java, m_strPage);
    }
    const QString folder = m_request.settings.m_strWorkingFolder.isEmpty()
                               ? m_request.root.root
                               : m_request.settings.m_strWorkingFolder;
    m_output.m_strFolder = m_request.root.root;
    m_pRun = new CConsoleRun(this);
    connect(m_pRun, &CConsoleRun::Finished, this, &CBuildAndRun::onRunFinished);
    emit OutputChanged();
    if (!m_pRun->Start(words, folder, environment)) {
        // No Finished signal is counted on for a run that did not start; calling the handler
        // directly takes the usual way through readLog and endRun to Idle.
        onRunFinished();
        return;
    }
    m_logFile.setFileName(m_pLog->Path());
    if (!m_pLog->Path().isEmpty())
        m_logFile.open(QIODevice::ReadOnly);
    m_logTimer.start(kLogPollMs);
}

// A full piece returns true, since more may follow; a short one means the reader has caught up.
// With 50 KB of room and a 128 KB piece, 50 KB are wanted, and once they are read the next call
// finds no room and marks the output as cut if the log goes on.
bool CBuildAndRun::readLogPiece(qint64 maxBytes)
{
    if (!m_logFile.isOpen())
        return false;
    const qint64 room = CToolLog::kMaxBytes - m_output.m_bytes.size();
    if (room <= 0) {
        if (!m_output.m_bCut && m_logFile.size() > m_logFile.pos()) {
            m_output.m_bCut = true;
            emit OutputChanged();
        }
        return false;
    }
    const qint64 wanted = std::min(room, maxBytes);
    const QByteArray bytes = m_logFile.read(wanted);
    if (bytes.isEmpty())
        return false;
    m_output.m_bytes += bytes;
    emit OutputChanged();
    return bytes.size() == wanted;
}

void CBuildAndRun::readLog()
{
    if (readLogPiece(kLogPieceBytes)) {
        m_logTimer.start(kLogPieceMs);
        return;
    }
    // Checked only once a piece came back short, so the program's last output is read before the
    // run is closed.
    if (m_bRunEnded) {
        endRun();
        return;
    }
    m_logTimer.start(kLogPollMs);
}

void CBuildAndRun::onRunFinished()
{
    // The run's signal and a failed start both lead here; the flag lets only the first call
    // through.
    if (m_phase != Phase::Running || m_bRunEnded)
        return;
    m_bRunEnded = true;
    m_nExitStatus = m_pRun ? m_pRun->ExitStatus() : -1;
    if (m_pRun) {
        m_pRun->deleteLater();
        m_pRun = nullptr;
    }
    // What the program printed last is still read in pieces; a stop takes it at once.
    if (m_bStopping) {
        // Stop clears up as soon as it has the run's end, so there is no later timer turn to read
        // the rest. The loop ends when the log is exhausted or the output is full.
        while (readLogPiece(CToolLog::kMaxBytes)) {
        }
        endRun();
        return;
    }
    readLog();
}

void CBuildAndRun::endRun()
{
    m_logTimer.stop();
    // Bytes still unread here did not fit, and the reader of the output must learn that it is
    // incomplete.
    if (m_logFile.isOpen() && m_logFile.size() > m_logFile.pos())
        m_output.m_bCut = true;
    m_logFile.close();
    m_pLog.reset();
    m_pPageDir.reset();
    m_strPage.clear();
    emit OutputChanged();
    finish();
}

void CBuildAndRun::finish()
{
    // Idle is set before the signal, so a handler of Finished sees IsBusy as false and may call
    // Start at once.
    m_phase = Phase::Idle;
    emit Finished();
}

void CBuildAndRun::Stop()
{
    if (m_pCompiler) {
        QProcess* compiler = m_pCompiler;
        m_pCompiler = nullptr;
        // Disconnected before the kill, so the end of the killed process does not reach
        // onCompileFinished and pass for a failed build. A stopped compile therefore sends no
        // Finished, unlike a stopped run.
        compiler->disconnect(this);
        compiler->kill();
        // Waits without a limit, so the process is gone before its object is deleted and before a
        // new build writes into the same folder.
        compiler->waitForFinished(-1);
        delete compiler;
    }
    // A build the server has cannot be taken back from it: the server goes with it.
    if (m_pWarm->IsCompiling())
        m_pWarm->Stop();
    if (m_pRun) {
        m_bStopping = true;
        m_pRun->Stop();
        m_bStopping = false;
        // Finished has already come from the run; it took the phase to Idle.
    }
    m_logTimer.stop();
    m_logFile.close();
    m_pLog.reset();
    m_pPageDir.reset();
    m_strPage.clear();
    m_phase = Phase::Idle;
}

// Turns the event loop itself, because the steps advance only through signals and timers. On a
// timeout it returns false and leaves the work running.
bool CBuildAndRun::WaitForIdle(int msecs)
{
    QElapsedTimer timer;
    timer.start();
    while (IsBusy()) {
        if (timer.elapsed() > msecs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}
