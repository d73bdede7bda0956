package orvalis.appletviewer;

import java.util.Map;

/** Decodes the character references that may appear in attribute values. */
final class HtmlEntities {
    private static final Map<String, String> NAMED = Map.of("amp", "&", "lt", "<", "gt", ">",
            "quot", "\"", "apos", "'", "nbsp", "\u00a0");
    // Longer than any reference we know: an ampersand this far from a semicolon is plain text.
    private static final int LONGEST = 10;

    private HtmlEntities() {}

    static String decode(String text) {
        if (text.indexOf('&') < 0) {
            return text;
        }
        StringBuilder out = new StringBuilder(text.length());
        int i = 0;
        while (i < text.length()) {
            char c = text.charAt(i);
            int end = c == '&' ? semicolonAfter(text, i) : -1;
            String decoded = end > i ? reference(text.substring(i + 1, end)) : null;
            if (decoded == null) {
                out.append(c);
                i++;
            } else {
                out.append(decoded);
                i = end + 1;
            }
        }
        return out.toString();
    }

    /** The semicolon that ends a reference starting at the ampersand, looked for nearby only. */
    private static int semicolonAfter(String text, int ampersand) {
        int last = Math.min(text.length() - 1, ampersand + LONGEST);
        for (int i = ampersand + 1; i <= last; i++) {
            if (text.charAt(i) == ';') {
                return i;
            }
        }
        return -1;
    }

    /** The text of one reference without its & and ;, or null when it is not one we know. */
    private static String reference(String body) {
        if (!body.startsWith("#")) {
            return NAMED.get(body);
        }
        boolean hex = body.length() > 1 && (body.charAt(1) == 'x' || body.charAt(1) == 'X');
        String digits = body.substring(hex ? 2 : 1);
        try {
            int code = Integer.parseInt(digits, hex ? 16 : 10);
            return Character.isValidCodePoint(code) && code != 0 ? Character.toString(code) : null;
        } catch (NumberFormatException e) {
            return null;
        }
    }
}
