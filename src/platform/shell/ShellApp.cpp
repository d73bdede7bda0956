/*
 * Forwards the launch, command line and request handling of an application to one CShellOpen
 * object, and gathers the data for the desktop registration itself. A launch's arguments become
 * request strings, which are offered to a running instance first and, failing that, served here
 * once the message loop starts. That last step works only if EnableShellOpen has been called by
 * then.
 */
#include "platform/shell/ShellApp.h"

#include "platform/documents/DocManager.h"
#include "platform/documents/DocTemplate.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/shell/ShellOpen.h"
#include "platform/shell/ShellRegistration.h"
#include "platform/windows/MDIFrameWnd.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QMimeDatabase>

CShellApp::CShellApp() : m_pShellOpen(std::make_unique<CShellOpen>(*this)) {}

// The channel closes before the documents and the main window go.
CShellApp::~CShellApp() = default;

bool CShellApp::HandOverBeforeStart(int argc, char** argv)
{
    if (m_bHandOverTried)
        return false;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QStringList requests = CShellOpen::LaunchRequests(arguments);
    // An ordinary start leaves here, before the cost of an application object.
    if (requests.isEmpty())
        return false;
    // Qt allows one application object at a time, so this one lives only until the return, and a
    // launch that goes on can then create its own.
    QCoreApplication core(argc, argv);
    return m_pShellOpen->HandToRunningInstance(requests);
}

bool CShellApp::HandOverAtStart()
{
    return m_pShellOpen->HandToRunningInstance(CShellOpen::LaunchRequests(m_arguments));
}

void CShellApp::OnMessageLoopStart()
{
    m_pShellOpen->ServeWhenUp(CShellOpen::LaunchRequests(m_arguments));
}

QString CShellApp::ShellOpenChannelName() const
{
    return m_pShellOpen->ChannelName();
}

void CShellApp::EnableShellOpen()
{
    m_pShellOpen->Enable();
}

bool CShellApp::OnDDECommand(const QString& request)
{
    return m_pShellOpen->ServeRequest(request);
}

void CShellApp::RegisterShellFileTypes(bool)
{
    const auto& templates = GetDocManager()->templates();
    if (templates.empty())
        return;
    // Only the first template is registered; further ones are ignored.
    const CDocTemplate& docTemplate = *templates.front();
    ShellFileType type;
    type.typeId = docTemplate.GetDocString(CDocTemplate::regFileTypeId);
    type.typeName = docTemplate.GetDocString(CDocTemplate::regFileTypeName);
    type.extension = docTemplate.GetDocString(CDocTemplate::filterExt);
    if (type.typeId.isEmpty() || type.extension.isEmpty())
        return;
    // Matching by extension looks at the name alone, so no such file need exist: ".java" is looked
    // up as "x.java".
    type.mimeType =
        QMimeDatabase()
            .mimeTypeForFile(QStringLiteral("x") + type.extension, QMimeDatabase::MatchExtension)
            .name();
    type.appName = m_pszAppName;
    type.exePath = QCoreApplication::applicationFilePath();
    type.documentIcon = AfxLoadIcon(docTemplate.GetResourceID()).pixmap(32, 32).toImage();
    if (m_pMainWnd)
        type.appIcon = m_pMainWnd->windowIcon().pixmap(32, 32).toImage();
    CFileException error;
    // Registration runs with or without a main window, but without one a failure goes unreported.
    if (!AfxRegisterShellFileType(type, &error) && m_pMainWnd)
        m_pMainWnd->SetMessageText(
            AfxFormatString1(IDS_REGISTRATION_FAILED, error.GetErrorMessage()));
}

void CShellApp::ParseCommandLine(CCommandLineInfo& info)
{
    CShellOpen::ParseCommandLine(m_arguments, info);
}

bool CShellApp::ProcessShellCommand(CCommandLineInfo& info)
{
    return m_pShellOpen->ProcessShellCommand(info);
}
