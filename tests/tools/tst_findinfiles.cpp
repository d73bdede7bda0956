// Find in Files: the places a search finds in one file's bytes (lines as the editor numbers
// them, columns in characters); the walk through a folder, which reads only regular files no
// larger than the editor opens, so a FIFO, a link to one, a link back up and a huge file can
// neither hang nor swamp it; stopping it; and the whole command in the workbench, whose hits
// in the Build output pane lead to their lines.

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "tools/BuildOutputPane.h"
#include "tools/DialogDriver.h"
#include "tools/FileSearch.h"
#include "tools/FindInFiles.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Sci = QsciScintillaBase;

// Gives each hit as "line:column", in the order the search reported it. Repeats are kept, so a hit
// reported twice makes the comparison fail.
QStringList places(const QList<CFileSearch::Hit>& hits)
{
    QStringList list;
    for (const CFileSearch::Hit& hit : hits)
        list << QStringLiteral("%1:%2").arg(hit.line).arg(hit.column);
    return list;
}

// Gives the files that were hit, relative to the folder. Sorting makes the result independent of
// the order in which the walk meets them. Since a file with several hits is listed once, a test
// that cares about the number of hits has to check it separately.
QStringList names(const QList<CFileSearch::Hit>& hits, const QString& folder)
{
    QStringList list;
    for (const CFileSearch::Hit& hit : hits)
        list << QDir(folder).relativeFilePath(hit.path);
    list.removeDuplicates();
    list.sort();
    return list;
}

// A folder with every kind of thing a search has to pass by.
struct Tree {
    // Deletes the whole tree when the Tree is destroyed. The tests declare the Tree before the
    // Workbench, so the workbench goes first and its open files outlive it.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Stops at the first step that fails and returns false, so callers need only one check. The
    // folders come first because the files are written into them. Apart from C.java, each regular
    // file holds "count", so one that is wrongly searched shows up as an extra hit. Huge.java is
    // six bytes over the limit: "count\n" and then kMaxFileSize more. Nothing ever writes to the
    // FIFO, so a plain blocking open of it for reading would never return.
    bool make()
    {
        return dir.isValid() && QDir(dir.path()).mkpath("sub/deeper") &&
               QDir(dir.path()).mkpath(".hidden") &&
               Workbench::writeFile(path("A.java"), "class A {\n    int count;\n}\n") &&
               Workbench::writeFile(path("sub/B.java"), "// count\r\n") &&
               Workbench::writeFile(path("sub/deeper/C.java"), "no match here\n") &&
               Workbench::writeFile(path("notes.txt"), "count\n") &&
               Workbench::writeFile(path(".hidden/D.java"), "count\n") &&
               Workbench::writeFile(path("Huge.java"),
                                    "count\n" + QByteArray(CFileSearch::kMaxFileSize, 'x')) &&
               ::mkfifo(QFile::encodeName(path("Fifo.java")).constData(), 0600) == 0 &&
               QFile::link(path("Fifo.java"), path("sub/LinkToFifo.java")) &&
               QFile::link(dir.path(), path("sub/loop"));
    }
};

} // namespace

class TestFindInFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hitsInOneFile_data();
    void hitsInOneFile();
    void patternsAndBadExpressions();
    void walkReadsOnlyRegularFilesOfTheirSize();
    void aStopEndsTheWalk();
    void hitsInThePaneLeadToTheirLines();
    void dialogStartsInTheActiveFilesFolder();
    void browseChoosesTheFolder();

private:
    // Made anew in init() for each test and for each data row, so queued answers and recorded
    // messages do not carry over.
    ScriptedUi* m_ui = nullptr;
    // The interface that was installed before the test, kept so that cleanup() can put it back.
    CUserInterface* m_previous = nullptr;
};

void TestFindInFiles::init()
{
    m_ui = new ScriptedUi;
    m_previous = AfxSetUserInterface(m_ui);
}

void TestFindInFiles::cleanup()
{
    // The old interface goes back first, so the installed one is never an object already deleted.
    AfxSetUserInterface(m_previous);
    delete m_ui;
}

