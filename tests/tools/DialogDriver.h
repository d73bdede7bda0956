#pragma once
// Drives a dialog that CDialog has built, the way a person would: clicks on its buttons, keys
// into its edits. Controls are found by their ids.

#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>

namespace DialogDriver {

inline QWidget* control(QDialog* dialog, UINT id)
{
    return dialog->findChild<QWidget*>(QString::number(id));
}

inline QString text(QDialog* dialog, UINT id)
{
    return AfxGetEditText(control(dialog, id));
}

inline bool isChecked(QDialog* dialog, UINT id)
{
    auto* box = qobject_cast<QAbstractButton*>(control(dialog, id));
    return box && box->isChecked();
}

// A scripted run does not show the window; a click needs it on screen.
inline void ensureShown(QDialog* dialog)
{
    if (!dialog->isVisible())
        dialog->show();
}

inline void click(QDialog* dialog, UINT id)
{
    ensureShown(dialog);
    auto* button = qobject_cast<QAbstractButton*>(control(dialog, id));
    QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void type(QDialog* dialog, UINT id, const QString& keys)
{
    ensureShown(dialog);
    QWidget* edit = control(dialog, id);
    QVERIFY2(edit, qPrintable(QStringLiteral("no edit %1").arg(id)));
    edit->setFocus();
    QTest::keyClicks(edit, keys);
}

// Empties an edit as a person does: everything selected, then Delete.
inline void clear(QDialog* dialog, UINT id)
{
    ensureShown(dialog);
    QWidget* edit = control(dialog, id);
    QVERIFY2(edit, qPrintable(QStringLiteral("no edit %1").arg(id)));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
}

} // namespace DialogDriver
