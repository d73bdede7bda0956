// The profile on a full disk: what it held stays byte for byte, nothing is left beside it, and
// the user is told once at exit that the recent file list was not saved. A change made by
// another instance while ours is under way is kept, not lost to our copy of the older text.

#include "common/FullDisk.h"
#include "common/ScriptedUi.h"
#include "platform/windows/WinApp.h"

#include <QFile>
#include <QLockFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

class TestProfile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fullDiskKeepsTheProfile_data();
    void fullDiskKeepsTheProfile();
    void aChangeOfAnotherInstanceMeanwhileIsKept();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_savedConfig;
};

void TestProfile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
}

void TestProfile::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_savedConfig);
    m_dir.reset();
}

void TestProfile::fullDiskKeepsTheProfile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<bool>("fits");
    QTest::newRow("config folder on a full tmpfs") << int(FullDisk::Tmpfs) << qint64(0) << false;
    // Room for the lock file that QSettings and we take first, and then none for the profile,
    // which QSettings empties.
    QTest::newRow("one block left") << int(FullDisk::Tmpfs) << qint64(4096) << false;
    QTest::newRow("room for the lock and the profile")
        << int(FullDisk::Tmpfs) << qint64(4 * 4096) << true;
    QTest::newRow("file size limit") << int(FullDisk::FileSizeLimit) << qint64(0) << false;
}

void TestProfile::fullDiskKeepsTheProfile()
{
    QFETCH(int, kind);
    QFETCH(qint64, left);
    QFETCH(bool, fits);
    FullDisk disk(FullDisk::Kind(kind), m_dir->filePath(QStringLiteral("config")));
    if (!disk.isReady())
        QSKIP("no tmpfs can be mounted here");
    ScriptedUi ui;
    ScopedScriptedUi scoped(ui);
    CWinApp app;
    app.SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    app.m_pszAppName = QStringLiteral("Orvalis");
    const QString section = QStringLiteral("Recent File List");
    app.WriteProfileString(section, QStringLiteral("File1"), QStringLiteral("/old/A.java"));
    app.WriteProfileString(section, QStringLiteral("File2"), QStringLiteral("/old/B.java"));
    QFile profile(app.ProfileFilePath());
    QVERIFY(profile.open(QIODevice::ReadOnly));
    const QByteArray old = profile.readAll();
    profile.close();
    QVERIFY(old.contains("File2=/old/B.java"));
    QVERIFY(disk.fill(left));

    app.m_nNumPreviewPages = 2;
    app.WriteProfileString(section, QStringLiteral("File1"), QStringLiteral("/new/C.java"));
    app.SaveStdProfileSettings();
    app.SaveStdProfileSettings();
    disk.release();

    QVERIFY(profile.open(QIODevice::ReadOnly));
    const QByteArray now = profile.readAll();
    QCOMPARE(QDir(QFileInfo(app.ProfileFilePath()).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Orvalis.conf")});
    if (fits) {
        QCOMPARE(now, QByteArray("[Recent%20File%20List]\nFile1=/new/C.java\nFile2=/old/B.java\n"
                                 "\n[Settings]\nPreviewPages=2\n"));
        QCOMPARE(ui.messages.size(), 0);
        return;
    }
    QCOMPARE(now, old);
    QCOMPARE(app.GetProfileString(section, QStringLiteral("File1")), QStringLiteral("/old/A.java"));
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY2(ui.messages.first().text.contains(QStringLiteral("could not be saved")),
             qPrintable(ui.messages.first().text));
}

void TestProfile::aChangeOfAnotherInstanceMeanwhileIsKept()
{
    CWinApp app;
    app.SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    app.m_pszAppName = QStringLiteral("Orvalis");
    const QString section = QStringLiteral("Recent File List");
    app.WriteProfileString(section, QStringLiteral("File1"), QStringLiteral("/old/A.java"));
    const QString path = app.ProfileFilePath();
    // The other instance holds the profile's lock while it writes, as QSettings does; it writes
    // a little after ours has started.
    QSemaphore locked;
    std::thread other([&] {
        QLockFile lock(path + QStringLiteral(".lock"));
        if (!lock.lock())
            return;
        locked.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("[Recent%20File%20List]\nFile1=/old/A.java\nFile2=/other/B.java\n");
    });
    locked.acquire();
    app.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("PreviewPages"),
                           QStringLiteral("2"));
    other.join();
    QCOMPARE(app.GetProfileString(section, QStringLiteral("File2")),
             QStringLiteral("/other/B.java"));
    QCOMPARE(app.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0), 2);
}

QTEST_MAIN(TestProfile)
#include "tst_profile.moc"
