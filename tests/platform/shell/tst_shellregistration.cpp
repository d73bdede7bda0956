/*
 * Each test registers a Java file type in a per-test sandbox of XDG folders, then reads back what
 * landed on disk: a desktop entry, two icons and mimeapps.list. The expected values are mostly
 * exact bytes, so changes in key order, blank lines or separators fail here. Data functions supply
 * the rows, and the test of the same name builds the type from javaType(), changes what the row
 * asks for and registers it. Many tests register twice, because the second run has to respect what
 * the first run, the user or another program left behind. The helpers resolve paths through the
 * shared sandbox, so they work only between init() and cleanup().
 */
#include "platform/shell/ShellRegistration.h"

#include "JavaShellType.h"
#include "common/FileBytes.h"
#include "common/FullDisk.h"
#include "common/XdgSandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// A fresh default is written as a single id without a separator, while the added association is a
// list whose last item also ends in a semicolon. The expected texts below depend on that
// difference.
const QByteArray kOurDefault = "text/x-java=orvalis.document.desktop";
const QByteArray kOurAdded = "text/x-java=orvalis.document.desktop;";

} // namespace

// Qt Test calls init() and cleanup() around each data row, not just around each test function, so
// one row never sees files that another has written.
class TestShellRegistration : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mimeAppsListTakesTheTypeOnlyWhenItIsFree_data();
    void mimeAppsListTakesTheTypeOnlyWhenItIsFree();
    void desktopEntryDescribesTheTypeAndItsVerbs();
    void execLinesQuoteTheProgramPath_data();
    void execLinesQuoteTheProgramPath();
    void iconsAreInstalledInThe32PixelFolders();
    void filesThatAlreadyMatchAreNotRewritten();
    void foldersFollowTheEnvironmentAtCallTime();
    void typeThatCannotBeNamedSafelyWritesNothing_data();
    void typeThatCannotBeNamedSafelyWritesNothing();
    void unwritableConfigStillLeavesTheDesktopEntry();
    void fullDiskKeepsTheUsersAssociations_data();
    void fullDiskKeepsTheUsersAssociations();
    void documentIconIsShownOnlyWhileTheTypeIsOurs_data();
    void documentIconIsShownOnlyWhileTheTypeIsOurs();
    void iconsThatAreNotOursStay_data();
    void iconsThatAreNotOursStay();

private:
    ShellFileType javaType() const;
    QString dataPath(const QString& relative) const;
    QString mimeAppsPath() const;
    static QByteArray groupLine(const QByteArray& entry, const QByteArray& group,
                                const QByteArray& key);

    QString documentIconPath() const;

    // Held by pointer so that it can be destroyed and rebuilt between rows. It is null outside a
    // running test, and the path helpers dereference it without checking.
    std::unique_ptr<XdgSandbox> m_dir;
};

void TestShellRegistration::init()
{
    m_dir = std::make_unique<XdgSandbox>();
    QVERIFY(m_dir->isValid());
}

void TestShellRegistration::cleanup()
{
    m_dir.reset();
}

// Returns a new value each time, so a test can change its copy without affecting the next
// registration. The program path has no character that needs quoting, which is why the Exec lines
// expected for this type are bare.
ShellFileType TestShellRegistration::javaType() const
{
    return javaShellType(QStringLiteral("/opt/orvalis/bin/orvalis"), 64);
}

QString TestShellRegistration::dataPath(const QString& relative) const
{
    return m_dir->path(QStringLiteral("data/") + relative);
}

// The slash of the media type becomes a dash in the icon's name: text/x-java is looked up as
// text-x-java.png.
QString TestShellRegistration::documentIconPath() const
{
    return dataPath(QStringLiteral("icons/hicolor/32x32/mimetypes/text-x-java.png"));
}

QString TestShellRegistration::mimeAppsPath() const
{
    return m_dir->path(QStringLiteral("config/mimeapps.list"));
}

