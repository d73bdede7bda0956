// An installed program knows its desktop entry by the program that the entry's Exec line starts:
// the line is read back exactly as the desktop reads it, and only the entry the desktop would
// take for the id counts.

#include "platform/shell/DesktopEntry.h"
#include "platform/shell/ShellRegistration.h"

#include "common/FileBytes.h"
#include "common/XdgSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

class TestDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void execProgramIsReadAsTheDesktopReadsIt_data();
    void execProgramIsReadAsTheDesktopReadsIt();
    void writtenEntryReadsBackItsProgram_data();
    void writtenEntryReadsBackItsProgram();
    void writtenEntryPassesTheDesktopsChecker();
    void ownEntryIsTheOneTheDesktopTakes_data();
    void ownEntryIsTheOneTheDesktopTakes();
    void entryThatIsNotAFileIsPassedOver();

private:
    // The place under prefix/bin matters: the entry tests put that folder on PATH and link to this
    // file.
    QString program() const { return m_sandbox->path(QStringLiteral("prefix/bin/orvalis")); }

    // Created in init and released in cleanup, so it is null while the _data functions run.
    std::unique_ptr<XdgSandbox> m_sandbox;
};

// Qt Test calls this before every data row, not just once per test function, so each row gets its
// own sandbox object and a newly written program file.
void TestDesktopEntry::init()
{
    m_sandbox = std::make_unique<XdgSandbox>();
    QVERIFY(m_sandbox->isValid());
    QVERIFY(writeProgram(program()));
}

void TestDesktopEntry::cleanup()
{
    m_sandbox.reset();
}

void TestDesktopEntry::execProgramIsReadAsTheDesktopReadsIt_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("program");

    const QByteArray head = "[Desktop Entry]\nType=Application\n";
    QTest::newRow("plain") << head + "Exec=/usr/bin/orvalis /dde %F\n"
                           << QStringLiteral("/usr/bin/orvalis");
    // The text ends without a line break, and the last line must still be read.
    QTest::newRow("program alone") << head + "Exec=/usr/bin/orvalis"
                                   << "/usr/bin/orvalis";
    QTest::newRow("blanks around the equals sign") << head + "Exec = /usr/bin/orvalis\t/dde %F\n"
                                                   << QStringLiteral("/usr/bin/orvalis");
    // The carriage return belongs to the line end; kept, it would become the last character of the
    // path.
    QTest::newRow("CR LF lines") << QByteArray("[Desktop Entry]\r\nExec=/usr/bin/orvalis\r\n")
                                 << QStringLiteral("/usr/bin/orvalis");
    QTest::newRow("quoted with a blank") << head + "Exec=\"/opt/my tools/orvalis\" /dde %F\n"
                                         << QStringLiteral("/opt/my tools/orvalis");
    // Two layers of escaping are undone, first that of the value and then that of the quotes. In
    // the file, four backslashes become two and then one; the two before the dollar sign become
    // one, which then only protects the dollar.
    QTest::newRow("escapes inside quotes")
        << head + "Exec=\"/opt/\\\\$x/a\\\\\\\\b/or\\\\\"v\" %F\n"
        << QStringLiteral("/opt/$x/a\\b/or\"v");
    // The value escape turns into a blank before the quotes are read, so the blank is inside them
    // and does not end the program.
    QTest::newRow("blank as a value escape") << head + "Exec=\"/opt/a\\sb/orvalis\"\n"
                                             << QStringLiteral("/opt/a b/orvalis");
    // A percent sign starts a field code, so a literal one is written doubled and read back as
    // one.
    QTest::newRow("literal percent") << head + "Exec=/opt/100%%/orvalis %F\n"
                                     << QStringLiteral("/opt/100%/orvalis");
    // The name comes back as written; looking it up on PATH is not part of reading the line.
    QTest::newRow("relative name") << head + "Exec=orvalis /dde %F\n" << QStringLiteral("orvalis");
    // Only the main group counts. An action's Exec line starts that action and says nothing about
    // the entry's own program.
    QTest::newRow("only in an action")
        << QByteArray("[Desktop Entry]\nName=x\n\n"
                      "[Desktop Action Print]\nExec=/usr/bin/orvalis\n")
        << QString();
    QTest::newRow("localized key is another key") << head + "Exec[de]=/usr/bin/orvalis\n"
                                                  << QString();
    QTest::newRow("commented out") << head + "#Exec=/usr/bin/orvalis\n" << QString();
    // A malformed line gives an empty result, not the part that could be read before the error.
    QTest::newRow("quote not closed") << head + "Exec=\"/usr/bin/orvalis /dde %F\n" << QString();
    QTest::newRow("field code as the program") << head + "Exec=%F\n" << QString();
    QTest::newRow("empty value") << head + "Exec=\n" << QString();
    QTest::newRow("no main group") << QByteArray("Exec=/usr/bin/orvalis\n") << QString();
}

