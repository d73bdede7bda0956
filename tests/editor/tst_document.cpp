// Source documents as a user meets them: New, Open, Save, Save As, Close and Exit, with their
// titles, choosers, prompts and messages, the recent-file list and the desktop's requests.

#include "Workbench.h"
#include "common/ScriptedUi.h"
#include "common/TypeText.h"
#include "editor/ChildFrame.h"
#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/documents/MultiDocTemplate.h"
#include "platform/shell/ShellOpenChannel.h"
#include "settings/SettingsFile.h"

#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

// The exact type expected of open and save failure messages. Tests compare the whole value, so a
// changed button set or icon fails them too.
constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kSavePrompt = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
// Each choice is a label and a pattern separated by bars, and a double bar ends the list. The
// chooser requests are compared with the whole string, so order and spelling both count.
const QString kFilter = QStringLiteral("Java Source Files (*.java)|*.java|All Files (*.*)|*.*||");
// 16 bytes, ending in CR LF, so a save that translated line ends would show up in a byte
// comparison.
const QByteArray kHello = "class Hello {}\r\n";

// The 256 byte values in rising order. Values above 127 go through the conversion to char and keep
// their bit pattern.
QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Fills a buffer with a pattern that shifts by one from each block of 256 bytes to the next: index
// 0 gives 0, index 1 gives 7, index 255 gives 249 and index 256 gives 1. A lost or swapped block
// therefore changes the content and not just the length.
QByteArray patternOfLength(qsizetype length)
{
    // The buffer starts out with undefined content, which is fine because the loop below writes
    // every index.
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// Returns the file type and permission bits together, or 0 when stat fails. An existing regular
// file cannot give 0, because its type bits are set.
unsigned modeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode) : 0;
}

// Reduces the recorded messages to their texts in the order shown, so that one comparison checks
// number, order and wording.
QStringList messageTexts(const ScriptedUi& ui)
{
    QStringList texts;
    for (const auto& m : ui.messages)
        texts << m.text;
    return texts;
}

// Writing stops short of this many bytes, as on a full disk. The program itself keeps the
// limit's signal from ending it.
class FileSizeLimit {
public:
    // Lowers the soft limit alone. The limit belongs to the whole process, so the object should
    // live just around the save under test, and ok() must be checked before relying on it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Starting from the saved values keeps the hard limit as it was, which is what allows an
        // unprivileged process to raise the soft limit again in the destructor.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_bOk = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
    // A copy would restore the limit a second time, possibly while another object still relies on
    // a lowered one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_bOk; }

private:
    rlimit m_saved{};
    bool m_bOk = false;
};

} // namespace

// Qt Test runs the private slots in order: initTestCase once, then init and cleanup around each
// test function and around each row of its _data function. A test drives the program through a
// local Workbench, queues the user's answers in m_ui beforehand and reads there afterwards what
// was shown.
class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newDocumentsAreNumberedAndTheCounterNeverGoesBack();
    void saveOfNewDocumentProposesSourceJava();
    void saveAsWritesTheChosenFileAndTakesItsName();
    void openChooserOffersJavaSourcesThenAllFiles();
    void filesRoundTripByteForByte_data();
    void filesRoundTripByteForByte();
    void fileOfTheLimitOpensAndOneByteMoreIsRefusedOnce_data();
    void fileOfTheLimitOpensAndOneByteMoreIsRefusedOnce();
    void exitAsksInCreationOrderAndCancelStopsIt();
    void closingOneOfTwoWindowsAsksNothing();
    void closingTheLastWindowAsksAndCancelKeepsIt();
    void openingAnOpenPathActivatesItWithoutReading();
    void namesDifferingInCaseAreDifferentFiles();
    void recentFilesGoToTheProfileLatestFirst();
    void failedRecentEntryIsRemoved();
    void openFailuresShowTheirCause_data();
    void openFailuresShowTheirCause();
    void saveFailuresLoseNothing_data();
    void saveFailuresLoseNothing();
    void endOfSessionAsksAsExitDoesWithoutWritingSettings();
    void desktopRequestsOpenAndPrintFiles();
    void handedOverRequestsWaitForAModalDialog();
    void filesDroppedOnTheTextOpenInTurn();
    void failedWindowCreationLeavesNoDocument();

private:
    // Names a file in the folder of the current test. It needs m_files, so it works between init
    // and cleanup.
    QString path(const QString& name) const { return m_files->filePath(name); }
    QString writeFixture(const QString& name, const QByteArray& bytes) const;

    // Lives for the whole run and holds settings and configuration, unlike m_files, which is
    // replaced for each test or data row.
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<ScriptedUi> m_ui;
    // Refers to *m_ui, so it is declared after it and must be released before it.
    std::unique_ptr<ScopedScriptedUi> m_scope;
    QString m_startDir;
};

void TestDocument::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The environment is set before the first Workbench exists, so that configuration and data
    // folders looked up from it lie in the temporary home and not in the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    // Opening and saving files changes the current folder, so cleanup needs this one to return to.
    m_startDir = QDir::currentPath();
}

