package orvalis.appletviewer;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;

/**
 * Applets really shown in windows, driven through their Applet menu by the Recorder fixture,
 * which logs each step of its life. Needs a display (CTest runs it under xvfb-run).
 */
final class WindowTest {
    /**
     * An applet that never returns from paint, the way it loops, what the user asks for and how
     * long after the loop began, and the fixture of another applet on the page, or null.
     */
    private record LoopRow(String name, String loop, String command, int afterMs, String other) {}

    private static final List<LoopRow> LOOPS = List.of(
            new LoopRow("busy paint, Close from the menu", "busy", "Close", 300, null),
            new LoopRow("busy paint, Quit from the menu with another applet on the page", "busy",
                    "Quit", 300, "Recorder"),
            new LoopRow("paint asleep in a loop, the close box", "sleeping", "close box", 300,
                    null),
            // Asked once the other applet's paints have failed on the thread that took over.
            new LoopRow("busy paint, Quit, while another applet throws in each paint", "busy",
                    "Quit", 2500, "BadPainter"));

    void run(Check check) throws Exception {
        if (System.getenv("DISPLAY") == null || System.getenv("DISPLAY").isEmpty()) {
            throw new TestMain.Skip("no display");
        }
        Path folder = Files.createTempDirectory("viewer windows");
        try {
            Path classes = Files.createDirectories(folder.resolve("classes"));
            Path pages = Files.createDirectories(folder.resolve("pages"));
            ViewerProcess.compileFixtures(classes, "Recorder", "Thrower", "Hanger", "Looper",
                    "Closer", "BadPainter");
            checkMenuCommands(check, classes, pages);
            checkQuitAfterAFailingInit(check, classes, pages);
            checkStatusAfterAClassNotFound(check, classes, pages);
            checkCloseOfAStuckApplet(check, classes, pages);
            for (LoopRow row : LOOPS) {
                checkCommandWhilePaintLoops(check, classes, pages, row);
            }
            checkAtMostSoManyAppletsAPage(check, classes, pages);
        } finally {
            ClassPathTest.deleteTree(folder);
        }
    }

    /** Restart keeps the class, Reload loads it afresh, Stop and Start, then Close ends the run. */
    private static void checkMenuCommands(Check check, Path classes, Path pages) throws Exception {
        Path log = pages.resolve("menu.log");
        ViewerProcess.write(pages.resolve("Menu.html"), "<html><body>\n"
                + "<APPLET CODE=\"Recorder.class\" CODEBASE=\"../classes\" WIDTH=200 HEIGHT=80"
                + " NAME=rec>\n<PARAM NAME=text VALUE=\"Hello &amp; welcome\">\n"
                + "<param name=context value=yes>\n"
                + "<param name=script value=\"Restart,Reload,Stop Start,Close\">\n"
                + "<param name=log value=\"" + log + "\">\n</APPLET></body></html>\n");
        ViewerProcess.Result result = ViewerProcess.run(pages, null, List.of(), "Menu.html");
        String init = " init text=Hello & welcome active=false codebase=" + classes.toFile().toURI()
                + " document=" + pages.resolve("Menu.html").toFile().toURI()
                + " image=true audio=true\n";
        String start = " start active=true applets=1 self=true\n";
        String expected = "1" + init + "1" + start + "1 stop status=Recorder 1 running\n1 destroy\n"
                + "2" + init + "2" + start + "2 stop status=Recorder 2 running\n2 destroy\n"
                + "1" + init + "1" + start + "1 stop status=Recorder 1 running\n"
                + "1" + start + "1 stop status=Recorder 1 running\n1 destroy\n";
        check.equal("menu commands: the applet's life", expected, read(log));
        check.equal("menu commands: stderr", "", result.stderr());
        check.equal("menu commands: Close of the last window ends with 0", 0, result.status());
    }

    /** Classes found through CLASSPATH; a failing init is reported and Quit still ends cleanly. */
    private static void checkQuitAfterAFailingInit(Check check, Path classes, Path pages)
            throws Exception {
        Path log = pages.resolve("quit.log");
        ViewerProcess.write(pages.resolve("Quit.html"), "<applet code=Thrower width=50 height=50>"
                + "</applet><applet code=Recorder width=60 height=60><param name=script value=Quit>"
                + "<param name=log value='" + log + "'></applet>");
        ViewerProcess.Result result =
                ViewerProcess.run(pages, "/nowhere:" + classes, List.of(), "Quit.html");
        String[] lines = result.stderr().split("\n");
        check.equal("failing init: its one line comes first",
                "orvalis-appletviewer: Thrower.init failed: java.lang.IllegalStateException: thrown"
                        + " on purpose",
                lines[0]);
        check.that("failing init: then where it was thrown\n" + result.stderr(),
                lines.length > 2 && lines[2].contains("at Thrower.init(Thrower.java:"));
        check.equal("Quit: the other applet is stopped and destroyed", "1 init text=null"
                + " active=false codebase=" + pages.toFile().toURI() + " document="
                + pages.resolve("Quit.html").toFile().toURI() + " image=true audio=true\n"
                + "1 start active=true\n"
                + "1 stop status=Recorder 1 running\n1 destroy\n", read(log));
        check.equal("Quit ends with 0", 0, result.status());
    }

