package orvalis.appletviewer;

import java.applet.Applet;
import java.awt.AWTEvent;
import java.awt.Component;
import java.awt.EventQueue;
import java.awt.Toolkit;
import java.awt.event.InvocationEvent;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.WeakHashMap;
import java.util.concurrent.Semaphore;
import java.util.concurrent.TimeUnit;

/**
 * The event queue of the viewer's windows, watched. AWT runs every window's events and paints on
 * one thread, so an applet that loops in its paint would leave all windows, their Applet menus
 * and their close boxes dead. When the queue has not been served for HANG_MS, a thread of ours
 * takes over dispatching, and the events of the applet that holds up the old thread are dropped
 * while it does. Nothing can end the stuck thread itself; it runs until the program ends, which
 * Close of the last window and Quit do.
 */
@SuppressWarnings("removal")
final class DispatchGuard extends EventQueue {
    /** Told about an applet whose code holds up the queue, and when it lets go again. */
    interface Listener {
        /** applet is null when the event that hangs belongs to no applet's component. */
        void hung(Applet applet, StackTraceElement[] where);

        void recovered(Applet applet);
    }

    static final long HANG_MS = 1000;
    private static final long LOOK_MS = 200;
    // A thread taken off keeps a processor busy while its applet loops; an applet that hangs
    // one thread after the other gets no more than these.
    private static final int MOST_TAKEN_OFF = 8;
    private static final long TURN_POLL_MS = 50;

    /** One thread that dispatches: the event thread, or one of ours. */
    private static final class Dispatcher {
        final Thread thread;
        final boolean ours;
        // Only its own thread touches this.
        int depth;
        // The innermost event in dispatch; the watch reads it when the thread hangs.
        volatile AWTEvent event;
        // Guarded by the guard.
        boolean holdsTurn;
        AWTEvent hungEvent;
        volatile boolean stop;

        Dispatcher(Thread thread, boolean ours) {
            this.thread = thread;
            this.ours = ours;
        }
    }

    /** The watch's question to the queue: it is served when this has run. */
    private static final class Ping implements Runnable {
        volatile boolean done;
        long since = System.nanoTime();

        @Override
        public void run() {
            done = true;
        }
    }

    private final Listener listener;
    // One dispatcher at a time runs events, as AWT's own single thread would.
    private final Semaphore turn = new Semaphore(1);
    private final ThreadLocal<Dispatcher> dispatchers = new ThreadLocal<>();
    private final Set<Applet> hung = Collections.newSetFromMap(new WeakHashMap<>());
    private final List<Dispatcher> ours = new ArrayList<>();
    private Dispatcher holder;
    private int takenOff;

    private DispatchGuard(Listener listener) {
        this.listener = listener;
    }

    /** Puts the guard in front of the system event queue and starts watching it. */
    static void install(Listener listener) {
        DispatchGuard guard = new DispatchGuard(listener);
        Toolkit.getDefaultToolkit().getSystemEventQueue().push(guard);
        Thread watch = new Thread(guard::watch, "dispatch watch");
        watch.setDaemon(true);
        watch.start();
    }

    @Override
    protected void dispatchEvent(AWTEvent event) {
        Applet applet = appletOf(event.getSource());
        if (applet != null && isHung(applet)) {
            return;
        }
        Dispatcher me = dispatchers.get();
        if (me == null) {
            me = new Dispatcher(Thread.currentThread(), false);
            dispatchers.set(me);
        }
        if (!takeTurn(me)) {
            // One of ours told to stop while the event thread has the turn: the event goes back.
            super.postEvent(event);
            return;
        }
        AWTEvent outer = me.event;
        me.event = event;
        me.depth++;
        try {
            super.dispatchEvent(event);
        } finally {
            me.depth--;
            me.event = outer;
            endTurn(me, event, applet);
        }
    }

    /**
     * AWT runs an invokeAndWait made on its event thread at once (Window.dispose does so); made
     * on one of ours, it would wait for that very thread, so it is run at once here too.
     */
    @Override
    public void postEvent(AWTEvent event) {
        Dispatcher me = dispatchers.get();
        if (me != null && me.ours && me.depth > 0 && event instanceof InvocationEvent
                && calledFromInvokeAndWait()) {
            dispatchEvent(event);
        } else {
            super.postEvent(event);
        }
    }