void TestDocument::init()
{
    g_strSettingsFile = m_home.filePath("Orvalis.cfg");
    // m_home outlives the single test, so what an earlier test left in these two files has to go.
    // Otherwise counts of recent files, or the check that no settings were written, would depend
    // on the order of the tests.
    QFile::remove(g_strSettingsFile);
    QFile::remove(m_home.filePath("config/Local AppWizard-Generated Applications/Orvalis.conf"));
    // A fresh folder for each test lets folder listings be compared exactly, which shows stray
    // temporary or backup files.
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    // Others may look in; what a test refuses is refused by the file itself.
    QVERIFY(::chmod(QFile::encodeName(m_files->path()).constData(), 0755) == 0);
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
}

// The order matters. The scope goes before the ScriptedUi it refers to, and the current folder is
// moved away and pending deletions are carried out before the test's folder is removed.
void TestDocument::cleanup()
{
    m_scope.reset();
    m_ui.reset();
    QDir::setCurrent(m_startDir);
    Workbench::flushDeletes();
    m_files.reset();
}

// Returns the full path, or an empty string when writing fails. QVERIFY cannot be used here,
// because it leaves the function with a plain return and this one has a result.
QString TestDocument::writeFixture(const QString& name, const QByteArray& bytes) const
{
    const QString file = path(name);
    return Workbench::writeFile(file, bytes) ? file : QString();
}

void TestDocument::newDocumentsAreNumberedAndTheCounterNeverGoesBack()
{
    Workbench wb;
    QVERIFY(wb.started());
    for (int i = 1; i <= 3; ++i) {
        CDocument* doc = wb.newDocument();
        QVERIFY(doc);
        const QString title = QStringLiteral("Source File (Java) %1").arg(i);
        QCOMPARE(doc->GetTitle(), title);
        QVERIFY(doc->GetPathName().isEmpty());
        QVERIFY(!doc->IsModified());
        QCOMPARE(wb.activeWindow()->windowTitle(), title);
        // The menu follows the active window: the document menu while a source window is up, and
        // the frame's own once the last one has closed, as checked further down.
        QCOMPARE(wb.frame()->GetActiveMenuResource(), IDR_ORVALISTYPE);
    }
    QCOMPARE(wb.windows().size(), 3);
    // They cascade from the top left corner, each fully inside the client area.
    const QRect area = wb.frame()->GetMDIClient()->viewport()->rect();
    QCOMPARE(wb.windows()[0]->pos(), QPoint(0, 0));
    for (int i = 1; i < 3; ++i) {
        const QPoint step = wb.windows()[i]->pos() - wb.windows()[i - 1]->pos();
        // A cascade moves by the same amount right and down, whatever that amount is, so the test
        // does not depend on the style's title bar height.
        QVERIFY(step.x() > 0 && step.x() == step.y());
        QVERIFY(area.contains(wb.windows()[i]->geometry()));
    }

    // Two close by their windows, one by File Close.
    wb.windows()[0]->close();
    // Index 0 again: the first window has left the list, so the former second one has moved up.
    wb.windows()[0]->close();
    QVERIFY(wb.frame()->SendCommand(ID_FILE_CLOSE));
    QVERIFY(wb.documents().empty());
    QVERIFY(wb.windows().isEmpty());
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(wb.frame()->GetActiveMenuResource(), IDR_MAINFRAME);

    // All three documents are gone, yet the next one gets number 4 and not 1.
    QCOMPARE(wb.newDocument()->GetTitle(), QStringLiteral("Source File (Java) 4"));
}

// A document without a path sends Save to the Save As chooser. The test checks each property of
// that request and then that cancelling leaves document and folder untouched.
void TestDocument::saveOfNewDocumentProposesSourceJava()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    Workbench::type(doc, "class A {}");
    m_ui->fileAnswers << QString(); // cancel
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));

    QCOMPARE(m_ui->fileRequests.size(), 1);
    const FileChooserRequest& request = m_ui->fileRequests.first();
    QVERIFY(!request.open);
    QCOMPARE(request.title, QStringLiteral("Save As"));
    QCOMPARE(request.initialName, QStringLiteral("Source.java"));
    QCOMPARE(request.filter, kFilter);
    QCOMPARE(request.defaultExt, QStringLiteral("java"));
    QVERIFY(request.hideReadOnly);
    QVERIFY(request.pathMustExist);
    QVERIFY(request.overwritePrompt);

    // Cancel changes nothing and writes nothing.
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(doc->GetTitle(), QStringLiteral("Source File (Java) 1"));
    QVERIFY(doc->GetPathName().isEmpty());
    QVERIFY(doc->IsModified());
    QVERIFY(Workbench::folderEntries(m_files->path()).isEmpty());
}

void TestDocument::saveAsWritesTheChosenFileAndTakesItsName()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    // The same bytes as kHello, which the saved file is compared with below.
    Workbench::type(doc, "class Hello {}\r\n");
    const QString target = path("Hello.java");
    m_ui->fileAnswers << target;
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE_AS));

    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(Workbench::fileBytes(target), kHello);
    QCOMPARE(doc->GetPathName(), target);
    QCOMPARE(doc->GetTitle(), QStringLiteral("Hello.java"));
    QCOMPARE(wb.activeWindow()->windowTitle(), QStringLiteral("Hello.java"));
    QVERIFY(!doc->IsModified());
    QCOMPARE((*wb.app().m_pRecentFileList)[0], target);
    // A successful save moves the current folder to that of the chosen file.
    QCOMPARE(QDir::currentPath(), m_files->path());
    // The exact listing shows that saving left no helper file beside the target.
    QCOMPARE(Workbench::folderEntries(m_files->path()), QStringList{"Hello.java"});

    // Save As again proposes the file it has.
    m_ui->fileAnswers << QString();
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE_AS));
    // Now that the document has a path, the full path is proposed instead of Source.java.
    QCOMPARE(m_ui->fileRequests.last().initialName, target);
}

