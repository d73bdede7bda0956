// Reading the tools' output: javac's diagnostics with their columns and notes, the frames of a
// stack trace, the counts behind the summary, and which file a message leads to. The outputs
// are what OpenJDK 17 prints.

#include "tools/CompilerMessages.h"

#include "tools/TwoErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Message = CCompilerMessages::Message;
// QTest::addColumn and QFETCH carry table values through Qt's meta-type system, so the kind is
// declared to it here. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Message::Kind)

namespace {

const QByteArray kWarnings = "W.java:5: warning: [rawtypes] found raw type: List\n"
                             "        List l = new ArrayList();\n"
                             "        ^\n"
                             "  missing type arguments for generic class List<E>\n"
                             "  where E is a type-variable:\n"
                             "    E extends Object declared in interface List\n"
                             "W.java:7: warning: [deprecation] stop() in Thread has been "
                             "deprecated\n"
                             "        Thread t = new Thread(); t.stop();\n"
                             "                                  ^\n"
                             "2 warnings\n"
                             "Note: W.java uses or overrides a deprecated API.\n"
                             "Note: Recompile with -Xlint:deprecation for details.\n";

// An error with no file and no line. It serves both tables: Parse must still make a message of it,
// and Count must report one error and set unexplained.
const QByteArray kNotFound = "error: file not found: Nope.java\n"
                             "Usage: javac <options> <source files>\n"
                             "use --help for a list of possible options\n";

const QByteArray kWrapped = "Exception in thread \"main\" java.lang.RuntimeException: wrap\n"
                            "\tat p.T.main(T.java:5)\n"
                            "Caused by: java.lang.IllegalStateException: boom\n"
                            "\tat p.T.f(T.java:3)\n"
                            "\t... 1 more\n";

const QByteArray kLibraryFrames =
    "Exception in thread \"main\" java.lang.NumberFormatException: For input string: \"x\"\n"
    "\tat java.base/java.lang.NumberFormatException.forInputString("
    "NumberFormatException.java:67)\n"
    "\tat java.base/java.lang.Integer.parseInt(Integer.java:668)\n"
    "\tat E.main(E.java:1)\n";

// One message as a line of text, so a table row can name what it expects.
QString describe(const Message& m)
{
    // The kind's value is the index, so the names must stay in the order of Message::Kind, and a
    // kind added there needs a name here.
    static const char* kinds[] = {"error", "warning", "note", "frame"};
    // An empty package leaves two bars together, as in "error Two.java||3:17 ...". The message
    // text is filled in last, so a percent sign followed by a digit inside it cannot be taken for
    // a place marker.
    QString text = QStringLiteral("%1 %2|%3|%4:%5 %6")
                       .arg(QLatin1String(kinds[int(m.kind)]), m.file, m.package)
                       .arg(m.line)
                       .arg(m.column)
                       .arg(m.text);
    // The brackets appear only when there are notes, so a row without them also checks that none
    // were collected.
    if (!m.notes.isEmpty())
        text += QStringLiteral(" [") + m.notes.join(QStringLiteral("; ")) + u']';
    // Both numbers count the output's lines from 0 and include the last: a message line, its
    // quoted source and the caret line give "@0-2".
    return text + QStringLiteral(" @%1-%2").arg(m.firstLine).arg(m.lastLine);
}

// As a list of strings, a failed QCOMPARE can print the first entry that differs.
QStringList describeAll(const QList<Message>& messages)
{
    QStringList result;
    for (const Message& m : messages)
        result << describe(m);
    return result;
}

// The package is written as Parse gives it, with slashes: "q/r" for q.r.
Message frameOf(const QString& file, const QString& package)
{
    Message m;
    m.kind = Message::Kind::Frame;
    m.file = file;
    m.package = package;
    // The number itself does not matter, but it must not be 0, since a message without a line is
    // expected to lead nowhere.
    m.line = 7;
    return m;
}

// Creates the missing parent folders and an empty file, and would empty one already there. The
// result of mkpath needs no check of its own: without the folder the open fails and the caller's
// QVERIFY reports it.
bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

// QTest calls a slot ending in _data first and then runs the slot of the same name once for each
// row. The class has no fields and the tests that need files make their own temporary folder, so a
// test can be run alone.
class TestCompilerMessages : public QObject {
    Q_OBJECT

private slots:
    void outputIsSplitIntoLines_data();
    void outputIsSplitIntoLines();
    void messagesAreFoundWithPlaceColumnAndNotes_data();
    void messagesAreFoundWithPlaceColumnAndNotes();
    void countsTellWhetherTheBuildSucceeded_data();
    void countsTellWhetherTheBuildSucceeded();
    void javacPathsAreTakenRelativeToTheFolderOfTheRun();
    void linksLeadOnlyToRegularFilesBelowTheRunOrAnOpenDocument_data();
    void linksLeadOnlyToRegularFilesBelowTheRunOrAnOpenDocument();
    void framesAreFoundInTheFolderOfTheRunOrAmongTheOpenDocuments();
};

// The end of the last line opens no empty line after it, but an empty line in the middle is kept.
// Messages are numbered by these lines, so one dropped or added would shift the places that
// follow.
void TestCompilerMessages::outputIsSplitIntoLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing") << QByteArray() << QStringList();
    QTest::newRow("final line end") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    // A CR counts as part of the line end only directly before LF; elsewhere it is ordinary text.
    QTest::newRow("lone CR stays") << QByteArray("a\rb\n") << QStringList{"a\rb"};
}

