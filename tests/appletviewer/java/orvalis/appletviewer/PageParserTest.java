package orvalis.appletviewer;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The page parser as a table: each row is a page and the applets it must give, one line each as
 * kind:class codebase archives WIDTHxHEIGHT name {other parameters}, "-" for what is absent.
 */
final class PageParserTest {
    private static final Set<String> SHOWN_APART = Set.of("code", "codebase", "archive", "width",
            "height", "name", "classid", "type", "codetype", "java_code", "java_codebase",
            "java_archive");

    private record Row(String name, String page, String expected) {}

    private static final String PLUGIN_OBJECT = ""
            + "<object classid=\"clsid:8AD9C840-044E-11D1-B3E9-00805F499D93\"\n"
            + "        codebase=\"http://plugin.example/jinstall.cab#Version=1,4\" width=120 height=60>\n"
            + "  <param name=code value=Clock.class><param name=codebase value=classes>\n"
            + "  <comment><embed type=\"application/x-java-applet;version=1.4\" code=Clock.class\n"
            + "         codebase=classes width=120 height=60></embed></comment>\n"
            + "</object>";

    private static final List<Row> ROWS = List.of(
            new Row("upper-case tag and attributes, quoted and not",
                    "<HTML><APPLET CODE=\"Hello.class\" WIDTH=200 HEIGHT=\"50\"></APPLET></HTML>",
                    "applet:Hello - - 200x50 - {}"),
            new Row("params in any case, entities decoded",
                    "<applet code='Hi' width=1 height=2><Param Name=Text "
                            + "VALUE=\"a &amp; b &lt;c&gt; &#65;&#x42;&quot;\"></applet>",
                    "applet:Hi - - 1x2 - {text=a & b <c> AB\"}"),
            new Row("unknown or unfinished entities stay as written",
                    "<applet code=A width=1 height=1><param name=t value=\"&bogus; &amp x &#xZZ;\">",
                    "applet:A - - 1x1 - {t=&bogus; &amp x &#xZZ;}"),
            new Row("package path, codebase, archives with commas and blanks, name",
                    "<applet code=pkg/Main.class codebase=\"classes/\" archive=\"a.jar, lib/b.jar\" "
                            + "width=10 height=20 name=main></applet>",
                    "applet:pkg.Main classes/ a.jar,lib/b.jar 10x20 main {}"),
            new Row("unquoted value with slashes right before the end of the tag",
                    "<applet code=Hello codebase=../classes/ width=1 height=1>",
                    "applet:Hello ../classes/ - 1x1 - {}"),
            new Row("several applets, the first left open",
                    "<applet code=A width=1 height=1><param name=x value=1>"
                            + "<applet code=B width=2 height=2><param name=y value=2></applet>",
                    "applet:A - - 1x1 - {x=1}\napplet:B - - 2x2 - {y=2}"),
            new Row("comments and scripts are skipped",
                    "<!-- <applet code=Hidden width=1 height=1></applet> -->"
                            + "<script>document.write('<applet code=Js>')</script>"
                            + "<applet code=Shown width=5 height=5></applet>",
                    "applet:Shown - - 5x5 - {}"),
            new Row("sizes missing, in percent, not numbers or out of range",
                    "<applet code=A width=50% height=abc></applet><applet code=B></applet>"
                            + "<applet code=C width=-5 height=99999></applet>"
                            + "<applet code=D width=0 height=99999999999999></applet>",
                    "applet:A - - 100x100 - {}\napplet:B - - 100x100 - {}\n"
                            + "applet:C - - 100x8192 - {}\napplet:D - - 100x8192 - {}"),
            new Row("sizes in pixels with their unit, and blanks around them",
                    "<applet code=A width=\"200px\" height=\" 75 \"></applet>",
                    "applet:A - - 200x75 - {}"),
            new Row("a bare attribute, and the first of two with one name",
                    "<applet mayscript code=First code=Second width=1 height=1></applet>",
                    "applet:First - - 1x1 - {mayscript=}"),
            new Row("a later PARAM replaces an earlier one and the attribute",
                    "<applet code=A width=1 height=1 text=attr><param name=text value=one>"
                            + "<PARAM NAME=TEXT VALUE=two></applet>",
                    "applet:A - - 1x1 - {text=two}"),
            new Row("PARAM without value, without name, and outside any applet",
                    "<param name=outside value=1><applet code=A width=1 height=1>"
                            + "<param name=empty><param value=orphan></applet>",
                    "applet:A - - 1x1 - {empty=}"),
            new Row("an unfinished quote runs to the end of the page",
                    "<applet code=\"Broken width=1 height=1>",
                    "applet:Broken width=1 height=1> - - 100x100 - {}"),
            new Row("OBJECT with a java: classid",
                    "<object classid=\"java:Clock.class\" width=300 height=100>"
                            + "<param name=color value=red></object>",
                    "object:Clock - - 300x100 - {color=red}"),
            new Row("OBJECT of the applet type with code and archive as PARAMs",
                    "<OBJECT TYPE=\"application/x-java-applet\" width=10 height=10>"
                            + "<param name=\"code\" value=\"Clock\"><param name=archive value=clock.jar>"
                            + "</OBJECT>",
                    "object:Clock - clock.jar 10x10 - {}"),
            new Row("the plug-in's OBJECT with its EMBED fallback gives one applet",
                    PLUGIN_OBJECT, "object:Clock classes - 120x60 - {}"),
            new Row("java_ parameters win over the plain ones",
                    "<object type=application/x-java-applet width=1 height=1>"
                            + "<param name=code value=Plain><param name=java_code value=Prefixed>"
                            + "<param name=java_codebase value=jc><param name=codebase value=c>"
                            + "</object>",
                    "object:Prefixed jc - 1x1 - {}"),
            new Row("an APPLET inside a Java OBJECT is its fallback",
                    "<object classid=\"java:Outer\" width=1 height=1>"
                            + "<applet code=Inner width=1 height=1></applet></object>",
                    "object:Outer - - 1x1 - {}"),
            new Row("EMBED of the applet type; its other attributes are parameters",
                    "<embed type=\"application/x-java-applet\" code=\"Clock\" width=7 height=8 "
                            + "color=blue>",
                    "embed:Clock - - 7x8 - {color=blue}"),
            new Row("EMBED naming a class, inside an OBJECT that is not Java",
                    "<object data=movie.swf><EMBED CODE=Clock WIDTH=1 HEIGHT=1></object>",
                    "embed:Clock - - 1x1 - {}"),
            new Row("OBJECT and EMBED of other kinds are no applets",
                    "<object data=pic.png width=1 height=1></object><embed src=movie.swf>", ""),
            new Row("a page without tags", "just text, a < sign and an & sign", ""));

