// The view's tools as the user reaches them through menus, keys and buttons: the enabling of the
// editing commands, Change Font per window, further windows on one document, Find and Replace,
// printing and print preview.

#include "Workbench.h"
#include "common/EditStyles.h"
#include "common/ScriptedUi.h"
#include "editor/LongLineCount.h"
#include "editor/OrvalisView.h"
#include "platform/dialogs/FindState.h"
#include "platform/editing/EditCtrl.h"
#include "platform/editing/FindReplaceDialog.h"
#include "platform/editing/TextSearch.h"
#include "platform/printing/PrintPreview.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerjava.h>

namespace {

// Each id here is checked in every row of commandsFollowTheStateOfTheActiveView. An id missing
// from a row's disabled list must be enabled there, so an id added here has to be weighed against
// all the rows. Printing, preview and the two font commands stand in none of the lists, so they
// must work even on an empty document.
const QList<UINT> kViewCommands{
    ID_EDIT_UNDO,          ID_EDIT_CUT,        ID_EDIT_COPY,    ID_EDIT_PASTE,
    ID_EDIT_SELECT_ALL,    ID_EDIT_FIND,       ID_EDIT_REPLACE, ID_FILE_PRINT,
    ID_FILE_PRINT_PREVIEW, ID_VIEW_CHANGEFONT, ID_FONT};

// Index 0 is the document's first window, index 1 the one ID_WINDOW_NEW adds. A null document, an
// index past the last view and a view of another class all give null, so a test can check one
// pointer instead of three conditions.
COrvalisView* orvalisView(CDocument* doc, size_t index = 0)
{
    return doc && index < doc->GetViews().size()
               ? dynamic_cast<COrvalisView*>(doc->GetViews()[index])
               : nullptr;
}

// Positions are byte offsets with the end left out: 0 to 5 in "class A {}" selects "class". The
// caret ends up at the second position.
void select(CEditView* view, int from, int to)
{
    view->GetEditCtrl().SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
}

// Counts page objects in the raw bytes of the file. The byte after "/Type /Page" is part of each
// pattern because the page tree's own node reads "/Type /Pages" and would otherwise count as one
// page more. It works only while the page objects are written uncompressed.
int pdfPageCount(const QString& path)
{
    const QByteArray pdf = Workbench::fileBytes(path);
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>") +
               pdf.count("/Type /Page/"));
}

} // namespace

// Each test builds its own Workbench and drives it by commands, buttons or keys. Dialogs are
// answered from the queues of m_ui, so an answer has to be queued before the command that opens
// the dialog. Qt Test runs init and cleanup around every data row, which gives each row fresh
// answers and counters.
class TestViewTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandsFollowTheStateOfTheActiveView_data();
    void commandsFollowTheStateOfTheActiveView();
    void fontBelongsToOneWindowOnly();
    void cancelledFontChangesNothing();
    void focusedWindowHasTheTabStopsOfItsFont();
    void drawnFontIsTheOneTheControlDraws_data();
    void drawnFontIsTheOneTheControlDraws();
    void windowsOfOneDocumentShareTheText();
    void closingTheFirstOfTwoWindowsKeepsTheText();
    void windowsOfOneDocumentColourLongLinesAlike();
    void pasteFollowsTheClipboardAsItChanges();
    void findAndReplaceOpenFromTheKeysOneAtATime();
    void findAndReplaceKeysOpenNothingInAnEmptyDocument_data();
    void findAndReplaceKeysOpenNothingInAnEmptyDocument();
    void replacingNeverLosesTextAtTheLimit();
    void printWritesEveryPageOfTheDocument();
    void previewPageModeGoesToTheProfile();

private:
    // Holds the settings file, the profile and the data of all tests in this class, and is removed
    // with the test object.
    QTemporaryDir m_home;
    std::unique_ptr<ScriptedUi> m_ui;
    // Refers to *m_ui, so it must go first. Declared after m_ui, it is also destroyed before it if
    // cleanup has not run.
    std::unique_ptr<ScopedScriptedUi> m_scope;
};

// Runs once, before any test has made a Workbench, and turns the configuration, the data and the
// settings file to the temporary directory. Without this the tests would read and change the
// settings of whoever runs them.
void TestViewTools::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    g_strSettingsFile = m_home.filePath("Orvalis.cfg");
}

