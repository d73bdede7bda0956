// The in-process benchmarks: the workbench's own code driven directly, each figure against the
// least the same work takes with a bare QScintilla control or the plain system calls, in the same
// round. Usage: orvalis-bench-core WORKDIR RESULTS.CSV [ROUNDS]

#include "../BenchTable.h"
#include "../RawSave.h"

#include "app/MainFrame.h"
#include "app/OrvalisApp.h"
#include "platform/documents/DocManager.h"
#include "platform/documents/Document.h"
#include "platform/editing/EditView.h"
#include "platform/editing/TextSearch.h"
#include "res/resource.h"
#include "tools/BuildAndRun.h"
#include "tools/BuildOutputPane.h"
#include "tools/ToolOutput.h"
#include "tools/WarmCompiler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <Qsci/qsciscintilla.h>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <functional>
#include <xcb/xcb.h>

using namespace bench;

namespace {

// Filled from the command line in main() and only read by the figures. One round gives each side
// one sample, and an odd count such as 7 makes the median a time that was really measured instead
// of the mean of two.
struct Setup {
    QString dir;
    std::string csv;
    int rounds = 7;
};

// Wall-clock time of one call, so 2,500,000 ns come back as 2.5. The work returns nothing: a
// result needed afterwards has to leave through a captured reference, as doc and printed do below.
double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Objects given to deleteLater() are not destroyed by processEvents() here, as no exec() loop is
// running, so their delete events are sent by hand. Without that, closed views would pile up from
// round to round.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The flags are cleared before the close, so that documents edited by a figure no longer count as
// modified when CloseAllDocuments() reaches them.
void closeAll(COrvalisApp& app)
{
    for (CDocument* doc : app.GetDocManager()->GetDocuments())
        doc->SetModifiedFlag(false);
    app.CloseAllDocuments(false);
    settle();
}

// Exactly size bytes: whole lines of 31 bytes, then a filler. For 1,000,000 that is 32,258 lines
// (999,998 bytes) and two 'x'. Each full line holds "value" once, which sets the number of matches
// in replaceAll().
QByteArray sourceText(qsizetype size)
{
    const QByteArray line("    int value = counter + 42;\r\n");
    QByteArray text = line.repeated(size / line.size());
    return text + QByteArray(size - text.size(), 'x');
}

// True only if the file opened and took every byte; a failed write() returns -1, which never
// equals the size.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Emptying the undo buffer keeps the load from being an undo step, and the caret goes back to the
// start because adding text leaves it at the end. The control has no parent, so the caller has to
// delete it.
QsciScintilla* bareControl(const QByteArray& bytes)
{
    auto* edit = new QsciScintilla;
    edit->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, uintptr_t(bytes.size()), bytes.constData());
    edit->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    return edit;
}

// Each side has its own file with the same bytes, so neither side's save replaces the file the
// other one loads.
void loadAndSave(COrvalisApp& app, const Setup& s)
{
    const QString fileO = s.dir + "/core-o.java";
    const QString fileB = s.dir + "/core-b.java";
    const QByteArray text = sourceText(1'000'000);
    writeFile(fileO, text);
    writeFile(fileB, text);
    std::vector<double> loadO, loadB, saveO, saveB;
    for (int round = 0; round < s.rounds; ++round) {
        CDocument* doc = nullptr;
        loadO.push_back(timeMs([&] {
            doc = app.OpenDocumentFile(fileO);
            // The pending events run inside the timing on both sides, so that the work the opening
            // has queued, such as the first paint, belongs to the figure.
            QCoreApplication::processEvents();
        }));
        loadB.push_back(timeMs([&] {
            QFile file(fileB);
            file.open(QIODevice::ReadOnly);
            QsciScintilla* edit = bareControl(file.readAll());
            edit->show();
            QCoreApplication::processEvents();
            delete edit;
        }));
        // Without a document there is nothing to save or close. The save vectors may end up
        // shorter than the load vectors, which report() allows because it takes the median of each
        // on its own.
        if (!doc)
            continue;
        saveO.push_back(timeMs([&] { doc->OnSaveDocument(fileO); }));
        saveB.push_back(timeMs([&] { saveRaw(fileB, text); }));
        // Closing makes the next round open the file anew, and settling here keeps the clean-up
        // out of the next timing.
        doc->OnCloseDocument();
        settle();
    }
    report(s.csv.c_str(), "load_1mb", "ms", loadO, loadB);
    report(s.csv.c_str(), "save_inproc_1mb", "ms", saveO, saveB);
}

