// The user's folders follow the XDG variables only when they hold absolute paths.

#include "platform/files/XdgPaths.h"

#include <QDir>
#include <QTest>

class TestXdgPaths : public QObject {
    Q_OBJECT

private slots:
    void foldersFollowAbsoluteVariablesOnly_data();
    void foldersFollowAbsoluteVariablesOnly();
    void dataDirsKeepTheirOrderAndSkipRelativeEntries_data();
    void dataDirsKeepTheirOrderAndSkipRelativeEntries();
};

void TestXdgPaths::foldersFollowAbsoluteVariablesOnly_data()
{
    // One value goes into both variables; the other columns hold the folder expected from each.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("data");
    const QString home = QDir::homePath();
    // The trailing slash is dropped: /x/y/ becomes /x/y.
    QTest::newRow("absolute") << QByteArray("/x/y/") << "/x/y"
                              << "/x/y";
    QTest::newRow("relative") << QByteArray("rel/dir") << home + "/.config"
                              << home + "/.local/share";
    // A variable that is set but empty counts like a relative one and gives the folders under
    // home.
    QTest::newRow("empty") << QByteArray("") << home + "/.config" << home + "/.local/share";
}

void TestXdgPaths::foldersFollowAbsoluteVariablesOnly()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, config);
    QFETCH(QString, data);
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", value);
    qputenv("XDG_DATA_HOME", value);
    const QString gotConfig = AfxXdgConfigHome();
    const QString gotData = AfxXdgDataHome();
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
    QCOMPARE(gotConfig, config);
    QCOMPARE(gotData, data);
}

void TestXdgPaths::dataDirsKeepTheirOrderAndSkipRelativeEntries_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("dirs");
    const QStringList standard{"/usr/local/share", "/usr/share"};
    // A null QByteArray makes the test remove the variable; QByteArray("") would be empty but not
    // null and would set it.
    QTest::newRow("unset") << QByteArray() << standard;
    QTest::newRow("two folders") << QByteArray("/opt/o/share/:/usr/share")
                                 << QStringList{"/opt/o/share", "/usr/share"};
    // Splitting at the colons gives "share", "", "/b/share" and "./c"; only the third is absolute.
    QTest::newRow("relative and empty entries")
        << QByteArray("share::/b/share:./c") << QStringList{"/b/share"};
    // When no entry survives, the standard folders are returned instead of an empty list.
    QTest::newRow("nothing absolute") << QByteArray("rel:other") << standard;
}

void TestXdgPaths::dataDirsKeepTheirOrderAndSkipRelativeEntries()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, dirs);
    // Remembered so that a variable that was not set is removed again afterwards, not left behind
    // empty.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    if (value.isNull())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", value);
    // The result is kept in a local and the environment restored before QCOMPARE, which returns
    // from the function on a mismatch and would skip the restoring.
    const QStringList got = AfxXdgDataDirs();
    if (wasSet)
        qputenv("XDG_DATA_DIRS", saved);
    else
        qunsetenv("XDG_DATA_DIRS");
    QCOMPARE(got, dirs);
}

QTEST_GUILESS_MAIN(TestXdgPaths)
#include "tst_xdgpaths.moc"
