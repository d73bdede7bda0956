// What OK in a tool dialog writes and runs: the scripts byte for byte, the hint, the two
// command lines, the error path, and the framework's final store.

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "platform/files/ByteString.h"
#include "tools/DialogDriver.h"
#include "tools/ToolUnderTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace DialogDriver;

namespace {

// Windows paths on purpose: they go into the scripts as text, and nothing on the disk needs to
// match them because the scripted interpreter does not run the tools.
const QString kJdk = QStringLiteral("D:\\Jdk116");
const QString kSwing = QStringLiteral("D:\\Swing103");

// An unreadable file gives a marker instead of empty bytes, so a script that was not written
// cannot pass for an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Uses lstat, so a link is judged by itself and not by its target. The mask drops the file type:
// 0100600 gives 0600. A failed call gives 0.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// The tests press OK with the real dialog code but a scripted UI: queued functions answer the
// modal dialogs in the order in which they open, and a hook reads the script at the moment it
// would run. Members are set through ToolUnderTest, which gives the three dialogs one shape, so
// most tests are tables over the kinds.
class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workedExamplesAreWrittenByteForByte_data();
    void workedExamplesAreWrittenByteForByte();
    void emptyArgumentsLeaveTwoSpaces_data();
    void emptyArgumentsLeaveTwoSpaces();
    void classPathDecidesTheSetLine_data();
    void classPathDecidesTheSetLine();
    void pathsWithBlanksOrSpecialsAreQuoted_data();
    void pathsWithBlanksOrSpecialsAreQuoted();
    void typedTextGoesInAsTyped();
    void failedLaunchTestShowsTheErrorAndKeepsTheScript_data();
    void failedLaunchTestShowsTheErrorAndKeepsTheScript();
    void hintClosedWithEscapeStillRunsTheTool();
    void buildShowsTheFieldsBeforeComposing();
    void failingFinalStoreKeepsTheDialogOpenAfterTheRun();
    void scriptIsMadeAnewWhateverHasItsName_data();
    void scriptIsMadeAnewWhateverHasItsName();
    void plantedScriptNeverRuns_data();
    void plantedScriptNeverRuns();
    void longPathsStillLaunchAndClose_data();
    void longPathsStillLaunchAndClose();

private:
    // Presses OK in the dialog and answers the hint; the script is read while it "runs".
    int pressOk(CDialog& dialog, bool answerHint = true);

    // Collects command lines and messages and holds the queue of modal answers. init() replaces
    // it, so nothing queued by one row reaches the next.
    ScriptedUi m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    QTemporaryDir m_dir;
    QString m_previous;
    // Dialogs and command lines go into one list, which lets a test compare their order and not
    // just their number.
    QStringList m_events;
    // The script's bytes as they were when the interpreter was called.
    QByteArray m_scriptWhileRunning;
    // True when OK left the dialog open, judged by a result that is still 0 after the click.
    bool m_stillOpen = false;
};

// Runs before each row. The hook is set after m_ui is replaced, since the replacement would drop
// it.
void TestLauncher::init()
{
    m_ui = ScriptedUi();
    m_scope = std::make_unique<ScopedScriptedUi>(m_ui);
    m_events.clear();
    m_scriptWhileRunning.clear();
    m_stillOpen = false;
    QVERIFY(m_dir.isValid());
    m_previous = QDir::currentPath();
    // The folder of the chosen file: the scripts go there.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // Called for the script and then for its delete. The delete line is recorded but not read as a
    // file, otherwise the marker for a missing file would overwrite the captured script.
    m_ui.onCommandLine = [this](const QString& line) {
        m_events << "run " + line;
        if (!line.startsWith(QStringLiteral("del ")))
            m_scriptWhileRunning = readFile(line);
    };
}

