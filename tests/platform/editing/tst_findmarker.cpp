// A byte that is not UTF-8 shows as a marker; selected and taken into Find, it stays that byte,
// so Find Next finds the next one, and Replace replaces it, alone or among letters.

#include "platform/dialogs/FindState.h"
#include "platform/editing/FindReplaceDialog.h"

#include "common/ScriptedUi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <memory>

class TestFindMarker : public QObject {
    Q_OBJECT

private slots:
    void markerBytesAreFoundAndReplaced_data();
    void markerBytesAreFoundAndReplaced();
};

// All positions are byte offsets. In the first row the bytes 3 to 4 are selected and the next such
// byte is at 12. The second row has a properly encoded \xC3\xA9 between the two broken words,
// which must be neither found nor replaced. In the last row \xC3 starts a two-byte character but
// "(" cannot continue it, so the two are searched for as separate bytes.
void TestFindMarker::markerBytesAreFoundAndReplaced_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("foundAt");
    QTest::addColumn<QByteArray>("replacedAll");
    QTest::newRow("a Latin-1 byte")
        << QByteArray("caf\xE9 and caf\xE9") << 3 << 4 << 12 << QByteArray("cafX and cafX");
    QTest::newRow("a word holding it") << QByteArray("caf\xE9, caf\xC3\xA9, caf\xE9") << 0 << 4
                                       << 13 << QByteArray("X, caf\xC3\xA9, X");
    QTest::newRow("a lone continuation byte, never the end of a character")
        << QByteArray("\xA9 and caf\xC3\xA9 and \xA9") << 0 << 1 << 16
        << QByteArray("X and caf\xC3\xA9 and X");
    QTest::newRow("two broken bytes")
        << QByteArray("a\xC3(b \xC3(") << 1 << 3 << 5 << QByteArray("aXb X");
}

void TestFindMarker::markerBytesAreFoundAndReplaced()
{
    QFETCH(QByteArray, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, foundAt);
    QFETCH(QByteArray, replacedAll);
    ScriptedUi ui;
    ScopedScriptedUi scope(ui);
    CFindState state;
    QsciScintilla edit;
    edit.setUtf8(true);
    // The length is passed along, and the bytes go in as they are, without a conversion that would
    // replace the broken ones.
    edit.SendScintilla(QsciScintilla::SCI_ADDTEXT, static_cast<unsigned long>(text.size()),
                       text.constData());
    edit.SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(from), long(to));
    // Never the replacement character, which the text does not hold.
    QVERIFY(!CFindReplaceDialog::StartText(&edit, state).contains(QChar(0xFFFD)));
    // Opened as the Replace dialog while the bytes are still selected, as its search text comes
    // from the selection.
    CFindReplaceDialog* dialog = CFindReplaceDialog::Open(false, &edit, state, nullptr);
    QVERIFY(dialog);
    dialog->OnFindNext();
    QCOMPARE(edit.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART), long(foundAt));
    // The match must cover as many bytes as were selected at first.
    QCOMPARE(edit.SendScintilla(QsciScintilla::SCI_GETSELECTIONEND), long(foundAt + to - from));
    QCOMPARE(ui.beeps, 0);
    dialog->findChild<QLineEdit*>("replaceWith")->setText(QStringLiteral("X"));
    edit.SendScintilla(QsciScintilla::SCI_GOTOPOS, 0UL);
    dialog->OnReplaceAll();
    // This points into Scintilla's own buffer, so the bytes are copied into a QByteArray before
    // anything changes the text.
    const auto* bytes =
        reinterpret_cast<const char*>(edit.SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    QCOMPARE(QByteArray(bytes, edit.SendScintilla(QsciScintilla::SCI_GETLENGTH)), replacedAll);
    delete dialog;
}

QTEST_MAIN(TestFindMarker)
#include "tst_findmarker.moc"
