// What `make install` lays out, run from this build tree into temporary folders: every file in
// its place, files the desktop's own checkers accept, and an installed workbench that knows its
// installed desktop entry.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBuildDir = QStringLiteral(ORVALIS_BUILD_DIR);
const QString kJar = QStringLiteral("share/orvalis/orvalis-appletviewer.jar");
const QString kCompileServerJar = QStringLiteral("share/orvalis/orvalis-compileserver.jar");
// The viewer's class data archive, which the JDK of the build may not have been able to make, and
// its stamp, written either way.
const QString kArchive = QStringLiteral("share/orvalis/orvalis-appletviewer.jsa");
const QString kArchiveStamp = QStringLiteral("share/orvalis/orvalis-appletviewer.jsa.jdk");
const QString kDesktopEntry = QStringLiteral("share/applications/orvalis.desktop");
const QString kMetainfo = QStringLiteral("share/metainfo/org.orvalis.orvalis.metainfo.xml");

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void installLaysOutEveryFile_data();
    void installLaysOutEveryFile();
    void cachesThatExistAreRefreshed_data();
    void cachesThatExistAreRefreshed();
    void installedFilesPassTheirCheckers_data();
    void installedFilesPassTheirCheckers();
    void installedWorkbenchNamesItsInstalledEntry();
    void perUserEntrySaysWhatTheInstalledOneSays();
    void installedInterpreterFindsItsAppletViewer();

private:
    static QString install(const QString& prefix, const QString& destDir);
    bool runUntilRegistered(const QString& home, const QString& dataDirs) const;
    static QStringList filesBelow(const QString& root);
    static QStringList expectedFiles();
    QString prefix() const { return m_dir.filePath(QStringLiteral("prefix")); }

    QTemporaryDir m_dir;
};

// Returns the installer's messages when it fails, an empty string when it succeeds.
QString TestInstall::install(const QString& prefix, const QString& destDir)
{
    QProcess installer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR"));
    if (!destDir.isEmpty())
        environment.insert(QStringLiteral("DESTDIR"), destDir);
    installer.setProcessEnvironment(environment);
    installer.setProcessChannelMode(QProcess::MergedChannels);
    installer.start(QStringLiteral(ORVALIS_CMAKE),
                    {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix});
    if (!installer.waitForFinished(120000) || installer.exitStatus() != QProcess::NormalExit ||
        installer.exitCode() != 0) {
        return QStringLiteral("cmake --install failed:\n") +
               QString::fromLocal8Bit(installer.readAll());
    }
    return QString();
}

QStringList TestInstall::filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QStringList TestInstall::expectedFiles()
{
    QStringList files{
        QStringLiteral("bin/orvalis"),
        QStringLiteral("bin/orvalis-cmd"),
        // The workbench that bin/orvalis loads when no running one takes the launch.
        QStringLiteral("libexec/orvalis/orvalis-workbench.so"),
        kDesktopEntry,
        kMetainfo,
        QStringLiteral("share/man/man1/orvalis.1"),
        QStringLiteral("share/man/man1/orvalis-cmd.1"),
    };
    for (const char* size : {"16x16", "32x32", "64x64", "128x128"}) {
        const QString folder = QStringLiteral("share/icons/hicolor/") + QLatin1String(size);
        files.append(folder + QStringLiteral("/apps/orvalis.png"));
        files.append(folder + QStringLiteral("/mimetypes/orvalis-text-x-java.png"));
    }
    // The applet viewer is built only where the build found a JDK.
    if (QFileInfo::exists(kBuildDir + QLatin1Char('/') + kJar))
        files.append(kJar);
    for (const QString& file : {kArchive, kArchiveStamp}) {
        if (QFileInfo::exists(kBuildDir + QLatin1Char('/') + file))
            files.append(file);
    }
    // So is the warm compiler's server, beside it.
    if (QFileInfo::exists(kBuildDir + QLatin1Char('/') + kCompileServerJar))
        files.append(kCompileServerJar);
    files.sort();
    return files;
}

void TestInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString failure = install(prefix(), QString());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestInstall::installLaysOutEveryFile_data()
{
    QTest::addColumn<bool>("staged");

    QTest::newRow("into a prefix") << false;
    QTest::newRow("staged with DESTDIR") << true;
}