// Null when the document does not open or its first view is not a CEditView; callers then skip
// their figure. A file already at the path is overwritten.
CEditView* viewWith(COrvalisApp& app, const QString& path, const QByteArray& text)
{
    writeFile(path, text);
    CDocument* doc = app.OpenDocumentFile(path);
    return doc ? dynamic_cast<CEditView*>(doc->GetFirstView()) : nullptr;
}

// Both sides run the workbench's own replacement here; the baseline is the same text in a view
// whose limit is not in the way.
void replaceAll(COrvalisApp& app, const Setup& s)
{
    // Near the limit, with far more matches than there is room for longer replacements.
    const QByteArray text = sourceText(1'040'000);
    CEditView* atLimit = viewWith(app, s.dir + "/replace-limit.java", text);
    CEditView* plain = viewWith(app, s.dir + "/replace-plain.java", text);
    if (!atLimit || !plain)
        return;
    // "amount" is one byte longer than "value", so replacing all 33,548 matches takes the text
    // from 1,040,000 to 1,073,548 bytes.
    plain->SetLimitText(2 * CEditView::kMaxText);
    std::vector<double> replaceO, replaceB, undoO, undoB;
    for (int round = 0; round < s.rounds; ++round) {
        // Pairs each view with its own sample vectors, so that one loop body measures both sides
        // in the same way.
        for (auto [view, replace, undo] :
             {std::tuple(atLimit, &replaceO, &undoO), std::tuple(plain, &replaceB, &undoB)}) {
            QsciScintilla& edit = view->GetEditCtrl();
            replace->push_back(timeMs([&] { AfxReplaceAll(&edit, "value", "amount", true); }));
            // A figure of its own and also the reset for the next round, which needs "value" back
            // in the text. This relies on the replacement being a single undo step.
            undo->push_back(timeMs([&] { edit.undo(); }));
        }
    }
    report(s.csv.c_str(), "replace_all_limit", "ms", replaceO, replaceB);
    report(s.csv.c_str(), "undo_replace_all_limit", "ms", undoO, undoB);
    closeAll(app);
}

// A Java-like text of `size` bytes, many short lines, in which `word` comes twice in each of
// `blocks` blocks, once in a comment and once in code, the blocks spread over the whole text,
// the first near its start and the last near its end.
QByteArray javaLikeText(qsizetype size, const QByteArray& word, int blocks)
{
    const QByteArray block = "    /** Adds the next " + word +
                             " to the sum. */\r\n"
                             "    int next(int step) {\r\n"
                             "        int " +
                             word +
                             " = counter + step;\r\n"
                             "        // the sum grows by the step\r\n"
                             "        return counter += step;\r\n"
                             "    }\r\n";
    const QByteArray filler("    private static final String NAME = \"counter\";\r\n");
    const qsizetype room = size - 2 * qsizetype(sizeof "class Sums {\r\n");
    const qsizetype fillers = (room - blocks * block.size()) / filler.size();
    QByteArray text = "class Sums {\r\n";
    for (int i = 0, placed = 0; i < blocks; ++i) {
        text += block;
        const qsizetype due = fillers * (i + 1) / blocks;
        for (; placed < due; ++placed)
            text += filler;
    }
    text += "}\r\n";
    return text + QByteArray(size - text.size(), ' ');
}

