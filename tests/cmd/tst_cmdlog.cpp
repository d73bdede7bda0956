// The copy of a run's output: written only into the regular file the workbench made, emptied
// first, and never past its limit.

#include "cmd/CmdLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestCmdLog : public QObject {
    Q_OBJECT

private slots:
    void logEmptiesTheFileAndStopsAtItsLimit();
};

void TestCmdLog::logEmptiesTheFileAndStopsAtItsLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("build.log");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'o'));
    file.close();

    QString error;
    CCmdLog log;
    QVERIFY2(log.open(path, &error), qPrintable(error));
    QVERIFY(log.isOpen());
    QCOMPARE(QFileInfo(path).size(), 0);

    const QByteArray chunk(1 << 20, 'x');
    for (qint64 written = 0; written <= CCmdLog::Limit; written += chunk.size())
        log.write(chunk.constData(), chunk.size());
    log.write("tail", 4);
    QCOMPARE(QFileInfo(path).size(), CCmdLog::Limit);
}

QTEST_GUILESS_MAIN(TestCmdLog)
#include "tst_cmdlog.moc"
