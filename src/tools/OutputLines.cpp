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

// A line's bytes without its CR, and how many of them are kept.
struct Measured {
    qsizetype size = 0;
    qsizetype kept = 0;
    QString marker;
    // Its bytes as printed, the marker's and the line feed that ends it.
    qsizetype held() const { return kept + marker.size() + 1; }
};

Measured measure(const char* data, qsizetype size)
{
    Measured line;
    line.size = size > 0 && data[size - 1] == '\r' ? size - 1 : size;
    line.kept = line.size <= COutputLines::kMaxLineBytes
                    ? line.size
                    : cutPoint(data, COutputLines::kMaxLineBytes);
    if (line.kept < line.size)
        line.marker = u' ' + COutputLines::CutMarker(line.size - line.kept);
    return line;
}

QString decoded(const char* data, const Measured& line)
{
    return QString::fromLocal8Bit(data, line.kept) + line.marker;
}

} // namespace

QString COutputLines::Line(const char* data, qsizetype size)
{
    return decoded(data, measure(data, size));
}

COutputLines::Bounded COutputLines::Split(const QByteArray& bytes)
{
    Bounded result;
    // From the newest line back, as long as the lines fit; what is before them is only
    // counted. A line's LF ends it, so the text after the last LF is no line.
    qsizetype end = bytes.endsWith('\n') ? bytes.size() - 1 : bytes.size();
    qsizetype held = 0;
    while (!bytes.isEmpty()) {
        const qsizetype start = end == 0 ? 0 : bytes.lastIndexOf('\n', end - 1) + 1;
        const char* data = bytes.constData() + start;
        const Measured line = measure(data, end - start);
        if (held + line.held() > kMaxBytes) {
            // This line and all before it; the newest line always fits.
            result.dropped = std::count(bytes.cbegin(), bytes.cbegin() + end + 1, '\n');
            break;
        }
        held += line.held();
        result.lines << decoded(data, line);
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
