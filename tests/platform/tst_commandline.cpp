// Without a display the interpreter runs attached to our own output, and the call blocks.

#include "platform/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void launchRunsTheScriptAndDeletesIt();
    void statusOfTheLineIsReturned();

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

void TestCommandLine::init()
{
    QVERIFY(m_dir.isValid());
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestCommandLine::cleanup()
{
    QDir::setCurrent(m_previous);
}

void TestCommandLine::launchRunsTheScriptAndDeletesIt()
{
    const QString script = "TempFileForCorvaneXXX.bat";
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The pause shows that the call waits for the program, not just for the interpreter's start.
    file.write("@echo Orvalis is making a javac.exe system call. \r\n@echo.\r\n@echo.\r\n"
               "sh -c \"sleep 1 && echo made > made.txt\"");
    file.close();

    QCOMPARE(RunCommandLineReal(script), 0);
    QFile made("made.txt");
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), QByteArray("made\n"));

    QCOMPARE(RunCommandLineReal("del " + script), 0);
    QVERIFY(!QFile::exists(script));
}

void TestCommandLine::statusOfTheLineIsReturned()
{
    QCOMPARE(RunCommandLineReal("sh -c \"exit 3\""), 3);
    QVERIFY(RunCommandLineReal("no-such-program.exe") != 0);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
