#include "platform/editing/EditCtrl.h"

#include "platform/editing/ClipboardBytes.h"
#include "platform/editing/LineEnds.h"
#include "platform/editing/TextSearch.h"
#include "platform/files/ByteString.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <Qsci/qscilexer.h>

#include <algorithm>
#include <cmath>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

CEditCtrl::CEditCtrl(QWidget* pParent) : QsciScintilla(pParent)
{
    connect(this, &QsciScintilla::linesChanged, this, &CEditCtrl::updateLineNumberWidth);
    // The component's own handler counts the caret's column from the start of its line at every
    // move, for cursorPositionChanged, which in a line of a megabyte costs milliseconds a key;
    // this one does the same brace matching and counts only while the signal has a listener.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &CEditCtrl::updateUi);
    // Zoomed numbers need a margin of their zoomed width.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        m_nNumberDigits = 0;
        updateLineNumberWidth();
    });
}

void CEditCtrl::updateUi()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (caret != m_nLastCaret) {
        m_nLastCaret = caret;
        if (isSignalConnected(QMetaMethod::fromSignal(&QsciScintilla::cursorPositionChanged))) {
            const auto pos = static_cast<unsigned long>(caret);
            emit cursorPositionChanged(int(SendScintilla(SCI_LINEFROMPOSITION, pos)),
                                       int(SendScintilla(SCI_GETCOLUMN, pos)));
        }
    }
    if (braceMatching() != NoBraceMatch)
        matchBraces();
}

void CEditCtrl::matchBraces()
{
    long brace = -1;
    long other = -1;
    findMatchingBrace(brace, other, braceMatching());
    if (brace >= 0 && other < 0) {
        SendScintilla(SCI_BRACEBADLIGHT, static_cast<unsigned long>(brace));
        SendScintilla(SCI_SETHIGHLIGHTGUIDE, 0UL);
        return;
    }
    SendScintilla(SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(brace), other);
    // The indentation guide of the pair, at the column of the brace further left. Counting the
    // columns walks each brace's line from its start, so it is left out while no guide shows.
    if (SendScintilla(SCI_GETINDENTATIONGUIDES) == SC_IV_NONE)
        return;
    const long column = std::min(SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(brace)),
                                 SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(other)));
    SendScintilla(SCI_SETHIGHLIGHTGUIDE, static_cast<unsigned long>(column));
}

void CEditCtrl::SetTextFont(const QFont& font)
{
    m_textFont = font;
    if (QsciLexer* pLexer = lexer()) {
        pLexer->setDefaultFont(font);
        // The lexer tells the control of each style's new font.
        pLexer->setFont(font, -1);
    } else {
        setFont(font);
    }
    // The styles the control keeps for itself: the default, the line numbers, matched and
    // unmatched braces, the markers of control characters and of bytes that are not UTF-8.
    for (int style = STYLE_DEFAULT; style <= STYLE_LASTPREDEFINED; ++style)
        setStyleFont(style, font);
    m_nNumberDigits = 0;
    updateLineNumberWidth();
    setTextGap(font);
}

void CEditCtrl::setTextGap(const QFont& font)
{
    // The numbers stand flush right in their margin; half a blank keeps them off the text.
    const int blank = QFontMetrics(DrawnFont(font)).horizontalAdvance(QLatin1Char(' '));
    SendScintilla(SCI_SETMARGINLEFT, 0UL, long(std::max(3, blank / 2)));
}

void CEditCtrl::SetTextLexer(QsciLexer* pLexer)
{
    setLexer(pLexer);
    // Gives the lexer, now attached, the font of the text in every style.
    SetTextFont(m_textFont);
}

void CEditCtrl::setLexer(QsciLexer* pLexer)
{
    struct Colours {
        long fore;
        long back;
    };
    constexpr int kFirst = STYLE_DEFAULT + 1;
    Colours kept[STYLE_LASTPREDEFINED - STYLE_DEFAULT];
    for (int style = kFirst; style <= STYLE_LASTPREDEFINED; ++style) {
        const auto arg = static_cast<unsigned long>(style);
        kept[style - kFirst] = {SendScintilla(SCI_STYLEGETFORE, arg),
                                SendScintilla(SCI_STYLEGETBACK, arg)};
    }
    QsciScintilla::setLexer(pLexer);
    for (int style = kFirst; style <= STYLE_LASTPREDEFINED; ++style) {
        const auto arg = static_cast<unsigned long>(style);
        SendScintilla(SCI_STYLESETFORE, arg, kept[style - kFirst].fore);
        SendScintilla(SCI_STYLESETBACK, arg, kept[style - kFirst].back);
    }
}

void CEditCtrl::setStyleFont(int nStyle, const QFont& font)
{
    const auto style = static_cast<unsigned long>(nStyle);
    SendScintilla(SCI_STYLESETFONT, style, font.family().toUtf8().constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, style, sizeInHundredths(font));
    SendScintilla(SCI_STYLESETWEIGHT, style, long(font.weight()));
    SendScintilla(SCI_STYLESETITALIC, style, long(font.italic()));
}

