package orvalis.appletviewer;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * Finds the applets of a page: APPLET tags with their PARAM children, and OBJECT and EMBED tags
 * that name a Java applet. An applet inside a Java OBJECT is that object's fallback for other
 * browsers and is not shown a second time.
 */
final class PageParser {
    /** The applets found, and the kinds of the applet tags that were skipped for lack of CODE. */
    static final class Result {
        final List<AppletTag> applets;
        final List<String> skippedWithoutCode;

        Result(List<AppletTag> applets, List<String> skippedWithoutCode) {
            this.applets = List.copyOf(applets);
            this.skippedWithoutCode = List.copyOf(skippedWithoutCode);
        }
    }

    // The ids under which the Java plug-in registered itself for OBJECT tags.
    private static final String PLUGIN_CLASSID = "clsid:8ad9c840-044e-11d1-b3e9-00805f499d93";
    private static final String PLUGIN_CLASSID_FAMILY = "clsid:cafeefac-";

    /** An open APPLET or OBJECT: its start tag, its PARAM children and the applets inside. */
    private static final class Element {
        final String kind;
        final HtmlTag start;
        final Map<String, String> params = new LinkedHashMap<>();
        final List<AppletTag> inner = new ArrayList<>();

        Element(String kind, HtmlTag start) {
            this.kind = kind;
            this.start = start;
        }
    }

    private final List<AppletTag> applets = new ArrayList<>();
    private final List<String> skipped = new ArrayList<>();
    private final Deque<Element> objects = new ArrayDeque<>();
    private Element applet;

    private PageParser() {}

    static Result parse(String page) {
        PageParser parser = new PageParser();
        HtmlTokenizer tokens = new HtmlTokenizer(page);
        for (HtmlTag tag = tokens.next(); tag != null; tag = tokens.next()) {
            parser.take(tag);
        }
        parser.finishAll();
        return new Result(parser.applets, parser.skipped);
    }

    private void take(HtmlTag tag) {
        switch (tag.name) {
        case "applet" -> {
            finishApplet();
            if (!tag.closing) {
                applet = new Element("applet", tag);
            }
        }
        case "object" -> {
            if (!tag.closing) {
                objects.push(new Element("object", tag));
            } else if (!objects.isEmpty()) {
                finishObject(objects.pop());
            }
        }
        case "embed" -> {
            if (!tag.closing) {
                finishEmbed(new Element("embed", tag));
            }
        }
        case "param" -> takeParam(tag);
        default -> {}
        }
    }

    private void takeParam(HtmlTag tag) {
        Element target = applet != null ? applet : objects.peek();
        String name = tag.get("name");
        if (target != null && !tag.closing && name != null) {
            String value = tag.get("value");
            target.params.put(name.toLowerCase(Locale.ROOT), value == null ? "" : value);
        }
    }

    private void finishAll() {
        finishApplet();
        while (!objects.isEmpty()) {
            finishObject(objects.pop());
        }
    }

    private void finishApplet() {
        if (applet != null) {
            Element done = applet;
            applet = null;
            emit(done, parameters(done));
        }
    }

    private void finishEmbed(Element embed) {
        Map<String, String> merged = parameters(embed);
        if (isJava(embed, merged)) {
            emit(embed, merged);
        }
    }

    private void finishObject(Element object) {
        Map<String, String> merged = parameters(object);
        if (!isJava(object, merged)) {
            object.inner.forEach(this::place);
        } else if (code(merged) != null || object.inner.isEmpty()) {
            emit(object, merged);
        } else {
            object.inner.forEach(this::place);
        }
    }

    private void emit(Element element, Map<String, String> merged) {
        String code = code(merged);
        if (code == null) {
            skipped.add(element.kind);
            return;
        }
        String codebase = merged.containsKey("java_codebase") ? merged.get("java_codebase")
                                                              : merged.get("codebase");
        String archive = merged.containsKey("java_archive") ? merged.get("java_archive")
                                                            : merged.get("archive");
        place(new AppletTag(element.kind, code, codebase, AppletTag.archives(archive),
                AppletTag.size(merged.get("width")), AppletTag.size(merged.get("height")),
                merged.get("name"), merged));
    }

    /** An applet goes to the innermost open OBJECT, which decides at its end whether to keep it. */
    private void place(AppletTag tag) {
        if (objects.isEmpty()) {
            applets.add(tag);
        } else {
            objects.peek().inner.add(tag);
        }
    }

    /** The tag's attributes overridden by its PARAM children, as the applet's getParameter sees them. */
    private static Map<String, String> parameters(Element element) {
        Map<String, String> merged = new LinkedHashMap<>(element.start.attributes());
        String classid = lower(merged.get("classid"));
        if (classid.startsWith("clsid:")) {
            merged.remove("codebase"); // there it names where to download the plug-in
        }
        merged.putAll(element.params);
        return merged;
    }

    private static String code(Map<String, String> merged) {
        String code = merged.containsKey("java_code") ? merged.get("java_code") : merged.get("code");
        String classid = merged.get("classid");
        // A CODE of ".class" alone names no class either.
        String name = code == null ? "" : AppletTag.className(code);
        if (name.isEmpty() && lower(classid).startsWith("java:")) {
            name = AppletTag.className(classid.substring("java:".length()));
        }
        return name.isEmpty() ? null : name;
    }

    private static boolean isJava(Element element, Map<String, String> merged) {
        if (element.kind.equals("applet") || code(merged) != null) {
            return true;
        }
        String classid = lower(merged.get("classid"));
        return classid.startsWith("java:") || classid.equals(PLUGIN_CLASSID)
                || classid.startsWith(PLUGIN_CLASSID_FAMILY)
                || lower(merged.get("type")).contains("application/x-java-applet")
                || lower(merged.get("codetype")).contains("application/x-java-applet");
    }

    private static String lower(String value) {
        return value == null ? "" : value.trim().toLowerCase(Locale.ROOT);
    }
}
