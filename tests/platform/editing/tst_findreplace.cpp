/*
 * Exercises searching and replacing in a Scintilla edit control, both by calling the search
 * functions directly and by filling in the Find and Replace dialogs and clicking their buttons.
 * Each test gets a fresh control, a scripted user interface that records beeps and messages, and
 * an empty CFindState, which carries the last choices from one dialog to the next and points at
 * the open dialog. Results are read back as byte positions and raw bytes, and undo is judged
 * against a history emptied when the text is loaded. The last test takes its expected results from
 * Scintilla's own search instead of from written values.
 */
#include "platform/dialogs/FindState.h"
#include "platform/editing/FindReplaceDialog.h"
#include "platform/editing/TextSearch.h"
#include "platform/files/ByteString.h"

#include "common/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <memory>

using Selection = std::pair<long, long>;

// Qt Test runs the private slots in the order declared. A slot with a _data partner runs once for
// each row, and init and cleanup surround each row, so no text, dialog or remembered choice passes
// from one row to the next.
class TestFindReplace : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findTextSearchesOneWayWithoutWrapping_data();
    void findTextSearchesOneWayWithoutWrapping();
    void findMatchesLettersOfAnyScript_data();
    void findMatchesLettersOfAnyScript();
    void upFindsAMatchAtTheVeryStart_data();
    void upFindsAMatchAtTheVeryStart();
    void findNextBeepsAtTheEndAndKeepsTheSelection();
    void upFromTheDialogSearchesBackwards();

    void startTextIsTheSelectionUpToItsFirstLineBreak_data();
    void startTextIsTheSelectionUpToItsFirstLineBreak();
    void dialogsStartFromTheRememberedChoices();
    void searchingRemembersTextCaseAndDirection();
    void findNextIsDisabledWithoutText();

    void openingTheSameKindBringsTheOpenDialogBack();
    void openingTheOtherKindClosesTheOpenOne();
    void closedDialogIsForgotten();
    void dialogClosesWithItsEditControl();

    void replaceChangesAMatchingSelectionThenFindsTheNext();
    void replaceWithoutAMatchingSelectionOnlyFinds();
    void replaceAllCountsAndUndoesAsOneStep_data();
    void replaceAllCountsAndUndoesAsOneStep();
    void replaceAllInAFullControlKeepsTheTextBetweenMatches();
    void replaceAllAtTheLimitMakesExactlyTheReplacementsThatFit_data();
    void replaceAllAtTheLimitMakesExactlyTheReplacementsThatFit();
    void replaceAllThatFindsNothingBeeps();
    void replaceAllOnAMegabyteIsOneUndoStep();
    void searchesFindWhatTheComponentFinds_data();
    void searchesFindWhatTheComponentFinds();

private:
    void setText(const char* text);
    void limitTextTo(long limit);
    void select(long start, long end);
    Selection selection() const;
    QByteArray bytes() const;
    CFindReplaceDialog* open(bool bFindOnly);
    template <typename T> static T* child(QWidget* dialog, const char* name);

    std::unique_ptr<QsciScintilla> m_edit;
    std::unique_ptr<ScriptedUi> m_ui;
    // Built from *m_ui, so it is declared after m_ui and goes before it, here and in cleanup.
    std::unique_ptr<ScopedScriptedUi> m_scope;
    // Handed to each dialog that open makes. Tests set it before opening to choose what a dialog
    // starts with, and read it afterwards to see what a search remembered.
    CFindState m_state;
};

void TestFindReplace::init()
{
    m_edit = std::make_unique<QsciScintilla>();
    // Set up as the editor view is: UTF-8 over raw bytes, CR LF line ends.
    m_edit->setUtf8(true);
    m_edit->setEolMode(QsciScintilla::EolWindows);
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
    m_state = CFindState();
}

// The order matters: a dialog still open goes first, while its edit control and the scripted
// interface exist, and the scope goes before the ScriptedUi it refers to. Deleting is harmless
// when the dialog has already been closed, since the pointer is null by then. Qt Test also calls
// this after a failed check, so tests need not tidy up before they return.
void TestFindReplace::cleanup()
{
    delete m_state.m_pDialog.data();
    m_scope.reset();
    m_ui.reset();
    m_edit.reset();
}

// SCI_SETTEXT reads up to the first NUL, so text with NUL bytes has to go through loadBytes. The
// undo history is emptied because loading would itself count as a step, and tests that expect
// isUndoAvailable() to be false would then fail.
void TestFindReplace::setText(const char* text)
{
    m_edit->SendScintilla(QsciScintilla::SCI_SETTEXT, text);
    m_edit->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
}

