#include "platform/EditControls.h"

#include <QKeyEvent>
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

} // namespace

CSingleLineEdit::CSingleLineEdit(QWidget* parent) : QLineEdit(parent) {}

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
    if (text.size() > available)
        text.truncate(available);
    textCursor().insertText(text);
}
