// Output that comes while its program runs. The pane takes in only what is new, and shows
// exactly what it would show for the whole output at once, however the output is cut into
// pieces: the same lines, cut and marked, the same messages and summary. And F9's run of a
// program that prints far more than the pane keeps: its output arrives whole up to the bounds
// and in order, and the event loop goes on turning while it is read.

#include "editor/Workbench.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"
#include "tools/BuildAndRun.h"
#include "tools/BuildOutputPane.h"
#include "tools/OutputLines.h"
#include "tools/ToolLog.h"
#include "tools/ToolOutput.h"
#include "tools/TwoErrors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

using Mode = CBuildOutputPane::Mode;

// What a pane shows, in the terms a person sees and F4 goes by.
struct Shown {
    QString summary;
    QString text;
    QStringList messages; // first line, file, line and column of each
    QList<int> underlined;

    bool operator==(const Shown&) const = default;
};

char* toString(const Shown& shown)
{
    return QTest::toString(QStringLiteral("summary '%1', %2 characters, messages %3, links %4")
                               .arg(shown.summary)
                               .arg(shown.text.size())
                               .arg(shown.messages.join(u' '))
                               .arg(shown.underlined.size()));
}

Shown shownBy(const CBuildOutputPane& pane)
{
    Shown shown{pane.GetSummary(), pane.GetText(), {}, {}};
    for (int i = 0; i < pane.GetMessageCount(); ++i) {
        const CCompilerMessages::Message& message = pane.GetMessage(i);
        shown.messages << QStringLiteral("%1:%2:%3:%4")
                              .arg(message.firstLine)
                              .arg(pane.GetMessagePath(i))
                              .arg(message.line)
                              .arg(message.column);
    }
    const QTextDocument* document = pane.GetOutputView()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::NextCharacter);
        if (cursor.charFormat().fontUnderline())
            shown.underlined << block.blockNumber();
    }
    return shown;
}

CToolOutput outputOf(const QString& folder, const QByteArray& bytes, bool cut, quint64 stream)
{
    CToolOutput output;
    output.m_bRan = true;
    output.m_strFolder = folder;
    output.m_bytes = bytes;
    output.m_bCut = cut;
    output.m_nStream = stream;
    return output;
}

// 64 bytes each, numbered from 0.
QByteArray floodLines(int count)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * 64);
    for (int i = 0; i < count; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(8, '0');
        bytes += "flood line " + number + ' ' + QByteArray(43, '.') + '\n';
    }
    return bytes;
}

bool writeExecutable(const QString& path, const QByteArray& text)
{
    return Workbench::writeFile(path, text) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool waitUntil(const std::function<bool()>& done, int msecs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > msecs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

class TestOutputFlood : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void outputInPiecesShowsWhatTheWholeShows_data();
    void outputInPiecesShowsWhatTheWholeShows();
    void theMessageGoneToStaysWhileMoreComes();
    void anotherOutputIsShownAnew();
    void aFloodArrivesInOrderUpToTheBoundsWhileTheLoopTurns();

private:
    QTemporaryDir m_dir;
};

void TestOutputFlood::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(Workbench::writeFile(m_dir.filePath(QStringLiteral("Two.java")), kTwoErrorsSource));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("p")));
    QVERIFY(Workbench::writeFile(m_dir.filePath(QStringLiteral("p/T.java")), "package p;\n"));
    // The interpreter runs attached to its log only, as it does without a display.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
}

