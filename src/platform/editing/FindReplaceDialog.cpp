/*
 * Shows the modeless Find or Replace dialog and passes its fields to the search functions of
 * TextSearch. Open hands back the dialog that the shared CFindState points to or builds a new one,
 * whose first search text comes from the editor's selection. Each button handler first copies the
 * fields into that state, then works with the stored values. Controls that only one kind of dialog
 * has stay null in the other, and later code tests those pointers. The state must outlive the
 * dialog, which holds a reference to it.
 */
#include "platform/editing/FindReplaceDialog.h"

#include "platform/dialogs/FindState.h"
#include "platform/dialogs/UserInterface.h"
#include "platform/editing/TextSearch.h"
#include "platform/files/ByteString.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

QPushButton* makeButton(UINT nIDText, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(AfxLoadString(nIDText), parent);
    button->setObjectName(QLatin1String(name));
    // Qt makes the push buttons of a dialog auto-default, so a focused one would take over the
    // Enter key; without that, Enter stays with Find Next.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeField(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 28);
    return edit;
}

QLabel* makeLabel(UINT nIDText, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(AfxLoadString(nIDText), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

CFindReplaceDialog* CFindReplaceDialog::Open(bool bFindOnly, QsciScintilla* pEdit,
                                             CFindState& state, QWidget* pOwner)
{
    if (CFindReplaceDialog* open = state.m_pDialog) {
        if (open->m_bFindOnly == bFindOnly) {
            // Only the edit control changes here: the fields keep what the user typed, and
            // StartText is not asked again.
            open->setEditor(pEdit);
            open->show();
            open->raise();
            open->activateWindow();
            return open;
        }
        delete open; // the QPointer in the state clears itself
    }
    auto* dialog = new CFindReplaceDialog(bFindOnly, pEdit, state, pOwner);
    state.m_pDialog = dialog;
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

QString CFindReplaceDialog::selectedBytesAsText(const QsciScintilla* pEdit)
{
    // The marker of a byte that is not UTF-8 is that byte, kept as its stand-in character; the
    // control's own selected text would make it U+FFFD, which no search finds.
    if (!pEdit->isUtf8())
        return pEdit->selectedText();
    const long start = pEdit->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long length = pEdit->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND) - start;
    if (length <= 0)
        return QString();
    // The pointer leads into the control's own buffer and holds only until the text changes, so
    // the QByteArray below copies the bytes at once.
    const auto* bytes = reinterpret_cast<const char*>(pEdit->SendScintilla(
        QsciScintilla::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), length));
    return AfxDecodeBytes(QByteArray(bytes, length));
}

QString CFindReplaceDialog::StartText(const QsciScintilla* pEdit, const CFindState& state)
{
    // The component's selected text overruns its buffer on a rectangle, and a column of text
    // is no text to look for.
    if (pEdit->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE))
        return state.m_strFind;
    QString text = selectedBytesAsText(pEdit);
    const auto lineBreak = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
    // Without a line break the iterator is the end and nothing is cut. A selection of "ab\ncd"
    // gives "ab"; one that starts with a line break gives an empty text and so falls back to the
    // last search.
    text.truncate(lineBreak - text.cbegin());
    return text.isEmpty() ? state.m_strFind : text;
}

CFindReplaceDialog::CFindReplaceDialog(bool bFindOnly, QsciScintilla* pEdit, CFindState& state,
                                       QWidget* pOwner)
    : QDialog(pOwner), m_bFindOnly(bFindOnly), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(AfxLoadString(bFindOnly ? IDS_FIND_CAPTION : IDS_REPLACE_CAPTION));
    setEditor(pEdit);
    buildControls();
    // The next Open must not find a dialog that is only waiting to be deleted.
    connect(this, &QDialog::finished, this, [this] {
        if (m_state.m_pDialog == this)
            m_state.m_pDialog = nullptr;
    });
    m_pFindWhat->setText(StartText(pEdit, state));
    m_pFindWhat->selectAll();
    m_pFindWhat->setFocus();
    // Setting an empty text on the empty field emits no textChanged, so the buttons get their
    // first state here; otherwise they would stay enabled with nothing to find.
    updateButtons();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void CFindReplaceDialog::buildControls()
{
    auto* grid = new QGridLayout(this);
    m_pFindWhat = makeField("findWhat", QString(), this);
    grid->addWidget(makeLabel(IDS_FIND_WHAT, m_pFindWhat, this), 0, 0);
    grid->addWidget(m_pFindWhat, 0, 1);
    if (!m_bFindOnly) {
        m_pReplaceWith = makeField("replaceWith", m_state.m_strReplace, this);
        grid->addWidget(makeLabel(IDS_REPLACE_WITH, m_pReplaceWith, this), 1, 0);
        grid->addWidget(m_pReplaceWith, 1, 1);
    }
    grid->addWidget(buildOptions(), 2, 0, 1, 2, Qt::AlignBottom);
    grid->setRowStretch(2, 1);

    auto* buttons = new QVBoxLayout;
    m_pFindNext = makeButton(IDS_FIND_NEXT, "findNext", this);
    m_pFindNext->setDefault(true);
    buttons->addWidget(m_pFindNext);
    connect(m_pFindNext, &QPushButton::clicked, this, &CFindReplaceDialog::OnFindNext);
    if (!m_bFindOnly) {
        m_pReplace = makeButton(IDS_REPLACE_ONE, "replace", this);
        m_pReplaceAll = makeButton(IDS_REPLACE_ALL, "replaceAll", this);
        buttons->addWidget(m_pReplace);
        buttons->addWidget(m_pReplaceAll);
        connect(m_pReplace, &QPushButton::clicked, this, &CFindReplaceDialog::OnReplace);
        connect(m_pReplaceAll, &QPushButton::clicked, this, &CFindReplaceDialog::OnReplaceAll);
    }
    QPushButton* cancel = makeButton(IDS_FIND_CANCEL, "cancel", this);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    // Cancel stores nothing: text typed since the last press of another button is lost with the
    // dialog.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    grid->addLayout(buttons, 0, 2, 3, 1);

    connect(m_pFindWhat, &QLineEdit::textChanged, this, &CFindReplaceDialog::updateButtons);
}

