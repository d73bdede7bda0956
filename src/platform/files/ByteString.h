#pragma once
// Strings that stand for bytes the program only passes on (a folder named in the settings file):
// UTF-8 where the bytes are UTF-8, and each byte that is not held as its own stand-in character
// (U+DC80 to U+DCFF, a half of a surrogate pair that text never holds alone), so that turning the
// string back into bytes gives exactly the bytes read.

#include "platform/files/Utf8Sequence.h"

#include <QByteArray>
#include <QString>

QString AfxDecodeBytes(const QByteArray& bytes);
// The inverse of AfxDecodeBytes; other characters are written as UTF-8.
QByteArray AfxEncodeBytes(const QString& text);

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
