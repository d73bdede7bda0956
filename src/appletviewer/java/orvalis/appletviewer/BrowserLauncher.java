package orvalis.appletviewer;

import java.awt.Desktop;
import java.io.IOException;
import java.net.URISyntaxException;
import java.net.URL;

/** Opens a page that an applet asks to show in the desktop's browser. */
final class BrowserLauncher {
    private BrowserLauncher() {}

    /** Opens in the background: a browser that takes its time must not hold up the applet. */
    static void open(URL url) {
        Thread opener = new Thread(() -> browse(url), "browser");
        opener.setDaemon(true);
        opener.start();
    }

    private static void browse(URL url) {
        try {
            if (Desktop.isDesktopSupported()
                    && Desktop.getDesktop().isSupported(Desktop.Action.BROWSE)) {
                Desktop.getDesktop().browse(url.toURI());
                return;
            }
        } catch (IOException | URISyntaxException | UnsupportedOperationException
                | SecurityException e) {
            // Fall through to the desktop's opener program.
        }
        try {
            // The URL is one argument of a program we name; no shell ever sees it.
            new ProcessBuilder("xdg-open", url.toExternalForm())
                    .inheritIO()
                    .redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")))
                    .start();
        } catch (IOException e) {
            System.err.println(Messages.line(Messages.cannotBrowse(url.toExternalForm())));
        }
    }
}