// The line "key=..." of the given group in a desktop entry, or an empty array.
QByteArray TestShellRegistration::groupLine(const QByteArray& entry, const QByteArray& group,
                                            const QByteArray& key)
{
    bool inGroup = false;
    // Splits on the line feed alone, so a header that ended in CR LF would keep its CR and never
    // match. The desktop entries read here use plain line feeds.
    for (const QByteArray& line : entry.split('\n')) {
        // Each header switches the flag on or off, so a key is found only in its own group. That
        // matters for Exec, which stands in both [Desktop Entry] and [Desktop Action Print].
        // Adding '=' to the key stops it from matching a longer key that begins the same way.
        if (line.startsWith('['))
            inGroup = line == '[' + group + ']';
        else if (inGroup && line.startsWith(key + '='))
            return line;
    }
    return QByteArray();
}

// The rows cover two separate decisions: the default is taken only if no program holds it, while
// the added association is written even when another program is the default, unless the user
// removed it. The "exists" column is needed because a missing file and an empty one have the same
// "before" bytes but must both be tried.
void TestShellRegistration::mimeAppsListTakesTheTypeOnlyWhenItIsFree_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no file") << false << QByteArray()
                             << "[Default Applications]\n" + kOurDefault +
                                    "\n\n[Added Associations]\n" + kOurAdded + "\n";
    QTest::newRow("empty file") << true << QByteArray()
                                << "[Default Applications]\n" + kOurDefault +
                                       "\n\n[Added Associations]\n" + kOurAdded + "\n";
    // A group that is missing goes at the end of the file after one blank line, and the existing
    // group keeps its place. That is why the order here is the reverse of the order in a new file.
    QTest::newRow("file without the group")
        << true << QByteArray("[Added Associations]\nimage/png=viewer.desktop;\n")
        << "[Added Associations]\nimage/png=viewer.desktop;\n" + kOurAdded +
               "\n\n[Default Applications]\n" + kOurDefault + "\n";
    QTest::newRow("group without the type")
        << true
        << QByteArray("[Default Applications]\nimage/png=viewer.desktop\n\n"
                      "[Added Associations]\n" +
                      kOurAdded + "\n")
        << "[Default Applications]\nimage/png=viewer.desktop\n" + kOurDefault +
               "\n\n[Added Associations]\n" + kOurAdded + "\n";
    // A key with an empty value counts as free. Its line is replaced where it stands, so no second
    // text/x-java line appears in the group.
    QTest::newRow("empty default")
        << true << "[Default Applications]\ntext/x-java=\n[Added Associations]\n" + kOurAdded + "\n"
        << "[Default Applications]\n" + kOurDefault + "\n[Added Associations]\n" + kOurAdded + "\n";
    // A lone separator names no program, so this counts as free too. The rewritten line loses the
    // blanks around '=', and the unfinished last line gains its line end because the file is being
    // written anyway.
    QTest::newRow("default of only a separator")
        << true << "[Default Applications]\ntext/x-java = ;\n[Added Associations]\n" + kOurAdded
        << "[Default Applications]\n" + kOurDefault + "\n[Added Associations]\n" + kOurAdded + "\n";
    // Both lists already hold our id, although the default ends in a semicolon and another program
    // comes first among the added ones. Neither is a reason to rewrite the file.
    const QByteArray ours = "[Default Applications]\ntext/x-java=orvalis.document.desktop;\n"
                            "[Added Associations]\ntext/x-java=kate.desktop;"
                            "orvalis.document.desktop;\n";
    QTest::newRow("already ours") << true << ours << ours;
    // With nothing to change, even the missing final line end is left alone, unlike in the rows
    // where the file has to be written.
    QTest::newRow("already ours, no final line end") << true << ours.chopped(1) << ours.chopped(1);
    const QByteArray others = "[Default Applications]\ntext/x-java = emacs.desktop\n"
                              "[Added Associations]\n" +
                              kOurAdded + "\n";
    QTest::newRow("another program's") << true << others << others;
    // The first id in the default list decides who holds the type. Ours in second place does not
    // make the type ours, and it is not moved forward.
    const QByteArray othersFirst = "[Default Applications]\n"
                                   "text/x-java=emacs.desktop;orvalis.document.desktop;\n"
                                   "[Added Associations]\n" +
                                   kOurAdded + "\n";
    QTest::newRow("another program's ahead of ours") << true << othersFirst << othersFirst;
    // The default stays with the other program, but our id is still added so that the desktop can
    // offer it as a choice.
    QTest::newRow("another program's, not yet added")
        << true << QByteArray("[Default Applications]\ntext/x-java=emacs.desktop\n")
        << "[Default Applications]\ntext/x-java=emacs.desktop\n\n[Added Associations]\n" +
               kOurAdded + "\n";
    // The old value has no closing semicolon, so one is put in before our id is appended:
    // "kate.desktop" becomes "kate.desktop;orvalis.document.desktop;". The user's order is kept.
    QTest::newRow("added list gets ours at its end")
        << true
        << "[Default Applications]\n" + kOurDefault +
               "\n[Added Associations]\ntext/x-java=kate.desktop\n"
        << "[Default Applications]\n" + kOurDefault +
               "\n[Added Associations]\ntext/x-java=kate.desktop;orvalis.document.desktop;\n";
    // An entry for our id under [Removed Associations] blocks the added association, so no [Added
    // Associations] group is created and the file stays byte for byte the same.
    QTest::newRow("removed by the user stays removed")
        << true
        << "[Removed Associations]\n" + kOurAdded + "\n\n[Default Applications]\n" + kOurDefault +
               "\n"
        << "[Removed Associations]\n" + kOurAdded + "\n\n[Default Applications]\n" + kOurDefault +
               "\n";
    // New lines take over the CR LF endings of the file. The commented-out text/x-java line is not
    // an entry, so the default still counts as free. Our line goes after the last line of the
    // group that is not blank, which leaves the two blank lines in front of the next group.
    QTest::newRow("other lines and groups preserved")
        << true
        << QByteArray("# written by hand\r\n[Default Applications]\r\n"
                      "  image/png =  viewer.desktop ;\r\n# text/x-java=old.desktop\r\n"
                      "\r\n\r\n[Removed Associations]\r\ntext/x-c=kate.desktop;\r\n"
                      "[Added Associations]\r\ntext/x-java=\r\n\r\n[X-Other]\r\nkey=value\r\n")
        << QByteArray("# written by hand\r\n[Default Applications]\r\n"
                      "  image/png =  viewer.desktop ;\r\n# text/x-java=old.desktop\r\n" +
                      kOurDefault +
                      "\r\n\r\n\r\n[Removed Associations]\r\ntext/x-c=kate.desktop;\r\n"
                      "[Added Associations]\r\n" +
                      kOurAdded + "\r\n\r\n[X-Other]\r\nkey=value\r\n");
    // The last line must be ended before ours is added, or the two entries would run together into
    // one.
    QTest::newRow("no final line end")
        << true << QByteArray("[Default Applications]\nimage/png=viewer.desktop")
        << "[Default Applications]\nimage/png=viewer.desktop\n" + kOurDefault +
               "\n\n[Added Associations]\n" + kOurAdded + "\n";
}

