package orvalis.appletviewer;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Random;
import java.util.stream.Stream;

/**
 * The page parser on its committed seed pages and on random mutations of them, as libFuzzer
 * runs the C++ readers: whatever a page holds, parsing ends without an exception and every
 * applet it gives is one the viewer can take. The mutations come from a fixed seed, so a
 * failure comes back on the next run; -Dorvalis.fuzz.seed and -Dorvalis.fuzz.runs run others.
 */
final class PageParserFuzz {
    // Pieces of the pages the parser reads, so that mutations make tags and not only noise.
    private static final String[] TOKENS = {"<applet ", "</applet>", "<APPLET", "<object ",
        "</object>", "<embed ", "<param ", "name=", "value=", "code=", "codebase=", "archive=",
        "width=", "height=", "classid=", "type=", "java:", "java_code=", "java_codebase=",
        "java_archive=", "clsid:8AD9C840-044E-11D1-B3E9-00805F499D93", "clsid:CAFEEFAC-",
        "application/x-java-applet", ".class", "<!--", "-->", "<!", "<?", "<script>",
        "</script>", "<style>", "</style>", "&amp;", "&#", "&#x", "&lt", ";", "\"", "'", "=",
        "<", ">", "/", "/>", " ", "\t", "\n", "%", "px", "0", "99999999999", "-1", ",", "\u00e9",
        "\ud83d\udc80", "\ud800", "\u0000"};

    private final Random random;
    private final int runs;
    private int failures;

    PageParserFuzz() {
        random = new Random(Long.getLong("orvalis.fuzz.seed", 17));
        runs = Integer.getInteger("orvalis.fuzz.runs", 2500);
    }

    void run(Check check) throws IOException {
        List<String> seeds = seeds(Path.of(System.getProperty("orvalis.seeds")));
        check.that("there are seed pages", !seeds.isEmpty());
        for (String seed : seeds) {
            failures = 0;
            examine(check, seed);
            for (int i = 0; i < runs && failures == 0; i++) {
                examine(check, mutate(seed, seeds));
            }
            check.equal("mutations of a seed page that break the parser", 0, failures);
        }
    }

    private static List<String> seeds(Path folder) throws IOException {
        List<String> pages = new ArrayList<>();
        try (Stream<Path> files = Files.list(folder)) {
            for (Path file : files.sorted().toList()) {
                pages.add(Files.readString(file, StandardCharsets.UTF_8));
            }
        }
        return pages;
    }

    /** One to four edits of the page: tokens put in, parts cut, doubled or taken from another. */
    private String mutate(String page, List<String> seeds) {
        StringBuilder text = new StringBuilder(page);
        for (int edits = 1 + random.nextInt(4); edits > 0; edits--) {
            int at = random.nextInt(text.length() + 1);
            int length = Math.min(text.length() - at, random.nextInt(32));
            switch (random.nextInt(6)) {
            case 0 -> text.insert(at, TOKENS[random.nextInt(TOKENS.length)]);
            case 1 -> text.delete(at, at + length);
            case 2 -> text.insert(at, text.substring(at, at + length));
            case 3 -> text.replace(at, at + length, String.valueOf((char) random.nextInt(0x3000)));
            case 4 -> {
                String other = seeds.get(random.nextInt(seeds.size()));
                int from = random.nextInt(other.length() + 1);
                text.insert(at, other, from, Math.min(other.length(), from + random.nextInt(256)));
            }
            default -> text.setLength(at);
            }
        }
        return text.toString();
    }

    private void examine(Check check, String page) {
        String problem;
        try {
            problem = problemWith(page);
        } catch (RuntimeException | StackOverflowError e) {
            problem = "parse threw " + e;
        }
        if (problem != null) {
            failures++;
            check.fail(problem + "\n    page: " + quoted(page));
        }
    }

    /** What is wrong with the parser's result for the page, or null. */
    private static String problemWith(String page) {
        PageParser.Result result = PageParser.parse(page);
        long tags = page.chars().filter(c -> c == '<').count();
        if (result.applets.size() + result.skippedWithoutCode.size() > tags) {
            return "more applets than tags";
        }
        for (AppletTag tag : result.applets) {
            String problem = problemWith(tag);
            if (problem != null) {
                return tag.kind + " " + quoted(tag.code) + ": " + problem;
            }
        }
        if (!PageParserTest.dump(PageParser.parse(page).applets).equals(
                    PageParserTest.dump(result.applets))) {
            return "a second parse gives other applets";
        }
        return null;
    }

    private static String problemWith(AppletTag tag) {
        if (!List.of("applet", "object", "embed").contains(tag.kind)) {
            return "unknown kind";
        }
        if (tag.code == null || tag.code.isEmpty()) {
            return "no class name";
        }
        if (tag.width < 1 || tag.width > AppletTag.LARGEST_SIZE || tag.height < 1
                || tag.height > AppletTag.LARGEST_SIZE) {
            return "size " + tag.width + "x" + tag.height;
        }
        for (String archive : tag.archives) {
            if (archive.isEmpty() || archive.matches("(?s).*[,\\s].*")) {
                return "archive " + quoted(archive);
            }
        }
        for (String key : tag.parameters().keySet()) {
            if (!key.equals(key.toLowerCase(Locale.ROOT))) {
                return "parameter name " + quoted(key) + " not in lower case";
            }
        }
        return null;
    }

    /** The text as a Java literal, so a failing page can be made a seed or a row. */
    private static String quoted(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c >= 0x20 && c < 0x7f) {
                out.append(c);
            } else {
                out.append(String.format("\\u%04x", (int) c));
            }
        }
        return out.append('"').toString();
    }
}