void TestCompilerMessages::outputIsSplitIntoLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(CCompilerMessages::SplitLines(bytes), lines);
}

void TestCompilerMessages::messagesAreFoundWithPlaceColumnAndNotes_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("two errors, one under a tab")
        << kTwoErrors
        << QStringList{"error Two.java||3:17 incompatible types: String cannot be converted "
                       "to int @0-2",
                       "error Two.java||4:2 cannot find symbol [symbol:   method foo(); "
                       "location: class Two] @3-7"};
    // The caret stands after 31 blanks, which makes column 32, just past the 31 characters of the
    // quoted line.
    QTest::newRow("full path, syntax error")
        << QByteArray("/tmp/w/Two.java:5: error: ';' expected\n"
                      "        System.out.println(\"x\")\n"
                      "                               ^\n"
                      "1 error\n")
        << QStringList{"error /tmp/w/Two.java||5:32 ';' expected @0-2"};
    QTest::newRow("warnings with notes")
        << kWarnings
        << QStringList{"warning W.java||5:9 [rawtypes] found raw type: List [missing type "
                       "arguments for generic class List<E>; where E is a type-variable:; E "
                       "extends Object declared in interface List] @0-5",
                       "warning W.java||7:35 [deprecation] stop() in Thread has been "
                       "deprecated @6-8"};
    // The CR must be gone before the caret line is read; two blanks then give column 3.
    QTest::newRow("CR LF line ends")
        << QByteArray("A.java:2: error: x\r\n  y;\r\n  ^\r\n1 error\r\n")
        << QStringList{"error A.java||2:3 x @0-2"};
    // Without a place the file is empty and line and column are 0. The usage text is not taken for
    // quoted source or notes, so the message ends on its own line.
    QTest::newRow("no place") << kNotFound
                              << QStringList{"error ||0:0 file not found: Nope.java @0-0"};
    // The file name ends at the colon before the line number, not at the first colon. With no
    // caret line the column is 0.
    QTest::newRow("drive letter and colon in a folder")
        << QByteArray("C:\\Work\\Hello.java:3: error: x\n/a:b/H.java:9: warning: y\n")
        << QStringList{"error C:\\Work\\Hello.java||3:0 x @0-0", "warning /a:b/H.java||9:0 y @1-1"};
    QTest::newRow("no caret under the next line")
        << QByteArray("A.java:2: error: x\nsomething else\n")
        << QStringList{"error A.java||2:0 x @0-0"};
    QTest::newRow("wrapped exception")
        << kWrapped
        << QStringList{"frame T.java|p|5:0 at p.T.main(T.java:5) @1-1",
                       "frame T.java|p|3:0 at p.T.f(T.java:3) @3-3"};
    // What stands before the last slash, "java.base/" or "app//", is left out of the package but
    // kept in the text. From q.r.Main$Inner.run the method and class are dropped too, leaving q/r;
    // E has no package at all.
    QTest::newRow("module and class loader before the class")
        << kLibraryFrames + "\tat app//q.r.Main$Inner.run(Main.java:12)\n"
        << QStringList{"frame NumberFormatException.java|java/lang|67:0 at "
                       "java.base/java.lang.NumberFormatException.forInputString("
                       "NumberFormatException.java:67) @1-1",
                       "frame Integer.java|java/lang|668:0 at "
                       "java.base/java.lang.Integer.parseInt(Integer.java:668) @2-2",
                       "frame E.java||1:0 at E.main(E.java:1) @3-3",
                       "frame Main.java|q/r|12:0 at app//q.r.Main$Inner.run(Main.java:12) @4-4"};
    // The first two frames name no file and line, and the third names a path where only a bare
    // file name is accepted. The launcher's "Error:" is not javac's "error:".
    QTest::newRow("frames without a place")
        << QByteArray("\tat java.base/jdk.internal.Foo.bar(Native Method)\n"
                      "\tat Foo.bar(Unknown Source)\n"
                      "\tat Foo.bar(../x/Foo.java:3)\n"
                      "Error: Could not find or load main class Nope\n")
        << QStringList();
}

