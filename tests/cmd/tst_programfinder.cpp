/*
 * Checks how CProgramFinder turns program names as Windows scripts write them, with .exe in upper
 * or lower case, into files on disk. Before the first test, initTestCase plants one tree of small
 * files in a temporary folder; the tests afterwards only read it. Each _data method fills the
 * table of the slot it is named after, which Qt Test then runs once per row. Lookup rows write @
 * for the temporary folder: inFolder puts the real path into the input and foundPath puts it
 * before the expected result, so both sides of a comparison are absolute.
 */
#include "cmd/ProgramFinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFinder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void findsProgramsTheScriptsName_data();
    void findsProgramsTheScriptsName();
    void namesProgramsAsTheScriptsDo_data();
    void namesProgramsAsTheScriptsDo();
    void findsJavaBesideAnAppletViewer_data();
    void findsJavaBesideAnAppletViewer();

private:
    void makeFile(const QString& relativePath, bool executable);
    // A program or search path of the table, with @ standing for the test's folder.
    QString inFolder(QString text) const { return text.replace('@', m_dir.path()); }
    // The path a found program has: relative to the folder in the table, empty for none.
    QString foundPath(const QString& found) const
    {
        // Without the empty case, a row that expects nothing would be compared with the folder's
        // own path and a slash.
        return found.isEmpty() ? QString() : m_dir.path() + '/' + found;
    }

    QTemporaryDir m_dir;
};

// A check that fails in here leaves only this helper, but Qt Test still records it against
// initTestCase and then runs none of the tests.
void TestProgramFinder::makeFile(const QString& relativePath, bool executable)
{
    const QString path = m_dir.filePath(relativePath);
    // Opening a file for writing does not create its folders, so they have to be there first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    // This replaces the whole permission set, so a file made with executable false has no execute
    // bit at all.
    QVERIFY(file.setPermissions(permissions));
}

void TestProgramFinder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    makeFile("jdk/bin/javac", true);
    makeFile("jdk/bin/java", true);
    // A java outside any bin folder: it lies right beside jdk/appletviewer.exe, and that row must
    // still find nothing.
    makeFile("jdk/java", true);
    makeFile("nojava/bin/javac", true);
    // The same folder holds the name with and without .exe, which shows which of the two is
    // preferred.
    makeFile("both/tool.exe", true);
    makeFile("both/tool", true);
    // Neither spelling may be run here, so a search for readme.exe has to go on to the folder
    // later.
    makeFile("plain/readme", false);
    makeFile("plain/readme.exe", false);
    makeFile("later/readme", true);
    // Folders normally carry execute bits too, so a check of permissions alone would take this one
    // for a program.
    QDir().mkpath(m_dir.filePath("dironly/prog"));
}

void TestProgramFinder::findsProgramsTheScriptsName_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("searchPath");
    QTest::addColumn<QString>("found"); // relative to the folder; empty: not found

    QTest::newRow("path without .exe") << "@/jdk/bin/javac.exe"
                                       << ""
                                       << "jdk/bin/javac";
    QTest::newRow("path as given") << "@/jdk/bin/javac"
                                   << ""
                                   << "jdk/bin/javac";
    QTest::newRow("upper case extension") << "@/jdk/bin/javac.EXE"
                                          << ""
                                          << "jdk/bin/javac";
    // The program has a folder in its name, so the search path must not be used: jdk/bin does hold
    // a javac, and finding it would be wrong.
    QTest::newRow("path not searched on PATH") << "@/bin/javac.exe"
                                               << "@/jdk/bin"
                                               << "";
    // The search path is split at colons, and the first folder, which has no javac, is passed
    // over.
    QTest::newRow("name on PATH without .exe") << "javac.exe"
                                               << "@/plain:@/jdk/bin"
                                               << "jdk/bin/javac";
    QTest::newRow(".exe found anywhere wins") << "tool.exe"
                                              << "@/jdk/bin:@/both"
                                              << "both/tool.exe";
    QTest::newRow("file that is not executable is skipped") << "readme.exe"
                                                            << "@/plain:@/later"
                                                            << "later/readme";
    QTest::newRow("folder is not a program") << "prog"
                                             << "@/dironly"
                                             << "";
    // Taking .exe off would leave an empty name, and an empty name joined to a search folder is
    // the folder itself.
    QTest::newRow("only the extension") << ".exe"
                                        << "@/jdk/bin"
                                        << "";
    QTest::newRow("missing") << "nosuch.exe"
                             << "@/jdk/bin:@/both"
                             << "";
    // An empty search path finds nothing, even on a machine whose own PATH has a javac.
    QTest::newRow("empty PATH") << "javac"
                                << ""
                                << "";
}