// Match case, and for Find the direction; the Replace dialog always searches down.
QWidget* CFindReplaceDialog::buildOptions()
{
    auto* options = new QWidget(this);
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    m_pMatchCase = new QCheckBox(AfxLoadString(IDS_FIND_MATCH_CASE), options);
    m_pMatchCase->setObjectName(QStringLiteral("matchCase"));
    m_pMatchCase->setChecked(m_state.m_bCase);
    row->addWidget(m_pMatchCase, 0, Qt::AlignBottom);
    if (m_bFindOnly) {
        auto* direction = new QGroupBox(AfxLoadString(IDS_FIND_DIRECTION), options);
        auto* choices = new QHBoxLayout(direction);
        m_pUp = new QRadioButton(AfxLoadString(IDS_FIND_UP), direction);
        m_pDown = new QRadioButton(AfxLoadString(IDS_FIND_DOWN), direction);
        m_pUp->setObjectName(QStringLiteral("up"));
        m_pDown->setObjectName(QStringLiteral("down"));
        (m_state.m_bNext ? m_pDown : m_pUp)->setChecked(true);
        choices->addWidget(m_pUp);
        choices->addWidget(m_pDown);
        row->addWidget(direction);
    }
    row->addStretch(1);
    return options;
}

void CFindReplaceDialog::setEditor(QsciScintilla* pEdit)
{
    // Drops the link to the previous control first, so that its later destruction does not close a
    // dialog that now works on another. On the first call the connection is empty and this does
    // nothing.
    disconnect(m_editorGone);
    m_pEdit = pEdit;
    // A dialog without its edit control has nothing left to search.
    m_editorGone = connect(pEdit, &QObject::destroyed, this, [this] {
        // Cleared before closing, because the dialog is deleted later and its handlers test this
        // pointer.
        m_pEdit = nullptr;
        close();
    });
}

void CFindReplaceDialog::updateButtons()
{
    const bool hasText = !m_pFindWhat->text().isEmpty();
    m_pFindNext->setEnabled(hasText);
    if (m_pReplace) {
        m_pReplace->setEnabled(hasText);
        m_pReplaceAll->setEnabled(hasText);
    }
}

void CFindReplaceDialog::storeState()
{
    m_state.m_strFind = m_pFindWhat->text();
    // The Find dialog has no such field and leaves the remembered replacement for the next Replace
    // dialog.
    if (m_pReplaceWith)
        m_state.m_strReplace = m_pReplaceWith->text();
    m_state.m_bCase = m_pMatchCase->isChecked();
    // Likewise the Replace dialog leaves the remembered direction alone, although it searches down
    // itself.
    if (m_pDown)
        m_state.m_bNext = m_pDown->isChecked();
}

bool CFindReplaceDialog::searchesDown() const
{
    return m_pDown ? m_pDown->isChecked() : true;
}

void CFindReplaceDialog::OnFindNext()
{
    storeState();
    // The handlers are public, so a disabled button does not rule out an empty text here.
    if (!m_pEdit || m_state.m_strFind.isEmpty())
        return;
    // The search starts at the selection's end going down and at its start going up, which passes
    // over the match just selected: with 4 to 7 selected, the next search down starts at 7. It
    // does not wrap around.
    if (!AfxFindText(m_pEdit, m_state.m_strFind, searchesDown(), m_state.m_bCase))
        AfxUserInterface().Beep();
}

// Replaces the selection when it is a match, then looks for the next one.
void CFindReplaceDialog::OnReplace()
{
    storeState();
    if (!m_pEdit || m_state.m_strFind.isEmpty())
        return;
    // A selection that is no match is left as it is, so the first press may only find and the
    // second replaces.
    if (AfxSelectionMatches(m_pEdit, m_state.m_strFind, m_state.m_bCase) &&
        !AfxReplaceSelection(m_pEdit, m_state.m_strReplace)) {
        AfxUserInterface().Beep(); // the text is full: the match stays
        return;
    }
    // After a replacement the caret stands behind the inserted text, so replacing "a" with "aa"
    // does not find its own result again.
    if (!AfxFindText(m_pEdit, m_state.m_strFind, true, m_state.m_bCase))
        AfxUserInterface().Beep();
}

void CFindReplaceDialog::OnReplaceAll()
{
    storeState();
    if (!m_pEdit || m_state.m_strFind.isEmpty())
        return;
    // The whole text is covered, wherever the caret is. The count is 0 both when nothing matches
    // and when the limit leaves no room for the first replacement.
    if (AfxReplaceAll(m_pEdit, m_state.m_strFind, m_state.m_strReplace, m_state.m_bCase) == 0)
        AfxUserInterface().Beep();
}
