#pragma once
// The edit control of the text-edit view: the editor component with the manners of a plain edit
// control. Pasted and dropped text is cut to the room the text limit leaves (kTextLimitProperty);
// Enter starts the new line with the blanks and tabs that begin the line it breaks; Enter and
// text pasted from other programs take the document's own line end; copied text carries its
// exact bytes for pastes inside the workbench; Alt with a character belongs to the menus; any
// character typed goes in as UTF-8.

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

    // Pastes the clipboard: text copied here as its exact bytes, other text with the line end
    // of the document; cut to the room the limit leaves.
    void paste() override;

    // Where to cut bytes to at most nKeep: never between CR and LF, never inside a character.
    static qsizetype CutPoint(const QByteArray& bytes, qsizetype nKeep);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    void setStyleFont(int nStyle, const QFont& font);
    long sizeInHundredths(const QFont& font) const;
    void updateLineNumberWidth();
    void setTextGap(const QFont& font);
    // Whether the gap's pixel column next to the text holds only the gap's colour on the lines
    // of the rectangle: no glyph stands at the start of any of them to reach into it. Tells
    // too whether a row of the rectangle lies below the text.
    bool isGapColumnPlain(const QRect& rect, bool& belowText) const;

    // What the component does when the caret or the text has changed: brace matching, and the
    // caret's place for whoever listens to cursorPositionChanged.
    void updateUi();
    void matchBraces();

    bool isMenuKey(const QKeyEvent* event) const;
    // A Ctrl chord that no table names: the component may still act on it, but its character
    // is not typed. Ctrl with Alt is AltGr on some layouts, whose characters are typed.
    bool isUntypedChord(const QKeyEvent* event) const;
    // Tab puts a tab where the caret is, also inside an indent (the component would indent the
    // line there instead).
    bool insertTab(const QKeyEvent* event);
    bool typeOutsideTheBasicPlane(const QKeyEvent* event);
    bool breakLineWithIndent(const QKeyEvent* event);
    // The bytes a paste inserts: our own exactly, other programs' text with our line ends.
    QByteArray pastedBytes(const QMimeData* source, bool& rectangular) const;
    // The selection's bytes, when the text the component copies is that selection: the
    // component puts blanks for its NUL bytes.
    QByteArray exactSelection(const QByteArray& copied) const;

    QFont m_textFont;
    bool m_bLineNumbers = false;
    int m_nNumberDigits = 0;
    long m_nLastCaret = -1;
};
