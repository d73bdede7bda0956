#include "platform/editing/EditCommands.h"

#include "platform/dialogs/UserInterface.h"
#include "platform/editing/Bookmarks.h"
#include "platform/editing/EditView.h"
#include "platform/editing/LineCommands.h"
#include "platform/editing/WordCompletion.h"
#include "platform/files/ByteString.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/StatusBar.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;

constexpr int kFoldMargin = 2;

auto U(long value)
{
    return static_cast<unsigned long>(value);
}

} // namespace

CEditCommands::CEditCommands(CEditView& view, QsciScintilla& edit,
                             std::function<void()> afterChange)
    : QObject(&view), m_view(view), m_edit(edit), m_afterChange(std::move(afterChange)),
      m_pBookmarks(new CBookmarks(edit)), m_pCompletion(new CWordCompletion(edit)),
      m_pViewport(edit.viewport())
{
    setUpFolding();
    m_pViewport->installEventFilter(this);
    addLineCommands();
    addViewCommands();
    // A caret that moves, and a window that becomes the active one, show their place. A scroll
    // alone moves neither, and each count reads the caret's line up to it: a megabyte in a
    // one-line file, at every step of the wheel.
    connect(&edit, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated &
            (QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_SELECTION))
            ShowPosition();
    });
    connect(&edit, &QsciScintilla::userListActivated, this, [this] { m_afterChange(); });
}

CEditCommands::~CEditCommands() = default;

bool CEditCommands::eventFilter(QObject* watched, QEvent* event)
{
    // The control may be on its way out: nothing of it is asked before a mouse event of its
    // viewport is known to have come.
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
         type != QEvent::MouseButtonRelease) ||
        watched != m_pViewport)
        return QObject::eventFilter(watched, event);
    // Alt and a drag select a rectangle, as Alt+Shift and the arrows do. The component takes
    // Ctrl for that on Linux (desktops there keep Alt and a drag for moving windows), so the
    // mouse's Alt reaches it as Ctrl.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const Qt::KeyboardModifiers mods = mouse->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier))
        return QObject::eventFilter(watched, event);
    QMouseEvent asCtrl(type, mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                       mouse->button(), mouse->buttons(),
                       (mods & ~Qt::AltModifier) | Qt::ControlModifier);
    QCoreApplication::sendEvent(watched, &asCtrl);
    return true;
}

void CEditCommands::setUpFolding()
{
    m_edit.setFolding(QsciScintilla::BoxedTreeFoldStyle, kFoldMargin);
    // A change inside a folded block, and a caret moved into one, show its lines: no text is
    // ever typed where nobody can see it.
    m_edit.SendScintilla(Sci::SCI_SETAUTOMATICFOLD,
                         long(Sci::SC_AUTOMATICFOLD_SHOW | Sci::SC_AUTOMATICFOLD_CHANGE));
}

void CEditCommands::beepUnless(bool bDone)
{
    // A command with nothing to do says so, as a search that finds nothing does.
    if (!bDone)
        AfxUserInterface().Beep();
}

void CEditCommands::runEdit(const std::function<bool()>& edit)
{
    const bool done = edit();
    if (done)
        m_afterChange();
    beepUnless(done);
}

void CEditCommands::addLineCommands()
{
    OnCommand(ID_EDIT_DUPLICATELINE,
              [this] { runEdit([this] { return CLineCommands::DuplicateLines(m_edit); }); });
    OnCommand(ID_EDIT_DELETELINE,
              [this] { runEdit([this] { return CLineCommands::DeleteLines(m_edit); }); });
    OnCommand(ID_EDIT_MOVELINEUP,
              [this] { runEdit([this] { return CLineCommands::MoveLines(m_edit, true); }); });
    OnCommand(ID_EDIT_MOVELINEDOWN,
              [this] { runEdit([this] { return CLineCommands::MoveLines(m_edit, false); }); });
    OnCommand(ID_EDIT_COMPLETEWORD,
              [this] { runEdit([this] { return m_pCompletion->Complete(); }); });
    OnCommand(ID_EDIT_TOGGLEBOOKMARK, [this] { m_pBookmarks->Toggle(); });
    OnCommand(ID_EDIT_NEXTBOOKMARK, [this] { beepUnless(m_pBookmarks->Next()); });
    OnCommand(ID_EDIT_PREVBOOKMARK, [this] { beepUnless(m_pBookmarks->Previous()); });
    const auto withText = [this](CCmdUI* pCmdUI) { pCmdUI->Enable(m_view.GetBufferLength() > 0); };
    for (UINT id :
         {ID_EDIT_DELETELINE, ID_EDIT_MOVELINEUP, ID_EDIT_MOVELINEDOWN, ID_EDIT_COMPLETEWORD})
        OnUpdateCommandUI(id, withText);
}