// Sets the limit in two places: the property announces it, and the handler enforces it.
// SC_MOD_INSERTCHECK arrives before the text goes in, so SCI_GETLENGTH is still the old length,
// and changing the insertion to an empty one refuses it whole instead of cutting it short. With a
// limit of 10 and 9 bytes present, one more byte fits and two are refused. Call it once per
// control, because a second call would add a handler and leave the first in force.
void TestFindReplace::limitTextTo(long limit)
{
    m_edit->setProperty(kTextLimitProperty, qlonglong(limit));
    connect(m_edit.get(), &QsciScintillaBase::SCN_MODIFIED, m_edit.get(),
            [this, limit](int, int type, const char*, int length) {
                if ((type & QsciScintilla::SC_MOD_INSERTCHECK) &&
                    length + m_edit->SendScintilla(QsciScintilla::SCI_GETLENGTH) > limit)
                    m_edit->SendScintilla(QsciScintilla::SCI_CHANGEINSERTION, uintptr_t(0), "");
            });
}

// The anchor goes to start and the caret to end. Both are byte positions, so a letter such as
// U+00C9 takes two.
void TestFindReplace::select(long start, long end)
{
    m_edit->SendScintilla(QsciScintilla::SCI_SETSEL, start, end);
}

// Gives the lower position first, whichever end the caret is at, so tests can compare ranges
// without caring about the direction of the search.
Selection TestFindReplace::selection() const
{
    return {m_edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART),
            m_edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND)};
}

// The pointer leads into Scintilla's own buffer and holds only until the text changes, so the
// bytes are copied at once. Passing the length keeps NUL bytes in the result.
QByteArray TestFindReplace::bytes() const
{
    const long length = m_edit->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    return QByteArray(static_cast<const char*>(
                          m_edit->SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER)),
                      length);
}

CFindReplaceDialog* TestFindReplace::open(bool bFindOnly)
{
    return CFindReplaceDialog::Open(bFindOnly, m_edit.get(), m_state, nullptr);
}

// Looks a control up by its object name and type, so those names are part of what the tests rely
// on. The result is null when there is no such control, which dialogsStartFromTheRememberedChoices
// uses to show that a dialog lacks one.
template <typename T> T* TestFindReplace::child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QLatin1String(name));
}

void TestFindReplace::findTextSearchesOneWayWithoutWrapping_data()
{
    QTest::addColumn<long>("selStart");
    QTest::addColumn<long>("selEnd");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<long>("foundStart"); // -1: nothing found, the selection stays
    // Text: "abc ABC abc\r\nxabc"
    //        0   4   8    13
    QTest::newRow("down from the start") << 0L << 0L << "abc" << true << true << 0L;
    // A search down starts at the end of the selection, here 3. Matching case it passes over "ABC"
    // at 4 and stops at 8, while the next row, ignoring case, stops at 4.
    QTest::newRow("down starts after the selection") << 0L << 3L << "abc" << true << true << 8L;
    QTest::newRow("down ignoring case") << 0L << 3L << "abc" << true << false << 4L;
    QTest::newRow("upper case text ignoring case") << 0L << 0L << "ABC" << true << false << 0L;
    QTest::newRow("upper case text matching case") << 0L << 0L << "ABC" << true << true << 4L;
    QTest::newRow("down across a line break") << 8L << 11L << "abc" << true << true << 14L;
    // The search starts at 17, the end of the text. Matches lie at 0, 4 and 8, so finding one of
    // them would mean the search had wrapped.
    QTest::newRow("down past the last match") << 14L << 17L << "abc" << true << false << -1L;
    // A search up starts from the beginning of the selection, here 8, and takes the nearest match
    // before it: "ABC" at 4 does not count when matching case, which leaves 0.
    QTest::newRow("up matching case") << 8L << 11L << "abc" << false << true << 0L;
    QTest::newRow("up ignoring case") << 8L << 11L << "abc" << false << false << 4L;
    QTest::newRow("up before the first match") << 0L << 3L << "abc" << false << false << -1L;
    QTest::newRow("up from the end") << 17L << 17L << "ABC" << false << true << 4L;
    QTest::newRow("a line break in the text") << 0L << 0L << "abc\r\nx" << true << true << 8L;
    QTest::newRow("absent text") << 4L << 4L << "abd" << true << false << -1L;
}

void TestFindReplace::findTextSearchesOneWayWithoutWrapping()
{
    QFETCH(long, selStart);
    QFETCH(long, selEnd);
    QFETCH(QString, find);
    QFETCH(bool, down);
    QFETCH(bool, matchCase);
    QFETCH(long, foundStart);
    setText("abc ABC abc\r\nxabc");
    select(selStart, selEnd);
    const bool found = AfxFindText(m_edit.get(), find, down, matchCase);
    QCOMPARE(found, foundStart >= 0);
    // Adding find.size() to a byte position works only because the texts in these rows are ASCII,
    // one byte for each character. The rows for other scripts give their end positions outright.
    const Selection expected =
        found ? Selection(foundStart, foundStart + find.size()) : Selection(selStart, selEnd);
    QCOMPARE(selection(), expected);
}

