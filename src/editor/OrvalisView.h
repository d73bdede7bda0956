#pragma once
// The editor of a source document: one edit filling its window, the text coloured as Java, with
// a font that the user chooses for this window alone.

#include "editor/LongLineCount.h"
#include "platform/editing/EditView.h"

#include <QFont>
#include <optional>

class CLongLineJavaLexer;
class QKeyEvent;
class QsciLexerJava;

class COrvalisView : public CEditView {
    Q_OBJECT
public:
    COrvalisView();
    ~COrvalisView() override;

    void OnViewChangeFont();
    void OnFont();
    // Asks for a line number and puts the caret at the start of that line.
    void OnEditGoToLine();

    // The font chosen at the latest Change Font that ended with OK; empty before.
    const std::optional<QFont>& font() const { return m_font; }

    void OnInitialUpdate() override;

    // Whether the text is coloured by the quick rule for documents with a line longer than
    // CLongLineCount::kLimit bytes, rather than by the Java lexer.
    bool IsColouringLongLines() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Types the key's text in a long-line document: see the source.
    bool typeIntoLongLines(const QKeyEvent* event);
    void onTextModified(int pos, int type, int length);
    void scheduleLexerCheck();
    // Takes the lexer that the lines of the text call for.
    void chooseLexer();

    std::optional<QFont> m_font;
    QsciLexerJava* m_pJavaLexer;
    CLongLineJavaLexer* m_pLongLineLexer = nullptr; // made when first needed
    CLongLineCount m_longLines;
    // Entries of the control's table of measured runs while the long-line lexer colours.
    static constexpr long kLongLinePositionCache = 65536;
    long m_nPlainPositionCache = 0; // the control's own, read at the first change of lexer
    long m_nEndStyledBefore = 0;
    bool m_bLexerCheckPending = false;
};
