// F9 end to end with the real JDK: the workbench saves the active file, compiles it with javac
// from its source root and runs its class in a console of orvalis-cmd, whose log brings the
// program's output into the pane. Each case is a small program of its own in a fresh folder.

#include "tools/BuildAndRun.h"
#include "tools/BuildOutputPane.h"
#include "tools/DialogDriver.h"
#include "tools/RunSettings.h"
#include "tools/SystemJdk.h"
#include "tools/WarmCompiler.h"
#include "tools/WorkbenchCase.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The limit for one wait, two minutes, not for a whole test: a case that builds a jar and then
// runs waits several times.
constexpr int kRunTimeoutMs = 120000;

QByteArray program(const QByteArray& package, const QByteArray& name, const QByteArray& body)
{
    const QByteArray head = package.isEmpty() ? QByteArray() : "package " + package + ";\n";
    return head + "public class " + name + " {\n    public static void main(String[] args) {\n" +
           body + "\n    }\n}\n";
}

// Files of one case: a path below the case's folder, then its text.
using Files = QList<QPair<QString, QByteArray>>;

// Stops at the first file that fails and leaves those before it in place. Folders on the way are
// made as needed, and one that is already there is no failure.
bool writeFiles(const QString& folder, const Files& files)
{
    for (const auto& [path, text] : files) {
        const QString full = folder + u'/' + path;
        if (!QDir().mkpath(QFileInfo(full).absolutePath()) || !Workbench::writeFile(full, text))
            return false;
    }
    return true;
}

// lib/Lib.class in lib.jar, built with the JDK's own tools.
bool makeJar(const QString& folder)
{
    const QString src = folder + QStringLiteral("/libsrc");
    if (!writeFiles(src, {{"lib/Lib.java",
                           "package lib;\npublic class Lib {\n"
                           "    public static String name() { return \"from the jar\"; }\n}\n"}}))
        return false;
    QProcess javac;
    javac.start(kJdk + "/bin/javac", {"-d", src + "/out", src + "/lib/Lib.java"});
    if (!javac.waitForFinished(kRunTimeoutMs) || javac.exitCode() != 0)
        return false;
    QProcess jar;
    // The -C option makes the entry names start below out, so the class is stored as
    // lib/Lib.class, where its package needs it. The blank in the jar's name is deliberate work
    // for the class path: it must arrive there as one entry.
    jar.start(kJdk + "/bin/jar", {"cf", folder + "/my lib.jar", "-C", src + "/out", "."});
    return jar.waitForFinished(kRunTimeoutMs) && jar.exitCode() == 0;
}

// A process that has ended but not been reaped yet counts as gone.
bool alive(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled. A zombie still
    // answers, hence the look at its state below.
    if (::kill(pid_t(pid), 0) != 0)
        return false;
    // The line reads like "4711 (java) Z 1 ...". The name in brackets may itself hold blanks or
    // brackets, so the state is counted from the last one: here that is at 10, and the state
    // letter at 12.
    const QByteArray stat = Workbench::fileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

// The key goes to the widget that has the focus, as a real key press would, and to the frame when
// none has it.
void pressF9(Workbench& bench)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : bench.frame(), Qt::Key_F9);
}

} // namespace

// QTest calls init() and cleanup() around each row of a data table as well as around each plain
// test, so no two rows share a workbench or a folder. A slot ending in _data fills the table for
// the test it is named after.
class TestBuildAndRun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildsAndRunsTheActiveFile_data();
    void buildsAndRunsTheActiveFile();
    void anAppletIsShownOnAPageOfOurOwn();
    void f9AgainStopsTheRunningProgramAndStartsAgain();
    void aClassNamedLikeAnOptionIsRefused();
    void runSettingsAreKeptPerSourceRootWithReset();
    void anotherJdkHomeInPreferencesEndsTheWarmCompiler_data();
    void anotherJdkHomeInPreferencesEndsTheWarmCompiler();
    void untitledIsSavedAsFirstAndOpenSourcesUnderTheRootAreSaved();

