/*
 * Pins down how a script becomes statements, by calling the static functions of CCmdParser
 * directly, with no process or file involved. The stages build on each other: the script is cut
 * into lines, variables are put into a line, and the expanded line is sorted into a CCmdStatement
 * with its words. The splitting of words and the check for a drive prefix are tested on their own
 * as well. Each test has a table of rows and a short body that compares one call with the expected
 * columns, so a new case is usually just a new row.
 */
#include "cmd/CmdEnvironment.h"
#include "cmd/CmdParser.h"

#include <QTest>

// Lets the enum be a column of test data, since addColumn and QFETCH pass values through Qt's
// meta-type system. The macro has to stand at global scope, ahead of the first use of the type as
// a column.
Q_DECLARE_METATYPE(CCmdStatement::Kind)

using Kind = CCmdStatement::Kind;

// Qt Test finds the slots by name: a slot ending in _data fills the table, and the slot without
// the suffix runs once for each row. Renaming one of a pair without the other separates the test
// from its rows. The class has no fields, so no row depends on what another left behind.
class TestParser : public QObject {
    Q_OBJECT

private slots:
    void splitLinesEndsLinesAtCrLfAndLf_data();
    void splitLinesEndsLinesAtCrLfAndLf();
    void expandVariablesReplacesPercentForms_data();
    void expandVariablesReplacesPercentForms();
    void parseLineClassifiesEachKindOfLine_data();
    void parseLineClassifiesEachKindOfLine();
    void splitWordsGroupsQuotedBlanks_data();
    void splitWordsGroupsQuotedBlanks();
    void startsWithDriveTakesOnlyDrivePaths_data();
    void startsWithDriveTakesOnlyDrivePaths();
};

void TestParser::splitLinesEndsLinesAtCrLfAndLf_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("lines");

    // An empty script has no lines at all, whereas a script of one line end has one empty line;
    // the row for a lone line end below holds the other half of this.
    QTest::newRow("empty script") << "" << QStringList();
    QTest::newRow("CR LF, no final line end")
        << "@echo Orvalis is making a javac.exe system call. \r\n@echo.\r\n@echo.\r\nX\\javac.exe"
        << QStringList{"@echo Orvalis is making a javac.exe system call. ", "@echo.", "@echo.",
                       "X\\javac.exe"};
    QTest::newRow("CR LF with final line end") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("LF with final line end") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\r\nb\nc" << QStringList{"a", "b", "c"};
    // Blank lines are kept as empty entries: after a, the second CR LF and the bare LF each end an
    // empty line, which gives two of them before b.
    QTest::newRow("blank lines stay") << "a\r\n\r\n\nb" << QStringList{"a", "", "", "b"};
    // A CR outside quotes vanishes without ending the line, so a and b join to ab, and the CR
    // after c leaves neither a trace nor an extra line.
    QTest::newRow("lone CR dropped") << "a\rb\r\nc\r" << QStringList{"ab", "c"};
    QTest::newRow("only a line end") << "\r\n" << QStringList{""};
    QTest::newRow("LF inside quotes stays")
        << "javac \"Main\nid\n.java\"\r\nnext" << QStringList{"javac \"Main\nid\n.java\"", "next"};
    // Both rules in one script: between the quotes CR LF and CR are ordinary characters, and after
    // the closing quote the CR before e is dropped again and the next CR LF ends the line.
    QTest::newRow("CR LF and lone CR inside quotes stay")
        << "a \"b\r\nc\rd\"\re\r\nf" << QStringList{"a \"b\r\nc\rd\"e", "f"};
    QTest::newRow("line ends again after the closing quote")
        << "\"a\" \"b\"\nc" << QStringList{"\"a\" \"b\"", "c"};
    // With no closing quote even the last LF belongs to the text, so the result is a single line
    // that still has both LFs in it.
    QTest::newRow("unclosed quote runs to the end") << "a \"b\nc\n" << QStringList{"a \"b\nc\n"};
}

