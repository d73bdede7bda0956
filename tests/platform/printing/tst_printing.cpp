/*
 * Prints into PDF files and checks page counts, printed text, layout and the preview window, with
 * scripted answers in place of a user at the dialogs. A typical test makes a PDF printer in a
 * temporary folder, fills the editor with text measured by that printer's own font metrics, and
 * gives both to a CPrintJob. The outcome is read from PagesPrinted() and by counting page objects
 * in the file. Preview tests build a CPrintPreview on such a job and look at or press its buttons.
 * The scripted answers must be in place before a job runs, because a real dialog would wait for
 * input.
 */
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrintLayout.h"
#include "platform/printing/PrintPreview.h"
#include "platform/printing/PrintingDlg.h"

#include "common/ScriptedUi.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// A scripted print dialog that also picks the pages, as a user would in the real one.
class RangeUi : public ScriptedUi {
public:
    // Pages count from 1, so 0 means that no range is picked and the printer's settings stay as
    // they are.
    int fromPage = 0;
    int toPage = 0;
    bool PrintDialog(QWidget* owner, QPrinter* printer) override
    {
        // The range goes onto the printer before the base class gives the scripted answer, so it
        // is there when the job looks at the printer after the dialog.
        if (fromPage > 0) {
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(fromPage, toPage);
        }
        return ScriptedUi::PrintDialog(owner, printer);
    }
};

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printsThreePagesToPdf();
    void printedTextIsTheWholeTextAsShown_data();
    void printedTextIsTheWholeTextAsShown();
    void textAfterANulIsPrinted();
    void printWithTheDialogAsksFirst();
    void cancelledPrintDialogPrintsNothing();
    void pageRangeFromTheDialog();
    void printingBoxCancelStopsTheJob();

    void longLinesBreakAtThePageWidth();
    void tabStopsAreEightCharactersApart();
    void viewFontIsThePrinterFont();
    void printerFontScalesPixelSizes_data();
    void printerFontScalesPixelSizes();

    void previewShowsThePagesOfTheJob();
    void previewStartsWithTheStoredPageCount_data();
    void previewStartsWithTheStoredPageCount();
    void previewSwitchStoresThePageCount();
    void previewTurnsPagesWithButtonsAndKeys();
    void previewZoomsInTwoSteps();
    void previewCloseAndPrint();

private:
    std::unique_ptr<QPrinter> pdfPrinter(const QString& name);
    // Whole lines of the font that fit into the printable height; both text generation and
    // expected page counts build on it.
    static int linesPerPage(QPrinter* printer, const QFont& font);
    // Short lines that fill this many pages in the given font, the last one half.
    static QString pagesOfText(QPrinter* printer, const QFont& font, int pages);
    static int pdfPageCount(const QString& path);
    // How many pages the preview shows side by side in each of its rows, top to bottom.
    static QList<int> pageRows(const CPrintPreview& preview);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QsciScintilla> m_edit;
    std::unique_ptr<RangeUi> m_ui;
    // Made from *m_ui, so it stands after it and is destroyed before it.
    std::unique_ptr<ScopedScriptedUi> m_scope;
    QFont m_font;
};

// Everything is built anew for each test and data row, so dialog counts, queued answers and editor
// text never carry over.
void TestPrinting::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_edit = std::make_unique<QsciScintilla>();
    m_edit->setUtf8(true);
    m_edit->setEolMode(QsciScintilla::EolWindows);
    m_ui = std::make_unique<RangeUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
    // Only a request: if the family is missing Qt picks another, which does no harm because the
    // tests measure the font they get instead of assuming sizes.
    m_font = QFont(QStringLiteral("Monospace"), 12);
}

// Takes things down in the reverse of the order in init(), the scope before the scripted answers
// it refers to. QtTest also calls this after a failed test.
void TestPrinting::cleanup()
{
    m_scope.reset();
    m_ui.reset();
    m_edit.reset();
    m_dir.reset();
}

std::unique_ptr<QPrinter> TestPrinting::pdfPrinter(const QString& name)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_dir->filePath(name));
    printer->setPageSize(QPageSize(QPageSize::A4));
    // A4 is 210 by 297 mm, so these margins leave 170 by 257 mm to print on.
    printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    return printer;
}

