import java.applet.Applet;
import java.awt.Graphics;

/** The applet of the viewer's start figure: it fills itself with the colour the driver waits for. */
@SuppressWarnings("removal")
public class BenchApplet extends Applet {
    private static final long serialVersionUID = 1L;

    @Override
    public void paint(Graphics g) {
        g.setColor(BenchColour.PAINTED);
        g.fillRect(0, 0, getWidth(), getHeight());
    }
}