void TestParser::splitLinesEndsLinesAtCrLfAndLf()
{
    QFETCH(QString, script);
    QFETCH(QStringList, lines);
    QCOMPARE(CCmdParser::splitLines(script), lines);
}

void TestParser::expandVariablesReplacesPercentForms_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expanded");

    QTest::newRow("variable") << "echo %X%"
                              << "echo one";
    QTest::newRow("any case") << "echo %x%"
                              << "echo one";
    QTest::newRow("unset is empty") << "a%UNSET%b"
                                    << "ab";
    // The two percents in the middle are not a doubled percent here: the first closes X and the
    // second opens Y. Replacing doubled percents in a pass of its own beforehand would break this
    // row.
    QTest::newRow("two adjacent") << "%X%%Y%"
                                  << "onetwo";
    QTest::newRow("doubled percent") << "50%% off"
                                     << "50% off";
    // Read from the left, each pair gives one percent and X is plain text between them, so the
    // variable's value one must not appear.
    QTest::newRow("doubled around a name") << "%%X%%"
                                           << "%X%";
    QTest::newRow("doubled then variable") << "100%% %X%"
                                           << "100% one";
    // A percent with no partner later in the line opens no name and stays as it is.
    QTest::newRow("lone percent stays") << "50% off"
                                        << "50% off";
    QTest::newRow("value not expanded again") << "%P%"
                                              << "%X%";
    QTest::newRow("no percent") << "plain \\ text;"
                                << "plain \\ text;";
}

void TestParser::expandVariablesReplacesPercentForms()
{
    QFETCH(QString, line);
    QFETCH(QString, expanded);
    // Starts from an empty QProcessEnvironment, not the system's, so that variables of the machine
    // running the test are not handed in and UNSET has no value.
    CCmdEnvironment env{QProcessEnvironment()};
    env.set("X", "one");
    env.set("Y", "two");
    // The value itself looks like a variable, so a second round of expansion would show up as one
    // instead of %X%.
    env.set("P", "%X%");
    QCOMPARE(CCmdParser::expandVariables(line, env), expanded);
}

