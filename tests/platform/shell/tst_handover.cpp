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
    void launchTakesOverTheNameOfACrashedInstance();
    void launchInAnEnvironmentOnlyQtReadsStillHandsOver();

private:
    static QString program() { return QStringLiteral(ORVALIS_BIN_DIR "/orvalis"); }
    static QString channelName() { return CShellOpenChannel::ChannelName("orvalis"); }
    // Whether an instance listens on the channel and takes a connection.
    static bool instanceAnswers()
    {
        const int probe = rawConnect(channelName());
        if (probe >= 0)
            ::close(probe);
        return probe >= 0;
    }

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
    QTest::addColumn<QStringList>("requests");
    const QString file = QDir::current().absoluteFilePath("Hello.java");
    QTest::newRow("open") << QStringList{"/dde", "Hello.java"}
                          << QStringList{QStringLiteral("[open(\"%1\")]").arg(file)};
    QTest::newRow("print") << QStringList{"/dde", "/p", "Hello.java"}
                           << QStringList{QStringLiteral("[print(\"%1\")]").arg(file)};
    QTest::newRow("print to")
        << QStringList{"/dde", "/pt", "/srv/A.java", "Printer \"2\"", "drv"}
        << QStringList{
               QStringLiteral("[printto(\"/srv/A.java\",\"Printer \"\"2\"\"\",\"drv\",\"\")]")};
    QTest::newRow("spaces, quotes, dots")
        << QStringList{"/dde", "/srv//My Files/./x/../say \"hi\".java", "-a.java"}
        << QStringList{
               QStringLiteral("[open(\"/srv/My Files/say \"\"hi\"\".java\")]"),
               QStringLiteral("[open(\"%1\")]").arg(QDir::current().absoluteFilePath("-a.java"))};
    QTest::newRow("non-ASCII") << QStringList{"/dde", QStringLiteral("/srv/Grüße/\U0001D11E.java")}
                               << QStringList{
                                      QStringLiteral("[open(\"/srv/Grüße/\U0001D11E.java\")]")};
}

void TestHandOver::launchHandsItsRequestToTheRunningInstance()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, requests);
    CShellOpenChannel running(channelName());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &CShellOpenChannel::requestReceived);
    m_launch.start(program(), args);
    QVERIFY(m_launch.waitForStarted());
    // The launch ends once the request is delivered; it does not start a workbench of its own.
    QTRY_VERIFY_WITH_TIMEOUT(m_launch.state() == QProcess::NotRunning, 20000);
    QCOMPARE(m_launch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_launch.exitCode(), 0);
    QTRY_COMPARE(received.size(), requests.size());
    for (qsizetype i = 0; i < requests.size(); ++i)
        QCOMPARE(received[i].first().toString(), requests[i]);
}

void TestHandOver::launchWithNoneRunningStartsItself()
{
    m_launch.start(program(), {"/dde", "Hello.java"});
    QVERIFY(m_launch.waitForStarted());
    // It is up, and takes the requests of later launches.
    QTRY_VERIFY_WITH_TIMEOUT(instanceAnswers(), 20000);
    QCOMPARE(m_launch.state(), QProcess::Running);
}

// A crash leaves the socket behind with nobody listening: the launch finds no instance, starts,
// and takes the name over for later launches.
void TestHandOver::launchTakesOverTheNameOfACrashedInstance()
{
    QFile::remove(channelName());
    const int stale = rawListen(channelName());
    QVERIFY(stale >= 0);
    ::close(stale);
    QVERIFY(rawConnect(channelName()) < 0);
    m_launch.start(program(), {"/dde", "Hello.java"});
    QVERIFY(m_launch.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(instanceAnswers(), 20000);
    QCOMPARE(m_launch.state(), QProcess::Running);
}

// A display name that is not ASCII names the channel through Qt's character tables, which the
// front program leaves to the workbench: the hand-over still reaches the same channel.
void TestHandOver::launchInAnEnvironmentOnlyQtReadsStillHandsOver()
{
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":72-\xc3\xa9");
    CShellOpenChannel running(channelName());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &CShellOpenChannel::requestReceived);
    m_launch.start(program(), {"/dde", "/srv/A.java"});
    QVERIFY(m_launch.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_launch.state() == QProcess::NotRunning, 20000);
    qputenv("DISPLAY", savedDisplay);
    QCOMPARE(m_launch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_launch.exitCode(), 0);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0].first().toString(), QStringLiteral("[open(\"/srv/A.java\")]"));
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
