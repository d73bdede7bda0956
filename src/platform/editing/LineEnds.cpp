/*
 * Counts line ends to pick the mode most of them have, turns a mode into its bytes, and rewrites a
 * text's line ends to a given mode. The counting and the rewriting loop both step over CR LF as
 * one end, so a pair is not taken twice.
 */
#include "platform/editing/LineEnds.h"

#include <Qsci/qsciscintillabase.h>

using Sci = QsciScintillaBase;

int AfxDominantEolMode(const char* pBytes, qsizetype nLength)
{
    qsizetype lf = 0;
    qsizetype crLf = 0;
    qsizetype cr = 0;
    for (qsizetype i = 0; i < nLength; ++i) {
        if (pBytes[i] == '\n') {
            ++lf;
        } else if (pBytes[i] == '\r') {
            if (i + 1 < nLength && pBytes[i + 1] == '\n') {
                ++crLf;
                ++i;
            } else {
                ++cr;
            }
        }
    }
    // CR LF must beat LF outright but wins a tie with CR: 2 CR LF, 2 CR and 1 LF give CR LF, while
    // 2 CR LF and 2 LF fall through to LF.
    if (crLf > lf && crLf >= cr)
        return Sci::SC_EOL_CRLF;
    if (cr > lf && cr > crLf)
        return Sci::SC_EOL_CR;
    return Sci::SC_EOL_LF;
}

int AfxDominantEolMode(const QByteArray& bytes)
{
    return AfxDominantEolMode(bytes.constData(), bytes.size());
}

QByteArray AfxEolBytes(int nEolMode)
{
    switch (nEolMode) {
    case Sci::SC_EOL_CRLF:
        return QByteArrayLiteral("\r\n");
    case Sci::SC_EOL_CR:
        return QByteArrayLiteral("\r");
    default:
        return QByteArrayLiteral("\n");
    }
}

QByteArray AfxWithLineEnds(const QByteArray& bytes, int nEolMode)
{
    const QByteArray eol = AfxEolBytes(nEolMode);
    QByteArray result;
    result.reserve(bytes.size() + bytes.size() / 8);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            result.append(c);
            continue;
        }
        result.append(eol);
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return result;
}