void TestInstall::installLaysOutEveryFile()
{
    QFETCH(bool, staged);

    QString root = prefix();
    QString installedPrefix = prefix();
    if (staged) {
        const QString stage = m_dir.filePath(QStringLiteral("stage"));
        installedPrefix = QStringLiteral("/usr/local");
        const QString failure = install(installedPrefix, stage);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        root = stage + installedPrefix;
        QCOMPARE(QDir(stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"usr"});
    }

    QCOMPARE(filesBelow(root), expectedFiles());
    for (const char* program : {"bin/orvalis", "bin/orvalis-cmd"}) {
        const QFileInfo info(root + QLatin1Char('/') + QLatin1String(program));
        QVERIFY2(info.isExecutable(), program);
    }
    QFile entry(root + QLatin1Char('/') + kDesktopEntry);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    const QByteArray program = installedPrefix.toUtf8() + "/bin/orvalis";
    QVERIFY2(text.contains("\nExec=" + program + " /dde %F\n"), text.constData());
    QVERIFY2(text.contains("\nExec=" + program + " /dde /p %F\n"), text.constData());
    QVERIFY(text.contains("\nCategories=Development;IDE;Java;\n"));
    QVERIFY(text.contains("\nMimeType=text/x-java;\n"));
    QVERIFY(text.contains("\nIcon=orvalis\n"));
    // The menu's comment tells what the program does, not the name of the files it opens.
    QVERIFY2(text.contains("\nComment=Edit, build and run Java programs\n"), text.constData());
}

void TestInstall::cachesThatExistAreRefreshed_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QByteArray>("naming"); // what the refreshed cache holds

    QTest::newRow("desktop entries") << QStringLiteral("update-desktop-database")
                                     << QStringLiteral("share/applications/mimeinfo.cache")
                                     << QByteArray("text/x-java=orvalis.desktop;");
    QTest::newRow("icons") << QStringLiteral("gtk-update-icon-cache")
                           << QStringLiteral("share/icons/hicolor/icon-theme.cache")
                           << QByteArray("orvalis-text-x-java");
}

// A cache that the desktop already keeps in the prefix would hide the new files until it is made
// again; where there is none, none is made (the layout test sees every file).
void TestInstall::cachesThatExistAreRefreshed()
{
    QFETCH(QString, tool);
    QFETCH(QString, cache);
    QFETCH(QByteArray, naming);

    if (QStandardPaths::findExecutable(tool).isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
    const QString cachedPrefix = m_dir.filePath(QStringLiteral("cached-") + tool);
    const QString path = cachedPrefix + QLatin1Char('/') + cache;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    const QString failure = install(cachedPrefix, QString());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QFile refreshed(path);
    QVERIFY(refreshed.open(QIODevice::ReadOnly));
    QVERIFY(refreshed.readAll().contains(naming));
}

void TestInstall::installedFilesPassTheirCheckers_data()
{
    QTest::addColumn<QString>("checker");
    QTest::addColumn<QStringList>("arguments");

    const QString root = prefix() + QLatin1Char('/');
    QTest::newRow("desktop entry")
        << QStringLiteral("desktop-file-validate") << QStringList{root + kDesktopEntry};
    QTest::newRow("AppStream record")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                       QStringLiteral("--pedantic"), root + kMetainfo};
    for (const char* page : {"orvalis.1", "orvalis-cmd.1"}) {
        QTest::newRow(page) << QStringLiteral("man")
                            << QStringList{QStringLiteral("--warnings"), QStringLiteral("-l"),
                                           QStringLiteral("-Tutf8"),
                                           root + QStringLiteral("share/man/man1/") + page};
    }
}

void TestInstall::installedFilesPassTheirCheckers()
{
    QFETCH(QString, checker);
    QFETCH(QStringList, arguments);

    const QString program = QStandardPaths::findExecutable(checker);
    if (program.isEmpty())
        QSKIP(qPrintable(checker + QStringLiteral(" is not installed")));
    QProcess process;
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(60000));
    const QByteArray messages = process.readAllStandardError();
    const QByteArray output = process.readAllStandardOutput();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             (output + messages).constData());
    // desktop-file-validate and man report problems on stderr and still end with 0.
    QVERIFY2(messages.trimmed().isEmpty(), messages.constData());
}

