#pragma once
// Driving the tool dialogs from inside their own modal loops, for the tests that run them for
// real rather than through the scripted answers.

#include "DialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

inline QDialog* topModal()
{
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// Once the tool dialog's loop runs: Browse, then OK, and OK on the hint when it comes up.
inline void driveLaunch(UINT browseId)
{
    QTimer::singleShot(0, [browseId] {
        QDialog* tool = topModal();
        QVERIFY(tool);
        DialogDriver::click(tool, browseId);
        QTimer::singleShot(0, [tool] {
            QDialog* hint = topModal();
            QVERIFY(hint && hint != tool);
            QCOMPARE(hint->windowTitle(), QStringLiteral("Hint"));
            DialogDriver::click(hint, IDOK);
        });
        DialogDriver::click(tool, IDOK);
    });
}

// Starts the timer so that it closes whatever modal dialog is left, so a test that lost its
// way fails instead of hanging.
inline void armModalWatchdog(QTimer& watchdog)
{
    watchdog.setSingleShot(true);
    watchdog.callOnTimeout([] {
        for (int nested = 0; nested < 8; ++nested) {
            if (QDialog* dialog = topModal())
                dialog->reject();
        }
    });
    watchdog.start(120000);
}
