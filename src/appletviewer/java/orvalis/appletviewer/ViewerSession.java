package orvalis.appletviewer;

import java.util.ArrayList;
import java.util.List;

/**
 * The open applet windows of this run. The program ends when the last one closes or on Quit,
 * with System.exit, since an applet's own threads would otherwise keep it alive.
 */
final class ViewerSession {
    private final List<AppletHost> hosts = new ArrayList<>();
    private final int exitStatus;

    /** exitStatus is what the program ends with: not 0 when an applet could not be loaded. */
    ViewerSession(int exitStatus) {
        this.exitStatus = exitStatus;
    }

    synchronized void add(AppletHost host) {
        hosts.add(host);
    }

    void closed(AppletHost host) {
        boolean last;
        synchronized (this) {
            hosts.remove(host);
            last = hosts.isEmpty();
        }
        if (last) {
            System.exit(exitStatus);
        }
    }

    /** Stops and destroys every applet, then ends the program; runs on a thread of its own. */
    void quit() {
        List<AppletHost> open;
        synchronized (this) {
            open = new ArrayList<>(hosts);
        }
        for (AppletHost host : open) {
            host.shutDown(AppletHost.CLOSE_WAIT_MS);
        }
        System.exit(exitStatus);
    }
}
