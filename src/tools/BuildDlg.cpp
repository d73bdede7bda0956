/*
 * Composes a batch script holding one javac command line and hands it to CBatchLauncher. The
 * constructor presets the arguments with a class path made from the two homes, DoDataExchange
 * moves the members to and from the controls, and OnOK joins them into the command. The dialog
 * closes only when Launch returns true, leaving the output, or the run still producing it, in
 * m_output.
 */
#include "tools/BuildDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"
#include "tools/BatchLauncher.h"
#include "tools/ToolChooser.h"
#include "tools/ToolScript.h"

#include <QDialog>

namespace {

constexpr QLatin1String kFilter("Java Source Files (*.java)|*.java|All Files (*.*)|*.*||");
constexpr QLatin1String kTitle("Open Java Source File");
constexpr QLatin1String kScriptName("TempFileForCorvaneXXX.bat");
constexpr QLatin1String
    kHeader("@echo Orvalis is making a javac.exe system call. \n@echo.\n@echo.\n");
constexpr QLatin1String kTool("\\bin\\javac.exe");
// Covers the options and the class path together: the preset "-classpath " takes 11 of the 500
// characters, leaving 489 for the path and anything added.
constexpr int kArgumentsLimit = 500;
// The header, then "HOME\TOOL" ARGUMENTS "FILE".
constexpr int kCommandLimit =
    CToolScript::CommandLimit(int(kHeader.size()), int(kTool.size()), kArgumentsLimit);

} // namespace

CBuildDlg::CBuildDlg(QWidget* pParent, const QString& strSwingHome, const QString& strJavaHome)
    : CDialog(IDD_BUILD, pParent)
{
    m_bRunTool = 1;
    m_strSourceFile = QString();
    m_strArguments = QString();
    m_strJavaHome = strJavaHome;
    m_strSwingHome = strSwingHome;
    m_strCommand = QString();
    // Composed once, from the homes known now; later changes of the homes do not reach it.
    m_strArguments = QStringLiteral("-classpath ") +
                     CToolScript::StandardClassPath(m_strSwingHome, m_strJavaHome);

    OnBnClicked(IDC_JAVAC_CHECK, [this] { OnToolCheck(); });
    OnEnChange(IDC_BUILD_ARGUMENTS, [this] { OnChangeArguments(); });
    OnBnClicked(IDC_BUILD_BROWSE, [this] { OnBrowse(); });
}

void CBuildDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_JAVAC_CHECK, m_bRunTool);
    DDX_Text(pDX, IDC_SOURCE_FILE, m_strSourceFile);
    DDV_MaxChars(pDX, m_strSourceFile, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_BUILD_ARGUMENTS, m_strArguments);
    DDV_MaxChars(pDX, m_strArguments, kArgumentsLimit);
    DDX_Text(pDX, IDC_BUILD_JAVA_HOME, m_strJavaHome);
    DDV_MaxChars(pDX, m_strJavaHome, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_BUILD_SWING_HOME, m_strSwingHome);
    DDV_MaxChars(pDX, m_strSwingHome, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
    DDV_MaxChars(pDX, m_strCommand, kCommandLimit);
}

void CBuildDlg::OnToolCheck()
{
    // Stays at 0 or 1, since Launch runs the tool only for exactly 1.
    m_bRunTool = m_bRunTool ? 0 : 1;
}

void CBuildDlg::OnChangeArguments()
{
    UpdateData(true);
}

void CBuildDlg::OnBrowse()
{
    // Typed text is taken in first; the exchange at the end writes back all the members, not just
    // the chosen file.
    UpdateData(true);
    CToolChooser chooser(m_strSourceFile, QString(kFilter), GetSafeHwnd());
    chooser.SetTitle(QString(kTitle));
    if (chooser.DoModal() == IDOK && chooser.Accepts(chooser.GetPathName()))
        m_strSourceFile = chooser.GetPathName();
    UpdateData(false);
}

void CBuildDlg::OnOK()
{
    UpdateData(false);
    // The arguments go in unquoted so that they remain separate words, while both paths are
    // quoted. Home C:\jdk, arguments -g and file A.java give "C:\jdk\bin\javac.exe" -g "A.java".
    m_strCommand = CToolScript::QuotePath(m_strJavaHome + kTool) + u' ' + m_strArguments + u' ' +
                   CToolScript::QuotePath(m_strSourceFile);
    m_strCommand = kHeader + m_strCommand;
    // An empty source file makes Launch return false, and the dialog stays open. On success
    // m_strCommand holds the delete command instead of the script.
    if (CBatchLauncher::Launch(m_strCommand, QString(kScriptName), m_bRunTool, m_strSourceFile,
                               &m_output))
        CDialog::OnOK();
}
