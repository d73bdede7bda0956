package orvalis.appletviewer;

import java.io.InputStream;
import java.net.URL;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;

/** The applets of one page, which find each other through their context, and their streams. */
final class PageApplets {
    final URL documentBase;
    private final List<AppletHost> hosts = new ArrayList<>();
    private final Map<String, InputStream> streams = new HashMap<>();

    PageApplets(URL documentBase) {
        this.documentBase = documentBase;
    }

    synchronized void add(AppletHost host) {
        hosts.add(host);
    }

    synchronized void remove(AppletHost host) {
        hosts.remove(host);
    }

    synchronized List<AppletHost> hosts() {
        return new ArrayList<>(hosts);
    }

    synchronized void setStream(String key, InputStream stream) {
        if (stream == null) {
            streams.remove(key);
        } else {
            streams.put(key, stream);
        }
    }

    synchronized InputStream getStream(String key) {
        return streams.get(key);
    }

    synchronized Iterator<String> getStreamKeys() {
        return Collections.unmodifiableList(new ArrayList<>(streams.keySet())).iterator();
    }
}
