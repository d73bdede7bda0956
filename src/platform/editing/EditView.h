#pragma once
// A view that is one plain-text editor filling its window. The text is bytes taken and stored
// unconverted, shown as UTF-8 (bytes that are not UTF-8 as markers); typed and pasted text goes
// in as UTF-8; line breaks typed are the text's own (the line end most of its lines have, LF for
// a new text); no line wraps; the text never grows past the limit in
// bytes, whatever puts it there (typing, pasting, dropping, the program). Every change marks the
// document modified.

#include "platform/windows/View.h"

#include <QByteArray>
#include <QFont>
#include <memory>
#include <optional>

class CArchive;
class CEditAccessibility;
class CEditCommands;
class CEditCtrl;
class CPrintJob;
class QFont;
class QsciLexer;
class QsciScintilla;

class CEditView : public CView {
    Q_OBJECT
public:
    // The most characters the text may hold.
    static constexpr int kMaxText = 0xFFFFF;

    CEditView();
    ~CEditView() override;

    QsciScintilla& GetEditCtrl() const;

    // Writes the text to the archive, or reads the whole file from it into the text; a file
    // longer than the limit is refused with a message of its own.
    void SerializeRaw(CArchive& ar);

    QByteArray GetBufferBytes() const;
    // Replaces the text; what would pass the limit is dropped. Nothing of it can be undone.
    void SetBufferBytes(const QByteArray& bytes);
    int GetBufferLength() const;

    void SetLimitText(int nMax);
    int GetLimitText() const { return m_nLimitText; }

    // Tab stops every 8 average character widths of the font (again after each font change).
    void UpdateTabStops(const QFont& font);

    // The font the text is shown in: the system's fixed-pitch font until another is set.
    QFont GetViewFont() const;
    void SetViewFont(const QFont& font);
    // Shows the text of another view and edits it with it; the font stays this view's own.
    void ShareTextWith(const CEditView& other);

    // A further view of a document shows and edits the same text as the first one.
    void OnInitialUpdate() override;

    int GetCaretLine() const override;
    // Puts the caret at the start of the line, the last one when the text has fewer.
    void SetCaretLine(int nLine) override;
    // The view's own commands first, then the editor's line, bookmark and zoom commands, then
    // the document's.
    bool OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;
    CEditCommands& EditCommands() const { return *m_pCommands; }

    void OnEditFind();
    void OnEditReplace();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

protected:
    // Colours the text with the lexer (owned by the caller), every style in the view's font.
    void SetTextLexer(QsciLexer* pLexer);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The text changed; the document is modified from now on.
    virtual void OnEditChange();
    // What follows from a change the view made itself, at once.
    void AfterOwnChange() { afterChange(); }

    void OnEditUndo();
    void OnEditRedo();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();

private:
    void setUpControl();
    void addEditCommands();
    void addFindAndPrintCommands();
    // Shows the text in the view's font, with the tab stops of that font.
    void applyViewFont();
    void openFindReplace(bool bFindOnly);
    bool print(bool bDirect);
    void preparePrintJob(CPrintJob& job) const;
    void updateModEventMask(bool bAccessibilityActive);
    void onModified(int modificationType, int length);
    void scheduleAfterChange();
    // What follows from a change once it is made, at once after the view's own edits.
    void afterChange();
    void limitInsertion(int length);
    bool isSelectionEmpty() const;

    CEditCtrl* m_pEdit;
    std::unique_ptr<CEditAccessibility> m_pAccessibility;
    CEditCommands* m_pCommands = nullptr; // a child of the view
    bool m_bAfterChangePending = false;
    int m_nLines = 1;
    int m_nLimitText = kMaxText;
    std::optional<QFont> m_viewFont; // empty: the system font
    QsciLexer* m_pLexer = nullptr;
};
