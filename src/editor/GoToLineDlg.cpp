/*
 * Keeps the typed text apart from the chosen line. The data exchange fills the text, OK converts
 * it, and only a valid result is stored before the dialog ends; a refused one leaves the dialog
 * open.
 */
#include "editor/GoToLineDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/UserInterface.h"
#include "res/resource.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// Long enough for any line number, short enough to keep the field small.
constexpr int kMaxDigits = 20;

} // namespace

// The line count must stay declared before m_nLine, whose clamp reads it, and is at least 1 so
// that the clamp's bounds are in order.
CGoToLineDlg::CGoToLineDlg(QWidget* pParent, int nLineCount, int nCurrentLine)
    : CDialog(IDD_GOTOLINE, pParent), m_strLine(QString::number(nCurrentLine)),
      m_nLineCount(std::max(1, nLineCount)), m_nLine(std::clamp(nCurrentLine, 1, m_nLineCount))
{
}

int CGoToLineDlg::LineFromText(const QString& text, int nLineCount)
{
    const QString digits = text.trimmed();
    // A sign is not a digit, so "-3" gives 0 and is refused, while "0" is raised to 1 below.
    if (digits.isEmpty() ||
        !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return 0;
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    // Too many digits for any number is past the end all the same.
    if (!ok || number > qulonglong(nLineCount))
        return std::max(1, nLineCount);
    return std::max(1, int(number));
}

void CGoToLineDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_LINE_NUMBER, m_strLine);
    DDV_MaxChars(pDX, m_strLine, kMaxDigits);
}

void CGoToLineDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const int line = LineFromText(m_strLine, m_nLineCount);
    if (line == 0) {
        AfxUserInterface().Beep();
        if (auto* field = qobject_cast<QLineEdit*>(GetDlgItem(IDC_LINE_NUMBER))) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    m_nLine = line;
    EndDialog(IDOK);
}
