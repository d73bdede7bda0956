// What the interpreter runs comes from file names and settings that others may have chosen:
// it runs only the programs a script names, with the words as the user chose them, and every
// script ends.

#include "CmdHarness.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Several tests plant a file that would leave a mark, RAN or PWNED, if it were run. They then
// check both what the interpreter reports and that the mark is absent, since a message alone would
// not prove that nothing ran.
class TestSafety : public QObject {
    Q_OBJECT

private slots:
    void init();
    void driveLetterProgramIsNeverRelative_data();
    void driveLetterProgramIsNeverRelative();
    void lineBreakInsideQuotesStaysInTheWord_data();
    void lineBreakInsideQuotesStaysInTheWord();
    void wordsNamingExistingFilesPassUnchanged_data();
    void wordsNamingExistingFilesPassUnchanged();
    void onlyAPrivateScriptOfTheUserRuns_data();
    void onlyAPrivateScriptOfTheUserRuns();
    void delRemovesTheFileNamedAsWritten();
    void scriptRunningItselfStopsAtTheNestingLimit_data();
    void scriptRunningItselfStopsAtTheNestingLimit();
    void bytesOutsideUtf8ReachTheProgramUnchanged();
    void inheritedVariableOutsideUtf8ReachesTheProgramUnchanged();

private:
    // Qt's file calls cannot name a file whose name is not UTF-8.
    static bool writeBytes(const QByteArray& name, const QByteArray& bytes, int mode);

    CmdHarness m_cmd;
};

void TestSafety::init()
{
    // Runs before each row as well, so a mark left in one row must not be there to fail the next.
    QVERIFY(m_cmd.reset());
}

void TestSafety::driveLetterProgramIsNeverRelative_data()
{
    // On this system C: is an ordinary folder name, so C:/JDK1.1.6/bin/javac is a path below the
    // current folder. Each row plants a file at the place a plain change of slashes, or none,
    // would lead to.
    QTest::addColumn<QString>("planted"); // below the current folder, runs "touch RAN"
    QTest::addColumn<QByteArray>("line");

    const QByteArray args = " -classpath .;C:\\swing-1.0.3\\swing.jar Hello.java";
    QTest::newRow("default home, backslashes") << "C:/JDK1.1.6/bin/javac"
                                               << "@C:\\JDK1.1.6\\bin\\javac.exe" + args;
    QTest::newRow("forward slashes") << "C:/JDK1.1.6/bin/javac"
                                     << "@C:/JDK1.1.6/bin/javac.exe" + args;
    QTest::newRow("small letter") << "d:/jdk/bin/java"
                                  << QByteArray("@d:\\jdk\\bin\\java.exe Hello");
    QTest::newRow("quoted") << "C:/Program Files/jdk/bin/javac"
                            << "@\"C:\\Program Files\\jdk\\bin\\javac.exe\"" + args;
    QTest::newRow("script on a drive")
        << "C:/tools/build.bat" << QByteArray("@C:\\tools\\build.bat");
    // A backslash is a legal character in a file name here, so this plants one file in the root
    // whose whole name is C:\tools\build.bat.
    QTest::newRow("script on a drive, name as written")
        << "C:\\tools\\build.bat" << QByteArray("@C:\\tools\\build.bat");
    // With no slash after the colon, the first folder is called C:JDK1.1.6, so a check for a
    // letter, a colon and a slash would miss it.
    QTest::newRow("drive-relative home") << "C:JDK1.1.6/bin/javac"
                                         << "@C:JDK1.1.6\\bin\\javac.exe" + args;
    QTest::newRow("drive-relative home, forward slashes") << "C:JDK1.1.6/bin/javac"
                                                          << "@C:JDK1.1.6/bin/javac.exe" + args;
    QTest::newRow("drive-relative script") << "C:build.bat" << QByteArray("@C:build.bat");
}

void TestSafety::driveLetterProgramIsNeverRelative()
{
    QFETCH(QString, planted);
    QFETCH(QByteArray, line);
    // A batch file needs no execute bit and no #! line, a program needs both. The planted file
    // gets what its kind needs, so it would really run if it were reached.
    const bool script = planted.endsWith(".bat");
    QVERIFY(CmdHarness::writeFile(m_cmd.root + '/' + planted,
                                  script ? "@touch RAN" : "#!/bin/sh\ntouch RAN\n", !script));

    const CmdRun result = m_cmd.runScript(line);
    // 127 is the status shells use for a command that is not found.
    QCOMPARE(result.status, 127);
    QVERIFY2(result.err.contains("is not recognized as an internal or external command"),
             result.err.constData());
    QVERIFY(!QFile::exists(m_cmd.root + "/RAN"));

    // Given to the interpreter directly, the line is refused the same way.
    const CmdRun direct = m_cmd.run({"/c", QString::fromLatin1(line.mid(1))});
    // This time the leading @ is cut off and the line follows /c, so no script file is involved.
    QCOMPARE(direct.status, 127);
    QVERIFY(!QFile::exists(m_cmd.root + "/RAN"));
}

