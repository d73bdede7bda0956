// The texts the tool dialogs compose: the standard class path and the quoting of the paths
// the workbench writes onto a command line.

#include "tools/ToolScript.h"

#include <QTest>

// Checks three string builders of CToolScript with tables of rows. Each _data slot fills the
// columns that the slot of the same name fetches, and Qt Test runs that slot once for each row, so
// column names and types must agree between the two. Two of the tables pair an input with the
// exact text expected, while the third composes a worst-case command and measures it against
// CommandLimit. The slots share no state, so rows can be added or run alone.
class TestToolScript : public QObject {
    Q_OBJECT

private slots:
    void standardClassPathJoinsTheHomesAsTheyAre_data();
    void standardClassPathJoinsTheHomesAsTheyAre();
    void quotePathQuotesOnlyWhatTheInterpreterWouldSplit_data();
    void quotePathQuotesOnlyWhatTheInterpreterWouldSplit();
    void commandLimitHoldsTheLongestScript_data();
    void commandLimitHoldsTheLongestScript();
};

void TestToolScript::standardClassPathJoinsTheHomesAsTheyAre_data()
{
    QTest::addColumn<QString>("swing");
    QTest::addColumn<QString>("jdk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults") << "C:\\swing-1.0.3"
                              << "C:\\JDK1.1.6"
                              << ".;C:\\swing-1.0.3\\swing.jar;C:\\swing-1.0.3\\windows.jar;"
                                 "C:\\JDK1.1.6\\lib\\classes.zip";
    QTest::newRow("trailing backslashes")
        << "D:\\Swing\\"
        << "D:\\Jdk\\"
        << ".;D:\\Swing\\\\swing.jar;D:\\Swing\\\\windows.jar;D:\\Jdk\\\\lib\\classes.zip";
    // Empty homes drop no entry: each jar keeps its place with only the joining backslash before
    // it.
    QTest::newRow("empty homes") << ""
                                 << ""
                                 << ".;\\swing.jar;\\windows.jar;\\lib\\classes.zip";
    // The leading blank shows up in both Swing entries, and a home written with forward slashes is
    // still joined with backslashes and semicolons.
    QTest::newRow("blanks kept, nothing quoted")
        << " /opt/my swing"
        << "/usr/lib/jvm/java-17-openjdk-amd64"
        << ".; /opt/my swing\\swing.jar; /opt/my swing\\windows.jar;"
           "/usr/lib/jvm/java-17-openjdk-amd64\\lib\\classes.zip";
}

void TestToolScript::standardClassPathJoinsTheHomesAsTheyAre()
{
    QFETCH(QString, swing);
    QFETCH(QString, jdk);
    QFETCH(QString, expected);
    QCOMPARE(CToolScript::StandardClassPath(swing, jdk), expected);
}

void TestToolScript::quotePathQuotesOnlyWhatTheInterpreterWouldSplit_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain DOS path") << "D:\\Jdk116\\bin\\javac.exe"
                                    << "D:\\Jdk116\\bin\\javac.exe";
    QTest::newRow("plain POSIX path") << "/home/ann/Hello.java"
                                      << "/home/ann/Hello.java";
    QTest::newRow("bare class name") << "Hello"
                                     << "Hello";
    QTest::newRow("empty") << ""
                           << "";
    // None of these characters causes quoting or doubling, even though semicolon, comma and equals
    // sign look like separators.
    QTest::newRow("other punctuation stays bare") << "a.b;c=d,(e)!~#"
                                                  << "a.b;c=d,(e)!~#";
    // One such character anywhere puts the whole path, not just the part around it, inside a
    // single pair of quotes.
    QTest::newRow("blank") << "D:\\My Work\\Hello.java"
                           << "\"D:\\My Work\\Hello.java\"";
    QTest::newRow("leading blank") << " Hello"
                                   << "\" Hello\"";
    QTest::newRow("tab") << "a\tb"
                         << "\"a\tb\"";
    QTest::newRow("ampersand") << "R&D\\Hello.java"
                               << "\"R&D\\Hello.java\"";
    QTest::newRow("bar") << "a|b.html"
                         << "\"a|b.html\"";
    QTest::newRow("less than") << "a<b"
                               << "\"a<b\"";
    QTest::newRow("greater than") << "a>b"
                                  << "\"a>b\"";
    QTest::newRow("caret") << "a^b"
                           << "\"a^b\"";
    // Doubling and quoting are decided separately: a percent sign is doubled with or without
    // quotes, but does not bring quotes on by itself.
    QTest::newRow("percent alone is doubled, not quoted") << "100%\\Hello"
                                                          << "100%%\\Hello";
    QTest::newRow("variable-like name") << "%PATH%.html"
                                        << "%%PATH%%.html";
    QTest::newRow("percent and blank") << "50% off\\a.java"
                                       << "\"50%% off\\a.java\"";
    // Eight characters become eleven: one more for the percent sign and two for the quotes.
    QTest::newRow("every special at once") << "x &|<>^%"
                                           << "\"x &|<>^%%\"";
}

void TestToolScript::quotePathQuotesOnlyWhatTheInterpreterWouldSplit()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(CToolScript::QuotePath(path), expected);
}

void TestToolScript::commandLimitHoldsTheLongestScript_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("fieldLimit");

    QTest::newRow("compiler") << 55 << QStringLiteral("\\bin\\javac.exe") << 500;
    QTest::newRow("viewer with a class path line")
        << 77 << QStringLiteral("\\bin\\appletviewer.exe") << 500;
    // With lead and field both zero, only the two paths, the tool name and the fixed characters
    // are left to count.
    QTest::newRow("no lead, no field") << 0 << QStringLiteral("\\bin\\java.exe") << 0;
}

void TestToolScript::commandLimitHoldsTheLongestScript()
{
    QFETCH(int, lead);
    QFETCH(QString, tool);
    QFETCH(int, fieldLimit);

    // Paths at the longest, every character doubled but the blank that makes them quoted.
    const QString longest = QString(CToolScript::kMaxPath - 1, u'%') + u' ';
    // QuotePath makes 2 * kMaxPath + 1 characters of the longest path: kMaxPath - 1 doubled signs,
    // one blank and two quotes. The tool's name adds its own length once, since nothing in it is
    // doubled.
    const QString script = QString(lead, u'h') + QString(fieldLimit, u'a') + u'\n' +
                           CToolScript::QuotePath(longest + tool) + u' ' +
                           CToolScript::QuotePath(longest);
    // The limit has to come out as if every path character were doubled. For \bin\javac.exe, 14
    // characters long, that leaves 16 to spare.
    const int limit = CToolScript::CommandLimit(lead, int(tool.size()), fieldLimit);
    QVERIFY2(script.size() <= limit, qPrintable(QString::number(script.size())));
    // The room left over is only what cannot be doubled: the tool's own characters and the two
    // blanks.
    QCOMPARE(limit - script.size(), tool.size() + 2);
}

QTEST_GUILESS_MAIN(TestToolScript)
#include "tst_toolscript.moc"
