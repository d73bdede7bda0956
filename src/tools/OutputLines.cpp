#include "tools/OutputLines.h"

#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <algorithm>

namespace {

// Where a cut at most limit bytes into the line may fall: never inside a UTF-8 sequence.
qsizetype cutPoint(const char* line, qsizetype limit)
{
    qsizetype cut = limit;
    for (int back = 0; back < 3 && cut > 0 && (uchar(line[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return (uchar(line[cut]) & 0xC0) == 0x80 ? limit : cut;
}

} // namespace

COutputLines::Bounded COutputLines::Split(const QByteArray& bytes)
{
    Bounded result;
    // From the newest line back, as long as the lines fit; what is before them is only
    // counted. A line's LF ends it, so the text after the last LF is no line.
    qsizetype end = bytes.endsWith('\n') ? bytes.size() - 1 : bytes.size();
    qsizetype held = 0;
    while (!bytes.isEmpty()) {
        const qsizetype start = end == 0 ? 0 : bytes.lastIndexOf('\n', end - 1) + 1;
        qsizetype size = end - start;
        if (size > 0 && bytes.at(end - 1) == '\r')
            --size;
        const char* line = bytes.constData() + start;
        const qsizetype kept = size <= kMaxLineBytes ? size : cutPoint(line, kMaxLineBytes);
        const QString marker = kept < size ? u' ' + CutMarker(size - kept) : QString();
        // Its bytes as printed, the marker's and the line feed that ends it.
        const qsizetype lineBytes = kept + marker.size() + 1;
        if (held + lineBytes > kMaxBytes) {
            // This line and all before it; the newest line always fits.
            result.dropped = std::count(bytes.cbegin(), bytes.cbegin() + end + 1, '\n');
            break;
        }
        held += lineBytes;
        result.lines << QString::fromLocal8Bit(line, kept) + marker;
        if (start == 0)
            break;
        end = start - 1;
    }
    std::reverse(result.lines.begin(), result.lines.end());
    return result;
}

QString COutputLines::CutMarker(qsizetype nLeftOut)
{
    return AfxLoadString(IDS_OUTPUT_LINE_CUT).arg(nLeftOut);
}
