/*
 * Breaks a text into rows of the page's width and draws them page by page. The constructor
 * measures the font on the target device, derives row height, tab stop and rows per page, then
 * walks the lines once to record where each page begins. DrawPage starts from that record and lays
 * its lines out again. Counting and drawing agree because both go through layOut with the same
 * font, device and width, so a change to one must reach the other.
 */
#include "platform/printing/PrintLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

QStringList splitLines(const QString& text)
{
    // The pair comes first in the pattern so that "\r\n" counts as one line end; tried later, it
    // would split twice and add an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnd);
    // A final line end closes the last line rather than opening an empty one.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The tab stop distance to give a layout on the device for stops this far apart in the device's
// pixels. Qt takes the distance in screen pixels and scales it to the device itself.
qreal tabStopDistance(const QFont& font, QPaintDevice* pDevice, qreal devicePixels)
{
    // Measures the scale by trial: a tab with stops at 100 is laid out and the x after it shows
    // where the stop landed. If that is 600, a wanted 480 device pixels becomes 480 * 100 / 600 =
    // 80. Without a usable measurement the distance goes back unscaled.
    constexpr qreal probe = 100;
    QTextLayout layout(QStringLiteral("\tx"), font, pDevice);
    QTextOption option;
    option.setTabStopDistance(probe);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal scaled = line.isValid() ? line.cursorToX(1) : 0;
    return scaled > 0 ? devicePixels * probe / scaled : devicePixels;
}

} // namespace

CPrintLayout::CPrintLayout(const QString& text, const QFont& font, QPaintDevice* pDevice,
                           const QSizeF& pageSize)
    : m_lines(splitLines(text)), m_font(font), m_pDevice(pDevice), m_pageSize(pageSize)
{
    const QFontMetricsF metrics(m_font, m_pDevice);
    m_lineSpacing = metrics.lineSpacing();
    m_tabStop = tabStopDistance(m_font, m_pDevice, 8 * metrics.averageCharWidth());
    // A row that fits in part does not count: height 1000 with spacing 48 gives 20. The minimum of
    // 1 keeps paginate breaking pages when a row is taller than the page. paginate reads all these
    // values, so it runs last.
    m_nLinesPerPage =
        std::max(1, static_cast<int>(std::floor(m_pageSize.height() / m_lineSpacing)));
    paginate();
}

QFont CPrintLayout::PrinterFont(const QFont& viewFont, int nScreenDpiY, int nPrinterDpiY)
{
    QFont font(viewFont);
    // pixelSize() is -1 for a font given in points, which passes through unchanged. 16 pixels at
    // 96 dpi become 16 * 600 / 96 = 100 at 600 dpi; working in qreal avoids integer division.
    if (font.pixelSize() > 0 && nScreenDpiY > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(qreal(font.pixelSize()) *
                                                                   nPrinterDpiY / nScreenDpiY))));
    return font;
}

void CPrintLayout::layOut(QTextLayout& layout) const
{
    QTextOption option;
    // Rows break between words, and inside a word when it alone is wider than the page.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(m_tabStop);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
        row.setLineWidth(m_pageSize.width());
    layout.endLayout();
}

// How many rows the line takes when broken at the page width.
int CPrintLayout::rowCount(int nLine) const
{
    // A line with a tab goes to the full layout because its width depends on the tab stops. So
    // does one within a pixel of the page width, where rounding could decide.
    const QString& line = m_lines.at(nLine);
    // Most lines fit: measuring them whole is much cheaper than laying them out.
    if (!line.contains(QLatin1Char('\t')) &&
        QFontMetricsF(m_font, m_pDevice).horizontalAdvance(line) < m_pageSize.width() - 1)
        return 1;
    QTextLayout layout(line, m_font, m_pDevice);
    layOut(layout);
    return std::max(layout.lineCount(), 1);
}

void CPrintLayout::paginate()
{
    m_pageStarts.push_back({});
    int used = 0;
    for (int line = 0; line < m_lines.size(); ++line) {
        const int rows = rowCount(line);
        for (int row = 0; row < rows; ++row) {
            if (used == m_nLinesPerPage) {
                m_pageStarts.push_back({line, row});
                used = 0;
            }
            ++used;
        }
    }
}

void CPrintLayout::DrawPage(QPainter& painter, int nPage) const
{
    if (nPage < 0 || nPage >= PageCount())
        return;
    painter.save();
    painter.setPen(Qt::black);
    Position at = m_pageStarts[nPage];
    qreal y = 0;
    int drawn = 0;
    // subLine matters for the first line alone, which may continue from the page before; later
    // lines start at row 0.
    for (; drawn < m_nLinesPerPage && at.line < m_lines.size(); ++at.line, at.subLine = 0) {
        QTextLayout layout(m_lines.at(at.line), m_font, m_pDevice);
        layOut(layout);
        const int rows = std::max(layout.lineCount(), 1);
        for (int row = at.subLine; row < rows && drawn < m_nLinesPerPage; ++row, ++drawn) {
            if (row < layout.lineCount()) {
                const QTextLine text = layout.lineAt(row);
                // The row's own offset within its layout is taken off, so its top left lands at
                // (0, y).
                text.draw(&painter, QPointF(0, y) - text.position());
            }
            y += m_lineSpacing;
        }
    }
    painter.restore();
}
