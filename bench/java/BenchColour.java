import java.awt.Color;

/** The colour both programs of the viewer's start figure paint; the driver looks for it. */
final class BenchColour {
    static final Color PAINTED = new Color(0x12, 0x9a, 0x5e);

    private BenchColour() {}
}