// The scripted interpreter deletes nothing, so the scripts are still there and are removed here
// before the next row uses the same folder.
void TestLauncher::cleanup()
{
    m_scope.reset();
    QDir::setCurrent(m_previous);
    // Dangling links and folders too: a row that failed half-way must not spoil the next.
    const QDir dir(m_dir.path());
    // QDir::System is what makes the listing include dangling links.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as a link. Following it would empty the folder that it
        // points to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Returns IDOK when the dialog closed by itself, or IDCANCEL when OK left it open and Cancel had
// to end it. Callers tell a refused close from that value or from m_stillOpen.
int TestLauncher::pressOk(CDialog& dialog, bool answerHint)
{
    m_ui.modalAnswers.enqueue([this, answerHint](QDialog* w) {
        if (answerHint) {
            // Queued from inside the first answer, before the click: OK opens the hint at once,
            // and the click does not return until the hint has been answered.
            m_ui.modalAnswers.enqueue([this](QDialog* hint) {
                m_events << "modal " + hint->windowTitle();
                return int(IDOK);
            });
        }
        click(w, IDOK);
        m_stillOpen = w->result() == 0;
        // Without this Cancel a dialog that refused to close would be left without a result for
        // DoModal.
        if (m_stillOpen)
            click(w, IDCANCEL);
        return w->result();
    });
    return dialog.DoModal();
}

// The three tools differ in more than the name: Build and Execute pass the class path as an
// argument, while Applet sets it in a line of its own. No script ends with a line break.
void TestLauncher::workedExamplesAreWrittenByteForByte_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("Build") << ToolKind::Build << "D:\\Work\\Hello.java"
                           << QByteArray("@echo Orvalis is making a javac.exe system call. \r\n"
                                         "@echo.\r\n"
                                         "@echo.\r\n"
                                         "D:\\Jdk116\\bin\\javac.exe -classpath "
                                         ".;D:\\Swing103\\swing.jar;D:\\Swing103\\windows.jar;"
                                         "D:\\Jdk116\\lib\\classes.zip D:\\Work\\Hello.java");
    QTest::newRow("Execute") << ToolKind::Execute << "Hello"
                             << QByteArray("@echo Orvalis is making a java.exe system call. \r\n"
                                           "@echo.\r\n"
                                           "@echo.\r\n"
                                           "D:\\Jdk116\\bin\\java.exe -classpath "
                                           ".;D:\\Swing103\\swing.jar;D:\\Swing103\\windows.jar;"
                                           "D:\\Jdk116\\lib\\classes.zip Hello");
    QTest::newRow("Applet") << ToolKind::Applet << "Hello.html"
                            << QByteArray(
                                   "@echo Orvalis is making an appletviewer.exe system call. \r\n"
                                   "@echo.\r\n"
                                   "@echo.\r\n"
                                   "SET CLASSPATH=.;D:\\Swing103\\swing.jar;"
                                   "D:\\Swing103\\windows.jar;D:\\Jdk116\\lib\\classes.zip\r\n"
                                   "D:\\Jdk116\\bin\\appletviewer.exe Hello.html");
}

void TestLauncher::workedExamplesAreWrittenByteForByte()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, file);
    QFETCH(QByteArray, script);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = file;
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    QCOMPARE(m_scriptWhileRunning, script);
    // The order matters: the hint comes before the tool starts, and the delete comes after it.
    QCOMPARE(m_events, QStringList({QStringLiteral("modal Hint"), "run " + t.scriptName,
                                    "run del " + t.scriptName}));
    QCOMPARE(m_ui.commandLines, QStringList({t.scriptName, "del " + t.scriptName}));
    // The final store copied the hidden field back: it held what the opening showed.
    QVERIFY(t.command->isEmpty());
    QVERIFY(m_ui.messages.isEmpty());
}

// The command is joined as tool, blank, arguments, blank, file. With no arguments both blanks
// remain, and the expected bytes hold on to that.
void TestLauncher::emptyArgumentsLeaveTwoSpaces_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("lastLine");
    QTest::newRow("Build") << ToolKind::Build << "D:\\Work\\Hello.java"
                           << QByteArray("\r\nD:\\Jdk116\\bin\\javac.exe  D:\\Work\\Hello.java");
    QTest::newRow("Execute") << ToolKind::Execute << "Hello"
                             << QByteArray("\r\nD:\\Jdk116\\bin\\java.exe  Hello");
}

void TestLauncher::emptyArgumentsLeaveTwoSpaces()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, file);
    QFETCH(QByteArray, lastLine);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = file;
    // The first opening only clears the field and is cancelled. The member is empty all the same,
    // because edits are stored while the user types.
    m_ui.modalAnswers.enqueue([&](QDialog* w) {
        clear(w, t.textId);
        return int(IDCANCEL);
    });
    t.dialog->DoModal();
    QVERIFY(t.text->isEmpty());
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    QVERIFY2(m_scriptWhileRunning.endsWith(lastLine), m_scriptWhileRunning.constData());
    // One break after each of the three echo lines; a fourth would mean that something follows the
    // command.
    QCOMPARE(m_scriptWhileRunning.count("\r\n"), 3);
}

