// A file changed or removed by another program is noticed when its window is activated and
// before a save: an unmodified document reads it again and keeps its caret's line, a modified
// one asks before losing its changes, a removed file is said once and the text stays modified,
// and a save over an outside change asks first.

#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <sys/stat.h>
#include <utime.h>

namespace {

using Sci = QsciScintillaBase;

const QByteArray kOriginal = "class A {\n    int a;\n    int b;\n    int c;\n}\n";

// The expected wording is built from the same string resource by its id, so rewording a message
// does not break the tests.
QString message(UINT id, const QString& name)
{
    return AfxFormatString1(id, name);
}

// The file's modification time moved a few seconds on, its bytes and inode kept.
bool touchLater(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0)
        return false;
    struct utimbuf times {
        // utime works in whole seconds, so the step has to be at least one second to be seen. Five
        // is well clear of that.
        st.st_atime, st.st_mtime + 5
    };
    return ::utime(name.constData(), &times) == 0;
}

// Another program's save by renaming: the same bytes and time under a new inode.
bool replaceByRename(const QString& path, const QByteArray& bytes)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // The new file is written while the old one still exists, so the two cannot have the same
    // inode.
    const QString other = path + QStringLiteral(".new");
    if (::stat(name.constData(), &st) != 0 || !Workbench::writeFile(other, bytes))
        return false;
    // The old time is put on the new file before the rename, so the path does not show a later one
    // at any moment.
    struct utimbuf times {
        st.st_atime, st.st_mtime
    };
    const QByteArray otherName = QFile::encodeName(other);
    return ::utime(otherName.constData(), &times) == 0 &&
           std::rename(otherName.constData(), name.constData()) == 0;
}

// The document of the file, modified here, whose file another program has then rewritten.
struct EditedAndChangedOutside {
    // Members are initialised in the order they are declared, not in the order of this list: the
    // scripted answers are in place before the workbench opens the file.
    explicit EditedAndChangedOutside(const QString& path) : scope(ui), doc(wb.open(path))
    {
        // With ok left false, the test stops at its first check and does not go on with a null
        // document.
        if (!doc)
            return;
        Workbench::type(doc, "// mine\n");
        // Taken before the file is rewritten, so it holds the original text together with the
        // typed line.
        mine = Workbench::text(doc);
        ok = Workbench::writeFile(path, theirs);
    }

    // The order of the members matters. They are destroyed from the bottom up, so the workbench
    // closes while the scripted answers still stand, and the scope goes before the object it
    // refers to. The tests also unpack the members by position.
    ScriptedUi ui;
    ScopedScriptedUi scope;
    Workbench wb;
    CDocument* doc;
    QByteArray mine;
    const QByteArray theirs = "class Theirs {}\n";
    bool ok = false;
};

} // namespace

class TestChangedOnDisk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void unmodifiedDocumentReloadsKeepingTheCaretLine_data();
    void unmodifiedDocumentReloadsKeepingTheCaretLine();
    void modifiedDocumentAsksReloadOrKeepMine_data();
    void modifiedDocumentAsksReloadOrKeepMine();
    void removedFileIsSaidOnceAndTheTextStaysModified();
    void saveOverAnOutsideChangeAsksFirst_data();
    void saveOverAnOutsideChangeAsksFirst();
    void ownSavesAreNoOutsideChange();
    void activatingTheWindowLooks();

private:
    // Made anew in init, so that no test finds a file that an earlier one changed, removed or
    // renamed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestChangedOnDisk::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("A.java"));
    // A failed check in init makes Qt Test skip the test itself, so none runs without its file.
    QVERIFY(Workbench::writeFile(m_path, kOriginal));
}

void TestChangedOnDisk::unmodifiedDocumentReloadsKeepingTheCaretLine_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("onDisk");
    // From 45 bytes to 34, so the size alone gives this change away.
    QTest::newRow("size") << "write" << QByteArray("class B {\n    int x;\n    int y;\n}\n");
    // The bytes stay the same, so this row shows that a later time is enough to count as a change.
    QTest::newRow("modification time") << "touch" << kOriginal;
    // Two letters are exchanged and the length stays at 45 bytes. As replaceByRename also keeps
    // the time to the second, the inode is what remains to tell the files apart.
    QTest::newRow("inode") << "rename" << QByteArray(kOriginal).replace('a', 'z');
}

void TestChangedOnDisk::unmodifiedDocumentReloadsKeepingTheCaretLine()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, onDisk);
    ScriptedUi ui;
    ScopedScriptedUi scope(ui);
    Workbench wb;
    CDocument* doc = wb.open(m_path);
    QVERIFY(doc);
    CEditView* view = Workbench::view(doc);
    // All three new texts are long enough to have this line, so the caret can be expected to stay
    // on it.
    view->SetCaretLine(2);
    // Shows that opening the file does not already count as a change, which would make the check
    // after the rewrite worthless.
    QVERIFY(!doc->IsChangedOnDisk());
    if (change == "write")
        QVERIFY(Workbench::writeFile(m_path, onDisk));
    else if (change == "touch")
        QVERIFY(touchLater(m_path));
    else
        QVERIFY(replaceByRename(m_path, onDisk));
    QVERIFY(doc->IsChangedOnDisk());
    // IsChangedOnDisk merely reports the change. This call acts on it, and afterwards the new
    // state of the file is the known one.
    doc->CheckFileOnDisk();
    QCOMPARE(Workbench::text(doc), onDisk);
    QCOMPARE(view->GetCaretLine(), 2);
    QVERIFY(!doc->IsModified());
    QVERIFY(!doc->IsChangedOnDisk());
    QCOMPARE(ui.messages.size(), 0);
}