private:
    // Opens a file of the case, replaces its text with edit if there is one, presses F9 and waits
    // until the run is over. Returns null when the file does not open or the wait runs out, so
    // callers must check the result before they look at the output.
    CDocument* openAndRun(const QString& file, const QByteArray& edit = QByteArray());

    std::unique_ptr<WorkbenchCase<>> m_case;
};

void TestBuildAndRun::init()
{
    // The JDK is given outright so that the result does not hang on a Java home read from
    // settings. If this check fails, QTest does not go on to the test itself.
    m_case = std::make_unique<WorkbenchCase<>>();
    QVERIFY(m_case->start(kJdk));
}

void TestBuildAndRun::cleanup()
{
    // Runs after a failed test too. The case ends the workbench first, then puts the current
    // directory back, and only then are its temporary folders removed.
    m_case.reset();
}

CDocument* TestBuildAndRun::openAndRun(const QString& file, const QByteArray& edit)
{
    CDocument* doc = m_case->bench->open(m_case->dir.filePath(file));
    if (!doc)
        return nullptr;
    if (!edit.isEmpty()) {
        // With everything selected, the typed text takes the place of the old instead of being put
        // in front of it. The document is left unsaved on purpose: saving is F9's part.
        Workbench::view(doc)->GetEditCtrl().selectAll();
        Workbench::type(doc, edit);
    }
    m_case->bench->frame()->activateWindow();
    pressF9(*m_case->bench);
    // Being idle covers both halves, the compile and the program it starts, so the pane can be
    // read as final afterwards.
    if (!m_case->bench->frame()->BuildAndRun()->WaitForIdle(kRunTimeoutMs))
        return nullptr;
    return doc;
}

void TestBuildAndRun::buildsAndRunsTheActiveFile_data()
{
    // The edit column is the whole new text, empty for a file run as it is on disk. The printed
    // column need only occur somewhere in the pane, and compiles decides which half of the checks
    // applies.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("jar");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("compiles");

    QTest::newRow("plain class")
        << Files{{"Hello.java", program("", "Hello", "System.out.println(\"hello, world\");")}}
        << "Hello.java" << QByteArray() << QString() << false << "hello, world" << true;
    // The two texts print different words, so the output tells whether the disk or the editor was
    // compiled.
    QTest::newRow("unsaved edits")
        << Files{{"Hello.java", program("", "Hello", "System.out.println(\"on disk\");")}}
        << "Hello.java" << program("", "Hello", "System.out.println(\"as edited\");") << QString()
        << false << "as edited" << true;
    // The helper is not opened in the workbench, so javac must find it by itself. That works from
    // src, where com.ex.util.Helper lies at com/ex/util/Helper.java, and not from the folder of
    // App.java.
    QTest::newRow("package with a helper in another file")
        << Files{{"src/com/ex/App.java",
                  program("com.ex", "App", "System.out.println(com.ex.util.Helper.word());")},
                 {"src/com/ex/util/Helper.java",
                  "package com.ex.util;\npublic class Helper {\n"
                  "    public static String word() { return \"helped\"; }\n}\n"}}
        << "src/com/ex/App.java" << QByteArray() << QString() << false << "helped" << true;
    // Each argument is printed in brackets to show where it starts and ends. Quotes group and then
    // go: "two words" is one argument, and the single quotes keep the double ones inside them.
    // $HOME and ;x must come through untouched by a shell, and the accented letter must survive
    // the encodings on the way.
    QTest::newRow("arguments with blanks, quotes, $ and ;")
        << Files{{"Args.java",
                  program("", "Args",
                          "for (String a : args) System.out.print(\"[\" + a + \"]\");\n"
                          "System.out.println();")}}
        << "Args.java" << QByteArray()
        << QStringLiteral("\"two words\" 'say \"hi\"' $HOME ;x -dash caf\u00e9") << false
        << QStringLiteral("[two words][say \"hi\"][$HOME][;x][-dash][caf\u00e9]") << true;
    QTest::newRow("jar on the class path")
        << Files{{"UsesJar.java", program("", "UsesJar", "System.out.println(lib.Lib.name());")}}
        << "UsesJar.java" << QByteArray() << QString() << true << "from the jar" << true;
    QTest::newRow("compile error")
        << Files{{"Broken.java", program("", "Broken", "int n = \"many\";")}} << "Broken.java"
        << QByteArray() << QString() << false << "incompatible types" << false;
}

