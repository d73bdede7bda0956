#include "editor/JavaAnnotations.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

static_assert(CJavaAnnotations::kIndicator >= Sci::INDIC_CONTAINER &&
              CJavaAnnotations::kIndicator < Sci::INDIC_IME);

// Any byte of a multi-byte UTF-8 character counts as a letter: Java names may hold letters of
// any script, and no operator or blank is ever such a byte.
bool isNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}

bool isNamePart(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

// Where an '@' is text, not code: comments (Javadoc tags among them), strings and character
// literals, and whatever else the lexer takes for a literal.
bool isTextStyle(int style)
{
    switch (style & 0x3F) { // without the lexer's "inactive" bit
    case QsciLexerCPP::Comment:
    case QsciLexerCPP::CommentLine:
    case QsciLexerCPP::CommentDoc:
    case QsciLexerCPP::CommentLineDoc:
    case QsciLexerCPP::CommentDocKeyword:
    case QsciLexerCPP::CommentDocKeywordError:
    case QsciLexerCPP::PreProcessorComment:
    case QsciLexerCPP::PreProcessorCommentLineDoc:
    case QsciLexerCPP::TaskMarker:
    case QsciLexerCPP::DoubleQuotedString:
    case QsciLexerCPP::SingleQuotedString:
    case QsciLexerCPP::UnclosedString:
    case QsciLexerCPP::VerbatimString:
    case QsciLexerCPP::RawString:
    case QsciLexerCPP::TripleQuotedVerbatimString:
    case QsciLexerCPP::HashQuotedString:
    case QsciLexerCPP::Regex:
    case QsciLexerCPP::EscapeSequence:
    case QsciLexerCPP::UserLiteral:
        return true;
    default:
        return false;
    }
}

using Ranges = std::vector<std::pair<long, long>>; // [start, end) in bytes

// The annotations in bytes [0, size) of a line that starts at byte lineStart: '@' and a name,
// then any number of '.' and a name. What follows (the arguments) keeps the lexer's colours.
template <typename IsCode>
Ranges annotationsIn(const QByteArray& bytes, long lineStart, IsCode isCode)
{
    Ranges found;
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (at(i) != '@' || i + 1 >= size || !isNameStart(at(i + 1)))
            continue;
        // "a@b" is no annotation, whatever it is.
        if (i > 0 && isNamePart(at(i - 1)))
            continue;
        if (!isCode(lineStart + i))
            continue;
        qsizetype end = i + 1;
        for (;;) {
            while (end < size && isNamePart(at(end)))
                ++end;
            if (end + 1 < size && at(end) == '.' && isNameStart(at(end + 1)))
                ++end;
            else
                break;
        }
        found.emplace_back(lineStart + i, lineStart + end);
        i = end - 1;
    }
    return found;
}

// The inline Javadoc tags ("{@link", "{@code") in a line: the lexer takes a tag only after a
// blank or a '*', so these are laid over in the colour of its doc keywords.
template <typename IsDocComment>
Ranges inlineTagsIn(const QByteArray& bytes, long lineStart, IsDocComment isDocComment)
{
    Ranges found;
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const qsizetype size = bytes.size();
    for (qsizetype i = 1; i + 1 < size; ++i) {
        if (at(i) != '@' || at(i - 1) != '{' || !isNameStart(at(i + 1)) ||
            !isDocComment(lineStart + i))
            continue;
        qsizetype end = i + 1;
        while (end < size && isNamePart(at(end)))
            ++end;
        found.emplace_back(lineStart + i, lineStart + end);
        i = end - 1;
    }
    return found;
}

} // namespace

CJavaAnnotations::CJavaAnnotations(QsciScintilla& edit, const QColor& colour,
                                   const QColor& inlineTagColour)
    : QObject(&edit), m_edit(edit)
{
    for (const auto& [indicator, fore] :
         {std::pair{kIndicator, colour}, std::pair{kInlineTagIndicator, inlineTagColour}}) {
        const auto number = static_cast<unsigned long>(indicator);
        m_edit.SendScintilla(Sci::SCI_INDICSETSTYLE, number, long(Sci::INDIC_TEXTFORE));
        m_edit.SendScintilla(Sci::SCI_INDICSETFORE, number, fore);
    }
    // A paint follows every change of the text, its styles, the lines shown and the window's
    // size, and comes after the lexer has styled what it shows. It also follows each blink of
    // the caret and the indicator's own changes, which move nothing a scan reads.
    connect(&m_edit, &QsciScintillaBase::SCN_PAINTED, this, &CJavaAnnotations::scheduleRefresh);
    connect(&m_edit, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int, int, int, int, int, int, int) {
                if (type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE |
                            Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                    ++m_nTextChanges;
            });
}

