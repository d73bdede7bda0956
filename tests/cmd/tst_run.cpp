// Runs the real orvalis-cmd on scripts of the kind the tool dialogs write.

#include "CmdHarness.h"
#include "tools/SystemJdk.h"

// The tests start the interpreter as a process of its own and judge it from outside, by exit
// status, output and files left behind. Expected output is mostly compared in full, so one extra
// prompt or blank line fails a test. The harness takes a script's text through runScript and plain
// arguments through run.
class TestRun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void scriptEchoesWithPromptUnlessHidden();
    void echoOffStopsThePrompt();
    void setReachesTheProgramsRun();
    void exeRunsTheProgramWithoutExtension();
    void missingProgramIsReported();
    void statusIsThatOfTheLastProgram();
    void commandLineIsNotEchoed();
    void argumentsAreReadAsTheWorkbenchWritesThem_data();
    void argumentsAreReadAsTheWorkbenchWritesThem();
    void delRemovesTheScript();
    void terminalClosesAtOnceAfterSilentSuccessAndWaitsAfterFailure();
    void buildAndRunScriptsCompileAndRunJava_data();
    void buildAndRunScriptsCompileAndRunJava();

private:
    QString prompt(const QString& folder) const;

    CmdHarness m_cmd;
};

// Qt Test calls this before each test function and before each row of a table; if the reset fails,
// the test body is not run.
void TestRun::init()
{
    QVERIFY(m_cmd.reset());
}

// The prompt begins with a line break, so each echoed line has an empty line before it. An empty
// folder stands for the harness root, where scripts run unless told otherwise.
QString TestRun::prompt(const QString& folder) const
{
    return "\n" + (folder.isEmpty() ? m_cmd.root : folder) + ">";
}

void TestRun::scriptEchoesWithPromptUnlessHidden()
{
    // The blank after "there." has to survive, and "echo." prints an empty line. The two lines
    // without @ are shown after a prompt, the empty script line prints nothing, and the hidden rem
    // leaves no trace.
    const CmdRun result = m_cmd.runScript(
        "@echo Hello there. \r\n@echo.\r\necho visible\r\n\r\nrem a note\r\n@rem hidden");
    QCOMPARE(result.status, 0);
    QCOMPARE(QString::fromLocal8Bit(result.out), "Hello there. \n\n" + prompt({}) +
                                                     "echo visible\nvisible\n" + prompt({}) +
                                                     "rem a note\n");
    QCOMPARE(result.err, QByteArray());
}

void TestRun::echoOffStopsThePrompt()
{
    // An echo without words reports the state. "echo on" is not shown itself, because echoing is
    // still off when it is read; the next line is the first to get a prompt again.
    const CmdRun result =
        m_cmd.runScript("@echo off\nrem not shown\necho shown\necho\necho on\necho");
    QCOMPARE(QString::fromLocal8Bit(result.out),
             "shown\nECHO is off.\n" + prompt({}) + "echo\nECHO is on.\n");
}

void TestRun::setReachesTheProgramsRun()
{
    QVERIFY(
        CmdHarness::writeFile(m_cmd.root + "/show.sh", "#!/bin/sh\necho \"[$X] [$CP]\"\n", true));
    // Variable names ignore case, so %x% reads X, and the two blanks in its value are kept. For
    // the programs run, .;lib\a.jar;"/b c" becomes .:lib/a.jar:/b c, with the quotes gone. Setting
    // X to nothing empties it both for the program and for %X%, and %% prints one percent sign.
    const CmdRun result =
        m_cmd.runScript("@SET X=one  two\r\n@SET CP=.;lib\\a.jar;\"/b c\"\r\n@.\\show.sh\r\n"
                        "@echo %X%-%x%-100%%\r\n@set X=\r\n@.\\show.sh\r\n@echo [%X%]");
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("[one  two] [.:lib/a.jar:/b c]\none  two-one  two-100%\n"
                                    "[] [.:lib/a.jar:/b c]\n[]\n"));
}

void TestRun::exeRunsTheProgramWithoutExtension()
{
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/bin/tool", "#!/bin/sh\necho \"tool $*\"\nexit 3\n",
                                  true));
    // The test's bin folder goes in front, so its tool is found before any other of that name, and
    // the rest of PATH stays usable.
    m_cmd.env.insert("PATH", m_cmd.root + "/bin:" + m_cmd.env.value("PATH"));
    // The same tool is reached first by a relative path with backslashes and then by name through
    // PATH. Only tool without .exe exists, and its status 3 must become that of the run.
    const CmdRun result = m_cmd.runScript("@bin\\tool.exe a;b c\\d\r\n@tool.exe \"x y\"");
    QCOMPARE(result.out, QByteArray("tool a:b c/d\ntool x y\n"));
    QCOMPARE(result.status, 3);
}

