#include "platform/ByteString.h"

namespace {

constexpr char16_t kByteBase = 0xDC00;

bool isContinuation(char c)
{
    return (quint8(c) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at bytes[i], with its code point; 0 if none.
int sequenceAt(const QByteArray& bytes, qsizetype i, char32_t& code)
{
    const quint8 lead = quint8(bytes[i]);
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
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(bytes[i + k]))
            return 0;
        code = (code << 6) | (quint8(bytes[i + k]) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return (code < min || code > 0x10FFFF || surrogate) ? 0 : length;
}

} // namespace

QString AfxDecodeBytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        if (const int length = sequenceAt(bytes, i, code); length > 0) {
            text.append(QString::fromUcs4(&code, 1));
            i += length;
        } else {
            // ASCII always decodes, so only bytes from 0x80 up get here: FF becomes U+DCFF. One
            // byte is used up and the next is tried afresh.
            text.append(QChar(char16_t(kByteBase + quint8(bytes[i]))));
            ++i;
        }
    }
    return text;
}

QByteArray AfxEncodeBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pairedLow = i > 0 && text[i - 1].isHighSurrogate();
        if (c < kByteBase + 0x80 || c > kByteBase + 0xFF || pairedLow)
            continue;
        bytes.append(QStringView(text).mid(runStart, i - runStart).toUtf8());
        bytes.append(char(c - kByteBase));
        runStart = i + 1;
    }
    bytes.append(QStringView(text).mid(runStart).toUtf8());
    return bytes;
}
