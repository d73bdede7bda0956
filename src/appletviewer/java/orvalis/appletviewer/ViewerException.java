package orvalis.appletviewer;

/** A failure the user can act on, carrying the one line that says what went wrong. */
final class ViewerException extends Exception {
    private static final long serialVersionUID = 1L;

    ViewerException(String line) {
        super(line);
    }
}