void TestViewTools::init()
{
    // The profile outlives a single test. previewPageModeGoesToTheProfile leaves 2 preview pages
    // in it and itself expects to start from 0, so each test begins without the file. Failing to
    // remove a file that is not there does no harm.
    QFile::remove(m_home.filePath("config/Local AppWizard-Generated Applications/Orvalis.conf"));
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
}

// Runs after a failed test too. The scope is dropped before the ScriptedUi it refers to, and
// deletions still pending are carried out last so that they do not run into the next test.
void TestViewTools::cleanup()
{
    m_scope.reset();
    m_ui.reset();
    Workbench::flushDeletes();
}

void TestViewTools::commandsFollowTheStateOfTheActiveView_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("selectSome");
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<QList<UINT>>("disabled");
    const QList<UINT> none;
    // Without text there is nothing to undo, select or search, and with an empty clipboard nothing
    // to paste. The commands left out of the list, printing and the font, must still be enabled.
    QTest::newRow("empty, nothing on the clipboard")
        << QByteArray() << false << false
        << QList<UINT>{ID_EDIT_UNDO,       ID_EDIT_CUT,  ID_EDIT_COPY,   ID_EDIT_PASTE,
                       ID_EDIT_SELECT_ALL, ID_EDIT_FIND, ID_EDIT_REPLACE};
    // Typing has made Undo possible, and text alone is enough for Find, Replace and Select All.
    // Only Cut and Copy still wait for a selection.
    QTest::newRow("typed, no selection, text on the clipboard")
        << QByteArray("class A {}") << false << true << QList<UINT>{ID_EDIT_CUT, ID_EDIT_COPY};
    // The reverse of the row before: the selection enables Cut and Copy, the empty clipboard
    // disables Paste.
    QTest::newRow("typed and selected")
        << QByteArray("class A {}") << true << false << QList<UINT>{ID_EDIT_PASTE};
}

void TestViewTools::commandsFollowTheStateOfTheActiveView()
{
    // The clipboard outlives a row and a test, so both cases set it explicitly, and before the
    // Workbench exists.
    QFETCH(QByteArray, text);
    QFETCH(bool, selectSome);
    QFETCH(bool, clipboardText);
    QFETCH(QList<UINT>, disabled);
    if (clipboardText)
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
    else
        QApplication::clipboard()->clear();
    Workbench wb;
    CDocument* doc = wb.newDocument();
    QVERIFY(doc);
    Workbench::type(doc, text);
    if (selectSome)
        select(Workbench::view(doc), 0, 5);
    // Both sides are bool, so != demands that exactly one holds: a command is either enabled or in
    // the list. The failure message is the number of the command.
    for (UINT id : kViewCommands)
        QVERIFY2(wb.frame()->IsCommandEnabled(id) != disabled.contains(id),
                 qPrintable(QString::number(id)));
    // The toolbar follows the same rules when the program is idle.
    wb.frame()->OnIdle();
    // ID_FONT and ID_FILE_SAVE are in none of the lists, so their buttons must be enabled in every
    // row, for an empty document too.
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_FONT, ID_FILE_SAVE})
        QCOMPARE(wb.frame()->ToolBar().ButtonAction(id)->isEnabled(), !disabled.contains(id));
}