void TestBuildAndRun::buildsAndRunsTheActiveFile()
{
    QFETCH(Files, files);
    QFETCH(QString, file);
    QFETCH(QByteArray, edit);
    QFETCH(QString, arguments);
    QFETCH(bool, jar);
    QFETCH(QString, printed);
    QFETCH(bool, compiles);

    QVERIFY(writeFiles(m_case->dir.path(), files));
    const QString path = m_case->dir.filePath(file);
    // The settings are filed by source root, so the root must be found the same way as the run
    // finds it, and Save must come before F9 for the run to see them.
    const QString root = CSourceRoot::Find(path, Workbench::fileBytes(path)).root;
    CRunSettings settings;
    settings.m_strArguments = arguments;
    if (jar) {
        QVERIFY(makeJar(m_case->dir.path()));
        settings.m_classPath << m_case->dir.filePath("my lib.jar");
    }
    settings.Save(root);

    CDocument* doc = openAndRun(file, edit);
    QVERIFY(doc);
    CBuildAndRun* run = m_case->bench->frame()->BuildAndRun();
    CBuildOutputPane* pane = m_case->bench->frame()->BuildOutputPane();
    QVERIFY(pane);
    QVERIFY2(pane->GetText().contains(printed), qPrintable(pane->GetText()));
    QCOMPARE(run->CompileFailed(), !compiles);
    QVERIFY(!doc->IsModified());
    // Proves that the edited text reached the disk, which a cleared modified flag alone would not.
    if (!edit.isEmpty())
        QCOMPARE(Workbench::fileBytes(path), edit);
    if (compiles) {
        QCOMPARE(run->ExitStatus(), 0);
        QVERIFY(!run->IsBuildOutput());
    } else {
        // The errors stay in the pane, the next-message key ready on the first; nothing ran.
        QVERIFY(run->IsBuildOutput());
        QCOMPARE(pane->GetSummary(), QStringLiteral("1 error."));
        QVERIFY(pane->GetMessageCount() > 0);
        // The path in a message and the one the test built may be spelled differently, through a
        // link for instance, so both are resolved before they are compared.
        QCOMPARE(QFileInfo(pane->GetMessagePath(0)).canonicalFilePath(),
                 QFileInfo(path).canonicalFilePath());
        QVERIFY(!QFileInfo::exists(m_case->dir.filePath("Broken.class")));
        // The first press must land on message 0 and not step past it. Its line is 3 because the
        // class and main lines come before the body.
        m_case->bench->frame()->SendCommand(ID_NEXT_MESSAGE);
        QCOMPARE(pane->GetCurrentMessage(), 0);
        QCOMPARE(pane->GetMessage(0).line, 3);
    }
    // Takes back what Save stored for this root.
    CRunSettings::Reset(root);
}

void TestBuildAndRun::anAppletIsShownOnAPageOfOurOwn()
{
    QVERIFY(writeFiles(
        m_case->dir.path(),
        {{"Shown.java", "import java.applet.Applet;\n"
                        "public class Shown extends Applet {\n"
                        "    public void init() { System.out.println(\"init\"); }\n}\n"}}));
    CDocument* doc = m_case->bench->open(m_case->dir.filePath("Shown.java"));
    QVERIFY(doc);
    CBuildAndRun* run = m_case->bench->frame()->BuildAndRun();
    QString page;
    QByteArray pageText;
    // The page is there only during the run, as the check after it shows, so its path and text are
    // copied at the first signal that finds one. Reading it after the wait would be too late.
    connect(run, &CBuildAndRun::OutputChanged, this, [&] {
        if (page.isEmpty() && !run->AppletPage().isEmpty()) {
            page = run->AppletPage();
            pageText = Workbench::fileBytes(page);
        }
    });
    m_case->bench->frame()->SendCommand(ID_JAVA_BUILDRUN);
    QVERIFY(run->WaitForIdle(kRunTimeoutMs));
    QVERIFY(!run->CompileFailed());
    QVERIFY(!page.isEmpty());
    // The page must lie outside the user's folder, which ends up holding just the source and its
    // class.
    QVERIFY(!page.startsWith(m_case->dir.path()));
    QVERIFY2(pageText.contains("<applet code=\"Shown\" width=\"400\" height=\"300\">"),
             pageText.constData());
    QVERIFY(!QFileInfo::exists(page));
    QCOMPARE(Workbench::folderEntries(m_case->dir.path()),
             (QStringList{"Shown.class", "Shown.java"}));
}

