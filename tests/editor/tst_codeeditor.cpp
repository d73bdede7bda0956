// What the source view gives a programmer beyond a plain edit control: Go To Line, Redo and
// their keys.

#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "editor/GoToLineDlg.h"
#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/CmdTarget.h"
#include "platform/TextSearch.h"
#include "res/resource.h"
#include "settings/SettingsFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

using Sci = QsciScintillaBase;

// A document with one view, outside any window of the program.
struct Editor {
    Editor() : doc(new COrvalisDoc), view(new COrvalisView)
    {
        doc->AddView(view);
        view->resize(400, 300);
        view->show();
    }
    ~Editor() { delete view; }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    QsciScintilla& edit() const { return view->GetEditCtrl(); }
    QByteArray bytes() const { return view->GetBufferBytes(); }
    long send(unsigned msg, unsigned long w = 0, long l = 0) const
    {
        return edit().SendScintilla(msg, w, l);
    }
    // The text is set, the document not modified.
    void start(const QByteArray& text)
    {
        view->SetBufferBytes(text);
        doc->SetModifiedFlag(false);
    }
    long caretLine() const { return send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS)); }
    bool enabled(UINT id) const
    {
        CCmdUI state(id);
        state.DoUpdate(view);
        return state.m_bEnabled;
    }
    bool run(UINT id) const { return AfxRouteCommand(view, id); }

    COrvalisDoc* doc;
    COrvalisView* view;
};

QPushButton* button(QDialog* dialog, UINT id)
{
    return dialog->findChild<QPushButton*>(QString::number(id));
}

QLineEdit* lineField(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QString::number(IDC_LINE_NUMBER));
}

} // namespace

class TestCodeEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goToLineClampsToTheText_data();
    void goToLineClampsToTheText();
    void goToLineRefusesWhatIsNoNumber();
    void goToLineNeedsText();
    void redoTakesBackAnUndo();
    void replaceAllIsOneStepBothWays();
    void keysOfTheDocumentWindowGoToLineAndRedo();

private:
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    QTemporaryDir m_dir;
};

void TestCodeEditor::init()
{
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
    g_strSettingsFile = m_dir.filePath("Orvalis.cfg");
}

void TestCodeEditor::cleanup()
{
    m_scope.reset();
    m_ui.reset();
}

void TestCodeEditor::goToLineClampsToTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<long>("line"); // counted from 0, as the control does
    QTest::newRow("0 is the first line") << "0" << 0L;
    QTest::newRow("1") << "1" << 0L;
    QTest::newRow("a middle line") << "3" << 2L;
    QTest::newRow("the last line") << "5" << 4L;
    QTest::newRow("past the end") << "6" << 4L;
    QTest::newRow("far past the end") << "99999999999999999999" << 4L;
    QTest::newRow("with blanks") << " 2 " << 1L;
}

void TestCodeEditor::goToLineClampsToTheText()
{
    QFETCH(QString, typed);
    QFETCH(long, line);
    Editor e;
    e.start("one\r\ntwo\r\nthree\r\nfour\r\nfive");
    e.send(Sci::SCI_GOTOLINE, 3);
    QString shown;
    QString title;
    m_ui->modalAnswers.enqueue([&](QDialog* w) {
        title = w->windowTitle();
        shown = lineField(w)->text();
        lineField(w)->setText(typed);
        button(w, IDOK)->click();
        return w->result();
    });
    QVERIFY(e.enabled(ID_EDIT_GOTOLINE));
    QVERIFY(e.run(ID_EDIT_GOTOLINE));
    QVERIFY(m_ui->modalAnswers.isEmpty());
    QCOMPARE(title, QStringLiteral("Go To Line"));
    QCOMPARE(shown, QStringLiteral("4")); // the caret's line to begin with
    QCOMPARE(e.caretLine(), line);
    QCOMPARE(e.send(Sci::SCI_GETCURRENTPOS), e.send(Sci::SCI_POSITIONFROMLINE, line));
    QCOMPARE(m_ui->beeps, 0);
    QVERIFY(!e.doc->IsModified());
}

