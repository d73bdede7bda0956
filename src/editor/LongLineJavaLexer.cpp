#include "editor/LongLineJavaLexer.h"

#include "platform/files/Utf8Sequence.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Bytes read at first around a change; a token or a run longer than this reads more.
constexpr long kFirstWindow = 1024;

// The style of the token, whether cut into characters or not.
int baseStyle(int style)
{
    return style & ~CLongLineJavaLexer::kTwinBit;
}

// The code point that starts at `at`, or -1 where its bytes are not UTF-8 (each such byte is
// a character of its own, as the control shows it).
char32_t codePointAt(QByteArrayView bytes, qsizetype at, qsizetype* length)
{
    char32_t code = 0;
    const int n = AfxUtf8SequenceAt(bytes.data() + at, bytes.size() - at, code);
    *length = n > 0 ? n : 1;
    return n > 0 ? code : char32_t(-1);
}

// Marks drawn on the character before them, which must be measured and drawn with it.
bool combinesWithPrevious(char32_t code)
{
    return (code >= 0x300 && code <= 0x36F) || (code >= 0x1AB0 && code <= 0x1AFF) ||
           (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF) ||
           (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xFE20 && code <= 0xFE2F) ||
           code == 0x200D || (code >= 0xE0100 && code <= 0xE01EF);
}

} // namespace

CLongLineJavaLexer::CLongLineJavaLexer(QObject* parent)
    : QsciLexerCustom(parent), m_styler(m_model.keywords(1))
{
}

CLongLineJavaLexer::~CLongLineJavaLexer() = default;

const char* CLongLineJavaLexer::language() const
{
    return m_model.language();
}

QString CLongLineJavaLexer::description(int style) const
{
    return m_model.description(baseStyle(style));
}

int CLongLineJavaLexer::braceStyle() const
{
    return m_model.braceStyle();
}

const char* CLongLineJavaLexer::wordCharacters() const
{
    return m_model.wordCharacters();
}

QStringList CLongLineJavaLexer::autoCompletionWordSeparators() const
{
    return m_model.autoCompletionWordSeparators();
}

const char* CLongLineJavaLexer::blockStart(int* style) const
{
    return m_model.blockStart(style);
}

const char* CLongLineJavaLexer::blockEnd(int* style) const
{
    return m_model.blockEnd(style);
}

const char* CLongLineJavaLexer::blockStartKeyword(int* style) const
{
    return m_model.blockStartKeyword(style);
}

QColor CLongLineJavaLexer::defaultColor(int style) const
{
    return m_model.defaultColor(baseStyle(style));
}

bool CLongLineJavaLexer::defaultEolFill(int style) const
{
    return m_model.defaultEolFill(baseStyle(style));
}

QFont CLongLineJavaLexer::defaultFont(int style) const
{
    return m_model.defaultFont(baseStyle(style));
}

QColor CLongLineJavaLexer::defaultPaper(int style) const
{
    return m_model.defaultPaper(baseStyle(style));
}

void CLongLineJavaLexer::AppendTokenStyles(std::vector<char>& styles, QByteArrayView bytes,
                                           qsizetype at, qsizetype end, int style)
{
    const size_t first = styles.size();
    styles.resize(first + size_t(end - at), char(style));
    if (end - at < kCutLength)
        return;
    char* out = styles.data() + first - at;
    const char styles2[2] = {char(style), char(style | kTwinBit)};
    int twin = 1;
    bool joined = false; // the last character was a joiner, so the next one goes with it
    for (qsizetype pos = at; pos < end;) {
        // Plain ASCII, most of any text, is one character a byte.
        if (static_cast<unsigned char>(bytes[pos]) < 0x80 && !joined) {
            twin ^= 1;
            out[pos++] = styles2[twin];
            continue;
        }
        qsizetype length = 1;
        const char32_t code = codePointAt(bytes, pos, &length);
        length = std::min(length, end - pos);
        if (pos == at || (!joined && !combinesWithPrevious(code)))
            twin ^= 1;
        joined = code == 0x200D;
        for (const qsizetype next = pos + length; pos < next; ++pos)
            out[pos] = styles2[twin];
    }
}

