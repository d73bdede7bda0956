/*
 * Checks the reading of the lock keys, both directly through AfxIsLockKeyOn and through
 * CKeyIndicators, which keeps what it read until it is invalidated. Without an X display the
 * direct reading must be off; under X11 the tests press real keys with xdotool and skip themselves
 * where it is not installed. A lock is state of the X server shared by the tests, so each one
 * presses its key twice to leave it as found.
 */
#include "platform/windows/KeyIndicators.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestKeyIndicators : public QObject {
    Q_OBJECT

private slots:
    void everyLockKeyReadsOffWithoutAnXDisplay();
    void lockKeyFollowsTheKeyboardUnderX11_data();
    void lockKeyFollowsTheKeyboardUnderX11();
    void keptStateIsReadAgainOnlyWhenItMayHaveChanged();

private:
    static bool isX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    static bool pressKey(const QString& keysym);
};

// One call is a press and a release, which toggles a lock key. A program that cannot be started
// gives a negative result, so it counts as failure too.
bool TestKeyIndicators::pressKey(const QString& keysym)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keysym}) == 0;
}

void TestKeyIndicators::everyLockKeyReadsOffWithoutAnXDisplay()
{
    if (isX11())
        QSKIP("runs on a platform without an X display, such as offscreen");
    QVERIFY(!AfxIsLockKeyOn(LockKey::Caps));
    QVERIFY(!AfxIsLockKeyOn(LockKey::Num));
    QVERIFY(!AfxIsLockKeyOn(LockKey::Scroll));
}

void TestKeyIndicators::lockKeyFollowsTheKeyboardUnderX11_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keysym");

    QTest::newRow("Caps Lock") << int(LockKey::Caps) << QStringLiteral("Caps_Lock");
    QTest::newRow("Num Lock") << int(LockKey::Num) << QStringLiteral("Num_Lock");
}

// Needs an X server of its own, such as one started by xvfb-run: it presses the key for real.
void TestKeyIndicators::lockKeyFollowsTheKeyboardUnderX11()
{
    QFETCH(int, key);
    QFETCH(QString, keysym);

    if (!isX11() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs the xcb platform and xdotool");
    const LockKey lockKey = LockKey(key);
    const bool before = AfxIsLockKeyOn(lockKey);
    QVERIFY(pressKey(keysym));
    // The press reaches the server from another process, so the state is polled until it changes
    // rather than read once.
    QTRY_COMPARE(AfxIsLockKeyOn(lockKey), !before);
    QVERIFY(pressKey(keysym));
    QTRY_COMPARE(AfxIsLockKeyOn(lockKey), before);
}

void TestKeyIndicators::keptStateIsReadAgainOnlyWhenItMayHaveChanged()
{
    if (!isX11() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs the xcb platform and xdotool");
    CKeyIndicators indicators;
    const bool before = indicators.IsOn(LockKey::Caps);
    QVERIFY(pressKey(QStringLiteral("Caps_Lock")));
    // Waiting here makes the next check meaningful: the keyboard has demonstrably changed, so an
    // unchanged answer must be the kept one.
    QTRY_COMPARE(AfxIsLockKeyOn(LockKey::Caps), !before);
    QCOMPARE(indicators.IsOn(LockKey::Caps), before);
    indicators.Invalidate();
    QCOMPARE(indicators.IsOn(LockKey::Caps), !before);
    // Puts Caps Lock back and waits until that has taken effect.
    QVERIFY(pressKey(QStringLiteral("Caps_Lock")));
    QTRY_COMPARE(AfxIsLockKeyOn(LockKey::Caps), before);
}

QTEST_MAIN(TestKeyIndicators)
#include "tst_keyindicators.moc"