void TestDocument::openChooserOffersJavaSourcesThenAllFiles()
{
    const QString file = writeFixture("Hello.java", kHello);
    Workbench wb;
    // The queued answers are used in turn: the first Open is cancelled, the second gets the file.
    m_ui->fileAnswers << QString() << file;
    QVERIFY(wb.frame()->SendCommand(ID_FILE_OPEN));
    QVERIFY(wb.documents().empty());

    QVERIFY(wb.frame()->SendCommand(ID_FILE_OPEN));
    QCOMPARE(m_ui->fileRequests.size(), 2);
    // Both requests were recorded. The properties are checked on the cancelled one, made before
    // any file had been opened.
    const FileChooserRequest& request = m_ui->fileRequests.first();
    QVERIFY(request.open);
    QCOMPARE(request.title, QStringLiteral("Open"));
    QCOMPARE(request.filter, kFilter);
    QCOMPARE(request.defaultExt, QStringLiteral("java"));
    QVERIFY(request.initialName.isEmpty());
    QVERIFY(request.hideReadOnly);
    QVERIFY(request.fileMustExist);

    QCOMPARE(wb.documents().size(), size_t(1));
    QCOMPARE(wb.documents().front()->GetTitle(), QStringLiteral("Hello.java"));
    QCOMPARE(QDir::currentPath(), m_files->path());
}

// Each row gives a file name, its bytes and what remains of the typed text. The rows aim at
// content that decoding or line end conversion would damage, and at sizes where the typed text no
// longer fits.
void TestDocument::filesRoundTripByteForByte_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // What typing "!é" at the end adds: all of it, or what the limit leaves room for.
    QTest::addColumn<QByteArray>("typed");
    // Three bytes: one for the exclamation mark and two for the accented letter in UTF-8.
    const QByteArray bang = "!\xC3\xA9";
    const int limit = CEditView::kMaxText;
    QTest::newRow("every byte value")
        << "Bytes.java" << everyByteValue() + everyByteValue() + QByteArray("\r\n\n\r") << bang;
    // The literal is split after \x9F because a hex escape swallows every hex digit that follows
    // it, and the letter e is one.
    QTest::newRow("UTF-8") << "Utf8.java"
                           << QByteArray("// Gr\xC3\xBC\xC3\x9F"
                                         "e, caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n")
                           << bang;
    QTest::newRow("Latin-1") << "Latin1.java"
                             << QByteArray("// Gr\xFC\xDF"
                                           "e, caf\xE9\r\n")
                             << bang;
    // Three sequences stop early: E2 82 lacks its third byte, C3 its second and F0 9F 98 its
    // fourth. Replacing them with a substitute character on loading would change the file.
    QTest::newRow("UTF-8 cut short")
        << "Short.java" << QByteArray("a\xE2\x82 b\xC3 \xF0\x9F\x98") << bang;
    // Mixes CR, LF, CR LF, LF CR and CR CR LF with an empty line at the end, so settling on any
    // single style would alter the bytes.
    QTest::newRow("mixed line ends")
        << "Lines.java" << QByteArray("a\rb\nc\r\nd\n\re\r\r\n\n") << bang;
    QTest::newRow("lone CR at the end") << "Cr.java" << QByteArray("class X {}\r") << bang;
    // The length is given because the constructor would otherwise stop at the first NUL, leaving
    // an empty array. The visible characters make 15 bytes; the 16th is the literal's own
    // terminator, so the file ends in three NULs.
    QTest::newRow("NUL bytes") << "Nul.java" << QByteArray("\0class\0X {}\r\n\0\0", 16) << bang;
    QTest::newRow("empty file") << "Empty.java" << QByteArray() << bang;
    QTest::newRow("other extension") << "notes.txt" << QByteArray("plain text\n") << bang;
    // The text is full already, so neither typed character gets in.
    QTest::newRow("largest") << "Large.java" << patternOfLength(limit) << QByteArray();
    // limit - 2 letters and a two-byte character make exactly the limit, so the last character has
    // to load whole and nothing more fits.
    QTest::newRow("character ending at the limit")
        << "End.java" << QByteArray(limit - 2, 'a') + "\xC3\xA9" << QByteArray();
    // The exclamation mark takes the one free byte. The accented letter needs two, and half of it
    // would leave broken UTF-8, so it is dropped altogether.
    QTest::newRow("room for one byte, not for a character")
        << "Room.java" << QByteArray(limit - 1, 'a') << QByteArray("!");
}

// Checks three steps in turn: loading gives the bytes unchanged, saving without an edit writes
// them back, and typing at the end adds just what the row allows.
void TestDocument::filesRoundTripByteForByte()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, typed);
    const QString file = writeFixture(name, bytes);
    QVERIFY(!file.isEmpty());
    Workbench wb;
    CDocument* doc = wb.open(file);
    QVERIFY(doc);
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(Workbench::text(doc), bytes);
    QVERIFY(!doc->IsModified());
    QCOMPARE(doc->GetTitle(), name);
    QCOMPARE(doc->GetPathName(), file);
    QCOMPARE(wb.activeWindow(), doc->GetFirstView()->GetParentFrame());

    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(Workbench::fileBytes(file), bytes);

    // An edit after the last byte keeps every byte before it; a character goes in whole or not
    // at all.
    CEditView* view = Workbench::view(doc);
    // Typing goes in at the caret, so it is moved behind the last byte first.
    view->GetEditCtrl().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    typeText(&view->GetEditCtrl(), QStringLiteral("!\u00E9"));
    // When nothing fitted, the document must not count as modified either.
    QCOMPARE(doc->IsModified(), !typed.isEmpty());
    QVERIFY(wb.frame()->SendCommand(ID_FILE_SAVE));
    QCOMPARE(Workbench::fileBytes(file), bytes + typed);
    QCOMPARE(Workbench::folderEntries(m_files->path()), QStringList{name});
}

