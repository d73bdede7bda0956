#include "platform/editing/LineEnds.h"

#include <Qsci/qsciscintillabase.h>

#include <cstring>

using Sci = QsciScintillaBase;

int AfxDominantEolMode(const char* pBytes, qsizetype nLength)
{
    // Every file that opens passes through here whole, so the line ends are found with the C
    // library's byte search, which reads many bytes at a step, not with a loop over each byte.
    qsizetype lf = 0;
    qsizetype crLf = 0;
    qsizetype cr = 0;
    const char* p = pBytes;
    const char* const end = pBytes + nLength;
    while (p < end) {
        const auto* r = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        // Without a CR every line ends with LF, whatever their number.
        if (!r && p == pBytes)
            return Sci::SC_EOL_LF;
        const char* const stop = r ? r : end;
        for (const char* q = p;
             (q = static_cast<const char*>(std::memchr(q, '\n', size_t(stop - q)))); ++q)
            ++lf;
        if (!r)
            break;
        if (r + 1 < end && r[1] == '\n') {
            ++crLf;
            p = r + 2;
        } else {
            ++cr;
            p = r + 1;
        }
    }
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
