#pragma once
// Strings that stand for bytes the program only passes on (a folder named in the settings file):
// UTF-8 where the bytes are UTF-8, and each byte that is not held as its own stand-in character
// (U+DC80 to U+DCFF, a half of a surrogate pair that text never holds alone), so that turning the
// string back into bytes gives exactly the bytes read.

#include <QByteArray>
#include <QString>

QString AfxDecodeBytes(const QByteArray& bytes);
// The inverse of AfxDecodeBytes; other characters are written as UTF-8.
QByteArray AfxEncodeBytes(const QString& text);

// The well-formed UTF-8 sequence that begins at p, with at most left bytes to read: its length,
// with its code point stored in code; 0 when the bytes there do not begin one (a continuation
// byte, an overlong form, a surrogate, a code past U+10FFFF, a sequence cut short or broken).
// Inline: the text search reads every character of a document through it.
inline int AfxUtf8SequenceAt(const char* p, qsizetype left, char32_t& code)
{
    const quint8 lead = quint8(p[0]);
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
        if ((quint8(p[k]) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (quint8(p[k]) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return (code < min || code > 0x10FFFF || surrogate) ? 0 : length;
}

// Whether b continues a UTF-8 sequence rather than beginning one.
inline bool AfxIsUtf8Continuation(char b)
{
    return (quint8(b) & 0xC0) == 0x80;
}

// Where to cut bytes so that at most max of them stay and no UTF-8 sequence is cut in two: max,
// or the start of the sequence that max falls inside.
inline qsizetype AfxUtf8CutPoint(const QByteArray& bytes, qsizetype max)
{
    if (max >= bytes.size())
        return bytes.size();
    while (max > 0 && AfxIsUtf8Continuation(bytes[max]))
        --max;
    return max;
}