    private static boolean calledFromInvokeAndWait() {
        return StackWalker.getInstance().walk(frames -> frames.limit(6).anyMatch(
                frame -> frame.getClassName().equals(EventQueue.class.getName())
                        && frame.getMethodName().equals("invokeAndWait")));
    }

    private boolean takeTurn(Dispatcher me) {
        synchronized (this) {
            if (me.holdsTurn) {
                return true;
            }
        }
        if (!me.ours) {
            turn.acquireUninterruptibly();
        } else {
            try {
                while (!turn.tryAcquire(TURN_POLL_MS, TimeUnit.MILLISECONDS)) {
                    if (me.stop) {
                        return false;
                    }
                }
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return false;
            }
        }
        synchronized (this) {
            me.holdsTurn = true;
            holder = me;
        }
        return true;
    }

    private void endTurn(Dispatcher me, AWTEvent event, Applet applet) {
        boolean recovered;
        synchronized (this) {
            recovered = event == me.hungEvent;
            if (recovered) {
                me.hungEvent = null;
                takenOff--;
                if (applet != null) {
                    hung.remove(applet);
                }
                // The event thread back at work makes ours unneeded; one of ours back leaves.
                if (me.ours) {
                    me.stop = true;
                } else {
                    stopOurs();
                }
            }
            if (me.depth == 0 && me.holdsTurn) {
                me.holdsTurn = false;
                if (holder == me) {
                    holder = null;
                }
                turn.release();
            }
        }
        if (recovered && applet != null) {
            listener.recovered(applet);
        }
    }

    private synchronized boolean isHung(Applet applet) {
        return hung.contains(applet);
    }

    private void stopOurs() {
        for (Dispatcher dispatcher : ours) {
            dispatcher.stop = true;
            // Wakes it if it waits for an event.
            super.postEvent(new InvocationEvent(this, () -> {}));
        }
    }

    private void watch() {
        Ping ping = null;
        while (true) {
            try {
                Thread.sleep(LOOK_MS);
            } catch (InterruptedException e) {
                return;
            }
            if (ping == null || ping.done) {
                ping = new Ping();
                super.postEvent(new InvocationEvent(this, ping));
            } else if (System.nanoTime() - ping.since >= TimeUnit.MILLISECONDS.toNanos(HANG_MS)
                    && takeOff()) {
                // The same question goes to the new dispatcher, which may hang in its turn.
                ping.since = System.nanoTime();
            }
        }
    }

    /** Frees the queue from the dispatcher that hangs, and starts one of ours in its place. */
    private boolean takeOff() {
        Dispatcher stuck;
        Applet applet;
        synchronized (this) {
            stuck = holder;
            AWTEvent event = stuck == null ? null : stuck.event;
            // Nothing of ours in dispatch: the thread waits somewhere we cannot help.
            if (event == null || stuck.hungEvent != null || takenOff >= MOST_TAKEN_OFF) {
                return false;
            }
            takenOff++;
            stuck.hungEvent = event;
            stuck.holdsTurn = false;
            holder = null;
            applet = appletOf(event.getSource());
            if (applet != null) {
                hung.add(applet);
            }
        }
        // Said before anything else runs, so that it comes before what a Close prints.
        listener.hung(applet, stuck.thread.getStackTrace());
        synchronized (this) {
            // Back meanwhile: it takes the turn again like any other dispatcher.
            if (stuck.hungEvent != null) {
                Dispatcher[] next = new Dispatcher[1];
                Thread thread = new Thread(() -> serve(next[0]), "dispatch " + (takenOff + 1));
                next[0] = new Dispatcher(thread, true);
                thread.setDaemon(true);
                ours.add(next[0]);
                thread.start();
            }
            turn.release();
        }
        return true;
    }

    private void serve(Dispatcher me) {
        dispatchers.set(me);
        try {
            while (!me.stop) {
                AWTEvent event = getNextEvent();
                try {
                    dispatchEvent(event);
                } catch (RuntimeException | Error e) {
                    // As on the event thread: the trace is printed and the next event served.
                    me.thread.getUncaughtExceptionHandler().uncaughtException(me.thread, e);
                }
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            synchronized (this) {
                ours.remove(me);
            }
        }
    }

    /** The applet whose component the event is for, or null. */
    private static Applet appletOf(Object source) {
        for (Component c = source instanceof Component ? (Component) source : null; c != null;
                c = c.getParent()) {
            if (c instanceof Applet applet) {
                return applet;
            }
        }
        return null;
    }
}
