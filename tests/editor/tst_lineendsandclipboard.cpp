// Copy and paste inside the workbench keep every byte, since the clipboard carries the exact
// bytes beside the text; Enter and text pasted from other programs take the document's own line
// end (the one most of its lines have, LF for a new document), and lines already there stay.

#include "LoneEditor.h"
#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "platform/editing/ClipboardBytes.h"
#include "platform/editing/LineEnds.h"
#include "res/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;

// Text as another program offers it: UTF-8 only, without our bytes.
void offerForeignText(const QString& text)
{
    // Setting text replaces everything on the clipboard, so exact bytes from an earlier copy
    // cannot be left beside it and be pasted in place of this text.
    QApplication::clipboard()->setText(text);
}

} // namespace

// The tests that save files or open several windows use a Workbench, the rest a single Editor; the
// choice of the line end is also checked directly on plain bytes, without any window.
class TestLineEndsAndClipboard : public QObject {
    Q_OBJECT

private slots:
    void cutOrCopyAndPasteKeepEveryByte_data();
    void cutOrCopyAndPasteKeepEveryByte();
    void otherProgramsGetUtf8Text();
    void dominantLineEnd_data();
    void dominantLineEnd();
    void enterAndForeignPasteTakeTheDocumentsLineEnd_data();
    void enterAndForeignPasteTakeTheDocumentsLineEnd();
    void aFurtherWindowTypesTheSameLineEnd();
};

// from and to are byte offsets into the file as opened, and "saved" is what must be on disk at the
// end.
void TestLineEndsAndClipboard::cutOrCopyAndPasteKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pasteAt"); // after the cut; -1: the end
    QTest::addColumn<QByteArray>("saved");
    // Ten bytes up to and including the CR LF, which is the range 0 to 10 used below. The literal
    // is split because the 'e' would otherwise be read as a further digit of the hex escape.
    const QByteArray latin1 = "// Gr\xFC\xDF"
                              "e\r\nint a;\r\n";
    QTest::newRow("Latin-1 line cut and put back") << latin1 << true << 0 << 10 << 0 << latin1;
    QTest::newRow("Latin-1 line moved to the end") << latin1 << true << 0 << 10 << -1
                                                   << QByteArray("int a;\r\n// Gr\xFC\xDF"
                                                                 "e\r\n");
    // Bytes 1 to 5 are C3 ( FF FE, none of which is part of a valid UTF-8 sequence apart from the
    // bracket. Going through text would replace them.
    QTest::newRow("invalid UTF-8 copied") << QByteArray("a\xC3(\xFF\xFE z\n") << false << 1 << 5
                                          << -1 << QByteArray("a\xC3(\xFF\xFE z\n\xC3(\xFF\xFE");
    // The length is given because a literal alone would end at its first NUL.
    QTest::newRow("NUL cut and put back")
        << QByteArray("x\0y\0z\n", 6) << true << 0 << 5 << 0 << QByteArray("x\0y\0z\n", 6);
    QTest::newRow("NUL copied") << QByteArray("x\0y\n", 4) << false << 0 << 3 << -1
                                << QByteArray("x\0y\nx\0y", 7);
    // Bytes 2 to 8 are "b\r\nc\r\n". What is left has only LF, yet a paste of our own bytes must
    // not be changed to fit it.
    QTest::newRow("CR LF lines in an LF file stay CR LF")
        << QByteArray("a\nb\r\nc\r\nd\ne\n") << true << 2 << 8 << -1
        << QByteArray("a\nd\ne\nb\r\nc\r\n");
    QTest::newRow("lone CR in a CR LF file") << QByteArray("p\rq\r\nr\r\ns\r\n") << true << 0 << 5
                                             << -1 << QByteArray("r\r\ns\r\np\rq\r\n");
}

