// Printed text keeps a margin of at least 15 mm from every edge of the paper, and control
// characters print in a form the font can draw: their Control Pictures, or ^@-style text.

#include "platform/printing/PrintJob.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace {

// The area in millimetres from the paper's top left corner.
QRectF areaInMm(const QPrinter& printer)
{
    // TextArea counts from the corner of the printable area, so its result is shifted by where
    // that area starts on the paper. Without the shift the printer's own margins would be missing
    // from the measured distances.
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const QRectF area = CPrintJob::TextArea(&printer).translated(printable.topLeft());
    // An inch has 25.4 mm, so this is the width of one device pixel in millimetres; at 1200 dpi,
    // 600 pixels come to 12.7 mm.
    const qreal x = 25.4 / printer.logicalDpiX();
    const qreal y = 25.4 / printer.logicalDpiY();
    return QRectF(area.left() * x, area.top() * y, area.width() * x, area.height() * y);
}

} // namespace

class TestPrintMargins : public QObject {
    Q_OBJECT

private slots:
    void textKeepsAMarginOfAtLeast15mm_data();
    void textKeepsAMarginOfAtLeast15mm();
    void controlCharactersPrintInCaretNotation_data();
    void controlCharactersPrintInCaretNotation();
    void picturesPrintOnlyInAFontThatHasThem();
    void deleteIsShownAsItsPicture();
};

void TestPrintMargins::textKeepsAMarginOfAtLeast15mm_data()
{
    QTest::addColumn<QMarginsF>("printerMargins");
    QTest::addColumn<QMarginsF>("expected");
    QTest::newRow("no margins of the printer's")
        << QMarginsF(0, 0, 0, 0) << QMarginsF(15, 15, 15, 15);
    QTest::newRow("a narrow unprintable edge (3 mm)")
        << QMarginsF(3, 3, 3, 3) << QMarginsF(15, 15, 15, 15);
    QTest::newRow("wider margins stay") << QMarginsF(20, 25, 20, 25) << QMarginsF(20, 25, 20, 25);
    // QMarginsF takes left, top, right, bottom. Each side is the larger of the printer's margin
    // and 15, so 0 and 5 are raised to 15 while 30 and 18 stay.
    QTest::newRow("each side for itself") << QMarginsF(0, 30, 18, 5) << QMarginsF(15, 30, 18, 15);
}

void TestPrintMargins::textKeepsAMarginOfAtLeast15mm()
{
    QFETCH(QMarginsF, printerMargins);
    QFETCH(QMarginsF, expected);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(printerMargins, QPageLayout::Millimeter);
    const QRectF area = areaInMm(printer);
    // In millimetres; margins converted from device pixels do not come back as exact round
    // numbers.
    constexpr qreal kTolerance = 0.2;
    QVERIFY2(qAbs(area.left() - expected.left()) < kTolerance,
             qPrintable(QString::number(area.left())));
    QVERIFY(qAbs(area.top() - expected.top()) < kTolerance);
    // The far margins are what is left of an A4 sheet, 210 by 297 mm: a right margin of 18 puts
    // the right edge of the area at 192.
    QVERIFY(qAbs(210 - area.right() - expected.right()) < kTolerance);
    QVERIFY(qAbs(297 - area.bottom() - expected.bottom()) < kTolerance);
}

void TestPrintMargins::controlCharactersPrintInCaretNotation_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("printed");
    QTest::newRow("NUL") << QStringLiteral("a\u2400b") << QStringLiteral("a^@b");
    // A picture is U+2400 plus the control code, and the caret letter is that code plus 0x40:
    // U+241B stands for 0x1B and gives 0x5B, the opening bracket.
    QTest::newRow("escape and unit separator")
        << QStringLiteral("\u241B\u241F") << QStringLiteral("^[^_");
    QTest::newRow("start of heading") << QStringLiteral("\u2401") << QStringLiteral("^A");
    // Delete does not follow the offset of the other pictures: U+2421 stands for 0x7F, and its
    // caret form is a question mark.
    QTest::newRow("delete") << QStringLiteral("x\u2421") << QStringLiteral("x^?");
    QTest::newRow("tabs, line ends and other text stay")
        << QStringLiteral("\tcaf\u00E9\uFFFD\r\n") << QStringLiteral("\tcaf\u00E9\uFFFD\r\n");
}

void TestPrintMargins::controlCharactersPrintInCaretNotation()
{
    QFETCH(QString, shown);
    QFETCH(QString, printed);
    QCOMPARE(CPrintJob::WithCaretNotation(shown), printed);
}

void TestPrintMargins::picturesPrintOnlyInAFontThatHasThem()
{
    const QString shown = QStringLiteral("a\u2400\u241Bb");
    int seen = 0;
    for (const QString& family : QFontDatabase::families()) {
        const QFont font(family, 10);
        const QFontMetricsF metrics(font);
        // Both pictures must be there. A font with only one of them is expected to print the whole
        // text in caret form, not a mixture.
        const bool has = metrics.inFont(QChar(0x2400)) && metrics.inFont(QChar(0x241B));
        const QString expected = has ? shown : QStringLiteral("a^@^[b");
        QCOMPARE(CPrintJob::PrintedText(shown, font), expected);
        // Never a character the font would print as an empty box.
        for (const QChar c : CPrintJob::PrintedText(shown, font))
            QVERIFY(metrics.inFont(c) || c.unicode() < 0x80);
        ++seen;
    }
    // With no font families the loop would compare nothing and the test would still pass.
    QVERIFY(seen > 0);
}

void TestPrintMargins::deleteIsShownAsItsPicture()
{
    QsciScintilla edit;
    edit.setUtf8(true);
    // The length is passed explicitly as three bytes. The literal is split because a hex escape
    // takes in every hex digit that follows, so the b would otherwise become part of it.
    edit.SendScintilla(QsciScintilla::SCI_ADDTEXT, 3UL,
                       "a\x7F"
                       "b");
    QCOMPARE(CPrintJob::TextOf(&edit), QStringLiteral("a\u2421b"));
}

// The editor widget and the font queries need a GUI application object, which this macro creates
// before the tests run.
QTEST_MAIN(TestPrintMargins)
#include "tst_printmargins.moc"
