#pragma once
// The edit control of the text-edit view: the editor component with the manners of a plain edit
// control. Pasted and dropped text is cut to the room the text limit leaves (kTextLimitProperty);
// Enter starts the new line with the blanks and tabs that begin the line it breaks; Alt with a
// character belongs to the menus; any character typed goes in as UTF-8.

#include <QFont>
#include <Qsci/qsciscintilla.h>

class CEditCtrl : public QsciScintilla {
    Q_OBJECT
public:
    explicit CEditCtrl(QWidget* pParent = nullptr);

    // Shows the text in this font in every style, the lexer's included, and the line numbers
    // too; the margin is sized for them again.
    void SetTextFont(const QFont& font);
    // Colours the text with the lexer (owned by the caller), in the font of the text.
    void SetTextLexer(QsciLexer* pLexer);
    // Takes the lexer and keeps the colours of the control's own styles (line numbers, braces,
    // control characters), which the component resets when it changes one lexer for another.
    void setLexer(QsciLexer* pLexer = nullptr) override;
    // The line numbers' margin, as wide as the highest number needs.
    void ShowLineNumbers(bool bShow);
    // The font the control draws in when given this one: it keeps only the family, the size in
    // hundredths of a point, the weight and the slant, and makes its own font of them.
    QFont DrawnFont(const QFont& font) const;

    // Every CR, LF and CR LF as CR LF, as the control stores pasted line breaks.
    static QByteArray WithCrLf(const QByteArray& bytes);
    // Where to cut bytes to at most nKeep: never between CR and LF, never inside a character.
    static qsizetype CutPoint(const QByteArray& bytes, qsizetype nKeep);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    void setStyleFont(int nStyle, const QFont& font);
    long sizeInHundredths(const QFont& font) const;
    void updateLineNumberWidth();

    // What the component does when the caret or the text has changed: brace matching, and the
    // caret's place for whoever listens to cursorPositionChanged.
    void updateUi();
    void matchBraces();

    bool isMenuKey(const QKeyEvent* event) const;
    bool typeOutsideTheBasicPlane(const QKeyEvent* event);
    bool breakLineWithIndent(const QKeyEvent* event);

    QFont m_textFont;
    bool m_bLineNumbers = false;
    int m_nNumberDigits = 0;
    long m_nLastCaret = -1;
};
