// The three tool dialogs as a user meets them: what they show, what each field takes, how
// typing, the check box and Browse reach the members, and what a long home does to a store.

#include "common/ScriptedUi.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/WinApp.h"
#include "tools/DialogDriver.h"
#include "tools/ToolUnderTest.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace DialogDriver;

namespace {

const QString kJdk = QStringLiteral("C:\\JDK1.1.6");
const QString kSwing = QStringLiteral("C:\\swing-1.0.3");
// The class path that follows from the two homes above: the current folder, the two Swing
// archives, then the classes of the JDK.
const QString kStandard = QStringLiteral(
    ".;C:\\swing-1.0.3\\swing.jar;C:\\swing-1.0.3\\windows.jar;C:\\JDK1.1.6\\lib\\classes.zip");

// Runs one showing of the dialog with the steps given, then closes it with Cancel unless the
// steps closed it already. Returns what DoModal returned.
int showOnce(CDialog& dialog, ScriptedUi& ui, std::function<void(QDialog*)> steps)
{
    // The steps are copied into the queued function, which runs later, while DoModal has the
    // window up.
    ui.modalAnswers.enqueue([steps](QDialog* window) {
        steps(window);
        // A result of 0 means that no button has ended the dialog yet. Cancel is left out only
        // when the window is hidden and already has an end code, so a step that closes the dialog
        // keeps its own result.
        if (window->isVisible() || window->result() == 0)
            click(window, IDCANCEL);
        return window->result();
    });
    return dialog.DoModal();
}

// Saves what a command reaching the main frame does, so a test can see it arrive.
class RecordingFrame : public CMDIFrameWnd {
public:
    // Registers the handler that counts the save commands. It captures this frame, so the count
    // belongs to the one frame that the test makes the main window.
    RecordingFrame()
    {
        OnCommand(ID_FILE_SAVE, [this] { ++saves; });
    }
    int saves = 0;
};

} // namespace

// Most tests follow one pattern: make a dialog of the kind the row names, queue scripted answers,
// show it once with showOnce, and copy what the fields hold while it is up. After it has closed
// they compare those copies and the dialog's members with the expected values. ToolUnderTest gives
// the three dialogs common names for their members and control ids, so one test body serves them
// all.
class TestToolDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructorsTakeTheHomesInTheirOwnOrder();
    void freshDialogsShowTheStandardClassPath_data();
    void freshDialogsShowTheStandardClassPath();
    void showingSetsEachFieldsLimit_data();
    void showingSetsEachFieldsLimit();
    void tabOrderIsTheTemplateOrder_data();
    void tabOrderIsTheTemplateOrder();
    void typingStopsAtFiveHundredCharacters_data();
    void typingStopsAtFiveHundredCharacters();
    void cancelKeepsTypedTextAndTheCheckBox_data();
    void cancelKeepsTypedTextAndTheCheckBox();
    void overLongHomeStopsEveryStoreThere_data();
    void overLongHomeStopsEveryStoreThere();
    void longValueFromTheProgramIsShownWhole();
    void typingWithLongHomesAndPathsShowsNoMessage_data();
    void typingWithLongHomesAndPathsShowsNoMessage();
    void browseTakesTheDialogsOwnPartOfTheName_data();
    void browseTakesTheDialogsOwnPartOfTheName();
    void browseAsksWithTheDialogsFilterTitleAndName_data();
    void browseAsksWithTheDialogsFilterTitleAndName();
    void browseRefusesANameAScriptLineCannotCarry_data();
    void browseRefusesANameAScriptLineCannotCarry();
    void browseOpensInTheCurrentFolder_data();
    void browseOpensInTheCurrentFolder();
    void browseCancelledKeepsTheField_data();
    void browseCancelledKeepsTheField();
    void commandFieldIsNeverSeen_data();
    void commandFieldIsNeverSeen();
    void saveOpenFileGoesToTheMainFrameAndTheDialogStays();

private:
    // Declared before m_scope, which is built on it, so that it is destroyed after the scope.
    ScriptedUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    // One folder serves all tests of the run, so sub-folders made by one row are still there for
    // the next.
    QTemporaryDir m_dir;
    // The current folder before the test. Browse moves the current folder of the whole process, so
    // cleanup() has to put it back.
    QString m_previous;
};

