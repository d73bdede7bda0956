#include "editor/OrvalisView.h"

#include "editor/GoToLineDlg.h"
#include "editor/JavaAnnotations.h"
#include "platform/CmdTarget.h"
#include "platform/MDIFrameWnd.h"
#include "platform/UserInterface.h"
#include "platform/WinApp.h"
#include "res/resource.h"

#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

COrvalisView::COrvalisView()
{
    auto* lexer = new QsciLexerJava(this);
    SetTextLexer(lexer);
    // The lexer has no style for annotations; they take the colour it gives the preprocessor,
    // which Java does not have.
    new CJavaAnnotations(GetEditCtrl(), lexer->color(QsciLexerCPP::PreProcessor));
    OnCommand(ID_VIEW_CHANGEFONT, [this] { OnViewChangeFont(); });
    OnCommand(ID_FONT, [this] { OnFont(); });
    OnCommand(ID_EDIT_GOTOLINE, [this] { OnEditGoToLine(); });
    OnUpdateCommandUI(ID_EDIT_GOTOLINE,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(GetBufferLength() > 0); });
}

COrvalisView::~COrvalisView() = default;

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
