// What Build and Run reads before it starts anything: the package a file declares (behind
// comments and blanks), the source root that follows from it, the words a typed line of
// arguments splits into, and the exact argument lists javac and java get from them.

#include "tools/ArgumentSplitter.h"
#include "tools/BuildAndRun.h"
#include "tools/SourceRoot.h"

#include <QTest>

// Calls static functions and compares what they return, without creating a CBuildAndRun object or
// running an event loop. Table-driven tests take their rows from the function of the same name
// ending in _data, and the names in addColumn and QFETCH must agree or the fetch fails. The two
// argument tests instead fill a Request by hand and compare whole lists, so a change in order
// fails as surely as a missing word. The tests share no members and can run alone or in any order.
class TestSourceRoot : public QObject {
    Q_OBJECT

private slots:
    void packageIsReadPastCommentsAndBlanks_data();
    void packageIsReadPastCommentsAndBlanks();
    void rootIsTheFolderLessThePackagePath_data();
    void rootIsTheFolderLessThePackagePath();
    void argumentsSplitAsAShellSplitsThem_data();
    void argumentsSplitAsAShellSplitsThem();
    void eachSettingReachesTheToolsAsOneArgument();
    void theViewerGetsItsArchiveOnlyFromTheJdkThatMadeIt();
    void whatTheSourceCanRun_data();
    void whatTheSourceCanRun();
};

// An empty result stands both for a source with no package and for a declaration that is not
// accepted. QString compares null and empty as equal, so either satisfies those rows.
void TestSourceRoot::packageIsReadPastCommentsAndBlanks_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("package");

    QTest::newRow("none") << QByteArray("public class A {}\n") << QString();
    QTest::newRow("plain") << QByteArray("package a.b;\nclass A {}") << QStringLiteral("a.b");
    // The declaration inside the comment must be passed over and the reading go on to the next
    // line, giving "one" and not "no".
    QTest::newRow("line comments")
        << QByteArray("// x\n// package no;\npackage one;") << QStringLiteral("one");
    QTest::newRow("block comment with package inside")
        << QByteArray("/* package wrong;\n * (c) 2026 */\n\n  package right.here ;")
        << QStringLiteral("right.here");
    // The name is put together from its parts: the blanks and comments around the dot drop out,
    // leaving "a.b".
    QTest::newRow("comments between the parts")
        << QByteArray("package a /* x */ . // y\n b;") << QStringLiteral("a.b");
    // The last hex escape ends at the p because p is no hex digit. A following letter from a to f
    // would be taken into the escape.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBFpackage bom;") << QStringLiteral("bom");
    QTest::newRow("non-ASCII name")
        << QByteArray("package caf\xC3\xA9;") << QStringLiteral("caf\u00e9");
    QTest::newRow("a word that only starts like it") << QByteArray("packages x;") << QString();
    // Only comments and blanks may stand before the declaration, so the import ends the search and
    // "c" is not reported.
    QTest::newRow("import first") << QByteArray("import a.B;\npackage c;") << QString();
    QTest::newRow("no semicolon") << QByteArray("package a.b\nclass A {}") << QString();
    QTest::newRow("unclosed comment") << QByteArray("/* package a;") << QString();
    // The class name is a bare word among java's arguments, where a leading dash would make it
    // read as an option.
    QTest::newRow("leading dash") << QByteArray("package -a;") << QString();
    QTest::newRow("empty part") << QByteArray("package a..b;") << QString();
}

void TestSourceRoot::packageIsReadPastCommentsAndBlanks()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, package);
    QCOMPARE(CSourceRoot::PackageOf(source), package);
}

