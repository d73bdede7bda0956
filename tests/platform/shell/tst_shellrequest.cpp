// Open and print requests from the desktop: the bracketed form and the launch's arguments that
// become requests.

#include "platform/shell/ShellRequest.h"

#include <QTest>

// Lets the list travel through addColumn() and QFETCH, which store values as Qt metatypes.
Q_DECLARE_METATYPE(QList<ShellCommand>)

namespace {

// Leaving out the arguments gives an empty list, which is what both [open] and [open()] should
// read as.
ShellCommand cmd(const char* verb, const QStringList& args = {})
{
    return {QString::fromLatin1(verb), args};
}

} // namespace

namespace QTest {
// QCOMPARE uses this to print both lists when they differ, for example as open(a) print(b|c). It
// has to stand before the first comparison of this type. Qt Test frees the text with delete[],
// which matches the allocation in qstrdup().
template <> char* toString(const QList<ShellCommand>& commands)
{
    QStringList parts;
    for (const ShellCommand& c : commands)
        parts << c.verb + "(" + c.args.join("|") + ")";
    return qstrdup(qPrintable(parts.join(" ")));
}
} // namespace QTest

// Covers both directions of the bracketed form and the step before it, in which launch arguments
// become text of that form. The parser must therefore accept whatever the other two functions
// produce.
class TestShellRequest : public QObject {
    Q_OBJECT

private slots:
    void parsesTheBracketedForm_data();
    void parsesTheBracketedForm();
    void formattedCommandsReadBackAsThemselves();
    void launchArgumentsBecomeRequests_data();
    void launchArgumentsBecomeRequests();
};

void TestShellRequest::parsesTheBracketedForm_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QList<ShellCommand>>("commands");
    using L = QList<ShellCommand>;
    QTest::newRow("open") << "[open(\"/home/u/A.java\")]" << L{cmd("open", {"/home/u/A.java"})};
    // Verbs are compared without regard to case and come out in lower case.
    QTest::newRow("verb in capitals") << "[OPEN(\"a\")]" << L{cmd("open", {"a"})};
    QTest::newRow("two commands") << "[open(\"a\")][print(\"b\")]"
                                  << L{cmd("open", {"a"}), cmd("print", {"b"})};
    // Blanks and line breaks between the parts are dropped, but the blank inside the quotes
    // belongs to the file name.
    QTest::newRow("blanks around everything") << "  [ open ( \"a b.java\" ) ]\n [print(\"c\")] "
                                              << L{cmd("open", {"a b.java"}), cmd("print", {"c"})};
    QTest::newRow("print to") << "[printto(\"f.java\",\"HP LaserJet\",\"winspool\",\"Ne00:\")]"
                              << L{cmd("printto", {"f.java", "HP LaserJet", "winspool", "Ne00:"})};
    // Two quotes inside a quoted argument stand for one, so ""quote"" reads as "quote" and does
    // not end the argument.
    QTest::newRow("doubled quote")
        << "[open(\"with \"\"quote\"\".java\")]" << L{cmd("open", {"with \"quote\".java"})};
    QTest::newRow("separators inside quotes")
        << "[open(\"a,b)].java\")]" << L{cmd("open", {"a,b)].java"})};
    QTest::newRow("unquoted argument")
        << "[open( C:\\src\\A.java )]" << L{cmd("open", {"C:\\src\\A.java"})};
    QTest::newRow("no arguments") << "[open()]" << L{cmd("open")};
    QTest::newRow("verb alone") << "[open]" << L{cmd("open")};
    // The open quote runs on to the one before ok and so swallows the start of the second command.
    // To find that command, the search has to resume at the next bracket after the failed one, not
    // where reading stopped.
    QTest::newRow("unclosed quote, then a good one")
        << "[open(\"a)][open(\"ok\")]" << L{cmd("open", {"ok"})};
    // A malformed command is dropped whole, even though its argument had been read without
    // trouble.
    QTest::newRow("junk before the bracket closes, then a good one")
        << "[open(\"a\") junk][open(\"b\")]" << L{cmd("open", {"b"})};
    QTest::newRow("no closing bracket") << "garbage [open(\"a\")" << L{};
    QTest::newRow("no verb") << "[(\"a\")]" << L{};
    QTest::newRow("empty") << "" << L{};
    QTest::newRow("plain text") << "open a.java" << L{};
}

void TestShellRequest::parsesTheBracketedForm()
{
    QFETCH(QString, request);
    QFETCH(QList<ShellCommand>, commands);
    QCOMPARE(AfxParseShellRequest(request), commands);
}

void TestShellRequest::formattedCommandsReadBackAsThemselves()
{
    // These arguments hold each character that has a meaning in the form, as well as non-ASCII
    // letters. The empty ones matter too: without the third argument the port would move up a
    // place, and a single empty argument is not the same as none.
    const QList<ShellCommand> commands{
        cmd("open", {"/tmp/with \"quotes\" and, commas (and) [brackets].java"}),
        cmd("printto", {"/tmp/Ünïcödé.java", "printer", "", "port"}),
        cmd("print", {""}),
    };
    QString request;
    for (const ShellCommand& c : commands)
        request += AfxFormatShellCommand(c);
    // Pins the written form itself, since reading back would also succeed if both functions shared
    // the same mistake.
    QCOMPARE(AfxFormatShellCommand(cmd("open", {"a\"b"})), QStringLiteral("[open(\"a\"\"b\")]"));
    QCOMPARE(AfxParseShellRequest(request), commands);
}

void TestShellRequest::launchArgumentsBecomeRequests_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("one file") << QStringList{"/dde", "/src/A.java"}
                              << QStringList{"[open(\"/src/A.java\")]"};
    // Names are made absolute against the given folder and tidied, so /work and sub/../B.java give
    // /work/B.java.
    QTest::newRow("relative name")
        << QStringList{"/dde", "sub/../B.java"} << QStringList{"[open(\"/work/B.java\")]"};
    QTest::newRow("several files")
        << QStringList{"/dde", "/a", "/b"} << QStringList{"[open(\"/a\")]", "[open(\"/b\")]"};
    QTest::newRow("print") << QStringList{"/dde", "/p", "/a"} << QStringList{"[print(\"/a\")]"};
    // One /P applies to all the files after it, and each file gets a request of its own.
    QTest::newRow("switches in any case") << QStringList{"/DDE", "/P", "/a", "/b"}
                                          << QStringList{"[print(\"/a\")]", "[print(\"/b\")]"};
    QTest::newRow("print to") << QStringList{"/dde", "/pt", "/a", "lp0", "drv", "usb"}
                              << QStringList{"[printto(\"/a\",\"lp0\",\"drv\",\"usb\")]"};
    // Missing trailing arguments are filled with empty ones, so that a printto request has four in
    // either case.
    QTest::newRow("print to without a port") << QStringList{"/dde", "/pt", "/a", "lp0"}
                                             << QStringList{"[printto(\"/a\",\"lp0\",\"\",\"\")]"};
    QTest::newRow("no file") << QStringList{"/dde"} << QStringList{};
    QTest::newRow("plain command line") << QStringList{"Hello.java"} << QStringList{};
    // Without /dde in front, /p yields no request, and the same goes for a plain file name.
    QTest::newRow("print without the desktop") << QStringList{"/p", "/a"} << QStringList{};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void TestShellRequest::launchArgumentsBecomeRequests()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, requests);
    QCOMPARE(AfxShellRequestsFromArguments(args, "/work"), requests);
}

QTEST_GUILESS_MAIN(TestShellRequest)
#include "tst_shellrequest.moc"