void TestCompilerMessages::messagesAreFoundWithPlaceColumnAndNotes()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, messages);
    QCOMPARE(describeAll(CCompilerMessages::Parse(CCompilerMessages::SplitLines(output))),
             messages);
}

// No errors does not by itself mean success. The flag unexplained separates silence, or output
// made only of javac's notes, warnings and counts, from usage text, a missing tool or a crash.
void TestCompilerMessages::countsTellWhetherTheBuildSucceeded_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<bool>("unexplained");
    QTest::newRow("silent") << QByteArray() << 0 << 0 << false;
    QTest::newRow("two errors") << kTwoErrors << 2 << 0 << false;
    QTest::newRow("warnings and notes") << kWarnings << 0 << 2 << false;
    QTest::newRow("notes only") << QByteArray("Note: A.java uses unchecked or unsafe operations.\n"
                                              "Note: Recompile with -Xlint:unchecked for "
                                              "details.\n")
                                << 0 << 0 << false;
    QTest::newRow("file not found") << kNotFound << 1 << 0 << true;
    QTest::newRow("tool missing")
        << QByteArray("'/usr/lib/jvm/x/bin/javac' is not recognized as an internal or external "
                      "command\n")
        << 0 << 0 << true;
    // Parse makes messages of these frames, but they count neither as errors nor as warnings.
    QTest::newRow("the compiler crashed") << kLibraryFrames << 0 << 0 << true;
}

void TestCompilerMessages::countsTellWhetherTheBuildSucceeded()
{
    QFETCH(QByteArray, output);
    QFETCH(int, errors);
    QFETCH(int, warnings);
    QFETCH(bool, unexplained);
    const QStringList lines = CCompilerMessages::SplitLines(output);
    // Count gets the same list that Parse read, because the messages' line numbers refer to it.
    const CCompilerMessages::Counts counts =
        CCompilerMessages::Count(lines, CCompilerMessages::Parse(lines));
    QCOMPARE(counts.errors, errors);
    QCOMPARE(counts.warnings, warnings);
    QCOMPARE(counts.unexplained, unexplained);
}