// Goes the whole way from file to file: open, select, cut or copy, paste, save, then compare the
// bytes on disk. A byte lost in any of these steps shows at the end.
void TestLineEndsAndClipboard::cutOrCopyAndPasteKeepEveryByte()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, cut);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pasteAt);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.java"));
    QVERIFY(Workbench::writeFile(path, file));
    ScriptedUi ui;
    // Declared before the workbench and so destroyed after it: the scripted interface is still in
    // place while the windows are torn down.
    ScopedScriptedUi scoped(ui);
    Workbench wb;
    QVERIFY(wb.started());
    CDocument* doc = wb.open(path);
    QVERIFY(doc);
    QsciScintilla& edit = Workbench::view(doc)->GetEditCtrl();
    edit.SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(from), long(to));
    QVERIFY(wb.frame()->SendCommand(cut ? ID_EDIT_CUT : ID_EDIT_COPY));
    // Offsets for pasting count in the text after the cut, so the caret is placed only now.
    if (pasteAt < 0)
        edit.SendScintilla(Sci::SCI_DOCUMENTEND);
    else
        edit.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pasteAt));
    QVERIFY(wb.frame()->SendCommand(ID_EDIT_PASTE));
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));
    QCOMPARE(Workbench::fileBytes(path), saved);
    // No step may have asked or warned about anything, for instance about bytes it could not keep.
    QVERIFY(ui.messages.isEmpty());
}

// The copied text mixes a lone Latin-1 byte E9, a valid three-byte euro sign and a NUL, ten bytes
// in all. For other programs the E9 becomes U+FFFD while the euro sign survives.
void TestLineEndsAndClipboard::otherProgramsGetUtf8Text()
{
    Editor e;
    e.start(QByteArray("caf\xE9 \xE2\x82\xAC\0!", 10));
    e.send(Sci::SCI_SELECTALL);
    QVERIFY(e.run(ID_EDIT_COPY));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The text is valid UTF-8 for everyone else; only our own format has the Latin-1 byte.
    QVERIFY(data->hasText());
    QVERIFY(data->text().startsWith(QStringLiteral("caf\uFFFD \u20AC")));
    // Going through UTF-8 once more must change nothing.
    QCOMPARE(data->text().toUtf8(), QString::fromUtf8(data->text().toUtf8()).toUtf8());
    QCOMPARE(AfxExactBytes(data).value_or(QByteArray()), QByteArray("caf\xE9 \xE2\x82\xAC\0!", 10));
}

// Rows for the count of line ends. A CR LF counts as one line end of its own kind, not as a CR and
// an LF.
void TestLineEndsAndClipboard::dominantLineEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << QByteArray("class A {}") << int(Sci::SC_EOL_LF);
    QTest::newRow("empty") << QByteArray() << int(Sci::SC_EOL_LF);
    QTest::newRow("LF") << QByteArray("a\nb\n") << int(Sci::SC_EOL_LF);
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << int(Sci::SC_EOL_CRLF);
    QTest::newRow("CR") << QByteArray("a\rb\r") << int(Sci::SC_EOL_CR);
    QTest::newRow("mostly CR LF") << QByteArray("a\r\nb\nc\r\nd\r") << int(Sci::SC_EOL_CRLF);
    QTest::newRow("mostly LF") << QByteArray("a\nb\r\nc\nd\r") << int(Sci::SC_EOL_LF);
    // One of each: LF wins. In the next row CR LF wins its tie against CR.
    QTest::newRow("a tie goes to LF") << QByteArray("a\r\nb\n") << int(Sci::SC_EOL_LF);
    QTest::newRow("CR LF against CR") << QByteArray("a\r\nb\r") << int(Sci::SC_EOL_CRLF);
    QTest::newRow("LF after the last CR") << QByteArray("a\r\nb\nc\nd\n") << int(Sci::SC_EOL_LF);
    QTest::newRow("LF at the end only") << QByteArray("a\r\nb\r\nc\n") << int(Sci::SC_EOL_CRLF);
    QTest::newRow("CR after CR") << QByteArray("a\nb\rc\r\rd\r") << int(Sci::SC_EOL_CR);
    QTest::newRow("a CR as the last byte") << QByteArray("a\r") << int(Sci::SC_EOL_CR);
    // The first CR is followed by another CR and stands alone; the other two each belong to an LF.
    // That makes two CR LF against one CR.
    QTest::newRow("CR before CR LF") << QByteArray("\r\r\n\r\n") << int(Sci::SC_EOL_CRLF);
    QTest::newRow("NUL bytes") << QByteArray("a\0\r\nb\0\r\n", 9) << int(Sci::SC_EOL_CRLF);
    const QByteArray lfLines = QByteArray("int a = 0;\n").repeated(5000);
    const QByteArray crLfLines = QByteArray("int a = 0;\r\n").repeated(5000);
    QTest::newRow("long LF text, one CR LF in it")
        << lfLines + "x\r\n" + lfLines << int(Sci::SC_EOL_LF);
    QTest::newRow("long CR LF text, one LF in it")
        << crLfLines + "x\n" + crLfLines << int(Sci::SC_EOL_CRLF);
    // 5000 LF lines come first and 5001 CR LF lines after them. Looking at just the beginning of
    // the text would give the wrong answer, so the count has to reach the end.
    QTest::newRow("long text, CR LF by one line") << lfLines + crLfLines + "x\r\n"
                                                  << int(Sci::SC_EOL_CRLF);
}