void TestBuildAndRun::f9AgainStopsTheRunningProgramAndStartsAgain()
{
    // The program prints the id of its own Java process, so the test watches that one and not the
    // console around it. It sleeps for ten minutes, well past the two minute limit, so within a
    // wait it ends only by being stopped.
    QVERIFY(
        writeFiles(m_case->dir.path(),
                   {{"Forever.java",
                     program("", "Forever",
                             "System.out.println(\"pid \" + ProcessHandle.current().pid());\n"
                             "try { Thread.sleep(600000); } catch (InterruptedException e) {}")}}));
    CDocument* doc = m_case->bench->open(m_case->dir.filePath("Forever.java"));
    QVERIFY(doc);
    CBuildAndRun* run = m_case->bench->frame()->BuildAndRun();
    static const QRegularExpression pidLine(QStringLiteral("pid (\\d+)"));
    // Gives 0 when no pid line comes in time. It takes the first match in the output, so the
    // second call finds the new program only because the first one's line is no longer there.
    auto waitForPid = [&]() -> qint64 {
        const bool seen = QTest::qWaitFor(
            [&] { return pidLine.match(QString::fromUtf8(run->Output().m_bytes)).hasMatch(); },
            kRunTimeoutMs);
        return seen ? pidLine.match(QString::fromUtf8(run->Output().m_bytes))
                          .captured(1)
                          .toLongLong()
                    : 0;
    };
    m_case->bench->frame()->activateWindow();
    pressF9(*m_case->bench);
    const qint64 first = waitForPid();
    QVERIFY(first > 0);
    QCOMPARE(run->GetPhase(), CBuildAndRun::Phase::Running);

    // There is no wait between this key press and the checks below it: the old program has to be
    // ended before the press returns.
    pressF9(*m_case->bench);
    // The first program is gone the moment the second build starts, and the pane says why.
    QVERIFY(!alive(first));
    QVERIFY(QString::fromUtf8(run->Output().m_bytes).contains("The program was stopped."));
    const qint64 second = waitForPid();
    QVERIFY(second > 0 && second != first);

    // Stop is held to the same: not busy and no process left as soon as the command returns.
    m_case->bench->frame()->SendCommand(ID_JAVA_STOP);
    QVERIFY(!run->IsBusy());
    QVERIFY(!alive(second));
}

void TestBuildAndRun::aClassNamedLikeAnOptionIsRefused()
{
    // Given to a tool as it stands, a name with a leading dash would be read as an option. The
    // class inside has another name, which does not matter, since nothing may be compiled.
    QVERIFY(writeFiles(m_case->dir.path(), {{"-version.java", program("", "X", "")}}));
    CDocument* doc = m_case->bench->open(m_case->dir.filePath("-version.java"));
    QVERIFY(doc);
    m_case->bench->frame()->SendCommand(ID_JAVA_BUILDRUN);
    QCOMPARE(m_case->ui.messages.size(), 1);
    QVERIFY(m_case->ui.messages[0].text.contains("-version.java"));
    QVERIFY(!m_case->bench->frame()->BuildAndRun()->IsBusy());
    // The source is still alone in its folder, so neither a class nor a script was written before
    // the refusal.
    QCOMPARE(Workbench::folderEntries(m_case->dir.path()), QStringList{"-version.java"});
}