CJavaAnnotations::Seen CJavaAnnotations::seenNow() const
{
    Seen seen;
    seen.nDocument = m_edit.SendScintilla(Sci::SCI_GETDOCPOINTER);
    seen.pLexer = m_edit.lexer();
    seen.nTextChanges = m_nTextChanges;
    seen.nFirstShown = m_edit.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                            m_edit.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
    seen.nShown = m_edit.SendScintilla(Sci::SCI_LINESONSCREEN);
    seen.nLines = m_edit.SendScintilla(Sci::SCI_GETLINECOUNT);
    seen.nEndStyled = m_edit.SendScintilla(Sci::SCI_GETENDSTYLED);
    return seen;
}

void CJavaAnnotations::scheduleRefresh()
{
    // Not from inside the paint: setting the indicator asks for a paint of its own, which finds
    // nothing left to change.
    if (m_bRefreshPending || seenNow() == m_scanned)
        return;
    m_bRefreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bRefreshPending = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

void CJavaAnnotations::Refresh()
{
    m_scanned = seenNow();
    const long first = std::max(0L, m_scanned.nFirstShown - kExtraLines);
    const long last =
        std::min(m_scanned.nLines, m_scanned.nFirstShown + m_scanned.nShown + 1 + kExtraLines);
    // Past this point the lexer has not styled the text yet; the paint after it has comes here
    // again.
    for (long line = first; line < last; ++line)
        refreshLine(line, m_scanned.nEndStyled);
}

bool CJavaAnnotations::isCodeAt(long pos) const
{
    return !isTextStyle(
        int(m_edit.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))));
}

void CJavaAnnotations::refreshLine(long line, long endStyled)
{
    const auto lineArg = static_cast<unsigned long>(line);
    const long start = m_edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, lineArg);
    const long end = std::min({m_edit.SendScintilla(Sci::SCI_GETLINEENDPOSITION, lineArg),
                               start + kBytesPerLine, endStyled});
    if (end <= start)
        return;
    // Copied out: a pointer into the text would move the editor's gap, which costs a copy of
    // everything after the caret.
    QByteArray bytes(end - start + 1, '\0');
    m_edit.SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    applyIndicator(kIndicator, start, end,
                   annotationsIn(bytes, start, [this](long pos) { return isCodeAt(pos); }));
    applyIndicator(kInlineTagIndicator, start, end,
                   inlineTagsIn(bytes, start, [this](long pos) { return isDocCommentAt(pos); }));
}

bool CJavaAnnotations::isDocCommentAt(long pos) const
{
    const long style = m_edit.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos));
    return (style & 0x3F) == QsciLexerCPP::CommentDoc;
}

void CJavaAnnotations::applyIndicator(int nIndicator, long start, long end,
                                      const std::vector<std::pair<long, long>>& wanted)
{
    Ranges present;
    const auto indicator = static_cast<unsigned long>(nIndicator);
    for (long pos = start; pos < end;) {
        const long runEnd =
            std::min(end, m_edit.SendScintilla(Sci::SCI_INDICATOREND, indicator, pos));
        if (m_edit.SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, pos) != 0)
            present.emplace_back(pos, runEnd);
        if (runEnd <= pos)
            break;
        pos = runEnd;
    }
    // Each change of the indicator repaints its bytes, so a line that is right stays untouched.
    if (present == wanted)
        return;
    m_edit.SendScintilla(Sci::SCI_SETINDICATORCURRENT, indicator);
    m_edit.SendScintilla(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start),
                         end - start);
    for (const auto& [from, to] : wanted)
        m_edit.SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from),
                             to - from);
}