// Follows two windows of one document through two font changes made in the first. After each one
// the second window must still have the system font, both as the view reports it and in the styles
// of its control.
void TestViewTools::fontBelongsToOneWindowOnly()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    Workbench::type(doc, "class A {}\r\n");
    wb.frame()->SendCommand(ID_WINDOW_NEW);
    QCOMPARE(doc->GetViews().size(), size_t(2));
    COrvalisView* first = orvalisView(doc, 0);
    COrvalisView* second = orvalisView(doc, 1);
    QVERIFY(first && second);
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QCOMPARE(second->GetViewFont(), system);

    QFont asked;
    QFont chosen(QStringLiteral("Monospace"), 15);
    // ID_WINDOW_NEW has just opened the second window, so the first is activated explicitly. The
    // font command works on the active window.
    wb.frame()->MDIActivate(first->GetParentFrame());
    // The answer runs inside the command below, which is why it may capture locals by reference.
    // *font comes in as the font the dialog would show first and goes out as the user's choice;
    // returning true accepts it.
    m_ui->fontAnswers.enqueue([&](QFont* font) {
        asked = *font;
        *font = chosen;
        return true;
    });
    // The toolbar's button and the View menu's item do the same.
    wb.frame()->ToolBar().ButtonAction(ID_FONT)->trigger();
    QCOMPARE(asked, system);
    QCOMPARE(first->GetViewFont(), chosen);
    // font() holds a value only once the window was given a font of its own. GetViewFont always
    // has an answer and gives the system font until then, so the second window reports that font
    // while its font() stays empty.
    QCOMPARE(first->font(), std::optional<QFont>(chosen));
    QCOMPARE(second->GetViewFont(), system);
    QVERIFY(!second->font());
    // The whole window: the coloured text, the line numbers, the braces.
    QCOMPARE(stylesNotIn(first->GetEditCtrl(), chosen), QStringList());
    QCOMPARE(stylesNotIn(second->GetEditCtrl(), system), QStringList());

    QFont later(QStringLiteral("Serif"), 11);
    // The second request must start from the font chosen in the first, not from the system font.
    m_ui->fontAnswers.enqueue([&](QFont* font) {
        asked = *font;
        *font = later;
        return true;
    });
    QVERIFY(wb.frame()->SendCommand(ID_VIEW_CHANGEFONT));
    QCOMPARE(asked, chosen);
    QCOMPARE(first->font(), std::optional<QFont>(later));
    QCOMPARE(stylesNotIn(first->GetEditCtrl(), later), QStringList());
    QCOMPARE(stylesNotIn(second->GetEditCtrl(), system), QStringList());

    // A choice made in one window must not become the default for later ones, neither for a new
    // document nor for a further window on it.
    CDocument* other = wb.newDocument();
    QCOMPARE(orvalisView(other)->GetViewFont(), system);
    wb.frame()->SendCommand(ID_WINDOW_NEW);
    QCOMPARE(orvalisView(other, 1)->GetViewFont(), system);
    QCOMPARE(stylesNotIn(orvalisView(other, 1)->GetEditCtrl(), system), QStringList());
    // One request for each of the two font commands: opening windows asks for no font.
    QCOMPARE(m_ui->fontRequests, 2);
}

// The answer changes the font it was handed and then cancels. A view that took over the font
// without looking at the result would show 30 points here.
void TestViewTools::cancelledFontChangesNothing()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    COrvalisView* view = orvalisView(doc);
    QVERIFY(!doc->IsModified());
    m_ui->fontAnswers.enqueue([](QFont* font) {
        font->setPointSize(30);
        return false;
    });
    // True although the user cancelled: the command was handled, it just changed nothing.
    QVERIFY(wb.frame()->SendCommand(ID_VIEW_CHANGEFONT));
    QCOMPARE(m_ui->fontRequests, 1);
    QCOMPARE(view->GetViewFont(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QVERIFY(!view->font());
    QVERIFY(!doc->IsModified());
    QVERIFY(Workbench::text(doc).isEmpty());
}

// Scintilla keeps the tab width with its document, not with the view, so two views on one such
// document cannot hold different widths at the same time. The width therefore has to follow the
// focus, and each window is asked only while it has it.
void TestViewTools::focusedWindowHasTheTabStopsOfItsFont()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    wb.frame()->SendCommand(ID_WINDOW_NEW);
    COrvalisView* first = orvalisView(doc, 0);
    COrvalisView* second = orvalisView(doc, 1);
    const auto tabWidth = [](CEditView* view) {
        return view->GetEditCtrl().SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH);
    };
    // Read before the first window gets its font, since that changes the width being measured.
    const long systemWidth = tabWidth(second);
    // A proportional font has other tab stops in blanks than the fixed-pitch one.
    first->SetViewFont(QFont(QStringLiteral("Sans Serif"), 20));
    const long ownWidth = tabWidth(first);
    QVERIFY(ownWidth != systemWidth);
    // Focus changes take effect only in an active window, so the frame is activated before focus
    // moves between the editors.
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    // The second window goes first because the last width set was that of the first. Its own width
    // has to come back here, not merely stay.
    second->GetEditCtrl().setFocus();
    QTRY_COMPARE(tabWidth(second), systemWidth);
    first->GetEditCtrl().setFocus();
    QTRY_COMPARE(tabWidth(first), ownWidth);
}