int TestPrinting::linesPerPage(QPrinter* printer, const QFont& font)
{
    // The metrics are made for the printer, so the line spacing is in the same device pixels as
    // the page height. The cast drops a line that fits only in part.
    const qreal height = printer->pageRect(QPrinter::DevicePixel).height();
    return int(height / QFontMetricsF(font, printer).lineSpacing());
}

QString TestPrinting::pagesOfText(QPrinter* printer, const QFont& font, int pages)
{
    const int perPage = linesPerPage(printer, font);
    // With 50 lines to a page and 3 pages this gives 100 + 25 = 125 lines. The half-filled last
    // page leaves room both ways, so a line more or less does not change the page count.
    const int lines = perPage * (pages - 1) + perPage / 2;
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("line %1\tof the text").arg(i);
    // join() puts line ends only between lines; the last has none, which matters when lines are
    // counted by their CR LF.
    return text.join(QStringLiteral("\r\n"));
}

// Counts the page objects of a PDF file; the page tree ("/Type /Pages") is not one.
int TestPrinting::pdfPageCount(const QString& path)
{
    QFile file(path);
    // No expected count is negative, so an unreadable file fails the comparison instead of passing
    // as a file without pages.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 turns every byte into one character, so compressed streams in the file cannot upset
    // the decoding.
    const QString data = QString::fromLatin1(file.readAll());
    // The blank may be missing, as in "/Type/Page". The lookahead refuses any letter after "Page",
    // while a line end or a slash may follow.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return int(data.count(page));
}

// Pages with the same y position form a row. The map sorts by y, which gives the rows from top to
// bottom: three pages in two columns have two y values with counts 2 and 1. Every item in the
// scene is taken for a page.
QList<int> TestPrinting::pageRows(const CPrintPreview& preview)
{
    const auto* view = preview.GetPreviewWidget()->findChild<QGraphicsView*>();
    std::map<qreal, int> rows;
    for (const QGraphicsItem* item : view->scene()->items())
        ++rows[item->pos().y()];
    QList<int> counts;
    for (const auto& [y, count] : rows)
        counts << count;
    return counts;
}

void TestPrinting::printsThreePagesToPdf()
{
    auto printer = pdfPrinter(QStringLiteral("three.pdf"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 3));
    CPrintJob job(m_edit.get(), printer.get());
    job.SetViewFont(m_font);
    // true prints without the dialog, hence no request is counted below.
    QVERIFY(job.Print(true));
    QCOMPARE(m_ui->printRequests, 0);
    QCOMPARE(job.PagesPrinted(), 3);
    QCOMPARE(pdfPageCount(printer->outputFileName()), 3);
    // The printing box exists only while Print() runs; afterwards the job must not hand out a
    // stale pointer.
    QVERIFY(!job.GetPrintingDialog());
}

void TestPrinting::printedTextIsTheWholeTextAsShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("printed");
    // The literal is split before the "e", which would otherwise be read as another hex digit of
    // \x9F.
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e \xE2\x82\xAC")
                           << QStringLiteral("Gr\u00FC\u00DFe \u20AC");
    // Six bytes counting the NUL. It is shown as the picture character U+2400.
    QTest::newRow("NUL and what follows")
        << QByteArray("a\0b\r\nc", 6) << QStringLiteral("a\u2400b\r\nc");
    // A control character is shown as U+2400 plus its code, so 0x1B becomes U+241B. The tab is
    // left alone because the layout needs it.
    QTest::newRow("other control characters")
        << QByteArray("\x01\t\x1b\x1f") << QStringLiteral("\u2401\t\u241B\u241F");
    // 0xE9 would begin a three-byte sequence, but "!" does not continue it, so the single byte
    // becomes U+FFFD and the "!" is kept.
    QTest::newRow("byte that is not UTF-8")
        << QByteArray("caf\xE9!") << QStringLiteral("caf\uFFFD!");
    QTest::newRow("line ends stay") << QByteArray("a\rb\nc\r\n") << QStringLiteral("a\rb\nc\r\n");
}