void TestFindInFiles::hitsInOneFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("case ignored") << QByteArray("Count\ncount;\n") << "count" << false << false
                                  << QStringList{"1:1", "2:1"};
    QTest::newRow("case matched") << QByteArray("Count\ncount;\n") << "count" << false << true
                                  << QStringList{"2:1"};
    // The double space puts the third hit at column 6, not 5.
    QTest::newRow("every hit of a line")
        << QByteArray("a a  a") << "a" << false << true << QStringList{"1:1", "1:3", "1:6"};
    QTest::newRow("CR LF, lone CR and LF end lines")
        << QByteArray("x\r\nx\rx\nx") << "x" << false << true
        << QStringList{"1:1", "2:1", "3:1", "4:1"};
    // A tab, a two-byte letter, a three-byte sign and a space come before the key: four
    // characters, so column 5. Counted in bytes it would be column 8, and a tab widened to a tab
    // stop would give yet another number.
    QTest::newRow("columns count characters")
        << QByteArray("\t\xc3\xa4\xe2\x82\xac key") << "key" << false << true << QStringList{"1:5"};
    // 0xE9 would begin a three-byte UTF-8 sequence, but the "t" and the space after it cannot
    // continue one. Each such byte counts as one character, so four characters come before the
    // key.
    QTest::newRow("a byte that is not UTF-8 is one character")
        << QByteArray("\xe9t\xe9 key") << "key" << false << true << QStringList{"1:5"};
    QTest::newRow("regular expression") << QByteArray("int a1;\nint b22;\n") << "[a-z]\\d+;" << true
                                        << true << QStringList{"1:5", "2:5"};
    QTest::newRow("regular expression without case")
        << QByteArray("Foo\nfoo\n") << "^F" << true << false << QStringList{"1:1", "2:1"};
    // x* matches nothing before a, before b and at the end of the line, then once more on the
    // empty line after the last line end. The search has to step on after an empty match, or it
    // would stay at column 1 for good.
    QTest::newRow("an empty match is found once a place")
        << QByteArray("ab\n") << "x*" << true << true << QStringList{"1:1", "1:2", "1:3", "2:1"};
}

void TestFindInFiles::hitsInOneFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, regex);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, expected);
    // Folder and patterns can stay empty, because SearchBytes is handed the bytes and the path
    // directly.
    const CFileSearch search({text, regex, matchCase, QString(), QString(), {}});
    QString error;
    QVERIFY(search.IsValid(&error));
    // The last argument limits the number of hits; 100 is far above what any row expects. The path
    // is only the name the hits carry, and no such file has to exist.
    const QList<CFileSearch::Hit> hits = search.SearchBytes("/f/A.java", bytes, 100);
    QCOMPARE(places(hits), expected);
    for (const CFileSearch::Hit& hit : hits)
        QCOMPARE(hit.path, QStringLiteral("/f/A.java"));
}

void TestFindInFiles::patternsAndBadExpressions()
{
    QCOMPARE(CFileSearch::Patterns("*.java"), QStringList{"*.java"});
    // Semicolons, commas and runs of spaces all separate patterns, and no empty pattern comes out
    // between them.
    QCOMPARE(CFileSearch::Patterns(" *.java; *.html,*.txt  *.md"),
             (QStringList{"*.java", "*.html", "*.txt", "*.md"}));
    QCOMPARE(CFileSearch::Patterns(""), QStringList{"*"});
    QString error;
    QVERIFY(!CFileSearch({"(unclosed", true, false, "/", "*", {}}).IsValid(&error));
    QVERIFY(!error.isEmpty());
    // Emptied so that the next check sees what IsValid does with an empty search text: it refuses
    // it but gives no message, unlike a bad expression.
    error.clear();
    QVERIFY(!CFileSearch({"", false, false, "/", "*", {}}).IsValid(&error));
    QVERIFY(error.isEmpty());
    // The same text is valid here because it is searched literally, where a bracket has no special
    // meaning.
    QVERIFY(CFileSearch({"(unclosed", false, false, "/", "*", {}}).IsValid(&error));
    // A line of a megabyte shows as its beginning only.
    const QList<CFileSearch::Hit> hits =
        CFileSearch({"k", false, true, "/", "*", {}}).SearchBytes("/f", QByteArray(5000, 'k'), 1);
    // Each of the 5000 characters matches, so the limit of 1 is what ends the search.
    QCOMPARE(hits.size(), 1);
    // This holds only while kMaxLineText is no more than the 5000 characters of the line.
    QCOMPARE(hits.front().text.size(), CFileSearch::kMaxLineText);
}