void TestFindReplace::findMatchesLettersOfAnyScript_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("down");       // from the start, or up from the last character selected
    QTest::addColumn<long>("foundStart"); // in bytes; -1: nothing found
    QTest::addColumn<long>("foundEnd");
    const QString cyrillic = QStringLiteral("\u0433\u0440\u044E\u0441\u0441\u0435");
    // Text: "x \xFF Grüße ГРЮССЕ σοφία É"
    //        0 2    4      12     25    36
    QTest::newRow("Latin with umlaut")
        << QStringLiteral("GR\u00DC\u00DFE") << false << true << 4L << 11L;
    QTest::newRow("Latin matching case")
        << QStringLiteral("GR\u00DC") << true << true << -1L << -1L;
    QTest::newRow("Cyrillic ignoring case") << cyrillic << false << true << 12L << 24L;
    QTest::newRow("Cyrillic matching case") << cyrillic << true << true << -1L << -1L;
    QTest::newRow("Greek ignoring case")
        << QStringLiteral("\u03A3\u039F\u03A6\u038A\u0391") << false << true << 25L << 35L;
    QTest::newRow("accented capital") << QStringLiteral("\u00E9") << false << true << 36L << 38L;
    QTest::newRow("Cyrillic going up") << cyrillic << false << false << 12L << 24L;
    // The text sought would match from 25 to 38, but the search goes up from a selection that
    // starts at 36. The match begins before that place and ends after it, so it must be turned
    // down.
    QTest::newRow("going up, a match must end before the selection")
        << QStringLiteral("\u03C3\u03BF\u03C6\u03AF\u03B1 \u00E9") << false << false << -1L << -1L;
    // The byte 0xFF at position 2 is not valid UTF-8, and U+00FF would be stored as C3 BF. A
    // search that read stray bytes as Latin-1 would wrongly stop here.
    QTest::newRow("byte that is not UTF-8 is not a letter")
        << QStringLiteral("\u00FF") << false << true << -1L << -1L;
}

void TestFindReplace::findMatchesLettersOfAnyScript()
{
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(bool, down);
    QFETCH(long, foundStart);
    QFETCH(long, foundEnd);
    // The literal is broken before the "e" because a hex escape takes in as many hex digits as
    // follow it, and "\x9Fe" would be read as a single escape.
    setText("x \xFF Gr\xC3\xBC\xC3\x9F"
            "e \xD0\x93\xD0\xA0\xD0\xAE\xD0\xA1\xD0\xA1\xD0\x95 "
            "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1 \xC3\x89");
    const Selection from = down ? Selection(0, 0) : Selection(36, 38);
    select(from.first, from.second);
    const bool found = AfxFindText(m_edit.get(), find, down, matchCase);
    QCOMPARE(found, foundStart >= 0);
    QCOMPARE(selection(), found ? Selection(foundStart, foundEnd) : from);
}

void TestFindReplace::upFindsAMatchAtTheVeryStart_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::newRow("folded, ignoring case") << QStringLiteral("\u00E9") << false;
    QTest::newRow("the same letter, ignoring case") << QStringLiteral("\u00C9") << false;
    QTest::newRow("matching case") << QStringLiteral("\u00C9") << true;
}

void TestFindReplace::upFindsAMatchAtTheVeryStart()
{
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    // The capital letter takes bytes 0 to 2 and the "x" byte 2, so the search goes up from 3 and
    // its only match begins at 0. A loop that stopped before trying position 0 would miss it.
    setText("\xC3\x89x");
    select(3, 3);
    QVERIFY(AfxFindText(m_edit.get(), find, false, matchCase));
    QCOMPARE(selection(), Selection(0, 2));
}

void TestFindReplace::findNextBeepsAtTheEndAndKeepsTheSelection()
{
    setText("one two one two one");
    CFindReplaceDialog* dialog = open(true);
    child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("one"));
    auto* findNext = child<QPushButton>(dialog, "findNext");
    QList<Selection> found;
    for (int i = 0; i < 3; ++i) {
        findNext->click();
        found << selection();
    }
    // The first click finds the match at 0 itself because the caret stands at the start after
    // loading. The later clicks each go on from the end of the match before.
    QCOMPARE(found, QList<Selection>({{0, 3}, {8, 11}, {16, 19}}));
    QCOMPARE(m_ui->beeps, 0);
    findNext->click();
    QCOMPARE(m_ui->beeps, 1);
    QCOMPARE(selection(), Selection(16, 19));
    QVERIFY(m_ui->messages.isEmpty());
}

