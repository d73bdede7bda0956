package orvalis.appletviewer;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

/** The viewer's jar run as the workbench runs it, and the fixture applets it is given. */
final class ViewerProcess {
    // Far beyond any run here; only a viewer that hangs reaches it.
    private static final long LONGEST_RUN_S = 60;

    record Result(int status, String stdout, String stderr) {}

    private ViewerProcess() {}

    static Path jar() {
        return Path.of(System.getProperty("orvalis.jar")).toAbsolutePath();
    }

    /** Compiles the named fixtures into the folder, for JDK 17 as the viewer's users would. */
    static void compileFixtures(Path into, String... names) throws IOException {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        if (compiler == null) {
            throw new IOException("this Java runtime has no compiler");
        }
        List<String> arguments = new ArrayList<>(List.of("--release", "17", "-nowarn", "-d",
                into.toString()));
        Path fixtures = Path.of(System.getProperty("orvalis.fixtures")).toAbsolutePath();
        for (String name : names) {
            arguments.add(fixtures.resolve(name + ".java").toString());
        }
        ByteArrayOutputStream messages = new ByteArrayOutputStream();
        if (compiler.run(null, messages, messages, arguments.toArray(new String[0])) != 0) {
            throw new IOException("fixtures do not compile:\n" + messages);
        }
    }

    /** Runs java [options] -jar the-jar [pages] in the folder, CLASSPATH as given (null: unset). */
    static Result run(Path folder, String classPath, List<String> options, String... pages)
            throws IOException, InterruptedException {
        return run(folder, classPath, null, options, pages);
    }

    /** The same with another DISPLAY (null: this one's). */
    static Result run(Path folder, String classPath, String display, List<String> options,
            String... pages) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.addAll(options);
        command.add("-jar");
        command.add(jar().toString());
        command.addAll(List.of(pages));
        ProcessBuilder builder = new ProcessBuilder(command).directory(folder.toFile());
        Map<String, String> environment = builder.environment();
        environment.remove("CLASSPATH");
        environment.remove("JAVA_TOOL_OPTIONS");
        if (classPath != null) {
            environment.put("CLASSPATH", classPath);
        }
        if (display != null) {
            environment.put("DISPLAY", display);
        }
        Process process = builder.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")))
                                  .start();
        Drain out = new Drain(process.getInputStream());
        Drain err = new Drain(process.getErrorStream());
        if (!process.waitFor(LONGEST_RUN_S, TimeUnit.SECONDS)) {
            process.destroyForcibly().waitFor();
            return new Result(-1, out.text(), err.text() + "(killed: the viewer did not end)");
        }
        return new Result(process.exitValue(), out.text(), err.text());
    }

    static void write(Path file, String text) throws IOException {
        Files.writeString(file, text, StandardCharsets.UTF_8);
    }

    /** Reads a stream to its end on a thread of its own, so a full pipe never blocks the viewer. */
    private static final class Drain {
        private final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        private final Thread thread;

        Drain(InputStream in) {
            thread = new Thread(() -> {
                try (in) {
                    in.transferTo(bytes);
                } catch (IOException e) {
                    throw new UncheckedIOException(e);
                }
            });
            thread.start();
        }

        String text() throws InterruptedException {
            thread.join();
            return bytes.toString(StandardCharsets.UTF_8);
        }
    }
}