void TestFindInFiles::walkReadsOnlyRegularFilesOfTheirSize()
{
    Tree tree;
    QVERIFY(tree.make());
    QByteArray bytes;
    QVERIFY(CFileSearch::ReadRegularFile(tree.path("A.java"), &bytes));
    QCOMPARE(bytes, QByteArray("class A {\n    int count;\n}\n"));
    // A refusal has to come without waiting for a writer, or the test would hang here.
    QVERIFY(!CFileSearch::ReadRegularFile(tree.path("Fifo.java"), &bytes));
    QVERIFY(!CFileSearch::ReadRegularFile(tree.path("sub/LinkToFifo.java"), &bytes));
    QVERIFY(!CFileSearch::ReadRegularFile(tree.path("Huge.java"), &bytes));
    QVERIFY(!CFileSearch::ReadRegularFile(tree.path("sub"), &bytes));

    const CFileSearch search({"count", false, true, tree.dir.path(), "*.java", {}});
    std::atomic<bool> stop(false);
    QList<CFileSearch::Hit> hits;
    const CFileSearch::Summary summary =
        search.Run(stop, [&](const QList<CFileSearch::Hit>& batch) { hits += batch; });
    QCOMPARE(names(hits, tree.dir.path()), (QStringList{"A.java", "sub/B.java"}));
    // names() drops repeats, so the count is what would reveal a file searched twice.
    QCOMPARE(places(hits).size(), 2);
    QCOMPARE(summary.hits, 2);
    QCOMPARE(summary.files, 3);    // A, B and C; nothing twice through the link back up
    QVERIFY(summary.skipped >= 1); // the huge file at least
    QVERIFY(!summary.stopped);
}

void TestFindInFiles::aStopEndsTheWalk()
{
    QTemporaryDir dir;
    // Every file holds 400 matching lines, so the hit count tells how many files were read.
    for (int i = 0; i < 20; ++i)
        QVERIFY(Workbench::writeFile(dir.filePath(QStringLiteral("F%1.java").arg(i)),
                                     QByteArray(400, '\n').replace("\n", "hit\n")));
    const CFileSearch search({"hit", false, true, dir.path(), "*.java", {}});
    // Already set before the run, so not even the first file may be read.
    std::atomic<bool> stop(true);
    int batches = 0;
    CFileSearch::Summary summary =
        search.Run(stop, [&](const QList<CFileSearch::Hit>&) { ++batches; });
    QVERIFY(summary.stopped);
    QCOMPARE(summary.files, 0);
    QCOMPARE(batches, 0);
    // Stopped from the first batch on: the rest of the files are not read.
    stop = false;
    summary = search.Run(stop, [&](const QList<CFileSearch::Hit>&) { stop = true; });
    QVERIFY(summary.stopped);
    // The file under way is still counted in full, with all its 400 hits; the stop takes effect
    // before the next one.
    QCOMPARE(summary.files, 1);
    QCOMPARE(summary.hits, 400);
}

void TestFindInFiles::hitsInThePaneLeadToTheirLines()
{
    Tree tree;
    QVERIFY(tree.make());
    Workbench wb;
    CFindInFiles& find = wb.frame()->FindInFiles();
    // Connected before Start, so that the end of the search cannot be missed.
    QSignalSpy finished(&find, &CFindInFiles::finished);
    find.Start({"count", false, true, tree.dir.path(), "*.java", {}});
    QVERIFY(finished.wait(10000));
    QVERIFY(!find.IsRunning());
    CBuildOutputPane* pane = wb.frame()->BuildOutputPane();
    QVERIFY(pane && pane->isVisible());
    // Sorted because the order in which the walk visits the files is not part of what is tested.
    // In A.java four spaces and "int " come before the match, eight characters, hence column 9.
    QStringList lines = pane->GetText().split(u'\n');
    lines.sort();
    // The indent is left out of the text; the column still counts it.
    QCOMPARE(lines, (QStringList{"A.java:2:9: int count;", "sub/B.java:1:4: // count"}));
    QVERIFY(pane->GetSummary().startsWith(QStringLiteral("2 matches in 3 files searched.")));
    QCOMPARE(pane->GetMessageCount(), 2);
    QVERIFY(!wb.frame()->IsCommandEnabled(ID_EDIT_STOPFINDINFILES));

    // F4 goes to each hit in turn, in its file at its line and column.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(wb.frame()->TranslateAccelerator(QKeyCombination(Qt::Key_F4)));
        // Asks the pane which hit is current, so the loop does not depend on which file was found
        // first.
        const QString path = pane->GetMessagePath(pane->GetCurrentMessage());
        const CCompilerMessages::Message& message = pane->GetMessage(pane->GetCurrentMessage());
        CMDIChildWnd* active = wb.activeWindow();
        QVERIFY(active);
        QCOMPARE(active->GetActiveDocument()->GetPathName(), QFileInfo(path).canonicalFilePath());
        QsciScintilla& edit = dynamic_cast<CEditView*>(active->GetActiveView())->GetEditCtrl();
        const long caret = edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
        // Scintilla numbers lines from 0, messages from 1.
        QCOMPARE(edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, caret) + 1, long(message.line));
        const long line = edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
        const long start = edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        // Scintilla positions are byte offsets, so the match is looked up in the line's UTF-8
        // bytes.
        const QByteArray text = edit.text(int(line)).toUtf8();
        QCOMPARE(caret - start, long(text.indexOf("count")));
        // The column counts characters and the caret offset bytes; they agree here because both
        // lines are plain ASCII. For A.java the offset is 8 and the column 9.
        QCOMPARE(long(message.column), caret - start + 1);
    }
    QCOMPARE(wb.documents().size(), size_t(2));
}