// Each row stresses a property of a font that can get lost on its way into the control.
void TestViewTools::drawnFontIsTheOneTheControlDraws_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("fixed-pitch system font") << QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QTest::newRow("proportional") << QFont(QStringLiteral("Sans Serif"), 20);
    QFont fractional(QStringLiteral("Serif"));
    // A size passed on as a whole number of points would come out as 12 or 13.
    fractional.setPointSizeF(12.5);
    QTest::newRow("fractional size") << fractional;
    QFont pixels(QStringLiteral("Monospace"));
    // A font sized in pixels has no point size, pointSize() gives -1, so code that reads only
    // points would draw it wrongly.
    pixels.setPixelSize(17);
    QTest::newRow("size in pixels") << pixels;
    // Weight, slant and stretch all change how wide a blank is, so leaving one of them out can
    // show in the width.
    QFont boldItalic(QStringLiteral("Sans Serif"), 11, QFont::Bold, true);
    boldItalic.setStretch(QFont::Expanded);
    QTest::newRow("bold italic, stretched") << boldItalic;
}

void TestViewTools::drawnFontIsTheOneTheControlDraws()
{
    QFETCH(QFont, font);
    Workbench wb;
    COrvalisView* view = orvalisView(wb.newDocument());
    QVERIFY(view);
    view->SetViewFont(font);
    // DrawnFont belongs to CEditCtrl, so the cast has to succeed before the font can be compared.
    auto* edit = dynamic_cast<CEditCtrl*>(&view->GetEditCtrl());
    QVERIFY(edit);
    // The tab stops are measured in this font: its blank must be the control's own.
    const long blank = edit->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                           QsciScintillaBase::STYLE_DEFAULT, " ");
    // SCI_TEXTWIDTH answers in whole pixels while QFontMetricsF keeps fractions, hence the
    // tolerance of less than one pixel: 9.6 agrees with 9 or 10, but not with 11.
    const QFontMetricsF drawn(edit->DrawnFont(font));
    QVERIFY2(qAbs(drawn.horizontalAdvance(QLatin1Char(' ')) - blank) < 1,
             qPrintable(QString::number(drawn.horizontalAdvance(QLatin1Char(' ')))));
}

// Edits from each window in turn, reads the text through the other, then saves. The flag is
// cleared in between so that typing in the second window has to set it again by itself.
void TestViewTools::windowsOfOneDocumentShareTheText()
{
    QTemporaryDir files;
    Workbench wb;
    CDocument* doc = wb.newDocument();
    Workbench::type(doc, "class A {\r\n");
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_NEW));
    QCOMPARE(wb.windows().size(), 2);
    // The number after the colon appears once a document has more than one window; the asterisk
    // marks the document as modified, so both captions carry it.
    QCOMPARE(wb.windows()[0]->windowTitle(), QStringLiteral("Source File (Java) 1:1 *"));
    QCOMPARE(wb.windows()[1]->windowTitle(), QStringLiteral("Source File (Java) 1:2 *"));
    COrvalisView* second = orvalisView(doc, 1);
    QCOMPARE(second->GetBufferBytes(), QByteArray("class A {\r\n"));

    // Typing in either window shows in both; the document is modified either way.
    doc->SetModifiedFlag(false);
    // The second window has a caret of its own, so it is moved to the end first. With nothing
    // selected, SCI_REPLACESEL then simply inserts the closing brace there.
    second->GetEditCtrl().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    second->GetEditCtrl().SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "}\r\n");
    QVERIFY(doc->IsModified());
    QCOMPARE(Workbench::text(doc), QByteArray("class A {\r\n}\r\n"));
    Workbench::type(doc, "// first\r\n");
    QCOMPARE(second->GetBufferBytes(), Workbench::text(doc));

    // Save writes the shared text.
    const QString file = files.filePath("A.java");
    // The document has no file yet, so Save asks for a name and takes this one.
    m_ui->fileAnswers.enqueue(file);
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));
    QCOMPARE(Workbench::fileBytes(file), Workbench::text(doc));
    QVERIFY(!doc->IsModified());
}

