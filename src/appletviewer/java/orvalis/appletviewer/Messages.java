package orvalis.appletviewer;

/** Every text the viewer shows or prints, in one place. */
final class Messages {
    static final String PROGRAM = "orvalis-appletviewer";
    static final String USAGE = "usage: " + PROGRAM + " PAGE.html|URL...";
    static final String TITLE_PREFIX = "Applet Viewer: ";

    static final String MENU = "Applet";
    static final String RESTART = "Restart";
    static final String RELOAD = "Reload";
    static final String STOP = "Stop";
    static final String START = "Start";
    static final String CLOSE = "Close";
    static final String QUIT = "Quit";

    static final String LOADED = "Applet loaded.";
    static final String INITIALIZED = "Applet initialized.";
    static final String STARTED = "Applet started.";
    static final String STOPPED = "Applet stopped.";
    static final String DESTROYED = "Applet destroyed.";
    static final String RELOADED = "Applet reloaded.";
    static final String FAILED = "Applet failed; see the console.";
    static final String NOT_RESPONDING = "Applet not responding; Close or Quit ends it.";

    private Messages() {}

    /** The one line printed for a failure, so the user reads the cause and not a trace. */
    static String line(String text) {
        return PROGRAM + ": " + text;
    }

    static String noAppletClasses() {
        return "this Java runtime has no applet classes (java.applet.Applet);"
                + " run the viewer with a JDK from 17 to 25";
    }

    static String noDisplay() {
        return "no display to show the applet on (is DISPLAY set?)";
    }

    static String cannotOpenDisplay(String display) {
        return "cannot open the display " + display;
    }

    static String unreadablePage(String page, String cause) {
        return "cannot read " + page + ": " + cause;
    }

    static String pageTooLarge(String page, long limit) {
        return page + " is larger than " + (limit >> 20) + " MB";
    }

    static String noApplet(String page) {
        return "no applet in " + page;
    }

    static String appletsLeftOut(String page, int found, int shown) {
        return page + " has " + found + " applets; the first " + shown + " are shown, "
                + (found - shown) + " left out";
    }

    static String noCode(String page, String kind) {
        return page + ": " + kind.toUpperCase(java.util.Locale.ROOT) + " tag without CODE, skipped";
    }

    static String classNotFound(String name, String where) {
        return "class " + name + " not found (looked in " + where + ")";
    }

    static String cannotLoad(String name, String cause) {
        return "cannot load class " + name + ": " + cause;
    }

    static String notAnApplet(String name) {
        return name + " is not an applet (it does not extend java.applet.Applet)";
    }

    static String noConstructor(String name) {
        return name + " has no public constructor without arguments";
    }

    static String notPublic(String name) {
        return name + " is not a public class";
    }

    static String isAbstract(String name) {
        return name + " is an abstract class";
    }

    static String appletFailed(String name, String step, Throwable cause) {
        return name + "." + step + " failed: " + cause;
    }

    static String appletHangs(String name, String method) {
        return name + "." + method + " has not returned for " + DispatchGuard.HANG_MS / 1000
                + " s; Close or Quit ends it";
    }

    static String appletHolds(String name) {
        return name + " has held up its window for " + DispatchGuard.HANG_MS / 1000
                + " s; Close or Quit ends it";
    }

    static String cannotBrowse(String url) {
        return "no browser to show " + url;
    }

    static String internalError(Throwable cause) {
        return "unexpected failure: " + cause;
    }

    static String badUrl(String text) {
        return "not a valid page or URL: " + text;
    }
}
