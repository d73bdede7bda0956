#include "tools/BuildOutputPane.h"

#include "platform/documents/DocManager.h"
#include "platform/documents/Document.h"
#include "platform/editing/EditView.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"
#include "tools/OutputLines.h"
#include "tools/ToolOutput.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace {

// A program may print without end; the pane keeps no more lines than a person would read.
constexpr int kMaxLines = 50000;
// Output that grows while its program runs is appended to while it is this small; the newest
// lines of a larger one are shown anew each time (COutputLines keeps them, not the first).
constexpr qsizetype kMaxStreamBytes = COutputLines::kMaxBytes / 2;

// Gives an empty string when nothing was counted but some line is unexplained, since success can't
// be claimed then; ShowOutput hides the label for it. One error and three warnings give the
// singular error text, a comma, the plural warning text with 3, and a full stop.
QString buildSummary(const CCompilerMessages::Counts& counts)
{
    if (counts.errors == 0 && counts.warnings == 0)
        return counts.unexplained ? QString() : AfxLoadString(IDS_BUILD_SUCCEEDED);
    QStringList parts;
    if (counts.errors > 0)
        parts << (counts.errors == 1 ? AfxLoadString(IDS_ONE_ERROR)
                                     : AfxLoadString(IDS_ERRORS).arg(counts.errors));
    if (counts.warnings > 0)
        parts << (counts.warnings == 1 ? AfxLoadString(IDS_ONE_WARNING)
                                       : AfxLoadString(IDS_WARNINGS).arg(counts.warnings));
    return parts.join(QStringLiteral(", ")) + u'.';
}

// Collected anew for each use, because documents open and close between a run and a jump. Without
// an application or document manager the list is empty, and only the run's folder is left to
// resolve against.
QStringList openDocumentPaths()
{
    QStringList paths;
    if (CWinApp* app = AfxGetApp(); app && app->GetDocManager()) {
        for (const CDocument* doc : app->GetDocManager()->GetDocuments())
            paths << doc->GetPathName();
    }
    return paths;
}

// The caret is shown at once after a jump and stays for a whole blink, as after a typed key.
// The control restarts the blink only for keys and focus: after a jump the caret came up in
// whatever phase the blink was in, drawn or not, and its line was drawn again a fraction of a
// blink later to show or hide it. A change of the period restarts the blink.
void restartCaretBlink(QsciScintilla& edit)
{
    const long period = edit.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD);
    if (period <= 0)
        return;
    edit.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0L);
    edit.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, period);
}

} // namespace

CBuildOutputPane::CBuildOutputPane(QWidget* pParent)
    : QDockWidget(AfxLoadString(IDS_OUTPUT_TITLE), pParent), m_pSummary(new QLabel),
      m_pText(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("BuildOutput"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_pText->setReadOnly(true);
    // Nobody edits the pane: its formats need no history.
    m_pText->setUndoRedoEnabled(false);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pText->viewport()->installEventFilter(this);
    m_pText->installEventFilter(this);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pSummary);
    layout->addWidget(m_pText);
    setWidget(body);

    OnCommand(ID_EDIT_COPY, [this] { m_pText->copy(); });
    OnUpdateCommandUI(ID_EDIT_COPY, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(m_pText->textCursor().hasSelection());
    });
    OnCommand(ID_EDIT_SELECT_ALL, [this] { m_pText->selectAll(); });
    OnUpdateCommandUI(ID_EDIT_SELECT_ALL,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(!m_pText->document()->isEmpty()); });
}

