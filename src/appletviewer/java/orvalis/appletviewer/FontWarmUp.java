package orvalis.appletviewer;

import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;

/**
 * The window's menu and status line are the first text the viewer draws, and the first use of a
 * font sets up the whole font system (fontconfig, the font files, the composite Dialog font),
 * which the event thread would otherwise do in the middle of building the window. A thread of
 * its own does it meanwhile, once the display is known to work; the event thread then finds it
 * done, or waits for the rest of it. Nothing it does is seen: a failure here is left for the
 * window's own use of the font to meet and report.
 */
final class FontWarmUp {
    // What AWT gives a Label and a Menu that were given no font of their own.
    private static final Font DEFAULT = new Font(Font.DIALOG, Font.PLAIN, 12);

    private FontWarmUp() {}

    static void start() {
        Thread thread = new Thread(FontWarmUp::warm, "font warm-up");
        thread.setDaemon(true);
        thread.start();
    }

    private static void warm() {
        try {
            Graphics2D g = new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB).createGraphics();
            try {
                g.getFontMetrics(DEFAULT).stringWidth(Messages.MENU + Messages.LOADED);
            } finally {
                g.dispose();
            }
        } catch (RuntimeException | Error e) {
            // The window meets the same failure itself and reports it.
        }
    }
}