// The installed program, started in a home of its own, points the user's association at the
// installed entry and writes no entry of its own that would name the program's folder.
// Runs the installed workbench with a home of its own below the test's folder until its desktop
// registration is done (the document icon is the last file it writes); false when it ended first.
bool TestInstall::runUntilRegistered(const QString& home, const QString& dataDirs) const
{
    const QString runtime = home + QStringLiteral("/runtime");
    if (!QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess workbench;
    workbench.setProcessEnvironment(environment);
    workbench.setProcessChannelMode(QProcess::ForwardedChannels);
    workbench.start(prefix() + QStringLiteral("/bin/orvalis"));
    if (!workbench.waitForStarted())
        return false;
    const QString documentIcon =
        home + QStringLiteral("/data/icons/hicolor/32x32/mimetypes/text-x-java.png");
    for (int waited = 0; waited < 60000 && !QFileInfo::exists(documentIcon); waited += 50) {
        if (workbench.state() != QProcess::Running)
            break;
        QTest::qWait(50);
    }
    const bool running = workbench.state() == QProcess::Running;
    workbench.kill();
    workbench.waitForFinished();
    return running && QFileInfo::exists(documentIcon);
}

void TestInstall::installedWorkbenchNamesItsInstalledEntry()
{
    const QString home = m_dir.filePath(QStringLiteral("home"));
    // The system's folders stay, for the media type database.
    QVERIFY(
        runUntilRegistered(home, prefix() + QStringLiteral("/share:/usr/local/share:/usr/share")));

    QFile file(home + QStringLiteral("/config/mimeapps.list"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Default Applications]\ntext/x-java=orvalis.desktop\n\n"
                                        "[Added Associations]\ntext/x-java=orvalis.desktop;\n"));
    QCOMPARE(filesBelow(home + QStringLiteral("/data")),
             QStringList{"icons/hicolor/32x32/mimetypes/text-x-java.png"});
}

// Where the desktop does not see the installed entry, the workbench writes one for its user;
// it says what the installed one says, but for the icon, which it puts into the user's theme.
void TestInstall::perUserEntrySaysWhatTheInstalledOneSays()
{
    const QString home = m_dir.filePath(QStringLiteral("home-without-entry"));
    QVERIFY(runUntilRegistered(home, QStringLiteral("/usr/local/share:/usr/share")));

    QFile installed(prefix() + QLatin1Char('/') + kDesktopEntry);
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QByteArray expected = installed.readAll();
    QVERIFY(expected.contains("\nIcon=orvalis\n"));
    expected.replace("\nIcon=orvalis\n", "\nIcon=orvalis.document\n");
    QFile perUser(home + QStringLiteral("/data/applications/orvalis.document.desktop"));
    QVERIFY(perUser.open(QIODevice::ReadOnly));
    QCOMPARE(perUser.readAll(), expected);
}

// A JDK without appletviewer gets our viewer, found from the installed interpreter's own folder.
void TestInstall::installedInterpreterFindsItsAppletViewer()
{
    const QString jar = prefix() + QLatin1Char('/') + kJar;
    if (!QFileInfo::exists(jar))
        QSKIP("the applet viewer was not built (no JDK at build time)");
    // A stand-in java that writes down what it was asked to run.
    const QString jdk = m_dir.filePath(QStringLiteral("jdk"));
    QVERIFY(QDir().mkpath(jdk + QStringLiteral("/bin")));
    QFile java(jdk + QStringLiteral("/bin/java"));
    QVERIFY(java.open(QIODevice::WriteOnly));
    java.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$0.args\"\n");
    java.close();
    QVERIFY(java.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess interpreter;
    interpreter.setProcessChannelMode(QProcess::ForwardedChannels);
    interpreter.setWorkingDirectory(m_dir.path());
    interpreter.start(prefix() + QStringLiteral("/bin/orvalis-cmd"),
                      {QStringLiteral("/c"), jdk + QStringLiteral("/bin/appletviewer.exe"),
                       QStringLiteral("Page.html")});
    QVERIFY(interpreter.waitForFinished(60000));
    QCOMPARE(interpreter.exitCode(), 0);

    QFile arguments(java.fileName() + QStringLiteral(".args"));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    const QList<QByteArray> words = arguments.readAll().split('\n');
    QCOMPARE(words.size(), 4);
    QCOMPARE(words[0], QByteArray("-jar"));
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(words[1])).canonicalFilePath(),
             QFileInfo(jar).canonicalFilePath());
    QCOMPARE(words[2], QByteArray("Page.html"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