void CBuildOutputPane::useFixedFont()
{
    // The pane starts hidden, and loading the fixed-pitch font for it would cost every start of
    // the workbench a few milliseconds; so the text gets it before it first holds or shows
    // anything.
    if (m_bFixedFont)
        return;
    m_bFixedFont = true;
    m_pText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void CBuildOutputPane::showEvent(QShowEvent* event)
{
    useFixedFont();
    QDockWidget::showEvent(event);
}

bool CBuildOutputPane::HasFocus() const
{
    return m_pText->hasFocus();
}

bool CBuildOutputPane::ShowOutput(const CToolOutput& output, Mode mode)
{
    useFixedFont();
    if (output.m_nStream != 0 && output.m_nStream == m_stream.id && mode == m_stream.mode &&
        output.m_bytes.size() >= m_stream.consumed && output.m_bytes.size() <= kMaxStreamBytes)
        return appendOutput(output);
    return showWhole(output, mode);
}

bool CBuildOutputPane::showWhole(const CToolOutput& output, Mode mode)
{
    // No line so long, nor so many, that showing them would hold up the workbench.
    const COutputLines::Bounded bounded = COutputLines::Split(output.m_bytes);
    QStringList lines = bounded.lines;
    if (bounded.dropped > 0)
        lines.prepend(AfxLoadString(IDS_OUTPUT_DROPPED).arg(bounded.dropped));
    const bool cut = output.m_bCut || lines.size() > kMaxLines;
    if (lines.size() > kMaxLines)
        lines.resize(kMaxLines);
    m_lines = lines;
    m_parsed = CCompilerMessages::Parse(lines);
    m_mode = mode;
    showSummary();
    if (cut)
        lines << AfxLoadString(IDS_OUTPUT_CUT);
    // The caret last stood on a marked line; new text must not take over its format.
    m_pText->setCurrentCharFormat(QTextCharFormat());
    m_pText->setPlainText(lines.join(u'\n'));
    m_stream = Stream();
    if (output.m_nStream != 0 && bounded.dropped == 0 && output.m_bytes.size() <= kMaxStreamBytes) {
        m_stream.id = output.m_nStream;
        m_stream.mode = mode;
        m_stream.consumed = output.m_bytes.lastIndexOf('\n') + 1;
        m_stream.partial = output.m_bytes.size() > m_stream.consumed;
        m_stream.closed = cut;
    }
    setMessages(m_parsed, output.m_strFolder);
    return !lines.isEmpty();
}

bool CBuildOutputPane::appendOutput(const CToolOutput& output)
{
    if (m_stream.closed)
        return true;
    const QByteArray& bytes = output.m_bytes;
    const qsizetype consumed = bytes.lastIndexOf('\n') + 1;
    const qsizetype complete = m_lines.size() - (m_stream.partial ? 1 : 0);
    QStringList added;
    for (qsizetype at = m_stream.consumed; at < consumed;) {
        const qsizetype end = bytes.indexOf('\n', at);
        added << COutputLines::Line(bytes.constData() + at, end - at);
        at = end + 1;
    }
    const bool partial = bytes.size() > consumed;
    if (partial)
        added << COutputLines::Line(bytes.constData() + consumed, bytes.size() - consumed);
    if (consumed == m_stream.consumed && partial == m_stream.partial && !output.m_bCut &&
        (!partial || added.constLast() == m_lines.constLast()))
        return !m_lines.isEmpty();
    bool cut = output.m_bCut;
    if (complete + added.size() > kMaxLines) {
        added.resize(kMaxLines - complete);
        cut = true;
    }
    // The messages that the new lines may change: one whose notes may go on, or whose caret
    // line had not come yet, is read again with what followed it.
    int restart = std::max(0, int(complete) - 2);
    while (!m_parsed.isEmpty() && m_parsed.constLast().lastLine >= restart) {
        restart = std::min(restart, m_parsed.constLast().firstLine);
        m_parsed.removeLast();
    }
    while (!m_messages.isEmpty() && m_messages.constLast().firstLine >= restart) {
        m_messages.removeLast();
        m_paths.removeLast();
    }

    QTextDocument* document = m_pText->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (m_stream.partial) {
        // The last line had no line feed yet: it comes again with what followed it.
        const QTextBlock last = document->lastBlock();
        cursor.setPosition(last.blockNumber() > 0 ? last.position() - 1 : 0);
        cursor.setPosition(document->characterCount() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_lines.removeLast();
    }
    // The lines read again lose their links; those still messages get them back below.
    if (restart < complete) {
        cursor.setPosition(document->findBlockByNumber(restart).position());
        cursor.setPosition(document->characterCount() - 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(QTextCharFormat());
    }
    cursor.setPosition(document->characterCount() - 1);
    cursor.setCharFormat(QTextCharFormat());
    QStringList text = added;
    if (cut)
        text << AfxLoadString(IDS_OUTPUT_CUT);
    if (!text.isEmpty())
        cursor.insertText((m_lines.isEmpty() ? QString() : QStringLiteral("\n")) +
                          text.join(u'\n'));
    m_lines += added;
    const QList<CCompilerMessages::Message> parsed = CCompilerMessages::Parse(m_lines, restart);
    m_parsed += parsed;
    appendMessages(parsed);
    cursor.endEditBlock();

    showSummary();
    m_stream.consumed = consumed;
    m_stream.partial = partial && !cut;
    m_stream.closed = cut;
    if (m_nCurrent >= m_messages.size())
        m_nCurrent = -1;
    selectCurrent();
    return !m_lines.isEmpty() || cut;
}

void CBuildOutputPane::showSummary()
{
    if (m_mode == Mode::Build)
        m_pSummary->setText(buildSummary(CCompilerMessages::Count(m_lines, m_parsed)));
    else
        m_pSummary->setText(AfxLoadString(m_lines.isEmpty() ? IDS_RUN_NO_OUTPUT : IDS_RUN_OUTPUT));
    m_pSummary->setVisible(!m_pSummary->text().isEmpty());
}

QString CBuildOutputPane::GetSummary() const
{
    return m_pSummary->text();
}

QString CBuildOutputPane::GetText() const
{
    return m_pText->toPlainText();
}

void CBuildOutputPane::setMessages(const QList<CCompilerMessages::Message>& messages,
                                   const QString& folder)
{
    m_messages.clear();
    m_paths.clear();
    m_resolved.clear();
    m_nCurrent = -1;
    m_strFolder = folder;
    appendMessages(messages);
    selectCurrent();
}

void CBuildOutputPane::appendMessages(const QList<CCompilerMessages::Message>& messages)
{
    const QStringList openPaths = messages.isEmpty() ? QStringList() : openDocumentPaths();
    const qsizetype first = m_messages.size();
    // A flood of messages names few files; each is looked up on disk once.
    for (const CCompilerMessages::Message& message : messages) {
        const QString key = QString::number(int(message.kind)) + u'|' + message.package + u'|' +
                            message.file + u'|' + QString::number(message.line > 0);
        auto it = m_resolved.find(key);
        if (it == m_resolved.end())
            it = m_resolved.insert(key,
                                   CCompilerMessages::ResolveFile(message, m_strFolder, openPaths));
        const QString& path = *it;
        if (path.isEmpty())
            continue;
        m_messages << message;
        m_paths << path;
    }
    markMessages(first);
}

void CBuildOutputPane::markMessages(qsizetype nFrom)
{
    // The first line of each message looks like a link: that is where a double-click goes. All
    // of them go in as one change, which the text's layout takes as one: a change of a single
    // line lays that line out at once, and a cursor moved to a line's end lays it out to find
    // it, so marking them one by one laid out every line of the output.
    QTextCharFormat link;
    link.setFontUnderline(true);
    QTextDocument* document = m_pText->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (qsizetype i = nFrom; i < m_messages.size(); ++i) {
        const QTextBlock block = document->findBlockByNumber(m_messages[i].firstLine);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(link);
    }
    cursor.endEditBlock();
}

void CBuildOutputPane::BeginSearch(const QString& summary, const QString& folder)
{
    useFixedFont();
    SetSummary(summary);
    m_pText->setCurrentCharFormat(QTextCharFormat());
    m_pText->clear();
    m_nSearchLines = 0;
    m_lines.clear();
    m_parsed.clear();
    m_stream = Stream();
    setMessages({}, folder);
}

void CBuildOutputPane::AppendHits(const QStringList& lines,
                                  const QList<CCompilerMessages::Message>& messages,
                                  const QStringList& paths)
{
    if (lines.isEmpty())
        return;
    // A batch goes in at the end, where the caret is not: the links keep their own format.
    QTextCursor end(m_pText->document());
    end.movePosition(QTextCursor::End);
    end.setCharFormat(QTextCharFormat());
    end.insertText((m_nSearchLines > 0 ? QStringLiteral("\n") : QString()) + lines.join(u'\n'));
    const qsizetype first = m_messages.size();
    for (qsizetype i = 0; i < messages.size(); ++i) {
        CCompilerMessages::Message message = messages[i];
        message.firstLine = message.lastLine = m_nSearchLines + message.firstLine;
        m_messages << message;
        m_paths << paths[i];
    }
    markMessages(first);
    m_nSearchLines += int(lines.size());
}

void CBuildOutputPane::SetSummary(const QString& summary)
{
    m_pSummary->setText(summary);
    m_pSummary->setVisible(!summary.isEmpty());
}

void CBuildOutputPane::selectCurrent()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (m_nCurrent >= 0) {
        QTextEdit::ExtraSelection current;
        current.cursor =
            QTextCursor(m_pText->document()->findBlockByNumber(m_messages[m_nCurrent].firstLine));
        current.format.setBackground(palette().highlight());
        current.format.setForeground(palette().highlightedText());
        current.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections << current;
    }
    m_pText->setExtraSelections(selections);
}

void CBuildOutputPane::NextMessage()
{
    // From -1 this gives 0, the first message; with three messages, 2 leads back to 0.
    if (!m_messages.isEmpty())
        GoToMessage((m_nCurrent + 1) % int(m_messages.size()));
}

void CBuildOutputPane::PrevMessage()
{
    // Both -1 (nothing visited yet) and 0 lead to the last message.
    if (!m_messages.isEmpty())
        GoToMessage(m_nCurrent <= 0 ? int(m_messages.size()) - 1 : m_nCurrent - 1);
}

void CBuildOutputPane::GoToMessage(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_messages.size())
        return;
    m_nCurrent = nIndex;
    if (isHidden())
        show();
    selectCurrent();
    const CCompilerMessages::Message& message = m_messages[nIndex];
    m_pText->setTextCursor(QTextCursor(m_pText->document()->findBlockByNumber(message.firstLine)));
    m_pText->ensureCursorVisible();
    // Looked at again: since the run, the file may have been replaced by a link elsewhere.
    const QString path = CCompilerMessages::ResolveFile(message, m_strFolder, openDocumentPaths());
    if (!path.isEmpty())
        openAt(path, message.line, message.column);
}

// The whole span counts, not just the underlined line: a double-click on the source line, caret
// line or a note finds its diagnostic too. Gives -1 for a line outside every kept message.
int CBuildOutputPane::messageAtLine(int nLine) const
{
    for (int i = 0; i < m_messages.size(); ++i) {
        if (nLine >= m_messages[i].firstLine && nLine <= m_messages[i].lastLine)
            return i;
    }
    return -1;
}

bool CBuildOutputPane::eventFilter(QObject* watched, QEvent* event)
{
    int line = -1;
    if (watched == m_pText->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        line = m_pText->cursorForPosition(mouse->position().toPoint()).blockNumber();
    } else if (watched == m_pText && event->type() == QEvent::KeyPress) {
        // Enter on a line of the pane does what a double-click there does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            line = m_pText->textCursor().blockNumber();
    }
    // Events that hit no message fall through to the default handling, so a double-click on
    // ordinary output still selects a word.
    if (const int index = line >= 0 ? messageAtLine(line) : -1; index >= 0) {
        GoToMessage(index);
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void CBuildOutputPane::openAt(const QString& path, int nLine, int nColumn)
{
    CWinApp* app = AfxGetApp();
    CDocument* doc = app ? app->OpenDocumentFile(path) : nullptr;
    if (!doc)
        return;
    // The window the document came up in; the first view when another window is in front.
    CView* view = doc->GetFirstView();
    if (CMDIFrameWnd* main = AfxGetMainWnd()) {
        if (CMDIChildWnd* active = main->MDIGetActive();
            active && active->GetActiveView() && active->GetActiveView()->GetDocument() == doc)
            view = active->GetActiveView();
    }
    auto* editView = dynamic_cast<CEditView*>(view);
    if (!editView)
        return;
    QsciScintilla& edit = editView->GetEditCtrl();
    const long lastLine = edit.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    const long line = qBound(0L, long(nLine) - 1, lastLine);
    const long start = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = edit.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    // The column counts characters, and a character may take more than one byte. Without a
    // column (a stack frame names none) the caret goes where the line's text begins.
    long position = edit.SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line);
    if (nColumn == 1)
        position = start;
    if (nColumn > 1) {
        position =
            edit.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start, long(nColumn - 1));
        if (position <= 0 || position > end)
            position = end;
    }
    edit.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
    edit.setFocus();
    restartCaretBlink(edit);
}
