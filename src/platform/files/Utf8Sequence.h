#pragma once
// UTF-8 read a sequence at a time, on the C library alone: the workbench's byte strings and text
// search read through it, and so does the front program, which links nothing else.

#include <cstddef>
#include <cstdint>

// The well-formed UTF-8 sequence that begins at p, with at most left bytes to read: its length,
// with its code point stored in code; 0 when the bytes there do not begin one (a continuation
// byte, an overlong form, a surrogate, a code past U+10FFFF, a sequence cut short or broken).
// Inline: the text search reads every character of a document through it.
inline int AfxUtf8SequenceAt(const char* p, std::ptrdiff_t left, char32_t& code)
{
    const std::uint8_t lead = std::uint8_t(p[0]);
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (length > left)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((std::uint8_t(p[k]) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (std::uint8_t(p[k]) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return (code < min || code > 0x10FFFF || surrogate) ? 0 : length;
}