void TestCompilerMessages::javacPathsAreTakenRelativeToTheFolderOfTheRun()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The temporary folder may itself be reached through a link; the canonical path keeps the
    // expected strings equal to a result whose links are resolved.
    const QString run = QDir(dir.path()).canonicalPath() + QStringLiteral("/run");
    QVERIFY(touch(run + QStringLiteral("/Two.java")));
    Message m;
    // There is no src folder: the name is joined to the run's folder and "src/.." is cleaned away,
    // which leaves run/Two.java.
    m.file = QStringLiteral("src/../Two.java");
    m.line = 3;
    QCOMPARE(CCompilerMessages::ResolveFile(m, run, {}), run + QStringLiteral("/Two.java"));
    m.file = run + QStringLiteral("/Two.java");
    QCOMPARE(CCompilerMessages::ResolveFile(m, run, {}), run + QStringLiteral("/Two.java"));
    // An open document is gone to wherever it is.
    m.file = QStringLiteral("/elsewhere/Two.java");
    // This file neither exists nor lies below the run; being in the list of open documents is
    // enough.
    QCOMPARE(CCompilerMessages::ResolveFile(m, run, {m.file}), m.file);
    m.line = 0; // "error: file not found: ..." leads nowhere
    // The document is still open, so the line of 0 alone makes the difference from the check
    // before.
    QCOMPARE(CCompilerMessages::ResolveFile(m, run, {m.file}), QString());
}

void TestCompilerMessages::linksLeadOnlyToRegularFilesBelowTheRunOrAnOpenDocument_data()
{
    QTest::addColumn<Message::Kind>("kind");
    QTest::addColumn<QString>("named");   // as the output names it
    QTest::addColumn<QString>("package"); // a frame's
    QTest::addColumn<QString>("found");   // below the temporary folder; empty for no link
    // In the temporary folder: run/ (where the tool ran), run/p/ and open/ (the folder of the
    // open document open/Doc.java) hold sources; outside/ holds the user's other files.
    const auto javac = Message::Kind::Error;
    const auto frame = Message::Kind::Frame;
    // The link's own place is inside the run, but its target decides, and that lies in outside/.
    QTest::newRow("frame: link beside the sources to a file elsewhere") << frame << "link.java"
                                                                        << ""
                                                                        << "";
    QTest::newRow("frame: link in its package's folder to a file elsewhere") << frame << "Evil.java"
                                                                             << "p"
                                                                             << "";
    // The result is the target's path, not the link's, so run/Alias.java comes back as
    // run/p/T.java.
    QTest::newRow("frame: link to a source of the run") << frame << "Alias.java"
                                                        << ""
                                                        << "run/p/T.java";
    // Near.java is not open itself. Its target is accepted because it lies in the folder of the
    // open Doc.java.
    QTest::newRow("frame: link to a source beside an open document") << frame << "Near.java"
                                                                     << ""
                                                                     << "open/Near.java";
    QTest::newRow("frame: a folder of that name") << frame << "Dir.java"
                                                  << ""
                                                  << "";
    // Opening a FIFO for reading can block until something writes to it, so a matching name is not
    // enough: the file must be a regular one.
    QTest::newRow("frame: a FIFO of that name") << frame << "Fifo.java"
                                                << ""
                                                << "";
    // The temporary folder is not known while the table is built, so the test puts its path in
    // place of %ROOT%.
    QTest::newRow("javac: a file elsewhere by its full path")
        << javac << "%ROOT%/outside/secret.java"
        << ""
        << "";
    QTest::newRow("javac: up and out of the run's folder") << javac << "../outside/secret.java"
                                                           << ""
                                                           << "";
    QTest::newRow("javac: link beside the sources") << javac << "link.java"
                                                    << ""
                                                    << "";
    // Folders below the open document's folder count as well, not just the files beside it.
    QTest::newRow("javac: a file below an open document's folder")
        << javac << "%ROOT%/open/sub/Other.java"
        << ""
        << "open/sub/Other.java";
    QTest::newRow("javac: a source of the run") << javac << "p/T.java"
                                                << ""
                                                << "run/p/T.java";
}

