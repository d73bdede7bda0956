// The real file chooser behind the seam: the read-only box of the open chooser and the refusal of
// a name in a folder that does not exist.

#include "platform/dialogs/UserInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `step` on the chooser once it is up.
void whenChooserShows(const std::function<void(QFileDialog*)>& step)
{
    // Has to be called before ChooseFile, which blocks until the chooser ends; the timer then
    // fires from the event loop running inside it. If no chooser is visible yet, the step is
    // queued again for a later pass. The step itself is copied, but what it captures by reference
    // must outlive the ChooseFile call.
    QTimer::singleShot(0, [step] {
        QFileDialog* chooser = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                chooser = d;
        }
        if (!chooser) {
            whenChooserShows(step);
            return;
        }
        step(chooser);
    });
}

} // namespace

class TestFileChooser : public QObject {
    Q_OBJECT

private slots:
    void openChooserOffersTheReadOnlyBoxUnlessHidden_data();
    void openChooserOffersTheReadOnlyBoxUnlessHidden();
    void saveChooserRefusesAMissingFolder();
    void chooserOpensInTheFolderAskedFor();
    void typedNameWithAQuoteIsTheNameTyped_data();
    void typedNameWithAQuoteIsTheNameTyped();
};

// Of the three cases, only an open chooser that was not asked to hide the box has it.
void TestFileChooser::openChooserOffersTheReadOnlyBoxUnlessHidden_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<bool>("shown");
    QTest::newRow("open") << true << false << true;
    QTest::newRow("open, hidden") << true << true << false;
    QTest::newRow("save") << false << false << false;
}

void TestFileChooser::openChooserOffersTheReadOnlyBoxUnlessHidden()
{
    QFETCH(bool, open);
    QFETCH(bool, hide);
    QFETCH(bool, shown);
    FileChooserRequest request;
    request.open = open;
    request.hideReadOnly = hide;
    request.filter = QStringLiteral("Java Class File (*.class)|*.class|All Files (*.*)|*.*||");
    bool hasBox = false;
    whenChooserShows([&](QFileDialog* chooser) {
        // The box is found by its object name, and its presence is noted before reject() ends the
        // chooser and makes ChooseFile return false.
        hasBox = chooser->findChild<QCheckBox*>(QStringLiteral("readOnly")) != nullptr;
        chooser->reject();
    });
    QString path;
    QVERIFY(!CUserInterface().ChooseFile(nullptr, request, &path));
    QCOMPARE(hasBox, shown);
}

// Plays three steps in nested callbacks: accept a name in a folder that was not created, dismiss
// the warning this brings, then accept a good name when the chooser is back. The nested lambdas
// capture this function's locals by reference, which holds because ChooseFile returns only after
// the last step.
void TestFileChooser::saveChooserRefusesAMissingFolder()
{
    QTemporaryDir dir;
    FileChooserRequest request;
    request.open = false;
    request.pathMustExist = true;
    request.filter = QStringLiteral("Java Source Files (*.java)|*.java|All Files (*.*)|*.*||");
    int warnings = 0;
    bool askedAgain = false;
    whenChooserShows([&](QFileDialog* chooser) {
        // The warning comes while the chooser waits; after it the chooser is there again.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    ++warnings;
                    box->accept();
                }
            }
            // Queued only once the warning has been answered, so the second name goes to the
            // chooser that returns after the refusal.
            whenChooserShows([&](QFileDialog* again) {
                askedAgain = true;
                again->selectFile(dir.filePath("Fine.java"));
                // QFileDialog makes accept() protected while QDialog has it public, so the call
                // goes through the base class. It is virtual, so the file dialog's own handling of
                // the name still runs.
                static_cast<QDialog*>(again)->accept();
            });
        });
        // The timer above is already set at this point, because accept() leads to the warning, and
        // the warning waits in an event loop of its own until it is dismissed.
        chooser->selectFile(dir.filePath("missing/Source.java"));
        static_cast<QDialog*>(chooser)->accept();
    });
    QString path;
    QVERIFY(CUserInterface().ChooseFile(nullptr, request, &path));
    // Exactly one: the second name lies in the temporary folder itself, which exists, so it brings
    // no further warning.
    QCOMPARE(warnings, 1);
    QVERIFY(askedAgain);
    QCOMPARE(path, dir.filePath("Fine.java"));
}

void TestFileChooser::chooserOpensInTheFolderAskedFor()
{
    // The name offered is a full path elsewhere; the folder asked for still wins.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both folders are created, so the outcome shows which one is preferred and not merely which
    // one exists.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("current")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("earlier")));
    FileChooserRequest request;
    request.initialName = dir.path() + QStringLiteral("/earlier/Main.java");
    request.initialFolder = dir.path() + QStringLiteral("/current");
    request.filter = QStringLiteral("Java Source Files (*.java)|*.java|All Files (*.*)|*.*||");
    QString shownFolder;
    whenChooserShows([&](QFileDialog* chooser) {
        // Read while the chooser is up, since rejecting it leaves `path` with nothing to check.
        shownFolder = chooser->directory().absolutePath();
        chooser->reject();
    });
    QString path;
    QVERIFY(!CUserInterface().ChooseFile(nullptr, request, &path));
    QCOMPARE(shownFolder, request.initialFolder);
}

void TestFileChooser::typedNameWithAQuoteIsTheNameTyped_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // in the chooser's folder

    // The toolkit reads quotes in the typed name as a list of names and would give "b.java".
    QTest::newRow("open, quote inside") << true << "a\"b.java"
                                        << "a\"b.java";
    QTest::newRow("save, quote inside") << false << "my\"file.java"
                                        << "my\"file.java";
    // Here the default extension has to be added after the quote is taken literally: my"file
    // becomes my"file.java.
    QTest::newRow("save, quote inside, suffix added") << false << "my\"file"
                                                      << "my\"file.java";
    QTest::newRow("open, plain name") << true << "Plain.java"
                                      << "Plain.java";
}

void TestFileChooser::typedNameWithAQuoteIsTheNameTyped()
{
    QFETCH(bool, open);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // "b.java" exists beside the quoted name so that the toolkit's reading would give a real file
    // and show up as a wrong path. The files stay empty; each one is closed when its QFile goes
    // out of scope.
    for (const char* name : {"a\"b.java", "b.java", "Plain.java"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    FileChooserRequest request;
    request.open = open;
    request.initialFolder = dir.path();
    request.defaultExt = QStringLiteral("java");
    request.filter = QStringLiteral("Java Source Files (*.java)|*.java|All Files (*.*)|*.*||");
    whenChooserShows([&](QFileDialog* chooser) {
        // This is the object name of the name field in Qt's own file dialog. If it is not found,
        // or the window does not become active, the step rejects the chooser, so the test fails on
        // the result of ChooseFile and does not hang.
        auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            chooser->reject();
            return;
        }
        // Typed as a user types: without the focus the chooser puts the name it matched in
        // place of the text.
        chooser->activateWindow();
        if (!QTest::qWaitForWindowActive(chooser)) {
            chooser->reject();
            return;
        }
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        static_cast<QDialog*>(chooser)->accept();
    });
    QString path;
    QVERIFY(CUserInterface().ChooseFile(nullptr, request, &path));
    QCOMPARE(path, dir.filePath(chosen));
}

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