// Emptiness decides, not content: no text gives no SET line, while three blanks still give "SET
// CLASSPATH=   ". The typed percent signs and blanks are neither doubled nor quoted.
void TestLauncher::classPathDecidesTheSetLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("script");
    const QByteArray header("@echo Orvalis is making an appletviewer.exe system call. \r\n"
                            "@echo.\r\n@echo.\r\n");
    QTest::newRow("emptied: no SET line")
        << QString() << header + "D:\\Jdk116\\bin\\appletviewer.exe Hello.html";
    QTest::newRow("blanks only: SET line kept")
        << "   " << header + "SET CLASSPATH=   \r\nD:\\Jdk116\\bin\\appletviewer.exe Hello.html";
    QTest::newRow("as typed, blanks and all")
        << "C:\\my classes;%X%"
        << header + "SET CLASSPATH=C:\\my classes;%X%\r\n"
                    "D:\\Jdk116\\bin\\appletviewer.exe Hello.html";
}

void TestLauncher::classPathDecidesTheSetLine()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, script);
    ToolUnderTest t = ToolUnderTest::make(ToolKind::Applet, kJdk, kSwing);
    *t.file = QStringLiteral("Hello.html");
    // Clears the default class path first, or the typed text would be added to it. Cancel then
    // ends the dialog and the member keeps the text, as the check after DoModal confirms.
    m_ui.modalAnswers.enqueue([&](QDialog* w) {
        clear(w, t.textId);
        type(w, t.textId, typed);
        return int(IDCANCEL);
    });
    t.dialog->DoModal();
    QCOMPARE(*t.text, typed);
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    QCOMPARE(m_scriptWhileRunning, script);
}

// Tool and file are quoted separately, each only if it needs it. Every expected text begins with a
// line break, so endsWith compares the complete last line and not just its tail.
void TestLauncher::pathsWithBlanksOrSpecialsAreQuoted_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("jdk");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("lastLine");
    QTest::newRow("Build: blank in the source path")
        << ToolKind::Build << "D:\\Jdk116"
        << "D:\\My Work\\Hello.java"
        << QByteArray("\r\nD:\\Jdk116\\bin\\javac.exe ARGS \"D:\\My Work\\Hello.java\"");
    QTest::newRow("Build: blank in the JDK home")
        << ToolKind::Build << "C:\\Program Files\\jdk"
        << "D:\\Work\\Hello.java"
        << QByteArray("\r\n\"C:\\Program Files\\jdk\\bin\\javac.exe\" ARGS D:\\Work\\Hello.java");
    // Two rules meet here: the ampersand calls for quotes, and the percent sign is doubled so that
    // the interpreter reads one. 100%.java becomes 100%%.java inside the quotes.
    QTest::newRow("Build: ampersand and percent")
        << ToolKind::Build << "D:\\Jdk116"
        << "D:\\R&D\\100%.java"
        << QByteArray("\r\nD:\\Jdk116\\bin\\javac.exe ARGS \"D:\\R&D\\100%%.java\"");
    // A caret is special to the interpreter too, so a class name with one is quoted just like a
    // path.
    QTest::newRow("Execute: class with a caret")
        << ToolKind::Execute << "D:\\Jdk116"
        << "Hi^There" << QByteArray("\r\nD:\\Jdk116\\bin\\java.exe ARGS \"Hi^There\"");
    // The bar is in the home, so the whole path of the tool is quoted and not just the folder's
    // name.
    QTest::newRow("Applet: page with a blank, home with a bar")
        << ToolKind::Applet << "D:\\a|b"
        << "my page.html" << QByteArray("\r\n\"D:\\a|b\\bin\\appletviewer.exe\" \"my page.html\"");
    // Bytes of a settings file that are not UTF-8 reach the script as they were read.
    QTest::newRow("Build: Latin-1 home and file")
        << ToolKind::Build << AfxDecodeBytes("/opt/caf\xe9")
        << AfxDecodeBytes("/home/u/Gr\xfc\xdf.java")
        << QByteArray("\r\n/opt/caf\xe9\\bin\\javac.exe ARGS /home/u/Gr\xfc\xdf.java");
    QTest::newRow("Applet: Latin-1 home")
        << ToolKind::Applet << AfxDecodeBytes("/opt/caf\xe9") << "page.html"
        << QByteArray("\r\n/opt/caf\xe9\\bin\\appletviewer.exe page.html");
    // A percent sign does not bring quotes by itself: 50%.html becomes 50%%.html and stays bare.
    QTest::newRow("Applet: percent alone is only doubled")
        << ToolKind::Applet << "D:\\Jdk116"
        << "50%.html" << QByteArray("\r\nD:\\Jdk116\\bin\\appletviewer.exe 50%%.html");
}

