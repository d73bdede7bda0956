// The workbench as it starts and ends: the frame, its bars, its commands and its keys.

#include "app/MainFrame.h"
#include "app/OrvalisApp.h"
#include "common/ScriptedUi.h"
#include "platform/CmdTarget.h"
#include "platform/ResourceLoader.h"
#include "res/resource.h"
#include "settings/SettingsFile.h"
#include "tools/BuildDlg.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <sys/stat.h>

namespace {

class TestApp : public COrvalisApp {
public:
    explicit TestApp(const QStringList& args = {QStringLiteral("orvalis")}) { m_arguments = args; }
    ~TestApp() override { delete m_pMainWnd; }
    CMainFrame* frame() const { return static_cast<CMainFrame*>(m_pMainWnd); }
    // Ends the run as the program does: the window goes, then the exit processing.
    void finish()
    {
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
        ExitInstance();
    }
};

QAction* menuAction(CMDIFrameWnd* frame, const QString& popupTitle, UINT id)
{
    for (QMenu* popup : frame->MenuPopups(frame->GetActiveMenuResource())) {
        if (popup->title() != popupTitle)
            continue;
        for (QAction* action : popup->actions()) {
            if (action->property("orvalisCommand").toUInt() == id)
                return action;
        }
    }
    return nullptr;
}

QMenu* popupNamed(CMDIFrameWnd* frame, const QString& title)
{
    for (QMenu* popup : frame->MenuPopups(frame->GetActiveMenuResource())) {
        if (popup->title() == title)
            return popup;
    }
    return nullptr;
}

const QByteArray kDefaultSettingsFile =
    "JavaHome: C:\\JDK1.1.6\r\nSwingHome: C:\\swing-1.0.3\r\n\r\nDo not edit.  This is generated "
    "by Orvalis and\r\nis very sensitive to change.  Edit in Java->Preferences.";

} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithNoDocumentWhateverTheCommandLine_data();
    void startsWithNoDocumentWhateverTheCommandLine();
    void statusBarPanesInOrderFromTheLeft();
    void toolbarHasItsSlotsDockedAtTheTop();
    void commandsWithoutDocumentAreDisabled();
    void keysWithoutDocumentDoNothingOrOpenTools_data();
    void keysWithoutDocumentDoNothingOrOpenTools();
    void buildFromMenuKeysAndButtonShowsOneDialog();
    void menuPromptsGoToTheMessagePane_data();
    void menuPromptsGoToTheMessagePane();
    void toolbarAndStatusBarToggleWithCheckMarks();
    void aboutBoxOpensMakerInfoAsFreshObjects();
    void closeWritesTheSettingsFileAndEnds();
    void missingSettingsGiveDefaultsToEveryToolDialog();
    void settingsFileSurvivesABareStartAndExit_data();
    void settingsFileSurvivesABareStartAndExit();
    void failingBarCreationEndsStartUpWithoutWindow_data();
    void failingBarCreationEndsStartUpWithoutWindow();
    void profileKeepsRecentFilesAndPreviewPages();

private:
    QTemporaryDir m_dir;
    ScriptedUi* m_ui = nullptr;
    ScopedScriptedUi* m_scope = nullptr;
};

void TestMainFrame::init()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + "/data"));
    g_strSettingsFile = m_dir.path() + "/Orvalis.cfg";
    QFile::remove(g_strSettingsFile);
    m_ui = new ScriptedUi;
    m_scope = new ScopedScriptedUi(*m_ui);
}

void TestMainFrame::cleanup()
{
    delete m_scope;
    delete m_ui;
    AfxSetResources(nullptr);
}

void TestMainFrame::startsWithNoDocumentWhateverTheCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("none") << QStringList{"orvalis"};
    QTest::newRow("a java file") << QStringList{"orvalis", "HERE/Hello.java"};
    QTest::newRow("dde") << QStringList{"orvalis", "/dde"};
    QTest::newRow("print") << QStringList{"orvalis", "/p", "HERE/Hello.java"};
}