// Painted, with what the paint itself asked for afterwards.
void toScreen(QWidget* viewport)
{
    viewport->repaint();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Replace All as a plain QScintilla program makes it: the control's own search from the end of
// each match, then the text from the first match to the end of the last put in as one change.
int plainReplaceAll(QsciScintilla* edit, const QByteArray& find, const QByteArray& replace)
{
    using Sci = QsciScintillaBase;
    const long length = edit->SendScintilla(Sci::SCI_GETLENGTH);
    edit->SendScintilla(Sci::SCI_SETSEARCHFLAGS, 0L);
    std::vector<std::pair<long, long>> matches;
    for (long from = 0;;) {
        edit->SendScintilla(Sci::SCI_SETTARGETSTART, from);
        edit->SendScintilla(Sci::SCI_SETTARGETEND, length);
        const long start =
            edit->SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(find.size()), find.constData());
        if (start < 0)
            break;
        from = edit->SendScintilla(Sci::SCI_GETTARGETEND);
        matches.emplace_back(start, from);
    }
    if (matches.empty())
        return 0;
    const auto* text =
        reinterpret_cast<const char*>(edit->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    QByteArray span;
    long copied = matches.front().first;
    for (const auto& [start, end] : matches) {
        span.append(text + copied, start - copied).append(replace);
        copied = end;
    }
    edit->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    edit->SendScintilla(Sci::SCI_SETTARGETSTART, matches.front().first);
    edit->SendScintilla(Sci::SCI_SETTARGETEND, matches.back().second);
    edit->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(span.size()), span.constData());
    edit->SendScintilla(Sci::SCI_ENDUNDOACTION);
    edit->SendScintilla(Sci::SCI_GOTOPOS, edit->SendScintilla(Sci::SCI_GETTARGETEND));
    return int(matches.size());
}

// Replace All of a word with 2,328 matches in a megabyte of short lines, without matching case
// (as the dialog opens), to the repaint that shows the last match: the workbench's view against
// a bare control, no lexer, no margins and no notices of ours, making the plain replacement.
void replaceAllScreen(COrvalisApp& app, const Setup& s)
{
    const QByteArray text = javaLikeText(1'000'000, "total", 2328 / 2);
    CEditView* view = viewWith(app, s.dir + "/replace-screen.java", text);
    if (!view)
        return;
    QsciScintilla& edit = view->GetEditCtrl();
    QsciScintilla* bare = bareControl(text);
    bare->resize(edit.size());
    bare->show();
    std::vector<double> o, b;
    int countO = 0;
    int countB = 0;
    for (int round = 0; round < s.rounds; ++round) {
        for (QsciScintilla* control : {static_cast<QsciScintilla*>(&edit), bare}) {
            control->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
            toScreen(control->viewport());
        }
        o.push_back(timeMs([&] {
            countO = AfxReplaceAll(&edit, "total", "amount", false);
            toScreen(edit.viewport());
        }));
        b.push_back(timeMs([&] {
            countB = plainReplaceAll(bare, "total", "amount");
            toScreen(bare->viewport());
        }));
        if (countO != 2328 || countB != 2328)
            std::fprintf(stderr, "replace_all_screen: %d and %d replacements\n", countO, countB);
        edit.undo();
        bare->undo();
    }
    delete bare;
    report(s.csv.c_str(), "replace_all_screen", "ms", o, b);
    closeAll(app);
}

// The only match stands behind 1,000,000 other bytes, so a search from the start has to pass over
// the whole text.
void find(COrvalisApp& app, const Setup& s)
{
    const QByteArray text = sourceText(1'000'000) + "needle";
    CEditView* view = viewWith(app, s.dir + "/find.java", text);
    if (!view)
        return;
    QsciScintilla* bare = bareControl(text);
    std::vector<double> o, b;
    for (int round = 0; round < s.rounds; ++round) {
        QsciScintilla& edit = view->GetEditCtrl();
        // The search of the round before has left the caret at the match. Both controls go back to
        // the start, outside the timing, or the next search would begin at the end of the text.
        edit.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
        o.push_back(timeMs([&] { AfxFindText(&edit, "needle", true, true); }));
        bare->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
        b.push_back(timeMs([&] { bare->findFirst("needle", false, true, false, false); }));
    }
    delete bare;
    report(s.csv.c_str(), "find_1mb", "ms", o, b);
    closeAll(app);
}

// The requests that reach the X server meanwhile, from the sequence numbers of two requests of
// our own around the work.
int xRequests(const std::function<void()>& work)
{
    // The interface is null when Qt runs on another platform than X11; -1 then stands for no
    // count.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return -1;
    // Only the sequence number is wanted. The reply is discarded so that it does not stay queued
    // in the connection.
    const xcb_get_input_focus_cookie_t before = xcb_get_input_focus(connection);
    xcb_discard_reply(connection, before.sequence);
    work();
    const xcb_get_input_focus_cookie_t after = xcb_get_input_focus(connection);
    xcb_discard_reply(connection, after.sequence);
    // With 100 before and 104 after, the work sent 101 to 103: 104 - 100 - 1 = 3. The subtraction
    // is unsigned, so it also holds when the numbers wrap around.
    return int(after.sequence - before.sequence) - 1;
}