void TestLauncher::pathsWithBlanksOrSpecialsAreQuoted()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, jdk);
    QFETCH(QString, file);
    QFETCH(QByteArray, lastLine);
    ToolUnderTest t = ToolUnderTest::make(kind, jdk, kSwing);
    *t.file = file;
    // For an applet this field is the class path and goes into the SET line, so the last line has
    // no arguments to look for.
    if (kind != ToolKind::Applet)
        *t.text = QStringLiteral("ARGS");
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    QVERIFY2(m_scriptWhileRunning.endsWith(lastLine), m_scriptWhileRunning.constData());
}

// Unlike the paths, the Arguments field may carry its own quotes, variables and further commands,
// so nothing in it is quoted or doubled.
void TestLauncher::typedTextGoesInAsTyped()
{
    // The user's own text is not touched: blanks split it, a line break starts a new line.
    ToolUnderTest t = ToolUnderTest::make(ToolKind::Build, kJdk, kSwing);
    *t.file = QStringLiteral("D:\\Work\\Hello.java");
    *t.text = QStringLiteral("-d \"D:\\out dir\" -g\n@echo %PATH% & x");
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    // The line break in the field becomes \r\n like the others. The file name still follows the
    // arguments, so it ends up on the second line, after the x.
    QCOMPARE(m_scriptWhileRunning,
             QByteArray("@echo Orvalis is making a javac.exe system call. \r\n@echo.\r\n@echo.\r\n"
                        "D:\\Jdk116\\bin\\javac.exe -d \"D:\\out dir\" -g\r\n"
                        "@echo %PATH% & x D:\\Work\\Hello.java"));
}

// Two reasons stop a launch for each tool: an empty file field with the box ticked, or a file
// given with the box unticked. Both lead to the same error.
void TestLauncher::failedLaunchTestShowsTheErrorAndKeepsTheScript_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("runTool");
    QTest::newRow("Build: no file") << ToolKind::Build << QString() << 1;
    QTest::newRow("Build: box unticked") << ToolKind::Build << "D:\\Work\\Hello.java" << 0;
    QTest::newRow("Execute: no class") << ToolKind::Execute << QString() << 1;
    QTest::newRow("Execute: box unticked") << ToolKind::Execute << "Hello" << 0;
    QTest::newRow("Applet: no page") << ToolKind::Applet << QString() << 1;
    QTest::newRow("Applet: box unticked") << ToolKind::Applet << "Hello.html" << 0;
}

// Here OK must open the Error dialog in place of the hint, run nothing and leave the tool dialog
// open.
void TestLauncher::failedLaunchTestShowsTheErrorAndKeepsTheScript()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, file);
    QFETCH(int, runTool);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = file;
    *t.runTool = runTool;
    QStringList shownTexts;
    m_ui.modalAnswers.enqueue([&](QDialog* w) {
        // Queued before the click for the same reason as in pressOk: the error opens inside the
        // click on OK.
        m_ui.modalAnswers.enqueue([&](QDialog* error) {
            m_events << "modal " + error->windowTitle();
            // Both labels are collected, so an additional or missing line of text fails the
            // comparison as well.
            for (QLabel* label : error->findChildren<QLabel*>())
                shownTexts << label->text();
            return int(IDOK);
        });
        click(w, IDOK);
        m_stillOpen = w->result() == 0;
        // OK did not end the dialog, so Cancel must; that is why DoModal is expected to give
        // IDCANCEL.
        click(w, IDCANCEL);
        return w->result();
    });
    QCOMPARE(t.dialog->DoModal(), int(IDCANCEL));
    QVERIFY(m_stillOpen);
    QCOMPARE(m_events, QStringList{QStringLiteral("modal Error")});
    QCOMPARE(shownTexts,
             QStringList({QStringLiteral("Be sure that you entered a File Name and checked the "
                                         "appropriate box."),
                          QStringLiteral("(i.e., JavaC, Java.exe, or Appletviewer.exe.)")}));
    QVERIFY(m_ui.commandLines.isEmpty());
    // The composed text stays in the member and on disk.
    const QByteArray onDisk = readFile(t.scriptName);
    // Checked first, since the marker of an unreadable file would otherwise show up only as a
    // confusing difference below.
    QVERIFY(onDisk.startsWith("@echo Orvalis is making a"));
    // The member keeps plain \n line breaks and the file has \r\n, so the member's text is
    // converted before the two are compared.
    QCOMPARE(onDisk, t.command->toLocal8Bit().replace("\n", "\r\n"));
}

