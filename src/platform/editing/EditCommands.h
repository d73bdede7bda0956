#pragma once
// The commands a programmer's editor has beyond the plain edit control, for one view: line
// commands, word completion, bookmarks, zoom, blanks and indentation guides shown, the fold
// margin, and the caret's line and column in the status bar while the view is the active one.
// Each command that changes the text is one change of it, taken back by one undo.

#include "platform/commands/CmdTarget.h"

#include <QObject>
#include <functional>

class CBookmarks;
class CEditView;
class CWordCompletion;
class QsciScintilla;

class CEditCommands : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    // afterChange is what the view does at once after an edit of its own.
    CEditCommands(CEditView& view, QsciScintilla& edit, std::function<void()> afterChange);
    ~CEditCommands() override;

    CBookmarks& Bookmarks() const { return *m_pBookmarks; }
    CWordCompletion& Completion() const { return *m_pCompletion; }

    // "Ln 12, Col 5": the line, and the column in characters, both from 1.
    static QString PositionText(long nLine, long nColumn);
    // The caret's line and column, both from 1, the column counted in characters.
    static void CaretPosition(QsciScintilla& edit, long& nLine, long& nColumn);
    // Shows the caret's place in the status bar when the view is the active one.
    void ShowPosition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addLineCommands();
    void addViewCommands();
    void setUpFolding();
    static void beepUnless(bool bDone);
    void runEdit(const std::function<bool()>& edit);
    void addToggle(UINT nID, const std::function<bool()>& isOn,
                   const std::function<void(bool)>& set);
    bool isActiveView() const;

    CEditView& m_view;
    QsciScintilla& m_edit;
    std::function<void()> m_afterChange;
    CBookmarks* m_pBookmarks;       // a child of the control
    CWordCompletion* m_pCompletion; // a child of the control
    QObject* m_pViewport;           // the control's, whose mouse events are looked at
};