// When the folders do not end in the package path, the root stays the file's own folder and
// matches is false, but className still joins the package and the file's base name.
void TestSourceRoot::rootIsTheFolderLessThePackagePath_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("matches");

    QTest::newRow("unnamed package")
        << "/w/src/Hello.java" << QByteArray("class Hello {}") << "/w/src"
        << "Hello" << true;
    QTest::newRow("two levels") << "/w/src/com/ex/App.java" << QByteArray("package com.ex;")
                                << "/w/src"
                                << "com.ex.App" << true;
    QTest::newRow("folders do not match")
        << "/w/src/other/App.java" << QByteArray("package com.ex;") << "/w/src/other"
        << "com.ex.App" << false;
    // It is all or nothing: "ex" fits but "org" is not "com", so the root is not shortened to
    // /w/src/org.
    QTest::newRow("only the last folder matches")
        << "/w/src/org/ex/App.java" << QByteArray("package com.ex;") << "/w/src/org/ex"
        << "com.ex.App" << false;
    // Folder names are compared whole. A plain test of the ending would accept "xcom" for "com"
    // and leave /w/x as the root.
    QTest::newRow("a folder that ends like it")
        << "/w/xcom/App.java" << QByteArray("package com;") << "/w/xcom"
        << "com.App" << false;
    // Taking /pkg away must leave "/", not an empty path.
    QTest::newRow("root of the disk") << "/pkg/A.java" << QByteArray("package pkg;") << "/"
                                      << "pkg.A" << true;
    QTest::newRow("blanks and dollars")
        << "/w/my src/a$b/X Y.java" << QByteArray("package a$b;") << "/w/my src"
        << "a$b.X Y" << true;
}

void TestSourceRoot::rootIsTheFolderLessThePackagePath()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, source);
    QFETCH(QString, root);
    QFETCH(QString, className);
    QFETCH(bool, matches);
    const CSourceRoot::Result result = CSourceRoot::Find(file, source);
    QCOMPARE(result.root, root);
    QCOMPARE(result.className, className);
    QCOMPARE(result.matches, matches);
}

void TestSourceRoot::argumentsSplitAsAShellSplitsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("blanks only") << " \t " << QStringList();
    QTest::newRow("plain") << "a  b\tc" << QStringList{"a", "b", "c"};
    QTest::newRow("double quotes group") << "\"a b\" c" << QStringList{"a b", "c"};
    QTest::newRow("single quotes keep double ones") << "'say \"hi\"'" << QStringList{"say \"hi\""};
    // A quote neither starts nor ends a word by itself, it only keeps blanks from splitting: x"a
    // b"y stays one word, "xa by".
    QTest::newRow("joined to the text around") << "x\"a b\"y" << QStringList{"xa by"};
    // Quotes begin a word even with nothing between them, so an empty argument can be passed on
    // and the result has three words.
    QTest::newRow("empty quotes are an argument") << "a \"\" b" << QStringList{"a", "", "b"};
    // Only blanks and quotes have a meaning. Variables, semicolons, backquotes, backslashes and
    // wildcards come through as typed, with no expansion.
    QTest::newRow("nothing else is read")
        << "$HOME ;ls `id` \\n * -x %PATH%"
        << QStringList{"$HOME", ";ls", "`id`", "\\n", "*", "-x", "%PATH%"};
    QTest::newRow("non-ASCII") << "caf\u00e9 \u65e5\u672c"
                               << QStringList{"caf\u00e9", "\u65e5\u672c"};
    QTest::newRow("unclosed quote runs to the end") << "a \"b c" << QStringList{"a", "b c"};
}

void TestSourceRoot::argumentsSplitAsAShellSplitsThem()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(CArgumentSplitter::Split(text), words);
}

// The values hold blanks, a dollar sign, a semicolon and leading dashes, to show that each ends up
// as one list element without added quoting.
void TestSourceRoot::eachSettingReachesTheToolsAsOneArgument()
{
    CBuildAndRun::Request request;
    request.strSourceFile = QStringLiteral("/w/my src/p/Main.java");
    request.root = CSourceRoot::Find(request.strSourceFile, "package p;");
    request.settings.m_strArguments = QStringLiteral("\"one two\" '$x;y' -z");
    request.settings.m_strJvmOptions = QStringLiteral("-Da=\"b c\"");
    request.settings.m_strCompilerOptions = QStringLiteral("-Xlint:all");
    request.settings.m_classPath = {QStringLiteral("/j/a b.jar"), QStringLiteral("-odd.jar")};
    // The source root comes first, then the user's entries in their order. Joined this way,
    // "-odd.jar" is part of the value after -classpath and cannot be read as an option.
    const QString cp = QStringLiteral("/w/my src:/j/a b.jar:-odd.jar");

    // The class files go under the source root, in folders following the package. The user's
    // compiler options come after the fixed ones and the source file is last.
    QCOMPARE(CBuildAndRun::CompilerArguments(request),
             (QStringList{"-d", "/w/my src", "-sourcepath", "/w/my src", "-classpath", cp,
                          "-encoding", "UTF-8", "-Xlint:all", "/w/my src/p/Main.java"}));
    // Position decides who reads a word: java takes options up to the class name and hands all
    // that follows to the program, so -Da=b c must precede p.Main and -z must follow it.
    QCOMPARE(CBuildAndRun::ProgramArguments(request),
             (QStringList{"-classpath", cp, "-Da=b c", "p.Main", "one two", "$x;y", "-z"}));
}

