package orvalis.appletviewer;

import java.applet.AppletContext;
import java.applet.AppletStub;
import java.net.URL;

/** What an applet asks of its surroundings: its page, its parameters, its size. */
@SuppressWarnings("removal")
final class ViewerStub implements AppletStub {
    private final AppletHost host;
    private final ViewerContext context;

    ViewerStub(AppletHost host, ViewerContext context) {
        this.host = host;
        this.context = context;
    }

    @Override
    public boolean isActive() {
        return host.isActive();
    }

    @Override
    public URL getDocumentBase() {
        return host.documentBase();
    }

    @Override
    public URL getCodeBase() {
        return host.codeBase();
    }

    @Override
    public String getParameter(String name) {
        return host.tag().parameter(name);
    }

    @Override
    public AppletContext getAppletContext() {
        return context;
    }

    @Override
    public void appletResize(int width, int height) {
        host.resize(clamp(width), clamp(height));
    }

    private static int clamp(int size) {
        return Math.max(1, Math.min(size, AppletTag.LARGEST_SIZE));
    }
}