void TestDocument::fileOfTheLimitOpensAndOneByteMoreIsRefusedOnce_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("opens");
    // 1,048,575 is 2^20 - 1, the largest length accepted. The next row is one byte longer and the
    // last one far beyond, so both the edge and a clear excess are covered.
    QTest::newRow("1,048,575 bytes") << 1048575 << true;
    QTest::newRow("1,048,576 bytes") << 1048576 << false;
    QTest::newRow("2 MB") << 2 * 1048576 << false;
}

// A refused file must leave nothing behind: no document, no window and no recent entry.
void TestDocument::fileOfTheLimitOpensAndOneByteMoreIsRefusedOnce()
{
    QFETCH(int, length);
    QFETCH(bool, opens);
    const QString file = writeFixture("Big.java", patternOfLength(length));
    Workbench wb;
    CDocument* doc = wb.open(file);
    QCOMPARE(doc != nullptr, opens);
    QCOMPARE(wb.windows().size(), opens ? 1 : 0);
    QCOMPARE(wb.app().m_pRecentFileList->count(), opens ? 1 : 0);
    if (opens) {
        QVERIFY(m_ui->messages.isEmpty());
        QCOMPARE(Workbench::view(doc)->GetBufferLength(), length);
        return;
    }
    QVERIFY(wb.documents().empty());
    // Comparing with a list of one entry also proves that the refusal is reported a single time.
    QCOMPARE(messageTexts(*m_ui), QStringList{"The file is too large to open."});
    QCOMPARE(m_ui->messages.first().type, kWarning);
    QCOMPARE(m_ui->messages.first().caption, QStringLiteral("Orvalis"));
}

// Exit is tried twice. The first attempt is cancelled at the second prompt and must change
// nothing; the second is answered to the end and closes the program.
void TestDocument::exitAsksInCreationOrderAndCancelStopsIt()
{
    const QString second = writeFixture("Second.java", kHello);
    Workbench wb;
    CDocument* first = wb.newDocument();
    Workbench::type(first, "one");
    CDocument* opened = wb.open(second);
    Workbench::type(opened, "two ");
    wb.newDocument(); // unchanged: never asked about
    CDocument* fourth = wb.newDocument();
    Workbench::type(fourth, "four");
    // The window opened last is the active one; the order is still that of creation.
    QCOMPARE(wb.activeWindow(), fourth->GetFirstView()->GetParentFrame());

    // The fourth document is modified too but is not reached, because Cancel at the second prompt
    // ends the questions.
    m_ui->messageAnswers << IDNO << IDCANCEL;
    QVERIFY(wb.frame()->SendCommand(ID_APP_EXIT));
    QCOMPARE(messageTexts(*m_ui), (QStringList{"Save changes to Source File (Java) 1?",
                                               "Save changes to Second.java?"}));
    for (const auto& m : m_ui->messages) {
        QCOMPARE(m.type, kSavePrompt);
        QCOMPARE(m.caption, QStringLiteral("Orvalis"));
    }
    // The No given for the first document did not close it: no document goes until the whole exit
    // is agreed to.
    QCOMPARE(wb.documents().size(), size_t(4));
    QVERIFY(wb.frame()->isVisible());
    QVERIFY(first->IsModified() && opened->IsModified() && fourth->IsModified());
    // The settings were written before the prompts, and are written again at the next request.
    QVERIFY(Workbench::fileBytes(g_strSettingsFile)
                .startsWith("JavaHome: " + wb.frame()->m_strJavaHome.toLocal8Bit() + "\r\n"));
    // A new value makes the second writing of the settings distinguishable from the first.
    wb.frame()->m_strJavaHome = QStringLiteral("/opt/jdk");

    // Yes saves through Save As and goes on; the program ends after the last answer.
    m_ui->messages.clear();
    const QString firstFile = path("First.java");
    // Three answers for four documents, as the unchanged one is skipped. The last prompt names
    // number 3 because the file opened from disk used no number: the new documents took 1, 2 and
    // 3.
    m_ui->messageAnswers << IDYES << IDNO << IDNO;
    m_ui->fileAnswers << firstFile;
    QVERIFY(wb.frame()->SendCommand(ID_APP_EXIT));
    QCOMPARE(messageTexts(*m_ui),
             (QStringList{"Save changes to Source File (Java) 1?", "Save changes to Second.java?",
                          "Save changes to Source File (Java) 3?"}));
    QCOMPARE(Workbench::fileBytes(firstFile), QByteArray("one"));
    QCOMPARE(Workbench::fileBytes(second), kHello);
    QVERIFY(wb.documents().empty());
    QVERIFY(!wb.frame()->isVisible());
    QVERIFY(Workbench::fileBytes(g_strSettingsFile).startsWith("JavaHome: /opt/jdk\r\n"));
}

