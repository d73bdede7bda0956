package orvalis.appletviewer;

/**
 * Shows the applets of HTML pages, each in a window of its own, as the JDK's appletviewer did:
 * orvalis-appletviewer PAGE.html|URL...
 */
public final class Main {
    private Main() {}

    public static void main(String[] args) {
        // Checked before any class of ours that uses the applet classes is even loaded.
        if (!hasAppletClasses()) {
            System.err.println(Messages.line(Messages.noAppletClasses()));
            System.exit(1);
        }
        int status;
        try {
            status = Viewer.run(args);
        } catch (RuntimeException | Error e) {
            System.err.println(Messages.line(Messages.internalError(e)));
            e.printStackTrace();
            status = 1;
        }
        if (status != Viewer.RUNNING) {
            System.exit(status);
        }
    }

    private static boolean hasAppletClasses() {
        try {
            Class.forName("java.applet.Applet", false, Main.class.getClassLoader());
            return true;
        } catch (ClassNotFoundException | LinkageError e) {
            return false;
        }
    }
}