void TestLineEndsAndClipboard::dominantLineEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QCOMPARE(AfxDominantEolMode(text), mode);
}

void TestLineEndsAndClipboard::enterAndForeignPasteTakeTheDocumentsLineEnd_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("new document") << true << QByteArray() << QByteArray("\n");
    QTest::newRow("LF file") << false << QByteArray("a\nb\n") << QByteArray("\n");
    QTest::newRow("CR LF file") << false << QByteArray("a\r\nb\r\n") << QByteArray("\r\n");
    QTest::newRow("CR file") << false << QByteArray("a\rb\r") << QByteArray("\r");
    QTest::newRow("mixed, mostly CR LF")
        << false << QByteArray("a\r\nb\nc\r\n") << QByteArray("\r\n");
    // Three LF, the blank line's among them, against two CR LF and one CR.
    QTest::newRow("mixed, mostly LF")
        << false << QByteArray("a\nb\r\nc\r\nd\n\ne\r") << QByteArray("\n");
}

// Types an x and both Enter keys at the end, then pastes. For the CR file "a\rb\r" the result is
// "a\rb\rx\r\rp\rq\rr\rs": the new line ends are all CR, whatever the pasted text had.
void TestLineEndsAndClipboard::enterAndForeignPasteTakeTheDocumentsLineEnd()
{
    QFETCH(bool, isNew);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, eol);
    Editor e;
    // A new document is left as it was made, so that its default line end is what gets tested.
    if (!isNew)
        e.start(text);
    e.send(Sci::SCI_DOCUMENTEND);
    QTest::keyClicks(&e.edit(), "x");
    QTest::keyClick(&e.edit(), Qt::Key_Return);
    QTest::keyClick(&e.edit(), Qt::Key_Enter, Qt::KeypadModifier);
    // Every kind of line end another program may offer.
    offerForeignText(QStringLiteral("p\nq\r\nr\rs"));
    QVERIFY(e.run(ID_EDIT_PASTE));
    // The lines that were there keep their own line ends.
    QCOMPARE(e.bytes(), text + "x" + eol + eol + "p" + eol + "q" + eol + "r" + eol + "s");
}

// The line end mode is set on an edit control, and a second window has its own. It must take over
// the CR LF of the document instead of starting from a default.
void TestLineEndsAndClipboard::aFurtherWindowTypesTheSameLineEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Win.java"));
    QVERIFY(Workbench::writeFile(path, "a\r\nb\r\n"));
    ScriptedUi ui;
    ScopedScriptedUi scoped(ui);
    Workbench wb;
    CDocument* doc = wb.open(path);
    QVERIFY(doc);
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_NEW));
    QCOMPARE(doc->GetViews().size(), size_t(2));
    // The view added last is at the back of the list.
    auto* second = dynamic_cast<CEditView*>(doc->GetViews().back());
    QVERIFY(second);
    second->GetEditCtrl().SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClick(&second->GetEditCtrl(), Qt::Key_Return);
    // Return at the end of "b\r\n" adds one more CR LF. The text is read from the document, which
    // both windows share.
    QCOMPARE(Workbench::text(doc), QByteArray("a\r\nb\r\n\r\n"));
}

QTEST_MAIN(TestLineEndsAndClipboard)
#include "tst_lineendsandclipboard.moc"
