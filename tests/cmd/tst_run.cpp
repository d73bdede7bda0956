// Runs the real orvalis-cmd on scripts of the kind the tool dialogs write.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

const QString Jdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

} // namespace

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
    void delRemovesTheScript();
    void terminalClosesAtOnceAfterSilentSuccessAndWaitsAfterFailure();
    void buildAndRunScriptsCompileAndRunJava_data();
    void buildAndRunScriptsCompileAndRunJava();

private:
    Run run(const QStringList& arguments, const QString& folder = {}, const QByteArray& input = {});
    Run runScript(const QByteArray& script, const QString& folder = {});
    void writeFile(const QString& path, const QByteArray& bytes, bool executable = false);
    QString prompt(const QString& folder) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root; // m_dir's path as the interpreter sees it
    QProcessEnvironment m_env;
};

void TestRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = QDir(m_dir->path()).canonicalPath();
    m_env = QProcessEnvironment::systemEnvironment();
}

Run TestRun::run(const QStringList& arguments, const QString& folder, const QByteArray& input)
{
    QProcess process;
    process.setWorkingDirectory(folder.isEmpty() ? m_root : folder);
    process.setProcessEnvironment(m_env);
    process.start(ORVALIS_BIN_DIR "/orvalis-cmd", arguments);
    Run result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        process.kill();
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Run TestRun::runScript(const QByteArray& script, const QString& folder)
{
    const QString where = folder.isEmpty() ? m_root : folder;
    writeFile(where + "/TempFileForCorvaneXXX.bat", script);
    return run({"/c", "TempFileForCorvaneXXX.bat"}, where);
}

void TestRun::writeFile(const QString& path, const QByteArray& bytes, bool executable)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

QString TestRun::prompt(const QString& folder) const
{
    return "\n" + (folder.isEmpty() ? m_root : folder) + ">";
}

void TestRun::scriptEchoesWithPromptUnlessHidden()
{
    const Run result =
        runScript("@echo Hello there. \r\n@echo.\r\necho visible\r\n\r\nrem a note\r\n@rem hidden");
    QCOMPARE(result.status, 0);
    QCOMPARE(QString::fromLocal8Bit(result.out), "Hello there. \n\n" + prompt({}) +
                                                     "echo visible\nvisible\n" + prompt({}) +
                                                     "rem a note\n");
    QCOMPARE(result.err, QByteArray());
}

void TestRun::echoOffStopsThePrompt()
{
    const Run result = runScript("@echo off\nrem not shown\necho shown\necho\necho on\necho");
    QCOMPARE(QString::fromLocal8Bit(result.out),
             "shown\nECHO is off.\n" + prompt({}) + "echo\nECHO is on.\n");
}

void TestRun::setReachesTheProgramsRun()
{
    writeFile(m_root + "/show.sh", "#!/bin/sh\necho \"[$X] [$CP]\"\n", true);
    const Run result =
        runScript("@SET X=one  two\r\n@SET CP=.;lib\\a.jar;\"/b c\"\r\n@.\\show.sh\r\n"
                  "@echo %X%-%x%-100%%\r\n@set X=\r\n@.\\show.sh\r\n@echo [%X%]");
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("[one  two] [.:lib/a.jar:/b c]\none  two-one  two-100%\n"
                                    "[] [.:lib/a.jar:/b c]\n[]\n"));
}

void TestRun::exeRunsTheProgramWithoutExtension()
{
    writeFile(m_root + "/bin/tool", "#!/bin/sh\necho \"tool $*\"\nexit 3\n", true);
    m_env.insert("PATH", m_root + "/bin:" + m_env.value("PATH"));
    const Run result = runScript("@bin\\tool.exe a;b c\\d\r\n@tool.exe \"x y\"");
    QCOMPARE(result.out, QByteArray("tool a:b c/d\ntool x y\n"));
    QCOMPARE(result.status, 3);
}

void TestRun::missingProgramIsReported()
{
    const Run result = runScript("@C:\\Jdk116\\bin\\javac.exe Hello.java");
    QVERIFY(result.status != 0);
    QCOMPARE(result.err, QByteArray("'C:\\Jdk116\\bin\\javac.exe' is not recognized as an internal "
                                    "or external command,\noperable program or batch file.\n"));
    const Run missingScript = run({"/c", "TempFileForOrvalis.bat"});
    QVERIFY(missingScript.status != 0);
    QVERIFY(missingScript.err.startsWith("'TempFileForOrvalis.bat' is not recognized"));
}