void TestFindReplace::upFromTheDialogSearchesBackwards()
{
    setText("one two one two one");
    select(19, 19);
    CFindReplaceDialog* dialog = open(true);
    child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("ONE"));
    child<QRadioButton>(dialog, "up")->setChecked(true);
    auto* findNext = child<QPushButton>(dialog, "findNext");
    findNext->click();
    QCOMPARE(selection(), Selection(16, 19));
    findNext->click();
    QCOMPARE(selection(), Selection(8, 11));
    // An "one" still lies above, at 0, but "ONE" does not match it once case counts. The beep
    // therefore shows that the box is read at each click, not just when the dialog opens.
    child<QCheckBox>(dialog, "matchCase")->setChecked(true);
    findNext->click();
    QCOMPARE(m_ui->beeps, 1);
    QCOMPARE(selection(), Selection(8, 11));
}

void TestFindReplace::startTextIsTheSelectionUpToItsFirstLineBreak_data()
{
    QTest::addColumn<long>("selStart");
    QTest::addColumn<long>("selEnd");
    QTest::addColumn<QString>("expected");
    // Text: "first line\r\nsecond\nthird"
    QTest::newRow("nothing selected") << 3L << 3L << "last search";
    QTest::newRow("within one line") << 0L << 5L << "first";
    // The selection 6 to 15 is "line\r\nsec", and the part before the CR is "line". The row that
    // starts at 10 begins with the CR itself, so nothing is left of it and the remembered text is
    // used instead.
    QTest::newRow("up to CR LF") << 6L << 15L << "line";
    QTest::newRow("up to a lone LF") << 12L << 22L << "second";
    QTest::newRow("starting at a line break") << 10L << 16L << "last search";
}

void TestFindReplace::startTextIsTheSelectionUpToItsFirstLineBreak()
{
    QFETCH(long, selStart);
    QFETCH(long, selEnd);
    QFETCH(QString, expected);
    setText("first line\r\nsecond\nthird");
    select(selStart, selEnd);
    m_state.m_strFind = QStringLiteral("last search");
    QCOMPARE(CFindReplaceDialog::StartText(m_edit.get(), m_state), expected);
    CFindReplaceDialog* dialog = open(false);
    QCOMPARE(child<QLineEdit>(dialog, "findWhat")->text(), expected);
    // The whole text is selected in the field, so typing replaces it.
    QCOMPARE(child<QLineEdit>(dialog, "findWhat")->selectedText(), expected);
}

void TestFindReplace::dialogsStartFromTheRememberedChoices()
{
    setText("text");
    CFindReplaceDialog* find = open(true);
    QCOMPARE(find->windowTitle(), QStringLiteral("Find"));
    QVERIFY(child<QRadioButton>(find, "down")->isChecked());
    QVERIFY(!child<QCheckBox>(find, "matchCase")->isChecked());
    QVERIFY(!child<QLineEdit>(find, "replaceWith"));
    QVERIFY(!child<QPushButton>(find, "replace"));
    // Without this the next open(true) would bring this dialog back as it stands, and the choices
    // set in m_state below would not be seen.
    delete find;

    m_state.m_strReplace = QStringLiteral("new");
    m_state.m_bCase = true;
    m_state.m_bNext = false;
    find = open(true);
    QVERIFY(child<QRadioButton>(find, "up")->isChecked());
    QVERIFY(child<QCheckBox>(find, "matchCase")->isChecked());
    // Opening the other kind deletes the Find dialog, so the pointer find must not be used from
    // here on.
    CFindReplaceDialog* replace = open(false);
    QCOMPARE(replace->windowTitle(), QStringLiteral("Replace"));
    QCOMPARE(child<QLineEdit>(replace, "replaceWith")->text(), QStringLiteral("new"));
    QVERIFY(child<QCheckBox>(replace, "matchCase")->isChecked());
    // The Replace dialog has no direction of its own: it always searches down.
    QVERIFY(!child<QRadioButton>(replace, "up"));
    QVERIFY(child<QPushButton>(replace, "replaceAll"));
}