// A document may have several windows. Closing one of them loses nothing while another still shows
// the text, so the prompt belongs to the last.
void TestDocument::closingOneOfTwoWindowsAsksNothing()
{
    Workbench wb;
    CDocument* doc = wb.newDocument();
    Workbench::type(doc, "text");
    CMDIChildWnd* first = doc->GetFirstView()->GetParentFrame();
    // Attaches a second frame and view to the existing document. InitialUpdateFrame completes it,
    // and after that the titles carry the window numbers :1 and :2, with the star for a modified
    // text.
    CMDIChildWnd* second = wb.docTemplate().CreateNewFrame(doc);
    QVERIFY(second);
    wb.docTemplate().InitialUpdateFrame(second, doc);
    QCOMPARE(doc->GetViews().size(), size_t(2));
    QCOMPARE(doc->GetViews().back()->GetParentFrame(), second);
    QCOMPARE(first->windowTitle(), QStringLiteral("Source File (Java) 1:1 *"));
    QCOMPARE(second->windowTitle(), QStringLiteral("Source File (Java) 1:2 *"));

    first->close();
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(wb.documents().size(), size_t(1));
    QCOMPARE(doc->GetViews().size(), size_t(1));
    QCOMPARE(wb.windows(), QList<QMdiSubWindow*>{second});
    // With one window left the number disappears from its title, even though it was the second
    // one.
    QCOMPARE(second->windowTitle(), QStringLiteral("Source File (Java) 1 *"));
    QVERIFY(doc->IsModified());

    m_ui->messageAnswers << IDNO;
    second->close();
    QCOMPARE(messageTexts(*m_ui), QStringList{"Save changes to Source File (Java) 1?"});
    QVERIFY(wb.documents().empty());
    QVERIFY(wb.windows().isEmpty());
}

void TestDocument::closingTheLastWindowAsksAndCancelKeepsIt()
{
    const QString file = writeFixture("Hello.java", kHello);
    Workbench wb;
    CDocument* doc = wb.open(file);
    // Workbench::type puts its text at the start here, as the saved bytes below confirm.
    Workbench::type(doc, "// ");
    CMDIChildWnd* window = wb.activeWindow();

    m_ui->messageAnswers << IDCANCEL;
    window->close();
    QCOMPARE(messageTexts(*m_ui), QStringList{"Save changes to Hello.java?"});
    QCOMPARE(wb.windows().size(), 1);
    QVERIFY(doc->IsModified());

    // Yes writes the file before the window goes.
    m_ui->messageAnswers << IDYES;
    window->close();
    QVERIFY(wb.documents().empty());
    QCOMPARE(Workbench::fileBytes(file), "// " + kHello);
    // The document has a path, so Yes saves in place without a chooser.
    QCOMPARE(m_ui->fileRequests.size(), 0);
}

// One file must not end up in two documents that overwrite each other. Each spelling of the path
// has to lead back to the document already open, with its edits kept.
void TestDocument::openingAnOpenPathActivatesItWithoutReading()
{
    // The folder must exist, or the path through sub and back up would not resolve.
    QVERIFY(QDir(m_files->path()).mkdir("sub"));
    const QString a = writeFixture("A.java", "A1");
    const QString b = writeFixture("B.java", "B1");
    QVERIFY(QFile::link(a, path("Link.java")));
    Workbench wb;
    CDocument* docA = wb.open(a);
    Workbench::type(docA, "edit ");
    CDocument* docB = wb.open(b);
    QCOMPARE(wb.activeWindow(), docB->GetFirstView()->GetParentFrame());
    // Different content on disk makes a reread visible: the text must still be the edited A1 at
    // the end.
    QVERIFY(Workbench::writeFile(a, "A2 changed on disk"));

    for (const QString& form : {a, path("sub/../A.java"), path("Link.java")}) {
        // B is brought to the front before each round, so that finding A active proves that the
        // open request activated it.
        wb.frame()->MDIActivate(docB->GetFirstView()->GetParentFrame());
        QCOMPARE(wb.open(form), docA);
        QCOMPARE(wb.activeWindow(), docA->GetFirstView()->GetParentFrame());
    }
    QCOMPARE(wb.documents().size(), size_t(2));
    QCOMPARE(Workbench::text(docA), QByteArray("edit A1"));
    QVERIFY(docA->IsModified());
    // The document keeps the path it was first opened with and does not take over the link's name.
    QCOMPARE(docA->GetPathName(), a);
}

// Needs a file system that tells upper from lower case. On any other, the second fixture would
// overwrite the first.
void TestDocument::namesDifferingInCaseAreDifferentFiles()
{
    const QString upper = writeFixture("Hello.java", "upper");
    const QString lower = writeFixture("hello.java", "lower");
    Workbench wb;
    CDocument* first = wb.open(upper);
    CDocument* second = wb.open(lower);
    QVERIFY(first && second && first != second);
    QCOMPARE(Workbench::text(second), QByteArray("lower"));
}

