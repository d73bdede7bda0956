/*
 * Prints an editor's text by turning it into printable characters, laying it out for the page area
 * and drawing it page by page. The text goes through TextOf and PrintedText into a CPrintLayout,
 * and drawPage puts each page where TextArea says. Print and PaintAll share that path; Print adds
 * the dialog, the page choice, the box and cancelling. The painter must have begun before the font
 * is chosen, and the layout needs that font.
 */
#include "platform/printing/PrintJob.h"

#include "platform/dialogs/UserInterface.h"
#include "platform/printing/PrintLayout.h"
#include "platform/printing/PrintingDlg.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <Qsci/qsciscintilla.h>

namespace {

constexpr char16_t kFirstPicture = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

} // namespace

QRectF CPrintJob::TextArea(const QPrinter* pPrinter)
{
    const QRectF paper = pPrinter->paperRect(QPrinter::DevicePixel);
    const QRectF printable = pPrinter->pageRect(QPrinter::DevicePixel);
    // Dots per inch over 25.4 gives dots per millimetre: at 600 dpi the 15 mm margin is about 354
    // pixels.
    const qreal marginX = kMarginMm * pPrinter->logicalDpiX() / 25.4;
    const qreal marginY = kMarginMm * pPrinter->logicalDpiY() / 25.4;
    QRectF area = paper.adjusted(marginX, marginY, -marginX, -marginY).intersected(printable);
    // A paper too small for the margins still prints, on what it has.
    if (area.isEmpty())
        area = printable;
    // Both rectangles count from the paper's corner, the painter from the printable one: with a
    // margin of 354 and a printable area starting at 100, the text starts at 254.
    return area.translated(-printable.topLeft());
}

QString CPrintJob::WithCaretNotation(const QString& shown)
{
    QString printed;
    printed.reserve(shown.size());
    for (const QChar c : shown) {
        const char16_t code = c.unicode();
        // The offset into the pictures is the control code, and 0x40 more gives its letter: 0x241B
        // has offset 0x1B and becomes ^[.
        if (code >= kFirstPicture && code < kFirstPicture + 0x20)
            printed += QLatin1Char('^') + QChar(char16_t(0x40 + code - kFirstPicture));
        else if (code == kDeletePicture)
            printed += QLatin1String("^?");
        else
            printed += c;
    }
    return printed;
}

QString CPrintJob::PrintedText(const QString& shown, const QFont& font)
{
    // A font without the pictures would print empty boxes in their place.
    const QFontMetricsF metrics(font);
    // Two samples, the pictures for NUL and ESC, decide for all of them.
    const bool pictures = metrics.inFont(QChar(kFirstPicture)) &&
                          metrics.inFont(QChar(char16_t(kFirstPicture + 0x1B)));
    return pictures ? shown : WithCaretNotation(shown);
}

QString CPrintJob::TextOf(const QsciScintilla* pEdit)
{
    const long length = pEdit->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const auto* bytes = static_cast<const char*>(
        pEdit->SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER));
    // Borrows the editor's buffer without copying, so it holds only until the document changes;
    // the conversion to QString makes the copy.
    const QByteArray text = QByteArray::fromRawData(bytes, length);
    // A byte that is not UTF-8 becomes the replacement character.
    QString shown = pEdit->isUtf8() ? QString::fromUtf8(text) : QString::fromLatin1(text);
    // Control characters appear as their pictures, as the screen shows them by name.
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20 && code != '\t' && code != '\r' && code != '\n')
            c = QChar(char16_t(kFirstPicture + code));
        else if (code == 0x7F)
            c = QChar(kDeletePicture);
    }
    return shown;
}

CPrintJob::CPrintJob(QsciScintilla* pEdit, QPrinter* pPrinter)
    : m_pEdit(pEdit), m_pPrinter(pPrinter)
{
}

QFont CPrintJob::printerFont(const QPainter& painter, const QPrinter* pPrinter) const
{
    if (!m_viewFont)
        return painter.font();
    return CPrintLayout::PrinterFont(*m_viewFont, m_pEdit->logicalDpiY(), pPrinter->logicalDpiY());
}

// Page numbers (from 0) in the order they go to the printer, copies included when the printer
// cannot make them itself.
std::vector<int> CPrintJob::pagesToPrint(int nPageCount) const
{
    int first = 0;
    int last = nPageCount - 1;
    // The printer counts pages from 1, and 0 means not set: pages 3 to 5 become 2 to 4, and an end
    // past the last page is cut back to it.
    if (m_pPrinter->printRange() == QPrinter::PageRange && m_pPrinter->fromPage() > 0) {
        first = m_pPrinter->fromPage() - 1;
        if (m_pPrinter->toPage() > 0)
            last = std::min(last, m_pPrinter->toPage() - 1);
    }
    const int copies = m_pPrinter->supportsMultipleCopies() ? 1 : m_pPrinter->copyCount();
    std::vector<int> pages;
    // Two copies of pages 0 and 1 go out as 0 1 0 1 when collated, else as 0 0 1 1.
    if (m_pPrinter->collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = first; page <= last; ++page)
                pages.push_back(page);
    } else {
        for (int page = first; page <= last; ++page)
            pages.insert(pages.end(), copies, page);
    }
    return pages;
}

bool CPrintJob::Print(bool bDirect, QWidget* pOwner)
{
    m_nPagesPrinted = 0;
    if (!bDirect && !AfxUserInterface().PrintDialog(pOwner, m_pPrinter))
        return false;
    // A page range already set on the printer would otherwise still limit this job.
    if (bDirect)
        m_pPrinter->setPrintRange(QPrinter::AllPages);
    QPainter painter;
    if (!painter.begin(m_pPrinter))
        return false;
    const QFont font = printerFont(painter, m_pPrinter);
    const QRectF area = TextArea(m_pPrinter);
    const CPrintLayout layout(PrintedText(TextOf(m_pEdit), font), font, m_pPrinter, area.size());
    CPrintingDlg box(m_pPrinter->docName(), pOwner);
    m_pPrintingDlg = &box;
    box.show();
    QCoreApplication::processEvents();
    bool cancelled = false;
    for (int page : pagesToPrint(layout.PageCount())) {
        // Beginning the painter has already opened the first page, so a new one is started only
        // between pages.
        if (m_nPagesPrinted > 0)
            m_pPrinter->newPage();
        drawPage(painter, layout, area, page);
        ++m_nPagesPrinted;
        // The only moment the box can take its Cancel click.
        QCoreApplication::processEvents();
        if (box.IsCancelled()) {
            cancelled = true;
            m_pPrinter->abort();
            break;
        }
    }
    painter.end();
    m_pPrintingDlg = nullptr;
    return !cancelled;
}

// Draws each page once, in order, whatever page range or copy count the printer holds.
void CPrintJob::PaintAll(QPrinter* pPrinter) const
{
    QPainter painter;
    if (!painter.begin(pPrinter))
        return;
    const QFont font = printerFont(painter, pPrinter);
    const QRectF area = TextArea(pPrinter);
    const CPrintLayout layout(PrintedText(TextOf(m_pEdit), font), font, pPrinter, area.size());
    for (int page = 0; page < layout.PageCount(); ++page) {
        if (page > 0)
            pPrinter->newPage();
        drawPage(painter, layout, area, page);
    }
}

void CPrintJob::drawPage(QPainter& painter, const CPrintLayout& layout, const QRectF& area,
                         int nPage)
{
    // Without the save and restore, the shift would add up from page to page.
    painter.save();
    painter.translate(area.topLeft());
    layout.DrawPage(painter, nPage);
    painter.restore();
}
