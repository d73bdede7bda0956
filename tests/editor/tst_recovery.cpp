// Nothing typed is lost to a kill, a crash or the end of the session: a workbench of its own
// types into a document and is ended by a signal; the next start offers the text back, or
// discards it. And a save killed between its backup and the new text leaves the old text
// where the next open finds and offers it.

#include "Workbench.h"
#include "common/KilledSave.h"
#include "common/ScriptedUi.h"
#include "platform/documents/RecoveryStore.h"
#include "platform/files/SafeSaveFile.h"
#include "settings/SettingsFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Checks what stays on disk, and what is offered, after a document's text was not properly saved.
// Every row gets its own temporary folder from init(), and XDG_STATE_HOME points into it for this
// process and the child alike, so files the child leaves can be read here. The tests compare those
// files byte for byte, then let a Workbench in this process make the offer. Answers are queued in
// a ScriptedUi before the step that asks, and its recorded messages are counted afterwards.
const QByteArray kOldText = "class Hello {}\n";
// Lands ahead of kOldText, so the expected text is kTyped + kOldText throughout.
const QByteArray kTyped = "// typed before the end\n";

// Masks off the file type, so a regular file of mode 0100600 gives 0600. A path that cannot be
// read gives 0, which matches none of the expected modes, so a missing file fails the comparison
// too.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777)
                                                                  : 0;
}

// Everything below the recovery folder, as relative paths.
QStringList recoveryEntries()
{
    // Folders are listed themselves, even when empty, so an empty result means that no instance's
    // folder is left either.
    QStringList found;
    const QDir root(CRecoveryStore::RecoveryFolder());
    for (const QString& folder : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        found << folder;
        for (const QString& file : QDir(root.filePath(folder)).entryList(QDir::Files))
            found << folder + QLatin1Char('/') + file;
    }
    return found;
}

// Full path of the first text file found, or an empty string if there is none; enough here because
// each test has a single document.
QString recoveredTextFile()
{
    for (const QString& entry : recoveryEntries()) {
        if (entry.endsWith(QLatin1String(".text")))
            return QDir(CRecoveryStore::RecoveryFolder()).filePath(entry);
    }
    return QString();
}

} // namespace

// Qt Test calls init() and cleanup() around each row of a _data table, so no row sees files of
// another.
class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unsavedTextOutlivesTheEnd_data();
    void unsavedTextOutlivesTheEnd();
    void savingOrClosingWithoutSavingRemovesTheRecoveryFile_data();
    void savingOrClosingWithoutSavingRemovesTheRecoveryFile();
    void reopeningAfterAKilledSaveOffersTheBackup_data();
    void reopeningAfterAKilledSaveOffersTheBackup();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QProcessEnvironment childEnvironment() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_savedState;
};

void TestRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_savedState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(path(QStringLiteral("state"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("runtime"))));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Reaches this process only; the child is kept inside the temporary folder by
    // childEnvironment().
    g_strSettingsFile = path(QStringLiteral("Orvalis.cfg"));
}

// Runs after the test function has returned, also on a failed check, so its Workbench and child
// process are gone before the folder is deleted.
void TestRecovery::cleanup()
{
    qputenv("XDG_STATE_HOME", m_savedState);
    m_dir.reset();
}

// Keeps the inherited variables and replaces those that lead to user folders, HOME included. The
// state path has to equal the one set in init(), or recoveredTextFile() would look elsewhere.
QProcessEnvironment TestRecovery::childEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    return env;
}

void TestRecovery::unsavedTextOutlivesTheEnd_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("waitForTheQuietWrite");
    QTest::addColumn<int>("answer");
    // A kill leaves only what was written once the typing paused; a SIGTERM or a SIGHUP (a
    // logout) has the text written at once.
    QTest::newRow("SIGKILL, opened again") << int(SIGKILL) << true << int(IDYES);
    // The one row that refuses the offer; it expects an empty recovery folder afterwards.
    QTest::newRow("SIGKILL, discarded") << int(SIGKILL) << true << int(IDNO);
    QTest::newRow("SIGTERM at once") << int(SIGTERM) << false << int(IDYES);
    QTest::newRow("SIGHUP at once") << int(SIGHUP) << false << int(IDYES);
}