void TestMainFrame::startsWithNoDocumentWhateverTheCommandLine()
{
    QFETCH(QStringList, args);
    QFile java(m_dir.path() + "/Hello.java");
    QVERIFY(java.open(QIODevice::WriteOnly));
    java.write("class Hello {}\r\n");
    java.close();
    args.replaceInStrings("HERE", m_dir.path());

    TestApp app(args);
    QVERIFY(app.InitInstance());
    QVERIFY(app.frame()->isVisible());
    QCOMPARE(app.frame()->GetMDIClient()->subWindowList().size(), 0);
    QCOMPARE(app.frame()->GetActiveMenuResource(), IDR_MAINFRAME);
    QCOMPARE(app.frame()->windowTitle(), QStringLiteral("Orvalis"));
    app.finish();
}

void TestMainFrame::statusBarPanesInOrderFromTheLeft()
{
    TestApp app;
    QVERIFY(app.InitInstance());
    CStatusBar& bar = app.frame()->StatusBar();
    const QList<UINT> ids{ID_INDICATOR_VERSION, ID_SEPARATOR,      ID_INDICATOR_CAPS,
                          ID_INDICATOR_NUM,     ID_INDICATOR_SCRL, ID_INDICATOR_NOTICE};
    QCOMPARE(bar.GetCount(), int(ids.size()));
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(bar.GetItemID(i), ids[i]);
    QCOMPARE(bar.GetPaneText(0), QStringLiteral(" V2.02 "));
    QCOMPARE(bar.GetPaneText(1), QStringLiteral("Ready"));
    QCOMPARE(bar.GetPaneText(5), AfxLoadString(ID_INDICATOR_NOTICE));
    QVERIFY(bar.GetPaneText(5).startsWith("  ") && bar.GetPaneText(5).endsWith("  "));

    app.frame()->resize(1000, 600);
    QCoreApplication::processEvents();
    int right = -1;
    for (int i = 0; i < bar.GetCount(); ++i) {
        QLabel* pane = bar.PaneLabel(i);
        // No pane stretches: each keeps its own width, and they follow each other from the left.
        QCOMPARE(pane->minimumWidth(), pane->maximumWidth());
        QVERIFY(pane->geometry().left() > right);
        right = pane->geometry().right();
    }
    QVERIFY(right < bar.width() - 50);
    QVERIFY(bar.PaneLabel(0)->width() <
            bar.PaneLabel(0)->fontMetrics().horizontalAdvance(" V2.02 ") + 20);
    app.finish();
}

void TestMainFrame::toolbarHasItsSlotsDockedAtTheTop()
{
    TestApp app;
    QVERIFY(app.InitInstance());
    CToolBar& toolBar = app.frame()->ToolBar();
    QCOMPARE(app.frame()->toolBarArea(&toolBar), Qt::TopToolBarArea);
    QCOMPARE(toolBar.allowedAreas(), Qt::AllToolBarAreas);
    QVERIFY(toolBar.isFloatable() && toolBar.isMovable());
    const QList<QAction*> actions = toolBar.actions();
    QCOMPARE(actions.size(), 13);
    const QList<int> separators{3, 5, 9};
    for (int i = 0; i < actions.size(); ++i)
        QCOMPARE(actions[i]->isSeparator(), separators.contains(i));
    QAction* font = toolBar.ButtonAction(ID_FONT);
    QVERIFY(font);
    QCOMPARE(font->toolTip(), QStringLiteral("Font"));
    QCOMPARE(font->statusTip(), QStringLiteral("Change the Current Font"));
    QCOMPARE(toolBar.ButtonAction(ID_BUILD)->toolTip(), QStringLiteral("Build (F7)"));
    app.finish();
}

