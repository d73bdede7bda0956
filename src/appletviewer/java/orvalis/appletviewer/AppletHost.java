package orvalis.appletviewer;

import java.applet.Applet;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

/**
 * One applet's life: init, start, stop and destroy, and the menu's commands made of them. Its
 * code runs on a thread of its own, as in a browser, so an applet that takes its time in init
 * or start leaves its window and the menu working.
 */
@SuppressWarnings("removal")
final class AppletHost implements AppletWindow.Commands {
    private enum State { EMPTY, LOADED, INITIALIZED, STARTED, STOPPED, DESTROYED }

    // How long Close and Quit wait for an applet's stop and destroy.
    static final long CLOSE_WAIT_MS = 3000;

    private final AppletTag tag;
    private final URL codeBase;
    private final String classPath;
    private final PageApplets page;
    private final ViewerSession session;
    private final ExecutorService thread;
    private AppletWindow window;
    private AppletLoader loader;
    private volatile Applet applet;
    private volatile State state = State.EMPTY;
    private boolean stoppedByIconify;
    // Set when the applet shows a status of its own during a command, which the messages of the
    // command's later steps must not replace.
    private volatile boolean appletSpoke;

    AppletHost(AppletTag tag, URL codeBase, String classPath, PageApplets page,
            ViewerSession session, AppletLoader loader) {
        this.tag = tag;
        this.codeBase = codeBase;
        this.classPath = classPath;
        this.page = page;
        this.session = session;
        this.loader = loader;
        this.thread = Executors.newSingleThreadExecutor(work -> {
            Thread t = new Thread(work, "applet " + tag.code);
            t.setDaemon(true);
            return t;
        });
    }

    /** Opens the window, then creates, initializes and starts the applet on its thread. */
    void open() throws InterruptedException, InvocationTargetException {
        window = AppletWindow.open(loader.className(), tag.width, tag.height, this);
        page.add(this);
        session.add(this);
        run(() -> {
            if (create()) {
                initAndStart();
            }
        });
    }

    @Override
    public void restart() {
        run(() -> {
            tearDown();
            if (create()) {
                initAndStart();
            }
        });
    }

    @Override
    public void reload() {
        run(() -> {
            tearDown();
            AppletLoader fresh;
            try {
                fresh = AppletLoader.load(tag, codeBase, classPath);
            } catch (ViewerException e) {
                // The old classes stay loadable, so Restart still works after a failed Reload.
                System.err.println(Messages.line(e.getMessage()));
                showStatus(Messages.FAILED);
                return;
            }
            loader.close();
            loader = fresh;
            if (create()) {
                showStatus(Messages.RELOADED);
                initAndStart();
            }
        });
    }

    @Override
    public void stop() {
        run(this::stopIfStarted);
    }

    @Override
    public void start() {
        run(this::startIfReady);
    }

    @Override
    public void close() {
        if (thread.isShutdown()) {
            return;
        }
        Future<?> closing = thread.submit(() -> {
            appletSpoke = false;
            tearDown();
            finish();
        });
        thread.shutdown();
        Thread waiter = new Thread(() -> closeWhenDone(closing), "close " + tag.code);
        waiter.setDaemon(true);
        waiter.start();
    }

