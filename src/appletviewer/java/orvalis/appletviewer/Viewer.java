package orvalis.appletviewer;

import java.awt.AWTError;
import java.awt.GraphicsEnvironment;
import java.awt.HeadlessException;
import java.lang.reflect.InvocationTargetException;
import java.net.MalformedURLException;
import java.net.URL;
import java.util.ArrayList;
import java.util.List;

/**
 * One run of the viewer: every page is read and every applet's class found first, so that a
 * mistake is reported before any window opens; then each applet gets its window.
 */
final class Viewer {
    /** The program goes on with its windows open. */
    static final int RUNNING = -1;
    // A page cannot open more windows than a user could look at; the rest are named, not shown.
    static final int MOST_APPLETS_A_PAGE = 32;

    /** An applet whose class was found, waiting for its window. */
    private record Ready(AppletTag tag, URL codeBase, PageApplets page, AppletLoader loader) {}

    private final String classPath = System.getenv("CLASSPATH");
    private final List<Ready> ready = new ArrayList<>();
    private boolean failed;

    private Viewer() {}

    /** The exit status, or RUNNING while windows are open. */
    static int run(String[] pages) {
        if (pages.length == 0) {
            System.err.println(Messages.USAGE);
            return 2;
        }
        Viewer viewer = new Viewer();
        for (String page : pages) {
            viewer.load(page);
        }
        return viewer.ready.isEmpty() ? 1 : viewer.show();
    }

    private void load(String argument) {
        try {
            PageSource source = PageSource.of(argument);
            PageParser.Result result = PageParser.parse(source.read());
            for (String kind : result.skippedWithoutCode) {
                System.err.println(Messages.line(Messages.noCode(argument, kind)));
            }
            if (result.applets.isEmpty()) {
                throw new ViewerException(Messages.noApplet(argument));
            }
            List<AppletTag> shown = result.applets;
            if (shown.size() > MOST_APPLETS_A_PAGE) {
                System.err.println(Messages.line(Messages.appletsLeftOut(argument, shown.size(),
                        MOST_APPLETS_A_PAGE)));
                shown = shown.subList(0, MOST_APPLETS_A_PAGE);
            }
            PageApplets page = new PageApplets(source.documentBase);
            for (AppletTag tag : shown) {
                prepare(tag, page);
            }
        } catch (ViewerException e) {
            fail(e);
        }
    }

    private void prepare(AppletTag tag, PageApplets page) {
        try {
            URL codeBase = AppletClassPath.codeBase(page.documentBase, tag.codebase);
            ready.add(new Ready(tag, codeBase, page, AppletLoader.load(tag, codeBase, classPath)));
        } catch (MalformedURLException e) {
            fail(new ViewerException(Messages.cannotLoad(tag.code, e.getMessage())));
        } catch (ViewerException e) {
            fail(e);
        }
    }

    private void fail(ViewerException e) {
        System.err.println(Messages.line(e.getMessage()));
        failed = true;
    }

    private int show() {
        if (GraphicsEnvironment.isHeadless()) {
            System.err.println(Messages.line(Messages.noDisplay()));
            return 1;
        }
        try {
            GraphicsEnvironment.getLocalGraphicsEnvironment().getScreenDevices();
        } catch (AWTError | HeadlessException e) {
            System.err.println(Messages.line(Messages.cannotOpenDisplay(System.getenv("DISPLAY"))));
            return 1;
        }
        FontWarmUp.start();
        ViewerSession session = new ViewerSession(failed ? 1 : 0);
        DispatchGuard.install(session);
        try {
            for (Ready applet : ready) {
                new AppletHost(applet.tag, applet.codeBase, classPath, applet.page, session,
                        applet.loader).open();
            }
            session.opened();
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof AWTError || cause instanceof HeadlessException) {
                System.err.println(Messages.line(Messages.noDisplay()));
                return 1;
            }
            throw new IllegalStateException(cause);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return 1;
        }
        return RUNNING;
    }
}
