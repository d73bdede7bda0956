package orvalis.appletviewer;

import java.applet.Applet;
import java.applet.AppletContext;
import java.applet.AudioClip;
import java.awt.Image;
import java.awt.Toolkit;
import java.io.InputStream;
import java.net.URL;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Enumeration;
import java.util.Iterator;
import java.util.List;

/**
 * The context of one applet: the other applets of its page, images and sounds, the status line
 * of its window, and the desktop's browser for showDocument.
 */
@SuppressWarnings("removal")
final class ViewerContext implements AppletContext {
    private final AppletHost host;
    private final PageApplets page;

    ViewerContext(AppletHost host, PageApplets page) {
        this.host = host;
        this.page = page;
    }

    @Override
    public AudioClip getAudioClip(URL url) {
        return Applet.newAudioClip(url);
    }

    @Override
    public Image getImage(URL url) {
        // The toolkit keeps one image per URL, as a browser's cache would.
        return Toolkit.getDefaultToolkit().getImage(url);
    }

    @Override
    public Applet getApplet(String name) {
        if (name == null) {
            return null;
        }
        for (AppletHost other : page.hosts()) {
            String otherName = other.tag().name;
            Applet applet = other.applet();
            if (otherName != null && otherName.equalsIgnoreCase(name) && applet != null) {
                return applet;
            }
        }
        return null;
    }

    @Override
    public Enumeration<Applet> getApplets() {
        List<Applet> applets = new ArrayList<>();
        for (AppletHost other : page.hosts()) {
            Applet applet = other.applet();
            if (applet != null) {
                applets.add(applet);
            }
        }
        return Collections.enumeration(applets);
    }

    @Override
    public void showDocument(URL url) {
        if (url != null) {
            BrowserLauncher.open(url);
        }
    }

    /** The viewer has no frames of its own to target: every target opens in the browser. */
    @Override
    public void showDocument(URL url, String target) {
        showDocument(url);
    }

    @Override
    public void showStatus(String status) {
        host.appletStatus(status);
    }

    @Override
    public void setStream(String key, InputStream stream) {
        page.setStream(key, stream);
    }

    @Override
    public InputStream getStream(String key) {
        return page.getStream(key);
    }

    @Override
    public Iterator<String> getStreamKeys() {
        return page.getStreamKeys();
    }
}
