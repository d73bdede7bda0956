// What keys type: a Ctrl chord that no table names types nothing, while the characters that
// AltGr gives on German and French layouts still type, also where AltGr is reported as Ctrl+Alt;
// Tab puts a tab at the caret whatever stands before it; the line numbers keep off the text.

#include "LoneEditor.h"
#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "res/resource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;

// A key press as the window system delivers it, with its text, to whatever has the focus.
void deliver(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

class TestTypingKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keysTypeWhatTheyShould_data();
    void keysTypeWhatTheyShould();
    void chordsTheComponentKnowsStillWork();
    void tabInsertsATabAtTheCaret_data();
    void tabInsertsATabAtTheCaret();
    void lineNumbersKeepAGapBeforeTheText();

private:
    ScriptedUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
};

void TestTypingKeys::initTestCase()
{
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
}

void TestTypingKeys::keysTypeWhatTheyShould_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("typed");
    const int ctrl = int(Qt::ControlModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    const int group = int(Qt::GroupSwitchModifier);
    for (int digit = 0; digit <= 9; ++digit) {
        QTest::addRow("Ctrl+%d", digit)
            << int(Qt::Key_0) + digit << ctrl << QString::number(digit) << QByteArray();
    }
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << ctrl << "=" << QByteArray();
    QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << ctrlShift << "+" << QByteArray();
    QTest::newRow("Ctrl+.") << int(Qt::Key_Period) << ctrl << "." << QByteArray();
    QTest::newRow("Ctrl+'") << int(Qt::Key_Apostrophe) << ctrl << "'" << QByteArray();
    QTest::newRow("Ctrl+KP_Multiply")
        << int(Qt::Key_Asterisk) << int(Qt::ControlModifier | Qt::KeypadModifier) << "*"
        << QByteArray();
    // German: AltGr+Q, 7, 8 and the key of the sharp s; French: AltGr+0, 4, 5 and 8.
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
    } altGr[] = {
        {"German @", Qt::Key_At, "@"},          {"German {", Qt::Key_BraceLeft, "{"},
        {"German [", Qt::Key_BracketLeft, "["}, {"German \\", Qt::Key_Backslash, "\\"},
        {"French @", Qt::Key_At, "@"},          {"French {", Qt::Key_BraceLeft, "{"},
        {"French [", Qt::Key_BracketLeft, "["}, {"French \\", Qt::Key_Backslash, "\\"},
    };
    for (const auto& c : altGr) {
        QTest::addRow("%s, AltGr as X11 reports it", c.name)
            << int(c.key) << 0 << c.text << QByteArray(c.text);
        QTest::addRow("%s, AltGr as the group switch", c.name)
            << int(c.key) << group << c.text << QByteArray(c.text);
        QTest::addRow("%s, AltGr as Ctrl+Alt", c.name)
            << int(c.key) << ctrlAlt << c.text << QByteArray(c.text);
    }
    QTest::newRow("a plain key") << int(Qt::Key_A) << 0 << "a" << QByteArray("a");
}

void TestTypingKeys::keysTypeWhatTheyShould()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, text);
    QFETCH(QByteArray, typed);
    // In the whole workbench, where the frame sees every key before the text does.
    Workbench wb;
    QVERIFY(wb.started());
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    CDocument* doc = wb.newDocument();
    QVERIFY(doc);
    QsciScintilla& edit = Workbench::view(doc)->GetEditCtrl();
    QCOMPARE(QApplication::focusWidget(), &edit);
    deliver(&edit, Qt::Key(key), Qt::KeyboardModifiers(mods), text);
    QCOMPARE(Workbench::text(doc), typed);
    QCOMPARE(doc->IsModified(), !typed.isEmpty());
}

void TestTypingKeys::chordsTheComponentKnowsStillWork()
{
    Editor e;
    e.start("one\ntwo");
    e.send(Sci::SCI_GOTOPOS, 0);
    deliver(&e.edit(), Qt::Key_End, Qt::ControlModifier, QString());
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), 7L);
    QVERIFY(!e.doc->IsModified());
}

void TestTypingKeys::tabInsertsATabAtTheCaret_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("after two blanks") << QByteArray("  ") << 2 << QByteArray("  \tx");
    QTest::newRow("between blanks") << QByteArray("    y") << 2 << QByteArray("  \tx  y");
    QTest::newRow("after a tab and a blank") << QByteArray("\t y") << 2 << QByteArray("\t \txy");
    QTest::newRow("in a word") << QByteArray("ab") << 1 << QByteArray("a\txb");
    QTest::newRow("at the start of a line") << QByteArray("a\n  b") << 2 << QByteArray("a\n\tx  b");
}

void TestTypingKeys::tabInsertsATabAtTheCaret()
{
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QByteArray, result);
    Editor e;
    e.start(text);
    e.send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    QTest::keyClick(&e.edit(), Qt::Key_Tab);
    QTest::keyClicks(&e.edit(), "x");
    QCOMPARE(e.bytes(), result);
    // One undo for the typing, one for the tab.
    QVERIFY(e.run(ID_EDIT_UNDO));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), text);
}

void TestTypingKeys::lineNumbersKeepAGapBeforeTheText()
{
    Editor e;
    QByteArray lines;
    for (int i = 1; i <= 9999; ++i)
        lines += "int\n";
    e.start(lines);
    QCoreApplication::processEvents();
    const long numbers = e.send(Sci::SCI_GETMARGINWIDTHN, 0);
    QVERIFY(numbers > 0);
    long margins = 0;
    for (unsigned long m = 0; m < unsigned(e.send(Sci::SCI_GETMARGINS)); ++m)
        margins += e.send(Sci::SCI_GETMARGINWIDTHN, m);
    // Where the first character of the text is drawn, past every margin.
    const long textX = e.send(Sci::SCI_POINTXFROMPOSITION, 0, 0);
    QVERIFY2(textX - margins >= 3, qPrintable(QString::number(textX - margins)));
}

QTEST_MAIN(TestTypingKeys)
#include "tst_typingkeys.moc"
