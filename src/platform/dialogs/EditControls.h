#pragma once
// Edit controls of dialogs, with the input limit of the classic edit control: typing stops at the
// limit and a paste is cut to the room left, while a longer text that the program puts in stays
// whole.

#include <QLineEdit>
#include <QPlainTextEdit>

class CSingleLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CSingleLineEdit(QWidget* parent = nullptr);
    void SetLimit(int nChars);
    int GetLimit() const { return m_nLimit; }

    // Pastes the clipboard's text, or as much of it as the limit leaves room for.
    void Paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_nLimit = 0; // 0: no limit of ours
};

class CMultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CMultiLineEdit(bool bWantReturn, QWidget* parent = nullptr);
    void SetLimit(int nChars);
    int GetLimit() const { return m_nLimit; }
    QString text() const { return toPlainText(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const;

    int m_nLimit = 0;
    bool m_bWantReturn;
};
