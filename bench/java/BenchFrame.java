import java.awt.Frame;
import java.awt.Graphics;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;

/**
 * The floor of the viewer's start figure: the least an AWT program does to put a painted window
 * on the screen, a Frame about as large as the applet's window that fills itself with the same
 * colour.
 */
public class BenchFrame extends Frame {
    private static final long serialVersionUID = 1L;

    BenchFrame() {
        super("Bench Frame");
        setSize(220, 180);
        addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                System.exit(0);
            }
        });
    }

    @Override
    public void paint(Graphics g) {
        g.setColor(BenchColour.PAINTED);
        g.fillRect(0, 0, getWidth(), getHeight());
    }

    public static void main(String[] args) {
        new BenchFrame().setVisible(true);
    }
}