    void run(Check check) {
        for (Row row : ROWS) {
            check.equal(row.name, row.expected, dump(PageParser.parse(row.page).applets));
        }
        checkSkippedTags(check);
        checkParameterLookup(check);
    }

    private static void checkSkippedTags(Check check) {
        PageParser.Result result = PageParser.parse("<applet width=1 height=1></applet>"
                + "<object type=application/x-java-applet></object><applet code=' .class'>"
                + "<applet code=Kept></applet>");
        check.equal("tags without CODE, or with a CODE of .class alone, are skipped and named",
                List.of("applet", "object", "applet"), result.skippedWithoutCode);
        check.equal("the applet after them is kept", "applet:Kept - - 100x100 - {}",
                dump(result.applets));
    }

    private static void checkParameterLookup(Check check) {
        AppletTag tag = PageParser.parse("<applet code=A><param name=Text value=v></applet>")
                                .applets.get(0);
        check.equal("getParameter ignores case", "v", tag.parameter("tEXT"));
        check.equal("the tag's own attributes are parameters", "A", tag.parameter("CODE"));
        check.equal("an unknown parameter is null", null, tag.parameter("missing"));
        check.equal("a null name is null", null, tag.parameter(null));
    }

    static String dump(List<AppletTag> applets) {
        List<String> lines = new ArrayList<>();
        for (AppletTag tag : applets) {
            lines.add(tag.kind + ":" + tag.code + " " + orDash(tag.codebase) + " "
                    + (tag.archives.isEmpty() ? "-" : String.join(",", tag.archives)) + " "
                    + tag.width + "x" + tag.height + " " + orDash(tag.name) + " "
                    + others(tag.parameters()));
        }
        return String.join("\n", lines);
    }

    private static String others(Map<String, String> parameters) {
        List<String> shown = new ArrayList<>();
        parameters.forEach((key, value) -> {
            if (!SHOWN_APART.contains(key)) {
                shown.add(key + "=" + value);
            }
        });
        return "{" + String.join(", ", shown) + "}";
    }

    private static String orDash(String value) {
        return value == null ? "-" : value;
    }
}
