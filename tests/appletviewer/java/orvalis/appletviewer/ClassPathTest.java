package orvalis.appletviewer;

import java.io.File;
import java.io.IOException;
import java.net.URL;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** Where an applet's classes are looked for: the code base, CLASSPATH entries and archives. */
final class ClassPathTest {
    private record CodeBaseRow(String name, String page, String codebase, String expected) {}

    private record ClassPathRow(String name, String classPath, List<String> expected) {}

    private static final List<CodeBaseRow> CODE_BASES = List.of(
            new CodeBaseRow("no CODEBASE: the page's folder", "file:/w/Page.html", null, "file:/w/"),
            new CodeBaseRow("a blank CODEBASE: the page's folder", "file:/w/Page.html", "  ",
                    "file:/w/"),
            new CodeBaseRow("a relative folder, the slash added", "file:/w/Page.html", "classes",
                    "file:/w/classes/"),
            new CodeBaseRow("a parent folder", "file:/w/p/Page.html", "../lib/", "file:/w/lib/"),
            new CodeBaseRow("an absolute URL", "http://h/x/p.html", "http://other/c",
                    "http://other/c/"));

    void run(Check check) throws IOException {
        for (CodeBaseRow row : CODE_BASES) {
            URL base = AppletClassPath.codeBase(new URL(row.page), row.codebase);
            check.equal(row.name, row.expected, base.toString());
        }
        Path folder = Files.createTempDirectory("classpath");
        try {
            for (ClassPathRow row : classPathRows(folder)) {
                check.equal(row.name, row.expected, strings(AppletClassPath.fromClassPath(row.classPath)));
            }
            checkOrder(check);
        } finally {
            deleteTree(folder);
        }
    }

    private static List<ClassPathRow> classPathRows(Path folder) throws IOException {
        Files.createDirectories(folder.resolve("lib"));
        for (String name : List.of("b.jar", "a.JAR", "notes.txt")) {
            Files.createFile(folder.resolve("lib").resolve(name));
        }
        Files.createDirectories(folder.resolve("lib").resolve("folder.jar"));
        String cwd = new File("").getAbsoluteFile().toURI().toString();
        String lib = folder.resolve("lib").toFile().toURI().toString();
        return List.of(
                new ClassPathRow("no CLASSPATH", null, List.of()),
                new ClassPathRow("an empty CLASSPATH is the current folder", "", List.of(cwd)),
                new ClassPathRow("entries in order, an empty one the current folder",
                        "/x/a.jar::" + folder.resolve("lib"),
                        List.of("file:/x/a.jar", cwd, lib)),
                new ClassPathRow("a trailing empty entry is the current folder too", "/x/a.jar:",
                        List.of("file:/x/a.jar", cwd)),
                new ClassPathRow("a folder's * is its jar files, sorted",
                        folder.resolve("lib") + "/*", List.of(lib + "a.JAR", lib + "b.jar")));
    }

    private static void checkOrder(Check check) throws IOException {
        List<URL> urls = AppletClassPath.urls("/cp", new URL("file:/w/"), List.of("a.jar", "lib/b.jar"));
        check.equal("CLASSPATH, then the archives, then the code base",
                List.of("file:/cp", "file:/w/a.jar", "file:/w/lib/b.jar", "file:/w/"), strings(urls));
    }

    private static List<String> strings(List<URL> urls) {
        List<String> strings = new ArrayList<>();
        urls.forEach(url -> strings.add(url.toString()));
        return strings;
    }

    static void deleteTree(Path root) throws IOException {
        try (var paths = Files.walk(root)) {
            for (Path path : paths.sorted((a, b) -> b.compareTo(a)).toList()) {
                Files.delete(path);
            }
        }
    }
}