// Each row starts with empty queues and records, and with the temporary folder as current folder,
// whatever the row before it chose in Browse.
void TestToolDialogs::init()
{
    m_ui = ScriptedUi();
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
    QVERIFY(m_dir.isValid());
    m_previous = QDir::currentPath();
    // OK without a file still writes its script: into the test's own folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestToolDialogs::cleanup()
{
    // The scope goes first, so that the scripted answers are no longer in place once the row is
    // over.
    m_scope.reset();
    QDir::setCurrent(m_previous);
}

// The build dialog takes the Swing home first, the other two take the JDK home first. The drives
// J: and S: differ so that swapped arguments show up in the members and in the class path.
void TestToolDialogs::constructorsTakeTheHomesInTheirOwnOrder()
{
    const QString jdk = QStringLiteral("J:\\jdk");
    const QString swing = QStringLiteral("S:\\swing");
    CBuildDlg build(nullptr, swing, jdk);
    CExecuteJavaDlg execute(nullptr, jdk, swing);
    CAppletViewerDlg applet(nullptr, jdk, swing);
    const QString standard =
        QStringLiteral(".;S:\\swing\\swing.jar;S:\\swing\\windows.jar;J:\\jdk\\lib\\classes.zip");
    QCOMPARE(build.m_strJavaHome, jdk);
    QCOMPARE(build.m_strSwingHome, swing);
    QCOMPARE(build.m_strArguments, "-classpath " + standard);
    QCOMPARE(execute.m_strJavaHome, jdk);
    QCOMPARE(execute.m_strSwingHome, swing);
    QCOMPARE(execute.m_strArguments, "-classpath " + standard);
    QCOMPARE(applet.m_strJavaHome, jdk);
    QCOMPARE(applet.m_strSwingHome, swing);
    // The applet dialog keeps the bare class path, while the other two keep it behind the
    // "-classpath" option.
    QCOMPARE(applet.m_strClassPath, standard);
}

void TestToolDialogs::freshDialogsShowTheStandardClassPath_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("Build") << ToolKind::Build << "-classpath " + kStandard;
    QTest::newRow("Execute") << ToolKind::Execute << "-classpath " + kStandard;
    QTest::newRow("Applet") << ToolKind::Applet << kStandard;
}

void TestToolDialogs::freshDialogsShowTheStandardClassPath()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, text);
    // Guards the constant itself. With "-classpath " in front it has 92 characters, well below the
    // 500 that the text field takes, so the other tests have room to type.
    QCOMPARE(kStandard.size(), 81);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    QString shownText, shownFile, shownJdk, shownSwing;
    bool ticked = false;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        // Written with its namespace because the fetched column "text" hides the function of that
        // name here.
        shownText = DialogDriver::text(w, t.textId);
        shownFile = DialogDriver::text(w, t.fileId);
        shownJdk = DialogDriver::text(w, t.javaHomeId);
        shownSwing = DialogDriver::text(w, t.swingHomeId);
        ticked = isChecked(w, t.checkId);
    });
    QCOMPARE(shownText, text);
    QVERIFY(shownFile.isEmpty());
    QCOMPARE(shownJdk, kJdk);
    QCOMPARE(shownSwing, kSwing);
    QVERIFY(ticked);
    // The tick is held as a number, 1 for on, and a new dialog starts with it on and with no
    // command.
    QCOMPARE(*t.runTool, 1);
    QVERIFY(t.command->isEmpty());
}

