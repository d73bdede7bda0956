#pragma once
// A view shows its document inside a document window. Commands reach the view first and then
// its document.

#include "platform/commands/CmdTarget.h"

#include <QWidget>

class CDocument;
class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    CView();
    ~CView() override; // leaves its document, which goes with its last view

    CDocument* GetDocument() const { return m_pDocument; }
    // The document window that holds the view.
    CMDIChildWnd* GetParentFrame() const;

    bool OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;

    // Called once the view's document and window are in place, before the window shows.
    virtual void OnInitialUpdate() {}

    // The line of the caret (from 0), which a view keeps when its document's file is read
    // again; -1 for a view without one.
    virtual int GetCaretLine() const { return -1; }
    virtual void SetCaretLine(int nLine) { Q_UNUSED(nLine); }

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
