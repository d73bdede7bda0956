// What the edit control does when its caret moves: it highlights the brace beside the caret and
// its match (or marks a brace without one), and tells the caret's line and column to whoever
// listens.

#include "platform/editing/EditCtrl.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <Qsci/qscilexerjava.h>

namespace {

using Sci = QsciScintillaBase;

const QColor kMatched(250, 10, 130);
const QColor kUnmatched(20, 240, 170);

// How many pixels of the shown text have the colour.
int pixelsOf(CEditCtrl& edit, const QColor& colour)
{
    edit.viewport()->repaint();
    const QImage image = edit.viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestEditCtrlCaret : public QObject {
    Q_OBJECT
private slots:
    void bracesBesideTheCaret_data();
    void bracesBesideTheCaret();
    void caretPlaceToListeners();
    void guideOfTheMatchedPair();
};

void TestEditCtrlCaret::bracesBesideTheCaret_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long>("caret");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<bool>("unmatched");
    QTest::newRow("after an open brace") << QByteArray("a(b)c") << 2L << true << false;
    QTest::newRow("before an open brace") << QByteArray("a(b)c") << 1L << true << false;
    QTest::newRow("after a close brace") << QByteArray("a[b]c") << 4L << true << false;
    QTest::newRow("no brace beside") << QByteArray("ab(c)") << 1L << false << false;
    QTest::newRow("without a match") << QByteArray("a{b") << 2L << false << true;
    QTest::newRow("in a comment") << QByteArray("// (b)") << 4L << false << false;
}

void TestEditCtrlCaret::bracesBesideTheCaret()
{
    QFETCH(QByteArray, text);
    QFETCH(long, caret);
    QFETCH(bool, matched);
    QFETCH(bool, unmatched);
    CEditCtrl edit;
    edit.setBraceMatching(QsciScintilla::SloppyBraceMatch);
    edit.SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACELIGHT, kMatched);
    edit.SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACEBAD, kUnmatched);
    // The braces keep their colours when one lexer takes the place of another.
    QsciLexerJava first;
    QsciLexerJava lexer;
    edit.SetTextLexer(&first);
    edit.SetTextLexer(&lexer);
    edit.resize(300, 100);
    edit.show();
    edit.SendScintilla(Sci::SCI_SETTEXT, text.constData());
    edit.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    QCOMPARE(pixelsOf(edit, kMatched) > 0, matched);
    QCOMPARE(pixelsOf(edit, kUnmatched) > 0, unmatched);
    // Away from the braces the highlight goes.
    edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    edit.SendScintilla(Sci::SCI_ADDTEXT, 1UL, " ");
    QCOMPARE(pixelsOf(edit, kMatched), 0);
    QCOMPARE(pixelsOf(edit, kUnmatched), 0);
}

void TestEditCtrlCaret::caretPlaceToListeners()
{
    CEditCtrl edit;
    edit.resize(300, 100);
    edit.show();
    edit.SendScintilla(Sci::SCI_SETTABWIDTH, 4UL);
    edit.SendScintilla(Sci::SCI_SETTEXT, "ab\r\n\tcd");
    QSignalSpy moves(&edit, &QsciScintilla::cursorPositionChanged);
    edit.SendScintilla(Sci::SCI_GOTOPOS, 6UL);
    QTRY_COMPARE(moves.count(), 1);
    // The column counts a tab as the blanks to its stop.
    QCOMPARE(moves.last(), QList<QVariant>({1, 5}));
    // A repaint that does not move the caret tells nothing.
    edit.viewport()->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(moves.count(), 1);
}

// With indentation guides shown, the guide of a matched pair is lit at the column of the brace
// further left (the columns are counted only then).
void TestEditCtrlCaret::guideOfTheMatchedPair()
{
    CEditCtrl edit;
    edit.setBraceMatching(QsciScintilla::SloppyBraceMatch);
    edit.SendScintilla(Sci::SCI_SETTABWIDTH, 4UL);
    edit.SendScintilla(Sci::SCI_SETINDENTATIONGUIDES, Sci::SC_IV_LOOKBOTH);
    edit.resize(300, 100);
    edit.show();
    edit.SendScintilla(Sci::SCI_SETTEXT, "\t{\r\n\t\tx;\r\n\t}");
    edit.SendScintilla(Sci::SCI_GOTOPOS, 2UL);
    edit.viewport()->repaint();
    QTRY_COMPARE(edit.SendScintilla(Sci::SCI_GETHIGHLIGHTGUIDE), 4L);
    edit.SendScintilla(Sci::SCI_GOTOPOS, 6UL);
    edit.viewport()->repaint();
    QTRY_COMPARE(edit.SendScintilla(Sci::SCI_GETHIGHLIGHTGUIDE), 0L);
}

QTEST_MAIN(TestEditCtrlCaret)
#include "tst_editctrlcaret.moc"