void TestToolDialogs::showingSetsEachFieldsLimit_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<UINT>("id");
    QTest::addColumn<int>("limit");
    // The program fills the paths and the hidden command, so their limits leave room for what
    // it can put there; only the typed text keeps the limit its label promises.
    QTest::newRow("Build source") << ToolKind::Build << IDC_SOURCE_FILE << 4096;
    QTest::newRow("Build arguments") << ToolKind::Build << IDC_BUILD_ARGUMENTS << 500;
    QTest::newRow("Build JDK home") << ToolKind::Build << IDC_BUILD_JAVA_HOME << 4096;
    QTest::newRow("Build Swing home") << ToolKind::Build << IDC_BUILD_SWING_HOME << 4096;
    QTest::newRow("Build command") << ToolKind::Build << IDC_COMMAND << 16982;
    QTest::newRow("Execute arguments") << ToolKind::Execute << IDC_EXEC_ARGUMENTS << 500;
    QTest::newRow("Execute class") << ToolKind::Execute << IDC_CLASS_NAME << 4096;
    QTest::newRow("Execute JDK home") << ToolKind::Execute << IDC_EXEC_JAVA_HOME << 4096;
    QTest::newRow("Execute command") << ToolKind::Execute << IDC_EXEC_COMMAND << 16979;
    QTest::newRow("Execute Swing home") << ToolKind::Execute << IDC_SWING_HOME << 4096;
    QTest::newRow("Applet JDK home") << ToolKind::Applet << IDC_APPLET_JAVA_HOME << 4096;
    QTest::newRow("Applet page") << ToolKind::Applet << IDC_HTML_FILE << 4096;
    QTest::newRow("Applet command") << ToolKind::Applet << IDC_COMMAND << 17018;
    QTest::newRow("Applet Swing home") << ToolKind::Applet << IDC_SWING_HOME << 4096;
    QTest::newRow("Applet class path") << ToolKind::Applet << IDC_CLASS_PATH << 500;
}

void TestToolDialogs::showingSetsEachFieldsLimit()
{
    QFETCH(ToolKind, kind);
    QFETCH(UINT, id);
    QFETCH(int, limit);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    // Starts at a value that no row expects, so the test fails if the steps never run.
    int shownLimit = -1;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) { shownLimit = AfxGetEditLimit(control(w, id)); });
    QCOMPARE(shownLimit, limit);
}

// The lists hold the controls that Tab is expected to stop at, in order. The applet row leaves out
// both homes, so a stop at one of them would fail.
void TestToolDialogs::tabOrderIsTheTemplateOrder_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QList<UINT>>("order");
    QTest::newRow("Build") << ToolKind::Build << QList<UINT>{IDC_BUILD_BROWSE,
                                                             IDC_BUILD_ARGUMENTS,
                                                             IDOK,
                                                             IDCANCEL,
                                                             IDC_JAVAC_CHECK,
                                                             IDC_BUILD_SWING_HOME,
                                                             IDC_BUILD_JAVA_HOME,
                                                             ID_FILE_SAVE};
    QTest::newRow("Execute") << ToolKind::Execute << QList<UINT>{IDC_BROWSE,     IDC_EXEC_JAVA_HOME,
                                                                 IDC_SWING_HOME, IDC_EXEC_ARGUMENTS,
                                                                 IDOK,           IDCANCEL,
                                                                 IDC_JAVA_CHECK};
    QTest::newRow("Applet") << ToolKind::Applet
                            << QList<UINT>{IDC_BROWSE, IDC_CLASS_PATH, IDOK, IDCANCEL,
                                           IDC_APPLET_CHECK};
}

// Checks the order twice: as the dialog lists it and as the Tab key walks it. The two can differ
// when a listed control does not accept the focus.
void TestToolDialogs::tabOrderIsTheTemplateOrder()
{
    QFETCH(ToolKind, kind);
    QFETCH(QList<UINT>, order);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    QList<UINT> listed;
    QList<UINT> visited;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        // The object name of each control is its id written as a number, which lets widgets be
        // compared with the ids of the row.
        for (QWidget* c : t.dialog->TabOrder())
            listed << c->objectName().toUInt();
        ensureShown(w);
        // Focus belongs to the active window. Without this, focusWidget() could be null and the
        // walk would record zeros.
        QApplication::setActiveWindow(w);
        control(w, order.first())->setFocus(Qt::TabFocusReason);
        // Round the whole chain with the Tab key, and one step on to see it wrap.
        for (qsizetype i = 0; i <= order.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            // A zero stands for no focus at all. It equals none of the expected ids, so a lost
            // focus shows as a difference rather than a crash.
            visited << (focused ? focused->objectName().toUInt() : 0);
            QTest::keyClick(focused ? focused : w, Qt::Key_Tab);
        }
    });
    QCOMPARE(listed, order);
    QCOMPARE(visited, order + QList<UINT>{order.first()});
}

