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

private:
    void makeFile(const QString& relativePath, bool executable);

    QTemporaryDir m_dir;
};

void TestProgramFinder::makeFile(const QString& relativePath, bool executable)
{
    const QString path = m_dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

void TestProgramFinder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    makeFile("jdk/bin/javac", true);
    makeFile("both/tool.exe", true);
    makeFile("both/tool", true);
    makeFile("plain/readme", false);
    makeFile("plain/readme.exe", false);
    makeFile("later/readme", true);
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
    QTest::newRow("path not searched on PATH") << "@/bin/javac.exe"
                                               << "@/jdk/bin"
                                               << "";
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
    QTest::newRow("only the extension") << ".exe"
                                        << "@/jdk/bin"
                                        << "";
    QTest::newRow("missing") << "nosuch.exe"
                             << "@/jdk/bin:@/both"
                             << "";
    QTest::newRow("empty PATH") << "javac"
                                << ""
                                << "";
}

void TestProgramFinder::findsProgramsTheScriptsName()
{
    QFETCH(QString, program);
    QFETCH(QString, searchPath);
    QFETCH(QString, found);
    const QString root = m_dir.path();
    program.replace("@", root);
    searchPath.replace("@", root);
    QCOMPARE(CProgramFinder::find(program, searchPath),
             found.isEmpty() ? QString() : root + '/' + found);
}

QTEST_GUILESS_MAIN(TestProgramFinder)
#include "tst_programfinder.moc"
