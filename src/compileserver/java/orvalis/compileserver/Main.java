package orvalis.compileserver;

import java.nio.file.Path;

/**
 * The workbench's warm compiler: orvalis-compileserver SOCKET IDLE-SECONDS. It listens on the
 * socket (in a private folder the workbench made), says "ready" on its output once it does,
 * and ends when its input closes (the workbench is gone), after the idle time, or on a build
 * that the compiler itself could not finish.
 */
public final class Main {
    private Main() {}

    public static void main(String[] args) {
        if (args.length != 2) {
            System.exit(2);
        }
        final long idleMillis;
        try {
            idleMillis = Math.max(1, Long.parseLong(args[1])) * 1000L;
        } catch (NumberFormatException e) {
            System.exit(2);
            return;
        }
        final Server server = new Server(Path.of(args[0]), idleMillis);
        System.exit(server.run());
    }
}
