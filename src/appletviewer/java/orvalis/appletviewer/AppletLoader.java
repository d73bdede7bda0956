package orvalis.appletviewer;

import java.applet.Applet;
import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Modifier;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.List;

/** Loads one applet's class through a class loader of its own, which Reload replaces. */
@SuppressWarnings("removal")
final class AppletLoader implements AutoCloseable {
    private final URLClassLoader loader;
    private final Class<? extends Applet> appletClass;

    private AppletLoader(URLClassLoader loader, Class<? extends Applet> appletClass) {
        this.loader = loader;
        this.appletClass = appletClass;
    }

    /** Finds and checks the class; nothing of the applet's own code runs yet. */
    static AppletLoader load(AppletTag tag, URL codeBase, String classPath) throws ViewerException {
        List<URL> urls;
        try {
            urls = AppletClassPath.urls(classPath, codeBase, tag.archives);
        } catch (MalformedURLException e) {
            throw new ViewerException(Messages.cannotLoad(tag.code, e.getMessage()));
        }
        // The platform's loader as parent: the applet sees the JDK, not the viewer's own classes.
        URLClassLoader loader = new URLClassLoader(urls.toArray(new URL[0]),
                ClassLoader.getPlatformClassLoader());
        try {
            return new AppletLoader(loader, appletClass(loader, tag.code, codeBase));
        } catch (ViewerException e) {
            closeQuietly(loader);
            throw e;
        }
    }

    private static Class<? extends Applet> appletClass(ClassLoader loader, String name,
            URL codeBase) throws ViewerException {
        Class<?> found;
        try {
            found = Class.forName(name, false, loader);
        } catch (ClassNotFoundException e) {
            throw new ViewerException(Messages.classNotFound(name, "the CLASSPATH and " + codeBase));
        } catch (LinkageError e) {
            throw new ViewerException(Messages.cannotLoad(name, e.toString()));
        }
        if (!Applet.class.isAssignableFrom(found)) {
            throw new ViewerException(Messages.notAnApplet(name));
        }
        if (!Modifier.isPublic(found.getModifiers())) {
            throw new ViewerException(Messages.notPublic(name));
        }
        try {
            found.getConstructor();
        } catch (NoSuchMethodException e) {
            throw new ViewerException(Messages.noConstructor(name));
        }
        if (Modifier.isAbstract(found.getModifiers())) {
            throw new ViewerException(Messages.isAbstract(name));
        }
        return found.asSubclass(Applet.class);
    }

    /** A new instance; its constructor and static initializers are the applet's first code. */
    Applet newApplet() throws ViewerException, InvocationTargetException {
        Thread.currentThread().setContextClassLoader(loader);
        Constructor<? extends Applet> constructor;
        try {
            constructor = appletClass.getConstructor();
        } catch (NoSuchMethodException e) {
            throw new ViewerException(Messages.noConstructor(appletClass.getName()));
        }
        try {
            return constructor.newInstance();
        } catch (InstantiationException | IllegalAccessException e) {
            throw new ViewerException(Messages.noConstructor(appletClass.getName()));
        } catch (ExceptionInInitializerError e) {
            throw new InvocationTargetException(e.getCause() == null ? e : e.getCause());
        }
    }

    String className() {
        return appletClass.getName();
    }

    @Override
    public void close() {
        closeQuietly(loader);
    }

    private static void closeQuietly(URLClassLoader loader) {
        try {
            loader.close();
        } catch (IOException e) {
            // Only open jar files are released here; nothing is lost when one stays open.
        }
    }
}