void TestLauncher::hintClosedWithEscapeStillRunsTheTool()
{
    ToolUnderTest t = ToolUnderTest::make(ToolKind::Execute, kJdk, kSwing);
    *t.file = QStringLiteral("Hello");
    m_ui.modalAnswers.enqueue([this](QDialog* w) {
        m_ui.modalAnswers.enqueue([this](QDialog* hint) {
            // The key press needs a window that is on the screen, and the scripted UI leaves
            // showing it to the answer.
            ensureShown(hint);
            m_events << hint->font().family() + QString::number(hint->font().pointSize());
            QTest::keyClick(hint, Qt::Key_Escape);
            // Records that Escape really gave IDCANCEL. The run lines that follow in m_events then
            // prove that the hint's result does not decide whether the tool starts.
            m_events << QStringLiteral("hint result %1").arg(hint->result());
            return hint->result();
        });
        click(w, IDOK);
        return w->result();
    });
    QCOMPARE(t.dialog->DoModal(), int(IDOK));
    QCOMPARE(m_events,
             QStringList({QStringLiteral("Arial10"), QStringLiteral("hint result %1").arg(IDCANCEL),
                          "run " + t.scriptName, "run del " + t.scriptName}));
}

void TestLauncher::buildShowsTheFieldsBeforeComposing()
{
    // A source path over its limit makes the live store fail at the file field, so the typed
    // Arguments never reach the member; OK's show puts the stored text back and composes with it.
    ToolUnderTest t = ToolUnderTest::make(ToolKind::Build, kJdk, kSwing);
    // 8 characters of folder, 4096 letters and 5 of extension make 4109.
    const QString longPath = "D:\\Work\\" + QString(4096, u'l') + ".java";
    *t.file = longPath;
    *t.text = QStringLiteral("-g");
    QString shownAfterOk;
    m_ui.modalAnswers.enqueue([&](QDialog* w) {
        // The X is visible in the field but does not reach the member, which still holds "-g".
        type(w, t.textId, QStringLiteral("X"));
        m_ui.modalAnswers.enqueue([&](QDialog* hint) {
            // Reads the tool dialog while the hint is open on top of it: OK has already refreshed
            // the fields by then, so the X must be gone.
            shownAfterOk = DialogDriver::text(w, t.textId);
            return hint->result();
        });
        click(w, IDOK);
        // The path is still too long for the final store, so OK leaves the dialog open and Cancel
        // closes it.
        click(w, IDCANCEL);
        return w->result();
    });
    t.dialog->DoModal();
    QCOMPARE(shownAfterOk, QStringLiteral("-g"));
    QVERIFY2(m_scriptWhileRunning.endsWith("javac.exe -g " + longPath.toLatin1()),
             m_scriptWhileRunning.constData());
}

// The store that closes the dialog comes last, after the script has run and been deleted. A field
// that is too long therefore cannot prevent the run, only the closing.
void TestLauncher::failingFinalStoreKeepsTheDialogOpenAfterTheRun()
{
    ToolUnderTest t = ToolUnderTest::make(ToolKind::Applet, kJdk, kSwing);
    *t.file = QStringLiteral("Hello.html");
    *t.swingHome = QString(4097, u's');
    // The home has 4097 characters, one more than allowed. The result is that of the Cancel which
    // pressOk clicks when OK fails.
    QCOMPARE(pressOk(*t.dialog), int(IDCANCEL));
    QVERIFY(m_stillOpen);
    // The tool ran and the script was deleted before the store refused to close the dialog.
    QCOMPARE(m_ui.commandLines, QStringList({t.scriptName, "del " + t.scriptName}));
    // One message for the one OK: the user is not told twice about the same field.
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages.first().text,
             QStringLiteral("Please enter no more than 4096 characters."));
    // The store got as far as the hidden field before it stopped at the Swing home.
    QVERIFY(t.command->isEmpty());
}