void TestDesktopEntry::execProgramIsReadAsTheDesktopReadsIt()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, program);

    QCOMPARE(AfxDesktopEntryProgram(entry), program);
}

void TestDesktopEntry::writtenEntryReadsBackItsProgram_data()
{
    QTest::addColumn<QString>("program");

    QTest::newRow("plain") << QStringLiteral("/usr/bin/orvalis");
    QTest::newRow("blank") << QStringLiteral("/home/a b/orvalis");
    // Blanks after the equals sign are skipped on reading, so this one survives only if the writer
    // protects it.
    QTest::newRow("leading blank") << QStringLiteral(" /x/orvalis");
    // The %F here is part of the path. Unless its percent sign is doubled on writing, it would
    // read back as a field code.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/or%Fvalis");
    QTest::newRow("reserved") << QStringLiteral("/opt/a&b;c|d/orvalis");
    QTest::newRow("quote, dollar, backquote") << QStringLiteral("/opt/$x/`y`/or\"v");
    QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/orvalis");
    // A raw line break would end the Exec line in the middle of the path, so it has to be written
    // as an escape.
    QTest::newRow("line break") << QStringLiteral("/opt/a\nb/orvalis");
    QTest::newRow("non-ASCII") << QStringLiteral("/home/jürgen/orvalis");
}

void TestDesktopEntry::writtenEntryReadsBackItsProgram()
{
    QFETCH(QString, program);

    // The path goes through the writer and back through the reader, so the test holds the two to
    // each other and not to one exact spelling of the line.
    const DesktopEntryFields fields =
        AfxProgramDesktopEntry(program, QStringLiteral("orvalis"), QStringLiteral("text/x-java"));
    QCOMPARE(AfxDesktopEntryProgram(AfxDesktopEntryText(fields)), program);
}