void idleTick(COrvalisApp& app, const Setup& s)
{
    CEditView* view = viewWith(app, s.dir + "/idle.java", sourceText(100'000));
    if (!view)
        return;
    CMDIFrameWnd* frame = app.m_pMainWnd;
    // What the opening has left pending is handled first, so that it does not fall into the first
    // ticks.
    settle();
    // One tick is short, so a sample is the mean of 200: 2 ms for the loop gives 0.01 ms a tick.
    constexpr int kTicks = 200;
    std::vector<double> ticks, requests;
    for (int round = 0; round < s.rounds; ++round) {
        ticks.push_back(timeMs([&] {
                            for (int i = 0; i < kTicks; ++i)
                                frame->OnIdle();
                        }) /
                        kTicks);
        // Counted on a separate tick, so that the two marker requests do not add to the time
        // above.
        requests.push_back(xRequests([&] { frame->OnIdle(); }));
    }
    report(s.csv.c_str(), "idle_tick", "ms", ticks, {});
    report(s.csv.c_str(), "idle_tick_x_requests", "count", requests, {});
    closeAll(app);
}

// Hello.java in a folder of its own, and the request F9 makes for it; false without a JDK.
bool helloRequest(COrvalisApp& app, const Setup& s, CBuildAndRun::Request* request)
{
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    const QString jdk = frame ? frame->m_strJavaHome : QString();
    const QString folder = s.dir + "/f9";
    if (!QFileInfo(jdk + "/bin/javac").isExecutable() || !QDir().mkpath(folder) ||
        !writeFile(folder + "/Hello.java", "public class Hello {\n    public static void "
                                           "main(String[] a) {\n        System.out.println("
                                           "\"hello, world\");\n    }\n}\n"))
        return false;
    request->strJavaHome = jdk;
    request->strSourceFile = folder + "/Hello.java";
    // No source text: the run is timed below, outside a console.
    request->root = CSourceRoot::Find(request->strSourceFile, QByteArray());
    return true;
}

bool printsHello(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput().startsWith("hello, world");
}

// F9 to the program's output: the compile as Build and Run does it, then the class run by java.
bool f9ToOutput(CBuildAndRun& build, const CBuildAndRun::Request& request)
{
    build.Start(request);
    build.WaitForIdle(120000);
    return !build.CompileFailed() &&
           printsHello(request.root.root, request.strJavaHome + "/bin/java",
                       {"-classpath", request.root.root, "Hello"});
}

// What every build costs without the server: javac then java in one shell.
bool plainJavacAndJava(const CBuildAndRun::Request& request)
{
    return printsHello(request.root.root, "/bin/sh",
                       {"-c", "\"$0/bin/javac\" Hello.java && \"$0/bin/java\" -classpath . Hello",
                        request.strJavaHome});
}

// A later F9 on Hello.java to the program's output, through the warm server, against javac then
// java in one shell. The console window of a real run is left out of both: it is the same
// terminal start either way.
void f9HelloWarm(COrvalisApp& app, const Setup& s)
{
    CBuildAndRun::Request request;
    if (!helloRequest(app, s, &request))
        return;
    CBuildAndRun build;
    // The first F9 starts the server; the figure is for the ones after it.
    build.Start(request);
    build.WaitForIdle(120000);
    if (!build.WarmCompiler()->ServerPid()) {
        std::fprintf(stderr, "f9_hello_warm: no warm compiler\n");
        return;
    }
    std::vector<double> o, b;
    for (int round = 0; round < s.rounds; ++round) {
        bool printed = false;
        o.push_back(timeMs([&] { printed = f9ToOutput(build, request); }));
        bool printedB = false;
        b.push_back(timeMs([&] { printedB = plainJavacAndJava(request); }));
        if (!printed || !printedB)
            std::fprintf(stderr, "f9_hello_warm: a round printed no hello\n");
    }
    report(s.csv.c_str(), "f9_hello_warm", "ms", o, b);
}

// The first F9 after the workbench starts, which also starts the warm server: each round has a
// Build and Run of its own, as a new workbench has, ended with its server after the round.
void f9HelloCold(COrvalisApp& app, const Setup& s)
{
    CBuildAndRun::Request request;
    if (!helloRequest(app, s, &request))
        return;
    std::vector<double> o, b;
    for (int round = 0; round < s.rounds; ++round) {
        bool printed = false;
        {
            CBuildAndRun build;
            o.push_back(timeMs([&] { printed = f9ToOutput(build, request); }));
            if (round == 0 && !build.WarmCompiler()->ServerPid())
                std::fprintf(stderr, "f9_hello_cold: no warm compiler\n");
        }
        bool printedB = false;
        b.push_back(timeMs([&] { printedB = plainJavacAndJava(request); }));
        if (!printed || !printedB)
            std::fprintf(stderr, "f9_hello_cold: a round printed no hello\n");
    }
    report(s.csv.c_str(), "f9_hello_cold", "ms", o, b);
}

// javac's output for a file with that many errors, each the three lines javac prints for a
// statement it cannot read: the place, the source line, the caret. The file exists, so every
// error is a message the pane marks and F4 reaches.
CToolOutput javacErrors(const QString& folder, int count)
{
    QByteArray source = "class Errors {\n    void f() {\n";
    QByteArray output;
    for (int i = 0; i < count; ++i) {
        const QByteArray statement = "        x" + QByteArray::number(i) + ";";
        source += statement + '\n';
        output += "Errors.java:" + QByteArray::number(i + 3) + ": error: not a statement\n" +
                  statement + "\n        ^\n";
    }
    output += QByteArray::number(count) + " errors\n";
    writeFile(folder + "/Errors.java", source + "    }\n}\n");
    CToolOutput result;
    result.m_bRan = true;
    result.m_strFolder = folder;
    result.m_bytes = output;
    return result;
}

// A Build's output handed to the hidden pane, to the pane shown and painted: what follows the
// end of the tool's run. No baseline: the goal is absolute.
void paneErrors(COrvalisApp& app, const Setup& s, int count, const char* figure)
{
    auto* pane =
        qobject_cast<CBuildOutputPane*>(app.m_pMainWnd->EnsureControlBar(IDW_BUILD_OUTPUT));
    const QString folder = s.dir + "/pane";
    if (!pane || !QDir().mkpath(folder))
        return;
    const CToolOutput output = javacErrors(folder, count);
    std::vector<double> o;
    for (int round = 0; round < s.rounds; ++round) {
        pane->hide();
        settle();
        o.push_back(timeMs([&] {
            pane->ShowOutput(output, CBuildOutputPane::Mode::Build);
            pane->show();
            QCoreApplication::processEvents();
        }));
        if (pane->GetMessageCount() != count)
            std::fprintf(stderr, "%s: %d messages\n", figure, pane->GetMessageCount());
    }
    report(s.csv.c_str(), figure, "ms", o, {});
    pane->hide();
    settle();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: orvalis-bench-core WORKDIR RESULTS.CSV [ROUNDS]\n");
        return 2;
    }
    Setup s{args[1], args[2].toStdString()};
    if (args.size() > 3)
        s.rounds = std::max(1, args[3].toInt());
    COrvalisApp app;
    if (!app.InitInstance())
        return 1;
    settle();
    // BENCH_CORE_FIGURE=NAME runs only the part of the run that measures that figure.
    const QByteArray only = qgetenv("BENCH_CORE_FIGURE");
    const auto wanted = [&only](std::initializer_list<const char*> figures) {
        return only.isEmpty() ||
               std::any_of(figures.begin(), figures.end(),
                           [&only](const char* figure) { return only == figure; });
    };
    if (wanted({"load_1mb", "save_inproc_1mb"}))
        loadAndSave(app, s);
    if (wanted({"replace_all_limit", "undo_replace_all_limit"}))
        replaceAll(app, s);
    if (wanted({"replace_all_screen"}))
        replaceAllScreen(app, s);
    if (wanted({"find_1mb"}))
        find(app, s);
    if (wanted({"idle_tick", "idle_tick_x_requests"}))
        idleTick(app, s);
    if (wanted({"pane_1k_errors"}))
        paneErrors(app, s, 1000, "pane_1k_errors");
    if (wanted({"pane_10k_errors"}))
        paneErrors(app, s, 10000, "pane_10k_errors");
    if (wanted({"f9_hello_warm"}))
        f9HelloWarm(app, s);
    if (wanted({"f9_hello_cold"}))
        f9HelloCold(app, s);
    closeAll(app);
    delete app.m_pMainWnd;
    app.m_pMainWnd = nullptr;
    return 0;
}