void TestShellRegistration::mimeAppsListTakesTheTypeOnlyWhenItIsFree()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    // When the row says the file does not exist, nothing is written, so the registration itself
    // has to create it.
    if (exists)
        QVERIFY(writeBytes(mimeAppsPath(), before));
    AfxRegisterShellFileType(javaType());
    QCOMPARE(fileBytes(mimeAppsPath()), after);

    // The second run starts from the first run's output and must change nothing. Without this
    // check, an association that grew by one id at each start would go unnoticed.
    AfxRegisterShellFileType(javaType());
    QCOMPARE(fileBytes(mimeAppsPath()), after);
}

void TestShellRegistration::desktopEntryDescribesTheTypeAndItsVerbs()
{
    AfxRegisterShellFileType(javaType());

    // The desktop file's name is the type id in lower case with ".desktop" added. The
    // mimeapps.list entries must use the same name, or the desktop could not find the program they
    // refer to.
    QCOMPARE(AfxShellDesktopFileName(QStringLiteral("Orvalis.Document")),
             QStringLiteral("orvalis.document.desktop"));
    // Comparing the whole file also fixes the links inside it: "Print" in Actions has to match the
    // group [Desktop Action Print], and the /dde and /p switches are the ones
    // AfxShellRequestsFromArguments turns into open and print requests.
    QCOMPARE(fileBytes(dataPath(QStringLiteral("applications/orvalis.document.desktop"))),
             QByteArray("[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Orvalis\n"
                        "GenericName=Java Workbench\n"
                        "Comment=Edit, build and run Java programs\n"
                        "Exec=/opt/orvalis/bin/orvalis /dde %F\n"
                        "Icon=orvalis.document\n"
                        "Terminal=false\n"
                        "Categories=Development;IDE;Java;\n"
                        "MimeType=text/x-java;\n"
                        "Keywords=Java;javac;applet;editor;\n"
                        "Actions=Print;\n"
                        "\n"
                        "[Desktop Action Print]\n"
                        "Name=Print\n"
                        "Exec=/opt/orvalis/bin/orvalis /dde /p %F\n"));
}