// Takes one document with two windows into the colouring for long lines and out again. Both
// windows must switch together, whichever of them the text was changed in.
void TestViewTools::windowsOfOneDocumentColourLongLinesAlike()
{
    using Sci = QsciScintillaBase;
    Workbench wb;
    CDocument* doc = wb.newDocument();
    COrvalisView* first = orvalisView(doc);
    QByteArray line;
    // Adds 26 bytes at a time until the line is longer than the limit, so it passes it by at most
    // 26 bytes whatever the value of kLimit.
    while (line.size() <= CLongLineCount::kLimit)
        line += "int value = counter + 42; ";
    first->SetBufferBytes("a;\r\n" + line);
    // Pending events are run before the state is asked for, here and after the later changes.
    QCoreApplication::processEvents();
    QVERIFY(first->IsColouringLongLines());
    // A further window takes the text with its long line.
    QVERIFY(wb.frame()->SendCommand(ID_WINDOW_NEW));
    COrvalisView* second = orvalisView(doc, 1);
    QCoreApplication::processEvents();
    QVERIFY(second->IsColouringLongLines());
    // A comment typed in one window colours the line in both, as a fresh styling would.
    QsciScintilla& edit = first->GetEditCtrl();
    // The text starts with "a;\r\n", so byte 3 lies between the \r and the \n. The \r alone then
    // ends the first line and the comment opens on the next. It is never closed, so it must colour
    // everything up to the last byte.
    edit.SendScintilla(Sci::SCI_INSERTTEXT, 3UL, "/*");
    // repaint draws at once. The window that was not typed in goes first, so its colours cannot
    // rely on the other having been drawn.
    second->GetEditCtrl().viewport()->repaint();
    first->GetEditCtrl().viewport()->repaint();
    // The offset of the last byte, well inside the long line. The deletion below starts at 3 and
    // takes end - 2 bytes, which is everything from there to the end, leaving "a;\r".
    const long end = edit.SendScintilla(Sci::SCI_GETLENGTH) - 1;
    QCOMPARE(int(second->GetEditCtrl().SendScintilla(Sci::SCI_GETSTYLEAT, ulong(end))),
             int(QsciLexerCPP::Comment));
    // Without the long line both go back to the Java lexer.
    edit.SendScintilla(Sci::SCI_DELETERANGE, 3UL, end - 2);
    QCoreApplication::processEvents();
    QVERIFY(!first->IsColouringLongLines());
    QVERIFY(!second->IsColouringLongLines());
    // The state alone is not enough: the control must have a Java lexer again.
    QVERIFY(qobject_cast<QsciLexerJava*>(second->GetEditCtrl().lexer()));
}

// The text was typed through the window that is closed, so it survives only if it belongs to the
// document and not to that window.
void TestViewTools::closingTheFirstOfTwoWindowsKeepsTheText()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    Workbench::type(doc, "class B {}\r\n");
    wb.frame()->SendCommand(ID_WINDOW_NEW);
    wb.windows()[0]->close();
    Workbench::flushDeletes();
    QVERIFY(m_ui->messages.isEmpty()); // not the last window: nothing asked
    QCOMPARE(wb.windows().size(), 1);
    // With one window left the caption loses its window number again: "1 *", not "1:2 *".
    QCOMPARE(wb.windows()[0]->windowTitle(), QStringLiteral("Source File (Java) 1 *"));
    QCOMPARE(Workbench::text(doc), QByteArray("class B {}\r\n"));
    // The remaining window was never typed in and its caret is still at the start, so the "x"
    // lands in front of the text.
    Workbench::type(doc, "x");
    QCOMPARE(Workbench::text(doc), QByteArray("xclass B {}\r\n"));
}

void TestViewTools::findAndReplaceOpenFromTheKeysOneAtATime()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    Workbench::type(doc, "int count;\r\ncount++;\r\n");
    CEditView* view = Workbench::view(doc);
    // Bytes 4 to 9 are the "count" of the first line, which the dialog must offer as the text to
    // find.
    select(view, 4, 9);
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    view->GetEditCtrl().setFocus();
    QTest::keyClick(&view->GetEditCtrl(), Qt::Key_F, Qt::ControlModifier);
    // A QPointer turns null when the dialog is deleted, so it can still be asked after the dialog
    // has been replaced.
    QPointer<CFindReplaceDialog> find = wb.app().m_findState.m_pDialog;
    QVERIFY(find);
    QVERIFY(find->IsFindOnly());
    QCOMPARE(find->GetEditor(), static_cast<QsciScintilla*>(&view->GetEditCtrl()));
    QCOMPARE(find->findChild<QLineEdit*>()->text(), QStringLiteral("count"));
    // The text was not changed by the key: it went to the command, not the editor.
    QCOMPARE(Workbench::text(doc), QByteArray("int count;\r\ncount++;\r\n"));

    // Sent while the Find dialog is still open. That dialog may be hidden at once and deleted
    // later, so the check below accepts either and waits for it.
    QVERIFY(wb.frame()->SendCommand(ID_EDIT_REPLACE));
    // Opening the other kind closes the open one first.
    QTRY_VERIFY(!find || !find->isVisible());
    // The same member now has to point at the new dialog: the two kinds share one place, which is
    // why only one can be open.
    CFindReplaceDialog* replace = wb.app().m_findState.m_pDialog;
    QVERIFY(replace && !replace->IsFindOnly());
    replace->close();
}