void TestPrinting::printedTextIsTheWholeTextAsShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, printed);
    // The length is passed along, so NULs and bytes that are not UTF-8 reach the editor unchanged;
    // setText() takes a QString and could not carry them.
    m_edit->SendScintilla(QsciScintilla::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()),
                          bytes.constData());
    QCOMPARE(CPrintJob::TextOf(m_edit.get()), printed);
}

void TestPrinting::textAfterANulIsPrinted()
{
    auto printer = pdfPrinter(QStringLiteral("nul.pdf"));
    // If the text ended at the NUL only "a" would be printed, on a single page; two pages show
    // that the rest follows. The extra first line fits into the free half of the last page.
    const QByteArray text =
        QByteArray("a\0b\r\n", 5) + pagesOfText(printer.get(), m_font, 2).toUtf8();
    m_edit->SendScintilla(QsciScintilla::SCI_ADDTEXT, static_cast<unsigned long>(text.size()),
                          text.constData());
    CPrintJob job(m_edit.get(), printer.get());
    job.SetViewFont(m_font);
    QVERIFY(job.Print(true));
    QCOMPARE(job.PagesPrinted(), 2);
    QCOMPARE(pdfPageCount(printer->outputFileName()), 2);
}

void TestPrinting::printWithTheDialogAsksFirst()
{
    auto printer = pdfPrinter(QStringLiteral("dialog.pdf"));
    m_edit->setText(QStringLiteral("short text"));
    CPrintJob job(m_edit.get(), printer.get());
    // false asks through the print dialog, which the scripted answers accept unless told
    // otherwise. No view font is set, as one short line fits a page anyway.
    QVERIFY(job.Print(false));
    QCOMPARE(m_ui->printRequests, 1);
    QCOMPARE(pdfPageCount(printer->outputFileName()), 1);
}

void TestPrinting::cancelledPrintDialogPrintsNothing()
{
    auto printer = pdfPrinter(QStringLiteral("cancelled.pdf"));
    m_edit->setText(QStringLiteral("short text"));
    m_ui->printAnswer = false;
    CPrintJob job(m_edit.get(), printer.get());
    QVERIFY(!job.Print(false));
    QCOMPARE(m_ui->printRequests, 1);
    QCOMPARE(job.PagesPrinted(), 0);
    // The output file must not be begun before the dialog is accepted, or cancelling would leave a
    // file behind.
    QVERIFY(!QFile::exists(printer->outputFileName()));
}

void TestPrinting::pageRangeFromTheDialog()
{
    auto printer = pdfPrinter(QStringLiteral("range.pdf"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 5));
    m_ui->fromPage = 2;
    m_ui->toPage = 3;
    CPrintJob job(m_edit.get(), printer.get());
    job.SetViewFont(m_font);
    QVERIFY(job.Print(false));
    // Pages 2 and 3 of five, both ends included.
    QCOMPARE(job.PagesPrinted(), 2);
    QCOMPARE(pdfPageCount(printer->outputFileName()), 2);

    // Printing without the dialog prints everything, whatever the last dialog chose.
    CPrintJob direct(m_edit.get(), printer.get());
    // This is the same printer object on which the dialog set pages 2 to 3, so the second job must
    // not be bound by that range.
    direct.SetViewFont(m_font);
    QVERIFY(direct.Print(true));
    QCOMPARE(direct.PagesPrinted(), 5);
}

