// A launch by the desktop, as the real program makes it: its files go to the instance that runs
// already, and with none running it becomes that instance itself.

#include "platform/shell/ShellOpenChannel.h"

#include "common/RawSocket.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestHandOver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void launchHandsItsRequestToTheRunningInstance_data();
    void launchHandsItsRequestToTheRunningInstance();
    void launchWithNoneRunningStartsItself();

private:
    static QString program() { return QStringLiteral(ORVALIS_BIN_DIR "/orvalis"); }
    static QString channelName() { return CShellOpenChannel::ChannelName("orvalis"); }

    QTemporaryDir m_dir;
    QProcess m_launch;
};

void TestHandOver::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo::exists(program()));
    // The socket lives in a folder of this test's own, so no other run of the program can
    // answer or be reached.
    QVERIFY(QDir(m_dir.path()).mkdir("run"));
    QFile(m_dir.filePath("run"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", QFile::encodeName(m_dir.filePath("run")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.filePath("run")));
}

void TestHandOver::cleanup()
{
    if (m_launch.state() != QProcess::NotRunning) {
        m_launch.kill();
        m_launch.waitForFinished();
    }
}

void TestHandOver::launchHandsItsRequestToTheRunningInstance_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("request");
    const QString file = QDir::current().absoluteFilePath("Hello.java");
    QTest::newRow("open") << QStringList{"/dde", "Hello.java"}
                          << QStringLiteral("[open(\"%1\")]").arg(file);
    QTest::newRow("print") << QStringList{"/dde", "/p", "Hello.java"}
                           << QStringLiteral("[print(\"%1\")]").arg(file);
}

void TestHandOver::launchHandsItsRequestToTheRunningInstance()
{
    QFETCH(QStringList, args);
    QFETCH(QString, request);
    CShellOpenChannel running(channelName());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &CShellOpenChannel::requestReceived);
    m_launch.start(program(), args);
    QVERIFY(m_launch.waitForStarted());
    // The launch ends once the request is delivered; it does not start a workbench of its own.
    QTRY_VERIFY_WITH_TIMEOUT(m_launch.state() == QProcess::NotRunning, 20000);
    QCOMPARE(m_launch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_launch.exitCode(), 0);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0].first().toString(), request);
}

void TestHandOver::launchWithNoneRunningStartsItself()
{
    m_launch.start(program(), {"/dde", "Hello.java"});
    QVERIFY(m_launch.waitForStarted());
    // It is up, and takes the requests of later launches.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const int probe = rawConnect(channelName());
            if (probe >= 0)
                ::close(probe);
            return probe >= 0;
        }(),
        20000);
    QCOMPARE(m_launch.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
