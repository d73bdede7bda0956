#include "platform/editing/FoldedSearch.h"

#include "platform/files/ByteString.h"

#include <QChar>

#include <vector>

namespace {

// A byte that does not begin a well-formed sequence is a unit of its own, which matches only the
// same byte: its code lies past every character, so no folding touches it.
constexpr char32_t kStrayByte = 0x80000000;

struct Decoded {
    char32_t code = kStrayByte;
    long length = 1;
};

// The character whose first byte is at p, with at most left bytes to read.
Decoded decodeAt(const unsigned char* p, long left)
{
    char32_t code = 0;
    const int length = AfxUtf8SequenceAt(reinterpret_cast<const char*>(p), left, code);
    return length > 0 ? Decoded{code, length} : Decoded{kStrayByte | *p, 1};
}

bool isStray(char32_t code)
{
    return (code & kStrayByte) != 0;
}

char32_t folded(char32_t code)
{
    return isStray(code) ? code : QChar::toCaseFolded(code);
}

// Whether the byte at pos lies inside a character that begins before it; a continuation byte
// that belongs to none is a stray byte, where a match may begin.
bool insideCharacter(const unsigned char* text, long pos, long length)
{
    for (long back = 1; back <= 3 && back <= pos; ++back) {
        char32_t code = 0;
        const long start = pos - back;
        if (AfxUtf8SequenceAt(reinterpret_cast<const char*>(text + start), length - start, code) >
            back)
            return true;
        if (!AfxIsUtf8Continuation(text[start]))
            break;
    }
    return false;
}

std::vector<char32_t> foldedCharacters(const QByteArray& find)
{
    std::vector<char32_t> codes;
    const auto* p = reinterpret_cast<const unsigned char*>(find.constData());
    for (long i = 0; i < find.size();) {
        const Decoded d = decodeAt(p + i, long(find.size()) - i);
        codes.push_back(folded(d.code));
        i += d.length;
    }
    return codes;
}

// The end of a match that starts at pos and ends by limit, or -1.
long matchEnd(const unsigned char* text, long pos, long limit, const std::vector<char32_t>& find)
{
    for (const char32_t wanted : find) {
        if (pos >= limit)
            return -1;
        const Decoded d = decodeAt(text + pos, limit - pos);
        if (folded(d.code) != wanted)
            return -1;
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
    const bool forward = from <= to;
    const long first = std::clamp(forward ? from : to, 0L, length);
    const long limit = std::clamp(forward ? to : from, 0L, length);
    if (forward) {
        for (long pos = first; pos < limit; ++pos) {
            if (AfxIsUtf8Continuation(bytes[pos]) && insideCharacter(bytes, pos, length))
                continue;
            if (const long end = matchEnd(bytes, pos, limit, codes); end >= 0)
                return {pos, end};
        }
        return {};
    }
    for (long pos = limit - 1; pos >= first; --pos) {
        if (AfxIsUtf8Continuation(bytes[pos]) && insideCharacter(bytes, pos, length))
            continue;
        if (const long end = matchEnd(bytes, pos, limit, codes); end >= 0)
            return {pos, end};
    }
    return {};
}