void TestMainFrame::commandsWithoutDocumentAreDisabled()
{
    TestApp app;
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.frame();
    frame->OnIdle();
    CToolBar& toolBar = frame->ToolBar();
    for (UINT id : {ID_FILE_SAVE, ID_FONT, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        QVERIFY2(!toolBar.ButtonAction(id)->isEnabled(), qPrintable(QString::number(id)));
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_BUILD, ID_GO, ID_JAVA_TESTAPPLET})
        QVERIFY2(toolBar.ButtonAction(id)->isEnabled(), qPrintable(QString::number(id)));
    // Commands that nobody routes are refused, and F6's pane commands never have a handler.
    for (UINT id : {ID_EDIT_SELECT_ALL, ID_EDIT_FIND, ID_EDIT_REPLACE, ID_NEXT_PANE, ID_PREV_PANE,
                    ID_WINDOW_NEW, ID_WINDOW_CASCADE})
        QVERIFY(!frame->IsCommandEnabled(id));
    QVERIFY(frame->IsCommandEnabled(ID_JAVA_PREFERENCES));
    QVERIFY(frame->IsCommandEnabled(ID_APP_ABOUT));
    app.finish();
}

void TestMainFrame::keysWithoutDocumentDoNothingOrOpenTools_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("dialogTitle"); // empty: nothing opens
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << QString();
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << QString();
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << QString();
    QTest::newRow("F6") << int(Qt::Key_F6) << 0 << QString();
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << int(Qt::ShiftModifier) << QString();
    QTest::newRow("F7") << int(Qt::Key_F7) << 0 << "Build Your Java";
    QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier) << "Build Your Java";
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "Execute Java";
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "Appletviewer";
}

void TestMainFrame::keysWithoutDocumentDoNothingOrOpenTools()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, dialogTitle);
    TestApp app;
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.frame();
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QStringList titles;
    for (int i = 0; i < 3; ++i)
        m_ui->modalAnswers.enqueue([&titles](QDialog* d) {
            titles << d->windowTitle();
            return int(IDCANCEL);
        });
    QTest::keyClick(frame, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(titles, dialogTitle.isEmpty() ? QStringList() : QStringList{dialogTitle});
    QCOMPARE(frame->GetMDIClient()->subWindowList().size(), 0);
    app.finish();
}

void TestMainFrame::buildFromMenuKeysAndButtonShowsOneDialog()
{
    TestApp app;
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.frame();
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QList<QDialog*> shown;
    CBuildDlg* build = frame->BuildDialog();
    QList<const CDialog*> owners;
    for (int i = 0; i < 4; ++i)
        m_ui->modalAnswers.enqueue([&](QDialog* d) {
            shown << d;
            owners << (build->GetSafeHwnd() == d ? build : nullptr);
            return int(IDCANCEL);
        });
    QTest::keyClick(frame, Qt::Key_F7);
    QTest::keyClick(frame, Qt::Key_J, Qt::ControlModifier);
    frame->ToolBar().ButtonAction(ID_BUILD)->trigger();
    QAction* menuBuild = menuAction(frame, "&Java", ID_JAVA_BUILD);
    QVERIFY(menuBuild);
    QCOMPARE(menuBuild->text(), QStringLiteral("&Build\tF7"));
    menuBuild->trigger();
    QCOMPARE(owners.size(), 4);
    for (const CDialog* owner : owners)
        QCOMPARE(owner, build);
    app.finish();
}

void TestMainFrame::menuPromptsGoToTheMessagePane_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("Set Preferences") << "&Java" << uint(ID_JAVA_PREFERENCES) << " V2.02 ";
    QTest::newRow("Build") << "&Java" << uint(ID_JAVA_BUILD) << "Build your Java using JavaC.exe";
    QTest::newRow("Exit") << "&File" << uint(ID_APP_EXIT)
                          << "Quit the application; prompts to save documents";
}

