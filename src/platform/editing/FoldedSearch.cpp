#include "platform/editing/FoldedSearch.h"

#include "platform/files/ByteString.h"

#include <QChar>

#include <vector>

namespace {

constexpr char32_t kNotACharacter = 0xFFFFFFFF;

struct Decoded {
    char32_t code = kNotACharacter;
    long length = 1;
};

// The character whose first byte is at p, with at most left bytes to read. A byte that does not
// begin a well-formed sequence decodes as one unit that is no character.
Decoded decodeAt(const unsigned char* p, long left)
{
    char32_t code = 0;
    const int length = AfxUtf8SequenceAt(reinterpret_cast<const char*>(p), left, code);
    return length > 0 ? Decoded{code, length} : Decoded{};
}

std::vector<char32_t> foldedCharacters(const QByteArray& find)
{
    std::vector<char32_t> codes;
    const auto* p = reinterpret_cast<const unsigned char*>(find.constData());
    for (long i = 0; i < find.size();) {
        const Decoded d = decodeAt(p + i, long(find.size()) - i);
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
            if (AfxIsUtf8Continuation(bytes[pos]))
                continue;
            if (const long end = matchEnd(bytes, pos, limit, codes); end >= 0)
                return {pos, end};
        }
        return {};
    }
    for (long pos = limit - 1; pos >= first; --pos) {
        if (AfxIsUtf8Continuation(bytes[pos]))
            continue;
        if (const long end = matchEnd(bytes, pos, limit, codes); end >= 0)
            return {pos, end};
    }
    return {};
}