// "program" is only the part of the Exec line before the switches, exactly as it stands in the
// file. The C++ literals add one more level of backslashes on top of that.
void TestShellRegistration::execLinesQuoteTheProgramPath_data()
{
    QTest::addColumn<QString>("exePath");
    QTest::addColumn<QByteArray>("program");

    QTest::newRow("plain") << QStringLiteral("/usr/bin/orvalis") << QByteArray("/usr/bin/orvalis");
    QTest::newRow("blank") << QStringLiteral("/home/a b/orvalis")
                           << QByteArray("\"/home/a b/orvalis\"");
    // In an Exec line a percent sign starts a field code such as %F, so a literal one is doubled.
    // It does not call for quotes by itself.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/orvalis")
                             << QByteArray("/opt/100%%/orvalis");
    // The ampersand is reserved and forces quotes, but inside them it stands as it is, without a
    // backslash.
    QTest::newRow("reserved without escape")
        << QStringLiteral("/opt/a&b/orvalis") << QByteArray("\"/opt/a&b/orvalis\"");
    // Inside quotes ", `, $ and \ take a backslash, and every backslash is then doubled once
    // more as a string value.
    QTest::newRow("quote and dollar")
        << QStringLiteral("/opt/$x/or\"v") << QByteArray("\"/opt/\\\\$x/or\\\\\"v\"");
    // One backslash in the path becomes two inside the quotes and four in the file, which takes
    // eight in the literal.
    QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/orvalis")
                               << QByteArray("\"/opt/a\\\\\\\\b/orvalis\"");
    QTest::newRow("non-ASCII") << QStringLiteral("/home/jürgen/orvalis")
                               << QStringLiteral("/home/jürgen/orvalis").toUtf8();
}

void TestShellRegistration::execLinesQuoteTheProgramPath()
{
    QFETCH(QString, exePath);
    QFETCH(QByteArray, program);

    ShellFileType type = javaType();
    type.exePath = exePath;
    AfxRegisterShellFileType(type);

    const QByteArray entry =
        fileBytes(dataPath(QStringLiteral("applications/orvalis.document.desktop")));
    // Both commands are checked, since the open and the print line each carry the program path and
    // have to quote it alike.
    QCOMPARE(groupLine(entry, "Desktop Entry", "Exec"), "Exec=" + program + " /dde %F");
    QCOMPARE(groupLine(entry, "Desktop Action Print", "Exec"), "Exec=" + program + " /dde /p %F");
    // Shows that no tested path upsets the lines that follow the Exec line.
    QCOMPARE(groupLine(entry, "Desktop Entry", "MimeType"), QByteArray("MimeType=text/x-java;"));
}

