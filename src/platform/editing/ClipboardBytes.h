#pragma once
// The exact bytes of copied text, carried on the clipboard beside its UTF-8 text in a format of
// our own. Text that is not UTF-8 (a Latin-1 line, a NUL) has no faithful form as text, so a
// paste inside the workbench takes the bytes, and other programs take the text.

#include <QByteArray>
#include <optional>

class QMimeData;

// The format's name: a private one, which no other program offers.
inline constexpr char kExactBytesMimeType[] = "application/x-editview-bytes";

void AfxPutExactBytes(QMimeData* pData, const QByteArray& bytes);
// The bytes, when the data carries them.
std::optional<QByteArray> AfxExactBytes(const QMimeData* pData);