void TestRecovery::unsavedTextOutlivesTheEnd()
{
    QFETCH(int, signal);
    QFETCH(bool, waitForTheQuietWrite);
    QFETCH(int, answer);
    const QString file = path(QStringLiteral("Hello.java"));
    QVERIFY(Workbench::writeFile(file, kOldText));

    QProcess child;
    child.setProcessEnvironment(childEnvironment());
    child.start(QStringLiteral(ORVALIS_RECOVERY_CHILD), {file, QString::fromUtf8(kTyped)});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    // The condition is evaluated again on each try, so += gathers the output: "ty" and "ped"
    // arriving in two reads still match.
    QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("typed"), 20000);
    // SIGKILL cannot be caught, so the file must already exist when the signal is sent.
    if (waitForTheQuietWrite)
        QTRY_VERIFY_WITH_TIMEOUT(!recoveredTextFile().isEmpty(), 20000);
    QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    QVERIFY(child.waitForFinished(20000));
    if (signal == SIGKILL) {
        // QProcess reports death by a signal as CrashExit; NormalExit below therefore shows that
        // the child handled the signal and exited by itself.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    } else {
        // A clean end: the exit processing ran and the request socket is gone.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(Workbench::folderEntries(path(QStringLiteral("runtime"))), QStringList());
    }

    // Remembered before the new instance starts, because accepting the offer moves the text to
    // another file.
    const QString kept = recoveredTextFile();
    QVERIFY(!kept.isEmpty());
    QCOMPARE(Workbench::fileBytes(kept), kTyped + kOldText);
    QCOMPARE(modeOf(kept), 0600u);
    QCOMPARE(modeOf(QFileInfo(kept).absolutePath()), 0700u);
    QCOMPARE(modeOf(CRecoveryStore::RecoveryFolder()), 0700u);
    // Recovery text is kept apart: the document's own file still has what was last saved.
    QCOMPARE(Workbench::fileBytes(file), kOldText);

    ScriptedUi ui;
    // Must be queued before OfferRecovery() asks. The locals are destroyed in reverse order, so
    // the bench goes while the scripted answers are still in place.
    ui.messageAnswers.enqueue(answer);
    ScopedScriptedUi scoped(ui);
    Workbench bench;
    QVERIFY(bench.started());
    bench.app().OfferRecovery();
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY2(ui.messages.first().text.contains(file), qPrintable(ui.messages.first().text));
    // Only the Yes/No bits are compared, as the type may carry other flags.
    QCOMPARE(ui.messages.first().type & MB_YESNO, UINT(MB_YESNO));
    if (answer == int(IDYES)) {
        QCOMPARE(bench.documents().size(), size_t(1));
        CDocument* doc = bench.documents().front();
        QCOMPARE(doc->GetPathName(), file);
        QCOMPARE(Workbench::text(doc), kTyped + kOldText);
        // The document has its old path but text the disk lacks, so it must count as modified.
        QVERIFY(doc->IsModified());
        // The text is in the new instance's keeping now, the old copy is gone.
        const QStringList entries = recoveryEntries();
        QCOMPARE(entries.filter(QLatin1String(".text")).size(), 1);
        // Rebuilds the relative form that recoveryEntries() returns: a kept path ending in
        // "a/b.text" is looked up as "a/b.text".
        QVERIFY(!entries.contains(QFileInfo(kept).dir().dirName() + QStringLiteral("/") +
                                  QFileInfo(kept).fileName()));
    } else {
        QVERIFY(bench.documents().empty());
        QCOMPARE(recoveryEntries(), QStringList());
    }
    QCOMPARE(Workbench::fileBytes(file), kOldText);

    // Offered once: the next start finds nothing left by an instance that is gone.
    bench.app().OfferRecovery();
    // After a Yes the bench's own recovery file exists at this point, so the unchanged count also
    // shows that a running instance's text is not offered.
    QCOMPARE(ui.messages.size(), 1);
}

void TestRecovery::savingOrClosingWithoutSavingRemovesTheRecoveryFile_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("closed without saving") << false;
}