// The stamp beside the built archive names the JDK that made it; any other gets none, and the
// user's JVM options follow ours so that theirs win.
void TestSourceRoot::theViewerGetsItsArchiveOnlyFromTheJdkThatMadeIt()
{
    CBuildAndRun::Request request;
    request.settings.m_strJvmOptions = QStringLiteral("-Xshare:off -Da=\"b c\"");
    const QString jar = CBuildAndRun::AppletViewerJar();
    const QStringList plain{"-Xshare:off", "-Da=b c", "-jar", jar, "/t/Page.html"};
    QCOMPARE(CBuildAndRun::AppletArguments(request, "/no/such/jdk/bin/java", "/t/Page.html"),
             plain);

    // The archive bears the jar's name with the four characters of its extension replaced: x.jar
    // gives x.jsa, and its stamp is x.jsa.jdk.
    const QString archive = jar.chopped(4) + ".jsa";
    QFile stamp(archive + ".jdk");
    // Its first line is "SIZE TIME PATH" of the libjvm.so of the JDK that made the archive.
    QString jvm;
    // Section 2 runs from the third field to the end of the line, so a path with blanks stays
    // whole: "10 20 /my jdk/lib" gives "/my jdk/lib". If the stamp cannot be opened, jvm stays
    // empty and the test is skipped below.
    if (stamp.open(QIODevice::ReadOnly))
        jvm = QString::fromUtf8(stamp.readLine().trimmed()).section(u' ', 2);
    const QString part = "/lib/server/libjvm.so";
    if (!jvm.endsWith(part))
        QSKIP("the build made no class data archive for the viewer");
    const QString home = jvm.chopped(part.size());
    // The same list as for the unknown JDK, with just the archive option put in front.
    QCOMPARE(CBuildAndRun::AppletArguments(request, home + "/bin/java", "/t/Page.html"),
             QStringList{"-XX:SharedArchiveFile=" + archive} + plain);
}

void TestSourceRoot::whatTheSourceCanRun_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("kind");
    // The kinds travel as int, which QTest can store in a column without the enum being registered
    // as a metatype.
    const int program = int(CBuildAndRun::Kind::Program);
    const int applet = int(CBuildAndRun::Kind::Applet);
    const int nothing = int(CBuildAndRun::Kind::Nothing);

    QTest::newRow("main") << QByteArray("class A { public static void main(String[] a) {} }")
                          << program;
    // Neither the order of the modifiers nor the varargs form of the parameter may hide a main.
    QTest::newRow("varargs main") << QByteArray(
                                         "class A { static public void main(String... a) {} }")
                                  << program;
    QTest::newRow("applet") << QByteArray("public class A extends java.applet.Applet {}") << applet;
    // The simple name is enough, with no import to say where JApplet comes from.
    QTest::newRow("swing applet") << QByteArray("class A extends JApplet {}") << applet;
    // A main takes precedence over the applet base class.
    QTest::newRow("applet with a main")
        << QByteArray("class A extends Applet { public static void main(String[] a) {} }")
        << program;
    // Comments must be left out before looking for main, or this class would count as a program.
    QTest::newRow("main only in a comment")
        << QByteArray("class A { /* public static void main(String[] a) */ }") << nothing;
    QTest::newRow("helper") << QByteArray("class A { void run() {} }") << nothing;
}

void TestSourceRoot::whatTheSourceCanRun()
{
    QFETCH(QByteArray, source);
    QFETCH(int, kind);
    QCOMPARE(int(CBuildAndRun::KindOf(source)), kind);
}

QTEST_GUILESS_MAIN(TestSourceRoot)
#include "tst_sourceroot.moc"
