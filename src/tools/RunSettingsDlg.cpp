/*
 * Edits a copy of one source root's run settings. fromSettings turns the copy into the text the
 * controls show, and toSettings checks that text and turns it back; the exchange moves it between
 * members and controls. On OK the controls are read first, then converted, and the dialog closes
 * only if both succeed. The profile is not written here, so the result stays in m_settings.
 */
#include "tools/RunSettingsDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/UserInterface.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"
#include "tools/ToolScript.h"

#include <QDialog>
#include <QDir>

namespace {

constexpr int kTextLimit = 4000;
constexpr int kClassPathLimit = 32000;
// Just enough for the largest side, 10000.
constexpr int kSideDigits = 5;
// Has to agree with the limit in RunSettings.cpp: a larger side accepted here would be saved, but
// come back as the default on the next Load.
constexpr int kMaxSide = 10000;

// Returns 0 for anything unusable, which no valid side can be: " 640 " gives 640, while "abc",
// "-5" and "10001" give 0.
int sideFrom(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 && value <= kMaxSide ? value : 0;
}

} // namespace

CRunSettingsDlg::CRunSettingsDlg(QWidget* pParent, const QString& strRoot,
                                 const CRunSettings& settings)
    : CDialog(IDD_RUN_SETTINGS, pParent), m_strRoot(strRoot), m_settings(settings)
{
    // Fills the members before the dialog is shown, so that the first exchange has values to put
    // into the controls.
    fromSettings();
    OnBnClicked(IDC_RUN_ADD_CLASS_PATH, [this] { OnBrowse(); });
    OnBnClicked(IDC_RUN_RESET, [this] { OnReset(); });
}

void CRunSettingsDlg::fromSettings()
{
    m_strArguments = m_settings.m_strArguments;
    m_strJvmOptions = m_settings.m_strJvmOptions;
    m_strCompilerOptions = m_settings.m_strCompilerOptions;
    // One entry to a line; toSettings splits at the same character.
    m_strClassPath = m_settings.m_classPath.join(u'\n');
    m_strWorkingFolder = m_settings.m_strWorkingFolder;
    m_strAppletWidth = QString::number(m_settings.m_nAppletWidth);
    m_strAppletHeight = QString::number(m_settings.m_nAppletHeight);
    m_bCompileAll = m_settings.m_bCompileAll ? 1 : 0;
    m_bWarmCompiler = m_settings.m_bWarmCompiler ? 1 : 0;
}

bool CRunSettingsDlg::toSettings()
{
    const int width = sideFrom(m_strAppletWidth);
    const int height = sideFrom(m_strAppletHeight);
    // Both sides are checked before anything is stored, so a refusal leaves m_settings as it was.
    if (width == 0 || height == 0) {
        AfxUserInterface().Beep();
        return false;
    }
    m_settings.m_strArguments = m_strArguments;
    m_settings.m_strJvmOptions = m_strJvmOptions;
    m_settings.m_strCompilerOptions = m_strCompilerOptions;
    m_settings.m_classPath.clear();
    for (const QString& line : m_strClassPath.split(u'\n')) {
        // A line end typed in the edit may come as CR LF.
        const QString entry = QString(line).remove(u'\r');
        // Blank lines are dropped, but an entry keeps its own leading and trailing blanks, which a
        // file name may contain.
        if (!entry.trimmed().isEmpty())
            m_settings.m_classPath << entry;
    }
    m_settings.m_strWorkingFolder = m_strWorkingFolder.trimmed();
    m_settings.m_nAppletWidth = width;
    m_settings.m_nAppletHeight = height;
    m_settings.m_bCompileAll = m_bCompileAll != 0;
    m_settings.m_bWarmCompiler = m_bWarmCompiler != 0;
    return true;
}

void CRunSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_RUN_ROOT, m_strRoot);
    DDX_Text(pDX, IDC_RUN_ARGUMENTS, m_strArguments);
    DDV_MaxChars(pDX, m_strArguments, kTextLimit);
    DDX_Text(pDX, IDC_RUN_JVM_OPTIONS, m_strJvmOptions);
    DDV_MaxChars(pDX, m_strJvmOptions, kTextLimit);
    DDX_Text(pDX, IDC_RUN_COMPILER_OPTIONS, m_strCompilerOptions);
    DDV_MaxChars(pDX, m_strCompilerOptions, kTextLimit);
    DDX_Text(pDX, IDC_RUN_CLASS_PATH, m_strClassPath);
    DDV_MaxChars(pDX, m_strClassPath, kClassPathLimit);
    DDX_Text(pDX, IDC_RUN_WORKING_FOLDER, m_strWorkingFolder);
    DDV_MaxChars(pDX, m_strWorkingFolder, CToolScript::kMaxPath);
    DDX_Text(pDX, IDC_RUN_APPLET_WIDTH, m_strAppletWidth);
    DDV_MaxChars(pDX, m_strAppletWidth, kSideDigits);
    DDX_Text(pDX, IDC_RUN_APPLET_HEIGHT, m_strAppletHeight);
    DDV_MaxChars(pDX, m_strAppletHeight, kSideDigits);
    DDX_Check(pDX, IDC_RUN_COMPILE_ALL, m_bCompileAll);
    DDX_Check(pDX, IDC_RUN_WARM_COMPILER, m_bWarmCompiler);
}

void CRunSettingsDlg::OnBrowse()
{
    // Brings in unsaved typing, which the UpdateData(false) at the end would otherwise overwrite
    // with older values.
    UpdateData(true);
    CFileDialog chooser(true, QString(), QString(), UINT(0),
                        AfxLoadString(IDS_RUN_SETTINGS_JAR_FILTER), GetSafeHwnd());
    chooser.SetInitialFolder(m_strRoot);
    // The tool dialogs' scripts go to the current directory; choosing a jar must not move it.
    const QString before = QDir::currentPath();
    const bool chosen = chooser.DoModal() == IDOK;
    QDir::setCurrent(before);
    if (chosen && !chooser.GetPathName().isEmpty()) {
        // Puts the jar on its own line: "a.jar" becomes "a.jar", a line feed and the new path,
        // while text that is empty or already ends in a line feed gets no extra one.
        if (!m_strClassPath.isEmpty() && !m_strClassPath.endsWith(u'\n'))
            m_strClassPath += u'\n';
        m_strClassPath += chooser.GetPathName();
    }
    UpdateData(false);
}

// Puts the defaults into the copy and the controls, discarding what was typed; the profile keeps
// its section.
void CRunSettingsDlg::OnReset()
{
    m_settings = CRunSettings();
    fromSettings();
    UpdateData(false);
}

void CRunSettingsDlg::OnOK()
{
    // The order matters: toSettings reads the members that UpdateData has just filled. If either
    // fails, the dialog stays open.
    if (!UpdateData(true) || !toSettings())
        return;
    EndDialog(IDOK);
}