long CEditCtrl::sizeInHundredths(const QFont& font) const
{
    qreal points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() * 72.0 / std::max(1, logicalDpiY());
    return std::lround(points * int(SC_FONT_SIZE_MULTIPLIER));
}

QFont CEditCtrl::DrawnFont(const QFont& font) const
{
    QFont drawn;
    drawn.setFamily(font.family());
    drawn.setPointSizeF(qreal(sizeInHundredths(font)) / int(SC_FONT_SIZE_MULTIPLIER));
    drawn.setWeight(font.weight());
    drawn.setItalic(font.italic());
    return drawn;
}

void CEditCtrl::ShowLineNumbers(bool bShow)
{
    m_bLineNumbers = bShow;
    setMarginType(0, NumberMargin);
    m_nNumberDigits = 0;
    updateLineNumberWidth();
}

void CEditCtrl::updateLineNumberWidth()
{
    if (!m_bLineNumbers) {
        setMarginWidth(0, 0);
        return;
    }
    const int digits = int(QString::number(std::max(1, lines())).size());
    if (digits == m_nNumberDigits)
        return;
    m_nNumberDigits = digits;
    // One digit more than the highest number needs: a gap before the text.
    setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

qsizetype CEditCtrl::CutPoint(const QByteArray& bytes, qsizetype nKeep)
{
    if (nKeep >= bytes.size())
        return bytes.size();
    if (nKeep > 0 && bytes[nKeep - 1] == '\r' && bytes[nKeep] == '\n')
        return nKeep - 1;
    return AfxUtf8CutPoint(bytes, nKeep);
}

void CEditCtrl::paintEvent(QPaintEvent* event)
{
    // The component repaints a line from one pixel left of the text, in the gap before it where a
    // glyph may overhang, and a paint that reaches into the gap paints every margin of its lines:
    // a line number shaped, measured and drawn, the bookmark and fold columns, all clipped away
    // but for that one column of the gap. A blink of the caret does it twice a second. Where the
    // column can only hold the gap's colour, the component is left to paint the text alone.
    const QRect rect = event->rect();
    const long gap = SendScintilla(SCI_GETMARGINLEFT);
    long textStart = gap;
    for (int margin = 0, count = margins(); margin < count; ++margin)
        textStart += marginWidth(margin);
    bool belowText = false;
    if (gap <= 0 || rect.left() != textStart - 1 || rect.width() < 2 ||
        !isGapColumnPlain(rect, belowText)) {
        QsciScintilla::paintEvent(event);
        return;
    }
    const QRect column(rect.left(), rect.top(), 1, rect.height());
    // The component fills the column beside each line of text itself, with the text's
    // background; below the text it leaves the column to the margins' painter.
    if (belowText) {
        const long back =
            SendScintilla(SCI_STYLEGETBACK, static_cast<unsigned long>(STYLE_DEFAULT));
        QPainter painter(viewport());
        painter.fillRect(
            column, QColor(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF)));
    }
    // A blink asks for one rectangle, which needs no region arithmetic.
    if (event->region().rectCount() == 1) {
        QPaintEvent text(rect.adjusted(1, 0, 0, 0));
        QsciScintilla::paintEvent(&text);
        return;
    }
    QPaintEvent text(event->region().subtracted(column));
    QsciScintilla::paintEvent(&text);
}

bool CEditCtrl::isGapColumnPlain(const QRect& rect, bool& belowText) const
{
    // Scrolled sideways, the gap shows part of the text.
    if (SendScintilla(SCI_GETXOFFSET) != 0)
        return false;
    const long height = SendScintilla(SCI_TEXTHEIGHT, 0UL);
    if (height <= 0)
        return false;
    const long firstShown = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long length = SendScintilla(SCI_GETLENGTH);
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    // The rows the text takes on the screen, folded lines left out and wrapped ones counted.
    const long shownRows = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lines));
    belowText = false;
    for (long row = std::max(0, rect.top()) / height; row <= rect.bottom() / height; ++row) {
        if (firstShown + row >= shownRows) {
            belowText = true;
            continue;
        }
        const long line =
            SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown + row));
        if (line >= lines)
            continue;
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        if (start >= length)
            continue;
        const char first = char(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(start)));
        if (first != ' ' && first != '\t' && first != '\r' && first != '\n')
            return false;
    }
    return true;
}

void CEditCtrl::keyPressEvent(QKeyEvent* event)
{
    if (isMenuKey(event)) {
        event->ignore();
        return;
    }
    if (isUntypedChord(event)) {
        QKeyEvent chord(event->type(), event->key(), event->modifiers(), QString(),
                        event->isAutoRepeat(), ushort(event->count()));
        QsciScintilla::keyPressEvent(&chord);
        event->setAccepted(chord.isAccepted());
        return;
    }
    if (typeOutsideTheBasicPlane(event) || breakLineWithIndent(event) || insertTab(event))
        return;
    QsciScintilla::keyPressEvent(event);
}

