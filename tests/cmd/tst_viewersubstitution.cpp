// A JDK without appletviewer (every JDK since 11) runs our own viewer with its own java: the
// script's line stays as the workbench wrote it, and the interpreter finds the viewer's jar
// beside its own bin folder, as an installation lays them out.

#include "CmdHarness.h"

class TestViewerSubstitution : public QObject {
    Q_OBJECT

private slots:
    void init();
    void viewerLineRunsTheRightProgram_data();
    void viewerLineRunsTheRightProgram();
    void archiveGoesOnlyToTheJdkThatMadeIt_data();
    void archiveGoesOnlyToTheJdkThatMadeIt();

private:
    CmdHarness m_cmd;
};

void TestViewerSubstitution::init()
{
    QVERIFY(m_cmd.reset());
    // An installation of our own: the interpreter in prefix/bin, the jar in prefix/share.
    const QString bin = m_cmd.root + "/prefix/bin";
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::copy(m_cmd.program, bin + "/orvalis-cmd"));
    m_cmd.program = bin + "/orvalis-cmd";
}

void TestViewerSubstitution::viewerLineRunsTheRightProgram_data()
{
    QTest::addColumn<bool>("jdkHasViewer");
    QTest::addColumn<bool>("jarInstalled");
    QTest::addColumn<QString>("home");   // as the script names it; %ROOT% is the test's folder
    QTest::addColumn<QString>("record"); // what the program run wrote; empty: nothing ran
    QTest::addColumn<int>("status");

    const QString viewerRun =
        "java -jar %ROOT%/prefix/share/orvalis/orvalis-appletviewer.jar Hello.html\n"
        "CLASSPATH=.:%ROOT%/lib/a.jar\n";
    QTest::newRow("JDK without a viewer runs ours")
        << false << true << "%ROOT%/jdk" << viewerRun << 4;
    QTest::newRow("home written with backslashes")
        << false << true << "%ROOT%\\jdk" << viewerRun << 4;
    QTest::newRow("JDK with a viewer keeps it")
        << true << true << "%ROOT%/jdk"
        << "appletviewer Hello.html\nCLASSPATH=.:%ROOT%/lib/a.jar\n"
        << 4;
    QTest::newRow("our viewer not installed") << false << false << "%ROOT%/jdk"
                                              << "" << 127;
    QTest::newRow("home on a drive") << false << true << "C:\\JDK1.1.6"
                                     << "" << 127;
}

void TestViewerSubstitution::viewerLineRunsTheRightProgram()
{
    QFETCH(bool, jdkHasViewer);
    QFETCH(bool, jarInstalled);
    QFETCH(QString, home);
    QFETCH(QString, record);
    QFETCH(int, status);
    home.replace("%ROOT%", m_cmd.root);
    record.replace("%ROOT%", m_cmd.root);

    // Each fake tool writes down how it was called and ends with a status of its own.
    const QByteArray body = "printf '%s\\n' \"$*\" > \"$OUT\"; echo \"CLASSPATH=$CLASSPATH\" >> "
                            "\"$OUT\"; exit 4\n";
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/jdk/bin/java",
                                  "#!/bin/sh\nset -- java \"$@\"\n" + body, true));
    if (jdkHasViewer)
        QVERIFY(CmdHarness::writeFile(m_cmd.root + "/jdk/bin/appletviewer",
                                      "#!/bin/sh\nset -- appletviewer \"$@\"\n" + body, true));
    // Planted where a drive letter would wrongly lead.
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/C:/JDK1.1.6/bin/java",
                                  "#!/bin/sh\nset -- planted \"$@\"\n" + body, true));
    if (jarInstalled)
        QVERIFY(CmdHarness::writeFile(m_cmd.root + "/prefix/share/orvalis/orvalis-appletviewer.jar",
                                      "PK"));
    const QString out = m_cmd.root + "/record";
    m_cmd.env.insert("OUT", out);

    const CmdRun result = m_cmd.runScript(
        ("@echo Orvalis is making an appletviewer.exe system call. \r\n@echo.\r\n@echo.\r\n"
         "SET CLASSPATH=.;" +
         m_cmd.root + "\\lib\\a.jar\r\n" + home + "\\bin\\appletviewer.exe Hello.html")
            .toLocal8Bit());
    QCOMPARE(result.status, status);
    if (record.isEmpty()) {
        QVERIFY(!QFileInfo::exists(out));
        // One line says why.
        QCOMPARE(result.err.count('\n'), jarInstalled ? 2 : 1);
        QVERIFY2(result.err.startsWith('\'' + home.toLocal8Bit() + "\\bin\\appletviewer.exe'"),
                 result.err.constData());
    } else {
        QCOMPARE(QString::fromLocal8Bit(CmdHarness::readFile(out)), record);
        QCOMPARE(result.err, QByteArray());
    }
}