// Gives one row for each dialog with no other column. Several other tests call it for their own
// rows, so a column or row added here reaches them too.
void TestToolDialogs::typingStopsAtFiveHundredCharacters_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::newRow("Build") << ToolKind::Build;
    QTest::newRow("Execute") << ToolKind::Execute;
    QTest::newRow("Applet") << ToolKind::Applet;
}

// 497 characters are there already and the limit is 500, so of the five typed letters "bcd" fit
// while "e" and "f" are refused without a message.
void TestToolDialogs::typingStopsAtFiveHundredCharacters()
{
    QFETCH(ToolKind, kind);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.text = QString(497, u'a');
    QString shown;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        auto* edit = qobject_cast<QPlainTextEdit*>(control(w, t.textId));
        // The expected text ends with the new letters, so the cursor has to stand behind the old
        // ones before typing starts.
        edit->moveCursor(QTextCursor::End);
        type(w, t.textId, QStringLiteral("bcdef"));
        shown = DialogDriver::text(w, t.textId);
    });
    // Each keystroke was stored as it was typed: the member has them without any OK.
    QCOMPARE(shown, QString(497, u'a') + "bcd");
    QCOMPARE(*t.text, shown);
    QVERIFY(m_ui.messages.isEmpty());
}

void TestToolDialogs::cancelKeepsTypedTextAndTheCheckBox_data()
{
    typingStopsAtFiveHundredCharacters_data();
}

// Shows the same dialog object twice. What the first showing changed must be in the members after
// Cancel, and the second showing must display it again.
void TestToolDialogs::cancelKeepsTypedTextAndTheCheckBox()
{
    QFETCH(ToolKind, kind);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    const QString before = *t.text;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        click(w, t.checkId);
        auto* edit = qobject_cast<QPlainTextEdit*>(control(w, t.textId));
        edit->moveCursor(QTextCursor::End);
        type(w, t.textId, QStringLiteral(" -g"));
    });
    QCOMPARE(*t.runTool, 0);
    QCOMPARE(*t.text, before + " -g");

    QString shownText;
    // Starts as true although false is expected, so that steps that never ran cannot pass for a
    // cleared box.
    bool ticked = true;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        shownText = DialogDriver::text(w, t.textId);
        ticked = isChecked(w, t.checkId);
        // Nothing is typed after this click, so the member can only have changed through the click
        // itself.
        click(w, t.checkId); // and back on
    });
    QCOMPARE(shownText, before + " -g");
    QVERIFY(!ticked);
    QCOMPARE(*t.runTool, 1);
}

// The fields are stored in a fixed order that stops at the first one that fails. Whether the typed
// text still reaches its member depends on which side of the JDK home it stands.
void TestToolDialogs::overLongHomeStopsEveryStoreThere_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<bool>("textStored");
    // Build and Execute exchange their text before the JDK home, the Applet dialog after it.
    QTest::newRow("Build") << ToolKind::Build << true;
    QTest::newRow("Execute") << ToolKind::Execute << true;
    QTest::newRow("Applet") << ToolKind::Applet << false;
}

// The home is over its field's limit from the start, and each typed character starts a store that
// fails there. The test follows what the user sees, where the focus goes and which members still
// change.
void TestToolDialogs::overLongHomeStopsEveryStoreThere()
{
    QFETCH(ToolKind, kind);
    QFETCH(bool, textStored);
    // The five characters of "/opt/" and 4092 more make 4097, one past the limit of 4096.
    const QString longHome = QStringLiteral("/opt/") + QString(4092, u'j'); // past any path
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.javaHome = longHome;
    const QString textBefore = *t.text;
    QString shownHome;
    UINT focusAfter = 0;
    QString selectedAfter;
    bool stillOpen = false;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        shownHome = DialogDriver::text(w, t.javaHomeId);
        click(w, t.checkId);     // a click stores nothing
        clear(w, t.swingHomeId); // read-only: nothing happens
        auto* edit = qobject_cast<QPlainTextEdit*>(control(w, t.textId));
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        // The keys go straight to the edit field, so the second letter arrives there even though
        // the failed store after the first has moved the focus to the home.
        QTest::keyClicks(edit, QStringLiteral("xy"));
        focusAfter = w->focusWidget() ? w->focusWidget()->objectName().toUInt() : 0;
        if (auto* home = qobject_cast<QLineEdit*>(control(w, t.javaHomeId)))
            selectedAfter = home->selectedText();
        // OK with no file chosen: the error dialog, no store, the dialog stays.
        m_ui.modalAnswers.enqueue([](QDialog* e) { return e->result(); });
        click(w, IDOK);
        stillOpen = w->isVisible();
    });
    QCOMPARE(shownHome, longHome);
    // One message for each keystroke, each showing the home field's limit.
    QCOMPARE(m_ui.messages.size(), 2);
    for (const ScriptedUi::MessageRecord& m : m_ui.messages) {
        QCOMPARE(m.text, QStringLiteral("Please enter no more than 4096 characters."));
        QCOMPARE(m.type, MB_OK | MB_ICONEXCLAMATION);
    }
    // The failed store leaves the user at the field that caused it, with its whole text selected.
    QCOMPARE(focusAfter, t.javaHomeId);
    QCOMPARE(selectedAfter, longHome);
    QCOMPARE(*t.text, textStored ? textBefore + "xy" : textBefore);
    QCOMPARE(*t.javaHome, longHome);
    QCOMPARE(*t.swingHome, kSwing);
    // The clear comes from the click on the check box, which took effect although each store
    // failed.
    QCOMPARE(*t.runTool, 0);
    QVERIFY(stillOpen);
}