// Two Workbench objects in turn stand for two runs of the program; the recent list has to reach
// the second through the profile alone.
void TestDocument::recentFilesGoToTheProfileLatestFirst()
{
    const QString first = writeFixture("First.java", kHello);
    const QString second = writeFixture("Second.java", kHello);
    {
        Workbench wb;
        QVERIFY(wb.open(first));
        QVERIFY(wb.open(second));
        QCOMPARE(wb.app().m_pRecentFileList->count(), 2);
        // The profile is read after the first run has finished, when the list has been written.
        wb.finish();
        QSettings profile(wb.app().ProfileFilePath(), QSettings::IniFormat);
        QCOMPARE(profile.value("Recent File List/File1").toString(), second);
        QCOMPARE(profile.value("Recent File List/File2").toString(), first);
        QVERIFY(!profile.contains("Recent File List/File3"));
    }
    // The next run offers them in the File menu, and an entry opens its file.
    Workbench wb;
    QCOMPARE((*wb.app().m_pRecentFileList)[0], second);
    // The entry commands are numbered in list order, so adding 1 picks the second entry,
    // First.java. Opening it moves it to the top.
    QVERIFY(wb.frame()->SendCommand(ID_FILE_MRU_FILE1 + 1));
    QCOMPARE(wb.documents().size(), size_t(1));
    QCOMPARE(wb.documents().front()->GetPathName(), first);
    QCOMPARE((*wb.app().m_pRecentFileList)[0], first);
}

void TestDocument::failedRecentEntryIsRemoved()
{
    const QString first = writeFixture("First.java", kHello);
    const QString second = writeFixture("Second.java", kHello);
    Workbench wb;
    wb.open(first);
    wb.open(second);
    // Second.java must be closed first, since choosing the entry of an open file would just
    // activate its window and not touch the disk.
    wb.app().CloseAllDocuments(false);
    QVERIFY(QFile::remove(second));

    // Second.java was opened last, so it is the first entry. The failure must remove that entry
    // alone and keep First.java.
    QVERIFY(wb.frame()->SendCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(messageTexts(*m_ui), QStringList{second + " was not found."});
    QCOMPARE(wb.app().m_pRecentFileList->count(), 1);
    QCOMPARE((*wb.app().m_pRecentFileList)[0], first);
    QVERIFY(wb.documents().empty());
}

void TestDocument::openFailuresShowTheirCause_data()
{
    // PATH in a message stands for the full path tried, which is known when the test runs and is
    // put in there.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << "missing"
                                  << "PATH was not found.";
    QTest::newRow("folder") << "folder"
                            << "Access to PATH was denied.";
    QTest::newRow("unreadable file") << "unreadable"
                                     << "Access to PATH was denied.";
    QTest::newRow("file as a folder") << "through a file"
                                      << "PATH contains an invalid path.";
}

// Tries to open a bad path while another, edited document is open. The failure must show one
// warning and leave that document, its window and the recent list as they were.
void TestDocument::openFailuresShowTheirCause()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString other = writeFixture("Other.java", kHello);
    QString target = path("Missing.java");
    if (kind == "folder") {
        target = path("Folder.java");
        QVERIFY(QDir().mkdir(target));
    } else if (kind == "unreadable") {
        target = writeFixture("Secret.java", kHello);
        QVERIFY(QFile::setPermissions(target, QFileDevice::WriteOwner));
    } else if (kind == "through a file") {
        // A regular file stands where a folder is needed, so the path itself is invalid and not
        // just its last part missing.
        target = other + "/Inner.java";
    }
    Workbench wb;
    CDocument* kept = wb.open(other);
    Workbench::type(kept, "x");
    CDocument* doc = nullptr;
    {
        // The administrator may read a file whatever its permission bits say, so the attempt is
        // made as an ordinary user. The block ends that before the checks and the cleanup.
        AsOrdinaryUser user;
        QVERIFY(user.ok());
        doc = wb.open(target);
    }
    QVERIFY(!doc);
    QCOMPARE(messageTexts(*m_ui), QStringList{QString(message).replace("PATH", target)});
    QCOMPARE(m_ui->messages.first().type, kWarning);
    QCOMPARE(wb.documents(), std::vector<CDocument*>{kept});
    QCOMPARE(wb.windows().size(), 1);
    QCOMPARE(wb.app().m_pRecentFileList->count(), 1);
    QVERIFY(kept->IsModified());
}

void TestDocument::saveFailuresLoseNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chosen");  // answer of the Save As chooser; empty: none asked
    QTest::addColumn<QString>("message"); // empty: none
    // The chooser is answered with the same read-only file, so the second attempt is refused as
    // well.
    QTest::newRow("file made read-only") << "read-only"
                                         << "Hello.java"
                                         << "Access to PATH was denied.";
    QTest::newRow("file vanished, Save As cancelled") << "vanished"
                                                      << ""
                                                      << "";
    QTest::newRow("disk full") << "disk full"
                               << ""
                               << "Disk full while accessing PATH.";
    QTest::newRow("folder not writable") << "locked folder"
                                         << "Locked/New.java"
                                         << "Access to PATH was denied.";
    QTest::newRow("folder is a file") << "through a file"
                                      << "Plain/New.java"
                                      << "PATH contains an invalid path.";
    QTest::newRow("target is a folder") << "folder"
                                        << "Folder.java"
                                        << "Access to PATH was denied.";
}

