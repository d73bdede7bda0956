package orvalis.appletviewer;

import java.applet.Applet;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

/**
 * The open applet windows of this run. The program ends when the last one closes or on Quit,
 * with System.exit, since an applet's own threads would otherwise keep it alive.
 */
@SuppressWarnings("removal")
final class ViewerSession implements DispatchGuard.Listener {
    private final List<AppletHost> hosts = new ArrayList<>();
    private final int exitStatus;
    // An applet that closes its window at once must not end the run while others still open.
    private boolean opening = true;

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
            last = !opening && hosts.isEmpty();
        }
        if (last) {
            System.exit(exitStatus);
        }
    }

    /** Every window has been opened; the run ends now if all have closed again meanwhile. */
    void opened() {
        boolean none;
        synchronized (this) {
            opening = false;
            none = hosts.isEmpty();
        }
        if (none) {
            System.exit(exitStatus);
        }
    }

    /**
     * Stops and destroys every applet, then ends the program; runs on a thread of its own. The
     * applets stop side by side, so the wait is at most one applet's, however many hang.
     */
    void quit() {
        List<AppletHost> open;
        synchronized (this) {
            open = new ArrayList<>(hosts);
        }
        List<Future<?>> stopping = new ArrayList<>();
        for (AppletHost host : open) {
            stopping.add(host.shutDown());
        }
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(AppletHost.CLOSE_WAIT_MS);
        for (Future<?> done : stopping) {
            AppletHost.awaitUntil(done, deadline);
        }
        System.exit(exitStatus);
    }

    @Override
    public void hung(Applet applet, StackTraceElement[] where) {
        AppletHost host = hostOf(applet, where);
        if (host != null) {
            host.hung(where);
        }
    }

    @Override
    public void recovered(Applet applet) {
        AppletHost host = hostOf(applet, new StackTraceElement[0]);
        if (host != null) {
            host.recovered();
        }
    }

    /** The host of the applet, or else of the first applet whose code the stack runs in. */
    private synchronized AppletHost hostOf(Applet applet, StackTraceElement[] where) {
        for (AppletHost host : hosts) {
            if (applet != null && host.applet() == applet) {
                return host;
            }
        }
        if (applet == null) {
            for (StackTraceElement frame : where) {
                for (AppletHost host : hosts) {
                    if (host.runsIn(frame)) {
                        return host;
                    }
                }
            }
        }
        return null;
    }
}