void TestSafety::lineBreakInsideQuotesStaysInTheWord_data()
{
    QTest::addColumn<QByteArray>("name"); // a chosen file name, as the workbench quotes it

    // If the break ended the line, "touch PWNED" would be read as a command of its own.
    QTest::newRow("LF") << QByteArray("Main\ntouch PWNED\n.java");
    QTest::newRow("CR LF") << QByteArray("Main\r\ntouch PWNED\r\n.java");
    QTest::newRow("lone CR") << QByteArray("Main\rtouch PWNED\r.java");
    QTest::newRow("blank and LF") << QByteArray("My Main\ntouch PWNED\n.java");
}

void TestSafety::lineBreakInsideQuotesStaysInTheWord()
{
    QFETCH(QByteArray, name);
    // show puts each argument it gets in brackets, so the output tells where one word ends and the
    // next begins.
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/show",
                                  "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done\n", true));
    const CmdRun result = m_cmd.runScript("@echo Orvalis is making a javac.exe system call. \r\n"
                                          "@echo.\r\n@echo.\r\n./show -g \"" +
                                          name + "\"\r\n@echo after");
    QVERIFY(!QFile::exists(m_cmd.root + "/PWNED"));
    QCOMPARE(result.status, 0);
    // The show line has no @, so its echo comes first and only the tail is checked. show prints no
    // line break, so "after" follows the last bracket directly; it also proves that the closing
    // quote was found and the next line was read as a command.
    QVERIFY2(result.out.contains("[-g][" + name + "]after\n"), result.out.constData());
    QCOMPARE(result.err, QByteArray());
}

void TestSafety::wordsNamingExistingFilesPassUnchanged_data()
{
    QTest::addColumn<QString>("word");     // as the script writes it
    QTest::addColumn<QString>("received"); // what the program gets

    QTest::newRow("existing a;b.java") << "a;b.java"
                                       << "a;b.java";
    QTest::newRow("missing c;d.java is mapped") << "c;d.java"
                                                << "c:d.java";
    QTest::newRow("existing name with backslash") << "x\\y.java"
                                                  << "x\\y.java";
    QTest::newRow("missing name with backslash is mapped") << "p\\q.java"
                                                           << "p/q.java";
    QTest::newRow("existing, quoted") << "\"a;b.java\""
                                      << "a;b.java";
    // The test itself replaces %ROOT% before the script is written; the interpreter never sees it
    // as a variable.
    QTest::newRow("existing, by absolute path") << "%ROOT%/a;b.java"
                                                << "%ROOT%/a;b.java";
    QTest::newRow("class path is mapped") << ".;lib\\a.jar"
                                          << ".:lib/a.jar";
    QTest::newRow("existing folder with backslash") << "out\\dir"
                                                    << "out\\dir";
}

void TestSafety::wordsNamingExistingFilesPassUnchanged()
{
    QFETCH(QString, word);
    QFETCH(QString, received);
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/a;b.java", "class A {}\n"));
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/x\\y.java", "class X {}\n"));
    // This makes a single folder whose name contains a backslash, not a folder within another.
    QVERIFY(QDir(m_cmd.root).mkdir("out\\dir"));
    // A program whose own name holds a backslash runs as named.
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/to\\ol",
                                  "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done\n", true));
    word.replace("%ROOT%", m_cmd.root);
    received.replace("%ROOT%", m_cmd.root);

    const CmdRun result = m_cmd.runScript(("@./to\\ol " + word).toLocal8Bit());
    QCOMPARE(result.err, QByteArray());
    // The whole output is compared, so a word split in two or an extra word fails as well.
    QCOMPARE(QString::fromLocal8Bit(result.out), '[' + received + ']');
}

