package orvalis.appletviewer;

import java.util.Map;

/**
 * Runs one of the viewer's test programs by name, as CTest calls it; the status is 0 when every
 * check held, 77 when the program cannot run here (CTest reports it as skipped), 1 otherwise.
 */
public final class TestMain {
    static final int SKIPPED = 77;

    /** One test program: it makes its checks and returns, or throws Skip. */
    interface Suite {
        void run(Check check) throws Exception;
    }

    /** Thrown by a program that cannot run in this environment. */
    static final class Skip extends Exception {
        private static final long serialVersionUID = 1L;

        Skip(String reason) {
            super(reason);
        }
    }

    private static final Map<String, Suite> SUITES = Map.of(
            "pageparser", new PageParserTest()::run,
            "pagefuzz", new PageParserFuzz()::run,
            "classpath", new ClassPathTest()::run,
            "errors", new ErrorLinesTest()::run,
            "window", new WindowTest()::run);

    private TestMain() {}

    public static void main(String[] args) throws Exception {
        Suite suite = args.length == 1 ? SUITES.get(args[0]) : null;
        if (suite == null) {
            System.err.println("usage: TestMain " + String.join("|", SUITES.keySet()));
            System.exit(2);
        }
        Check check = new Check();
        try {
            suite.run(check);
        } catch (Skip e) {
            System.out.println("SKIP: " + e.getMessage());
            System.exit(SKIPPED);
        }
        for (String failure : check.failures()) {
            System.out.println("FAIL: " + failure);
        }
        System.out.println(args[0] + ": " + (check.count() - check.failures().size()) + " of "
                + check.count() + " checks passed");
        System.exit(check.failures().isEmpty() && check.count() > 0 ? 0 : 1);
    }
}