void TestDesktopEntry::writtenEntryPassesTheDesktopsChecker()
{
    const QString checker = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (checker.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    // The blank and the dollar sign make the writer use its quoting, which puts that form before
    // the checker as well.
    const DesktopEntryFields fields =
        AfxProgramDesktopEntry(QStringLiteral("/home/a b/$x/orvalis"),
                               QStringLiteral("orvalis.document"), QStringLiteral("text/x-java"));
    const QString path = m_sandbox->path(QStringLiteral("orvalis.document.desktop"));
    QVERIFY(writeBytes(path, AfxDesktopEntryText(fields)));

    QProcess process;
    process.start(checker, {path});
    QVERIFY(process.waitForFinished(60000));
    // Both streams are collected because an exit code of 0 alone is not enough: a warning or hint
    // must also fail the test, and its text is then shown as the reason.
    const QByteArray messages = process.readAllStandardOutput() + process.readAllStandardError();
    QVERIFY2(process.exitCode() == 0 && messages.trimmed().isEmpty(), messages.constData());
}

void TestDesktopEntry::ownEntryIsTheOneTheDesktopTakes_data()
{
    QTest::addColumn<QStringList>("entries"); // folders below the sandbox, in the order written
    QTest::addColumn<QList<QByteArray>>("execs");
    QTest::addColumn<QString>("found"); // folder of the entry found, or empty

    const QString system = QStringLiteral("system/share");
    const QString user = QStringLiteral("data");
    // The rows are built before init has made the sandbox, so its path is not known yet. The test
    // puts it in place of @PREFIX@.
    const QByteArray ours = "@PREFIX@/bin/orvalis /dde %F";
    QTest::newRow("in the system folder")
        << QStringList{system} << QList<QByteArray>{ours} << system;
    QTest::newRow("in the user's folder") << QStringList{user} << QList<QByteArray>{ours} << user;
    QTest::newRow("quoted program")
        << QStringList{system} << QList<QByteArray>{"\"@PREFIX@/bin/orvalis\" /dde %F"} << system;
    // The link has another path but leads to the same file, and that is what makes the entry ours.
    QTest::newRow("through a link to the program")
        << QStringList{system} << QList<QByteArray>{"@PREFIX@/link/orvalis /dde %F"} << system;
    QTest::newRow("relative name on PATH")
        << QStringList{system} << QList<QByteArray>{"orvalis /dde %F"} << system;
    // The same file name in another folder is a different program, so the entry does not count.
    QTest::newRow("another copy of the program")
        << QStringList{system} << QList<QByteArray>{"/usr/bin/orvalis /dde %F"} << QString();
    // The user's folder comes before the system's and both entries have the same id. The desktop
    // would take the user's, so the search must not go on to the matching entry behind it.
    QTest::newRow("user's entry for another copy hides ours")
        << QStringList{system, user} << QList<QByteArray>{ours, "/usr/bin/orvalis %F"} << QString();
    QTest::newRow("no entry") << QStringList() << QList<QByteArray>() << QString();
}

void TestDesktopEntry::ownEntryIsTheOneTheDesktopTakes()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<QByteArray>, execs);
    QFETCH(QString, found);

    const QByteArray prefix = m_sandbox->path(QStringLiteral("prefix")).toUtf8();
    QVERIFY(QDir().mkpath(m_sandbox->path(QStringLiteral("prefix/link"))));
    QVERIFY(QFile::link(program(), m_sandbox->path(QStringLiteral("prefix/link/orvalis"))));
    // The sandbox's bin folder comes first, so the bare name orvalis resolves to the program
    // written in init even where another is installed in /usr/bin.
    qputenv("PATH", prefix + "/bin:/usr/bin:/bin");
    // The two lists run in parallel: execs[i] is the command for the entry in folder entries[i],
    // so a row needs as many of one as of the other.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QByteArray exec = execs[i];
        exec.replace("@PREFIX@", prefix);
        QVERIFY(writeBytes(m_sandbox->path(entries[i] + "/applications/orvalis.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Orvalis\nExec=" + exec + "\n"));
    }

    const QString expected =
        found.isEmpty() ? QString() : m_sandbox->path(found + "/applications/orvalis.desktop");
    QCOMPARE(AfxFindOwnDesktopEntry(QStringLiteral("orvalis.desktop"), program()), expected);
    // This call is given only the program and answers with the entry's file name, without its
    // folder.
    QCOMPARE(AfxInstalledDesktopFileName(program()),
             found.isEmpty() ? QString() : QStringLiteral("orvalis.desktop"));
}

// A named pipe would block a reader for good; a folder has nothing to read.
void TestDesktopEntry::entryThatIsNotAFileIsPassedOver()
{
    const QString userApps = m_sandbox->path(QStringLiteral("data/applications"));
    QVERIFY(QDir().mkpath(userApps));
    // The pipe lies in the user's folder, which is searched first, and the directory of the same
    // name in the system folder, so the search meets both.
    QCOMPARE(::mkfifo(QFile::encodeName(userApps + "/orvalis.desktop").constData(), 0600), 0);
    QVERIFY(QDir().mkpath(
        m_sandbox->path(QStringLiteral("system/share/applications/orvalis.desktop"))));

    QCOMPARE(AfxFindOwnDesktopEntry(QStringLiteral("orvalis.desktop"), program()), QString());
    // This id leads out of the applications folder, to data/orvalis.desktop, and must give an
    // empty result too.
    QCOMPARE(AfxFindOwnDesktopEntry(QStringLiteral("../orvalis.desktop"), program()), QString());
}

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