void TestFindReplace::searchingRemembersTextCaseAndDirection()
{
    setText("alpha beta");
    CFindReplaceDialog* dialog = open(true);
    child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("Beta"));
    child<QCheckBox>(dialog, "matchCase")->setChecked(true);
    child<QRadioButton>(dialog, "up")->setChecked(true);
    // Nothing matches "Beta" with case, yet the choices must still be remembered: they are kept
    // for the search made, not for its success.
    child<QPushButton>(dialog, "findNext")->click();
    QCOMPARE(m_state.m_strFind, QStringLiteral("Beta"));
    QVERIFY(m_state.m_bCase);
    QVERIFY(!m_state.m_bNext);

    // Nothing is selected, so the dialog starts with the remembered "Beta". With case switched off
    // it matches "beta", which gives the changed text checked at the end.
    CFindReplaceDialog* replace = open(false);
    child<QLineEdit>(replace, "replaceWith")->setText(QStringLiteral("gamma"));
    child<QCheckBox>(replace, "matchCase")->setChecked(false);
    child<QPushButton>(replace, "replaceAll")->click();
    QCOMPARE(m_state.m_strReplace, QStringLiteral("gamma"));
    QVERIFY(!m_state.m_bCase);
    QVERIFY(!m_state.m_bNext); // the Replace dialog leaves the Find dialog's direction alone
    QCOMPARE(bytes(), QByteArray("alpha gamma"));
}

void TestFindReplace::findNextIsDisabledWithoutText()
{
    setText("text");
    CFindReplaceDialog* dialog = open(false);
    auto* findWhat = child<QLineEdit>(dialog, "findWhat");
    QCOMPARE(findWhat->text(), QString());
    // With no selection and no remembered text the field starts empty, and there is nothing for
    // these buttons to search for. QVERIFY2 names the button that fails.
    for (const char* name : {"findNext", "replace", "replaceAll"})
        QVERIFY2(!child<QPushButton>(dialog, name)->isEnabled(), name);
    findWhat->setText(QStringLiteral("t"));
    for (const char* name : {"findNext", "replace", "replaceAll"})
        QVERIFY2(child<QPushButton>(dialog, name)->isEnabled(), name);
}

void TestFindReplace::openingTheSameKindBringsTheOpenDialogBack()
{
    setText("some text");
    CFindReplaceDialog* first = open(true);
    child<QLineEdit>(first, "findWhat")->setText(QStringLiteral("typed"));
    // Hiding is not closing: the dialog stays in m_state with the text typed into it, whereas
    // closing would make the state forget it.
    first->hide();
    // This control ends with the test, before cleanup runs, and the dialog now attached to it
    // closes with it.
    QsciScintilla other;
    CFindReplaceDialog* again = CFindReplaceDialog::Open(true, &other, m_state, nullptr);
    QCOMPARE(again, first);
    QVERIFY(again->isVisible());
    QCOMPARE(child<QLineEdit>(again, "findWhat")->text(), QStringLiteral("typed"));
    // It searches the edit control it was last opened for.
    QCOMPARE(again->GetEditor(), &other);
    QCOMPARE(m_state.m_pDialog.data(), first);
}

void TestFindReplace::openingTheOtherKindClosesTheOpenOne()
{
    setText("some text");
    QPointer<CFindReplaceDialog> find = open(true);
    CFindReplaceDialog* replace = open(false);
    // Checked without waiting, as the other dialog must be gone by the time Open returns. A dialog
    // the user closes is deleted later, from the event loop.
    QVERIFY(find.isNull());
    QVERIFY(!replace->IsFindOnly());
    QCOMPARE(m_state.m_pDialog.data(), replace);
    QPointer<CFindReplaceDialog> replaceGuard = replace;
    CFindReplaceDialog* findAgain = open(true);
    QVERIFY(replaceGuard.isNull());
    QVERIFY(findAgain->IsFindOnly());
    // Counts the dialogs of the whole program, hidden ones too, so one that m_state had lost track
    // of would show up. From here the name hides the open method.
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<CFindReplaceDialog*>(widget) != nullptr;
    QCOMPARE(open, 1);
}

void TestFindReplace::closedDialogIsForgotten()
{
    setText("some text");
    QPointer<CFindReplaceDialog> dialog = open(true);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_state.m_pDialog.isNull());
    // The state forgets the dialog at once, but the object goes only when the event loop runs, so
    // this check waits. An open in between must make a new dialog and not return the dying one.
    QTRY_VERIFY(dialog.isNull());
    CFindReplaceDialog* fresh = open(true);
    QVERIFY(fresh->isVisible());

    QPointer<CFindReplaceDialog> guard = fresh;
    child<QPushButton>(fresh, "cancel")->click();
    QVERIFY(m_state.m_pDialog.isNull());
    QTRY_VERIFY(guard.isNull());
}

void TestFindReplace::dialogClosesWithItsEditControl()
{
    setText("some text");
    QPointer<CFindReplaceDialog> dialog = open(true);
    m_edit.reset();
    QVERIFY(m_state.m_pDialog.isNull());
    QTRY_VERIFY(dialog.isNull());
}