void TestShellRegistration::iconsAreInstalledInThe32PixelFolders()
{
    AfxRegisterShellFileType(javaType());

    const QImage documentIcon(
        dataPath(QStringLiteral("icons/hicolor/32x32/mimetypes/text-x-java.png")));
    // A file that is missing or cannot be decoded gives a null image of size 0 by 0, so this check
    // also proves that the icon was written as a readable picture.
    QCOMPARE(documentIcon.size(), QSize(32, 32));
    QCOMPARE(documentIcon.pixelColor(16, 16), QColor(0, 0, 255));

    const QImage appIcon(dataPath(QStringLiteral("icons/hicolor/32x32/apps/orvalis.document.png")));
    QCOMPARE(appIcon.size(), QSize(32, 32));
    QCOMPARE(appIcon.pixelColor(16, 16), QColor(255, 0, 0));

    // A changed picture replaces the one installed before; one that is not square is centred.
    ShellFileType type = javaType();
    type.documentIcon.fill(QColor(0, 255, 0));
    // A 64 by 32 picture scaled to fit 32 by 32 becomes 32 by 16, which leaves 8 empty rows above
    // and below. Row 16 therefore lies in the picture and row 2 in the transparent margin.
    type.appIcon = QImage(64, 32, QImage::Format_ARGB32);
    type.appIcon.fill(QColor(255, 0, 0));
    AfxRegisterShellFileType(type);
    const QImage wideAppIcon(
        dataPath(QStringLiteral("icons/hicolor/32x32/apps/orvalis.document.png")));
    QCOMPARE(wideAppIcon.size(), QSize(32, 32));
    QCOMPARE(wideAppIcon.pixelColor(16, 16), QColor(255, 0, 0));
    QCOMPARE(wideAppIcon.pixelColor(16, 2).alpha(), 0);
    const QImage replaced(
        dataPath(QStringLiteral("icons/hicolor/32x32/mimetypes/text-x-java.png")));
    QCOMPARE(replaced.pixelColor(16, 16), QColor(0, 255, 0));
}

// Backdates the four files, registers again and expects the old times to survive. A write, even of
// identical bytes, would move the time to the present.
void TestShellRegistration::filesThatAlreadyMatchAreNotRewritten()
{
    AfxRegisterShellFileType(javaType());
    const QStringList paths = {
        dataPath(QStringLiteral("applications/orvalis.document.desktop")),
        dataPath(QStringLiteral("icons/hicolor/32x32/mimetypes/text-x-java.png")),
        dataPath(QStringLiteral("icons/hicolor/32x32/apps/orvalis.document.png")),
        mimeAppsPath(),
    };
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
    for (const QString& path : paths) {
        // setFileTime() needs an open file. ReadWrite keeps the contents, whereas WriteOnly alone
        // would empty the file and give the second registration a real reason to write it.
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    }

    AfxRegisterShellFileType(javaType());

    // Compared in whole seconds, because a file system may store times more coarsely than
    // QDateTime does.
    for (const QString& path : paths)
        QCOMPARE(QFileInfo(path).lastModified().toUTC().toSecsSinceEpoch(),
                 past.toSecsSinceEpoch());
}

void TestShellRegistration::foldersFollowTheEnvironmentAtCallTime()
{
    const QString home = m_dir->path(QStringLiteral("home"));
    // The variables change after init() has built the sandbox, so folders remembered from an
    // earlier call would make this test fail.
    qunsetenv("XDG_DATA_HOME");
    // The XDG rules allow only absolute paths here. A relative one is ignored and .config in the
    // home folder is used, just as an unset XDG_DATA_HOME leads to .local/share.
    qputenv("XDG_CONFIG_HOME", "relative/config");

    AfxRegisterShellFileType(javaType());

    QVERIFY(QFile::exists(home +
                          QStringLiteral("/.local/share/applications/orvalis.document.desktop")));
    QCOMPARE(fileBytes(home + QStringLiteral("/.config/mimeapps.list")),
             "[Default Applications]\n" + kOurDefault + "\n\n[Added Associations]\n" + kOurAdded +
                 "\n");
    QVERIFY(!QFile::exists(QStringLiteral("relative/config/mimeapps.list")));
}

