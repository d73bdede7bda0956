#pragma once
// The line end a document uses: the one most of its lines end with. What the user types or pastes
// from other programs gets that line end, so a Linux file stays LF and a file from Windows stays
// CR LF; lines already in the text are never touched.

#include <QByteArray>

// The editor component's end-of-line mode (SC_EOL_CRLF, SC_EOL_CR or SC_EOL_LF) that most line
// ends of the bytes are. A text without any, or a tie, gives LF, the line end of Linux.
int AfxDominantEolMode(const char* pBytes, qsizetype nLength);
int AfxDominantEolMode(const QByteArray& bytes);

// The bytes of one line end in that mode.
QByteArray AfxEolBytes(int nEolMode);

// Every CR, LF and CR LF of the bytes as the line end of that mode.
QByteArray AfxWithLineEnds(const QByteArray& bytes, int nEolMode);
