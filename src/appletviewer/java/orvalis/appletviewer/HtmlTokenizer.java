package orvalis.appletviewer;

import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;

/**
 * Reads the tags of a page one after the other, the way browsers tolerate them: names in any
 * case, values quoted or not, comments and the insides of scripts and styles skipped, text and
 * anything that is not a tag passed over.
 */
final class HtmlTokenizer {
    private final String text;
    private int pos;

    HtmlTokenizer(String text) {
        this.text = text;
    }

    /** The next tag, or null at the end of the page. */
    HtmlTag next() {
        while (true) {
            int open = text.indexOf('<', pos);
            if (open < 0) {
                pos = text.length();
                return null;
            }
            pos = open + 1;
            if (text.startsWith("!--", pos)) {
                skipPast("-->");
            } else if (at('!') || at('?')) {
                skipPast(">");
            } else if (at('/') && isNameStart(pos + 1)) {
                pos++;
                String name = readName();
                skipPast(">");
                return new HtmlTag(name, true, Map.of());
            } else if (isNameStart(pos)) {
                HtmlTag tag = readStartTag();
                if (tag.name.equals("script") || tag.name.equals("style")) {
                    skipRawText(tag.name);
                }
                return tag;
            }
        }
    }

    private HtmlTag readStartTag() {
        String name = readName();
        Map<String, String> attributes = new LinkedHashMap<>();
        while (true) {
            skipBlanksAndSlashes();
            if (pos >= text.length() || at('>')) {
                pos++;
                return new HtmlTag(name, false, attributes);
            }
            String attribute = readAttributeName().toLowerCase(Locale.ROOT);
            String value = "";
            skipBlanks();
            if (at('=')) {
                pos++;
                skipBlanks();
                value = HtmlEntities.decode(readValue());
            }
            // As in browsers, the first of two attributes with one name is the one that counts.
            attributes.putIfAbsent(attribute, value);
        }
    }

    private String readName() {
        int start = pos;
        while (pos < text.length() && !isBlank(text.charAt(pos)) && !at('>') && !at('/')) {
            pos++;
        }
        return text.substring(start, pos);
    }

    private String readAttributeName() {
        int start = pos;
        pos++; // a name is at least one character, even an odd one such as a lone quote
        while (pos < text.length() && !isBlank(text.charAt(pos)) && !at('>') && !at('=')
                && !at('/')) {
            pos++;
        }
        return text.substring(start, pos);
    }

    private String readValue() {
        if (at('"') || at('\'')) {
            char quote = text.charAt(pos);
            int end = text.indexOf(quote, pos + 1);
            int stop = end < 0 ? text.length() : end;
            String value = text.substring(pos + 1, stop);
            pos = Math.min(text.length(), stop + 1);
            return value;
        }
        int start = pos;
        while (pos < text.length() && !isBlank(text.charAt(pos)) && !at('>')) {
            pos++;
        }
        return text.substring(start, pos);
    }

    private void skipRawText(String name) {
        int end = text.indexOf("</", pos);
        while (end >= 0 && !text.regionMatches(true, end + 2, name, 0, name.length())) {
            end = text.indexOf("</", end + 2);
        }
        pos = end < 0 ? text.length() : end;
    }

    private void skipPast(String marker) {
        int end = text.indexOf(marker, pos);
        pos = end < 0 ? text.length() : end + marker.length();
    }

    private void skipBlanks() {
        while (pos < text.length() && isBlank(text.charAt(pos))) {
            pos++;
        }
    }

    private void skipBlanksAndSlashes() {
        while (pos < text.length() && (isBlank(text.charAt(pos)) || at('/'))) {
            pos++;
        }
    }

    private boolean at(char c) {
        return pos < text.length() && text.charAt(pos) == c;
    }

    private boolean isNameStart(int index) {
        return index < text.length() && Character.isLetter(text.charAt(index));
    }

    private static boolean isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    }
}
