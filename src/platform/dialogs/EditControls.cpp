#include "platform/dialogs/EditControls.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QValidator>

namespace {

// Refuses any edit that would leave the text longer than the limit and longer than before,
// so deleting from an over-long text still works. The edit's own text already holds the
// candidate while it is validated, so the length before the edit is tracked here.
class LimitValidator : public QValidator {
public:
    LimitValidator(QLineEdit* edit, int limit)
        : QValidator(edit), m_limit(limit), m_acceptedLength(int(edit->text().size()))
    {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_acceptedLength = int(text.size()); });
    }
    State validate(QString& input, int&) const override
    {
        if (input.size() > m_limit && input.size() > m_acceptedLength)
            return Invalid;
        return Acceptable;
    }

private:
    int m_limit;
    int m_acceptedLength;
};

// Text cut to at most nChars, never between the two halves of a character.
QString cutToRoom(QString text, int nChars)
{
    if (text.size() <= nChars)
        return text;
    int keep = std::max(nChars, 0);
    if (keep > 0 && text.at(keep).isLowSurrogate())
        --keep;
    text.truncate(keep);
    return text;
}

} // namespace

CSingleLineEdit::CSingleLineEdit(QWidget* parent) : QLineEdit(parent) {}

void CSingleLineEdit::Paste()
{
    if (m_nLimit <= 0 || isReadOnly()) {
        paste();
        return;
    }
    const QString clip = QGuiApplication::clipboard()->text();
    const int room = m_nLimit - int(text().size() - selectedText().size());
    const QString fits = cutToRoom(clip, room);
    if (!fits.isEmpty() || (clip.isEmpty() && hasSelectedText()))
        insert(fits);
}

void CSingleLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CSingleLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste (known by the key it shows, whatever the language) cuts the text as the
    // keys do.
    const QString pasteKey =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (!action->text().endsWith(pasteKey))
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, &CSingleLineEdit::Paste);
        action->setObjectName(QStringLiteral("edit-paste"));
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CSingleLineEdit::SetLimit(int nChars)
{
    if (m_nLimit == nChars)
        return;
    m_nLimit = nChars;
    delete validator();
    setValidator(nChars > 0 ? new LimitValidator(this, nChars) : nullptr);
}

CMultiLineEdit::CMultiLineEdit(bool bWantReturn, QWidget* parent)
    : QPlainTextEdit(parent), m_bWantReturn(bWantReturn)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
}

void CMultiLineEdit::SetLimit(int nChars)
{
    m_nLimit = nChars;
}

int CMultiLineEdit::room() const
{
    if (m_nLimit <= 0)
        return INT_MAX;
    const QTextCursor cursor = textCursor();
    const int selected = int(cursor.selectionEnd() - cursor.selectionStart());
    return m_nLimit - (int(toPlainText().size()) - selected);
}

void CMultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !m_bWantReturn && !(event->modifiers() & Qt::ControlModifier)) {
        // Enter belongs to the dialog's default button; Ctrl+Enter breaks the line.
        event->ignore();
        return;
    }
    const QString text = isReturn ? QStringLiteral("\n") : event->text();
    const bool inserts = isReturn || (!text.isEmpty() && text.at(0).isPrint());
    if (inserts && room() < int(text.size())) {
        event->accept();
        return;
    }
    if (isReturn) {
        textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CMultiLineEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const int available = room();
    if (available <= 0)
        return;
    textCursor().insertText(cutToRoom(text, available));
}
