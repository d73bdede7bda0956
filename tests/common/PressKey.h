#pragma once
// One key press for the whole program, for the tests that drive the real widgets.

#include <QApplication>
#include <QTest>
#include <QWidget>

// Keys go where the keyboard sends them: the focused widget, else the active window.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}