// Sets up one obstacle, tries to save an edited document and then compares text, path, title,
// modified flag, folder listing, file content and mode with the state before. The three extra
// entries are made for every row, so the listing is alike whatever the kind.
void TestDocument::saveFailuresLoseNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    const QString file = writeFixture("Hello.java", kHello);
    QVERIFY(QDir(m_files->path()).mkdir("Locked"));
    QVERIFY(Workbench::writeFile(path("Plain"), "not a folder"));
    QVERIFY(QDir(m_files->path()).mkdir("Folder.java"));

    Workbench wb;
    CDocument* doc = wb.open(file);
    QVERIFY(doc);
    // Brings the text to 42 bytes, 26 typed and 16 from the file, well over the 8 bytes that the
    // disk full row lets through.
    Workbench::type(doc, "// a long enough comment\r\n");
    const QByteArray text = Workbench::text(doc);

    if (kind == "read-only") {
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    } else if (kind == "vanished") {
        QVERIFY(QFile::remove(file));
    } else if (kind == "locked folder") {
        // Without any write bit no new file can be created inside, while reading and entering stay
        // possible for others, so the ordinary user still reaches the folder.
        QVERIFY(QFile::setPermissions(path("Locked"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    // Taken after the obstacle is in place; in the vanished row the list already lacks Hello.java.
    const QStringList entriesBefore = Workbench::folderEntries(m_files->path());
    const unsigned modeBefore = modeOf(file);
    // The path the message must name: the chosen one, or the document's own when no name is
    // chosen.
    const QString target = chosen.isEmpty() ? file : path(chosen);
    m_ui->fileAnswers << (chosen.isEmpty() ? QString() : target);
    {
        // The limit is created for one row and ends with the block, so that the comparisons and
        // later tests can write files normally.
        std::unique_ptr<FileSizeLimit> limit;
        if (kind == "disk full") {
            limit = std::make_unique<FileSizeLimit>(8);
            QVERIFY(limit->ok());
        }
        // The folder is locked against its owner too, except for the administrator.
        std::optional<AsOrdinaryUser> user;
        if (kind == "locked folder") {
            user.emplace();
            QVERIFY(user->ok());
        }
        // These rows choose a new target themselves. The others start with Save, which has to find
        // out on its own whether a chooser is needed.
        const bool saveAs = kind == "locked folder" || kind == "through a file" || kind == "folder";
        QVERIFY(wb.frame()->SendCommand(saveAs ? ID_FILE_SAVE_AS : ID_FILE_SAVE));
    }

    // Save went to Save As when the file could not be written in place.
    const bool asked = kind != "disk full";
    QCOMPARE(m_ui->fileRequests.size(), asked ? 1 : 0);
    if (asked && kind != "locked folder" && kind != "through a file" && kind != "folder")
        QCOMPARE(m_ui->fileRequests.first().initialName, file);
    QCOMPARE(messageTexts(*m_ui),
             message.isEmpty() ? QStringList() : QStringList{message.replace("PATH", target)});
    if (!message.isEmpty())
        QCOMPARE(m_ui->messages.first().type, kWarning);

    // The document is as it was, and so is every file.
    QCOMPARE(Workbench::text(doc), text);
    QCOMPARE(doc->GetPathName(), file);
    QCOMPARE(doc->GetTitle(), QStringLiteral("Hello.java"));
    QVERIFY(doc->IsModified());
    QCOMPARE(wb.app().m_pRecentFileList->count(), 1);
    QCOMPARE(Workbench::folderEntries(m_files->path()), entriesBefore);
    // Locked is looked into separately, as a half-made New.java could have been left there.
    QVERIFY(Workbench::folderEntries(path("Locked")).isEmpty());
    if (kind == "vanished") {
        QVERIFY(!QFile::exists(file));
    } else {
        QCOMPARE(Workbench::fileBytes(file), kHello);
        // Replacing the file and putting it back could lose its permissions, so the mode is
        // compared as well as the bytes.
        QCOMPARE(modeOf(file), modeBefore);
    }
}

// The question at the end of a session returns false when the user cancels and true when all is
// answered. It asks but closes nothing, so documents and window are still there afterwards.
void TestDocument::endOfSessionAsksAsExitDoesWithoutWritingSettings()
{
    Workbench wb;
    Workbench::type(wb.newDocument(), "a");
    Workbench::type(wb.newDocument(), "b");
    m_ui->messageAnswers << IDNO << IDCANCEL;
    QVERIFY(!wb.app().OnQueryEndSession());
    QCOMPARE(messageTexts(*m_ui), (QStringList{"Save changes to Source File (Java) 1?",
                                               "Save changes to Source File (Java) 2?"}));
    QCOMPARE(wb.documents().size(), size_t(2));

    m_ui->messageAnswers << IDNO << IDNO;
    QVERIFY(wb.app().OnQueryEndSession());
    // Two prompts from each attempt, as the list was not cleared in between.
    QCOMPARE(m_ui->messages.size(), 4);
    QVERIFY(wb.frame()->isVisible());
    // Exit writes the settings before it asks; this path must not. init removed the file, so
    // finding one would mean it was written here.
    QVERIFY(!QFile::exists(g_strSettingsFile));
}

void TestDocument::desktopRequestsOpenAndPrintFiles()
{
    const QString a = writeFixture("A.java", "A");
    // The name holds quotation marks, which end an argument in a request. They are doubled on the
    // way in and must come out single.
    const QString b = writeFixture("With \"quote\".java", "B");
    const QString c = writeFixture("C.java", "C");
    Workbench wb;
    // Two commands in one string are carried out from left to right, which the order of the
    // documents confirms.
    QVERIFY(wb.app().OnDDECommand(
        QStringLiteral("[open(\"%1\")] [open(\"%2\")]").arg(a, QString(b).replace("\"", "\"\""))));
    QCOMPARE(wb.documents().size(), size_t(2));
    QCOMPARE(wb.documents()[0]->GetPathName(), a);
    QCOMPARE(wb.documents()[1]->GetPathName(), b);

    // A print request prints without the dialog and closes only the file it opened itself.
    QPrinter* printer = wb.app().GetPrinter();
    // Printing into a PDF needs no real printer, and the size of the file proves that something
    // was printed.
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = path("printed.pdf");
    printer->setOutputFileName(pdf);
    QVERIFY(wb.app().OnDDECommand(QStringLiteral("[print(\"%1\")]").arg(c)));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(wb.documents().size(), size_t(2));
    // The first output is removed, so that the next check can be met by the second print alone.
    QFile::remove(pdf);
    QVERIFY(
        wb.app().OnDDECommand(QStringLiteral("[printto(\"%1\",\"lp\",\"drv\",\"port\")]").arg(a)));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(wb.documents().size(), size_t(2));
    // A.java was open before the request, so it stays open and ends up active. C.java above was
    // opened for printing and closed again.
    QCOMPARE(wb.activeWindow(), wb.documents()[0]->GetFirstView()->GetParentFrame());
    QCOMPARE(m_ui->printRequests, 0);
    QVERIFY(m_ui->messages.isEmpty());

    QVERIFY(!wb.app().OnDDECommand(QStringLiteral("[unknown(\"%1\")]").arg(a)));
    // Text without the bracketed form is refused like an unknown command; false tells the caller
    // that nothing was done.
    QVERIFY(!wb.app().OnDDECommand(QStringLiteral("open a file")));
}

void TestDocument::handedOverRequestsWaitForAModalDialog()
{
    const QString a = writeFixture("A.java", "A");
    const QString b = writeFixture("B.java", "B");
    Workbench wb;
    wb.frame()->show();
    QDialog dialog(wb.frame());
    dialog.setWindowModality(Qt::ApplicationModal);
    // Shown with show() and not exec(), which would block here until the dialog closed.
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    const QString channel = wb.app().ShellOpenChannelName();
    // Sends two requests over the channel as a second start of the program would. They must be
    // held back while the dialog is up and then be served in the order sent.
    QVERIFY(CShellOpenChannel::SendToRunningInstance(
        channel,
        {QStringLiteral("[open(\"%1\")]").arg(a), QStringLiteral("[open(\"%1\")]").arg(b)}));
    // Long enough for the requests to arrive; they wait, and the dialog stays in front.
    QTest::qWait(300);
    QVERIFY(wb.documents().empty());
    QCOMPARE(QApplication::activeModalWidget(), &dialog);

    dialog.hide();
    // The waiting requests are served from the event loop, so the check is repeated while events
    // run and not made just once.
    QTRY_COMPARE(wb.documents().size(), size_t(2));
    QCOMPARE(wb.documents()[0]->GetPathName(), a);
    QCOMPARE(wb.documents()[1]->GetPathName(), b);
    QVERIFY(m_ui->messages.isEmpty());

    // With no dialog up, a request is served as it comes.
    wb.documents()[1]->OnCloseDocument();
    QVERIFY(CShellOpenChannel::SendToRunningInstance(channel,
                                                     {QStringLiteral("[open(\"%1\")]").arg(b)}));
    QTRY_COMPARE(wb.documents().size(), size_t(2));
}

// Plays a whole drag by hand: enter, move and drop go to the viewport, the widget that receives
// drag events in a scrolling control. sendEvent returns after the event is handled, so the
// documents can be counted at once.
void TestDocument::filesDroppedOnTheTextOpenInTurn()
{
    const QString a = writeFixture("A.java", "A");
    const QString b = writeFixture("B.java", "B");
    Workbench wb;
    CDocument* doc = wb.newDocument();
    QWidget* target = Workbench::view(doc)->GetEditCtrl().viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);

    // The new document that was dropped on, and the two files in the order of their URLs.
    QCOMPARE(wb.documents().size(), size_t(3));
    QCOMPARE(wb.documents()[1]->GetPathName(), a);
    QCOMPARE(wb.documents()[2]->GetPathName(), b);
    // The names were not pasted into the text.
    QVERIFY(Workbench::text(doc).isEmpty());
    QVERIFY(!doc->IsModified());
}

void TestDocument::failedWindowCreationLeavesNoDocument()
{
    // The document and frame factories work, but the view factory returns null, so creation fails
    // after the document already exists and has to be undone.
    CMultiDocTemplate docTemplate(IDR_ORVALISTYPE,
                                  {[] { return new COrvalisDoc; }, [] { return new CChildFrame; },
                                   []() -> CView* { return nullptr; }});
    // An empty path asks for a new document and the next call for an existing file. Both fail at
    // the same point and show the same message.
    QVERIFY(!docTemplate.OpenDocumentFile(QString()));
    QVERIFY(!docTemplate.OpenDocumentFile(writeFixture("Hello.java", kHello)));
    QCOMPARE(messageTexts(*m_ui),
             (QStringList{"Failed to create empty document.", "Failed to create empty document."}));
    QVERIFY(docTemplate.GetDocuments().empty());
    // The failed attempt used up no number, so the next new document would still be the first.
    QCOMPARE(docTemplate.GetUntitledCount(), 0);
}

// Supplies main with an application object and runs the slots of the class. The moc output is
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"