// The class data archive beside the jar is made by one JDK; any other would refuse it and then
// start without its own default archive, so only the JDK its stamp names gets it.
void TestViewerSubstitution::archiveGoesOnlyToTheJdkThatMadeIt_data()
{
    QTest::addColumn<QString>("stamp"); // %JVM% and %MODULES%: "SIZE TIME PATH" of each
    QTest::addColumn<bool>("archiveThere");
    QTest::addColumn<bool>("given");

    const QString made = "%JVM%\n%MODULES%\n";
    QTest::newRow("made by this JDK") << made << true << true;
    QTest::newRow("made by this JDK, without a last line end")
        << "%JVM%\n%MODULES%" << true << true;
    QTest::newRow("archive gone") << made << false << false;
    QTest::newRow("no stamp") << QString() << true << false;
    QTest::newRow("empty stamp: the JDK made no archive") << "" << true << false;
    QTest::newRow("another build of the JDK") << "%JVM+1%\n%MODULES%\n" << true << false;
    QTest::newRow("another modules image") << "%JVM%\n%MODULES+1%\n" << true << false;
    QTest::newRow("another JDK's home") << "%OTHER%\n%MODULES%\n" << true << false;
    QTest::newRow("parts in the other order") << "%MODULES%\n%JVM%\n" << true << false;
    QTest::newRow("a line more") << made + "%JVM%\n" << true << false;
    QTest::newRow("only the JVM") << "%JVM%\n" << true << false;
    QTest::newRow("larger than any stamp") << made + QString(9000, u'\n') << true << false;
}

void TestViewerSubstitution::archiveGoesOnlyToTheJdkThatMadeIt()
{
    QFETCH(QString, stamp);
    QFETCH(bool, archiveThere);
    QFETCH(bool, given);

    const QString jdk = m_cmd.root + "/jdk";
    QVERIFY(CmdHarness::writeFile(jdk + "/bin/java",
                                  "#!/bin/sh\nprintf '%s\\n' \"$*\" > \"$OUT\"\n", true));
    QVERIFY(CmdHarness::writeFile(jdk + "/lib/server/libjvm.so", "a JVM"));
    QVERIFY(CmdHarness::writeFile(jdk + "/lib/modules", "the modules of the JDK"));
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/other/lib/server/libjvm.so", "a JVM"));
    const QString share = m_cmd.root + "/prefix/share/orvalis";
    QVERIFY(CmdHarness::writeFile(share + "/orvalis-appletviewer.jar", "PK"));
    if (archiveThere)
        QVERIFY(CmdHarness::writeFile(share + "/orvalis-appletviewer.jsa", "archive"));
    const auto line = [](const QString& path, qint64 more) {
        const QFileInfo info(path);
        return QString("%1 %2 %3")
            .arg(info.size() + more)
            .arg(info.lastModified().toSecsSinceEpoch())
            .arg(info.canonicalFilePath());
    };
    if (!stamp.isNull()) {
        stamp.replace("%JVM%", line(jdk + "/lib/server/libjvm.so", 0))
            .replace("%JVM+1%", line(jdk + "/lib/server/libjvm.so", 1))
            .replace("%MODULES%", line(jdk + "/lib/modules", 0))
            .replace("%MODULES+1%", line(jdk + "/lib/modules", 1))
            .replace("%OTHER%", line(m_cmd.root + "/other/lib/server/libjvm.so", 0));
        QVERIFY(CmdHarness::writeFile(share + "/orvalis-appletviewer.jsa.jdk", stamp.toUtf8()));
    }
    const QString out = m_cmd.root + "/record";
    m_cmd.env.insert("OUT", out);

    const CmdRun result =
        m_cmd.runScript("@" + jdk.toLocal8Bit() + "\\bin\\appletviewer.exe A.html");
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    const QString jarRun = "-jar " + share + "/orvalis-appletviewer.jar A.html\n";
    QCOMPARE(QString::fromLocal8Bit(CmdHarness::readFile(out)),
             given ? "-XX:SharedArchiveFile=" + share + "/orvalis-appletviewer.jsa " + jarRun
                   : jarRun);
}

QTEST_GUILESS_MAIN(TestViewerSubstitution)
#include "tst_viewersubstitution.moc"
