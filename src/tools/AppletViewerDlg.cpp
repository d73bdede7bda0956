/*
 * Composes a small batch script that sets CLASSPATH and starts appletviewer on one HTML page, then
 * hands it to CBatchLauncher. The members hold the dialog's state: the constructor fills them from
 * the two homes, DoDataExchange moves them to and from the controls, and OnOK builds the command
 * text out of them. The dialog closes only when Launch returns true. The output, or the run still
 * producing it, is then left in m_output for the caller.
 */
#include "tools/AppletViewerDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"
#include "tools/BatchLauncher.h"
#include "tools/ToolChooser.h"
#include "tools/ToolScript.h"

#include <QDialog>

namespace {

constexpr QLatin1String
    kFilter("HTML Documents (*.html)|*.html|HTM  Documents (*.htm) |*.htm|All Files (*.*)|*.*||");
constexpr QLatin1String kScriptName("TempFileForOrvalis.bat");
constexpr QLatin1String
    kHeader("@echo Orvalis is making an appletviewer.exe system call. \n@echo.\n@echo.\n");
constexpr QLatin1String kTool("\\bin\\appletviewer.exe");
constexpr QLatin1String kSetLine("SET CLASSPATH=");
// Bounds the edit field and also enters kCommandLimit, so a longer class path raises both
// together.
constexpr int kClassPathLimit = 500;
// The header and SET CLASSPATH=CLASSPATH on a line of its own, then "HOME\TOOL" "FILE".
constexpr int kCommandLimit = CToolScript::CommandLimit(int(kHeader.size() + kSetLine.size()),
                                                        int(kTool.size()), kClassPathLimit);

} // namespace

CAppletViewerDlg::CAppletViewerDlg(QWidget* pParent, const QString& strJavaHome,
                                   const QString& strSwingHome)
    : CDialog(IDD_APPLETVIEWER, pParent)
{
    m_strJavaHome = strJavaHome;
    m_bRunTool = 1;
    m_strHtmlFile = QString();
    m_strCommand = QString();
    m_strSwingHome = strSwingHome;
    // Composed once, from the homes known now; later changes of the homes do not reach it.
    m_strClassPath = CToolScript::StandardClassPath(m_strSwingHome, m_strJavaHome);

    OnBnClicked(IDC_APPLET_CHECK, [this] { OnToolCheck(); });
    OnEnChange(IDC_CLASS_PATH, [this] { OnChangeClassPath(); });
    OnBnClicked(IDC_BROWSE, [this] { OnBrowse(); });
}

void CAppletViewerDlg::DoDataExchange(CDataExchange* pDX)
{
    // Each DDV_MaxChars checks the member that the DDX line just before it has moved, so the two
    // stay together as a pair.
    DDX_Text(pDX, IDC_APPLET_JAVA_HOME, m_strJavaHome);
    DDV_MaxChars(pDX, m_strJavaHome, CToolScript::kMaxPath);
    DDX_Check(pDX, IDC_APPLET_CHECK, m_bRunTool);
    DDX_Text(pDX, IDC_HTML_FILE, m_strHtmlFile);
    DDV_MaxChars(pDX, m_strHtmlFile, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
    DDV_MaxChars(pDX, m_strCommand, kCommandLimit);
    DDX_Text(pDX, IDC_SWING_HOME, m_strSwingHome);
    DDV_MaxChars(pDX, m_strSwingHome, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_CLASS_PATH, m_strClassPath);
    DDV_MaxChars(pDX, m_strClassPath, kClassPathLimit);
}

void CAppletViewerDlg::OnToolCheck()
{
    // Follows the check box without an exchange. Launch compares the value with 1, so it has to
    // flip between exactly 0 and 1.
    m_bRunTool = m_bRunTool ? 0 : 1;
}

void CAppletViewerDlg::OnChangeClassPath()
{
    UpdateData(true);
}

void CAppletViewerDlg::OnBrowse()
{
    // Takes in what has been typed first, because the exchange at the end writes all the members
    // back and would put old text over newer edits.
    UpdateData(true);
    CToolChooser chooser(m_strHtmlFile, QString(kFilter), GetSafeHwnd());
    // A cancelled chooser, or a name it does not accept, leaves the field as it was typed.
    if (chooser.DoModal() == IDOK && chooser.Accepts(chooser.GetFileName()))
        m_strHtmlFile = chooser.GetFileName();
    UpdateData(false);
}

void CAppletViewerDlg::OnOK()
{
    // A class path of blanks only is still a class path.
    if (!m_strClassPath.isEmpty())
        m_strCommand = kSetLine + m_strClassPath + u'\n';
    else
        m_strCommand = QString();
    // The text is built from the back: the SET line first, then the tool and its page, then the
    // header in front of both. With home C:\jdk, page p.html and class path a.jar, the script ends
    // in SET CLASSPATH=a.jar and, on the next line, "C:\jdk\bin\appletviewer.exe" "p.html".
    m_strCommand = m_strCommand + CToolScript::QuotePath(m_strJavaHome + kTool) + u' ' +
                   CToolScript::QuotePath(m_strHtmlFile);
    m_strCommand = kHeader + m_strCommand;
    // On success Launch has replaced m_strCommand with the delete command. On failure the dialog
    // stays open, still holding the script text.
    if (CBatchLauncher::Launch(m_strCommand, QString(kScriptName), m_bRunTool, m_strHtmlFile,
                               &m_output))
        CDialog::OnOK();
}