void TestCodeEditor::goToLineRefusesWhatIsNoNumber()
{
    Editor e;
    e.start("a\r\nb\r\nc");
    e.send(Sci::SCI_GOTOLINE, 1);
    bool stayedOpen = false;
    m_ui->modalAnswers.enqueue([&](QDialog* w) {
        for (const QString& text : {QStringLiteral("two"), QStringLiteral(""), QStringLiteral("-1"),
                                    QStringLiteral("1.5")}) {
            lineField(w)->setText(text);
            button(w, IDOK)->click();
        }
        stayedOpen = w->result() == 0;
        button(w, IDCANCEL)->click();
        return w->result();
    });
    QVERIFY(e.run(ID_EDIT_GOTOLINE));
    QVERIFY(stayedOpen);
    QCOMPARE(m_ui->beeps, 4);
    QCOMPARE(e.caretLine(), 1L);
    QCOMPARE(CGoToLineDlg::LineFromText(QStringLiteral("7"), 0), 1);
}

void TestCodeEditor::goToLineNeedsText()
{
    Editor e;
    QVERIFY(!e.enabled(ID_EDIT_GOTOLINE));
    QTest::keyClicks(&e.edit(), "x");
    QVERIFY(e.enabled(ID_EDIT_GOTOLINE));
}

void TestCodeEditor::redoTakesBackAnUndo()
{
    Editor e;
    e.start("one");
    e.send(Sci::SCI_DOCUMENTEND);
    QVERIFY(!e.enabled(ID_EDIT_REDO));
    // Two steps: the typing, then the line break.
    QTest::keyClicks(&e.edit(), " two");
    QTest::keyClick(&e.edit(), Qt::Key_Return);
    QVERIFY(!e.enabled(ID_EDIT_REDO));

    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("one two"));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("one"));
    QVERIFY(!e.enabled(ID_EDIT_UNDO));
    QVERIFY(e.enabled(ID_EDIT_REDO));

    e.doc->SetModifiedFlag(false);
    QVERIFY(e.run(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), QByteArray("one two"));
    QVERIFY(e.doc->IsModified());
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), QByteArray("one"));
    QVERIFY(e.run(ID_EDIT_REDO));
    QVERIFY(e.run(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), QByteArray("one two\r\n"));
    QVERIFY(!e.enabled(ID_EDIT_REDO));

    // New typing after an undo leaves nothing to redo.
    QVERIFY(e.run(ID_EDIT_UNDO));
    QTest::keyClicks(&e.edit(), "!");
    QVERIFY(!e.enabled(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), QByteArray("one two!"));
    QVERIFY(e.doc->IsModified());
}

void TestCodeEditor::replaceAllIsOneStepBothWays()
{
    Editor e;
    const QByteArray text = "int a = a + a;\r\na++;";
    e.start(text);
    QCOMPARE(AfxReplaceAll(&e.edit(), QStringLiteral("a"), QStringLiteral("count"), true), 4);
    const QByteArray replaced = e.bytes();
    QCOMPARE(replaced, QByteArray("int count = count + count;\r\ncount++;"));
    QVERIFY(e.run(ID_EDIT_UNDO));
    QCOMPARE(e.bytes(), text);
    QVERIFY(!e.enabled(ID_EDIT_UNDO));
    QVERIFY(e.run(ID_EDIT_REDO));
    QCOMPARE(e.bytes(), replaced);
    QVERIFY(!e.enabled(ID_EDIT_REDO));
}

void TestCodeEditor::keysOfTheDocumentWindowGoToLineAndRedo()
{
    Workbench wb;
    QVERIFY(wb.started());
    CDocument* doc = wb.newDocument();
    wb.frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wb.frame()));
    QsciScintilla& edit = Workbench::view(doc)->GetEditCtrl();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : wb.frame(), key, mods);
    };
    QTest::keyClicks(&edit, "ab");
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Workbench::text(doc), QByteArray());
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Workbench::text(doc), QByteArray("ab"));
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Workbench::text(doc), QByteArray("ab"));

    m_ui->modalAnswers.enqueue([](QDialog* w) {
        button(w, IDCANCEL)->click();
        return w->result();
    });
    press(Qt::Key_G, Qt::ControlModifier);
    QVERIFY(m_ui->modalAnswers.isEmpty());
}

QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