void TestFindInFiles::dialogStartsInTheActiveFilesFolder()
{
    Tree tree;
    QVERIFY(tree.make());
    Workbench wb;
    CDocument* doc = wb.open(tree.path("sub/B.java"));
    QVERIFY(doc);
    // An open document is searched as the user sees it, unsaved changes and all.
    Workbench::type(doc, "count here\n");
    QString folderShown;
    QString patternShown;
    // Queued before the command is sent, because the dialog is modal: this runs while the command
    // is still waiting for it to close.
    m_ui->modalAnswers.enqueue([&](QDialog* window) {
        folderShown = DialogDriver::text(window, IDC_FIF_FOLDER);
        patternShown = DialogDriver::text(window, IDC_FIF_PATTERN);
        DialogDriver::type(window, IDC_FIF_TEXT, "count");
        DialogDriver::click(window, IDOK);
        return window->result();
    });
    QSignalSpy finished(&wb.frame()->FindInFiles(), &CFindInFiles::finished);
    // Ctrl+Shift+F reaches the command from the frame's own table.
    QVERIFY(wb.frame()->TranslateAccelerator(
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F)));
    QCOMPARE(folderShown, QFileInfo(tree.path("sub")).canonicalFilePath());
    QCOMPARE(patternShown, QStringLiteral("*.java"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(wb.frame()->BuildOutputPane()->GetText(),
             QStringLiteral("B.java:1:1: count here\nB.java:2:4: // count"));
    QVERIFY(wb.frame()->BuildOutputPane()->GetSummary().startsWith(
        QStringLiteral("2 matches in 2 files searched.")));

    // A folder that is not there is refused in the dialog, which stays open.
    m_ui->modalAnswers.enqueue([&](QDialog* window) {
        // The field already holds the active file's folder, so it is emptied before typing.
        DialogDriver::clear(window, IDC_FIF_FOLDER);
        DialogDriver::type(window, IDC_FIF_FOLDER, tree.path("missing"));
        DialogDriver::click(window, IDOK);
        // Result 0 means that OK did not end the dialog. It is read before Cancel, which does.
        const bool open = window->result() == 0;
        DialogDriver::click(window, IDCANCEL);
        return open ? 1 : 0;
    });
    wb.frame()->SendCommand(ID_EDIT_FINDINFILES);
    // The list covers the whole test, so this also shows that the first dialog raised no message.
    QCOMPARE(m_ui->messages.size(), 1);
    QVERIFY(m_ui->messages.front().text.contains(QStringLiteral("is not a folder")));
}

void TestFindInFiles::browseChoosesTheFolder()
{
    Tree tree;
    QVERIFY(tree.make());
    Workbench wb;
    QString folderShown;
    // One answer for each click on Browse; the empty string stands for Cancel.
    m_ui->folderAnswers << tree.path("sub/deeper") << QString();
    m_ui->modalAnswers.enqueue([&](QDialog* window) {
        DialogDriver::clear(window, IDC_FIF_FOLDER);
        DialogDriver::type(window, IDC_FIF_FOLDER, tree.path("sub"));
        DialogDriver::click(window, IDC_FIF_BROWSE);
        folderShown = DialogDriver::text(window, IDC_FIF_FOLDER);
        // Cancel in the chooser leaves the field as it was.
        DialogDriver::click(window, IDC_FIF_BROWSE);
        DialogDriver::click(window, IDCANCEL);
        return window->result();
    });
    wb.frame()->SendCommand(ID_EDIT_FINDINFILES);
    // The chooser is opened at the folder in the field, so the second request starts from the
    // first answer.
    QCOMPARE(m_ui->folderRequests, (QStringList{tree.path("sub"), tree.path("sub/deeper")}));
    QCOMPARE(folderShown, tree.path("sub/deeper"));
    QVERIFY(!wb.frame()->FindInFiles().IsRunning());
    // Cancelling the dialog starts no search, so no output pane has been made.
    QVERIFY(!wb.frame()->BuildOutputPane());
}

QTEST_MAIN(TestFindInFiles)
#include "tst_findinfiles.moc"