void TestMainFrame::menuPromptsGoToTheMessagePane()
{
    QFETCH(QString, popup);
    QFETCH(uint, id);
    QFETCH(QString, prompt);
    TestApp app;
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.frame();
    QMenu* menu = popupNamed(frame, popup);
    QVERIFY(menu);
    menu->popup(frame->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCOMPARE(frame->GetMessageText(), QString());
    QAction* action = menuAction(frame, popup, id);
    QVERIFY(action);
    QTest::mouseMove(menu, menu->actionGeometry(action).center());
    QCOMPARE(frame->GetMessageText(), prompt);
    // The prompt never covers the bar: the other panes keep their texts.
    QCOMPARE(frame->StatusBar().GetPaneText(0), QStringLiteral(" V2.02 "));
    QVERIFY(frame->StatusBar().currentMessage().isEmpty());
    menu->hide();
    QCOMPARE(frame->GetMessageText(), QStringLiteral("Ready"));
    app.finish();
}

void TestMainFrame::toolbarAndStatusBarToggleWithCheckMarks()
{
    TestApp app;
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.frame();
    QMenu* view = popupNamed(frame, "&View");
    QAction* toolbarItem = menuAction(frame, "&View", ID_VIEW_TOOLBAR);
    QAction* statusItem = menuAction(frame, "&View", ID_VIEW_STATUS_BAR);
    frame->UpdateMenu(view);
    QVERIFY(toolbarItem->isChecked() && statusItem->isChecked());
    toolbarItem->trigger();
    statusItem->trigger();
    QVERIFY(!frame->ToolBar().isVisible());
    QVERIFY(!frame->StatusBar().isVisible());
    frame->UpdateMenu(view);
    QVERIFY(!toolbarItem->isChecked() && !statusItem->isChecked());
    toolbarItem->trigger();
    frame->UpdateMenu(view);
    QVERIFY(frame->ToolBar().isVisible());
    QVERIFY(toolbarItem->isChecked() && !statusItem->isChecked());
    app.finish();
}

void TestMainFrame::aboutBoxOpensMakerInfoAsFreshObjects()
{
    TestApp app;
    QVERIFY(app.InitInstance());
    QStringList titles;
    QList<QDialog*> makerWindows;
    const auto maker = [&](QDialog* d) {
        titles << d->windowTitle();
        makerWindows << d;
        // Esc closes it like OK.
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    };
    m_ui->modalAnswers.enqueue([&](QDialog* about) {
        titles << about->windowTitle();
        auto* button = about->findChild<QPushButton*>(QString::number(IDC_ABOUT_MAKER));
        if (!button)
            return -1;
        titles << button->text();
        m_ui->modalAnswers.enqueue(maker);
        button->click();
        m_ui->modalAnswers.enqueue(maker);
        button->click();
        auto* ok = about->findChild<QPushButton*>(QString::number(IDOK));
        ok->click();
        return about->result();
    });
    app.frame()->SendCommand(ID_APP_ABOUT);
    QCOMPARE(titles, (QStringList{"About Orvalis", "About &Wendmark", "Wendmark", "Wendmark"}));
    QCOMPARE(m_ui->modalAnswers.size(), 0);
    QCOMPARE(makerWindows.size(), 2);
    app.finish();
}

void TestMainFrame::closeWritesTheSettingsFileAndEnds()
{
    TestApp app;
    QVERIFY(app.InitInstance());
    QVERIFY(!QFile::exists(g_strSettingsFile)); // reading never creates it
    QAction* exitItem = menuAction(app.frame(), "&File", ID_APP_EXIT);
    exitItem->trigger();
    QVERIFY(!app.frame()->isVisible());
    QFile file(g_strSettingsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kDefaultSettingsFile);
    app.finish();
}

void TestMainFrame::missingSettingsGiveDefaultsToEveryToolDialog()
{
    {
        QFile file(g_strSettingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JavaHome: /opt/jdk\r\nSwingHome: \r\n");
    }
    TestApp app;
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.frame();
    QCOMPARE(frame->m_strJavaHome, QStringLiteral("/opt/jdk"));
    QCOMPARE(frame->m_strSwingHome, QStringLiteral("C:\\swing-1.0.3"));
    QCOMPARE(frame->BuildDialog()->m_strJavaHome, QStringLiteral("/opt/jdk"));
    QCOMPARE(frame->BuildDialog()->m_strSwingHome, QStringLiteral("C:\\swing-1.0.3"));
    app.finish();
}

void TestMainFrame::settingsFileSurvivesABareStartAndExit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("bytes that are not UTF-8") << QStringLiteral("bytes");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("a link to /dev/zero") << QStringLiteral("/dev/zero");
}

// A start that neither blocks on the settings file nor changes what it holds.
void TestMainFrame::settingsFileSurvivesABareStartAndExit()
{
    QFETCH(QString, kind);
    const QByteArray bytes =
        "JavaHome: /opt/jdk-jos\xe9\r\nSwingHome: /opt/\xff\r\n\r\nDo not edit.  "
        "This is generated by Orvalis and\r\nis very sensitive to change.  "
        "Edit in Java->Preferences.";
    const QByteArray name = QFile::encodeName(g_strSettingsFile);
    if (kind == QLatin1String("bytes")) {
        QFile file(g_strSettingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else {
        QVERIFY(QFile::link(kind, g_strSettingsFile));
    }
    {
        TestApp app;
        QVERIFY(app.InitInstance());
        menuAction(app.frame(), "&File", ID_APP_EXIT)->trigger();
        app.finish();
    }
    struct stat st {};
    QVERIFY(::lstat(name.constData(), &st) == 0);
    if (kind == QLatin1String("bytes")) {
        QFile file(g_strSettingsFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    } else {
        QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
    }
}

void TestMainFrame::failingBarCreationEndsStartUpWithoutWindow_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("toolbar table") << "toolbar";
    QTest::newRow("a pane string") << "notice";
}

void TestMainFrame::failingBarCreationEndsStartUpWithoutWindow()
{
    QFETCH(QString, missing);
    ResourceSet broken = AfxResources();
    std::vector<StringRes> strings(broken.strings.begin(), broken.strings.end());
    if (missing == "toolbar") {
        broken.toolbars = {};
    } else {
        std::erase_if(strings, [](const StringRes& s) { return s.id == ID_INDICATOR_NOTICE; });
        broken.strings = strings;
    }
    AfxSetResources(&broken);
    {
        QFile file(g_strSettingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JavaHome: /opt/jdk\r\nSwingHome: /opt/swing");
    }
    TestApp app;
    QVERIFY(!app.InitInstance());
    QVERIFY(!app.m_pMainWnd);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
    QVERIFY(m_ui->messages.isEmpty());
    app.finish();
}

void TestMainFrame::profileKeepsRecentFilesAndPreviewPages()
{
    {
        TestApp app;
        QVERIFY(app.InitInstance());
        QVERIFY(app.m_pRecentFileList);
        QCOMPARE(app.m_pRecentFileList->GetSize(), 8);
        app.AddToRecentFileList("/work/First.java");
        app.AddToRecentFileList("/work/Second.java");
        app.finish();
    }
    const QString profile =
        m_dir.path() + "/config/Local AppWizard-Generated Applications/Orvalis.conf";
    {
        QSettings settings(profile, QSettings::IniFormat);
        QCOMPARE(settings.value("Recent File List/File1").toString(), "/work/Second.java");
        QCOMPARE(settings.value("Recent File List/File2").toString(), "/work/First.java");
        QVERIFY(!settings.contains("Recent File List/File3"));
        QVERIFY(!settings.contains("Settings/PreviewPages"));
    }
    {
        TestApp app;
        QVERIFY(app.InitInstance());
        QCOMPARE(app.m_pRecentFileList->count(), 2);
        QCOMPARE((*app.m_pRecentFileList)[0], QStringLiteral("/work/Second.java"));
        QCOMPARE(app.m_nNumPreviewPages, 0);
        app.m_nNumPreviewPages = 2;
        app.finish();
    }
    QSettings settings(profile, QSettings::IniFormat);
    QCOMPARE(settings.value("Settings/PreviewPages").toInt(), 2);
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
