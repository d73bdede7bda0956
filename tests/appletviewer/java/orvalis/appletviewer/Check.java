package orvalis.appletviewer;

import java.util.ArrayList;
import java.util.List;
import java.util.Objects;

/** Collects the failed comparisons of one test program, each named by its case. */
final class Check {
    private final List<String> failures = new ArrayList<>();
    private int count;

    void equal(String what, Object expected, Object actual) {
        count++;
        if (!Objects.equals(expected, actual)) {
            failures.add(what + "\n    expected: " + expected + "\n    actual:   " + actual);
        }
    }

    void that(String what, boolean condition) {
        count++;
        if (!condition) {
            failures.add(what);
        }
    }

    void fail(String what) {
        that(what, false);
    }

    List<String> failures() {
        return failures;
    }

    int count() {
        return count;
    }
}
