package orvalis.appletviewer;

import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/** What a page says about one applet: its class, where its code lives, its size and parameters. */
final class AppletTag {
    static final int DEFAULT_SIZE = 100;
    // A page may ask for any size; a window far beyond any screen only costs memory.
    static final int LARGEST_SIZE = 8192;

    final String kind;
    final String code;
    final String codebase;
    final List<String> archives;
    final int width;
    final int height;
    final String name;
    private final Map<String, String> parameters;

    AppletTag(String kind, String code, String codebase, List<String> archives, int width,
            int height, String name, Map<String, String> parameters) {
        this.kind = kind;
        this.code = code;
        this.codebase = codebase;
        this.archives = List.copyOf(archives);
        this.width = width;
        this.height = height;
        this.name = name;
        this.parameters = Collections.unmodifiableMap(new LinkedHashMap<>(parameters));
    }

    /** A parameter by name without regard to case; the tag's own attributes count as ones too. */
    String parameter(String key) {
        return key == null ? null : parameters.get(key.toLowerCase(Locale.ROOT));
    }

    Map<String, String> parameters() {
        return parameters;
    }

    /** The class name as Class.forName takes it, from "Hello", "Hello.class" or "pkg/Hello.class". */
    static String className(String code) {
        String name = code.trim();
        if (name.endsWith(".class")) {
            name = name.substring(0, name.length() - ".class".length());
        }
        return name.replace('/', '.');
    }

    /**
     * A WIDTH or HEIGHT value in pixels, read as browsers do ("200" and "200px" alike), or the
     * default when it is missing, a percentage or not a number.
     */
    static int size(String value) {
        String text = value == null ? "" : value.trim();
        int digits = 0;
        while (digits < text.length() && Character.isDigit(text.charAt(digits))) {
            digits++;
        }
        if (digits == 0 || text.startsWith("%", digits)) {
            return DEFAULT_SIZE;
        }
        // Anything longer than the largest size is the largest size, without overflowing.
        if (digits > 5) {
            return LARGEST_SIZE;
        }
        int size = Integer.parseInt(text.substring(0, digits));
        return size == 0 ? DEFAULT_SIZE : Math.min(size, LARGEST_SIZE);
    }

    /** ARCHIVE lists jars separated by commas (and, in OBJECT's own attribute, blanks). */
    static List<String> archives(String value) {
        List<String> archives = new ArrayList<>();
        if (value != null) {
            for (String archive : value.split("[,\\s]+")) {
                if (!archive.isEmpty()) {
                    archives.add(archive);
                }
            }
        }
        return archives;
    }
}