void TestFindReplace::replaceChangesAMatchingSelectionThenFindsTheNext()
{
    setText("a-A-a");
    select(0, 1);
    CFindReplaceDialog* dialog = open(false);
    QCOMPARE(child<QLineEdit>(dialog, "findWhat")->text(), QStringLiteral("a"));
    child<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("bb"));
    auto* replace = child<QPushButton>(dialog, "replace");
    // Each click changes the selected match and selects the next one beyond the new text. The
    // first "a" grows by one byte, so the "A" that was at 2 is found at 3; the second moves the
    // last match from 4 to 6.
    replace->click();
    QCOMPARE(bytes(), QByteArray("bb-A-a"));
    QCOMPARE(selection(), Selection(3, 4));
    replace->click();
    QCOMPARE(bytes(), QByteArray("bb-bb-a"));
    QCOMPARE(selection(), Selection(6, 7));
    QCOMPARE(m_ui->beeps, 0);
    replace->click(); // the last one: nothing follows it
    QCOMPARE(bytes(), QByteArray("bb-bb-bb"));
    QCOMPARE(m_ui->beeps, 1);
}

void TestFindReplace::replaceWithoutAMatchingSelectionOnlyFinds()
{
    setText("xa ya");
    // The selection "xa" contains "a" but is not equal to it, so nothing is replaced. The search
    // goes on from its end at 2, passing over the "a" inside it, and stops at 4.
    select(0, 2);
    m_state.m_strFind = QStringLiteral("a");
    CFindReplaceDialog* dialog = open(false);
    child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("a"));
    child<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("b"));
    child<QPushButton>(dialog, "replace")->click();
    QCOMPARE(bytes(), QByteArray("xa ya"));
    QCOMPARE(selection(), Selection(4, 5));
}

void TestFindReplace::replaceAllCountsAndUndoesAsOneStep_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("ignoring case") << QByteArray("cat Cat\r\ncAT") << "cat"
                                   << "dog" << false << 3 << QByteArray("dog dog\r\ndog");
    QTest::newRow("matching case") << QByteArray("cat Cat\r\ncAT") << "cat"
                                   << "dog" << true << 1 << QByteArray("dog Cat\r\ncAT");
    // Each replacement contains the text sought. A search that went back over its own replacements
    // would never end; going on after each one makes exactly three.
    QTest::newRow("replacement holds the text") << QByteArray("aaa") << "a"
                                                << "aa" << true << 3 << QByteArray("aaaaaa");
    QTest::newRow("to nothing") << QByteArray("a,b,,c") << ","
                                << "" << true << 3 << QByteArray("abc");
    QTest::newRow("line breaks away") << QByteArray("1\r\n2\r\n3") << "\r\n"
                                      << " " << true << 2 << QByteArray("1 2 3");
    // The lone 0xE9 at the end is the Latin-1 byte for the same letter but not valid UTF-8, so it
    // neither matches nor changes, and only two replacements are counted.
    QTest::newRow("UTF-8 in and out")
        << QByteArray("caf\xC3\xA9 CAF\xC3\x89 \xE9") << QStringLiteral("caf\u00E9")
        << QStringLiteral("\u2192") << false << 2 << QByteArray("\xE2\x86\x92 \xE2\x86\x92 \xE9");
}

void TestFindReplace::replaceAllCountsAndUndoesAsOneStep()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, matchCase);
    QFETCH(int, count);
    QFETCH(QByteArray, result);
    setText(text.constData());
    select(text.size(), text.size()); // Replace All covers the whole text wherever the caret is
    QCOMPARE(AfxReplaceAll(m_edit.get(), find, replace, matchCase), count);
    QCOMPARE(bytes(), result);
    QCOMPARE(selection().first, selection().second);
    // One undo must bring the whole text back and leave nothing more to undo, however many
    // replacements were made.
    m_edit->undo();
    QCOMPARE(bytes(), text);
    QVERIFY(!m_edit->isUndoAvailable());
}

void TestFindReplace::replaceAllInAFullControlKeepsTheTextBetweenMatches()
{
    setText("a a a a");
    // A size limit of the kind the editor view keeps: an insertion that does not fit is refused,
    // and the control says how long its text may grow.
    limitTextTo(10);
    // Each replacement adds 2 bytes: the first takes the text from 7 to 9, and a second would make
    // 11, over the limit of 10.
    QCOMPARE(AfxReplaceAll(m_edit.get(), QStringLiteral("a"), QStringLiteral("bbb"), true), 1);
    // Only the replacement that fits is made; no match is deleted without its replacement.
    QCOMPARE(bytes(), QByteArray("bbb a a a"));
    QCOMPARE(selection(), Selection(3, 3));
    m_edit->undo();
    QCOMPARE(bytes(), QByteArray("a a a a"));
    QVERIFY(!m_edit->isUndoAvailable());
}

