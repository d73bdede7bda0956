#include "platform/editing/EditView.h"

#include "platform/commands/CmdTarget.h"
#include "platform/dialogs/FindState.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/documents/Archive.h"
#include "platform/documents/Document.h"
#include "platform/editing/EditAccessibility.h"
#include "platform/editing/EditCommands.h"
#include "platform/editing/EditCtrl.h"
#include "platform/editing/FindReplaceDialog.h"
#include "platform/editing/LineEnds.h"
#include "platform/editing/TextSearch.h"
#include "platform/files/File.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrintPreview.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <cmath>

namespace {

using Sci = QsciScintillaBase;

// Keys of the editor component that a plain edit control does not have; most of them change
// the text in ways the user would not expect from this program. Redo is the view's command, with
// the keys of the accelerator table.
constexpr QsciCommand::Command kUnboundCommands[] = {
    QsciCommand::Redo,
    QsciCommand::LineDelete,
    QsciCommand::LineCut,
    QsciCommand::LineCopy,
    QsciCommand::LineTranspose,
    QsciCommand::LineDuplicate,
    QsciCommand::SelectionDuplicate,
    QsciCommand::SelectionLowerCase,
    QsciCommand::SelectionUpperCase,
    QsciCommand::MoveSelectedLinesUp,
    QsciCommand::MoveSelectedLinesDown,
    QsciCommand::DeleteLineLeft,
    QsciCommand::DeleteLineRight,
    QsciCommand::EditToggleOvertype,
    QsciCommand::ZoomIn,
    QsciCommand::ZoomOut,
    QsciCommand::ReverseLines,
};

constexpr int kTabStopChars = 8;

QFont systemFont()
{
    // Source text is read in columns.
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

} // namespace

CEditView::CEditView() : m_pEdit(new CEditCtrl(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pEdit);
    setFocusProxy(m_pEdit);
    setUpControl();
    SetLimitText(m_nLimitText);
    m_pEdit->installEventFilter(this);
    addEditCommands();
    addFindAndPrintCommands();
    m_pCommands = new CEditCommands(*this, *m_pEdit, [this] { afterChange(); });
}

CEditView::~CEditView() = default;

bool CEditView::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    if (DispatchOwn(nID, code, pCmdUI) || m_pCommands->OnCmdMsg(nID, code, pCmdUI))
        return true;
    return CView::OnCmdMsg(nID, code, pCmdUI);
}

QsciScintilla& CEditView::GetEditCtrl() const
{
    return *m_pEdit;
}

void CEditView::setUpControl()
{
    QsciScintilla& edit = *m_pEdit;
    // UTF-8, the encoding of the locale; the bytes are stored as they come, and any that are not
    // UTF-8 are kept and shown as markers, so every file still saves back unchanged.
    edit.setUtf8(true);
    // A new text has Linux's line ends; a loaded one keeps its own (SetBufferBytes).
    edit.SendScintilla(Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
    edit.SendScintilla(Sci::SCI_SETPASTECONVERTENDINGS, 1);
    edit.SendScintilla(Sci::SCI_SETWRAPMODE, Sci::SC_WRAP_NONE);
    edit.SendScintilla(Sci::SCI_SETUSETABS, 1);
    edit.SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
    edit.SendScintilla(Sci::SCI_SETSCROLLWIDTH, 1);
    const long margins = edit.SendScintilla(Sci::SCI_GETMARGINS);
    for (long i = 0; i < margins; ++i)
        edit.SendScintilla(Sci::SCI_SETMARGINWIDTHN, static_cast<unsigned long>(i), 0L);
    m_pEdit->ShowLineNumbers(true);
    edit.setBraceMatching(QsciScintilla::SloppyBraceMatch);
    applyViewFont();
    for (QsciCommand::Command command : kUnboundCommands) {
        if (QsciCommand* bound = edit.standardCommands()->find(command)) {
            bound->setKey(0);
            bound->setAlternateKey(0);
        }
    }
    m_pAccessibility = std::make_unique<CEditAccessibility>(
        &edit, [this](bool active) { updateModEventMask(active); });
    updateModEventMask(CEditAccessibility::IsActive());
    connect(&edit, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int length, int, int, int, int, int, int) {
                onModified(type, length);
            });
    // Files dropped on the text are opened, not pasted in as their names.
    connect(&edit, &QsciScintillaBase::SCN_URIDROPPED, this, [](const QUrl& url) {
        if (CWinApp* app = AfxGetApp(); app && url.isLocalFile())
            app->OpenDocumentFile(url.toLocalFile());
    });
}

bool CEditView::eventFilter(QObject* watched, QEvent* event)
{
    // The editor keeps the tab width with the text, which windows of one document share; the
    // window the user works in gets the tab stops of its own font back.
    if (watched == m_pEdit && event->type() == QEvent::FocusIn) {
        UpdateTabStops(GetViewFont());
        if (m_pCommands)
            m_pCommands->ShowPosition();
    }
    return CView::eventFilter(watched, event);
}

void CEditView::SetLimitText(int nMax)
{
    m_nLimitText = nMax;
    // Find and Replace read it from the control itself.
    m_pEdit->setProperty(kTextLimitProperty, nMax);
}