void TestSafety::onlyAPrivateScriptOfTheUserRuns_data()
{
    QTest::addColumn<QString>("planted");    // what has the script's name
    // Part of the message on standard error; a row with an empty refusal expects the script to
    // run.
    QTest::addColumn<QByteArray>("refusal"); // what the interpreter says; empty when it runs

    QTest::newRow("private, ours") << "mode 600" << QByteArray();
    // Being readable by others does no harm to the rule, because they still cannot change what
    // runs.
    QTest::newRow("ours, others may read it") << "mode 644" << QByteArray();
    QTest::newRow("group may write")
        << "mode 660" << QByteArray("is not run: others may change it");
    QTest::newRow("others may write")
        << "mode 602" << QByteArray("is not run: others may change it");
    // The file behind the link would pass every other check, so the link itself is the only ground
    // for refusing.
    QTest::newRow("link to a private script of ours")
        << "link" << QByteArray("is not run: it is a symbolic link");
    QTest::newRow("another user's")
        << "other user" << QByteArray("is not run: it belongs to another user");
    QTest::newRow("folder") << "folder" << QByteArray("is not recognized");
    // Opening a FIFO for reading normally waits for a writer, and here there is none. The
    // interpreter has to turn it down without getting stuck.
    QTest::newRow("FIFO") << "fifo" << QByteArray("is not recognized");
    // The outer script passes the check; this row shows that a script called from another is
    // checked too.
    QTest::newRow("run by a private script, others may write it")
        << "nested" << QByteArray("inner.bat is not run: others may change it");
}

void TestSafety::onlyAPrivateScriptOfTheUserRuns()
{
    QFETCH(QString, planted);
    QFETCH(QByteArray, refusal);
    const QString name = QStringLiteral("TempFileForCorvaneXXX.bat");
    const QByteArray path = QFile::encodeName(m_cmd.root + '/' + name);
    const QByteArray runs = "@touch RAN";
    if (planted.startsWith("mode ")) {
        QVERIFY(writeBytes(path, runs, 0600));
        // The mode given on creation is cut down by the umask: under 022, 660 would become 640 and
        // the row would test nothing. chmod sets it exactly. The digits after "mode " are read as
        // octal.
        QVERIFY(::chmod(path.constData(), mode_t(planted.mid(5).toUInt(nullptr, 8))) == 0);
    } else if (planted == "link") {
        QVERIFY(writeBytes(path + ".real", runs, 0600));
        QVERIFY(::symlink((path + ".real").constData(), path.constData()) == 0);
    } else if (planted == "other user") {
        // Only root can give a file away, so under an ordinary user this row is skipped, not
        // failed.
        if (::geteuid() != 0)
            QSKIP("needs root: another user's file is made with chown");
        QVERIFY(writeBytes(path, runs, 0644));
        // chown takes plain numbers, so no such account has to exist. The content is written
        // first, while the file is still ours.
        QVERIFY(::chown(path.constData(), 4203, 4203) == 0);
    } else if (planted == "folder") {
        QVERIFY(::mkdir(path.constData(), 0700) == 0);
    } else if (planted == "fifo") {
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    } else {
        QVERIFY(writeBytes(path, "@inner.bat", 0600));
        const QByteArray inner = QFile::encodeName(m_cmd.root + "/inner.bat");
        QVERIFY(writeBytes(inner, runs, 0600));
        // Only the inner script is opened to others; the outer one stays at 600, so the refusal
        // must name inner.bat.
        QVERIFY(::chmod(inner.constData(), 0666) == 0);
    }

    const CmdRun result = m_cmd.run({"/c", name});
    if (refusal.isEmpty()) {
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        QVERIFY(QFile::exists(m_cmd.root + "/RAN"));
        return;
    }
    QVERIFY2(result.err.contains(refusal), result.err.constData());
    QVERIFY(result.status != 0);
    // A refusal that is printed after the script has already run would be caught here.
    QVERIFY(!QFile::exists(m_cmd.root + "/RAN"));
}

void TestSafety::delRemovesTheFileNamedAsWritten()
{
    // Changing ; to : in the argument would turn one of these names into the other, so del would
    // remove the wrong file.
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/a;b.bat", "@echo x"));
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/a:b.bat", "@echo y"));
    const CmdRun result = m_cmd.run({"/c", "del a;b.bat"});
    QCOMPARE(result.status, 0);
    QVERIFY(!QFile::exists(m_cmd.root + "/a;b.bat"));
    QVERIFY(QFile::exists(m_cmd.root + "/a:b.bat"));
}

void TestSafety::scriptRunningItselfStopsAtTheNestingLimit_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QByteArray>("other"); // the script other.bat, when there is one

    // Run twice per level, a script that does not stop the whole run would run 2^64 times.
    QTest::newRow("directly") << "@echo level\r\n@self.bat" << QByteArray();
    // The nested call comes twice, so if only the innermost script were given up, its caller would
    // go on with the second line, and so on at every level.
    QTest::newRow("directly, twice") << "@self.bat\r\n@self.bat" << QByteArray();
    QTest::newRow("through another")
        << "@other.bat\r\n@other.bat" << QByteArray("@self.bat\r\n@self.bat");
}