void TestPrinting::printingBoxCancelStopsTheJob()
{
    auto printer = pdfPrinter(QStringLiteral("stopped.pdf"));
    printer->setDocName(QStringLiteral("Stopped.java"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 4));
    CPrintJob job(m_edit.get(), printer.get());
    job.SetViewFont(m_font);
    QString title;
    bool shown = false;
    // Runs at the first moment the job lets events through, with the box on screen.
    QTimer::singleShot(0, [&] {
        // Print() blocks, so the click has to come from a timer that fires when the job handles
        // events. The locals captured by reference outlive it because Print() is still running
        // then.
        CPrintingDlg* box = job.GetPrintingDialog();
        if (!box)
            return;
        // Copied now because the box is gone once Print() returns. Without a box the title stays
        // empty and the comparison below fails.
        title = box->windowTitle();
        shown = box->isVisible();
        // The button's object name is the number of its command id.
        auto* cancel = box->findChild<QPushButton*>(QString::number(IDCANCEL));
        if (cancel && cancel->text() == QStringLiteral("Cancel"))
            cancel->click();
    });
    QVERIFY(!job.Print(true));
    QCOMPARE(title, QStringLiteral("Printing"));
    QVERIFY(shown);
    // Cancelling takes effect between pages: the first of the four counts as printed and no
    // further one is begun.
    QCOMPARE(job.PagesPrinted(), 1);
    QVERIFY(!job.GetPrintingDialog());
}

void TestPrinting::longLinesBreakAtThePageWidth()
{
    // The printer serves only to measure by; nothing is printed, so this file is never written.
    auto printer = pdfPrinter(QStringLiteral("unused.pdf"));
    const QSizeF page = printer->pageRect(QPrinter::DevicePixel).size();
    const QFontMetricsF metrics(m_font, printer.get());
    const int perPage = int(page.height() / metrics.lineSpacing());
    // Holds for every "x" because the text below consists of that one letter.
    const int charsPerRow = int(page.width() / metrics.horizontalAdvance(QLatin1Char('x')));
    // One line without a blank, a little longer than a page of rows: it goes on to a second page.
    const QString line(charsPerRow * (perPage + 1), QLatin1Char('x'));
    // With 80 characters to a row and 50 rows to a page the line has 80 * 51 = 4080 characters,
    // which is 51 rows, one more than a page takes.
    QCOMPARE(CPrintLayout(line, m_font, printer.get(), page).PageCount(), 2);
    QCOMPARE(CPrintLayout(QStringLiteral("a\r\nb\r\n"), m_font, printer.get(), page).PageCount(),
             1);
    // An empty text still takes one blank page, not none.
    QCOMPARE(CPrintLayout(QString(), m_font, printer.get(), page).PageCount(), 1);
}

void TestPrinting::tabStopsAreEightCharactersApart()
{
    auto printer = pdfPrinter(QStringLiteral("unused.pdf"));
    const QSizeF page = printer->pageRect(QPrinter::DevicePixel).size();
    const QFontMetricsF metrics(m_font, printer.get());
    const int perPage = int(page.height() / metrics.lineSpacing());
    const qreal stop = 8 * metrics.averageCharWidth();
    // Two character widths are kept free for the "x" behind the last tab. On a page 83 characters
    // wide this gives 81 / 8 = 10 tabs, so the "x" starts at 80 and fits.
    const int fitting = int((page.width() - 2 * metrics.averageCharWidth()) / stop);
    // On the same page ceil(83 / 8) = 11 tabs reach to 88, beyond the edge, and push the "x" into
    // a second row.
    const int tooMany = int(std::ceil(page.width() / stop));
    // A page of lines that fit when their tabs reach the right stops, then the same lines with
    // tabs that reach past the page's right edge, so that each line takes a second row.
    const auto lines = [perPage](int tabs) {
        return QStringList(perPage, QString(tabs, QLatin1Char('\t')) + QLatin1Char('x'))
            .join(QLatin1String("\r\n"));
    };
    // Stops set wider than eight characters would make these lines wrap and spill onto a second
    // page.
    QCOMPARE(CPrintLayout(lines(fitting), m_font, printer.get(), page).PageCount(), 1);
    // Each of the perPage lines takes two rows, which fills exactly two pages. With narrower stops
    // the lines could fit in one row and give a single page.
    QCOMPARE(CPrintLayout(lines(tooMany), m_font, printer.get(), page).PageCount(), 2);
}

