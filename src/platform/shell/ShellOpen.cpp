/*
 * Open and print requests reach one queue from two sides: the channel signal installed by Enable,
 * and the launch's own list passed to ServeWhenUp. Both append to m_pending and call servePending,
 * which passes the requests one at a time to the application's OnDDECommand and holds them back
 * while a modal dialog is up. ServeRequest parses a request's text and opens or prints the files
 * it names. Enable has to have made the channel by the time the message loop runs, otherwise
 * ServeWhenUp discards its list.
 */
#include "platform/shell/ShellOpen.h"

#include "platform/documents/DocManager.h"
#include "platform/documents/Document.h"
#include "platform/shell/ShellApp.h"
#include "platform/shell/ShellOpenChannel.h"
#include "platform/shell/ShellRequest.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/View.h"
#include "res/resource.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

namespace {

// How often a waiting request looks whether the dialog in its way has closed.
constexpr int kRetryMsecs = 100;

} // namespace

CShellOpen::CShellOpen(CShellApp& app) : m_app(app)
{
    // One shot per wait: servePending starts the timer again if a dialog is still up when it
    // fires.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMsecs);
    QObject::connect(&m_retry, &QTimer::timeout, &m_retry, [this] { servePending(); });
}

// Defined here because the header only declares CShellOpenChannel, and unique_ptr needs the whole
// type to delete it.
CShellOpen::~CShellOpen() = default;

// A later launch finds the running instance only if both arrive at the same name. Without a set
// name the program file's name counts up to its last dot, so "tool.bin" gives "tool".
QString CShellOpen::ChannelName() const
{
    const QString exeName =
        m_app.m_pszExeName.isEmpty()
            ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
            : m_app.m_pszExeName;
    return CShellOpenChannel::ChannelName(exeName);
}

void CShellOpen::Enable()
{
    // A second call keeps the channel that is already there.
    if (m_pChannel)
        return;
    m_pChannel = std::make_unique<CShellOpenChannel>(ChannelName());
    QObject::connect(m_pChannel.get(), &CShellOpenChannel::requestReceived, m_pChannel.get(),
                     [this](const QString& request) {
                         // This can run from a nested loop while another request is being served.
                         // The new one is then only queued, and the outer loop in servePending
                         // picks it up.
                         m_pending.append({request, true});
                         servePending();
                     });
    // Another instance may hold the name already; this one then serves only its own requests.
    m_pChannel->Listen();
}

QStringList CShellOpen::LaunchRequests(const QStringList& arguments)
{
    // Relative names are resolved against this launch's folder, since the instance that serves
    // them may run in another.
    return AfxShellRequestsFromArguments(arguments.mid(1), QDir::currentPath());
}

bool CShellOpen::HandToRunningInstance(const QStringList& requests) const
{
    return !requests.isEmpty() && CShellOpenChannel::SendToRunningInstance(ChannelName(), requests);
}

void CShellOpen::ServeWhenUp(const QStringList& requests)
{
    // The zero timer fires once events are processed. The channel is tested then and not now, so
    // Enable may still be called after this.
    QTimer::singleShot(0, qApp, [this, requests] {
        if (!m_pChannel)
            return;
        for (const QString& request : requests)
            m_pending.append({request, false});
        servePending();
    });
}

void CShellOpen::servePending()
{
    // A request served now may show a message and run its loop: later ones wait their turn.
    if (m_bServing)
        return;
    m_bServing = true;
    while (!m_pending.isEmpty()) {
        // Asked again before each request, because the one before may have left a dialog open.
        // Leaving the loop keeps the queue in order for the timer.
        if (QApplication::activeModalWidget()) {
            m_retry.start();
            break;
        }
        // Taken off the queue before it is served, so requests arriving meanwhile line up behind
        // the rest.
        const Pending next = m_pending.takeFirst();
        if (next.bRaise)
            raiseMainWindow();
        m_app.OnDDECommand(next.request);
    }
    m_bServing = false;
}

void CShellOpen::raiseMainWindow()
{
    CMDIFrameWnd* mainWnd = m_app.m_pMainWnd;
    if (!mainWnd)
        return;
    // Only a minimized window is restored; showNormal would shrink a maximized one.
    if (mainWnd->isMinimized())
        mainWnd->showNormal();
    mainWnd->raise();
    mainWnd->activateWindow();
}