    /** An applet stuck in its own code still loses its window after a while. */
    private void closeWhenDone(Future<?> closing) {
        try {
            closing.get(CLOSE_WAIT_MS, TimeUnit.MILLISECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } catch (ExecutionException | TimeoutException e) {
            page.remove(this);
            window.dispose();
        }
        session.closed(this);
    }

    @Override
    public void quit() {
        Thread quitter = new Thread(session::quit, "quit");
        quitter.start();
    }

    @Override
    public void iconified(boolean iconified) {
        run(() -> {
            if (iconified && state == State.STARTED) {
                stoppedByIconify = stopIfStarted();
            } else if (!iconified && stoppedByIconify) {
                stoppedByIconify = false;
                startIfReady();
            }
        });
    }

    /** Stops and destroys the applet for Quit; null when it has already gone. */
    Future<?> shutDown() {
        try {
            return thread.submit(() -> {
                tearDown();
                finish();
            });
        } catch (RejectedExecutionException e) {
            return null;
        }
    }

    /** Waits for a shutDown until the deadline (System.nanoTime) at most. */
    static void awaitUntil(Future<?> done, long deadline) {
        if (done == null) {
            return;
        }
        try {
            done.get(Math.max(0, deadline - System.nanoTime()), TimeUnit.NANOSECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } catch (ExecutionException | TimeoutException e) {
            // Quit goes on without an applet that hangs.
        }
    }

    /** The applet's code holds up the windows' events; where is the stuck thread's stack. */
    void hung(StackTraceElement[] where) {
        int outermost = -1;
        for (int i = 0; i < where.length; i++) {
            if (runsIn(where[i])) {
                outermost = i;
            }
        }
        String name = loader.className();
        System.err.println(Messages.line(outermost < 0 ? Messages.appletHolds(name)
                : Messages.appletHangs(name, where[outermost].getMethodName())));
        // Down to where the applet's code was entered, as a stack trace prints it, so the build
        // pane can open the place.
        for (int i = 0; i <= outermost; i++) {
            System.err.println("\tat " + where[i]);
        }
        window.showStatus(Messages.NOT_RESPONDING);
    }

    void recovered() {
        window.showStatus(" ");
        Applet shown = applet;
        if (shown != null) {
            // Its paints were dropped while it hung.
            shown.repaint();
        }
    }

    /** Whether a frame of a stack runs the applet's own class or one nested in it. */
    boolean runsIn(StackTraceElement frame) {
        String name = loader.className();
        return frame.getClassName().equals(name) || frame.getClassName().startsWith(name + "$");
    }

    boolean isActive() {
        return state == State.STARTED;
    }

    AppletTag tag() {
        return tag;
    }

    Applet applet() {
        return applet;
    }

    URL documentBase() {
        return page.documentBase;
    }

    URL codeBase() {
        return codeBase;
    }

    void resize(int width, int height) {
        window.resize(width, height);
    }

    void showStatus(String text) {
        window.showStatus(text);
    }

    /** The applet's own showStatus. */
    void appletStatus(String text) {
        appletSpoke = true;
        window.showStatus(text);
    }

    private void run(Runnable work) {
        if (!thread.isShutdown()) {
            thread.execute(() -> {
                appletSpoke = false;
                work.run();
            });
        }
    }

    private boolean create() {
        try {
            Applet created = loader.newApplet();
            created.setStub(new ViewerStub(this, new ViewerContext(this, page)));
            window.place(created);
            applet = created;
            state = State.LOADED;
            showStatus(Messages.LOADED);
            return true;
        } catch (ViewerException e) {
            System.err.println(Messages.line(e.getMessage()));
        } catch (InvocationTargetException e) {
            report("<init>", e.getCause() == null ? e : e.getCause());
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } catch (RuntimeException | Error e) {
            report("<init>", e);
        }
        showStatus(Messages.FAILED);
        return false;
    }

    private void initAndStart() {
        if (call("init", applet::init)) {
            state = State.INITIALIZED;
            window.validate();
            stepDone(Messages.INITIALIZED);
            startIfReady();
        }
    }

    private void startIfReady() {
        State before = state;
        if (before != State.INITIALIZED && before != State.STOPPED) {
            return;
        }
        // An applet is active from just before its start, as the applet classes promise.
        state = State.STARTED;
        if (call("start", applet::start)) {
            window.validate();
            stepDone(Messages.STARTED);
        } else {
            state = before;
        }
    }

    private boolean stopIfStarted() {
        if (state != State.STARTED) {
            return false;
        }
        // Inactive from just before its stop, and stopped even when its stop fails.
        state = State.STOPPED;
        if (call("stop", applet::stop)) {
            stepDone(Messages.STOPPED);
        }
        return true;
    }

    /** Stop and destroy, whatever state the applet is in. */
    private void tearDown() {
        stopIfStarted();
        // An applet whose init failed was never set up, so it is not destroyed either.
        if (state == State.INITIALIZED || state == State.STOPPED) {
            state = State.DESTROYED;
            if (call("destroy", applet::destroy)) {
                stepDone(Messages.DESTROYED);
            }
        }
        applet = null;
        window.remove();
    }

    private void finish() {
        state = State.DESTROYED;
        page.remove(this);
        window.dispose();
        loader.close();
    }

    /** Runs one step of the applet's own code; a failure is reported and the step not done. */
    private boolean call(String step, Runnable code) {
        try {
            code.run();
            return true;
        } catch (RuntimeException | Error e) {
            report(step, e);
        }
        showStatus(Messages.FAILED);
        return false;
    }

    private void stepDone(String message) {
        if (!appletSpoke) {
            showStatus(message);
        }
    }

    private void report(String step, Throwable cause) {
        System.err.println(Messages.line(Messages.appletFailed(loader.className(), step, cause)));
        cause.printStackTrace();
    }
}