void TestOutputFlood::outputInPiecesShowsWhatTheWholeShows_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QList<int>>("pieces");

    const QByteArray trace = "Exception in thread \"main\" java.lang.RuntimeException: boom\r\n"
                             "\tat p.T.f(T.java:7)\r\n"
                             "\tat p.T.main(T.java:3)\r\n"
                             "\tat java.base/java.lang.Thread.run(Thread.java:833)\r\n";
    const QByteArray warnings = "Two.java:3: warning: [deprecation] old() is deprecated\n"
                                "        old();\n"
                                "        ^\n"
                                "warning: [options] bootstrap class path not set\n"
                                "error: file not found: Gone.java\n"
                                "Usage: javac <options> <source files>\n";
    QByteArray longLines;
    for (int i = 0; i < 3; ++i)
        longLines += "long " + QByteArray::number(i) + ' ' + QByteArray(70000, 'x') + "\xc3\xa9\n";
    longLines += "Two.java:4: error: after the long lines\n\tfoo();\n\t^\n";
    QByteArray many;
    for (int i = 0; i < 17000; ++i)
        many += "Two.java:" + QByteArray::number(1 + i % 4) + ": error: e\n  x\n   ^\n";

    const QList<int> small{1, 2, 3, 5, 8, 13, 64, 100000};
    QTest::newRow("javac's errors") << kTwoErrors << int(Mode::Build) << false << small;
    QTest::newRow("warnings and unplaced lines") << warnings << int(Mode::Build) << false << small;
    QTest::newRow("a stack trace, CR LF") << trace << int(Mode::Run) << false << small;
    QTest::newRow("the last line without its line feed")
        << kTwoErrors + "Two.java:4: error: half" << int(Mode::Build) << false << small;
    QTest::newRow("a blank line first") << "\n\n" + trace << int(Mode::Run) << false << small;
    QTest::newRow("the log cut") << kTwoErrors + "Two.java:3: err" << int(Mode::Build) << true
                                 << small;
    QTest::newRow("lines longer than the pane keeps")
        << longLines << int(Mode::Run) << false << QList<int>{1000, 65536, 70001, 300000};
    QTest::newRow("more lines than the pane keeps")
        << many << int(Mode::Build) << false << QList<int>{4096, 100000, 1000000};
}

void TestOutputFlood::outputInPiecesShowsWhatTheWholeShows()
{
    QFETCH(QByteArray, output);
    QFETCH(int, mode);
    QFETCH(bool, cut);
    QFETCH(QList<int>, pieces);
    CBuildOutputPane whole(nullptr);
    QVERIFY(whole.ShowOutput(outputOf(m_dir.path(), output, cut, 0), Mode(mode)));
    const Shown expected = shownBy(whole);
    QVERIFY(!expected.text.isEmpty());
    quint64 stream = 0;
    for (const int piece : pieces) {
        CBuildOutputPane pane(nullptr);
        // What was there before is replaced by the first piece of another output.
        pane.ShowOutput(outputOf(m_dir.path(), kTwoErrors, false, 0), Mode::Build);
        ++stream;
        // Output grows by whatever the pipe gave; the cut is known only at its end.
        for (qsizetype size = 0;; size = std::min(size + piece, output.size())) {
            const bool last = size == output.size();
            pane.ShowOutput(outputOf(m_dir.path(), output.left(size), last && cut, stream),
                            Mode(mode));
            if (last)
                break;
        }
        QCOMPARE(shownBy(pane), expected);
        // Shown again with nothing more, nothing changes.
        pane.ShowOutput(outputOf(m_dir.path(), output, cut, stream), Mode(mode));
        QCOMPARE(shownBy(pane), expected);
    }
}

void TestOutputFlood::theMessageGoneToStaysWhileMoreComes()
{
    CBuildOutputPane pane(nullptr);
    const QByteArray first = kTwoErrors.left(kTwoErrors.indexOf("2 errors"));
    pane.ShowOutput(outputOf(m_dir.path(), first, false, 7), Mode::Build);
    QCOMPARE(pane.GetMessageCount(), 2);
    pane.GoToMessage(1);
    QPlainTextEdit* text = pane.GetOutputView();
    const int scrolled = text->verticalScrollBar()->value();
    pane.ShowOutput(outputOf(m_dir.path(), first + first + "4 errors\n", false, 7), Mode::Build);
    QCOMPARE(pane.GetMessageCount(), 4);
    QCOMPARE(pane.GetSummary(), QStringLiteral("4 errors."));
    QCOMPARE(pane.GetCurrentMessage(), 1);
    QCOMPARE(text->extraSelections().size(), 1);
    QCOMPARE(text->extraSelections().first().cursor.blockNumber(), 3);
    QCOMPARE(text->verticalScrollBar()->value(), scrolled);
    pane.NextMessage();
    QCOMPARE(pane.GetCurrentMessage(), 2);
}

void TestOutputFlood::anotherOutputIsShownAnew()
{
    CBuildOutputPane pane(nullptr);
    pane.ShowOutput(outputOf(m_dir.path(), kTwoErrors, false, 1), Mode::Build);
    pane.GoToMessage(1);
    // The same numbers for another kind of output, and another number for the same bytes
    // grown: both are output of their own, shown from their start.
    const QByteArray trace = "\tat p.T.main(T.java:3)\n";
    pane.ShowOutput(outputOf(m_dir.path(), kTwoErrors + trace, false, 1), Mode::Run);
    QCOMPARE(pane.GetSummary(), AfxLoadString(IDS_RUN_OUTPUT));
    QCOMPARE(pane.GetCurrentMessage(), -1);
    QCOMPARE(pane.GetMessageCount(), 3);
    pane.ShowOutput(outputOf(m_dir.path(), trace, false, 2), Mode::Run);
    QCOMPARE(pane.GetText(), QString::fromUtf8(trace.chopped(1)));
    QCOMPARE(pane.GetMessageCount(), 1);
}

