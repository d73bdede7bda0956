package orvalis.appletviewer;

import java.applet.Applet;
import java.awt.BorderLayout;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Label;
import java.awt.Menu;
import java.awt.MenuBar;
import java.awt.MenuItem;
import java.awt.Panel;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.lang.reflect.InvocationTargetException;

/**
 * The window of one applet: the applet at the size the page asked for, a status line below it,
 * and the Applet menu. Every method may be called from any thread; the work is done on the
 * event thread.
 */
@SuppressWarnings("removal")
final class AppletWindow {
    /** What the menu and the window's buttons ask of the applet. */
    interface Commands {
        void restart();

        void reload();

        void stop();

        void start();

        void close();

        void quit();

        void iconified(boolean iconified);
    }

    private final Frame frame;
    private final Panel holder = new Panel(new BorderLayout());
    private final Label status = new Label(" ");

    private AppletWindow(String className, int width, int height, Commands commands) {
        frame = new Frame(Messages.TITLE_PREFIX + className);
        frame.setLayout(new BorderLayout());
        holder.setPreferredSize(new Dimension(width, height));
        frame.add(holder, BorderLayout.CENTER);
        frame.add(status, BorderLayout.SOUTH);
        frame.setMenuBar(menuBar(commands));
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                commands.close();
            }

            @Override
            public void windowIconified(WindowEvent e) {
                commands.iconified(true);
            }

            @Override
            public void windowDeiconified(WindowEvent e) {
                commands.iconified(false);
            }
        });
        frame.pack();
        frame.setLocationByPlatform(true);
    }

    /** Builds and shows the window; waits until it exists so the applet can be placed in it. */
    static AppletWindow open(String className, int width, int height, Commands commands)
            throws InterruptedException, InvocationTargetException {
        AppletWindow[] window = new AppletWindow[1];
        EventQueue.invokeAndWait(() -> {
            window[0] = new AppletWindow(className, width, height, commands);
            window[0].frame.setVisible(true);
        });
        return window[0];
    }

    private static MenuBar menuBar(Commands commands) {
        Menu menu = new Menu(Messages.MENU);
        menu.add(item(Messages.RESTART, commands::restart));
        menu.add(item(Messages.RELOAD, commands::reload));
        menu.add(item(Messages.STOP, commands::stop));
        menu.add(item(Messages.START, commands::start));
        menu.addSeparator();
        menu.add(item(Messages.CLOSE, commands::close));
        menu.add(item(Messages.QUIT, commands::quit));
        MenuBar bar = new MenuBar();
        bar.add(menu);
        return bar;
    }

    private static MenuItem item(String label, Runnable action) {
        MenuItem item = new MenuItem(label);
        item.addActionListener(e -> action.run());
        return item;
    }

    /** Puts the applet in the window and waits, so that its init finds itself in place. */
    void place(Applet applet) throws InterruptedException, InvocationTargetException {
        EventQueue.invokeAndWait(() -> {
            holder.removeAll();
            applet.setSize(holder.getPreferredSize());
            holder.add(applet, BorderLayout.CENTER);
            frame.validate();
        });
    }

    void validate() {
        EventQueue.invokeLater(frame::validate);
    }

    void remove() {
        EventQueue.invokeLater(() -> {
            holder.removeAll();
            holder.repaint();
        });
    }

    void resize(int width, int height) {
        EventQueue.invokeLater(() -> {
            holder.setPreferredSize(new Dimension(width, height));
            frame.pack();
        });
    }

    void showStatus(String text) {
        String shown = text == null || text.isEmpty() ? " " : text;
        EventQueue.invokeLater(() -> status.setText(shown));
    }

    void dispose() {
        EventQueue.invokeLater(frame::dispose);
    }
}
