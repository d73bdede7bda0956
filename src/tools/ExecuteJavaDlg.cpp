/*
 * Asks for a class and its arguments, composes a batch script that calls java.exe from the chosen
 * home, and hands it to the launcher. The members hold the dialog's state: exchanges copy them
 * from and to the controls, and OnOK builds the command from them. The launcher gets m_output to
 * fill.
 */
#include "tools/ExecuteJavaDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"
#include "tools/BatchLauncher.h"
#include "tools/ToolChooser.h"
#include "tools/ToolScript.h"

#include <QDialog>

namespace {

constexpr QLatin1String kFilter("Java Class File (*.class)|*.class|All Files (*.*)|*.*||");
constexpr QLatin1String kScriptName("TempFileForOrvalisXXX.bat");
constexpr QLatin1String
    kHeader("@echo Orvalis is making a java.exe system call. \n@echo.\n@echo.\n");
constexpr QLatin1String kTool("\\bin\\java.exe");
// Limits the field and also enters into kCommandLimit, so a change here moves both.
constexpr int kArgumentsLimit = 500;
// The header, then "HOME\TOOL" ARGUMENTS "FILE".
constexpr int kCommandLimit =
    CToolScript::CommandLimit(int(kHeader.size()), int(kTool.size()), kArgumentsLimit);

} // namespace

CExecuteJavaDlg::CExecuteJavaDlg(QWidget* pParent, const QString& strJavaHome,
                                 const QString& strSwingHome)
    : CDialog(IDD_EXECUTE_JAVA, pParent)
{
    m_strArguments = QString();
    m_bRunTool = 1;
    m_strClassName = QString();
    m_strJavaHome = strJavaHome;
    m_strCommand = QString();
    m_strSwingHome = strSwingHome;
    // Composed once, from the homes known now; later changes of the homes do not reach it.
    m_strArguments = QStringLiteral("-classpath ") +
                     CToolScript::StandardClassPath(m_strSwingHome, m_strJavaHome);

    OnBnClicked(IDC_JAVA_CHECK, [this] { OnToolCheck(); });
    OnEnChange(IDC_EXEC_ARGUMENTS, [this] { OnChangeArguments(); });
    OnBnClicked(IDC_BROWSE, [this] { OnBrowse(); });
}

// As in MFC, each length check directly follows the exchange of its own field, because a failed
// check refers to the control exchanged last.
void CExecuteJavaDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_EXEC_ARGUMENTS, m_strArguments);
    DDV_MaxChars(pDX, m_strArguments, kArgumentsLimit);
    DDX_Check(pDX, IDC_JAVA_CHECK, m_bRunTool);
    DDX_Text(pDX, IDC_CLASS_NAME, m_strClassName);
    DDV_MaxChars(pDX, m_strClassName, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_EXEC_JAVA_HOME, m_strJavaHome);
    DDV_MaxChars(pDX, m_strJavaHome, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_EXEC_COMMAND, m_strCommand);
    DDV_MaxChars(pDX, m_strCommand, kCommandLimit);
    DDX_Text(pDX, IDC_SWING_HOME, m_strSwingHome);
    DDV_MaxChars(pDX, m_strSwingHome, CToolScript::kMaxPath);
}

void CExecuteJavaDlg::OnToolCheck()
{
    m_bRunTool = m_bRunTool ? 0 : 1;
}

void CExecuteJavaDlg::OnChangeArguments()
{
    // Takes in all the fields of DoDataExchange, not the arguments alone.
    UpdateData(true);
}

void CExecuteJavaDlg::OnBrowse()
{
    // Typed text is read first, because the exchange at the end writes each member back, even
    // after a cancelled choice, and would overwrite it.
    UpdateData(true);
    CToolChooser chooser(m_strClassName, QString(kFilter), GetSafeHwnd());
    // The class is named without folder and extension; the chooser has made its folder the
    // current directory, which the class path's "." stands for.
    if (chooser.DoModal() == IDOK && chooser.Accepts(chooser.GetFileTitle()))
        m_strClassName = chooser.GetFileTitle();
    UpdateData(false);
}

void CExecuteJavaDlg::OnOK()
{
    // Built anew on each attempt, so a repeated OK doesn't stack headers. Home C:\jdk and class
    // Hello give "C:\jdk\bin\java.exe", the arguments as typed, then "Hello".
    m_strCommand = CToolScript::QuotePath(m_strJavaHome + kTool) + u' ' + m_strArguments + u' ' +
                   CToolScript::QuotePath(m_strClassName);
    m_strCommand = kHeader + m_strCommand;
    // The dialog closes only when Launch returns true; otherwise it stays open with its entries.
    if (CBatchLauncher::Launch(m_strCommand, QString(kScriptName), m_bRunTool, m_strClassName,
                               &m_output))
        CDialog::OnOK();
}