void TestOutputFlood::aFloodArrivesInOrderUpToTheBoundsWhileTheLoopTurns()
{
    // A JDK whose javac compiles anything and whose java prints 12.8 MB at once, says so, and
    // ends when it is let go.
    const QString jdk = m_dir.filePath(QStringLiteral("jdk"));
    const QString printed = m_dir.filePath(QStringLiteral("printed"));
    const QString letGo = m_dir.filePath(QStringLiteral("let-go"));
    const QString floodFile = m_dir.filePath(QStringLiteral("flood.txt"));
    const QByteArray flood = floodLines(200000);
    QVERIFY(QDir().mkpath(jdk + QStringLiteral("/bin")));
    QVERIFY(Workbench::writeFile(floodFile, flood));
    QVERIFY(writeExecutable(jdk + QStringLiteral("/bin/javac"), "#!/bin/sh\nexit 0\n"));
    QVERIFY(writeExecutable(jdk + QStringLiteral("/bin/java"),
                            "#!/bin/sh\ncat '" + QFile::encodeName(floodFile) + "'\n: > '" +
                                QFile::encodeName(printed) + "'\nwhile [ ! -e '" +
                                QFile::encodeName(letGo) + "' ]; do sleep 0.05; done\n"));
    const QString source = m_dir.filePath(QStringLiteral("Flood.java"));
    const QByteArray text = "public class Flood {\n    public static void main(String[] a) {}\n}\n";
    QVERIFY(Workbench::writeFile(source, text));

    CBuildAndRun run;
    CBuildOutputPane pane(nullptr);
    QList<qsizetype> reads;
    connect(&run, &CBuildAndRun::OutputChanged, &pane, [&] {
        pane.ShowOutput(run.Output(), run.IsBuildOutput() ? Mode::Build : Mode::Run);
        reads << run.Output().m_bytes.size();
    });
    CBuildAndRun::Request request;
    request.strJavaHome = jdk;
    request.strSourceFile = source;
    request.source = text;
    request.root = CSourceRoot::Find(source, text);
    request.settings.m_bWarmCompiler = false;
    run.Start(request);
    QVERIFY(waitUntil([&] { return run.GetPhase() == CBuildAndRun::Phase::Running; }, 60000));
    // All of it is in the log before the workbench reads on.
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(printed) && timer.elapsed() < 60000)
        QThread::msleep(10);
    QVERIFY(QFileInfo::exists(printed));

    // A timer of the event loop, as a key press or a paint would be served.
    QList<qsizetype> seenByTicks;
    QTimer tick;
    tick.setInterval(0);
    connect(&tick, &QTimer::timeout, [&] { seenByTicks << run.Output().m_bytes.size(); });
    tick.start();
    QVERIFY(waitUntil([&] { return run.Output().m_bCut; }, 60000));
    tick.stop();
    QVERIFY(Workbench::writeFile(letGo, QByteArray()));
    QVERIFY(run.WaitForIdle(60000));

    // The loop turned while the output was still arriving: between pieces, not once at the end.
    QVERIFY(std::any_of(seenByTicks.begin(), seenByTicks.end(),
                        [](qsizetype size) { return size > 0 && size < CToolLog::kMaxBytes; }));
    QVERIFY(reads.size() > 2);
    QVERIFY(std::is_sorted(reads.begin(), reads.end()));
    // The head of the output, whole and in order, then the pane's line for what was left out.
    QCOMPARE(run.Output().m_bytes.size(), CToolLog::kMaxBytes);
    QVERIFY(run.Output().m_bytes == flood.left(CToolLog::kMaxBytes));
    QVERIFY(run.Output().m_bCut);
    // Of those, the lines that the pane keeps.
    QCOMPARE(pane.GetOutputView()->document()->blockCount(), 50001);
    QCOMPARE(pane.GetText(), QString::fromLatin1(flood.left(50000 * 64 - 1)) + u'\n' +
                                 AfxLoadString(IDS_OUTPUT_CUT));
}

QTEST_MAIN(TestOutputFlood)
#include "tst_outputflood.moc"
