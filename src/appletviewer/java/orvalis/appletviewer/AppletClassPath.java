package orvalis.appletviewer;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;

/**
 * Where an applet's classes are looked for, in this order: the CLASSPATH that the script set,
 * the applet's ARCHIVE jars, then its code base. The JDK's own viewer searched the class path
 * first too, through the system class loader.
 */
final class AppletClassPath {
    private AppletClassPath() {}

    /** The folder the applet's code lives in: CODEBASE against the page, else the page's folder. */
    static URL codeBase(URL documentBase, String codebase) throws MalformedURLException {
        String relative = codebase == null || codebase.isBlank() ? "." : codebase.trim();
        if (!relative.endsWith("/")) {
            relative += "/";
        }
        return new URL(documentBase, relative);
    }

    static List<URL> urls(String classPath, URL codeBase, List<String> archives)
            throws MalformedURLException {
        List<URL> urls = new ArrayList<>(fromClassPath(classPath));
        for (String archive : archives) {
            urls.add(new URL(codeBase, archive));
        }
        urls.add(codeBase);
        return urls;
    }

    /** CLASSPATH as the java launcher reads it: empty entries are the current folder, dir/* its jars. */
    static List<URL> fromClassPath(String classPath) throws MalformedURLException {
        List<URL> urls = new ArrayList<>();
        if (classPath == null) {
            return urls;
        }
        for (String entry : classPath.split(File.pathSeparator, -1)) {
            if (entry.equals("*") || entry.endsWith(File.separator + "*")) {
                urls.addAll(jarsIn(new File(entry.substring(0, entry.length() - 1))));
            } else {
                // new File("") is the current folder once made absolute.
                urls.add(new File(entry).getAbsoluteFile().toURI().toURL());
            }
        }
        return urls;
    }

    private static List<URL> jarsIn(File folder) throws MalformedURLException {
        File[] files = folder.getAbsoluteFile().listFiles(
                file -> file.isFile() && file.getName().toLowerCase(Locale.ROOT).endsWith(".jar"));
        List<URL> urls = new ArrayList<>();
        if (files != null) {
            Arrays.sort(files);
            for (File file : files) {
                urls.add(file.toURI().toURL());
            }
        }
        return urls;
    }
}