void TestRun::missingProgramIsReported()
{
    const CmdRun result = m_cmd.runScript("@C:\\Jdk116\\bin\\javac.exe Hello.java");
    QVERIFY(result.status != 0);
    // The message repeats the name as the script wrote it, backslashes and .exe included, not the
    // form that was looked up on disk.
    QCOMPARE(result.err, QByteArray("'C:\\Jdk116\\bin\\javac.exe' is not recognized as an internal "
                                    "or external command,\noperable program or batch file.\n"));
    const CmdRun missingScript = m_cmd.run({"/c", "TempFileForOrvalis.bat"});
    QVERIFY(missingScript.status != 0);
    QVERIFY(missingScript.err.startsWith("'TempFileForOrvalis.bat' is not recognized"));
}

void TestRun::statusIsThatOfTheLastProgram()
{
    // echo leaves the status alone, so the 4 remains; a later program that succeeds replaces it
    // with 0.
    QCOMPARE(m_cmd.runScript("@sh -c \"exit 4\"\r\n@echo done").status, 4);
    QCOMPARE(m_cmd.runScript("@sh -c \"exit 4\"\r\n@sh -c \"exit 0\"").status, 0);
}

void TestRun::commandLineIsNotEchoed()
{
    // There is no @ here, yet no prompt or command appears: only lines of a script are echoed. The
    // && is inside quotes, so it reaches sh as part of one word.
    const CmdRun result = m_cmd.run({"/c", "sh -c \"echo made && exit 6\""});
    QCOMPARE(result.out, QByteArray("made\n"));
    QCOMPARE(result.status, 6);
}

void TestRun::argumentsAreReadAsTheWorkbenchWritesThem_data()
{
    // Each row starts with run.log holding "old". That text must be gone when --log comes before
    // /c and must still be there otherwise, even when the run is refused.
    QTest::addColumn<QStringList>("arguments"); // @ is the test's folder, which holds run.log
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out"); // @ as in the arguments
    QTest::addColumn<QByteArray>("log"); // run.log afterwards: emptied when taken as the log

    const QByteArray old = "old";
    QTest::newRow("command") << QStringList{"/c", "echo hi"} << 0 << QByteArray("hi\n") << old;
    QTest::newRow("upper case /C")
        << QStringList{"/C", "echo hi"} << 0 << QByteArray("hi\n") << old;
    QTest::newRow("log") << QStringList{"--log", "@/run.log", "/c", "echo hi"} << 0
                         << QByteArray("hi\n") << QByteArray();
    // Once /c is read, --log is plain text for echo, so the file it names stays untouched.
    QTest::newRow("words after /c are the command")
        << QStringList{"/c", "echo", "--log", "@/run.log"} << 0 << QByteArray("--log @/run.log\n")
        << old;
    QTest::newRow("nothing") << QStringList{} << 1 << QByteArray() << old;
    QTest::newRow("log without its file") << QStringList{"--log"} << 1 << QByteArray() << old;
    QTest::newRow("no /c") << QStringList{"echo", "hi"} << 1 << QByteArray() << old;
    QTest::newRow("unknown option")
        << QStringList{"--verbose", "/c", "echo hi"} << 1 << QByteArray() << old;
}

void TestRun::argumentsAreReadAsTheWorkbenchWritesThem()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, log);

    const QString logPath = m_cmd.root + "/run.log";
    QVERIFY(CmdHarness::writeFile(logPath, "old"));
    arguments.replaceInStrings("@", m_cmd.root);
    // The output is bytes, so the folder is put in as the bytes of its file name.
    out.replace("@", QFile::encodeName(m_cmd.root));
    const CmdRun result = m_cmd.run(arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    // A row with status 0 must be silent on standard error; the others must print exactly the
    // usage text.
    QCOMPARE(result.err, status == 0 ? QByteArray()
                                     : QByteArray("Usage: orvalis-cmd [--terminal] [--log FILE] /c "
                                                  "SCRIPT-OR-COMMAND-LINE\n"));
    // A log that was taken ends up empty although the command printed "hi": its output goes to
    // standard output, not to the log.
    QCOMPARE(CmdHarness::readFile(logPath), log);
}

void TestRun::delRemovesTheScript()
{
    const QString script = m_cmd.root + "/TempFileForCorvaneXXX.bat";
    QVERIFY(CmdHarness::writeFile(script, "@echo x"));
    const CmdRun deleted = m_cmd.run({"/c", "del TempFileForCorvaneXXX.bat"});
    QCOMPARE(deleted.status, 0);
    QCOMPARE(deleted.out + deleted.err, QByteArray());
    QVERIFY(!QFile::exists(script));

    // The second attempt finds no file. The message gives the full path, although the command
    // named the file relative to the current folder.
    const CmdRun again = m_cmd.run({"/c", "del TempFileForCorvaneXXX.bat"});
    QVERIFY(again.status != 0);
    QCOMPARE(QString::fromLocal8Bit(again.err), "Could Not Find " + script + "\n");
}