void TestRecovery::savingOrClosingWithoutSavingRemovesTheRecoveryFile()
{
    QFETCH(bool, save);
    const QString file = path(QStringLiteral("Hello.java"));
    QVERIFY(Workbench::writeFile(file, kOldText));
    ScriptedUi ui;
    ScopedScriptedUi scoped(ui);
    Workbench bench;
    CDocument* doc = bench.open(file);
    QVERIFY(doc);
    // Opening alone must not create a recovery file.
    QCOMPARE(recoveredTextFile(), QString());
    Workbench::type(doc, kTyped);
    QVERIFY(doc->IsModified());
    // Writes now instead of waiting for a pause in the typing.
    bench.app().GetRecoveryStore().WriteAll();
    QCOMPARE(Workbench::fileBytes(recoveredTextFile()), kTyped + kOldText);

    if (save) {
        QVERIFY(doc->OnSaveDocument(file));
        QCOMPARE(Workbench::fileBytes(file), kTyped + kOldText);
    } else {
        ui.messageAnswers.enqueue(IDNO); // the save-changes prompt
        // The answer has to be queued first, and doc is not used after this call.
        doc->OnFileClose();
        Workbench::flushDeletes();
        QVERIFY(bench.documents().empty());
    }
    QCOMPARE(recoveredTextFile(), QString());
    // Nor is it written again while nothing changes.
    bench.app().GetRecoveryStore().WriteAll();
    // In the "saved" row the document is still open, so this shows that WriteAll() passes over one
    // with nothing unsaved.
    QCOMPARE(recoveredTextFile(), QString());
}

void TestRecovery::reopeningAfterAKilledSaveOffersTheBackup_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("the kept text is opened") << int(IDYES);
    QTest::newRow("the file is opened as it is") << int(IDNO);
}

void TestRecovery::reopeningAfterAKilledSaveOffersTheBackup()
{
    QFETCH(int, answer);
    // A second name makes the save write in place after a backup.
    const QString file = path(QStringLiteral("Hello.java"));
    QVERIFY(Workbench::writeFile(file, kOldText));
    QVERIFY(QFile::link(file, path(QStringLiteral("soft.java"))));
    // A hard link shares the file's content, so replacing the file by a rename would leave
    // Hard.java with the old text. That is why the end of the test reads through this name.
    QVERIFY(::link(QFile::encodeName(file).constData(),
                   QFile::encodeName(path(QStringLiteral("Hard.java"))).constData()) == 0);
    QVERIFY(saveKilledBeforeWriting(file));
    // The killed save has already emptied the file; the old text is now only in the backup.
    QCOMPARE(Workbench::fileBytes(file), QByteArray());

    ScriptedUi ui;
    ui.messageAnswers.enqueue(answer);
    ScopedScriptedUi scoped(ui);
    Workbench bench;
    // The question comes up inside open(), so the answer is queued by now.
    CDocument* doc = bench.open(file);
    QVERIFY(doc);
    QCOMPARE(ui.messages.size(), 1);
    const QString backup = CSafeSaveFile::FindLeftBackup(file);
    QVERIFY(ui.messages.first().text.contains(file));
    QVERIFY(ui.messages.first().text.contains(backup));
    QCOMPARE(doc->GetPathName(), file);
    QCOMPARE(Workbench::text(doc), answer == int(IDYES) ? kOldText : QByteArray());
    // Taking the backup's text differs from the empty file and counts as a change; opening the
    // file as it is does not.
    QCOMPARE(doc->IsModified(), answer == int(IDYES));

    // Once saved, the file has its text again and the backup is gone.
    QVERIFY(doc->OnSaveDocument(file));
    // After a No both sides are empty, since the document was opened from the emptied file.
    QCOMPARE(Workbench::fileBytes(path(QStringLiteral("Hard.java"))), Workbench::text(doc));
    QCOMPARE(CSafeSaveFile::FindLeftBackup(file), QString());
    // The filter is case-sensitive, so a settings file named Orvalis.cfg would not be counted as a
    // leftover.
    QCOMPARE(Workbench::folderEntries(m_dir->path()).filter(QStringLiteral("orvalis")),
             QStringList());
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
