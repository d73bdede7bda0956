#pragma once
// A source document with one view, outside any window of the program, for the tests that
// drive the view's control directly.

#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/commands/CmdTarget.h"

#include <QByteArray>
#include <Qsci/qsciscintilla.h>

struct Editor {
    using Sci = QsciScintillaBase;

    Editor() : doc(new COrvalisDoc), view(new COrvalisView)
    {
        doc->AddView(view);
        view->resize(400, 300);
        view->show();
    }
    ~Editor() { delete view; } // the document goes with its only view
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    QsciScintilla& edit() const { return view->GetEditCtrl(); }
    QByteArray bytes() const { return view->GetBufferBytes(); }
    long send(unsigned msg, unsigned long w = 0, long l = 0) const
    {
        return edit().SendScintilla(msg, w, l);
    }
    // The text is set, the document not modified; the caret stays where loading leaves it.
    void start(const QByteArray& text)
    {
        view->SetBufferBytes(text);
        doc->SetModifiedFlag(false);
    }
    // As start, with the caret at the end of the text, where typing appends.
    void startAtEnd(const QByteArray& text)
    {
        view->SetBufferBytes(text);
        send(Sci::SCI_DOCUMENTEND);
        doc->SetModifiedFlag(false);
    }
    long caretLine() const { return send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS)); }
    bool enabled(UINT id) const
    {
        CCmdUI state(id);
        state.DoUpdate(view);
        return state.m_bEnabled;
    }
    bool run(UINT id) const { return AfxRouteCommand(view, id); }

    COrvalisDoc* doc;
    COrvalisView* view;
};
