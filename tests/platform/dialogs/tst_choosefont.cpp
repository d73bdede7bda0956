/*
 * Drives the real font dialog behind CUserInterface and checks what comes back: no effects
 * offered, an accepted font stored, a rejected one dropped. Each test hands choose() a script,
 * which a zero timer runs while ChooseFont is still waiting for the modal dialog to end. The
 * script therefore has to finish with accept() or reject(), or the call would not return. What it
 * saw travels out through captured locals, which the test checks afterwards.
 */
#include "platform/dialogs/UserInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QTest>
#include <QTimer>

#include <functional>

class TestChooseFont : public QObject {
    Q_OBJECT

private slots:
    void offersNoEffects();
    void okGivesTheChosenFont();
    void cancelLeavesTheFontAlone();

private:
    // Runs the real font dialog from the font, doing what the script says once it shows.
    static bool choose(QFont* font, const std::function<void(QFontDialog*)>& script);
};

bool TestChooseFont::choose(QFont* font, const std::function<void(QFontDialog*)>& script)
{
    // The timer is set before ChooseFont is called because that call blocks; the callback then
    // runs from the dialog's own event loop.
    QTimer::singleShot(0, [script] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Nothing to drive: end whatever is modal so the test cannot hang.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        script(dialog);
    });
    CUserInterface real;
    return real.ChooseFont(nullptr, font);
}

void TestChooseFont::offersNoEffects()
{
    QFont font(QStringLiteral("Monospace"), 10);
    bool nonNative = false;
    // Stays -1 if the script does not run, so a missing dialog cannot pass for one without boxes.
    int visibleChecks = -1;
    int visibleGroups = -1;
    choose(&font, [&](QFontDialog* dialog) {
        nonNative = dialog->testOption(QFontDialog::DontUseNativeDialog);
        visibleChecks = 0;
        for (QCheckBox* check : dialog->findChildren<QCheckBox*>())
            visibleChecks += check->isVisible();
        visibleGroups = 0;
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
            visibleGroups += group->isVisible();
        dialog->reject();
    });
    QVERIFY(nonNative);
    QCOMPARE(visibleChecks, 0);
    QCOMPARE(visibleGroups, 1); // the sample stays
}

void TestChooseFont::okGivesTheChosenFont()
{
    QFont font(QStringLiteral("Monospace"), 10);
    QFont wanted(QStringLiteral("Monospace"), 17);
    QVERIFY(choose(&font, [&](QFontDialog* dialog) {
        dialog->setCurrentFont(wanted);
        dialog->accept();
    }));
    QCOMPARE(font.pointSize(), 17);
    QVERIFY(!font.underline());
    QVERIFY(!font.strikeOut());
}

void TestChooseFont::cancelLeavesTheFontAlone()
{
    QFont font(QStringLiteral("Monospace"), 10);
    const QFont before = font;
    QVERIFY(!choose(&font, [](QFontDialog* dialog) {
        // Picked before the reject, so writing the current font back whatever the outcome would
        // fail the comparison below.
        dialog->setCurrentFont(QFont(QStringLiteral("Monospace"), 20));
        dialog->reject();
    }));
    QCOMPARE(font, before);
}

QTEST_MAIN(TestChooseFont)
#include "tst_choosefont.moc"