bool CEditCtrl::isUntypedChord(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    return (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && !event->text().isEmpty() &&
           event->text().front().isPrint();
}

bool CEditCtrl::insertTab(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() != Qt::Key_Tab || mods != Qt::NoModifier || isListActive() ||
        SendScintilla(SCI_GETSELECTIONS) != 1 || !SendScintilla(SCI_GETSELECTIONEMPTY))
        return false;
    SendScintilla(SCI_REPLACESEL, "\t");
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

bool CEditCtrl::isMenuKey(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event->text().isEmpty() &&
           event->text().front().isPrint();
}

bool CEditCtrl::typeOutsideTheBasicPlane(const QKeyEvent* event)
{
    // The component takes a key's text only when its first unit is printable, which a
    // character beyond the basic plane (a surrogate pair) never is; it takes such text from an
    // input method, so it gets it that way.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || event->text().isEmpty() ||
        !event->text().front().isHighSurrogate())
        return false;
    QInputMethodEvent commit;
    commit.setCommitString(event->text());
    inputMethodEvent(&commit);
    return true;
}

bool CEditCtrl::breakLineWithIndent(const QKeyEvent* event)
{
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (!isEnter || mods != Qt::NoModifier || isListActive() ||
        SendScintilla(SCI_GETSELECTIONS) != 1 || SendScintilla(SCI_SELECTIONISRECTANGLE))
        return false;
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long lineStart =
        SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, start));
    // Read a byte at a time: a pointer to the whole text would move the editor's gap, which
    // costs a copy of everything after the caret at every Enter.
    QByteArray lineBreak = AfxEolBytes(int(SendScintilla(SCI_GETEOLMODE)));
    for (long i = lineStart; i < start; ++i) {
        const char c = char(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(i)));
        if (!isBlank(c))
            break;
        lineBreak.append(c);
    }
    // One insertion: the limit lets all of it in or none, and one undo takes it back.
    SendScintilla(SCI_REPLACESEL, lineBreak.constData());
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

QByteArray CEditCtrl::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    const QByteArray bytes = pastedBytes(source, rectangular);
    if (rectangular)
        return bytes;
    const long selection =
        SendScintilla(SCI_GETSELECTIONEND) - SendScintilla(SCI_GETSELECTIONSTART);
    const long room = AfxTextRoom(this) + selection;
    if (bytes.size() <= room)
        return bytes;
    return bytes.left(CutPoint(bytes, qsizetype(std::max(room, 0L))));
}

QByteArray CEditCtrl::pastedBytes(const QMimeData* source, bool& rectangular) const
{
    QByteArray bytes = QsciScintilla::fromMimeData(source, rectangular);
    if (rectangular)
        return bytes;
    // Text copied here comes back as it was, every line end included, so a cut and a paste
    // leave the file as it was.
    if (const std::optional<QByteArray> exact = AfxExactBytes(source))
        return *exact;
    return AfxWithLineEnds(bytes, int(SendScintilla(SCI_GETEOLMODE)));
}

QMimeData* CEditCtrl::toMimeData(const QByteArray& text, bool rectangular) const
{
    QMimeData* data = QsciScintilla::toMimeData(text, rectangular);
    if (!rectangular)
        AfxPutExactBytes(data, exactSelection(text));
    return data;
}

QByteArray CEditCtrl::exactSelection(const QByteArray& copied) const
{
    if (SendScintilla(SCI_GETSELECTIONS) != 1 || !copied.contains(' '))
        return copied;
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long length = SendScintilla(SCI_GETSELECTIONEND) - start;
    if (length != copied.size())
        return copied;
    const auto* range = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), length));
    const QByteArray selected(range, length);
    for (qsizetype i = 0; i < length; ++i) {
        if (selected[i] != copied[i] && !(selected[i] == '\0' && copied[i] == ' '))
            return copied;
    }
    return selected;
}

void CEditCtrl::paste()
{
    const QMimeData* source = QApplication::clipboard()->mimeData();
    bool rectangular = false;
    const QByteArray bytes = source ? fromMimeData(source, rectangular) : QByteArray();
    // The component's own paste serves a rectangle and several selections; it would also give
    // our exact bytes new line ends.
    if (rectangular || SendScintilla(SCI_GETSELECTIONS) != 1 ||
        SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        QsciScintilla::paste();
        return;
    }
    if (bytes.isEmpty())
        return;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_TARGETFROMSELECTION);
    // With its length given, NUL bytes go in too.
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(SendScintilla(SCI_GETTARGETEND)));
    SendScintilla(SCI_ENDUNDOACTION);
}