// Each row spoils one field and keeps the other two usable, so a refusal can be traced to that
// field.
void TestShellRegistration::typeThatCannotBeNamedSafelyWritesNothing_data()
{
    QTest::addColumn<QString>("typeId");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("exePath");

    QTest::newRow("no type id") << QString() << QStringLiteral("text/x-java")
                                << QStringLiteral("/usr/bin/orvalis");
    QTest::newRow("no program") << QStringLiteral("Orvalis.Document")
                                << QStringLiteral("text/x-java") << QString();
    QTest::newRow("no media type")
        << QStringLiteral("Orvalis.Document") << QString() << QStringLiteral("/usr/bin/orvalis");
    // The media type is copied into the desktop entry, where a line break would let the rest of
    // the value begin a group of its own.
    QTest::newRow("media type with a line break")
        << QStringLiteral("Orvalis.Document") << QStringLiteral("text/x-java\n[Evil]")
        << QStringLiteral("/usr/bin/orvalis");
    // The icon's file name is made from the media type, so one that contains parent folder steps
    // is refused as a whole.
    QTest::newRow("media type with a path")
        << QStringLiteral("Orvalis.Document") << QStringLiteral("text/../../x")
        << QStringLiteral("/usr/bin/orvalis");
}

void TestShellRegistration::typeThatCannotBeNamedSafelyWritesNothing()
{
    QFETCH(QString, typeId);
    QFETCH(QString, mimeType);
    QFETCH(QString, exePath);

    ShellFileType type = javaType();
    type.typeId = typeId;
    type.mimeType = mimeType;
    type.exePath = exePath;
    AfxRegisterShellFileType(type);

    // Not even the folders may appear, so the fields have to be checked before the first directory
    // is made.
    QVERIFY(!QFileInfo::exists(m_dir->path(QStringLiteral("data"))));
    QVERIFY(!QFileInfo::exists(m_dir->path(QStringLiteral("config"))));
}

void TestShellRegistration::unwritableConfigStillLeavesTheDesktopEntry()
{
    // The config "folder" is a file, so mimeapps.list cannot be made.
    QVERIFY(writeBytes(m_dir->path(QStringLiteral("config")), "not a folder"));

    AfxRegisterShellFileType(javaType());

    // The desktop entry does not depend on mimeapps.list: failing to write the associations
    // neither prevents nor undoes it.
    QVERIFY(QFile::exists(dataPath(QStringLiteral("applications/orvalis.document.desktop"))));
    QCOMPARE(fileBytes(m_dir->path(QStringLiteral("config"))), QByteArray("not a folder"));
    // Nothing says the type is ours, so its icon is not shown as ours either.
    QVERIFY(!QFileInfo::exists(documentIconPath()));
}

void TestShellRegistration::fullDiskKeepsTheUsersAssociations_data()
{
    // The kind travels as an int, which Qt Test can store in a column without registering the enum
    // as a metatype.
    QTest::addColumn<int>("kind");
    QTest::newRow("config folder on a full tmpfs") << int(FullDisk::Tmpfs);
    QTest::newRow("file size limit") << int(FullDisk::FileSizeLimit);
}

// A start on a full disk must not cost the user the associations of every other program.
void TestShellRegistration::fullDiskKeepsTheUsersAssociations()
{
    QFETCH(int, kind);
    // Set up before the old file is written, since a file system mounted on the folder later would
    // hide that file.
    FullDisk disk(FullDisk::Kind(kind), m_dir->path(QStringLiteral("config")));
    if (!disk.isReady())
        QSKIP("no tmpfs can be mounted here");
    const QByteArray old = "[Default Applications]\ntext/plain=gedit.desktop\n"
                           "image/png=viewer.desktop\n";
    QVERIFY(writeBytes(mimeAppsPath(), old));
    // Filled only after the old list is in place, so the list itself is complete and it is the
    // registration's write that runs out of room.
    QVERIFY(disk.fill());

    CFileException error;
    const bool registered = AfxRegisterShellFileType(javaType(), &error);
    // The result is kept in a variable and the space given back before the first check, because a
    // failed QVERIFY leaves the function at once.
    disk.release();
    QVERIFY(!registered);
    QCOMPARE(error.m_cause, int(CFileException::diskFull));
    QCOMPARE(fileBytes(mimeAppsPath()), old);
    // Hidden files are listed too, so a half-written temporary copy with "mimeapps" in its name is
    // noticed even if it begins with a dot.
    const QStringList config = QDir(m_dir->path(QStringLiteral("config")))
                                   .entryList(QDir::Files | QDir::Hidden)
                                   .filter(QStringLiteral("mimeapps"));
    QCOMPARE(config, QStringList{QStringLiteral("mimeapps.list")});
    // The default could not be recorded, so the type is not ours and the icon must not claim it.
    QVERIFY(!QFileInfo::exists(documentIconPath()));

    // With room again the next start registers as usual.
    QVERIFY(AfxRegisterShellFileType(javaType(), &error));
    QVERIFY(fileBytes(mimeAppsPath()).contains("text/x-java=orvalis.document.desktop"));
    // The new default goes below the last entry of the existing group, so the whole old text
    // remains as an unbroken beginning of the new file.
    QVERIFY(fileBytes(mimeAppsPath()).startsWith(old));
}