void TestLauncher::scriptIsMadeAnewWhateverHasItsName_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("entry"); // what has the script's name before OK
    const QList<QPair<const char*, ToolKind>> kinds = {
        {"Build", ToolKind::Build}, {"Execute", ToolKind::Execute}, {"Applet", ToolKind::Applet}};
    // Three kinds with three entries each give nine rows, named after both, such as "Build:
    // dangling link".
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("%s: link to a private file", name) << kind << "link";
        QTest::addRow("%s: dangling link", name) << kind << "dangling link";
        QTest::addRow("%s: older, longer script", name) << kind << "file";
    }
}

// Presses OK twice in the same dialog: once in an empty folder for a reference, then with
// something already under the script's name. Both scripts must be equal.
void TestLauncher::scriptIsMadeAnewWhateverHasItsName()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, entry);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = QStringLiteral("Main");
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    const QByteArray reference = m_scriptWhileRunning;
    QVERIFY2(reference.startsWith("@echo Orvalis is making a"), reference.constData());
    QVERIFY(reference.endsWith(" Main"));
    // Drops the lines of the reference run, so the later comparison sees only the second one.
    m_ui.commandLines.clear();
    QVERIFY(QFile::remove(t.scriptName)); // the scripted interpreter deletes nothing
    // Outside the script's folder, so that anything written through a link would turn up here.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("private.txt"));
    const QByteArray secret = "the victim's own text\n";
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(secret);
    }
    // Sets a known mode, 0600, to compare with after the run; a launch that changed permissions
    // through the link would alter it.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    if (entry == QLatin1String("link"))
        QVERIFY(QFile::link(target, t.scriptName));
    else if (entry == QLatin1String("dangling link"))
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("planted.txt")), t.scriptName));
    else {
        // Much longer than a script, so if the old file were overwritten without being cut, its #
        // signs would remain behind the new text.
        QFile old(t.scriptName);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, '#'));
    }

    bool regular = false;
    unsigned mode = 0;
    // Takes the place of the hook from init() because type and mode must also be read while the
    // script exists under its name.
    m_ui.onCommandLine = [&](const QString& line) {
        if (line.startsWith(QStringLiteral("del ")))
            return;
        const QFileInfo script(line);
        // isFile() follows links, so a link to a regular file would pass it; isSymLink() rules
        // that out.
        regular = script.isFile() && !script.isSymLink();
        mode = modeOf(line);
        m_scriptWhileRunning = readFile(line);
    };
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    QCOMPARE(m_ui.commandLines, QStringList({t.scriptName, "del " + t.scriptName}));
    // A link must be replaced, not followed: the file behind it keeps its text and mode, and the
    // target of the dangling link is not created.
    QCOMPARE(readFile(target), secret);
    QCOMPARE(modeOf(target), 0600u);
    QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("planted.txt"))));
    QVERIFY(regular);
    // Only its owner may read or change the script.
    QCOMPARE(mode, 0600u);
    // Byte for byte what the same OK writes where nothing had the name.
    QCOMPARE(m_scriptWhileRunning, reference);
}

// Each row puts something under the script's name that the launch may not replace; the third
// column is the reason that the message must give in brackets.
void TestLauncher::plantedScriptNeverRuns_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("planted"); // what holds the script's name in a shared folder
    QTest::addColumn<QString>("why");
    const QString otherUser = QStringLiteral("it belongs to another user");
    QTest::newRow("Build: another user's script")
        << ToolKind::Build << "other user's file" << otherUser;
    QTest::newRow("Execute: another user's link")
        << ToolKind::Execute << "other user's link" << otherUser;
    QTest::newRow("Applet: another user's script")
        << ToolKind::Applet << "other user's file" << otherUser;
    QTest::newRow("Build: a folder") << ToolKind::Build << "folder"
                                     << "it is a folder";
    // The reason here is the system's own text for EACCES, so it is taken from strerror and not
    // written out.
    QTest::newRow("Execute: our old script where we may not remove it")
        << ToolKind::Execute << "locked" << QString::fromLocal8Bit(std::strerror(EACCES));
}