void TestParser::parseLineClassifiesEachKindOfLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("echoed");
    // What this holds depends on the kind: the program as it was written, the text to echo, or the
    // variable name of a SET. It stays empty for the other kinds.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // Filled for programs and deletes only, with quotes removed and DOS separators already turned
    // into POSIX ones.
    QTest::addColumn<QStringList>("words");

    const QString jdk = "/usr/lib/jvm/java-17-openjdk-amd64";
    const QString javac = jdk + "\\bin\\javac.exe -classpath .;/x/swing.jar;/x/windows.jar;" + jdk +
                          "\\lib\\classes.zip /home/u/Hello.java";
    // The same path is expected in two forms: echoed and text keep the backslashes of the script,
    // while words has slashes, and colons for the semicolons of the class path.
    QTest::newRow("tool line of a build script")
        << javac << Kind::Program << false << javac << jdk + "\\bin\\javac.exe"
        << ""
        << QStringList{jdk + "/bin/javac.exe", "-classpath",
                       ".:/x/swing.jar:/x/windows.jar:" + jdk + "/lib/classes.zip",
                       "/home/u/Hello.java"};
    // Expansion comes before parsing, so the doubled percent is single even in the echoed line.
    // The quotes stay in that line but are gone from the word, which keeps its blank.
    QTest::newRow("quoted path with blank and doubled percent")
        << "%JDK%\\bin\\javac.exe \"/home/u/my 50%% work/Hello.java\"" << Kind::Program << false
        << jdk + "\\bin\\javac.exe \"/home/u/my 50% work/Hello.java\"" << jdk + "\\bin\\javac.exe"
        << "" << QStringList{jdk + "/bin/javac.exe", "/home/u/my 50% work/Hello.java"};
    QTest::newRow("header echo keeps trailing blank")
        << "@echo Orvalis is making a javac.exe system call. " << Kind::Echo << true
        << "echo Orvalis is making a javac.exe system call. "
        << "Orvalis is making a javac.exe system call. "
        << "" << QStringList();
    // Just one blank separates the command from its text; the second belongs to the text, and
    // backslashes and semicolons are not converted.
    QTest::newRow("echo keeps inner blanks and backslashes")
        << "ECHO  a\\b;  c" << Kind::Echo << false << "ECHO  a\\b;  c"
        << " a\\b;  c"
        << "" << QStringList();
    QTest::newRow("echo. is an empty line") << "@echo." << Kind::Echo << true << "echo."
                                            << ""
                                            << "" << QStringList();
    QTest::newRow("echo. with text") << "echo.some text" << Kind::Echo << false << "echo.some text"
                                     << "some text"
                                     << "" << QStringList();
    // Trailing blanks do not count as text, so this asks for the echo state instead of printing a
    // blank.
    QTest::newRow("bare echo") << "echo  " << Kind::EchoState << false << "echo  "
                               << ""
                               << "" << QStringList();
    QTest::newRow("echo off") << "@echo off" << Kind::EchoOff << true << "echo off"
                              << ""
                              << "" << QStringList();
    QTest::newRow("echo on") << "Echo ON" << Kind::EchoOn << false << "Echo ON"
                             << ""
                             << "" << QStringList();
    QTest::newRow("echo glued to a word is a program")
        << "echoes x" << Kind::Program << false << "echoes x"
        << "echoes"
        << "" << QStringList{"echoes", "x"};
    // Semicolons become colons and backslashes become slashes, but the drive prefix D: is left in
    // the value.
    QTest::newRow("SET of a class path")
        << "SET CLASSPATH=.;D:\\Swing103\\swing.jar;%JDK%\\lib\\classes.zip" << Kind::Set << false
        << "SET CLASSPATH=.;D:\\Swing103\\swing.jar;" + jdk + "\\lib\\classes.zip"
        << "CLASSPATH"
        << ".:D:/Swing103/swing.jar:" + jdk + "/lib/classes.zip" << QStringList();
    QTest::newRow("SET keeps blanks of the value")
        << "set CLASSPATH=   " << Kind::Set << false << "set CLASSPATH=   "
        << "CLASSPATH"
        << "   " << QStringList();
    QTest::newRow("SET with nothing after = removes") << "@set X=" << Kind::Set << true << "set X="
                                                      << "X"
                                                      << "" << QStringList();
    QTest::newRow("SET drops quotes")
        << "SET \"CP=/a b/x.jar\";y" << Kind::Set << false << "SET \"CP=/a b/x.jar\";y"
        << "CP"
        << "/a b/x.jar:y" << QStringList();
    // The first = splits the line. Blanks around the name are trimmed, but the one after the = is
    // part of the value, giving A and " b=c".
    QTest::newRow("SET value keeps later =") << "set A = b=c" << Kind::Set << false << "set A = b=c"
                                             << "A"
                                             << " b=c" << QStringList();
    QTest::newRow("SET without = shows") << "set CLASS" << Kind::SetShow << false << "set CLASS"
                                         << "CLASS"
                                         << "" << QStringList();
    QTest::newRow("SET without a name") << "set =x" << Kind::Invalid << false << "set =x"
                                        << ""
                                        << "x" << QStringList();
    QTest::newRow("del of a script") << "del TempFileForCorvaneXXX.bat" << Kind::Delete << false
                                     << "del TempFileForCorvaneXXX.bat"
                                     << ""
                                     << "" << QStringList{"TempFileForCorvaneXXX.bat"};
    QTest::newRow("del of quoted DOS path")
        << "DEL \"sub dir\\a.bat\" b" << Kind::Delete << false << "DEL \"sub dir\\a.bat\" b"
        << ""
        << "" << QStringList{"sub dir/a.bat", "b"};
    QTest::newRow("del without a name") << "del " << Kind::Invalid << false << "del "
                                        << ""
                                        << "" << QStringList();
    QTest::newRow("rem") << "rem a \"b\" ; \\ %%" << Kind::Remark << false << "rem a \"b\" ; \\ %"
                         << ""
                         << "" << QStringList();
    QTest::newRow("blank line") << "" << Kind::Nothing << false << ""
                                << ""
                                << "" << QStringList();
    QTest::newRow("blanks and tabs") << " \t " << Kind::Nothing << false << ""
                                     << ""
                                     << "" << QStringList();
    QTest::newRow("only @") << "@" << Kind::Nothing << true << ""
                            << ""
                            << "" << QStringList();
    // A label does nothing when run, yet its text is still kept for the echo, unlike a blank line.
    QTest::newRow("label") << ":start" << Kind::Nothing << false << ":start"
                           << ""
                           << "" << QStringList();
    QTest::newRow("blanks and several @")
        << "  @ @java.exe Hello" << Kind::Program << true << "java.exe Hello"
        << "java.exe"
        << "" << QStringList{"java.exe", "Hello"};
}