bool CShellOpen::ServeRequest(const QString& request)
{
    // True means that a known verb came with a file name, not that the file was opened or printed.
    // For [open("/a")][foo("/b")] the first command is carried out, the second passed over, and
    // the result is true.
    bool understood = false;
    for (const ShellCommand& command : AfxParseShellRequest(request)) {
        if (command.args.isEmpty() || command.args.first().isEmpty())
            continue;
        if (command.verb == QLatin1String("open")) {
            m_app.OpenDocumentFile(command.args.first());
            understood = true;
        } else if (command.verb == QLatin1String("print")) {
            printFromShell(command.args.first());
            understood = true;
        } else if (command.verb == QLatin1String("printto")) {
            // The named printer serves this request only.
            QPrinter* printer = m_app.GetPrinter();
            // Remembered because the printer object belongs to the application and is used again
            // for later printing.
            const QString previous = printer->printerName();
            // A printer the system does not know leaves the request on the current one.
            if (command.args.size() > 1 &&
                QPrinterInfo::availablePrinterNames().contains(command.args[1]))
                printer->setPrinterName(command.args[1]);
            printFromShell(command.args.first());
            if (printer->printerName() != previous)
                printer->setPrinterName(previous);
            understood = true;
        }
    }
    return understood;
}

void CShellOpen::printFromShell(const QString& path)
{
    // Asked before opening, since afterwards the document would be found in either case.
    const bool wasOpen = m_app.GetDocManager()->FindOpenDocument(path) != nullptr;
    CDocument* doc = m_app.OpenDocumentFile(path);
    if (!doc)
        return;
    CView* view = doc->GetFirstView();
    CMDIChildWnd* frame = view ? view->GetParentFrame() : nullptr;
    // Printed without the print dialog.
    const bool printed = frame && frame->OnCmdMsg(ID_FILE_PRINT_DIRECT, CmdCode::Execute, nullptr);
    // Only a document opened just for this print is closed again. One the user had open stays, and
    // so does one whose print command was not handled.
    if (printed && !wasOpen)
        doc->OnCloseDocument();
}

void CShellOpen::ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info)
{
    const QStringList args = arguments.mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An argument such as "/p" may also be the path of an existing file and is then taken as a
        // file name.
        const bool flag = arg.startsWith(QLatin1Char('/')) && !QFileInfo::exists(arg);
        if (flag && arg.compare(QLatin1String("/dde"), Qt::CaseInsensitive) == 0) {
            info.m_nShellCommand = CCommandLineInfo::FileDDE;
        } else if (flag && arg.compare(QLatin1String("/p"), Qt::CaseInsensitive) == 0) {
            info.m_nShellCommand = CCommandLineInfo::FilePrint;
        } else if (flag && arg.compare(QLatin1String("/pt"), Qt::CaseInsensitive) == 0) {
            info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
        } else if (flag && (arg.compare(QLatin1String("/unregister"), Qt::CaseInsensitive) == 0 ||
                            arg.compare(QLatin1String("/unregserver"), Qt::CaseInsensitive) == 0)) {
            info.m_nShellCommand = CCommandLineInfo::AppUnregister;
        } else if (info.m_strFileName.isEmpty()) {
            info.m_strFileName = arg;
            // A plain file name turns the new-file command into open, while a command set by an
            // earlier switch stays. So "/pt a.java Laser" remains a print-to with file "a.java"
            // and printer "Laser".
            if (info.m_nShellCommand == CCommandLineInfo::FileNew)
                info.m_nShellCommand = CCommandLineInfo::FileOpen;
        } else if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            if (info.m_strPrinterName.isEmpty())
                info.m_strPrinterName = arg;
            else if (info.m_strDriverName.isEmpty())
                info.m_strDriverName = arg;
            else if (info.m_strPortName.isEmpty())
                info.m_strPortName = arg;
        }
    }
}

bool CShellOpen::ProcessShellCommand(CCommandLineInfo& info)
{
    // False comes only from a file that did not open. Kinds not named here do nothing at this
    // point and count as success.
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        m_app.OnFileNew();
        return true;
    case CCommandLineInfo::FileOpen:
        return m_app.OpenDocumentFile(info.m_strFileName) != nullptr;
    default:
        return true;
    }
}