// Prepares a shared folder, launches from it as an ordinary user, and then checks three things:
// nothing ran, the message shows in full, and the planted entry is unchanged.
void TestLauncher::plantedScriptNeverRuns()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, planted);
    QFETCH(QString, why);
    // Giving a file to somebody else takes root, so those rows are skipped without it. The folder
    // and locked rows work for any user.
    const bool root = ::geteuid() == 0;
    if (planted.startsWith(QLatin1String("other user's")) && !root)
        QSKIP("needs root: another user's file is made with chown");
    constexpr uid_t kOtherUser = 4203;
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.file = QStringLiteral("Main");
    // The launch runs as an ordinary user (the administrator may remove anything), in a folder
    // like /tmp: everybody may write there, and only the owner of a file may remove it.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    // Deep enough that the message needs more lines than the Error dialog's two texts have.
    const QString shared =
        m_dir.filePath(QStringLiteral("projects/of-the-whole-team/sources/org/example/"
                                      "with-a-long-name/and/more/levels/below/it/where/the/"
                                      "team/keeps/the/classes/of/its/applets/shared"));
    QVERIFY(QDir().mkpath(shared));
    const QByteArray sharedName = QFile::encodeName(shared);
    // Set up before the modes are tightened, so a check that fails and returns early still leaves
    // a folder that cleanup() can empty.
    const auto unlock = qScopeGuard([&] { ::chmod(sharedName.constData(), 0777); });
    QVERIFY(::chmod(sharedName.constData(), 01777) == 0);
    // The message is expected to name the script by its full path with links resolved, so the
    // temporary folder's path is resolved here as well.
    const QString script = QDir(shared).canonicalPath() + u'/' + t.scriptName;
    const QByteArray name = QFile::encodeName(script);
    const QByteArray theirs = "@touch RAN\r\n";
    if (planted == QLatin1String("other user's file")) {
        QVERIFY(Workbench::writeFile(script, theirs));
        QVERIFY(::chown(name.constData(), kOtherUser, kOtherUser) == 0);
    } else if (planted == QLatin1String("other user's link")) {
        QVERIFY(Workbench::writeFile(shared + QStringLiteral("/theirs.bat"), theirs));
        // The target is relative and lies beside the link. lchown then changes the owner of the
        // link itself; chown would follow it and change theirs.bat.
        QVERIFY(::symlink("theirs.bat", name.constData()) == 0);
        QVERIFY(::lchown(name.constData(), kOtherUser, kOtherUser) == 0);
    } else if (planted == QLatin1String("folder")) {
        QVERIFY(::mkdir(name.constData(), 0755) == 0);
    } else {
        QVERIFY(Workbench::writeFile(script, theirs));
        // As root the file would belong to root, and the refusal would be about its owner. Given
        // to the launching user, it is refused because of the folder alone.
        if (root)
            QVERIFY(::chown(name.constData(), AsOrdinaryUser::kNobody, AsOrdinaryUser::kNobody) ==
                    0);
        // Removing a file takes write permission on its folder, not on the file, so 0555 blocks
        // the removal even for the file's owner.
        QVERIFY(::chmod(sharedName.constData(), 0555) == 0);
    }
    // Taken with lstat, so for the link row it is the link's own data that is compared afterwards.
    struct stat before {};
    QVERIFY(::lstat(name.constData(), &before) == 0);
    QVERIFY(QDir::setCurrent(shared));

    QStringList shownTexts;
    bool fits = false;
    m_ui.modalAnswers.enqueue([&](QDialog* w) {
        m_ui.modalAnswers.enqueue([&](QDialog* error) {
            m_events << "modal " + error->windowTitle();
            ensureShown(error);
            // The Error dialog also has labels that are not in use for this message; hidden ones
            // are passed over, so exactly one text is expected.
            for (QLabel* label : error->findChildren<QLabel*>()) {
                if (!label->isVisible())
                    continue;
                shownTexts << label->text();
                // All of it shows, above the button.
                const QWidget* ok = error->findChild<QPushButton*>();
                // The label must be as high as its wrapped text needs at that width, end above the
                // button, and leave the button inside the dialog.
                fits = label->height() >= label->heightForWidth(label->width()) &&
                       label->geometry().bottom() < ok->y() &&
                       error->rect().contains(ok->geometry());
            }
            return int(IDOK);
        });
        click(w, IDOK);
        m_stillOpen = w->result() == 0;
        click(w, IDCANCEL);
        return w->result();
    });
    {
        // Confined to this block, so that only the launch runs under the other user and not the
        // setup before it.
        const AsOrdinaryUser user;
        QVERIFY(user.ok());
        QCOMPARE(t.dialog->DoModal(), int(IDCANCEL));
    }
    // Neither the script nor its delete ran, and the dialog stayed open.
    QVERIFY(m_ui.commandLines.isEmpty());
    QVERIFY(m_stillOpen);
    QCOMPARE(m_events, QStringList{QStringLiteral("modal Error")});
    QCOMPARE(shownTexts,
             QStringList{"Nothing was run: " + script +
                         " is in the way of the script and cannot be replaced (" + why + ")."});
    QVERIFY(fits);
    // What holds the name is as it was.
    struct stat after {};
    QVERIFY(::lstat(name.constData(), &after) == 0);
    // The inode number is the telling one: a file that was deleted and written again with the same
    // bytes could still match in size.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_size, before.st_size);
    // A folder has no text to compare. For the link, reading follows it to theirs.bat, which was
    // written with the same bytes.
    if (!S_ISDIR(after.st_mode))
        QCOMPARE(readFile(script), theirs);
}