void TestParser::parseLineClassifiesEachKindOfLine()
{
    QFETCH(QString, line);
    QFETCH(Kind, kind);
    QFETCH(bool, hidden);
    QFETCH(QString, echoed);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QStringList, words);

    CCmdEnvironment env{QProcessEnvironment()};
    env.set("JDK", "/usr/lib/jvm/java-17-openjdk-amd64");
    // Same order as the stages need: the percent forms in the rows are resolved first, so
    // parseLine gets the finished text and echoed is compared with that.
    const CCmdStatement statement = CCmdParser::parseLine(CCmdParser::expandVariables(line, env));
    QCOMPARE(statement.kind, kind);
    QCOMPARE(statement.hidden, hidden);
    QCOMPARE(statement.echoed, echoed);
    QCOMPARE(statement.text, text);
    QCOMPARE(statement.value, value);
    QCOMPARE(statement.words, words);
}

void TestParser::splitWordsGroupsQuotedBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("blanks and tabs") << " prog\ta \t b  " << QStringList{"prog", "a", "b"};
    QTest::newRow("quoted blank") << "\"/a b/c.exe\" x" << QStringList{"/a b/c.exe", "x"};
    // Quotes only protect blanks and do not start a new word, so the three pieces join into one.
    QTest::newRow("quotes inside a word") << "pre\"mid dle\"post" << QStringList{"premid dlepost"};
    // Quotes with nothing between them still make a word; dropping it would shift the arguments
    // after it.
    QTest::newRow("empty quotes are an argument") << "p \"\" q" << QStringList{"p", "", "q"};
    QTest::newRow("unclosed quote runs to the end") << "p \"a  b" << QStringList{"p", "a  b"};
    QTest::newRow("nothing") << "  " << QStringList();
}

void TestParser::splitWordsGroupsQuotedBlanks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(CCmdParser::splitWords(text), words);
}

void TestParser::startsWithDriveTakesOnlyDrivePaths_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("drive");

    QTest::newRow("backslash") << "C:\\JDK1.1.6\\bin\\javac.exe" << true;
    QTest::newRow("slash") << "c:/jdk/bin/java" << true;
    QTest::newRow("drive root") << "Z:\\" << true;
    // The current folder of a drive is a DOS path too, never a relative one here.
    QTest::newRow("drive only") << "C:" << true;
    QTest::newRow("drive-relative") << "C:javac.exe" << true;
    QTest::newRow("drive-relative home") << "C:JDK1.1.6\\bin\\javac.exe" << true;
    QTest::newRow("digit") << "1:/x" << false;
    QTest::newRow("two letters") << "CC:/x" << false;
    // A letter by Unicode's rules but not from A to Z, so a check with QChar::isLetter would
    // wrongly accept it.
    QTest::newRow("letter outside ASCII") << "\u00e9:/x" << false;
    QTest::newRow("absolute POSIX") << "/usr/bin/javac" << false;
    QTest::newRow("relative POSIX") << "bin/javac" << false;
    QTest::newRow("empty") << "" << false;
}

void TestParser::startsWithDriveTakesOnlyDrivePaths()
{
    QFETCH(QString, word);
    QFETCH(bool, drive);
    QCOMPARE(CCmdParser::startsWithDrive(word), drive);
}

QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