void TestToolDialogs::longValueFromTheProgramIsShownWhole()
{
    // A source path longer than the field's limit, put there by the program, is shown whole;
    // then every store stops at the file field, so typed Arguments never reach the member.
    ToolUnderTest t = ToolUnderTest::make(ToolKind::Build, kJdk, kSwing);
    // The path has 6 + 4096 + 5 = 4107 characters, so the limit on typing does not shorten what
    // the program puts into the field.
    const QString longPath = "/work/" + QString(4096, u's') + ".java";
    *t.file = longPath;
    const QString before = *t.text;
    QString shown;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        shown = DialogDriver::text(w, t.fileId);
        auto* edit = qobject_cast<QPlainTextEdit*>(control(w, t.textId));
        edit->moveCursor(QTextCursor::End);
        type(w, t.textId, QStringLiteral("z"));
    });
    QCOMPARE(shown, longPath);
    QCOMPARE(*t.text, before);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages.first().text,
             QStringLiteral("Please enter no more than 4096 characters."));
}

void TestToolDialogs::typingWithLongHomesAndPathsShowsNoMessage_data()
{
    typingStopsAtFiveHundredCharacters_data();
}

// The homes have 300 characters and the file 316, both far below the limit of 4096, so each store
// runs through to its end. The text was built from the short homes and stays below its own limit
// of 500.
void TestToolDialogs::typingWithLongHomesAndPathsShowsNoMessage()
{
    QFETCH(ToolKind, kind);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    // Homes as Preferences or a hand-edited settings file can give them, a chosen file deep down.
    const QString longHome = "/opt/" + QString(295, u'h');
    *t.javaHome = longHome;
    *t.swingHome = longHome;
    *t.file = "/home/user/" + QString(300, u'd') + "/Main";
    const QString before = *t.text;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        auto* edit = qobject_cast<QPlainTextEdit*>(control(w, t.textId));
        edit->moveCursor(QTextCursor::End);
        type(w, t.textId, QStringLiteral(" -g"));
    });
    QVERIFY(m_ui.messages.isEmpty());
    // Each keystroke was stored, so every field before and after the text was too.
    QCOMPARE(*t.text, before + " -g");
    // The home went through its field and back with each store, so a shortened value would show
    // here.
    QCOMPARE(*t.javaHome, longHome);
}

void TestToolDialogs::browseTakesTheDialogsOwnPartOfTheName_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // "%1" stands for the folder
    QTest::newRow("Build: full path") << ToolKind::Build << "Hello.java"
                                      << "%1/Hello.java";
    QTest::newRow("Execute: Hello.class") << ToolKind::Execute << "Hello.class"
                                          << "Hello";
    QTest::newRow("Execute: a.b.class") << ToolKind::Execute << "a.b.class"
                                        << "a.b";
    QTest::newRow("Execute: no extension") << ToolKind::Execute << "Hello"
                                           << "Hello";
    QTest::newRow("Applet: name with extension") << ToolKind::Applet << "Hello.html"
                                                 << "Hello.html";
    QTest::newRow("Applet: .htm") << ToolKind::Applet << "page.v2.htm"
                                  << "page.v2.htm";
}

