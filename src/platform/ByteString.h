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