void TestCompilerMessages::linksLeadOnlyToRegularFilesBelowTheRunOrAnOpenDocument()
{
    QFETCH(Message::Kind, kind);
    QFETCH(QString, named);
    QFETCH(QString, package);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    const QString run = root + QStringLiteral("/run");
    // These files come first because creating them also makes run/ and run/p/, which the links,
    // the folder and the FIFO below need.
    for (const char* file : {"run/p/T.java", "open/Doc.java", "open/Near.java",
                             "open/sub/Other.java", "outside/secret.java"})
        QVERIFY(touch(root + u'/' + QLatin1String(file)));
    const QString secret = root + QStringLiteral("/outside/secret.java");
    QVERIFY(QFile::link(secret, run + QStringLiteral("/link.java")));
    // A relative target is read from the link's own folder, so from run/p/ two steps up reach the
    // temporary folder.
    QVERIFY(QFile::link(QStringLiteral("../../outside/secret.java"),
                        run + QStringLiteral("/p/Evil.java")));
    QVERIFY(QFile::link(QStringLiteral("p/T.java"), run + QStringLiteral("/Alias.java")));
    QVERIFY(
        QFile::link(root + QStringLiteral("/open/Near.java"), run + QStringLiteral("/Near.java")));
    QVERIFY(QDir().mkpath(run + QStringLiteral("/Dir.java")));
    QVERIFY(::mkfifo(QFile::encodeName(run + QStringLiteral("/Fifo.java")).constData(), 0600) == 0);

    Message m;
    m.kind = kind;
    m.file = QString(named).replace(QStringLiteral("%ROOT%"), root);
    m.package = package;
    // With a real line number, only the path can decide whether there is a link.
    m.line = 1;
    const QStringList open{root + QStringLiteral("/open/Doc.java")};
    QCOMPARE(CCompilerMessages::ResolveFile(m, run, open),
             found.isEmpty() ? QString() : root + u'/' + found);
}

void TestCompilerMessages::framesAreFoundInTheFolderOfTheRunOrAmongTheOpenDocuments()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString run = dir.filePath(QStringLiteral("run"));
    QVERIFY(touch(run + QStringLiteral("/p/T.java")));
    QVERIFY(touch(run + QStringLiteral("/Hello.java")));
    // Neither path is created on disk; these documents are matched by their names alone.
    const QStringList open = {QStringLiteral("/src/other/Main.java"),
                              QStringLiteral("/src/q/r/Main.java")};

    QCOMPARE(CCompilerMessages::ResolveFile(frameOf("T.java", "p"), run, open),
             run + QStringLiteral("/p/T.java"));
    // A source kept beside its classes rather than in its package's folder.
    QCOMPARE(CCompilerMessages::ResolveFile(frameOf("Hello.java", "pkg"), run, open),
             run + QStringLiteral("/Hello.java"));
    // Among the open documents the one in the package's folder comes first.
    QCOMPARE(CCompilerMessages::ResolveFile(frameOf("Main.java", "q/r"), run, open),
             QStringLiteral("/src/q/r/Main.java"));
    // No open document lies in a folder x, so the file name alone decides, and the first Main.java
    // in the list is expected.
    QCOMPARE(CCompilerMessages::ResolveFile(frameOf("Main.java", "x"), run, open),
             QStringLiteral("/src/other/Main.java"));
    // Neither the run's folder nor the open documents have an Integer.java, so the library's frame
    // leads nowhere.
    QCOMPARE(CCompilerMessages::ResolveFile(frameOf("Integer.java", "java/lang"), run, open),
             QString());
}

// The functions tested need no widgets, so a core application is enough and the test runs without
// a display.
QTEST_GUILESS_MAIN(TestCompilerMessages)
#include "tst_compilermessages.moc"
