package orvalis.compileserver;

import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;

/**
 * The answer to one build as frames of a type byte, a length and that many bytes: 'O' for what
 * the compiler printed, 'H' while it is still at work, 'X' with its exit status. The beat lets
 * the workbench tell a long build from a hung server.
 */
final class Frames extends OutputStream {
    static final byte OUTPUT = 'O';
    static final byte BEAT = 'H';
    static final byte EXIT = 'X';

    private final DataOutputStream out;

    Frames(OutputStream out) {
        this.out = new DataOutputStream(out);
    }

    @Override
    public void write(int b) throws IOException {
        write(new byte[] {(byte) b}, 0, 1);
    }

    @Override
    public synchronized void write(byte[] bytes, int offset, int length) throws IOException {
        if (length > 0) {
            frame(OUTPUT, bytes, offset, length);
        }
    }

    synchronized void beat() throws IOException {
        frame(BEAT, new byte[0], 0, 0);
    }

    synchronized void exit(int status) throws IOException {
        final byte[] bytes = {
            (byte) (status >>> 24), (byte) (status >>> 16), (byte) (status >>> 8), (byte) status
        };
        frame(EXIT, bytes, 0, bytes.length);
    }

    private void frame(byte type, byte[] bytes, int offset, int length) throws IOException {
        out.writeByte(type);
        out.writeInt(length);
        out.write(bytes, offset, length);
        out.flush();
    }
}