void CEditView::UpdateTabStops(const QFont& font)
{
    // Measured in the font the control draws in, which it has loaded already; the view's own
    // font, with its other hints, would cost a second search of the font database.
    const QFontMetrics metrics(m_pEdit->DrawnFont(font));
    const int space = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    const double average = metrics.averageCharWidth();
    // The editor counts tab stops in widths of a blank.
    const long width = std::max(1L, std::lround(kTabStopChars * average / space));
    m_pEdit->SendScintilla(Sci::SCI_SETTABWIDTH, static_cast<unsigned long>(width));
}

void CEditView::updateModEventMask(bool bAccessibilityActive)
{
    // Insertions are offered to us first, so that the limit holds for every one of them, and
    // every change is announced before it is made, which is when the document becomes modified.
    // The notices after a change are asked for only while an accessibility client listens: the
    // control tells it where each change happened by counting the characters before it, which
    // would make every key press cost time in proportion to its place in the text.
    unsigned long mask = Sci::SC_MOD_INSERTCHECK | Sci::SC_MOD_BEFOREINSERT |
                         Sci::SC_MOD_BEFOREDELETE | Sci::SC_MOD_CHANGEFOLD;
    if (bAccessibilityActive)
        mask |= Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT;
    m_pEdit->SendScintilla(Sci::SCI_SETMODEVENTMASK, mask);
}

void CEditView::onModified(int modificationType, int length)
{
    if (modificationType & Sci::SC_MOD_INSERTCHECK) {
        limitInsertion(length);
        return;
    }
    // An insertion refused at the limit is announced with nothing left to insert.
    if ((modificationType & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) && length > 0) {
        OnEditChange();
        scheduleAfterChange();
    }
}

void CEditView::scheduleAfterChange()
{
    // The notices come before each change; what follows from its result waits until it is made.
    if (m_bAfterChangePending)
        return;
    m_bAfterChangePending = true;
    QMetaObject::invokeMethod(
        this, [this] { afterChange(); }, Qt::QueuedConnection);
}

void CEditView::afterChange()
{
    m_bAfterChangePending = false;
    // The control announces a new line count only from the notices after a change, which it is
    // not asked for (see updateModEventMask), so the view does it in its place.
    const int lines = m_pEdit->lines();
    if (lines != m_nLines) {
        m_nLines = lines;
        emit m_pEdit->linesChanged();
    }
}

void CEditView::limitInsertion(int length)
{
    // The notification does not carry the text that is offered, so an insertion that does not
    // fit is refused whole: a typed character, an Enter (never half a line break), a replacement.
    if (qint64(length) > qint64(m_nLimitText) - GetBufferLength())
        m_pEdit->SendScintilla(Sci::SCI_CHANGEINSERTION, 0UL, "");
}

void CEditView::OnEditChange()
{
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag();
}

int CEditView::GetBufferLength() const
{
    return int(m_pEdit->SendScintilla(Sci::SCI_GETLENGTH));
}

QByteArray CEditView::GetBufferBytes() const
{
    const int length = GetBufferLength();
    const auto* data =
        reinterpret_cast<const char*>(m_pEdit->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    return QByteArray(data, length);
}

void CEditView::SetBufferBytes(const QByteArray& text)
{
    const QByteArray bytes = text.left(m_nLimitText);
    QsciScintilla& edit = *m_pEdit;
    edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0);
    edit.SendScintilla(Sci::SCI_CLEARALL);
    // With its length given, every byte goes in, NUL bytes too.
    edit.SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()),
                       bytes.constData());
    edit.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1);
    edit.SendScintilla(Sci::SCI_SETEOLMODE, static_cast<unsigned long>(AfxDominantEolMode(bytes)));
    edit.SendScintilla(Sci::SCI_GOTOPOS, 0);
    afterChange();
}

void CEditView::SerializeRaw(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int length = GetBufferLength();
        const auto* data =
            reinterpret_cast<const char*>(m_pEdit->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
        ar.Write(data, length);
        return;
    }
    CFileException error;
    const qint64 length = ar.GetFile()->GetLength(&error);
    if (length < 0) {
        ar.Abort(error);
        return;
    }
    if (length > kMaxText) {
        AfxMessageBox(AFX_IDP_FILE_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        ar.Abort(CArchive::Failure::AlreadyReported);
        return;
    }
    QByteArray bytes(length, Qt::Uninitialized);
    if (!ar.Read(bytes.data(), length))
        return;
    SetBufferBytes(bytes);
}

bool CEditView::isSelectionEmpty() const
{
    return m_pEdit->SendScintilla(Sci::SCI_GETSELECTIONEMPTY) != 0;
}

void CEditView::addEditCommands()
{
    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnUpdateCommandUI(ID_EDIT_UNDO, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(m_pEdit->SendScintilla(Sci::SCI_CANUNDO) != 0);
    });
    OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
    OnUpdateCommandUI(ID_EDIT_REDO, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(m_pEdit->SendScintilla(Sci::SCI_CANREDO) != 0);
    });
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY})
        OnUpdateCommandUI(id, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(!isSelectionEmpty()); });
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnUpdateCommandUI(ID_EDIT_PASTE, [](CCmdUI* pCmdUI) {
        if (CWinApp* app = AfxGetApp()) {
            pCmdUI->Enable(app->ClipboardHasText());
            return;
        }
        const QMimeData* data = QApplication::clipboard()->mimeData();
        pCmdUI->Enable(data && data->hasText());
    });
    OnCommand(ID_EDIT_SELECT_ALL, [this] { OnEditSelectAll(); });
    OnUpdateCommandUI(ID_EDIT_SELECT_ALL,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(GetBufferLength() > 0); });
}

