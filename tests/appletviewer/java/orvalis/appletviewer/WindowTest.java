package orvalis.appletviewer;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;

/**
 * Applets really shown in windows, driven through their Applet menu by the Recorder fixture,
 * which logs each step of its life. Needs a display (CTest runs it under xvfb-run).
 */
final class WindowTest {
    void run(Check check) throws Exception {
        if (System.getenv("DISPLAY") == null || System.getenv("DISPLAY").isEmpty()) {
            throw new TestMain.Skip("no display");
        }
        Path folder = Files.createTempDirectory("viewer windows");
        try {
            Path classes = Files.createDirectories(folder.resolve("classes"));
            Path pages = Files.createDirectories(folder.resolve("pages"));
            ViewerProcess.compileFixtures(classes, "Recorder", "Thrower", "Hanger");
            checkMenuCommands(check, classes, pages);
            checkQuitAfterAFailingInit(check, classes, pages);
            checkStatusAfterAClassNotFound(check, classes, pages);
            checkCloseOfAStuckApplet(check, classes, pages);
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
