/*
 * Finds UTF-8 text without regard to case, straight in the byte buffer. The search string is
 * decoded and case-folded once into code points; then the character starts in the range are tried
 * in turn, with the text decoded and folded on the way. Positions are byte offsets, and the order
 * of from and to sets the direction.
 */
#include "platform/FoldedSearch.h"

#include <QChar>

#include <vector>

namespace {

// Lies above 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kNotACharacter = 0xFFFFFFFF;

struct Decoded {
    char32_t code = kNotACharacter;
    long length = 1;
};

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The character whose first byte is at p, with at most left bytes to read. A byte that does not
// begin a well-formed sequence decodes as one unit that is no character.
Decoded decodeAt(const unsigned char* p, long left)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1};
    long length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    // A character cut off by the end of the readable range counts as ill-formed, which keeps a
    // match from running past its limit.
    if (length > left)
        return {};
    for (long i = 1; i < length; ++i) {
        if (!isContinuation(p[i]))
            return {};
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

std::vector<char32_t> foldedCharacters(const QByteArray& find)
{
    std::vector<char32_t> codes;
    const auto* p = reinterpret_cast<const unsigned char*>(find.constData());
    for (long i = 0; i < find.size();) {
        const Decoded d = decodeAt(p + i, long(find.size()) - i);
        // Bad bytes keep the marker, and matchEnd then refuses every position.
        codes.push_back(d.code == kNotACharacter ? d.code : QChar::toCaseFolded(d.code));
        i += d.length;
    }
    return codes;
}

// The end of a match that starts at pos and ends by limit, or -1.
long matchEnd(const unsigned char* text, long pos, long limit, const std::vector<char32_t>& find)
{
    for (const char32_t wanted : find) {
        if (pos >= limit || wanted == kNotACharacter)
            return -1;
        const Decoded d = decodeAt(text + pos, limit - pos);
        if (d.code == kNotACharacter || QChar::toCaseFolded(d.code) != wanted)
            return -1;
        // Advances by the text's own length, which can differ from that in the search string: the
        // Kelvin sign takes three bytes but folds to the one-byte k.
        pos += d.length;
    }
    return pos;
}

} // namespace

FoldedMatch AfxFoldedFind(const char* text, long length, long from, long to, const QByteArray& find)
{
    const std::vector<char32_t> codes = foldedCharacters(find);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (codes.empty() || length <= 0)
        return {};
    // Equal ends count as forward and leave an empty range, hence no match.
    const bool forward = from <= to;
    const long first = std::clamp(forward ? from : to, 0L, length);
    const long limit = std::clamp(forward ? to : from, 0L, length);
    if (forward) {
        for (long pos = first; pos < limit; ++pos) {
            if (isContinuation(bytes[pos]))
                continue;
            if (const long end = matchEnd(bytes, pos, limit, codes); end >= 0)
                return {pos, end};
        }
        return {};
    }
    // Starts run downwards, but each match is still read forwards and must end by limit: with from
    // at 10, a three-byte match starts at 7 or earlier.
    for (long pos = limit - 1; pos >= first; --pos) {
        if (isContinuation(bytes[pos]))
            continue;
        if (const long end = matchEnd(bytes, pos, limit, codes); end >= 0)
            return {pos, end};
    }
    return {};
}