void TestLauncher::longPathsStillLaunchAndClose_data()
{
    QTest::addColumn<ToolKind>("kind");
    QTest::addColumn<QString>("jdk"); // as the frame's refresh gives it, after start-up
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("lastLine");
    // 11 characters, 179 letters and a slash make 191; with Main.java the source path has exactly
    // 200.
    const QString longFolder = "/home/user/" + QString(179, u'p') + u'/';
    // 5 characters and 295 letters make 300.
    const QString longJdk = "/opt/" + QString(295, u'j');
    QTest::newRow("Build: 200-character source path")
        << ToolKind::Build << kJdk << longFolder + "Main.java"
        << "D:\\Jdk116\\bin\\javac.exe -g " + longFolder + "Main.java";
    QTest::newRow("Build: 300-character JDK home")
        << ToolKind::Build << longJdk << "/work/Main.java"
        << longJdk + "\\bin\\javac.exe -g /work/Main.java";
    QTest::newRow("Execute: 300-character JDK home")
        << ToolKind::Execute << longJdk << "Main" << longJdk + "\\bin\\java.exe -g Main";
    // 195 letters and .html make 200. No -g in this expected line: for an applet that text goes
    // into the SET line above it.
    QTest::newRow("Applet: 300-character JDK home, 200-character page")
        << ToolKind::Applet << longJdk << QString(195, u'a') + ".html"
        << longJdk + "\\bin\\appletviewer.exe " + QString(195, u'a') + ".html";
}

// Long paths must survive the whole round: written uncut into the script, accepted by the final
// store, and still the same in the members afterwards.
void TestLauncher::longPathsStillLaunchAndClose()
{
    QFETCH(ToolKind, kind);
    QFETCH(QString, jdk);
    QFETCH(QString, file);
    QFETCH(QString, lastLine);
    // Guards the table itself: a row whose lengths were miscounted would no longer test a long
    // path.
    QVERIFY(file.size() == 200 || jdk.size() == 300);
    ToolUnderTest t = ToolUnderTest::make(kind, kJdk, kSwing);
    *t.javaHome = jdk;
    *t.file = file;
    *t.text = QStringLiteral("-g");
    QCOMPARE(pressOk(*t.dialog), int(IDOK));
    // IDOK alone could hide a dialog that needed a second click; this shows that the first OK
    // closed it.
    QVERIFY(!m_stillOpen);
    QVERIFY2(m_scriptWhileRunning.endsWith("\r\n" + lastLine.toLocal8Bit()),
             m_scriptWhileRunning.constData());
    QCOMPARE(m_ui.commandLines, QStringList({t.scriptName, "del " + t.scriptName}));
    QVERIFY(m_ui.messages.isEmpty());
    // A store that shortened a long value would launch correctly and still leave a damaged path
    // for the next opening.
    QCOMPARE(*t.javaHome, jdk);
    QCOMPARE(*t.file, file);
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
