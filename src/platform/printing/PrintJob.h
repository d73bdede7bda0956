#pragma once
// Printing an edit control's text page by page, with or without the print dialog, while the
// "Printing" box offers to cancel.

#include <QFont>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class CPrintLayout;
class CPrintingDlg;
class QPainter;
class QPrinter;
class QWidget;
class QsciScintilla;

class CPrintJob {
public:
    CPrintJob(QsciScintilla* pEdit, QPrinter* pPrinter);

    // The font the view shows its text in. Without one (the view shows the system font) the
    // text prints in the printer's own default font.
    void SetViewFont(const QFont& font) { m_viewFont = font; }

    // Asks for the printer and the pages with the print dialog, unless bDirect, then prints.
    // True when every page was printed; false when the dialog was cancelled, the printer could
    // not start or the user cancelled the job.
    bool Print(bool bDirect, QWidget* pOwner = nullptr);

    // Paints every page onto the printer, without the box: what print preview shows.
    void PaintAll(QPrinter* pPrinter) const;

    // The text as it prints: all of it, NUL bytes and what follows them included, in the
    // characters the screen shows.
    static QString TextOf(const QsciScintilla* pEdit);
    // The shown text as it goes on paper in a font: the Control Pictures where the font has
    // them, else each control character as a caret and a letter (^@ for NUL, ^? for DEL).
    static QString PrintedText(const QString& shown, const QFont& font);
    static QString WithCaretNotation(const QString& shown);

    // Where the text goes on a page, in the printer's pixels from the painter's origin (the
    // corner of the printable area): the paper less a margin of at least kMarginMm on every
    // side, within what the printer can print.
    static constexpr qreal kMarginMm = 15;
    static QRectF TextArea(const QPrinter* pPrinter);

    int PagesPrinted() const { return m_nPagesPrinted; }
    // The "Printing" box while a job runs; nullptr otherwise.
    CPrintingDlg* GetPrintingDialog() const { return m_pPrintingDlg; }

private:
    QFont printerFont(const QPainter& painter, const QPrinter* pPrinter) const;
    static void drawPage(QPainter& painter, const CPrintLayout& layout, const QRectF& area,
                         int nPage);
    std::vector<int> pagesToPrint(int nPageCount) const;

    QsciScintilla* m_pEdit;
    QPrinter* m_pPrinter;
    std::optional<QFont> m_viewFont;
    int m_nPagesPrinted = 0;
    CPrintingDlg* m_pPrintingDlg = nullptr;
};
