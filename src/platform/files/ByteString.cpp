/*
 * Converts between bytes and strings without loss: a byte outside well-formed UTF-8 becomes a lone
 * low surrogate, which encoding turns back into that byte.
 */
#include "platform/files/ByteString.h"

namespace {

constexpr char16_t kByteBase = 0xDC00;

} // namespace

QString AfxDecodeBytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = AfxUtf8SequenceAt(bytes.constData() + i, bytes.size() - i, code);
        if (length > 0) {
            text.append(QString::fromUcs4(&code, 1));
            i += length;
        } else {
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