void TestFindReplace::replaceAllAtTheLimitMakesExactlyTheReplacementsThatFit_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("count");
    // 1000 matches of "ab" that each grow by 2 as "abcd".
    QTest::newRow("no room") << 0 << 0;
    QTest::newRow("room for less than one") << 1 << 0;
    QTest::newRow("room for exactly one") << 2 << 1;
    // 777 spare bytes hold 388 replacements of 2 bytes each, with one byte left over.
    QTest::newRow("room for some, with some to spare") << 777 << 388;
    QTest::newRow("room for all but the last") << 1998 << 999;
    QTest::newRow("room for all, exactly") << 2000 << 1000;
}

void TestFindReplace::replaceAllAtTheLimitMakesExactlyTheReplacementsThatFit()
{
    QFETCH(int, room);
    QFETCH(int, count);
    const QByteArray text = QByteArray("ab ").repeated(1000);
    setText(text.constData());
    limitTextTo(text.size() + room);
    QCOMPARE(AfxReplaceAll(m_edit.get(), QStringLiteral("ab"), QStringLiteral("abcd"), true),
             count);
    // The replaced part comes first, 5 bytes for each "abcd ", followed by the original text from
    // 3 * count on, as each "ab " took 3. The caret belongs after the last "abcd" and before its
    // blank, so at 5 * count - 1, which is 4 for one replacement.
    const QByteArray expected = QByteArray("abcd ").repeated(count) + text.mid(3 * count);
    QCOMPARE(bytes(), expected);
    if (count == 0) {
        // When nothing fits, not even an empty undo step may be left behind.
        QVERIFY(!m_edit->isUndoAvailable());
        return;
    }
    // The caret follows the last replacement made.
    QCOMPARE(selection(), Selection(5 * count - 1, 5 * count - 1));
    m_edit->undo();
    QCOMPARE(bytes(), text);
    QVERIFY(!m_edit->isUndoAvailable());
}

void TestFindReplace::replaceAllThatFindsNothingBeeps()
{
    setText("nothing here");
    CFindReplaceDialog* dialog = open(false);
    child<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("absent"));
    child<QPushButton>(dialog, "replaceAll")->click();
    QCOMPARE(m_ui->beeps, 1);
    QCOMPARE(bytes(), QByteArray("nothing here"));
    QVERIFY(!m_edit->isUndoAvailable());
}

void TestFindReplace::replaceAllOnAMegabyteIsOneUndoStep()
{
    const QByteArray line("    int value = counter + 42;\r\n");
    // The division rounds down, so one line is added to pass a million bytes: 31 bytes a line give
    // 32258 + 1 lines, or 1,000,029 bytes. Each line holds the word once, so the count must equal
    // the lines.
    const int lines = 1'000'000 / line.size() + 1;
    const QByteArray text = line.repeated(lines);
    QVERIFY(text.size() > 1'000'000);
    setText(text.constData());
    const int count =
        AfxReplaceAll(m_edit.get(), QStringLiteral("VALUE"), QStringLiteral("amount"), false);
    QCOMPARE(count, lines);
    QCOMPARE(bytes(), QByteArray("    int amount = counter + 42;\r\n").repeated(lines));
    m_edit->undo();
    QCOMPARE(bytes().size(), text.size());
    QVERIFY(!m_edit->isUndoAvailable());
}

namespace {

// The component's own search of [from, to) with the flags given, as the target it leaves.
Selection componentFind(QsciScintilla& edit, long from, long to, const QByteArray& find,
                        bool matchCase)
{
    // A search in the target leaves the selection alone. On success Scintilla moves the target
    // onto the match, which is why its end can be read back afterwards; on failure the search
    // returns -1.
    edit.SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                       matchCase ? QsciScintilla::SCFIND_MATCHCASE : 0);
    edit.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, from);
    edit.SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
    const long start = edit.SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                                          static_cast<uintptr_t>(find.size()), find.constData());
    if (start < 0)
        return {-1, -1};
    return {start, edit.SendScintilla(QsciScintilla::SCI_GETTARGETEND)};
}

// Unlike setText this passes the length, so NUL bytes are loaded too.
void loadBytes(QsciScintilla& edit, const QByteArray& text)
{
    edit.SendScintilla(QsciScintilla::SCI_CLEARALL);
    edit.SendScintilla(QsciScintilla::SCI_ADDTEXT, static_cast<uintptr_t>(text.size()),
                       text.constData());
    edit.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
}

} // namespace