void TestViewTools::findAndReplaceKeysOpenNothingInAnEmptyDocument_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+F") << int(Qt::Key_F);
    QTest::newRow("Ctrl+R") << int(Qt::Key_R);
}

// Both commands are disabled while there is no text; their keys must not run them anyway.
void TestViewTools::findAndReplaceKeysOpenNothingInAnEmptyDocument()
{
    QFETCH(int, key);
    Workbench wb;
    CDocument* doc = wb.newDocument();
    CEditView* view = Workbench::view(doc);
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    view->GetEditCtrl().setFocus();
    // Makes sure of the precondition: with the command enabled, the key would rightly open the
    // dialog.
    QVERIFY(!wb.frame()->IsCommandEnabled(key == Qt::Key_F ? ID_EDIT_FIND : ID_EDIT_REPLACE));
    QTest::keyClick(&view->GetEditCtrl(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(!wb.app().m_findState.m_pDialog);
    // Looks beyond m_findState, so a dialog that opened without being recorded there is found as
    // well.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QDialog*>(window) || !window->isVisible(),
                 qPrintable(window->windowTitle()));
    // The key must not end up in the text as a character either.
    QCOMPARE(Workbench::text(doc), QByteArray());
}

// Changes the clipboard under a running program and asks for Paste after each step, so an answer
// kept from an earlier clipboard would show.
void TestViewTools::pasteFollowsTheClipboardAsItChanges()
{
    Workbench wb;
    QVERIFY(wb.newDocument());
    QClipboard* clipboard = QApplication::clipboard();
    // Other tests leave text on the clipboard, which lasts as long as the application.
    clipboard->clear();
    QVERIFY(!wb.frame()->IsCommandEnabled(ID_EDIT_PASTE));
    clipboard->setText(QStringLiteral("text"));
    QVERIFY(wb.frame()->IsCommandEnabled(ID_EDIT_PASTE));
    // Asked again without a change in between: the answer stays.
    QVERIFY(wb.frame()->IsCommandEnabled(ID_EDIT_PASTE));
    // The clipboard takes ownership of the data, so it is not deleted here. It offers an image and
    // no text, and Paste must be disabled although the clipboard is not empty.
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    clipboard->setMimeData(image);
    QVERIFY(!wb.frame()->IsCommandEnabled(ID_EDIT_PASTE));
    clipboard->setText(QStringLiteral("more"));
    QVERIFY(wb.frame()->IsCommandEnabled(ID_EDIT_PASTE));
    clipboard->clear();
    QVERIFY(!wb.frame()->IsCommandEnabled(ID_EDIT_PASTE));
}

void TestViewTools::replacingNeverLosesTextAtTheLimit()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    CEditView* view = Workbench::view(doc);
    // The text below has 16 bytes and each "ab" to "abcd" adds two: 18, then 20. A third would
    // make 22, over the limit, so exactly two are made.
    view->SetLimitText(20);
    Workbench::type(doc, "ab ab ab ab ab x");
    // Room for two longer replacements: those two are made, the others stay whole.
    QCOMPARE(AfxReplaceAll(&view->GetEditCtrl(), "ab", "abcd", true), 2);
    QCOMPARE(Workbench::text(doc), QByteArray("abcd abcd ab ab ab x"));

    // A full text: Replace refuses with a beep and keeps the match.
    wb.frame()->SendCommand(ID_EDIT_REPLACE);
    QPointer<CFindReplaceDialog> replace = wb.app().m_findState.m_pDialog;
    QVERIFY(replace);
    // The texts are put both into the shared state and into the fields of the dialog, so Replace
    // works with the same pair whichever it reads.
    wb.app().m_findState.m_strFind = "ab";
    wb.app().m_findState.m_strReplace = "abc";
    replace->findChild<QLineEdit*>()->setText("ab");
    const QList<QLineEdit*> fields = replace->findChildren<QLineEdit*>();
    // Checked before fields[1] is used. The first field holds the text to find, the second its
    // replacement.
    QCOMPARE(fields.size(), 2);
    fields[1]->setText("abc");
    // "abcd abcd " takes ten bytes, so 10 to 12 selects the first "ab" left. Making it "abc" would
    // need 21 bytes where 20 are allowed.
    select(view, 10, 12);
    // The counter may already have moved in this test, so only the difference counts.
    const int beeps = m_ui->beeps;
    replace->OnReplace();
    QCOMPARE(m_ui->beeps, beeps + 1);
    QCOMPARE(Workbench::text(doc), QByteArray("abcd abcd ab ab ab x"));
    replace->close();
}