void CEditView::OnEditUndo()
{
    m_pEdit->SendScintilla(Sci::SCI_UNDO);
    afterChange();
}

void CEditView::OnEditRedo()
{
    m_pEdit->SendScintilla(Sci::SCI_REDO);
    afterChange();
}

void CEditView::OnEditCut()
{
    m_pEdit->SendScintilla(Sci::SCI_CUT);
    afterChange();
}

void CEditView::OnEditCopy()
{
    m_pEdit->SendScintilla(Sci::SCI_COPY);
}

void CEditView::OnEditPaste()
{
    m_pEdit->paste();
    afterChange();
}

void CEditView::OnEditSelectAll()
{
    m_pEdit->SendScintilla(Sci::SCI_SELECTALL);
}

QFont CEditView::GetViewFont() const
{
    return m_viewFont ? *m_viewFont : systemFont();
}

void CEditView::SetViewFont(const QFont& font)
{
    m_viewFont = font;
    applyViewFont();
}

void CEditView::applyViewFont()
{
    const QFont font = GetViewFont();
    m_pEdit->SetTextFont(font);
    UpdateTabStops(font);
}

void CEditView::SetTextLexer(QsciLexer* pLexer)
{
    m_pLexer = pLexer;
    m_pEdit->SetTextLexer(pLexer);
}

void CEditView::ShareTextWith(const CEditView& other)
{
    // Enter types the line end of the text, whichever window it is typed in; taking the text
    // gives it the control's default line end, so it is read before.
    const long eolMode = other.m_pEdit->SendScintilla(Sci::SCI_GETEOLMODE);
    m_pEdit->setDocument(other.m_pEdit->document());
    m_pEdit->SendScintilla(Sci::SCI_SETEOLMODE, static_cast<unsigned long>(eolMode));
    // Styles belong to the view, and taking another document resets them. The lexer goes back
    // without a font of its own: the view's font, set next, reaches every style of it.
    m_pEdit->setLexer(m_pLexer);
    applyViewFont();
}

void CEditView::OnInitialUpdate()
{
    CDocument* doc = GetDocument();
    const auto* first = doc ? dynamic_cast<const CEditView*>(doc->GetFirstView()) : nullptr;
    if (first && first != this)
        ShareTextWith(*first);
}

int CEditView::GetCaretLine() const
{
    return int(m_pEdit->SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                      m_pEdit->SendScintilla(Sci::SCI_GETCURRENTPOS)));
}

void CEditView::SetCaretLine(int nLine)
{
    m_pEdit->SendScintilla(Sci::SCI_GOTOLINE, static_cast<unsigned long>(std::max(0, nLine)));
}

void CEditView::addFindAndPrintCommands()
{
    OnCommand(ID_EDIT_FIND, [this] { OnEditFind(); });
    OnCommand(ID_EDIT_REPLACE, [this] { OnEditReplace(); });
    for (UINT id : {ID_EDIT_FIND, ID_EDIT_REPLACE})
        OnUpdateCommandUI(id, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(GetBufferLength() > 0); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CEditView::OnEditFind()
{
    openFindReplace(true);
}

void CEditView::OnEditReplace()
{
    openFindReplace(false);
}

void CEditView::openFindReplace(bool bFindOnly)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    CFindReplaceDialog::Open(bFindOnly, m_pEdit, app->m_findState, AfxGetMainWnd());
}

void CEditView::preparePrintJob(CPrintJob& job) const
{
    if (const CDocument* doc = GetDocument())
        AfxGetApp()->GetPrinter()->setDocName(doc->GetTitle());
    // The system font prints as the printer's own default; any other font is scaled to it.
    if (m_viewFont && m_viewFont->family() != systemFont().family())
        job.SetViewFont(*m_viewFont);
}

bool CEditView::print(bool bDirect)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return false;
    CPrintJob job(m_pEdit, app->GetPrinter());
    preparePrintJob(job);
    return job.Print(bDirect, AfxGetMainWnd());
}

void CEditView::OnFilePrint()
{
    print(false);
}

void CEditView::OnFilePrintDirect()
{
    print(true);
}

void CEditView::OnFilePrintPreview()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    CPrintJob job(m_pEdit, app->GetPrinter());
    preparePrintJob(job);
    CPrintPreview preview(job, app->GetPrinter(), app->m_nNumPreviewPages, AfxGetMainWnd());
    if (preview.DoModal() == int(ID_FILE_PRINT))
        OnFilePrint();
}