void TestBuildAndRun::runSettingsAreKeptPerSourceRootWithReset()
{
    QVERIFY(writeFiles(m_case->dir.path(),
                       {{"a/p/A.java", "package p;\nclass A {}\n"}, {"b/B.java", "class B {}\n"}}));
    const QString rootA = m_case->dir.filePath("a");
    const QString rootB = m_case->dir.filePath("b");
    const QString cwd = QDir::currentPath();
    QVERIFY(m_case->bench->open(m_case->dir.filePath("a/p/A.java")));
    // One answer for each of the two clicks on the add button, used in this order. Neither jar
    // exists; only the paths are kept. The second has a blank in its folder to show that entries
    // are not split.
    m_case->ui.fileAnswers << m_case->dir.filePath("one.jar")
                           << m_case->dir.filePath("two dir/two.jar");
    // The answer has to be queued before the command is sent, because the dialog opens and closes
    // within that call.
    m_case->ui.modalAnswers.enqueue([](QDialog* dialog) {
        DialogDriver::type(dialog, IDC_RUN_ARGUMENTS, "\"x y\" z");
        DialogDriver::click(dialog, IDC_RUN_ADD_CLASS_PATH);
        DialogDriver::click(dialog, IDC_RUN_ADD_CLASS_PATH);
        DialogDriver::click(dialog, IDC_RUN_COMPILE_ALL);
        DialogDriver::click(dialog, IDC_RUN_WARM_COMPILER);
        DialogDriver::click(dialog, IDOK);
        return dialog->result();
    });
    m_case->bench->frame()->SendCommand(ID_JAVA_RUNSETTINGS);
    // The file lies in a/p and declares package p, so its root is a, one folder up.
    const CRunSettings kept = CRunSettings::Load(rootA);
    QCOMPARE(kept.m_strArguments, QStringLiteral("\"x y\" z"));
    QCOMPARE(kept.m_classPath, (QStringList{m_case->dir.filePath("one.jar"),
                                            m_case->dir.filePath("two dir/two.jar")}));
    QVERIFY(kept.m_bCompileAll);
    // The warm compiler is on unless turned off, and its switch is kept with the rest.
    QVERIFY(!kept.m_bWarmCompiler);
    QVERIFY(CRunSettings().m_bWarmCompiler);
    QCOMPARE(kept.m_nAppletWidth, 400);
    // Choosing a jar does not move the folder the tool dialogs' scripts go to.
    QCOMPARE(QDir::currentPath(), cwd);
    // Another root has its own; the settings file is not where they go.
    QCOMPARE(CRunSettings::Load(rootB), CRunSettings());
    QVERIFY(!QFileInfo::exists(g_strSettingsFile));

    // Shown again as kept; Reset and OK leave the root with the defaults.
    QString shown;
    // The old text is read before Reset is clicked, as Reset is expected to clear it.
    m_case->ui.modalAnswers.enqueue([&shown](QDialog* dialog) {
        shown = DialogDriver::text(dialog, IDC_RUN_ARGUMENTS);
        DialogDriver::click(dialog, IDC_RUN_RESET);
        DialogDriver::click(dialog, IDOK);
        return dialog->result();
    });
    m_case->bench->frame()->SendCommand(ID_JAVA_RUNSETTINGS);
    QCOMPARE(shown, QStringLiteral("\"x y\" z"));
    QCOMPARE(CRunSettings::Load(rootA), CRunSettings());
}

void TestBuildAndRun::anotherJdkHomeInPreferencesEndsTheWarmCompiler_data()
{
    QTest::addColumn<bool>("otherHome");
    // Pressing OK with the home unchanged must leave the server running; the second row alone may
    // end it.
    QTest::addColumn<bool>("keptWarm");
    QTest::newRow("the same home") << false << true;
    QTest::newRow("another home") << true << false;
}

