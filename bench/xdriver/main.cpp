// The whole-process benchmarks: the workbench and the baseline window started, fed a file and
// typed into on one X display, round after round, each figure measured on both sides in the
// same round. Usage: orvalis-bench-x ORVALIS BASELINE CLIENT WORKDIR RESULTS.CSV [ROUNDS]

#include "../BenchTable.h"
#include "XSession.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace bench;

namespace {

// The limit for windows, titles and saves to show up; the keys have their own below.
constexpr double kTimeoutMs = 20000;
// The bare control takes seconds for a key in a one-line megabyte, longer on a loaded machine.
constexpr double kKeyTimeoutMs = 60000;

// main() fills the paths by position, so their order here has to match that of the command line.
struct Setup {
    std::string orvalis, baseline, client, dir, csv;
    int rounds = 7;
};

pid_t spawn(const std::vector<std::string>& args, const char* path = nullptr)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (path)
        setenv("PATH", path, 1);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Each launch keeps its unsaved text in a state folder of its own: the rows end their
    // programs with SIGTERM after typing, and a later launch would otherwise offer that text
    // back in a message box instead of showing its window.
    const char* tmp = std::getenv("TMPDIR");
    std::string state = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvalis-bench-state-XXXXXX";
    if (mkdtemp(state.data()))
        setenv("XDG_STATE_HOME", state.c_str(), 1);
    // What the programs print is not part of the figures.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
}