void TestRun::terminalClosesAtOnceAfterSilentSuccessAndWaitsAfterFailure()
{
    const CmdRun success = m_cmd.run({"--terminal", "/c", "sh -c \"exit 0\""});
    QCOMPARE(success.status, 0);
    QCOMPARE(success.out, QByteArray("\nExit status 0.\n"));

    QProcess failing;
    // Started without waiting, so that the test can look at the process while it holds the window
    // open and then type into it.
    m_cmd.start(failing, {"--terminal", "/c", "sh -c \"exit 2\""});
    QVERIFY(failing.waitForStarted());
    // False means the process is still running after 1.5 seconds, which is what this step expects.
    // The message has no line break at its end and must have been written out by now all the same.
    QVERIFY(!failing.waitForFinished(1500));
    QCOMPARE(failing.readAllStandardOutput(),
             QByteArray("\nExit status 2.\nPress Enter to close this window."));
    failing.write("\n");
    QVERIFY(failing.waitForFinished());
    // Waiting for Enter must not replace the program's own status.
    QCOMPARE(failing.exitCode(), 2);
}

void TestRun::buildAndRunScriptsCompileAndRunJava_data()
{
    QTest::addColumn<QString>("folder");
    // In a script a percent sign is doubled, so 50%% in the text stands for the folder 50% on
    // disk.
    QTest::addColumn<QString>("written"); // the folder as the workbench writes it in a script

    QTest::newRow("plain folder") << "work"
                                  << "work";
    QTest::newRow("folder with blank and percent") << "my 50% work"
                                                   << "my 50%% work";
}

void TestRun::buildAndRunScriptsCompileAndRunJava()
{
    QFETCH(QString, folder);
    QFETCH(QString, written);
    if (!QFileInfo::exists(kJdk))
        QSKIP("no JDK 17 in /usr/lib/jvm/java-17-openjdk-amd64");
    // Files are made under the real folder name; only the text of the script uses the written
    // form.
    const QString work = m_cmd.root + '/' + folder;
    QVERIFY(CmdHarness::writeFile(work + "/Hello.java",
                                  "public class Hello {\n"
                                  "    public static void main(String[] args) {\n"
                                  "        System.out.println(\"Hello from \" + args.length);\n"
                                  "    }\n"
                                  "}\n"));
    // Quotes are put only around a path with a blank, so the two rows cover a bare and a quoted
    // source name.
    const bool quote = folder.contains(' ');
    const QString source = m_cmd.root + '/' + written + "/Hello.java";
    const QString classPath = ".;" + m_cmd.root + "/swing.jar;" + m_cmd.root + "/windows.jar;" +
                              kJdk + "\\lib\\classes.zip";

    const QString javac = kJdk + "\\bin\\javac.exe -classpath " + classPath + " " +
                          (quote ? '"' + source + '"' : source);
    const CmdRun build = m_cmd.runScript(
        "@echo Orvalis is making a javac.exe system call. \r\n@echo.\r\n@echo.\r\n" +
        javac.toLocal8Bit());
    QCOMPARE(build.status, 0);
    QVERIFY2(QFile::exists(work + "/Hello.class"), build.err.constData());
    // The echoed line shows the command after %% has become % but before the words are changed for
    // the program: backslashes, semicolons, quotes and .exe are still as written.
    QCOMPARE(QString::fromLocal8Bit(build.out),
             "Orvalis is making a javac.exe system call. \n\n\n" + prompt({}) +
                 QString(javac).replace("%%", "%") + "\n");

    // The class path starts with the current folder, so this run is started in work, where the
    // build left Hello.class.
    const QString java = kJdk + "\\bin\\java.exe -classpath " + classPath + " Hello";
    const CmdRun go =
        m_cmd.runScript("@echo Orvalis is making a java.exe system call. \r\n@echo.\r\n@echo.\r\n" +
                            java.toLocal8Bit(),
                        {}, work);
    QCOMPARE(go.status, 0);
    // The 0 is args.length: the class name is the last word java gets.
    QVERIFY(go.out.endsWith(java.toLocal8Bit() + "\nHello from 0\n"));

    // The class path reaches java through the environment only.
    const QString set = "SET CLASSPATH=" + classPath;
    const CmdRun applet = m_cmd.runScript(
        "@echo Orvalis is making an appletviewer.exe system call. \r\n@echo.\r\n"
        "@echo.\r\n" +
            set.toLocal8Bit() + "\r\n" + kJdk.toLocal8Bit() + "\\bin\\java.exe Hello",
        {}, work);
    QCOMPARE(applet.status, 0);
    // The prompt shows the folder the run was started in, here work and not the harness root.
    QVERIFY(applet.out.contains(prompt(work).toLocal8Bit() + set.toLocal8Bit() + "\n"));
    QVERIFY(applet.out.endsWith("\\bin\\java.exe Hello\nHello from 0\n"));
}

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