void CEditCommands::addToggle(UINT nID, const std::function<bool()>& isOn,
                              const std::function<void(bool)>& set)
{
    OnCommand(nID, [isOn, set] { set(!isOn()); });
    OnUpdateCommandUI(nID, [isOn](CCmdUI* pCmdUI) {
        pCmdUI->Enable();
        pCmdUI->SetCheck(isOn());
    });
}

void CEditCommands::addViewCommands()
{
    // The zoom belongs to this window alone: the component keeps it with the view, not the text.
    OnCommand(ID_VIEW_ZOOMIN, [this] { m_edit.SendScintilla(Sci::SCI_ZOOMIN); });
    OnCommand(ID_VIEW_ZOOMOUT, [this] { m_edit.SendScintilla(Sci::SCI_ZOOMOUT); });
    OnCommand(ID_VIEW_ZOOMRESET, [this] { m_edit.SendScintilla(Sci::SCI_SETZOOM, 0UL); });
    addToggle(
        ID_VIEW_WHITESPACE,
        [this] { return m_edit.SendScintilla(Sci::SCI_GETVIEWWS) != Sci::SCWS_INVISIBLE; },
        [this](bool on) {
            m_edit.SendScintilla(Sci::SCI_SETVIEWWS,
                                 U(on ? Sci::SCWS_VISIBLEALWAYS : Sci::SCWS_INVISIBLE));
        });
    addToggle(
        ID_VIEW_INDENTGUIDES,
        [this] { return m_edit.SendScintilla(Sci::SCI_GETINDENTATIONGUIDES) != Sci::SC_IV_NONE; },
        [this](bool on) {
            m_edit.SendScintilla(Sci::SCI_SETINDENTATIONGUIDES,
                                 U(on ? Sci::SC_IV_LOOKBOTH : Sci::SC_IV_NONE));
        });
}

QString CEditCommands::PositionText(long nLine, long nColumn)
{
    return AfxLoadString(IDS_POSITION_FORMAT).arg(nLine).arg(nColumn);
}

void CEditCommands::CaretPosition(QsciScintilla& edit, long& nLine, long& nColumn)
{
    const long caret = edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, U(caret));
    const long start = edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, U(line));
    // Counted from the bytes before the caret, which lie before the editor's gap while typing,
    // so no text moves: every byte but the continuation bytes of UTF-8 begins a character. The
    // component's own count walks character by character, milliseconds in a line of a megabyte.
    const auto* bytes = reinterpret_cast<const unsigned char*>(
        edit.SendScintilla(Sci::SCI_GETRANGEPOINTER, U(start), caret - start));
    long characters = 0;
    for (long i = 0; bytes && i < caret - start; ++i)
        characters += !AfxIsUtf8Continuation(char(bytes[i]));
    nLine = line + 1;
    nColumn = characters + 1;
}

bool CEditCommands::isActiveView() const
{
    const CMDIFrameWnd* main = AfxGetMainWnd();
    const CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    return child && child->GetActiveView() == &m_view;
}

void CEditCommands::ShowPosition()
{
    CMDIFrameWnd* main = AfxGetMainWnd();
    auto* bar = main ? qobject_cast<CStatusBar*>(main->GetControlBar(AFX_IDW_STATUS_BAR)) : nullptr;
    if (!bar || !bar->RightPaneLabel(ID_INDICATOR_POSITION) || !isActiveView())
        return;
    long line = 0;
    long column = 0;
    CaretPosition(m_edit, line, column);
    bar->SetRightPaneText(ID_INDICATOR_POSITION, PositionText(line, column));
}
