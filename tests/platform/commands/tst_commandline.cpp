// Without a display the interpreter runs attached to our own output, and the call blocks. It
// blocks the caller only: the windows go on painting and the program's timers run, while
// nothing the user does reaches a window until the line has finished.

#include "platform/commands/CommandLine.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace {

// A tool dialog stand-in that counts what reaches it. Esc would close it.
class WatchedDialog : public QDialog {
public:
    int paints = 0;
    int keys = 0;
    int mouse = 0;
    int wheels = 0;
    int closes = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QDialog::paintEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        QDialog::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        ++mouse;
        QDialog::mousePressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        QDialog::wheelEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QDialog::closeEvent(event);
    }
};

// What the window system sends when the user clicks a window's close box.
void requestClose(QWindow* window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(window, &close);
}

void sendWheel(QWidget* widget)
{
    const QPointF at(5, 5);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(widget, &wheel);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void launchRunsTheScriptAndDeletesIt();
    void statusOfTheLineIsReturned();
    void windowsPaintButTakeNoInputWhileALineRuns();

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

void TestCommandLine::windowsPaintButTakeNoInputWhileALineRuns()
{
    WatchedDialog dialog;
    dialog.resize(200, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWindow* window = dialog.windowHandle();

    // The program runs until the timer below, which needs our event loop, has seen a repaint.
    int ticks = 0;
    int paintsBefore = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 1) {
            paintsBefore = dialog.paints;
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_A);
            QTest::mouseClick(&dialog, Qt::LeftButton);
            sendWheel(&dialog);
            requestClose(window);
            dialog.update();
        } else if (dialog.paints > paintsBefore || ticks > 500) {
            QFile stop("stop");
            (void)stop.open(QIODevice::WriteOnly);
            timer.stop();
        }
    });
    timer.start();
    QFile wait("wait.sh");
    QVERIFY(wait.open(QIODevice::WriteOnly));
    // Gives up after a while, so that a call that does not run our loop fails instead of hanging.
    wait.write("i=0\nwhile [ ! -e stop ] && [ $i -lt 1000 ]; do sleep 0.02; i=$((i+1)); done\n");
    wait.close();
    QCOMPARE(RunCommandLineReal("sh wait.sh"), 0);

    QVERIFY(ticks > 1);
    QVERIFY(dialog.paints > paintsBefore);
    QCOMPARE(dialog.keys, 0);
    QCOMPARE(dialog.mouse, 0);
    QCOMPARE(dialog.wheels, 0);
    QCOMPARE(dialog.closes, 0);
    QVERIFY(dialog.isVisible());

    // Afterwards the same input reaches the dialog again.
    QTest::keyClick(&dialog, Qt::Key_A);
    QCOMPARE(dialog.keys, 1);
    requestClose(window);
    QCOMPARE(dialog.closes, 1);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