    /**
     * An applet that could not be loaded leaves the others shown, and the status failing; the
     * one shown comes from its ARCHIVE jar.
     */
    private static void checkStatusAfterAClassNotFound(Check check, Path classes, Path pages)
            throws Exception {
        Path log = pages.resolve("partial.log");
        Path jars = Files.createDirectories(pages.resolve("jars"));
        jar(jars.resolve("recorder.jar"), classes, "Recorder.class");
        ViewerProcess.write(pages.resolve("Partial.html"), "<applet code=Missing></applet>"
                + "<applet code=Recorder codebase=jars archive=\"other.jar, recorder.jar\">"
                + "<param name=script value=Close><param name=log value='" + log + "'></applet>");
        ViewerProcess.Result result = ViewerProcess.run(pages, null, List.of(), "Partial.html");
        check.equal("partly loaded: the missing class's line",
                "orvalis-appletviewer: class Missing not found (looked in the CLASSPATH and "
                        + pages.toFile().toURI() + ")\n",
                result.stderr());
        check.that("partly loaded: the other applet ran from its jar\n" + read(log),
                read(log).contains(" codebase=" + jars.toFile().toURI() + " ")
                        && read(log).endsWith("1 destroy\n"));
        check.equal("partly loaded: the run ends with 1", 1, result.status());
    }

    /** Close takes the window of an applet stuck in its start, and the program ends; the page by URL. */
    private static void checkCloseOfAStuckApplet(Check check, Path classes, Path pages)
            throws Exception {
        ViewerProcess.write(pages.resolve("Stuck.html"), "<applet code=Hanger></applet>");
        ViewerProcess.Result result = ViewerProcess.run(pages, classes.toString(), List.of(),
                pages.resolve("Stuck.html").toUri().toString());
        check.equal("stuck applet: Close still ends the run, with 0", 0, result.status());
        check.equal("stuck applet: stderr", "", result.stderr());
    }

    /**
     * The event thread stuck in an applet's paint leaves the Applet menu and the close box
     * working: the command ends the run, the looping applet is stopped and destroyed, and the
     * console says where it loops.
     */
    private static void checkCommandWhilePaintLoops(Check check, Path classes, Path pages,
            LoopRow row) throws Exception {
        Path log = pages.resolve("loop.log");
        Path otherLog = pages.resolve("other.log");
        Files.deleteIfExists(log);
        Files.deleteIfExists(otherLog);
        ViewerProcess.write(pages.resolve("Loop.html"), "<applet code=Looper codebase=../classes"
                + " width=100 height=50><param name=loop value=" + row.loop
                + "><param name=command value='" + row.command + "'><param name=after value="
                + row.afterMs + "><param name=log value='" + log + "'></applet>"
                + (row.other == null ? "" : "<applet code=" + row.other + " codebase=../classes"
                        + " width=60 height=60><param name=script value=Nothing>"
                        + "<param name=log value='" + otherLog + "'></applet>"));
        ViewerProcess.Result result = ViewerProcess.run(pages, null, List.of(), "Loop.html");
        check.equal(row.name + ": the run ends, with 0\n" + tail(result.stderr()), 0,
                result.status());
        check.that(row.name + ": a line says which applet loops where\n" + tail(result.stderr()),
                result.stderr().lines().anyMatch(line -> line.equals("orvalis-appletviewer:"
                        + " Looper.paint has not returned for 1 s; Close or Quit ends it")));
        check.that(row.name + ": and the place in its paint\n" + tail(result.stderr()),
                result.stderr().contains("\tat Looper.paint(Looper.java:"));
        check.that(row.name + ": it painted, then it was stopped and destroyed\n" + read(log),
                read(log).contains("paint\n") && read(log).endsWith("stop\ndestroy\n"));
        if ("Recorder".equals(row.other)) {
            check.that(row.name + ": the other applet too\n" + read(otherLog),
                    read(otherLog).endsWith("1 stop status=Recorder 1 running\n1 destroy\n"));
        }
    }

    /** A page with more applets than a user could look at shows the first ones and says so. */
    private static void checkAtMostSoManyAppletsAPage(Check check, Path classes, Path pages)
            throws Exception {
        Path log = pages.resolve("many.log");
        StringBuilder page = new StringBuilder();
        List<String> expected = new ArrayList<>();
        for (int i = 1; i <= 40; i++) {
            page.append("<applet code=Closer codebase=../classes width=20 height=20 name=a" + i
                    + "><param name=log value='" + log + "'></applet>\n");
            if (i <= Viewer.MOST_APPLETS_A_PAGE) {
                expected.add("a" + i);
            }
        }
        ViewerProcess.write(pages.resolve("Many.html"), page.toString());
        ViewerProcess.Result result = ViewerProcess.run(pages, null, List.of(), "Many.html");
        check.equal("many applets: the line", "orvalis-appletviewer: Many.html has 40 applets;"
                + " the first 32 are shown, 8 left out\n", result.stderr());
        List<String> started = new ArrayList<>(read(log).lines().toList());
        started.sort(null);
        expected.sort(null);
        check.equal("many applets: the first 32 are shown, each once", expected, started);
        check.equal("many applets: the run ends with 0", 0, result.status());
    }

    /** The last lines of a long stderr, for a failure's message. */
    private static String tail(String text) {
        return text.substring(Math.max(0, text.length() - 2000));
    }

    private static void jar(Path jar, Path classes, String name) throws java.io.IOException {
        try (JarOutputStream out = new JarOutputStream(Files.newOutputStream(jar))) {
            out.putNextEntry(new JarEntry(name));
            out.write(Files.readAllBytes(classes.resolve(name)));
            out.closeEntry();
        }
    }

    private static String read(Path file) throws java.io.IOException {
        return Files.exists(file) ? Files.readString(file) : "";
    }
}