void TestRun::statusIsThatOfTheLastProgram()
{
    QCOMPARE(runScript("@sh -c \"exit 4\"\r\n@echo done").status, 4);
    QCOMPARE(runScript("@sh -c \"exit 4\"\r\n@sh -c \"exit 0\"").status, 0);
}

void TestRun::commandLineIsNotEchoed()
{
    const Run result = run({"/c", "sh -c \"echo made && exit 6\""});
    QCOMPARE(result.out, QByteArray("made\n"));
    QCOMPARE(result.status, 6);
}

void TestRun::delRemovesTheScript()
{
    const QString script = m_root + "/TempFileForCorvaneXXX.bat";
    writeFile(script, "@echo x");
    const Run deleted = run({"/c", "del TempFileForCorvaneXXX.bat"});
    QCOMPARE(deleted.status, 0);
    QCOMPARE(deleted.out + deleted.err, QByteArray());
    QVERIFY(!QFile::exists(script));

    const Run again = run({"/c", "del TempFileForCorvaneXXX.bat"});
    QVERIFY(again.status != 0);
    QCOMPARE(QString::fromLocal8Bit(again.err), "Could Not Find " + script + "\n");
}

void TestRun::terminalClosesAtOnceAfterSilentSuccessAndWaitsAfterFailure()
{
    const Run success = run({"--terminal", "/c", "sh -c \"exit 0\""});
    QCOMPARE(success.status, 0);
    QCOMPARE(success.out, QByteArray("\nExit status 0.\n"));

    QProcess failing;
    failing.setWorkingDirectory(m_root);
    failing.start(ORVALIS_BIN_DIR "/orvalis-cmd", {"--terminal", "/c", "sh -c \"exit 2\""});
    QVERIFY(failing.waitForStarted());
    QVERIFY(!failing.waitForFinished(1500));
    QCOMPARE(failing.readAllStandardOutput(),
             QByteArray("\nExit status 2.\nPress Enter to close this window."));
    failing.write("\n");
    QVERIFY(failing.waitForFinished());
    QCOMPARE(failing.exitCode(), 2);
}

void TestRun::buildAndRunScriptsCompileAndRunJava_data()
{
    QTest::addColumn<QString>("folder");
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
    if (!QFileInfo::exists(Jdk))
        QSKIP("no JDK 17 in /usr/lib/jvm/java-17-openjdk-amd64");
    const QString work = m_root + '/' + folder;
    writeFile(work + "/Hello.java", "public class Hello {\n"
                                    "    public static void main(String[] args) {\n"
                                    "        System.out.println(\"Hello from \" + args.length);\n"
                                    "    }\n"
                                    "}\n");
    const bool quote = folder.contains(' ');
    const QString source = m_root + '/' + written + "/Hello.java";
    const QString classPath =
        ".;" + m_root + "/swing.jar;" + m_root + "/windows.jar;" + Jdk + "\\lib\\classes.zip";

    const QString javac = Jdk + "\\bin\\javac.exe -classpath " + classPath + " " +
                          (quote ? '"' + source + '"' : source);
    const Run build =
        runScript("@echo Orvalis is making a javac.exe system call. \r\n@echo.\r\n@echo.\r\n" +
                  javac.toLocal8Bit());
    QCOMPARE(build.status, 0);
    QVERIFY2(QFile::exists(work + "/Hello.class"), build.err.constData());
    QCOMPARE(QString::fromLocal8Bit(build.out),
             "Orvalis is making a javac.exe system call. \n\n\n" + prompt({}) +
                 QString(javac).replace("%%", "%") + "\n");

    const QString java = Jdk + "\\bin\\java.exe -classpath " + classPath + " Hello";
    const Run go =
        runScript("@echo Orvalis is making a java.exe system call. \r\n@echo.\r\n@echo.\r\n" +
                      java.toLocal8Bit(),
                  work);
    QCOMPARE(go.status, 0);
    QVERIFY(go.out.endsWith(java.toLocal8Bit() + "\nHello from 0\n"));

    // The class path reaches java through the environment only.
    const QString set = "SET CLASSPATH=" + classPath;
    const Run applet =
        runScript("@echo Orvalis is making an appletviewer.exe system call. \r\n@echo.\r\n"
                  "@echo.\r\n" +
                      set.toLocal8Bit() + "\r\n" + Jdk.toLocal8Bit() + "\\bin\\java.exe Hello",
                  work);
    QCOMPARE(applet.status, 0);
    QVERIFY(applet.out.contains(prompt(work).toLocal8Bit() + set.toLocal8Bit() + "\n"));
    QVERIFY(applet.out.endsWith("\\bin\\java.exe Hello\nHello from 0\n"));
}

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