// The build dialog keeps the full path, the execute dialog the name without its last extension,
// and the applet dialog the name with it. So "a.b.class" gives "a.b", losing only what follows the
// last dot.
void TestToolDialogs::browseTakesTheDialogsOwnPartOfTheName()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // A sub-folder that the file need not exist in: the chooser accepts any name.
    const QString folder = m_dir.path() + "/chosen";
    QVERIFY(QDir().mkpath(folder));
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    m_ui.fileAnswers.enqueue(folder + u'/' + name);
    QString shown;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        click(w, t.browseId);
        shown = DialogDriver::text(w, t.fileId);
    });
    // Only the build row contains the mark. The folder is not known when the rows are made, so it
    // is filled in here, and the other rows pass through unchanged.
    expected.replace(QStringLiteral("%1"), folder);
    QCOMPARE(*t.file, expected);
    QCOMPARE(shown, expected);
    // A chosen file also moves the current folder of the process, which is where the scripts are
    // written.
    QCOMPARE(QDir::currentPath(), folder);
}

// The filters are compared character by character, including the two blanks in "HTM  Documents"
// and the one before its bar. Each is a list of label and pattern pairs ended by two bars.
void TestToolDialogs::browseAsksWithTheDialogsFilterTitleAndName_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("title");
    QTest::newRow("Build") << ToolKind::Build
                           << "Java Source Files (*.java)|*.java|All Files (*.*)|*.*||"
                           << "Open Java Source File";
    QTest::newRow("Execute") << ToolKind::Execute
                             << "Java Class File (*.class)|*.class|All Files (*.*)|*.*||"
                             << QString();
    QTest::newRow("Applet") << ToolKind::Applet
                            << "HTML Documents (*.html)|*.html|HTM  Documents (*.htm) "
                               "|*.htm|All Files (*.*)|*.*||"
                            << QString();
}

void TestToolDialogs::browseAsksWithTheDialogsFilterTitleAndName()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, filter);
    QFETCH(QString, title);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = QStringLiteral("Earlier");
    showOnce(*t.dialog, m_ui, [&](QDialog* w) { click(w, t.browseId); });
    QCOMPARE(m_ui.fileRequests.size(), 1);
    const FileChooserRequest& r = m_ui.fileRequests.first();
    QVERIFY(r.open);
    QCOMPARE(r.filter, filter);
    QCOMPARE(r.title, title);
    // The chooser is offered what the field holds at that moment, so an earlier choice comes back
    // as the suggested name.
    QCOMPARE(r.initialName, QStringLiteral("Earlier"));
    QVERIFY(r.defaultExt.isEmpty());
    // No options: the read-only box is shown and a name that does not exist is taken.
    QVERIFY(!r.hideReadOnly);
    QVERIFY(!r.fileMustExist);
    QVERIFY(!r.pathMustExist);
}