// A launcher and what it starts, in a process group of their own that stopGroup ends together.
pid_t spawnGroup(const std::vector<std::string>& args, const std::string& classPath)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    setenv("CLASSPATH", classPath.c_str(), 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

void stopGroup(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    bool reaped = false;
    for (int i = 0; i < 200; ++i) {
        reaped = reaped || waitpid(pid, nullptr, WNOHANG) == pid;
        // The launcher may end before what it started; the group is gone when both have.
        if (reaped && kill(-pid, 0) != 0)
            return;
        sleepMs(10);
    }
    kill(-pid, SIGKILL);
    if (!reaped)
        waitpid(pid, nullptr, 0);
}

// Gives the program about two seconds (200 waits of 10 ms) to end by itself, then kills it. Both
// ways collect the exit status, so no zombie is left.
void stop(pid_t pid)
{
    // kill() would take 0 as the whole process group and -1 as every process it may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleepMs(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The kernel gives the peak in kB and atof() stops at the unit, so "VmHWM: 204800 kB" becomes 200.
// It has to be read while the process is there; otherwise the result is 0.
double peakRssMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

std::string baseName(const std::string& path)
{
    // Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole name is
    // returned.
    return path.substr(path.find_last_of('/') + 1);
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

// Java-like lines up to the size, or one line of that size.
std::string sourceText(size_t size, bool oneLine)
{
    const std::string line =
        oneLine ? "int value = counter + 42; " : "    int value = counter + 42;\r\n";
    std::string text;
    text.reserve(size);
    // Whole pieces as long as they fit, then 'x' up to the exact size. 1,048,575 bytes are 33,825
    // lines of 31 with nothing left over; 1,000,000 bytes in one line are 38,461 pieces of 26 and
    // 14 fillers.
    while (text.size() + line.size() <= size)
        text += line;
    text.append(size - text.size(), 'x');
    return text;
}

// Words of varied letters and lengths with some punctuation, from a fixed seed: text in which
// hardly a run of words repeats, as in prose or encoded data.
std::string variedText(size_t size)
{
    std::string text;
    text.reserve(size);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const char* const marks = ",.;:!?-()";
    while (text.size() < size) {
        const uint32_t length = 1 + next() % 11;
        for (uint32_t i = 0; i < length; ++i)
            text += char((next() % 7 == 0 ? 'A' : 'a') + next() % 26);
        if (next() % 8 == 0)
            text += marks[next() % 9];
        text += ' ';
    }
    text.resize(size);
    return text;
}

// One line of `size` bytes that is a line comment from its third byte to its end.
std::string commentLine(size_t size)
{
    return "//" + variedText(size - 2);
}

// One line of `size` bytes that is a statement with one long string literal.
std::string stringLine(size_t size)
{
    const std::string head = "String s = \"";
    const std::string tail = "\";";
    return head + variedText(size - head.size() - tail.size()) + tail;
}

// The measuring functions return -1 on a timeout. Such a value is left out so that it does not
// pull the median down, and the two sides may then have different numbers of samples.
void add(std::vector<double>& samples, double value)
{
    if (value >= 0)
        samples.push_back(value);
    else
        std::fprintf(stderr, "bench: a sample timed out\n");
}

// The time is taken before the program is stopped, so its ending does not count. The window has to
// belong to the spawned process itself, as it is found by pid.
double launchToMap(XSession& x, const std::vector<std::string>& args)
{
    x.drain();
    const double start = nowMs();
    const pid_t pid = spawn(args);
    const double shown = x.waitMapped(pid, kTimeoutMs) ? nowMs() - start : -1;
    stop(pid);
    return shown;
}

// Exec with the file to its title; the peak RSS goes to rss once the program has settled.
double launchToTitle(XSession& x, const std::vector<std::string>& args, const std::string& file,
                     double& rss)
{
    x.drain();
    const double start = nowMs();
    const pid_t pid = spawn(args);
    const Window window = x.waitTitle(pid, baseName(file), kTimeoutMs);
    const double shown = window ? nowMs() - start : -1;
    // The window is given time to finish painting, so that the memory this takes is in the peak.
    if (window)
        x.waitQuiet(window, 300, 3000);
    // Has to come before stop(), since the entry in /proc goes with the process.
    rss = peakRssMb(pid);
    stop(pid);
    return shown;
}

// A launch takes some 30 ms, and from one to the next the bare window's varies by a fifth on a
// shared machine, more than the goals leave: these figures take three times the rounds.
constexpr int kLaunchRoundsPerRound = 3;

void startupAndOpen(XSession& x, const Setup& s, const std::string& file)
{
    std::vector<double> startO, startB, openO, openB, rssO, rssB;
    for (int round = 0; round < s.rounds * kLaunchRoundsPerRound; ++round) {
        add(startO, launchToMap(x, {s.orvalis}));
        add(startB, launchToMap(x, {s.baseline}));
        double rss = 0;
        add(openO, launchToTitle(x, {s.orvalis, "/dde", file}, file, rss));
        rssO.push_back(rss);
        add(openB, launchToTitle(x, {s.baseline, file}, file, rss));
        rssB.push_back(rss);
    }
    report(s.csv.c_str(), "startup", "ms", startO, startB);
    report(s.csv.c_str(), "open_1mb", "ms", openO, openB);
    report(s.csv.c_str(), "rss_1mb", "MB", rssO, rssB);
}

// The file has to show up in the title of the running workbench, not in a window of the process
// just started. That process only delivers the request and ends by itself, so it is waited for and
// not killed.
double handOver(XSession& x, pid_t running, const std::vector<std::string>& args,
                const std::string& file)
{
    x.drain();
    const double start = nowMs();
    const pid_t pid = spawn(args);
    const double shown = x.waitTitle(running, baseName(file), kTimeoutMs) ? nowMs() - start : -1;
    waitpid(pid, nullptr, 0);
    return shown;
}

void handover(XSession& x, const Setup& s, const std::string& text)
{
    const pid_t running = spawn({s.orvalis});
    const Window window = x.waitMapped(running, kTimeoutMs);
    std::vector<double> o, b;
    for (int round = 0; window && round < s.rounds; ++round) {
        // A new name each round, such as handover-o3.java: a title that already held the name
        // would match at once and give a time near zero.
        const std::string fileO = s.dir + "/handover-o" + std::to_string(round) + ".java";
        const std::string fileB = s.dir + "/handover-b" + std::to_string(round) + ".java";
        writeFile(fileO, text);
        writeFile(fileB, text);
        add(o, handOver(x, running, {s.orvalis, "/dde", fileO}, fileO));
        // Lets the workbench finish with this file, so that its work does not run into the next
        // measurement.
        x.waitQuiet(window, 200, 3000);
        add(b, handOver(x, running, {s.client, "/dde", fileB}, fileB));
        x.waitQuiet(window, 200, 3000);
    }
    stop(running);
    report(s.csv.c_str(), "handover_1mb", "ms", o, b);
}

// A window of 0 means that the file never showed up in a title; the pid is kept all the same so
// that typing() can stop the program.
struct Side {
    pid_t pid = 0;
    Window window = 0;
};

Side openSide(XSession& x, const std::vector<std::string>& args, const std::string& file, int left)
{
    Side side;
    side.pid = spawn(args);
    side.window = x.waitTitle(side.pid, baseName(file), kTimeoutMs);
    if (!side.window)
        return side;
    // The callers pass 0 and 640 as left, so the two windows stand side by side and neither covers
    // the other, which could hold back or cause repaints.
    x.place(side.window, left, 0, 640, 1000);
    x.waitQuiet(side.window, 300, 5000);
    x.focus(side.window);
    sleepMs(200);
    // Ctrl+End puts the caret behind the text. Waiting for quiet afterwards keeps the first
    // display of the end out of the first key's time.
    x.key("End", true);
    x.waitQuiet(side.window, 300, 20000);
    return side;
}

// The backspace takes the letter out again, so each round types into the same text. The waits in
// between keep one key's repaint from being counted for the next.
double typeOnce(XSession& x, const Side& side)
{
    x.focus(side.window);
    x.waitQuiet(side.window, 200, 5000);
    const double shown = x.keyToScreen(side.window, "a", kKeyTimeoutMs);
    x.waitQuiet(side.window, 200, kKeyTimeoutMs);
    x.key("BackSpace");
    x.waitQuiet(side.window, 200, kKeyTimeoutMs);
    return shown;
}

double saveOnce(XSession& x, const Side& side, const std::string& file)
{
    x.focus(side.window);
    // A letter is typed first so that the document has a change to save; the backspace at the end
    // removes it again.
    x.key("a");
    x.waitQuiet(side.window, 200, 20000);
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const std::string dir = file.substr(0, file.find_last_of('/'));
    // Watched before the key is sent, so the save cannot finish unseen. The folder is watched and
    // not the file, because a rename puts another file in its place; the close covers a save that
    // writes directly.
    inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    const double start = nowMs();
    x.key("s", true);
    double saved = -1;
    alignas(inotify_event) char buffer[4096];
    while (saved < 0 && nowMs() - start < kTimeoutMs) {
        pollfd ready{fd, POLLIN, 0};
        // Wakes at least every 100 ms to check the time limit. The descriptor does not block, so
        // read() with nothing there gives -1 and the inner loop is passed over.
        poll(&ready, 1, 100);
        const ssize_t got = read(fd, buffer, sizeof buffer);
        for (ssize_t at = 0; got > 0 && at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A temporary file beside the target raises events in the same folder too; comparing
            // the name leaves them out.
            if (event->len && baseName(file) == event->name)
                saved = nowMs() - start;
            // Records vary in length: len is the size of the padded name that follows the fixed
            // part.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    close(fd);
    x.key("BackSpace");
    x.waitQuiet(side.window, 200, 20000);
    return saved;
}

void typing(XSession& x, const Setup& s, const char* figure, const std::string& text, bool save)
{
    const std::string fileO = s.dir + "/" + figure + "-o.java";
    const std::string fileB = s.dir + "/" + figure + "-b.java";
    writeFile(fileO, text);
    writeFile(fileB, text);
    const Side o = openSide(x, {s.orvalis, "/dde", fileO}, fileO, 0);
    const Side b = openSide(x, {s.baseline, fileB}, fileB, 640);
    std::vector<double> keyO, keyB, saveO, saveB;
    for (int round = 0; o.window && b.window && round < s.rounds; ++round) {
        add(keyO, typeOnce(x, o));
        add(keyB, typeOnce(x, b));
        if (save) {
            add(saveO, saveOnce(x, o, fileO));
            add(saveB, saveOnce(x, b, fileB));
        }
    }
    stop(o.pid);
    stop(b.pid);
    report(s.csv.c_str(), figure, "ms", keyO, keyB);
    if (save)
        report(s.csv.c_str(), "save_1mb", "ms", saveO, saveB);
}

#if defined(BENCH_JDK_HOME) && defined(BENCH_JAVA_JAR)
// The colour that BenchApplet and BenchFrame fill themselves with.
constexpr unsigned long kPaintedRgb = 0x129a5e;

// From the fork of the interpreter's one command line to the window showing the colour.
double launchToPaint(XSession& x, const std::vector<std::string>& args, const std::string& title)
{
    x.drain();
    const double start = nowMs();
    const pid_t pid = spawnGroup(args, BENCH_JAVA_JAR);
    const double shown = x.waitPainted(title, kPaintedRgb, kTimeoutMs) ? nowMs() - start : -1;
    stopGroup(pid);
    return shown;
}

// Test Applet's path: a script line naming the JDK's appletviewer.exe, which the interpreter
// runs as our viewer jar with that JDK's java; the floor is a plain AWT frame run by the same
// interpreter with the same java. Both find their classes on CLASSPATH, as the script sets it.
void appletStart(XSession& x, const Setup& s)
{
    const std::string bin = s.orvalis.substr(0, s.orvalis.find_last_of('/'));
    const std::string cmd = bin + "/orvalis-cmd";
    const std::string page = s.dir + "/AppletStart.html";
    writeFile(page, "<html><body>\r\n<applet code=\"BenchApplet.class\" width=\"200\" "
                    "height=\"120\"></applet>\r\n</body></html>\r\n");
    const std::string jdkBin = std::string(BENCH_JDK_HOME) + "/bin/";
    std::vector<double> o, b;
    for (int round = 0; round < s.rounds; ++round) {
        add(o, launchToPaint(x, {cmd, "/c", jdkBin + "appletviewer.exe \"" + page + "\""},
                             "Applet Viewer: BenchApplet"));
        add(b, launchToPaint(x, {cmd, "/c", jdkBin + "java.exe BenchFrame"}, "Bench Frame"));
    }
    report(s.csv.c_str(), "applet_start", "ms", o, b);
}
#endif
// The processor time all threads of a process have used, in ms: the run time the scheduler
// counts in nanoseconds for each thread (/proc/PID/task/TID/schedstat). The utime and stime of
// /proc/PID/stat count in ticks of 10 ms, as coarse as the whole figure.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    double ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double runNs = 0;
        if (stat >> runNs)
            ns += runNs;
    }
    closedir(dir);
    return ns / 1e6;
}

// The processor time a program with the focus uses in 10 s in which nothing happens but its
// own timers and the caret's blink.
double idleCpu(XSession& x, const Side& side)
{
    x.focus(side.window);
    // The caret blinks twice a second, so the window is never quiet for long.
    x.waitQuiet(side.window, 300, 3000);
    sleepMs(1000);
    const double before = cpuMs(side.pid);
    sleepMs(10000);
    const double after = cpuMs(side.pid);
    return before < 0 || after < 0 ? -1 : after - before;
}

void idle(XSession& x, const Setup& s, const std::string& text)
{
    const std::string fileO = s.dir + "/idle-o.java";
    const std::string fileB = s.dir + "/idle-b.java";
    writeFile(fileO, text);
    writeFile(fileB, text);
    const Side o = openSide(x, {s.orvalis, "/dde", fileO}, fileO, 0);
    const Side b = openSide(x, {s.baseline, fileB}, fileB, 640);
    std::vector<double> cpuO, cpuB;
    for (int round = 0; o.window && b.window && round < s.rounds; ++round) {
        add(cpuO, idleCpu(x, o));
        add(cpuB, idleCpu(x, b));
    }
    stop(o.pid);
    stop(b.pid);
    report(s.csv.c_str(), "idle_cpu_10s", "ms", cpuO, cpuB);
}

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

bool waitForFile(const std::string& path, double timeoutMs)
{
    const double deadline = nowMs() + timeoutMs;
    while (!exists(path)) {
        if (nowMs() > deadline)
            return false;
        sleepMs(5);
    }
    return true;
}

// A program that says when it starts, prints 100 MB in lines of 100 bytes, and says when it has.
std::string floodSource(const std::string& dir)
{
    return "import java.io.*;\n"
           "public class Flood {\n"
           "    public static void main(String[] args) throws IOException {\n"
           "        new File(\"" +
           dir +
           "/started\").createNewFile();\n"
           "        OutputStream out = new BufferedOutputStream(\n"
           "            new FileOutputStream(FileDescriptor.out), 1 << 16);\n"
           "        byte[] line = (\"flood \" + \"x\".repeat(93) + \"\\n\").getBytes();\n"
           "        for (int i = 0; i < 1_000_000; ++i)\n"
           "            out.write(line);\n"
           "        out.flush();\n"
           "        new File(\"" +
           dir +
           "/done\").createNewFile();\n"
           "    }\n"
           "}\n";
}

// Keys typed into the editor for that long, a letter at the start of its first line and the
// Backspace that takes it back, each timed to its repaint there (the pane below repaints on its
// own meanwhile, so only the editor's rows count): the slowest of them. A key that waits for
// a turn of the event loop that is busy with output shows here.
double slowestKey(XSession& x, Window window, double ms)
{
    double slowest = -1;
    const double end = nowMs() + ms;
    // Each letter is taken back before the time is up, so the file is as it was after.
    for (bool letter = true; !letter || nowMs() < end; letter = !letter) {
        const double shown =
            x.keyToScreenIn(window, letter ? "a" : "BackSpace", 0, 400, kKeyTimeoutMs);
        if (shown < 0)
            return -1;
        slowest = std::max(slowest, shown);
        sleepMs(30);
    }
    return slowest;
}

// While F9's program prints 100 MB, from its start on for two seconds, against the same keys
// with nothing running. The workbench runs with no terminal emulator on its PATH, so the
// program's console is its log alone, as without a display: what is measured is the workbench,
// not a terminal drawing 100 MB.
void floodKey(XSession& x, const Setup& s)
{
    const std::string dir = s.dir + "/flood";
    mkdir(dir.c_str(), 0700);
    const std::string file = dir + "/Flood.java";
    writeFile(file, floodSource(dir));
    Side side;
    side.pid = spawn({s.orvalis, "/dde", file}, "/nonexistent");
    side.window = x.waitTitle(side.pid, baseName(file), kTimeoutMs);
    std::vector<double> o, b;
    if (side.window) {
        x.place(side.window, 0, 0, 1200, 1000);
        x.waitQuiet(side.window, 300, 5000);
        x.focus(side.window);
        sleepMs(200);
    }
    constexpr double kTypingMs = 2000;
    for (int round = 0; side.window && round < s.rounds; ++round) {
        add(b, slowestKey(x, side.window, kTypingMs));
        unlink((dir + "/started").c_str());
        unlink((dir + "/done").c_str());
        x.key("F9");
        if (!waitForFile(dir + "/started", 120000)) {
            std::fprintf(stderr, "flood_key: the program did not start\n");
            break;
        }
        add(o, slowestKey(x, side.window, kTypingMs));
        if (!waitForFile(dir + "/done", 120000))
            std::fprintf(stderr, "flood_key: the program did not end\n");
        sleepMs(1000);
    }
    stop(side.pid);
    report(s.csv.c_str(), "flood_key", "ms", o, b);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s ORVALIS BASELINE CLIENT WORKDIR RESULTS.CSV [ROUNDS]\n",
                     argv[0]);
        return 2;
    }
    Setup s{argv[1], argv[2], argv[3], argv[4], argv[5]};
    if (argc > 6)
        s.rounds = std::max(1, std::atoi(argv[6]));
    XSession x;
    if (!x.ok()) {
        std::fprintf(stderr, "bench: no X display with the XTest and DAMAGE extensions\n");
        return 1;
    }
    // BENCH_X_FIGURE=NAME runs only the part of the run that measures that figure.
    const char* only = std::getenv("BENCH_X_FIGURE");
    const auto wanted = [only](std::initializer_list<const char*> figures) {
        if (!only || !*only)
            return true;
        for (const char* figure : figures) {
            if (std::string(figure) == only)
                return true;
        }
        return false;
    };
    if (wanted({"startup", "open_1mb", "rss_1mb"})) {
        const std::string limitFile = s.dir + "/open-1mb.java";
        writeFile(limitFile, sourceText(1'048'575, false));
        startupAndOpen(x, s, limitFile);
    }
    if (wanted({"handover_1mb"}))
        handover(x, s, sourceText(1'048'575, false));
    // Typing needs room under the size limit.
    if (wanted({"key_end_1mb", "save_1mb"}))
        typing(x, s, "key_end_1mb", sourceText(1'000'000, false), true);
    if (wanted({"key_oneline_1mb"}))
        typing(x, s, "key_oneline_1mb", sourceText(1'000'000, true), false);
    if (wanted({"key_comment_1mb"}))
        typing(x, s, "key_comment_1mb", commentLine(1'000'000), false);
    if (wanted({"key_string_1mb"}))
        typing(x, s, "key_string_1mb", stringLine(1'000'000), false);
#if defined(BENCH_JDK_HOME) && defined(BENCH_JAVA_JAR)
    if (wanted({"applet_start"}))
        appletStart(x, s);
#else
    if (wanted({"applet_start"}))
        std::fprintf(stderr, "bench: applet_start left out: built without a JDK\n");
#endif
    if (wanted({"idle_cpu_10s"}))
        idle(x, s, sourceText(1'048'575, false));
    if (wanted({"flood_key"}))
        floodKey(x, s);
    return 0;
}
