// Where a tool dialog's Browse opens: in the folder of the file last opened, whichever way it
// came in (the Open chooser, the recent-file list, a drop, the desktop's hand-over), chosen in
// another Browse, or saved. Only the choosers move the current directory, where the scripts
// are written and the tools run; the other ways leave it.

#include "common/ScriptedUi.h"
#include "editor/Workbench.h"
#include "platform/documents/DocManager.h"
#include "platform/documents/Document.h"
#include "res/resource.h"
#include "settings/SettingsFile.h"
#include "tools/DialogDriver.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// The ways a file reaches the workbench; each leaves the folder of `file` as the one Browse
// should open in.
enum class Way { OpenChooser, RecentList, Drop, HandOver, OtherBrowse, SaveAs, Save };

// Sends the enter, move and drop events that a real drag would deliver. sendEvent returns only
// once the frame has handled each one, so the events can point at `data` on the stack and callers
// can check the result right after the call.
void drop(CMainFrame* frame, const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &event);
}

// One showing of a tool dialog whose Browse is clicked and then cancelled.
void browseAndCancel(CMainFrame* frame, ScriptedUi& ui, UINT command, UINT browseId,
                     const QString& answer = QString())
{
    // Both answers are queued before the command goes out, because the dialog and its chooser ask
    // for them while SendCommand is still running. The default null string stands for a cancelled
    // chooser.
    ui.fileAnswers.enqueue(answer);
    // Clicking Browse uses up the queued file answer; the Cancel click then closes the tool
    // dialog, so the showing ends without starting the tool.
    ui.modalAnswers.enqueue([browseId](QDialog* dialog) {
        DialogDriver::click(dialog, browseId);
        DialogDriver::click(dialog, IDCANCEL);
        return dialog->result();
    });
    frame->SendCommand(command);
}

// The parent folder has to exist already. An existing file is truncated, so calling this again for
// the same path leaves the same contents.
bool writeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("class A {}\r\n") > 0;
}

} // namespace

// addColumn and QFETCH store the enum in a metatype. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)

class TestBrowseFolder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void browseOpensWhereTheLastFileLies_data();
    void browseOpensWhereTheLastFileLies();
    void browseWithoutAnyFileOpensInTheCurrentFolder();
    void browseAfterTheFoldersRemovalOpensInTheCurrentFolder();
    void browseRefusingANameLeavesBothFolders();

private:
    QString folder(const char* name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // One folder serves the whole test object, so files made for one row are still there for the
    // next.
    QTemporaryDir m_dir;
    ScriptedUi* m_ui = nullptr;
    ScopedScriptedUi* m_scope = nullptr;
};

// Runs before every test function and every data row, so each starts from the same folders and a
// fresh set of scripted answers.
void TestBrowseFolder::init()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder("data")));
    g_strSettingsFile = folder("Orvalis.cfg");
    for (const char* name : {"start", "project", "other"})
        QVERIFY(QDir().mkpath(folder(name)));
    QVERIFY(writeFile(folder("project") + "/Hello.java"));
    QVERIFY(writeFile(folder("other") + "/Other.java"));
    // The current directory belongs to the process, and a row that uses a chooser leaves it in
    // "project"; without this reset the next row would start there.
    QVERIFY(QDir::setCurrent(folder("start")));
    m_ui = new ScriptedUi;
    m_scope = new ScopedScriptedUi(*m_ui);
}

void TestBrowseFolder::cleanup()
{
    // The scope was built on a reference to the scripted UI, so it has to go first.
    delete m_scope;
    delete m_ui;
}

void TestBrowseFolder::browseOpensWhereTheLastFileLies_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("movesCurrentFolder");

    QTest::newRow("File > Open") << Way::OpenChooser << true;
    QTest::newRow("recent-file list") << Way::RecentList << false;
    QTest::newRow("drop") << Way::Drop << false;
    QTest::newRow("desktop hand-over") << Way::HandOver << false;
    QTest::newRow("chosen in another tool's Browse") << Way::OtherBrowse << true;
    QTest::newRow("Save As") << Way::SaveAs << true;
    QTest::newRow("Save, after another file was opened") << Way::Save << false;
}

