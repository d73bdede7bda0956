#pragma once
// Typing any text as the keyboard delivers it: one key press per character, carrying the
// character as its text. (Qt Test's own key clicks take Latin-1 letters only.)

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void typeText(QWidget* pWidget, const QString& text)
{
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(pWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(pWidget, &release);
    }
}