long CLongLineJavaLexer::send(unsigned msg, unsigned long w, long l) const
{
    return editor()->SendScintilla(msg, w, l);
}

QByteArray CLongLineJavaLexer::styledText(long from, long to) const
{
    // Two bytes for each position and two zero bytes at the end.
    QByteArray styled(2 * (to - from) + 2, '\0');
    editor()->SendScintilla(Sci::SCI_GETSTYLEDTEXT, from, to, styled.data());
    styled.chop(2);
    return styled;
}

QByteArray CLongLineJavaLexer::textRange(long from, long to) const
{
    QByteArray bytes(to - from + 1, '\0');
    editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.chop(1);
    return bytes;
}

void CLongLineJavaLexer::styleText(int, int end)
{
    if (!editor())
        return;
    // The control offers the start of the line that holds the end of the styled text, which
    // for a long line is far behind it.
    const long endStyled = send(Sci::SCI_GETENDSTYLED);
    if (endStyled >= end)
        return;
    const long length = send(Sci::SCI_GETLENGTH);
    restyle(runStart(endStyled), length, std::min<long>(end, length));
}

void CLongLineJavaLexer::TextChanged(long pos, long inserted, long removed, long endStyledBefore)
{
    if (!editor())
        return;
    // Nothing after the change was styled: the next paint styles from before it. Bytes put
    // where the styles end (typing at the end of the text) are styled now, so that the layout
    // that keeps the caret in view already has their styles.
    if (endStyledBefore < pos + removed || (endStyledBefore == pos + removed && inserted == 0))
        return;
    const long validEnd = endStyledBefore + inserted - removed;
    const long reached = restyle(runStart(pos), pos + inserted, validEnd);
    if (reached > send(Sci::SCI_GETENDSTYLED))
        send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(reached));
}

long CLongLineJavaLexer::runStart(long pos) const
{
    if (pos <= 0)
        return 0;
    const int style =
        baseStyle(int(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos - 1))));
    long window = kFirstWindow;
    long start = pos - 1;
    while (start > 0) {
        const long from = std::max(0L, start - window);
        const QByteArray styled = styledText(from, start);
        for (long at = start - 1; at >= from; --at) {
            if (baseStyle(static_cast<unsigned char>(styled[qsizetype(2 * (at - from) + 1)])) !=
                style)
                return at + 1;
        }
        start = from;
        window *= 4;
    }
    return 0;
}

long CLongLineJavaLexer::restyle(long from, long changeEnd, long validEnd)
{
    const long length = send(Sci::SCI_GETLENGTH);
    long windowEnd = std::min(length, std::min(changeEnd, validEnd) + kFirstWindow);
    // The bytes alone are copied out as a block; the old styles are asked for only where a
    // token past the change ends.
    QByteArray bytes = textRange(from, windowEnd);
    std::vector<char> styles;
    const auto oldStyle = [&](long pos) {
        return baseStyle(int(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))));
    };
    long at = from;
    long reached = from;
    for (;;) {
        const CJavaQuickStyler::Token token = m_styler.Next(bytes, at - from);
        const long end = from + token.end;
        if (end >= windowEnd && windowEnd < length) {
            // The token may go on: read further and take it again.
            windowEnd = std::min(length, from + 4 * (windowEnd - from));
            bytes = textRange(from, windowEnd);
            continue;
        }
        AppendTokenStyles(styles, bytes, at - from, end - from, token.style);
        at = end;
        if (end >= validEnd) {
            reached = end;
            break;
        }
        // Where the old styles change too, past the change, the old scan was between tokens
        // as this one is, and both go on alike from here.
        if (end > changeEnd && oldStyle(end - 1) != oldStyle(end)) {
            reached = validEnd;
            break;
        }
    }
    send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from));
    editor()->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<uintptr_t>(at - from),
                            static_cast<const char*>(styles.data()));
    return reached;
}