// An empty "mimeApps" means that the list is left as the first registration wrote it, not that it
// is emptied.
void TestShellRegistration::documentIconIsShownOnlyWhileTheTypeIsOurs_data()
{
    QTest::addColumn<QByteArray>("mimeApps");
    QTest::addColumn<bool>("shown");

    QTest::newRow("free type") << QByteArray() << true;
    QTest::newRow("ours already") << "[Default Applications]\n" + kOurDefault + "\n" << true;
    QTest::newRow("another program's")
        << QByteArray("[Default Applications]\ntext/x-java=emacs.desktop\n") << false;
    QTest::newRow("another program's ahead of ours")
        << QByteArray(
               "[Default Applications]\ntext/x-java=emacs.desktop;orvalis.document.desktop\n")
        << false;
}

// An icon that was put in while the type was ours goes again when another program has it.
void TestShellRegistration::documentIconIsShownOnlyWhileTheTypeIsOurs()
{
    QFETCH(QByteArray, mimeApps);
    QFETCH(bool, shown);

    AfxRegisterShellFileType(javaType());
    // Makes sure that the icon was there to begin with. Otherwise the rows that expect it to be
    // gone would pass without anything having been removed.
    QVERIFY(QFileInfo(documentIconPath()).isFile());
    if (!mimeApps.isEmpty())
        QVERIFY(writeBytes(mimeAppsPath(), mimeApps));

    AfxRegisterShellFileType(javaType());

    QCOMPARE(QFileInfo::exists(documentIconPath()), shown);
    // Only the icon depends on who holds the type. The desktop entry stays, so the program can
    // still be chosen by hand.
    QVERIFY(QFile::exists(dataPath(QStringLiteral("applications/orvalis.document.desktop"))));
}

void TestShellRegistration::iconsThatAreNotOursStay_data()
{
    QTest::addColumn<bool>("link");

    QTest::newRow("other picture") << false;
    QTest::newRow("link to our picture") << true;
}

void TestShellRegistration::iconsThatAreNotOursStay()
{
    QFETCH(bool, link);

    AfxRegisterShellFileType(javaType());
    const QByteArray ourPicture = fileBytes(documentIconPath());
    // The old icon has to go first, as QFile::link() does not replace an existing file.
    QVERIFY(QFile::remove(documentIconPath()));
    if (link) {
        // Our very bytes, but behind a link the user made.
        const QString picture = m_dir->path(QStringLiteral("picture.png"));
        QVERIFY(writeBytes(picture, ourPicture));
        QVERIFY(QFile::link(picture, documentIconPath()));
    } else {
        QVERIFY(writeBytes(documentIconPath(), "the user's own picture"));
    }
    // Gives the type to another program, the case in which our own icon would be taken away.
    // Whatever is found at that path now must survive.
    QVERIFY(writeBytes(mimeAppsPath(), "[Default Applications]\ntext/x-java=emacs.desktop\n"));

    AfxRegisterShellFileType(javaType());

    QVERIFY(QFileInfo::exists(documentIconPath()));
    // exists() follows links, so the line above proves that the target is still there. This one
    // proves that the link was not swapped for a plain file, and that the user's plain file did
    // not become a link.
    QCOMPARE(QFileInfo(documentIconPath()).isSymLink(), link);
}

// No GUI application is started. QImage works without one, whereas QPixmap would not.
QTEST_GUILESS_MAIN(TestShellRegistration)
#include "tst_shellregistration.moc"
