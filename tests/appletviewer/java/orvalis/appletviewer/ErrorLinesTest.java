package orvalis.appletviewer;

import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Every way the viewer can fail before an applet shows: one clear line each on stderr (no stack
 * trace), nothing on stdout, and a failing exit status. {dir} in a row is the page's folder URL.
 */
final class ErrorLinesTest {
    private static final String HEADLESS = "-Djava.awt.headless=true";

    private record Row(String name, String page, List<String> options, int status, String lines,
            String... arguments) {}

    private static final List<Row> ROWS = List.of(
            new Row("no page", null, List.of(), 2,
                    "usage: orvalis-appletviewer PAGE.html|URL..."),
            new Row("a page that is not there", null, List.of(), 1,
                    "orvalis-appletviewer: cannot read Missing.html: no such file", "Missing.html"),
            new Row("a folder for a page", null, List.of(), 1,
                    "orvalis-appletviewer: cannot read .: it is a folder", "."),
            new Row("a device for a page", null, List.of(), 1,
                    "orvalis-appletviewer: cannot read /dev/zero: not a regular file", "/dev/zero"),
            new Row("a URL that is not one", null, List.of(), 1,
                    "orvalis-appletviewer: not a valid page or URL: http://[bad", "http://[bad"),
            new Row("a page without applets", "<html><p>No applet here.</p></html>", List.of(), 1,
                    "orvalis-appletviewer: no applet in Page.html", "Page.html"),
            new Row("an APPLET without CODE", "<applet width=10 height=10></applet>", List.of(), 1,
                    "orvalis-appletviewer: Page.html: APPLET tag without CODE, skipped\n"
                            + "orvalis-appletviewer: no applet in Page.html", "Page.html"),
            new Row("a class that is not there", "<applet code=Missing.class></applet>", List.of(),
                    1, "orvalis-appletviewer: class Missing not found (looked in the CLASSPATH and"
                            + " {dir})", "Page.html"),
            new Row("a class that is not an applet", "<applet code=NotAnApplet></applet>",
                    List.of(), 1, "orvalis-appletviewer: NotAnApplet is not an applet (it does not"
                            + " extend java.applet.Applet)", "Page.html"),
            new Row("an applet without a constructor to call",
                    "<applet code=NoDefaultConstructor></applet>", List.of(), 1,
                    "orvalis-appletviewer: NoDefaultConstructor has no public constructor without"
                            + " arguments", "Page.html"),
            new Row("each page's failure, then the next page",
                    "<applet code=Missing></applet>", List.of(), 1,
                    "orvalis-appletviewer: cannot read Gone.html: no such file\n"
                            + "orvalis-appletviewer: class Missing not found (looked in the CLASSPATH"
                            + " and {dir})", "Gone.html", "Page.html"),
            new Row("a Java without the applet classes", "<applet code=Thrower></applet>",
                    List.of("--limit-modules", "java.base"), 1,
                    "orvalis-appletviewer: this Java runtime has no applet classes"
                            + " (java.applet.Applet); run the viewer with a JDK from 17 to 25",
                    "Page.html"),
            new Row("no display to show a good applet on", "<applet code=Thrower></applet>",
                    List.of(HEADLESS), 1,
                    "orvalis-appletviewer: no display to show the applet on (is DISPLAY set?)",
                    "Page.html"));

    void run(Check check) throws Exception {
        Path folder = Files.createTempDirectory("viewer errors");
        try {
            ViewerProcess.compileFixtures(folder, "NotAnApplet", "NoDefaultConstructor", "Thrower");
            List<String> archive = archiveOptions();
            for (Row row : ROWS) {
                checkRow(check, folder, row, List.of(), "");
                // The interpreter hands the class data archive to the JDK that made it; nothing
                // the viewer prints or returns may change with it. -Xshare:on makes a JVM that
                // cannot map the archive fail instead of going on without it.
                if (!archive.isEmpty() && !row.options.contains("--limit-modules")) {
                    checkRow(check, folder, row, archive, " (with the class data archive)");
                }
            }
            checkPagesByHttp(check, folder);
            checkDisplayThatCannotBeOpened(check, folder);
        } finally {
            ClassPathTest.deleteTree(folder);
        }
    }

    /** A DISPLAY that names no server is reported as such, not as a trace. */
    private static void checkDisplayThatCannotBeOpened(Check check, Path folder) throws Exception {
        ViewerProcess.write(folder.resolve("Page.html"), "<applet code=Thrower></applet>");
        ViewerProcess.Result result =
                ViewerProcess.run(folder, null, ":1999", List.of(), "Page.html");
        check.equal("a display that cannot be opened",
                "orvalis-appletviewer: cannot open the display :1999\n", result.stderr());
        check.equal("its status", 1, result.status());
    }

    /** Pages named by http: URL, from a server of our own on the loopback address. */
    private static void checkPagesByHttp(Check check, Path folder) throws Exception {
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", exchange -> {
            byte[] body = "<html><p>No applet here.</p></html>".getBytes(StandardCharsets.UTF_8);
            boolean found = exchange.getRequestURI().getPath().equals("/Page.html");
            exchange.sendResponseHeaders(found ? 200 : 404, found ? body.length : -1);
            if (found) {
                exchange.getResponseBody().write(body);
            }
            exchange.close();
        });
        server.start();
        try {
            String base = "http://" + server.getAddress().getHostString() + ":"
                    + server.getAddress().getPort();
            ViewerProcess.Result page = ViewerProcess.run(folder, null, List.of(), base + "/Page.html");
            check.equal("http: a page without applets", "orvalis-appletviewer: no applet in " + base
                    + "/Page.html\n", page.stderr());
            check.equal("http: its status", 1, page.status());
            ViewerProcess.Result missing = ViewerProcess.run(folder, null, List.of(), base + "/Gone.html");
            check.equal("http: a page the server does not have", "orvalis-appletviewer: cannot read "
                    + base + "/Gone.html: not found\n", missing.stderr());
            check.equal("http: its status", 1, missing.status());
        } finally {
            server.stop(0);
        }
    }

    /** The options for the archive the build made, none when its JDK made none. */
    static List<String> archiveOptions() throws IOException {
        String archive = System.getProperty("orvalis.archive", "");
        Path stamp = Path.of(archive + ".jdk");
        if (archive.isEmpty() || !Files.isRegularFile(stamp) || Files.size(stamp) == 0) {
            return List.of();
        }
        return List.of("-Xshare:on", "-XX:SharedArchiveFile=" + archive);
    }

    private static void checkRow(Check check, Path folder, Row row, List<String> extra,
            String variant) throws IOException, InterruptedException {
        Path page = folder.resolve("Page.html");
        Files.deleteIfExists(page);
        if (row.page != null) {
            ViewerProcess.write(page, row.page);
        }
        List<String> options = new ArrayList<>(extra);
        options.addAll(row.options);
        ViewerProcess.Result result = ViewerProcess.run(folder, null, options, row.arguments);
        String expected = row.lines.replace("{dir}", folder.toFile().toURI().toString()) + "\n";
        String name = row.name + variant;
        check.equal(name + ": stderr", expected, result.stderr());
        check.equal(name + ": status", row.status, result.status());
        check.equal(name + ": stdout", "", result.stdout());
    }
}