void TestPrinting::viewFontIsThePrinterFont()
{
    auto small = pdfPrinter(QStringLiteral("small.pdf"));
    const QFont large(QStringLiteral("Monospace"), 24);
    m_edit->setText(pagesOfText(small.get(), m_font, 2));
    CPrintJob job(m_edit.get(), small.get());
    job.SetViewFont(m_font);
    QVERIFY(job.Print(true));
    QCOMPARE(job.PagesPrinted(), 2);
    auto big = pdfPrinter(QStringLiteral("large.pdf"));
    CPrintJob largeJob(m_edit.get(), big.get());
    largeJob.SetViewFont(large);
    QVERIFY(largeJob.Print(true));
    // One more than the number of line ends, as the last line has none.
    const int lines = int(m_edit->text().count(QLatin1String("\r\n"))) + 1;
    const int perPage = linesPerPage(big.get(), large);
    // Makes sure the premise holds: unless the large font really takes far fewer lines to a page,
    // the page count could not tell which font was used.
    QVERIFY(perPage < linesPerPage(small.get(), m_font) * 2 / 3);
    // Division rounded up. With 90 lines and 30 to a page it gives 119 / 30 = 3; a 91st line would
    // make it 4.
    const int expected = (lines + perPage - 1) / perPage;
    QCOMPARE(largeJob.PagesPrinted(), expected);
    QCOMPARE(pdfPageCount(big->outputFileName()), expected);
}

void TestPrinting::printerFontScalesPixelSizes_data()
{
    QTest::addColumn<QFont>("view");
    QTest::addColumn<int>("screenDpi");
    QTest::addColumn<int>("printerDpi");
    QTest::addColumn<int>("pixelSize");   // -1: given in points
    QTest::addColumn<qreal>("pointSize"); // -1: given in pixels
    QFont pixels(QStringLiteral("Monospace"));
    pixels.setPixelSize(16);
    // 16 pixels at 96 dpi are a sixth of an inch, which is 16 * 1200 / 96 = 200 pixels on the
    // printer.
    QTest::newRow("pixels at 1200 dpi") << pixels << 96 << 1200 << 200 << -1.0;
    // The screen resolution counts as well: 16 * 600 / 120 = 80.
    QTest::newRow("pixels at 600 dpi from 120") << pixels << 120 << 600 << 80 << -1.0;
    // A point is a fixed length, so no scaling is needed. QFont reports -1 for whichever of the
    // two sizes was not the one set.
    QTest::newRow("points stay points")
        << QFont(QStringLiteral("Monospace"), 11) << 96 << 1200 << -1 << 11.0;
}

void TestPrinting::printerFontScalesPixelSizes()
{
    QFETCH(QFont, view);
    QFETCH(int, screenDpi);
    QFETCH(int, printerDpi);
    QFETCH(int, pixelSize);
    QFETCH(qreal, pointSize);
    const QFont font = CPrintLayout::PrinterFont(view, screenDpi, printerDpi);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.pointSizeF(), pointSize);
    QCOMPARE(font.family(), view.family());
}

void TestPrinting::previewShowsThePagesOfTheJob()
{
    auto printer = pdfPrinter(QStringLiteral("preview.pdf"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 3));
    CPrintJob job(m_edit.get(), printer.get());
    job.SetViewFont(m_font);
    int pages = 0;
    CPrintPreview preview(job, printer.get(), pages);
    QCOMPARE(preview.GetPageCount(), 3);
    QCOMPARE(preview.GetCurrentPage(), 1);
    // The preview lays out the whole job, yet must not write to the printer's output file.
    QVERIFY(!QFile::exists(printer->outputFileName()));
    const QStringList texts = {"&Print...", "&Next Page", "Pre&v Page", "&Two Page",
                               "Zoom &In",  "Zoom &Out",  "&Close"};
    QStringList shown;
    // The object names stand in the same order as the labels above; the lists are compared place
    // by place.
    for (const char* name : {"print", "next", "prev", "numPage", "zoomIn", "zoomOut", "close"})
        shown << preview.findChild<QPushButton*>(QLatin1String(name))->text();
    QCOMPARE(shown, texts);
    auto* close = preview.findChild<QPushButton*>(QStringLiteral("close"));
    QCOMPARE(close->toolTip(), QStringLiteral("Cancel Preview"));
    QCOMPARE(close->statusTip(), QStringLiteral("Close print preview mode"));
}

