// Where a fresh user's JDK is looked for: the javac on PATH (links followed to its JDK), then
// JAVA_HOME, then the newest JDK in the JVM folder. Each row builds its own small tree.

#include "settings/JdkLocator.h"

#include "common/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// One slot does all the work, driven by rows that describe a folder tree, an environment and the
// home expected from them.
class TestJdkLocator : public QObject {
    Q_OBJECT

private slots:
    void findsTheJdkInOrder_data();
    void findsTheJdkInOrder();

private:
    static void makeTool(const QString& path);
};

// A failed QVERIFY returns from this helper only: the row is marked as failed, but the calling
// test carries on.
void TestJdkLocator::makeTool(const QString& path)
{
    QVERIFY(writeProgram(path));
}

void TestJdkLocator::findsTheJdkInOrder_data()
{
    // In every text, %T stands for the row's temporary folder; the JVM folder is %T/jvm.
    QTest::addColumn<QStringList>("tools"); // executables to create
    QTest::addColumn<QStringList>("plain"); // files that are not executable
    QTest::addColumn<QStringList>("links"); // "link=target"
    QTest::addColumn<QString>("path");      // PATH
    QTest::addColumn<QString>("javaHome");  // JAVA_HOME; empty: unset
    QTest::addColumn<QString>("expected");  // empty: none found

    // Serves as the fallback in some rows and as a decoy in others, where a better source must win
    // over it.
    const QStringList jvm17 = {"jvm/java-17-openjdk-amd64/bin/javac"};
    // The first PATH folder does not exist. In the second, javac leads through etc/alternatives to
    // opt/jdk-21/bin/javac, and the folder above that bin is the answer, ahead of both JAVA_HOME
    // and the JVM folder.
    QTest::newRow("javac on PATH, through links")
        << QStringList{"opt/jdk-21/bin/javac"} + jvm17 << QStringList()
        << QStringList{"usr/bin/javac=%T/etc/alternatives/javac",
                       "etc/alternatives/javac=%T/opt/jdk-21/bin/javac"}
        << "%T/nothing:%T/usr/bin:/bin"
        << "%T/jvm/java-17-openjdk-amd64"
        << "%T/opt/jdk-21";
    // b stands before a in PATH but after it by name, so only the order in PATH can give this
    // result.
    QTest::newRow("first javac on PATH wins")
        << QStringList{"a/bin/javac", "b/bin/javac"} << QStringList() << QStringList()
        << "%T/b/bin:%T/a/bin" << QString() << "%T/b";
    // The folder holding this javac is not named bin, so no JDK home follows from it. The slash at
    // the end of JAVA_HOME must not show up in the result.
    QTest::newRow("javac on PATH outside a bin folder: JAVA_HOME")
        << QStringList{"tools/javac", "home/bin/javac"} << QStringList() << QStringList()
        << "%T/tools"
        << "%T/home/"
        << "%T/home";
    QTest::newRow("javac on PATH not executable: JAVA_HOME")
        << QStringList{"home/bin/javac"} << QStringList{"x/bin/javac"} << QStringList()
        << "%T/x/bin"
        << "%T/home"
        << "%T/home";
    // The test runs from inside the tree, where bin/javac exists, so any of these four entries
    // would find it if it were resolved against the current folder.
    QTest::newRow("empty and relative PATH entries are not the current folder")
        << QStringList{"bin/javac", "home/bin/javac"} << QStringList() << QStringList()
        << ":bin:.:./bin"
        << "%T/home"
        << "%T/home";
    QTest::newRow("JAVA_HOME with javac")
        << QStringList{"home/bin/javac"} + jvm17 << QStringList() << QStringList() << "%T/none"
        << "%T/home"
        << "%T/home";
    // This home has java but no javac, so it does not count as a JDK.
    QTest::newRow("JAVA_HOME without javac: the JVM folder")
        << QStringList{"home/bin/java"} + jvm17 << QStringList() << QStringList() << "%T/none"
        << "%T/home"
        << "%T/jvm/java-17-openjdk-amd64";
    // From the current folder "home" would lead to a real javac, yet nothing may be found.
    QTest::newRow("relative JAVA_HOME is not taken")
        << QStringList{"home/bin/javac"} << QStringList() << QStringList() << QString() << "home"
        << QString();
    // Sorted as text, java-9 would come last and win; compared as numbers, 25 beats 17, 9 and 8.
    QTest::newRow("JVM folder: newest by version, not by name")
        << QStringList{"jvm/java-9-openjdk/bin/javac", "jvm/java-25-openjdk/bin/javac",
                       "jvm/java-17-openjdk/bin/javac", "jvm/java-1.8.0-openjdk/bin/javac"}
        << QStringList() << QStringList() << QString() << QString() << "%T/jvm/java-25-openjdk";
    // 1.8.0 is read as 8 and beats 7. Read literally as 1 it would lose.
    QTest::newRow("JVM folder: old-style 1.x counts as x")
        << QStringList{"jvm/java-1.8.0-openjdk/bin/javac", "jvm/java-7-openjdk/bin/javac"}
        << QStringList() << QStringList() << QString() << QString() << "%T/jvm/java-1.8.0-openjdk";
    QTest::newRow("JVM folder: a JRE without javac is passed over")
        << QStringList{"jvm/java-17-openjdk/bin/javac", "jvm/jre-21/bin/java"} << QStringList()
        << QStringList() << QString() << QString() << "%T/jvm/java-17-openjdk";
    // 1.17.0 and 17 are the same version, so there is a tie, and the real folder is expected
    // rather than the link.
    QTest::newRow("JVM folder: a linked alias of the same version")
        << QStringList{"jvm/java-17-openjdk-amd64/bin/javac"} << QStringList()
        << QStringList{"jvm/java-1.17.0-openjdk-amd64=%T/jvm/java-17-openjdk-amd64"} << QString()
        << QString() << "%T/jvm/java-17-openjdk-amd64";
    QTest::newRow("none") << QStringList{"jvm/jre-17/bin/java"} << QStringList() << QStringList()
                          << "%T/usr/bin"
                          << "%T/nowhere" << QString();
    QTest::newRow("no JVM folder at all")
        << QStringList() << QStringList() << QStringList() << QString() << QString() << QString();
}