void TestChangedOnDisk::modifiedDocumentAsksReloadOrKeepMine_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("Reload") << int(IDYES) << true;
    QTest::newRow("Keep mine") << int(IDNO) << false;
}

void TestChangedOnDisk::modifiedDocumentAsksReloadOrKeepMine()
{
    QFETCH(int, answer);
    QFETCH(bool, reloaded);
    EditedAndChangedOutside edited(m_path);
    QVERIFY(edited.ok);
    // The names are bound by position to the members of EditedAndChangedOutside, so a member added
    // or moved there has to be followed here.
    auto& [ui, scope, wb, doc, mine, theirs, ok] = edited;
    // Queued beforehand, because the question is asked and answered within the next call.
    ui.messageAnswers << answer;
    doc->CheckFileOnDisk();
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, message(IDP_FILE_CHANGED_RELOAD, QStringLiteral("A.java")));
    // The low four bits of a message box type name its buttons and the higher ones its icon and
    // the like. A type of 0x24 gives 4, which is MB_YESNO.
    QCOMPARE(ui.messages[0].type & 0xF, UINT(MB_YESNO));
    QCOMPARE(Workbench::text(doc), reloaded ? theirs : mine);
    QCOMPARE(doc->IsModified(), !reloaded);
    // The same change is not asked about twice.
    doc->CheckFileOnDisk();
    QCOMPARE(ui.messages.size(), 1);
    // Neither answer writes to the file. Keeping one's own text changes nothing on disk until a
    // save.
    QCOMPARE(Workbench::fileBytes(m_path), theirs);
}

void TestChangedOnDisk::removedFileIsSaidOnceAndTheTextStaysModified()
{
    ScriptedUi ui;
    ScopedScriptedUi scope(ui);
    Workbench wb;
    CDocument* doc = wb.open(m_path);
    QVERIFY(doc);
    QVERIFY(QFile::remove(m_path));
    doc->CheckFileOnDisk();
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, message(IDP_FILE_GONE, QStringLiteral("A.java")));
    QCOMPARE(Workbench::text(doc), kOriginal);
    // The text now exists in memory alone, so it counts as modified although nobody has typed, and
    // closing it would lose something.
    QVERIFY(doc->IsModified());
    doc->CheckFileOnDisk();
    QCOMPARE(ui.messages.size(), 1);
    // Saving it has no file to write over: the chooser asks where.
    ui.fileAnswers << m_path;
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));
    QCOMPARE(ui.fileRequests.size(), 1);
    // The text is written to the chosen path, which here is the old one, so the removed file is
    // back with its first contents.
    QCOMPARE(Workbench::fileBytes(m_path), kOriginal);
    QVERIFY(!doc->IsModified());
}

void TestChangedOnDisk::saveOverAnOutsideChangeAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save anyway") << int(IDYES) << true;
    QTest::newRow("do not save") << int(IDNO) << false;
}

void TestChangedOnDisk::saveOverAnOutsideChangeAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    EditedAndChangedOutside edited(m_path);
    QVERIFY(edited.ok);
    auto& [ui, scope, wb, doc, mine, theirs, ok] = edited;
    // No activation in between: the save itself looks.
    ui.messageAnswers << answer;
    wb.frame()->SendCommand(ID_FILE_SAVE);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, message(IDP_FILE_CHANGED_SAVE, QStringLiteral("A.java")));
    QCOMPARE(Workbench::fileBytes(m_path), saved ? mine : theirs);
    QCOMPARE(doc->IsModified(), !saved);
    // After a refused save the other program's version is still on disk and still counts as an
    // outside change. A save that goes through makes the file the document's own again.
    QCOMPARE(doc->IsChangedOnDisk(), !saved);
    // The file still exists under its name, so no chooser comes up, unlike after a removal.
    QCOMPARE(ui.fileRequests.size(), 0);
}

void TestChangedOnDisk::ownSavesAreNoOutsideChange()
{
    ScriptedUi ui;
    ScopedScriptedUi scope(ui);
    Workbench wb;
    CDocument* doc = wb.open(m_path);
    QVERIFY(doc);
    // Repeated because each save has to renew what the document remembers of its file. If it did
    // not, the next round would take the document's own save for somebody else's.
    for (int i = 0; i < 3; ++i) {
        Workbench::type(doc, "x");
        QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));
        QVERIFY(!doc->IsChangedOnDisk());
        doc->CheckFileOnDisk();
    }
    QCOMPARE(ui.messages.size(), 0);
    // The three letters stand at the front, so no reload in between has thrown away typing or
    // moved the caret.
    QCOMPARE(Workbench::fileBytes(m_path), "xxx" + kOriginal);
}

void TestChangedOnDisk::activatingTheWindowLooks()
{
    ScriptedUi ui;
    ScopedScriptedUi scope(ui);
    Workbench wb;
    CDocument* a = wb.open(m_path);
    QVERIFY(a);
    const QString other = m_dir->filePath(QStringLiteral("B.java"));
    QVERIFY(Workbench::writeFile(other, "class B {}\n"));
    // Opened second, this document's window becomes the active one and leaves the first in the
    // background.
    CDocument* b = wb.open(other);
    QVERIFY(b && b != a);
    QVERIFY(Workbench::writeFile(m_path, "class Changed {}\n"));
    // While another window is active, nothing is read.
    QCoreApplication::processEvents();
    QCOMPARE(Workbench::text(a), kOriginal);
    // What has to be activated is the child frame around the view, not the view itself. The reload
    // may come through the event loop, hence the polling below.
    wb.frame()->MDIActivate(a->GetFirstView()->GetParentFrame());
    QTRY_COMPARE(Workbench::text(a), QByteArray("class Changed {}\n"));
    QCOMPARE(ui.messages.size(), 0);
}

QTEST_MAIN(TestChangedOnDisk)
#include "tst_changedondisk.moc"