void TestPrinting::previewStartsWithTheStoredPageCount_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("twoPage");
    QTest::newRow("never chosen") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << true;
}

void TestPrinting::previewStartsWithTheStoredPageCount()
{
    QFETCH(int, stored);
    QFETCH(bool, twoPage);
    auto printer = pdfPrinter(QStringLiteral("preview.pdf"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 3));
    CPrintJob job(m_edit.get(), printer.get());
    job.SetViewFont(m_font);
    // The preview gets this variable by reference and writes the user's choice into it, so merely
    // opening it must leave even the 0 alone.
    int pages = stored;
    CPrintPreview preview(job, printer.get(), pages);
    QCOMPARE(preview.IsTwoPage(), twoPage);
    // Three pages: one below the other, or 1 and 2 side by side above 3.
    QCOMPARE(pageRows(preview), twoPage ? QList<int>({2, 1}) : QList<int>({1, 1, 1}));
    // The button names the mode a click leads to, not the one in use.
    QCOMPARE(preview.findChild<QPushButton*>(QStringLiteral("numPage"))->text(),
             twoPage ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
    QCOMPARE(pages, stored); // looking changes nothing
}

void TestPrinting::previewSwitchStoresThePageCount()
{
    auto printer = pdfPrinter(QStringLiteral("preview.pdf"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 3));
    CPrintJob job(m_edit.get(), printer.get());
    // 0 means nothing was chosen yet. After the first click the value is 2 or 1 and does not
    // return to 0.
    int pages = 0;
    CPrintPreview preview(job, printer.get(), pages);
    auto* numPage = preview.findChild<QPushButton*>(QStringLiteral("numPage"));
    numPage->click();
    QVERIFY(preview.IsTwoPage());
    QCOMPARE(pages, 2);
    QCOMPARE(numPage->text(), QStringLiteral("&One Page"));
    numPage->click();
    QVERIFY(!preview.IsTwoPage());
    QCOMPARE(pages, 1);
    QCOMPARE(numPage->text(), QStringLiteral("&Two Page"));
}

void TestPrinting::previewTurnsPagesWithButtonsAndKeys()
{
    auto printer = pdfPrinter(QStringLiteral("preview.pdf"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 5));
    CPrintJob job(m_edit.get(), printer.get());
    job.SetViewFont(m_font);
    int pages = 1;
    CPrintPreview preview(job, printer.get(), pages);
    preview.resize(800, 600);
    preview.show();
    // Key presses are sent to the preview further down, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* next = preview.findChild<QPushButton*>(QStringLiteral("next"));
    auto* prev = preview.findChild<QPushButton*>(QStringLiteral("prev"));
    QCOMPARE(preview.GetPageCount(), 5);
    QVERIFY(!prev->isEnabled());
    next->click();
    QCOMPARE(preview.GetCurrentPage(), 2);
    QTest::keyClick(preview.GetPreviewWidget(), Qt::Key_PageDown);
    QTest::keyClick(preview.GetPreviewWidget(), Qt::Key_PageDown);
    QTest::keyClick(preview.GetPreviewWidget(), Qt::Key_PageDown);
    // Three steps from page 2 end at the last page, where the next button switches off.
    QCOMPARE(preview.GetCurrentPage(), 5);
    QVERIFY(!next->isEnabled());
    QVERIFY(prev->isEnabled());
    QTest::keyClick(preview.GetPreviewWidget(), Qt::Key_PageUp);
    QCOMPARE(preview.GetCurrentPage(), 4);

    // Two pages side by side turn a pair at a time: 1 and 2, 3 and 4, then 5 alone.
    preview.findChild<QPushButton*>(QStringLiteral("numPage"))->click();
    QCOMPARE(pageRows(preview), QList<int>({2, 2, 1}));
    // The switch happens on page 4, which lies in the pair 3 and 4; the current page becomes the
    // first of that pair.
    QCOMPARE(preview.GetCurrentPage(), 3);
    next->click();
    QCOMPARE(preview.GetCurrentPage(), 5);
    QVERIFY(!next->isEnabled());
    prev->click();
    QCOMPARE(preview.GetCurrentPage(), 3);
    QTest::keyClick(preview.GetPreviewWidget(), Qt::Key_PageUp);
    QCOMPARE(preview.GetCurrentPage(), 1);
    QVERIFY(!prev->isEnabled());
    QTest::keyClick(preview.GetPreviewWidget(), Qt::Key_PageDown);
    QCOMPARE(preview.GetCurrentPage(), 3);

    // Back to one page: the pages stand one below the other again.
    preview.findChild<QPushButton*>(QStringLiteral("numPage"))->click();
    QCOMPARE(pageRows(preview), QList<int>({1, 1, 1, 1, 1}));
    // Page 3 stays current after the switch, and the next click moves by one page again, not by
    // two.
    QCOMPARE(preview.GetCurrentPage(), 3);
    next->click();
    QCOMPARE(preview.GetCurrentPage(), 4);
}

void TestPrinting::previewZoomsInTwoSteps()
{
    auto printer = pdfPrinter(QStringLiteral("preview.pdf"));
    m_edit->setText(pagesOfText(printer.get(), m_font, 2));
    CPrintJob job(m_edit.get(), printer.get());
    int pages = 0;
    CPrintPreview preview(job, printer.get(), pages);
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* zoomIn = preview.findChild<QPushButton*>(QStringLiteral("zoomIn"));
    auto* zoomOut = preview.findChild<QPushButton*>(QStringLiteral("zoomOut"));
    // The fitting factor depends on the size of the window, so it is read only once the window is
    // shown.
    const qreal fit = preview.GetPreviewWidget()->zoomFactor();
    QVERIFY(zoomIn->isEnabled());
    QVERIFY(!zoomOut->isEnabled());
    zoomIn->click();
    QCOMPARE(preview.GetPreviewWidget()->zoomFactor(), fit * 2);
    zoomIn->click();
    QCOMPARE(preview.GetPreviewWidget()->zoomFactor(), fit * 4);
    // Level 2, four times the fitting size, is the largest.
    QVERIFY(!zoomIn->isEnabled());
    zoomOut->click();
    zoomOut->click();
    QCOMPARE(preview.GetZoomLevel(), 0);
    // Back at level 0 the widget is in its fitting mode again, not at a fixed factor that happens
    // to be equal, so it goes on following the window size.
    QCOMPARE(preview.GetPreviewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
    QVERIFY(!zoomOut->isEnabled());
}

void TestPrinting::previewCloseAndPrint()
{
    auto printer = pdfPrinter(QStringLiteral("preview.pdf"));
    m_edit->setText(QStringLiteral("text"));
    CPrintJob job(m_edit.get(), printer.get());
    int pages = 0;
    // Queues one answer for a later DoModal(): show the dialog, press the named button, or Escape
    // for an empty name, and return the dialog's result. The captured pointer refers to a string
    // literal and stays valid until the answer runs.
    auto press = [this](const char* button) {
        m_ui->modalAnswers.enqueue([button](QDialog* dialog) {
            dialog->show();
            if (*button)
                dialog->findChild<QPushButton*>(QLatin1String(button))->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog->result();
        });
    };
    // All three are queued before any dialog runs and are used up in this order, one for each
    // DoModal() below.
    press("close");
    press("");
    press("print");
    CPrintPreview first(job, printer.get(), pages);
    QCOMPARE(first.DoModal(), int(IDCANCEL));
    QVERIFY(!first.isVisible());
    CPrintPreview second(job, printer.get(), pages);
    // Escape ends the preview with the same result as the Close button.
    QCOMPARE(second.DoModal(), int(IDCANCEL));
    CPrintPreview third(job, printer.get(), pages);
    // Print has a result of its own, so the caller can tell it from closing.
    QCOMPARE(third.DoModal(), int(ID_FILE_PRINT));
    QVERIFY(!third.isVisible());
    // An answer left over would mean that one of the previews never ran its dialog.
    QVERIFY(m_ui->modalAnswers.isEmpty());
}

// The editor and the dialogs are widgets and need the QApplication this macro creates; a main
// without GUI support would not do.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