void TestSafety::scriptRunningItselfStopsAtTheNestingLimit()
{
    QFETCH(QString, first);
    QFETCH(QByteArray, other);
    QVERIFY(CmdHarness::writeFile(m_cmd.root + "/self.bat", first.toLatin1()));
    if (!other.isEmpty())
        QVERIFY(CmdHarness::writeFile(m_cmd.root + "/other.bat", other));

    const CmdRun result = m_cmd.run({"/c", "self.bat"});
    QCOMPARE(result.status, 1);
    // The exact comparison also shows that the message comes once, not once for each level that is
    // left.
    QCOMPARE(result.err, QByteArray("Batch files are nested more than 64 deep; the run is "
                                    "stopped.\n"));
    // Each level prints before it calls the next: 64 levels run and print, and the 65th is
    // refused.
    if (first.startsWith("@echo"))
        QCOMPARE(result.out.count("level\n"), 64);
}

void TestSafety::bytesOutsideUtf8ReachTheProgramUnchanged()
{
    // A home in Latin-1 (a settings file from another system): the folder, the program in it,
    // an existing file named with a backslash, and the class path all hold bytes that are not
    // UTF-8. The interpreter must find and run that program and pass the bytes on as they are.
    const QByteArray root = QFile::encodeName(m_cmd.root);
    // The byte e9 starts a longer sequence in UTF-8, and the slash that follows it cannot continue
    // one, so this path is not valid UTF-8.
    const QByteArray home = root + "/caf\xe9";
    // Nor can the temporary folder remove these names.
    const auto cleanup = qScopeGuard([&] {
        ::unlink((home + "/bin/show").constData());
        ::rmdir((home + "/bin").constData());
        ::rmdir(home.constData());
        ::unlink((root + "/a\\Gr\xfc\xdf.java").constData());
    });
    // The cleanup is already set up, so it also runs when one of the checks from here on fails and
    // returns early.
    QVERIFY(::mkdir(home.constData(), 0700) == 0);
    QVERIFY(::mkdir((home + "/bin").constData(), 0700) == 0);
    // Prints its arguments and then the class path, each in brackets, so one run shows both ways
    // in which bytes reach a program.
    QVERIFY(writeBytes(home + "/bin/show",
                       "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done\n"
                       "printf '[%s]' \"$CLASSPATH\"\n",
                       0700));
    // This file must exist under its name with the backslash, or the last argument would be
    // changed to a/Gr and so on.
    QVERIFY(writeBytes(root + "/a\\Gr\xfc\xdf.java", "class A {}\n", 0600));

    const CmdRun result =
        m_cmd.runScript("@SET CLASSPATH=.;" + home + "\\lib.jar\r\n@" + home +
                        "\\bin\\show.exe -d \"" + home + "\\out\" a\\Gr\xfc\xdf.java");
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out,
             QByteArray("[-d][" + home + "/out][a\\Gr\xfc\xdf.java][.:" + home + "/lib.jar]"));
}

void TestSafety::inheritedVariableOutsideUtf8ReachesTheProgramUnchanged()
{
    // QProcess would change the bytes itself, so a shell sets the variable and starts the
    // interpreter.
    const QByteArray root = QFile::encodeName(m_cmd.root);
    QVERIFY(writeBytes(root + "/show", "#!/bin/sh\nprintf '[%s]' \"$GREETING\"\n", 0700));
    // The first argument is the interpreter's path. exec puts it in the place of the shell, with
    // GREETING in its environment.
    QVERIFY(
        writeBytes(root + "/start", "#!/bin/sh\nGREETING='caf\xe9' exec \"$1\" /c ./show\n", 0700));
    // Two interpreters take part: the outer one runs start, and the inner one, started from there,
    // inherits the raw bytes and must hand them on to show.
    const CmdRun result = m_cmd.run({"/c", "./start", m_cmd.program});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray("[caf\xe9]"));
}

bool TestSafety::writeBytes(const QByteArray& name, const QByteArray& bytes, int mode)
{
    // O_EXCL makes this fail if the name is already taken, even by a link, so a test never writes
    // into something left over.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close comes first in the condition, so the file is closed even after a short write, which
    // counts as a failure like any other.
    return ::close(fd) == 0 && written;
}

QTEST_GUILESS_MAIN(TestSafety)
#include "tst_safety.moc"
