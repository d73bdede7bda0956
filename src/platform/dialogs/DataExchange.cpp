/*
 * Moves values between a dialog's controls and variables, in the direction that m_bSaveAndValidate
 * gives. The exchange object remembers the control prepared last, and a length check works on that
 * control, so it has to follow its field directly. A failed check sets m_bFailed, after which the
 * remaining exchange calls return at once and leave their values alone.
 */
#include "platform/dialogs/DataExchange.h"

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/EditControls.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QDialog>

QWidget* CDataExchange::PrepareCtrl(UINT nIDC)
{
    // Recorded even when no such control exists; later lookups by this id then find nothing
    // either.
    m_idLastControl = nIDC;
    m_bEditLastControl = false;
    return m_pDlgWnd->GetDlgItem(nIDC);
}

QWidget* CDataExchange::PrepareEditCtrl(UINT nIDC)
{
    QWidget* control = PrepareCtrl(nIDC);
    // Has to come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail()
{
    m_bFailed = true;
    // While controls are being filled, a failure only stops the exchange and leaves the focus
    // where it is.
    if (!m_bSaveAndValidate)
        return;
    QWidget* control = m_pDlgWnd->GetDlgItem(m_idLastControl);
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (!m_bEditLastControl)
        return;
    // With all of the text selected, the next typing replaces the rejected entry.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(control))
        multi->selectAll();
}

QString AfxGetEditText(const QWidget* pEdit)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(pEdit))
        return line->text();
    if (const auto* multi = qobject_cast<const QPlainTextEdit*>(pEdit))
        return multi->toPlainText();
    return QString();
}

void AfxSetEditText(QWidget* pEdit, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(pEdit)) {
        line->setText(text);
        line->setCursorPosition(0); // a long text shows from its start, as the classic edit does
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(pEdit))
        multi->setPlainText(text);
}

void AfxSetEditLimit(QWidget* pEdit, int nChars)
{
    if (auto* line = qobject_cast<CSingleLineEdit*>(pEdit))
        line->SetLimit(nChars);
    else if (auto* multi = qobject_cast<CMultiLineEdit*>(pEdit))
        multi->SetLimit(nChars);
}

int AfxGetEditLimit(const QWidget* pEdit)
{
    if (const auto* line = qobject_cast<const CSingleLineEdit*>(pEdit))
        return line->GetLimit();
    if (const auto* multi = qobject_cast<const CMultiLineEdit*>(pEdit))
        return multi->GetLimit();
    // Other controls have no limit to report, so they give 0.
    return 0;
}

void DDX_Text(CDataExchange* pDX, UINT nIDC, QString& value)
{
    if (pDX->m_bFailed)
        return;
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = AfxGetEditText(control);
    } else if (AfxGetEditText(control) != value) {
        // Equal text is not set again, since that would move the cursor and drop the selection.
        AfxSetEditText(control, value);
    }
}

void DDX_Check(CDataExchange* pDX, UINT nIDC, int& value)
{
    if (pDX->m_bFailed)
        return;
    // Anything but a button gives null and leaves the value as it was. Any nonzero value checks
    // the button, but saving gives only 0 or 1, so a 2 comes back as 1.
    auto* button = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(nIDC));
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->isChecked() ? 1 : 0;
    else
        button->setChecked(value != 0);
}

void DDV_MaxChars(CDataExchange* pDX, const QString& value, int nChars)
{
    if (pDX->m_bFailed)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // In this direction nothing is checked: the limit is put on the edit control instead.
        AfxSetEditLimit(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl), nChars);
        return;
    }
    // The limit itself is allowed: with nChars 10, a text of size 10 passes and one of 11 fails.
    // The size counts UTF-16 units.
    if (value.size() > nChars) {
        AfxMessageBox(AfxFormatString1(AFX_IDP_PARSE_STRING_SIZE, QString::number(nChars)),
                      MB_OK | MB_ICONEXCLAMATION, pDX->m_pDlgWnd->GetSafeHwnd());
        pDX->Fail();
    }
}