// The rows hold no expected results, since the component's own search supplies them. Each row is
// tried both with and without matching case.
void TestFindReplace::searchesFindWhatTheComponentFinds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("find");
    // Letters beyond ASCII that fold, or look like ASCII ones: the component folds ASCII alone.
    const QByteArray letters =
        "caf\xC3\xA9 total \xC3\x89 TOTAL \xE2\x84\xAA k K \xC5\xBF s S tOtAl";
    QTest::newRow("a word among letters of other scripts") << letters << QByteArray("total");
    QTest::newRow("a letter with look-alikes") << letters << QByteArray("k");
    QTest::newRow("a letter with a folding twin") << letters << QByteArray("s");
    // C3 and E2 84 begin sequences that are cut short, and A9 continues one that never began. Some
    // stand directly before "tal", where a decoder that skipped too many bytes would swallow its
    // first letter.
    QTest::newRow("around bytes that are not UTF-8")
        << QByteArray("\xC3 to\xA9tal \xFF tal \xE2\x84tal \xA9tal\xC3") << QByteArray("tal");
    // Ignoring case there is a match at 0, 1, 2 and 3. Find can reach each of them from the right
    // place, but Replace All takes 0 to 2 and 2 to 4 and leaves the last "a".
    QTest::newRow("matches that overlap") << QByteArray("aAaAa") << QByteArray("aa");
    QTest::newRow("at the very start and end") << QByteArray("ab ab") << QByteArray("ab");
    QTest::newRow("longer than the text") << QByteArray("ab") << QByteArray("abc");
    // The sizes are given because the byte array would otherwise end at the first NUL. Ignoring
    // case the matches are at 1 and 5; matching case, only at 1.
    QTest::newRow("with NUL bytes") << QByteArray("a\0b\0a\0B", 7) << QByteArray("\0b", 2);
    QTest::newRow("line ends") << QByteArray("a\r\nb\nB\r\n\rb") << QByteArray("\nb");
    // In ASCII "[" and "{" differ by the same bit as a capital and its small letter. Folding by
    // that bit alone would wrongly take "{total}" for a match.
    QTest::newRow("signs around letters")
        << QByteArray("[Total] [TOTAL]@{total} [tota]") << QByteArray("[total]");
    // In "xaaab" the try at 1 fails on its third letter and the match begins at 2, inside what was
    // just compared. A search that skipped the compared letters would miss it.
    QTest::newRow("a repeated letter") << QByteArray("xaaab aab AAB") << QByteArray("aab");
}

// Find, the selection's match and Replace All find exactly the matches the component's own
// search finds, from every place, with and without matching case.
void TestFindReplace::searchesFindWhatTheComponentFinds()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, find);
    const QString findText = AfxDecodeBytes(find);
    const QString replaceText = QStringLiteral("<\u00E9>");
    const long length = long(text.size());
    for (const bool matchCase : {true, false}) {
        const QByteArray how = matchCase ? "matching case" : "ignoring case";
        // Includes the place after the last byte, where nothing can be found.
        for (long from = 0; from <= length; ++from) {
            loadBytes(*m_edit, text);
            select(from, from);
            // The place is read back from the control, so both searches start from where the
            // selection really is.
            const long start = selection().second;
            const Selection expected = componentFind(*m_edit, start, length, find, matchCase);
            select(from, from);
            const bool found = AfxFindText(m_edit.get(), findText, true, matchCase);
            QVERIFY2(found == (expected.first >= 0), how + " from " + QByteArray::number(from));
            if (found)
                QCOMPARE(selection(), expected);
            for (long end = from + 1; end <= length; ++end) {
                select(from, end);
                const Selection selected = selection();
                // The selection matches only if a search confined to it returns exactly its two
                // ends. In "aAaAa" with 0 to 3 selected, ignoring case, "aa" is found at 0 to 2,
                // so the answer is no.
                const bool matches = componentFind(*m_edit, selected.first, selected.second, find,
                                                   matchCase) == selected;
                select(from, end);
                QVERIFY2(AfxSelectionMatches(m_edit.get(), findText, matchCase) == matches,
                         how + " in " + QByteArray::number(from) + "-" + QByteArray::number(end));
            }
        }
        // Replace All against the component's search from each match's end, replaced by hand.
        loadBytes(*m_edit, text);
        QByteArray expected;
        int count = 0;
        long copied = 0;
        // This runs before Replace All because the positions refer to the unchanged text. Going on
        // from the end of each match keeps overlapping ones out, and as the text sought is never
        // empty the place moves forward each time.
        for (Selection match = componentFind(*m_edit, 0, length, find, matchCase); match.first >= 0;
             match = componentFind(*m_edit, match.second, length, find, matchCase)) {
            expected += text.mid(copied, match.first - copied) + replaceText.toUtf8();
            copied = match.second;
            ++count;
        }
        // What follows the last match, or the whole text when there was none.
        expected += text.mid(copied);
        QCOMPARE(AfxReplaceAll(m_edit.get(), findText, replaceText, matchCase), count);
        QCOMPARE(bytes(), expected);
    }
}

// Edit controls and dialogs are widgets, so the tests need the QApplication that this macro sets
// up. The .moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