void TestProgramFinder::findsProgramsTheScriptsName()
{
    QFETCH(QString, program);
    QFETCH(QString, searchPath);
    QFETCH(QString, found);
    QCOMPARE(CProgramFinder::find(inFolder(program), inFolder(searchPath)), foundPath(found));
}

// The bare form keeps folder and case and loses only the extension; the name also loses the folder
// and is in lower case. So /jdk/bin/JAVA.EXE gives /jdk/bin/JAVA and java.
void TestProgramFinder::namesProgramsAsTheScriptsDo_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("bare");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("appletViewer");

    QTest::newRow("plain") << "java"
                           << "java"
                           << "java" << false;
    QTest::newRow("extension") << "javaw.exe"
                               << "javaw"
                               << "javaw" << false;
    QTest::newRow("upper case") << "/jdk/bin/JAVA.EXE"
                                << "/jdk/bin/JAVA"
                                << "java" << false;
    QTest::newRow("mixed case extension") << "Tool.eXe"
                                          << "Tool"
                                          << "tool" << false;
    QTest::newRow("applet viewer") << "appletviewer"
                                   << "appletviewer"
                                   << "appletviewer" << true;
    QTest::newRow("applet viewer in a JDK") << "C:/JDK1.1.6/bin/AppletViewer.Exe"
                                            << "C:/JDK1.1.6/bin/AppletViewer"
                                            << "appletviewer" << true;
    // One .exe is left after the first comes off, so this is not the viewer.
    QTest::newRow("only one extension comes off") << "appletviewer.exe.exe"
                                                  << "appletviewer.exe"
                                                  << "appletviewer.exe" << false;
    QTest::newRow("extension without its dot") << "appletviewerexe"
                                               << "appletviewerexe"
                                               << "appletviewerexe" << false;
    QTest::newRow("other extension") << "appletviewer.bat"
                                     << "appletviewer.bat"
                                     << "appletviewer.bat" << false;
    QTest::newRow("only the extension") << ".exe"
                                        << ".exe"
                                        << ".exe" << false;
    // The two results differ here: the bare form drops the last four characters of the whole path,
    // while the name looks at the file part alone, which is nothing but the extension and is kept.
    QTest::newRow("file that is only the extension") << "/x/.EXE"
                                                     << "/x/"
                                                     << ".exe" << false;
    QTest::newRow("folder of the viewer's name") << "/appletviewer/java"
                                                 << "/appletviewer/java"
                                                 << "java" << false;
}

void TestProgramFinder::namesProgramsAsTheScriptsDo()
{
    QFETCH(QString, program);
    QFETCH(QString, bare);
    QFETCH(QString, name);
    QFETCH(bool, appletViewer);

    QCOMPARE(CProgramFinder::withoutExe(program), bare);
    QCOMPARE(CProgramFinder::programName(program), name);
    QCOMPARE(CProgramFinder::isAppletViewer(program), appletViewer);
}

void TestProgramFinder::findsJavaBesideAnAppletViewer_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("found"); // relative to the folder; empty: none

    // No viewer file is ever planted; the answer depends on its name, its folder and the java
    // found there.
    QTest::newRow("viewer in a JDK's bin") << "@/jdk/bin/appletviewer.exe"
                                           << "jdk/bin/java";
    QTest::newRow("upper case") << "@/jdk/bin/APPLETVIEWER.EXE"
                                << "jdk/bin/java";
    QTest::newRow("no extension") << "@/jdk/bin/appletviewer"
                                  << "jdk/bin/java";
    // java does lie beside javac, but only the viewer's name asks for it.
    QTest::newRow("another program") << "@/jdk/bin/javac.exe"
                                     << "";
    QTest::newRow("not in a bin folder") << "@/jdk/appletviewer.exe"
                                         << "";
    QTest::newRow("bin without java") << "@/nojava/bin/appletviewer.exe"
                                      << "";
    // Without a folder there is no place beside the viewer to look in.
    QTest::newRow("name without a folder") << "appletviewer.exe"
                                           << "";
}

void TestProgramFinder::findsJavaBesideAnAppletViewer()
{
    QFETCH(QString, program);
    QFETCH(QString, found);
    QCOMPARE(CProgramFinder::javaBesideAppletViewer(inFolder(program)), foundPath(found));
}

QTEST_GUILESS_MAIN(TestProgramFinder)
#include "tst_programfinder.moc"
