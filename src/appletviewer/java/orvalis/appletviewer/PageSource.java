package orvalis.appletviewer;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.net.MalformedURLException;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.net.URLConnection;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.Locale;

/** A page named on the command line, by path or by file:, http: or https: URL. */
final class PageSource {
    // Pages are small; a limit keeps a device or an endless download from filling the memory.
    static final int LARGEST_PAGE = 16 << 20;
    private static final int CONNECT_TIMEOUT_MS = 15_000;
    private static final int READ_TIMEOUT_MS = 30_000;

    final String argument;
    final URL documentBase;

    private PageSource(String argument, URL documentBase) {
        this.argument = argument;
        this.documentBase = documentBase;
    }

    static PageSource of(String argument) throws ViewerException {
        try {
            if (hasScheme(argument)) {
                URI uri = new URI(argument);
                if (uri.isOpaque()) {
                    throw new ViewerException(Messages.badUrl(argument));
                }
                return new PageSource(argument, uri.toURL());
            }
            return new PageSource(argument, new File(argument).getAbsoluteFile().toURI().toURL());
        } catch (URISyntaxException | MalformedURLException | IllegalArgumentException e) {
            throw new ViewerException(Messages.badUrl(argument));
        }
    }

    /** The page's text; a page in another encoding than UTF-8 still gives its tags. */
    String read() throws ViewerException {
        try (InputStream in = open()) {
            return new String(readLimited(in), StandardCharsets.UTF_8);
        } catch (NoSuchFileException e) {
            throw new ViewerException(Messages.unreadablePage(argument, "no such file"));
        } catch (AccessDeniedException e) {
            throw new ViewerException(Messages.unreadablePage(argument, "permission denied"));
        } catch (FileNotFoundException e) {
            throw new ViewerException(Messages.unreadablePage(argument, "not found"));
        } catch (IOException | URISyntaxException | IllegalArgumentException e) {
            throw new ViewerException(Messages.unreadablePage(argument, describe(e)));
        }
    }

    private InputStream open() throws IOException, URISyntaxException, ViewerException {
        if (!documentBase.getProtocol().equals("file")) {
            URLConnection connection = documentBase.openConnection();
            connection.setConnectTimeout(CONNECT_TIMEOUT_MS);
            connection.setReadTimeout(READ_TIMEOUT_MS);
            return connection.getInputStream();
        }
        Path path = Path.of(documentBase.toURI());
        if (Files.isDirectory(path)) {
            throw new ViewerException(Messages.unreadablePage(argument, "it is a folder"));
        }
        if (Files.exists(path) && !Files.isRegularFile(path)) {
            // A pipe or a device could block or never end.
            throw new ViewerException(Messages.unreadablePage(argument, "not a regular file"));
        }
        return Files.newInputStream(path);
    }

    private byte[] readLimited(InputStream in) throws IOException, ViewerException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        for (int n = in.read(buffer); n >= 0; n = in.read(buffer)) {
            if (out.size() + n > LARGEST_PAGE) {
                throw new ViewerException(Messages.pageTooLarge(argument, LARGEST_PAGE));
            }
            out.write(buffer, 0, n);
        }
        return out.toByteArray();
    }

    private static String describe(Exception e) {
        String message = e.getMessage();
        return message == null || message.isEmpty() ? e.getClass().getSimpleName() : message;
    }

    /** Only the schemes we read; any other name with a colon in it is a path. */
    private static boolean hasScheme(String argument) {
        String lower = argument.toLowerCase(Locale.ROOT);
        return lower.startsWith("file:") || lower.startsWith("http:") || lower.startsWith("https:");
    }
}