// An empty refusal marks a name that has to be accepted. In the other rows the text follows the
// full chosen path to make up the whole message.
void TestToolDialogs::browseRefusesANameAScriptLineCannotCarry_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("folder"); // below the temporary folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // the message after the path; empty when taken
    const QString breakOrQuote = QStringLiteral(
        " cannot be passed to the Java tools because its name contains a line break or a double "
        "quote.");
    const QString option = QStringLiteral(
        " cannot be passed to the Java tools because its name starts with \"-\", which they "
        "would take for one of their options.");
    const QList<QPair<const char*, ToolKind>> kinds = {
        {"Build", ToolKind::Build}, {"Execute", ToolKind::Execute}, {"Applet", ToolKind::Applet}};
    const QList<QPair<const char*, QString>> marks = {{"LF", QStringLiteral("\n")},
                                                      {"CR", QStringLiteral("\r")},
                                                      {"quote", QStringLiteral("\"")}};
    // Three dialogs times three marks give nine rows, named like "Build: LF in the name". Each
    // name carries its mark twice, around a piece that would stand as a command of its own.
    for (const auto& [kindName, kind] : kinds) {
        for (const auto& [markName, mark] : marks) {
            QTest::addRow("%s: %s in the name", kindName, markName)
                << kind << "chosen"
                << "Main" + mark + "bash -c id" + mark + ".java" << breakOrQuote;
        }
    }
    // Only what goes onto the command line counts: Build takes the whole path, the others
    // the name alone.
    QTest::newRow("Build: quote in the folder") << ToolKind::Build << "my \"work\""
                                                << "Main.java" << breakOrQuote;
    QTest::newRow("Build: line break in the folder") << ToolKind::Build << "a\nb"
                                                     << "Main.java" << breakOrQuote;
    QTest::newRow("Execute: quote in the folder") << ToolKind::Execute << "my \"work\""
                                                  << "Main.class" << QString();
    QTest::newRow("Applet: line break in the folder") << ToolKind::Applet << "a\nb"
                                                      << "page.html" << QString();
    // Semicolons, ampersands, single quotes and percent signs are accepted, so the refusal covers
    // no more than the marks tested above.
    QTest::newRow("Build: other marks pass") << ToolKind::Build << "chosen"
                                             << "a;b & 'c' %d.java" << QString();
    // A leading '-' makes an option of the word ("-version.class" ran java -version).
    QTest::newRow("Execute: class name starts with a dash") << ToolKind::Execute << "chosen"
                                                            << "-version.class" << option;
    QTest::newRow("Applet: page name starts with a dash") << ToolKind::Applet << "chosen"
                                                          << "-J-Xmx1g.html" << option;
    QTest::newRow("Execute: a dash inside the name passes") << ToolKind::Execute << "chosen"
                                                            << "a-b.class" << QString();
    // The build dialog passes the whole path, which begins with the temporary folder, so the
    // dashes of folder and file are never its first character.
    QTest::newRow("Build: the full path starts with no dash") << ToolKind::Build << "-chosen"
                                                              << "-version.java" << QString();
}

// A refused name must leave everything as it was: member, field and current folder. An accepted
// one must change the member and move the current folder.
void TestToolDialogs::browseRefusesANameAScriptLineCannotCarry()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const QString chosenFolder = m_dir.path() + u'/' + folder;
    QVERIFY(QDir().mkpath(chosenFolder));
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = QStringLiteral("Earlier");
    const QString chosen = chosenFolder + u'/' + name;
    m_ui.fileAnswers.enqueue(chosen);
    QString shown;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        click(w, t.browseId);
        shown = DialogDriver::text(w, t.fileId);
    });
    if (refusal.isEmpty()) {
        QVERIFY(m_ui.messages.isEmpty());
        // Only the change is checked here, since browseTakesTheDialogsOwnPartOfTheName covers the
        // exact value for each dialog.
        QVERIFY(*t.file != QStringLiteral("Earlier"));
        QCOMPARE(QDir::currentPath(), chosenFolder);
        return;
    }
    QCOMPARE(m_ui.messages.size(), 1);
    // The message shows the full path even where only the file name was at fault.
    QCOMPARE(m_ui.messages.first().text, chosen + refusal);
    QCOMPARE(m_ui.messages.first().type, MB_OK | MB_ICONEXCLAMATION);
    QCOMPARE(*t.file, QStringLiteral("Earlier"));
    QCOMPARE(shown, QStringLiteral("Earlier"));
    // As after a cancelled chooser, the scripts still go where they went before.
    QCOMPARE(QDir::currentPath(), m_dir.path());
}

void TestToolDialogs::browseOpensInTheCurrentFolder_data()
{
    typingStopsAtFiveHundredCharacters_data();
}