// Brings Hello.java in by the row's way, checks whether the current directory moved, then opens
// Build's Browse and checks that it starts in "project" in every row.
void TestBrowseFolder::browseOpensWhereTheLastFileLies()
{
    QFETCH(Way, way);
    QFETCH(bool, movesCurrentFolder);
    const QString hello = folder("project") + "/Hello.java";

    Workbench wb;
    QVERIFY(wb.started());
    CMainFrame* frame = wb.frame();
    switch (way) {
    case Way::OpenChooser:
        m_ui->fileAnswers.enqueue(hello);
        frame->SendCommand(ID_FILE_OPEN);
        break;
    case Way::RecentList:
        // The entry just added heads the list, so the first recent-file command opens it.
        wb.app().AddToRecentFileList(hello);
        frame->SendCommand(ID_FILE_MRU_FILE1);
        break;
    case Way::Drop:
        drop(frame, hello);
        QVERIFY(wb.docManager().FindOpenDocument(hello));
        break;
    case Way::HandOver:
        QVERIFY(wb.app().OnDDECommand(QStringLiteral("[open(\"%1\")]").arg(hello)));
        break;
    case Way::OtherBrowse:
        // Only Hello.java is written to "project"; the chooser's answer is just a path, and its
        // folder is what counts here. Go's dialog is used so that the folder has to carry over to
        // Build's.
        browseAndCancel(frame, *m_ui, ID_GO, IDC_BROWSE, folder("project") + "/Hello.class");
        break;
    case Way::SaveAs:
        frame->SendCommand(ID_FILE_NEW);
        m_ui->fileAnswers.enqueue(hello);
        frame->SendCommand(ID_FILE_SAVE_AS);
        break;
    case Way::Save: {
        drop(frame, hello);
        CDocument* doc = wb.docManager().FindOpenDocument(hello);
        QVERIFY(doc);
        // Opening Other.java makes "other" the last folder, so only the save that follows can
        // bring it back to "project". Without this step the row would pass even if saving had no
        // effect.
        drop(frame, folder("other") + "/Other.java");
        QVERIFY(doc->DoFileSave());
        break;
    }
    }
    QCOMPARE(m_ui->messages.size(), 0);
    // For example, Save As expects "project", while a drop expects "start" although Browse must
    // still open in "project".
    const QString expectedCurrent = movesCurrentFolder ? folder("project") : folder("start");
    QCOMPARE(QDir::currentPath(), expectedCurrent);

    // Some ways have already asked for a file by now, so the check counts from here: one more
    // request, whatever the number was before.
    const qsizetype asked = m_ui->fileRequests.size();
    browseAndCancel(frame, *m_ui, ID_BUILD, IDC_BUILD_BROWSE);
    QCOMPARE(m_ui->fileRequests.size(), asked + 1);
    QCOMPARE(m_ui->fileRequests.last().initialFolder, folder("project"));
    // A cancelled Browse leaves the scripts where they went.
    QCOMPARE(QDir::currentPath(), expectedCurrent);
}

void TestBrowseFolder::browseWithoutAnyFileOpensInTheCurrentFolder()
{
    Workbench wb;
    QVERIFY(wb.started());
    browseAndCancel(wb.frame(), *m_ui, ID_BUILD, IDC_BUILD_BROWSE);
    QCOMPARE(m_ui->fileRequests.size(), 1);
    QCOMPARE(m_ui->fileRequests.first().initialFolder, folder("start"));
}

void TestBrowseFolder::browseAfterTheFoldersRemovalOpensInTheCurrentFolder()
{
    Workbench wb;
    QVERIFY(wb.started());
    QVERIFY(QDir().mkpath(folder("gone")));
    QVERIFY(writeFile(folder("gone") + "/Gone.java"));
    drop(wb.frame(), folder("gone") + "/Gone.java");
    // The document must have been opened before its folder is removed; otherwise the fallback
    // would be tested with no remembered folder at all.
    QCOMPARE(wb.documents().size(), size_t(1));
    QVERIFY(QDir(folder("gone")).removeRecursively());
    browseAndCancel(wb.frame(), *m_ui, ID_BUILD, IDC_BUILD_BROWSE);
    // The drop left the current directory at "start", so that is where Browse falls back to once
    // "gone" no longer exists.
    QCOMPARE(m_ui->fileRequests.last().initialFolder, folder("start"));
}

void TestBrowseFolder::browseRefusingANameLeavesBothFolders()
{
    Workbench wb;
    QVERIFY(wb.started());
    drop(wb.frame(), folder("project") + "/Hello.java");
    // The folder "other" exists, so it is the double quotes in the name that bring the refusal and
    // its single message.
    browseAndCancel(wb.frame(), *m_ui, ID_BUILD, IDC_BUILD_BROWSE,
                    folder("other") + "/Say\"hi\".java");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(QDir::currentPath(), folder("start"));
    // A second showing reveals the remembered folder: it is still "project" from the drop, not the
    // "other" of the refused name.
    browseAndCancel(wb.frame(), *m_ui, ID_BUILD, IDC_BUILD_BROWSE);
    QCOMPARE(m_ui->fileRequests.last().initialFolder, folder("project"));
}

QTEST_MAIN(TestBrowseFolder)
#include "tst_browsefolder.moc"
