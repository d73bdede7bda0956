/*
 * Collects the search's options and closes with OK only when a search could start with them. The
 * exchange moves values between controls and members; OnOK then has CFileSearch judge the text and
 * checks the folder itself. A refusal leaves the dialog open with the field at fault selected.
 */
#include "tools/FindInFilesDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/UserInterface.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"
#include "tools/FileSearch.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// A path as Linux allows it; the text and the patterns as long as a person would type.
constexpr int kMaxPath = 4096;
constexpr int kMaxText = 1000;

} // namespace

CFindInFilesDlg::CFindInFilesDlg(QWidget* pParent) : CDialog(IDD_FINDINFILES, pParent)
{
    OnBnClicked(IDC_FIF_BROWSE, [this] { OnBrowse(); });
}

void CFindInFilesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FIF_TEXT, m_strText);
    DDV_MaxChars(pDX, m_strText, kMaxText);
    DDX_Text(pDX, IDC_FIF_FOLDER, m_strFolder);
    DDV_MaxChars(pDX, m_strFolder, kMaxPath);
    DDX_Text(pDX, IDC_FIF_PATTERN, m_strPatterns);
    DDV_MaxChars(pDX, m_strPatterns, kMaxText);
    DDX_Check(pDX, IDC_FIF_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_FIF_REGEX, m_bRegularExpression);
}

void CFindInFilesDlg::OnBrowse()
{
    // Takes in what was typed first, since the UpdateData(false) below rewrites all the fields,
    // not just the folder.
    UpdateData(true);
    QString folder = m_strFolder;
    if (!AfxUserInterface().ChooseFolder(GetSafeHwnd(), AfxLoadString(IDS_FIF_CHOOSE_FOLDER),
                                         &folder))
        return;
    m_strFolder = folder;
    UpdateData(false);
}

void CFindInFilesDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // An empty message means a beep instead of a box; either way the field gets the focus with its
    // text selected, so typing replaces it.
    auto refuse = [this](const QString& message, UINT nField) {
        if (!message.isEmpty())
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        else
            AfxUserInterface().Beep();
        if (auto* field = qobject_cast<QLineEdit*>(GetDlgItem(nField))) {
            field->setFocus();
            field->selectAll();
        }
    };
    QString error;
    CFileSearch::Options options{
        m_strText, m_bRegularExpression != 0, m_bMatchCase != 0, m_strFolder, m_strPatterns, {}};
    // IsValid leaves the error empty when there is no text, which therefore only beeps; a bad
    // expression is shown with its reason.
    if (!CFileSearch(options).IsValid(&error)) {
        refuse(error.isEmpty() ? QString() : AfxFormatString1(IDS_FIF_BAD_REGEX, error),
               IDC_FIF_TEXT);
        return;
    }
    if (!QFileInfo(m_strFolder).isDir()) {
        refuse(AfxFormatString1(IDS_FIF_NO_FOLDER, m_strFolder), IDC_FIF_FOLDER);
        return;
    }
    EndDialog(IDOK);
}