void TestBuildAndRun::anotherJdkHomeInPreferencesEndsTheWarmCompiler()
{
    QFETCH(bool, otherHome);
    QFETCH(bool, keptWarm);
    if (!QFileInfo(CWarmCompiler::ServerJar()).isFile())
        QSKIP("the warm compiler's jar is not built");
    // Nothing to run: the build is all F9 does here.
    QVERIFY(writeFiles(m_case->dir.path(), {{"Lib.java", "class Lib {}\n"}}));
    // This build is also what starts the server, so its pid can be asked for only afterwards.
    QVERIFY(openAndRun("Lib.java"));
    CWarmCompiler* warm = m_case->bench->frame()->BuildAndRun()->WarmCompiler();
    const qint64 pid = warm->ServerPid();
    QVERIFY(alive(pid));
    const QString other = m_case->dir.filePath("other jdk");
    // A link to the same JDK gives a home that works but has another path, so the change is in the
    // path alone.
    QVERIFY(QFile::link(kJdk, other));
    m_case->ui.modalAnswers.enqueue([&](QDialog* dialog) {
        if (otherHome) {
            // Without this the new path would be typed into the old one.
            DialogDriver::clear(dialog, IDC_PREF_JAVA_HOME);
            DialogDriver::type(dialog, IDC_PREF_JAVA_HOME, other);
        }
        DialogDriver::click(dialog, IDOK);
        return dialog->result();
    });
    m_case->bench->frame()->SendCommand(ID_JAVA_PREFERENCES);
    QCOMPARE(m_case->bench->frame()->m_strJavaHome, otherHome ? other : kJdk);
    // Checked without a wait, so a server that has to go must be gone by the time the command
    // returns.
    QCOMPARE(alive(pid), keptWarm);
}

void TestBuildAndRun::untitledIsSavedAsFirstAndOpenSourcesUnderTheRootAreSaved()
{
    // The two versions differ in the word they return, and the program prints it: "new" in the
    // pane means that the helper was saved before javac read it.
    const QByteArray helperOnDisk = "class Helper { static String word() { return \"old\"; } }\n";
    const QByteArray helperEdited = "class Helper { static String word() { return \"new\"; } }\n";
    QVERIFY(writeFiles(m_case->dir.path(), {{"src/Helper.java", helperOnDisk},
                                            {"elsewhere/Other.java", "class Other {}\n"}}));
    CDocument* helper = m_case->bench->open(m_case->dir.filePath("src/Helper.java"));
    CDocument* other = m_case->bench->open(m_case->dir.filePath("elsewhere/Other.java"));
    QVERIFY(helper && other);
    Workbench::view(helper)->GetEditCtrl().selectAll();
    Workbench::type(helper, helperEdited);
    // This document must have changes too, or its staying modified at the end would say nothing.
    Workbench::type(other, "// unsaved\n");
    CDocument* main = m_case->bench->newDocument();
    QVERIFY(main);
    Workbench::type(main, program("", "Main", "System.out.println(Helper.word());"));
    // Answers the question for a file name that the untitled document raises. Saving it in src
    // makes that the source root, which takes in the helper and leaves out elsewhere.
    m_case->ui.fileAnswers.enqueue(m_case->dir.filePath("src/Main.java"));

    m_case->bench->frame()->SendCommand(ID_JAVA_BUILDRUN);
    QVERIFY(m_case->bench->frame()->BuildAndRun()->WaitForIdle(kRunTimeoutMs));
    // One request, and for saving: the helper already has a path and must be saved without asking.
    QCOMPARE(m_case->ui.fileRequests.size(), 1);
    QVERIFY(!m_case->ui.fileRequests[0].open);
    QCOMPARE(main->GetPathName(), m_case->dir.filePath("src/Main.java"));
    QCOMPARE(Workbench::fileBytes(m_case->dir.filePath("src/Helper.java")), helperEdited);
    // Outside the root, so the run has no business writing it.
    QVERIFY(other->IsModified());
    QVERIFY(m_case->bench->frame()->BuildOutputPane()->GetText().contains("new"));
}

// Makes the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestBuildAndRun)
#include "tst_buildandrun.moc"