// Runs preview, a cancelled print and a real print on the same printer, so that their page counts
// can be compared.
void TestViewTools::printWritesEveryPageOfTheDocument()
{
    QTemporaryDir files;
    Workbench wb;
    CDocument* doc = wb.newDocument();
    QByteArray text;
    for (int i = 1; i <= 200; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    Workbench::type(doc, text);
    QPrinter* printer = wb.app().GetPrinter();
    // Set before the preview opens: the page size decides where pages break, and preview and print
    // must see the same one.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = files.filePath("out.pdf");
    printer->setOutputFileName(pdf);

    // The page count the preview shows is the one printing writes.
    int previewPages = 0;
    // Runs while the preview is open, the only time its page count can be read. IDCANCEL then ends
    // it without printing.
    m_ui->modalAnswers.enqueue([&](QDialog* d) {
        if (auto* preview = qobject_cast<CPrintPreview*>(d))
            previewPages = preview->GetPageCount();
        return int(IDCANCEL);
    });
    QVERIFY(wb.frame()->SendCommand(ID_FILE_PRINT_PREVIEW));
    // Fails if the dialog was not a preview, which leaves 0, and if the text is too short to show
    // a fault in page breaking.
    QVERIFY(previewPages >= 3);

    // The cancelled run comes first, while no file exists yet, so a file found afterwards could
    // only come from it.
    m_ui->printAnswer = false;
    QVERIFY(wb.frame()->SendCommand(ID_FILE_PRINT));
    QCOMPARE(m_ui->printRequests, 1);
    QVERIFY(!QFile::exists(pdf)); // cancelled in the print dialog

    m_ui->printAnswer = true;
    QVERIFY(wb.frame()->SendCommand(ID_FILE_PRINT));
    QCOMPARE(m_ui->printRequests, 2);
    QCOMPARE(pdfPageCount(pdf), previewPages);
    // The job is named after the document without the asterisk of a modified one.
    QCOMPARE(printer->docName(), QStringLiteral("Source File (Java) 1"));
}

// Switches the preview to two pages in one run of the program, reads the value from the profile,
// then starts a second run that has to pick it up.
void TestViewTools::previewPageModeGoesToTheProfile()
{
    const QString profile =
        m_home.filePath("config/Local AppWizard-Generated Applications/Orvalis.conf");
    {
        // The block ends this run of the program before the profile is read and the next run
        // starts.
        Workbench wb;
        CDocument* doc = wb.newDocument();
        Workbench::type(doc, "class C {}\r\n");
        // init removed the profile, so this is the value without any stored one; the preview must
        // then open with one page.
        QCOMPARE(wb.app().m_nNumPreviewPages, 0);
        bool startedWithOne = false;
        m_ui->modalAnswers.enqueue([&](QDialog* d) {
            auto* preview = qobject_cast<CPrintPreview*>(d);
            if (!preview)
                return int(IDCANCEL);
            // Only noted here and checked after the command: QVERIFY returns without a value,
            // which this lambda, returning int, does not allow.
            startedWithOne = !preview->IsTwoPage();
            for (QPushButton* button : d->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("&Two Page")) {
                    button->click();
                    break;
                }
            }
            // Leaves the preview the way a user would, by key, after the change of mode.
            QTest::keyClick(d, Qt::Key_Escape);
            return int(IDCANCEL);
        });
        QVERIFY(wb.frame()->SendCommand(ID_FILE_PRINT_PREVIEW));
        QVERIFY(startedWithOne);
        QCOMPARE(wb.app().m_nNumPreviewPages, 2);
    }
    QCOMPARE(QSettings(profile, QSettings::IniFormat).value("Settings/PreviewPages").toInt(), 2);
    Workbench again;
    QCOMPARE(again.app().m_nNumPreviewPages, 2);
}

// Makes the QApplication the widgets need and runs the tests. The moc file is included because the
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestViewTools)
#include "tst_viewtools.moc"
