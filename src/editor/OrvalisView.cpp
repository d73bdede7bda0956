#include "editor/OrvalisView.h"

#include "editor/GoToLineDlg.h"
#include "editor/JavaAnnotations.h"
#include "editor/LongLineJavaLexer.h"
#include "platform/CmdTarget.h"
#include "platform/Document.h"
#include "platform/MDIFrameWnd.h"
#include "platform/UserInterface.h"
#include "platform/WinApp.h"
#include "res/resource.h"

#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

COrvalisView::COrvalisView() : m_pJavaLexer(new QsciLexerJava(this))
{
    SetTextLexer(m_pJavaLexer);
    // The lexer has no style for annotations; they take the colour it gives the preprocessor,
    // which Java does not have.
    new CJavaAnnotations(GetEditCtrl(), m_pJavaLexer->color(QsciLexerCPP::PreProcessor));
    connect(&GetEditCtrl(), &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pos, int type, const char* text, int length, int, int, int, int, int, int) {
                onTextModified(pos, type, text, length);
            });
    OnCommand(ID_VIEW_CHANGEFONT, [this] { OnViewChangeFont(); });
    OnCommand(ID_FONT, [this] { OnFont(); });
    OnCommand(ID_EDIT_GOTOLINE, [this] { OnEditGoToLine(); });
    OnUpdateCommandUI(ID_EDIT_GOTOLINE,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(GetBufferLength() > 0); });
}

COrvalisView::~COrvalisView() = default;

void COrvalisView::OnInitialUpdate()
{
    CEditView::OnInitialUpdate();
    // A further view comes to a text whose changes it has not seen.
    const CDocument* doc = GetDocument();
    if (doc && doc->GetFirstView() != this) {
        m_longLines.Recount(GetEditCtrl());
        chooseLexer();
    }
}

bool COrvalisView::IsColouringLongLines() const
{
    return m_pLongLineLexer && GetEditCtrl().lexer() == m_pLongLineLexer;
}

void COrvalisView::onTextModified(int pos, int type, const char* text, int length)
{
    using Sci = QsciScintillaBase;
    QsciScintilla& edit = GetEditCtrl();
    if (type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) {
        m_nEndStyledBefore = edit.SendScintilla(Sci::SCI_GETENDSTYLED);
        if (!(type & Sci::SC_MOD_BEFOREINSERT)) {
            m_longLines.BeforeDelete(edit, pos, length);
        } else if (m_longLines.BeforeInsert(edit, pos, length) && !IsColouringLongLines()) {
            // The bytes come only with the notice after the change; it is asked for this once.
            m_bNoticesForCount = true;
            SetChangeNotices(true);
        }
    } else if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)) {
        const bool inserted = type & Sci::SC_MOD_INSERTTEXT;
        if (inserted && text)
            m_longLines.AfterInsert(QByteArrayView(text, length));
        if (m_bNoticesForCount) {
            m_bNoticesForCount = false;
            SetChangeNotices(IsColouringLongLines());
        }
        if (IsColouringLongLines())
            m_pLongLineLexer->TextChanged(pos, inserted ? length : 0, inserted ? 0 : length,
                                          m_nEndStyledBefore);
    }
    if ((m_longLines.Count() > 0) != IsColouringLongLines())
        scheduleLexerCheck();
}

void COrvalisView::scheduleLexerCheck()
{
    // Not while the control is making the change.
    if (m_bLexerCheckPending)
        return;
    m_bLexerCheckPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bLexerCheckPending = false;
            chooseLexer();
        },
        Qt::QueuedConnection);
}

void COrvalisView::chooseLexer()
{
    const bool longLines = m_longLines.Count() > 0;
    if (longLines == IsColouringLongLines())
        return;
    if (longLines && !m_pLongLineLexer)
        m_pLongLineLexer = new CLongLineJavaLexer(this);
    // The new lexer styles the whole text afresh.
    SetTextLexer(longLines ? static_cast<QsciLexer*>(m_pLongLineLexer) : m_pJavaLexer);
    SetChangeNotices(longLines);
}

void COrvalisView::OnViewChangeFont()
{
    QFont font = GetViewFont();
    if (!AfxUserInterface().ChooseFont(AfxGetMainWnd(), &font))
        return;
    SetViewFont(font);
    m_font = font;
}

void COrvalisView::OnEditGoToLine()
{
    QsciScintilla& edit = GetEditCtrl();
    const long caret = edit.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const int current = int(edit.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, caret)) + 1;
    const int lines = int(edit.SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    CGoToLineDlg dlg(AfxGetMainWnd(), lines, current);
    if (dlg.DoModal() != IDOK)
        return;
    edit.SendScintilla(QsciScintilla::SCI_GOTOLINE, static_cast<unsigned long>(dlg.GetLine() - 1));
    edit.setFocus();
}

void COrvalisView::OnFont()
{
    OnViewChangeFont();
}