void TestJdkLocator::findsTheJdkInOrder()
{
    QFETCH(QStringList, tools);
    QFETCH(QStringList, plain);
    QFETCH(QStringList, links);
    QFETCH(QString, path);
    QFETCH(QString, javaHome);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Canonical, so that a followed link compares equal to the folder we expect.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    // Takes the text by value because replace changes it in place; every %T in it is filled in, as
    // a PATH may hold several.
    auto at = [&](QString text) { return text.replace(QStringLiteral("%T"), root); };
    for (const QString& tool : tools)
        makeTool(root + u'/' + tool);
    for (const QString& file : plain) {
        QVERIFY(QDir().mkpath(QFileInfo(root + u'/' + file).path()));
        QFile f(root + u'/' + file);
        // Opening for writing creates an empty file, without the right to execute it.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    for (const QString& link : links) {
        const QString name = root + u'/' + link.section(u'=', 0, 0);
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        // The target need not exist yet: a row may list a link before the one it points to.
        QVERIFY(QFile::link(at(link.section(u'=', 1)), name));
    }
    // The row's relative PATH entries are looked up from inside the tree.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back below.
    QVERIFY(QDir::setCurrent(root));

    // Starts out empty, so the PATH and JAVA_HOME of the machine running the test have no
    // influence.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), at(path));
    // An empty column leaves the variable unset instead of setting it to an empty value.
    if (!javaHome.isEmpty())
        environment.insert(QStringLiteral("JAVA_HOME"), at(javaHome));
    const CJdkLocator locator(environment, root + QStringLiteral("/jvm"));
    const QString found = locator.FindJdkHome();
    // Restored before the comparison, because a failing QCOMPARE leaves the slot and later rows
    // would start in a deleted folder.
    QDir::setCurrent(previous);
    QCOMPARE(found, expected.isEmpty() ? QString() : at(expected));
}

QTEST_GUILESS_MAIN(TestJdkLocator)
#include "tst_jdklocator.moc"