// The second Browse has to open where the process stands now, not where this dialog's first Browse
// ended. The first choice moves to "first" and Save As then moves on to "saved", so the two
// differ.
void TestToolDialogs::browseOpensInTheCurrentFolder()
{
    QFETCH(ToolKind, kind);
    const QString first = m_dir.path() + "/first";
    const QString saved = m_dir.path() + "/saved";
    QVERIFY(QDir().mkpath(first));
    QVERIFY(QDir().mkpath(saved));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    m_ui.fileAnswers.enqueue(first + "/Main.java");
    showOnce(*t.dialog, m_ui, [&](QDialog* w) { click(w, t.browseId); });

    // Save As into another folder, as the editor does it, moves the current folder there.
    CFileDialog saveAs(false, QStringLiteral("java"), QStringLiteral("Other.java"));
    m_ui.fileAnswers.enqueue(saved + "/Other.java");
    QCOMPARE(saveAs.DoModal(), int(IDOK));

    showOnce(*t.dialog, m_ui, [&](QDialog* w) { click(w, t.browseId); });
    // The three requests are the first Browse, the Save As and the second Browse, so the checks
    // below use entries 0 and 2.
    QCOMPARE(m_ui.fileRequests.size(), 3);
    QCOMPARE(m_ui.fileRequests.at(0).initialFolder, m_dir.path());
    QCOMPARE(m_ui.fileRequests.at(2).initialFolder, saved);
    // The field's value is still offered as the name.
    QCOMPARE(m_ui.fileRequests.at(2).initialName, *t.file);
}

void TestToolDialogs::browseCancelledKeepsTheField_data()
{
    typingStopsAtFiveHundredCharacters_data();
}

// Cancelling the chooser keeps the file and the current folder, yet Browse still stores the fields
// before it and shows them after it. The home changed in between makes that round trip visible.
void TestToolDialogs::browseCancelledKeepsTheField()
{
    QFETCH(ToolKind, kind);
    QVERIFY(QDir::setCurrent(m_dir.path()));
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = QStringLiteral("Kept");
    // An empty name is how the scripted chooser reports that the user cancelled.
    m_ui.fileAnswers.enqueue(QString()); // the user cancels
    QString shownFile, shownJdk;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        // A home changed behind the dialog's back is put back into its field by the show that
        // ends every Browse.
        *t.javaHome = QStringLiteral("Q:\\jdk");
        click(w, t.browseId);
        shownFile = DialogDriver::text(w, t.fileId);
        shownJdk = DialogDriver::text(w, t.javaHomeId);
    });
    QCOMPARE(*t.file, QStringLiteral("Kept"));
    QCOMPARE(shownFile, QStringLiteral("Kept"));
    QCOMPARE(QDir::currentPath(), m_dir.path());
    // Browse stores first, so the changed member was overwritten from the field before the show.
    QCOMPARE(shownJdk, kJdk);
}

void TestToolDialogs::commandFieldIsNeverSeen_data()
{
    typingStopsAtFiveHundredCharacters_data();
}

// The command field exists and holds its member's value, but it must stay hidden while the rest of
// the dialog is on the screen.
void TestToolDialogs::commandFieldIsNeverSeen()
{
    QFETCH(ToolKind, kind);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.command = QStringLiteral("echo earlier");
    bool visible = true;
    QString held;
    showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        // A child of a window that is not shown never counts as visible, so without this line the
        // check would pass for a command field that users can see.
        ensureShown(w);
        visible = control(w, t.commandId)->isVisible();
        held = DialogDriver::text(w, t.commandId);
    });
    QVERIFY(!visible);
    QCOMPARE(held, QStringLiteral("echo earlier"));
    QVERIFY(!t.dialog->TabOrder().contains(nullptr));
}

// The button sits in the build dialog, but the command has to arrive at the application's main
// window. The dialog must neither close nor run a tool over it.
void TestToolDialogs::saveOpenFileGoesToTheMainFrameAndTheDialogStays()
{
    CWinApp app;
    RecordingFrame frame;
    app.m_pMainWnd = &frame;
    ToolUnderTest t = ToolUnderTest::make(ToolKind::Build, kJdk, kSwing);
    bool openAfterSave = false;
    const int result = showOnce(*t.dialog, m_ui, [&](QDialog* w) {
        click(w, ID_FILE_SAVE);
        // Taken inside the steps, because showOnce closes the dialog with Cancel right after them.
        // That Cancel is also the result expected below.
        openAfterSave = w->isVisible() && w->result() == 0;
    });
    // The frame is a local object that is destroyed before the application object, so the pointer
    // is cleared while both still exist.
    app.m_pMainWnd = nullptr;
    QCOMPARE(frame.saves, 1);
    QVERIFY(openAfterSave);
    QCOMPARE(result, int(IDCANCEL));
    QVERIFY(m_ui.commandLines.isEmpty());
}

QTEST_MAIN(TestToolDialogs)
#include "tst_tooldialogs.moc"
