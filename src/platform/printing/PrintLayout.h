#pragma once
// The text of an edit control laid out on printed pages: one line of text after another, long
// lines broken at the page width, tab stops every eight average character widths of the font.

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;

class CPrintLayout {
public:
    // Lays the text out for pages of the given size, in the device's pixels.
    CPrintLayout(const QString& text, const QFont& font, QPaintDevice* pDevice,
                 const QSizeF& pageSize);

    // Never less than one: an empty text prints one empty page.
    int PageCount() const { return static_cast<int>(m_pageStarts.size()); }
    int LinesPerPage() const { return m_nLinesPerPage; }
    // Draws one page (counted from 0) with the painter's origin at the page's top left.
    void DrawPage(QPainter& painter, int nPage) const;

    // The font to print with: the view's font scaled from the screen's to the printer's
    // resolution. A font given in points needs nothing, points are the same on both.
    static QFont PrinterFont(const QFont& viewFont, int nScreenDpiY, int nPrinterDpiY);

private:
    struct Position {
        int line = 0;    // line of the text
        int subLine = 0; // row of that line, when it is broken at the page width
    };

    void layOut(QTextLayout& layout) const;
    int rowCount(int nLine) const;
    void paginate();

    QStringList m_lines;
    QFont m_font;
    QPaintDevice* m_pDevice;
    QSizeF m_pageSize;
    qreal m_lineSpacing = 0;
    qreal m_tabStop = 0;
    int m_nLinesPerPage = 1;
    std::vector<Position> m_pageStarts;
};
