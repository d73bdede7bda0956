package orvalis.appletviewer;

import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;

/** One start or end tag of a page: its lower-case name and its attributes, values decoded. */
final class HtmlTag {
    final String name;
    final boolean closing;
    private final Map<String, String> attributes;

    HtmlTag(String name, boolean closing, Map<String, String> attributes) {
        this.name = name.toLowerCase(Locale.ROOT);
        this.closing = closing;
        this.attributes = Collections.unmodifiableMap(new LinkedHashMap<>(attributes));
    }

    /** The attribute's value, or null; names are matched without regard to case. */
    String get(String attribute) {
        return attributes.get(attribute.toLowerCase(Locale.ROOT));
    }

    Map<String, String> attributes() {
        return attributes;
    }
}
