#include "editor/OrvalisView.h"

#include "editor/BraceOutdent.h"
#include "editor/GoToLineDlg.h"
#include "editor/JavaAnnotations.h"
#include "editor/JavaLexer.h"
#include "editor/LongLineJavaLexer.h"
#include "platform/commands/CmdTarget.h"
#include "platform/dialogs/UserInterface.h"
#include "platform/documents/Document.h"
#include "platform/editing/LineCommands.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

#include <QKeyEvent>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

COrvalisView::COrvalisView() : m_pJavaLexer(new CJavaLexer(this))
{
    // Blocks of braces and of comments fold; blank lines belong to the block they follow only
    // inside it.
    m_pJavaLexer->setFoldComments(true);
    m_pJavaLexer->setFoldCompact(false);
    SetTextLexer(m_pJavaLexer);
    // The lexer has no style for annotations; they take the colour it gives the preprocessor,
    // which Java does not have.
    new CJavaAnnotations(GetEditCtrl(), m_pJavaLexer->color(QsciLexerCPP::PreProcessor),
                         m_pJavaLexer->color(QsciLexerCPP::CommentDocKeyword));
    connect(&GetEditCtrl(), &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pos, int type, const char*, int length, int, int, int, int, int, int) {
                onTextModified(pos, type, length);
            });
    OnCommand(ID_VIEW_CHANGEFONT, [this] { OnViewChangeFont(); });
    OnCommand(ID_FONT, [this] { OnFont(); });
    OnCommand(ID_EDIT_GOTOLINE, [this] { OnEditGoToLine(); });
    OnUpdateCommandUI(ID_EDIT_GOTOLINE,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(GetBufferLength() > 0); });
    OnCommand(ID_EDIT_TOGGLECOMMENT, [this] {
        if (CLineCommands::ToggleComment(GetEditCtrl(), "//"))
            AfterOwnChange();
        else
            AfxUserInterface().Beep();
    });
    OnUpdateCommandUI(ID_EDIT_TOGGLECOMMENT,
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

bool COrvalisView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &GetEditCtrl() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (CBraceOutdent::TypeClosingBrace(GetEditCtrl(), key)) {
            AfterOwnChange();
            return true;
        }
        if (typeIntoLongLines(key))
            return true;
    }
    return CEditView::eventFilter(watched, event);
}

bool COrvalisView::typeIntoLongLines(const QKeyEvent* event)
{
    using Sci = QsciScintillaBase;
    QsciScintilla& edit = GetEditCtrl();
    // The plain case only: printable text with no modifier but Shift, one empty selection, no
    // list, tip, overtype or read-only text. The component would insert it and lay the line out
    // for the caret at once, and the restyle could only follow at the paint, with a second
    // layout for the typed bytes' new styles; so the text goes in where the caret is, is
    // restyled, and only then does the caret move past it.
    const QString text = event->text();
    if (!IsColouringLongLines() || text.isEmpty() ||
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) ||
        std::any_of(text.begin(), text.end(),
                    [](QChar c) { return !c.isPrint() || c.isSurrogate(); }) ||
        edit.SendScintilla(Sci::SCI_GETSELECTIONS) != 1 ||
        !edit.SendScintilla(Sci::SCI_GETSELECTIONEMPTY) ||
        edit.SendScintilla(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) > 0 ||
        edit.SendScintilla(Sci::SCI_GETOVERTYPE) || edit.SendScintilla(Sci::SCI_GETREADONLY) ||
        edit.isListActive() || edit.isCallTipActive())
        return false;
    const QByteArray bytes = text.toUtf8();
    const long caret = edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long length = edit.SendScintilla(Sci::SCI_GETLENGTH);
    edit.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(caret), bytes.constData());
    // Refused whole at the length limit, as the component's typing would be.
    if (edit.SendScintilla(Sci::SCI_GETLENGTH) != length + bytes.size())
        return true;
    m_longLines.AfterInsert(bytes);
    m_pLongLineLexer->TextChanged(caret, bytes.size(), 0, m_nEndStyledBefore);
    // Moving right a character at a time keeps the caret in view, shows it at once and keeps
    // its column for Up and Down, as typing does.
    for (qsizetype i = 0; i < text.size(); ++i)
        edit.SendScintilla(Sci::SCI_CHARRIGHT);
    return true;
}

bool COrvalisView::IsColouringLongLines() const
{
    return m_pLongLineLexer && GetEditCtrl().lexer() == m_pLongLineLexer;
}

void COrvalisView::onTextModified(int pos, int type, int length)
{
    using Sci = QsciScintillaBase;
    if (!(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)))
        return;
    QsciScintilla& edit = GetEditCtrl();
    m_nEndStyledBefore = edit.SendScintilla(Sci::SCI_GETENDSTYLED);
    const long count = m_longLines.Count();
    bool waits = false;
    if (type & Sci::SC_MOD_BEFOREINSERT)
        waits = m_longLines.BeforeInsert(edit, pos, length);
    else
        m_longLines.BeforeDelete(edit, pos, length);
    if (waits || m_longLines.Count() != count)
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
    m_longLines.Resolve(GetEditCtrl());
    const bool longLines = m_longLines.Count() > 0;
    if (longLines == IsColouringLongLines())
        return;
    if (longLines && !m_pLongLineLexer)
        m_pLongLineLexer = new CLongLineJavaLexer(this);
    // The new lexer styles the whole text afresh.
    SetTextLexer(longLines ? static_cast<QsciLexer*>(m_pLongLineLexer) : m_pJavaLexer);
    // The long-line lexer styles long tokens a character at a time, and the control keeps the
    // widths of runs in a two-way table of 1,024 entries: text of a few thousand different
    // characters (Chinese, say) would be measured afresh at each layout. A larger table costs
    // about a megabyte, held only while a line is long.
    QsciScintilla& edit = GetEditCtrl();
    if (!m_nPlainPositionCache)
        m_nPlainPositionCache = edit.SendScintilla(QsciScintillaBase::SCI_GETPOSITIONCACHE);
    edit.SendScintilla(
        QsciScintillaBase::SCI_SETPOSITIONCACHE,
        static_cast<unsigned long>(longLines ? kLongLinePositionCache : m_nPlainPositionCache));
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
