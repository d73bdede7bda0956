package orvalis.compileserver;

import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.PrintStream;
import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.channels.Channels;
import java.nio.channels.ServerSocketChannel;
import java.nio.channels.SocketChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;
import jdk.net.ExtendedSocketOptions;
import jdk.net.UnixDomainPrincipal;

/**
 * Takes one build at a time: the arguments of a javac call, run by a fresh compiler task of the
 * JDK's own compiler, whose output and exit status go back as they come.
 */
final class Server {
    private static final int MAGIC = 0x4f524a43;
    // More than any javac command line the workbench makes; a request beyond them is no build.
    private static final int MAX_ARGUMENTS = 100_000;
    private static final int MAX_REQUEST_BYTES = 16 * 1024 * 1024;
    private static final long BEAT_MILLIS = 5_000;
    // javac's own status for a system error and for a compiler that crashed.
    private static final int EXIT_SYSERR = 3;

    private final Path socket;
    private final long idleMillis;
    private final AtomicLong lastUse = new AtomicLong(System.nanoTime());
    private volatile boolean building;

    Server(Path socket, long idleMillis) {
        this.socket = socket;
        this.idleMillis = idleMillis;
    }

    int run() {
        final JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        if (compiler == null) {
            return 1;
        }
        try (ServerSocketChannel listener = ServerSocketChannel.open(StandardProtocolFamily.UNIX)) {
            listener.bind(UnixDomainSocketAddress.of(socket));
            Files.setPosixFilePermissions(socket, PosixFilePermissions.fromString("rw-------"));
            final UserPrincipal self = Files.getOwner(socket);
            watchInput();
            watchIdle();
            System.out.println("ready");
            System.out.flush();
            for (;;) {
                try (SocketChannel channel = listener.accept()) {
                    if (!peerIs(channel, self)) {
                        continue;
                    }
                    building = true;
                    final boolean fine = serve(compiler, channel);
                    lastUse.set(System.nanoTime());
                    building = false;
                    if (!fine) {
                        return 0;
                    }
                }
            }
        } catch (IOException e) {
            return 1;
        } finally {
            removeSocket();
        }
    }

    // Linux tells who is at the other end; a socket in a private folder should only ever see
    // its own user, and anybody else gets nothing.
    private static boolean peerIs(SocketChannel channel, UserPrincipal self) {
        try {
            final UnixDomainPrincipal peer = channel.getOption(ExtendedSocketOptions.SO_PEERCRED);
            return peer != null && peer.user().getName().equals(self.getName());
        } catch (IOException | UnsupportedOperationException e) {
            return false;
        }
    }

    // False when this JVM should end after the build: the compiler could not finish it, and
    // the workbench runs javac itself instead.
    private boolean serve(JavaCompiler compiler, SocketChannel channel) throws IOException {
        final String[] arguments;
        try {
            arguments = readRequest(new DataInputStream(Channels.newInputStream(channel)));
        } catch (EOFException | IllegalArgumentException e) {
            return true;
        }
        final Frames frames = new Frames(Channels.newOutputStream(channel));
        final ScheduledExecutorService beats = Executors.newSingleThreadScheduledExecutor(r -> {
            final Thread thread = new Thread(r, "beat");
            thread.setDaemon(true);
            return thread;
        });
        beats.scheduleAtFixedRate(() -> {
            try {
                frames.beat();
            } catch (IOException e) {
                // The workbench went away; the build's own writes will find that out.
            }
        }, BEAT_MILLIS, BEAT_MILLIS, TimeUnit.MILLISECONDS);
        // What an annotation processor prints would reach the pane from javac's own process.
        final PrintStream out = System.out;
        final PrintStream err = System.err;
        final PrintStream printed = new PrintStream(frames, true);
        System.setOut(printed);
        System.setErr(printed);
        int status;
        try {
            // A fresh task for each build: nothing of the last one is kept.
            status = compiler.run(null, null, frames, arguments);
        } catch (RuntimeException | OutOfMemoryError e) {
            status = EXIT_SYSERR;
        } finally {
            beats.shutdownNow();
            printed.flush();
            System.setOut(out);
            System.setErr(err);
        }
        frames.exit(status);
        return status < EXIT_SYSERR;
    }

    private static String[] readRequest(DataInputStream in) throws IOException {
        if (in.readInt() != MAGIC) {
            throw new IllegalArgumentException();
        }
        final int count = in.readInt();
        if (count < 0 || count > MAX_ARGUMENTS) {
            throw new IllegalArgumentException();
        }
        final String[] arguments = new String[count];
        long total = 0;
        for (int i = 0; i < count; ++i) {
            final int length = in.readInt();
            total += length;
            if (length < 0 || total > MAX_REQUEST_BYTES) {
                throw new IllegalArgumentException();
            }
            final byte[] bytes = new byte[length];
            in.readFully(bytes);
            arguments[i] = new String(bytes, StandardCharsets.UTF_8);
        }
        return arguments;
    }

    // The workbench holds our input open for as long as it lives, also when it crashes.
    private void watchInput() {
        daemon("input", () -> {
            try {
                while (System.in.read() >= 0) {
                    // Nothing is ever sent here; the end is what counts.
                }
            } catch (IOException e) {
                // Gone just the same.
            }
            end();
        });
    }

    private void watchIdle() {
        daemon("idle", () -> {
            for (;;) {
                try {
                    Thread.sleep(Math.min(idleMillis, 1000));
                } catch (InterruptedException e) {
                    return;
                }
                final long idle = (System.nanoTime() - lastUse.get()) / 1_000_000;
                if (!building && idle >= idleMillis) {
                    end();
                }
            }
        });
    }

    private void end() {
        removeSocket();
        Runtime.getRuntime().halt(0);
    }

    private void removeSocket() {
        try {
            Files.deleteIfExists(socket);
        } catch (IOException e) {
            // The workbench makes a new name for the next server anyway.
        }
    }

    private static void daemon(String name, Runnable body) {
        final Thread thread = new Thread(body, name);
        thread.setDaemon(true);
        thread.start();
    }
}
