// Java > Set Preferences as a user meets it: what it shows, what it takes back into the main
// frame after OK, after Cancel, and after an OK that a too long field refused.

#include "app/MainFrame.h"
#include "app/OrvalisApp.h"
#include "common/ScriptedUi.h"
#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"
#include "settings/JdkLocator.h"
#include "settings/PreferencesDlg.h"
#include "settings/SettingsFile.h"
#include "tools/BuildDlg.h"
#include "tools/DialogDriver.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace DialogDriver;

namespace {

// Lets a test start the real application without a command line of its own and take its main
// window down again.
class TestApp : public COrvalisApp {
public:
    TestApp() { m_arguments = {QStringLiteral("orvalis")}; }
    ~TestApp() override
    {
        // The window goes while the application object is still whole, and the pointer is cleared
        // so that the base class destructor meets no dangling one.
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
    }
    // The cast is unchecked: the main window has to be a CMainFrame, so call this after
    // InitInstance has succeeded.
    CMainFrame* frame() const { return static_cast<CMainFrame*>(m_pMainWnd); }
};

// What one showing of the dialog looked like, and what it ended with.
struct Seen {
    QString swing;
    QString jdk;
    UINT focus = 0;
    QString selected;
};

UINT focusedId(QDialog* w)
{
    // Controls carry their id as the object name in decimal. A result of 0 means that nothing has
    // the focus or that the name is not a number.
    return w->focusWidget() ? w->focusWidget()->objectName().toUInt() : 0;
}

QString selectedIn(QDialog* w, UINT id)
{
    auto* edit = qobject_cast<QLineEdit*>(control(w, id));
    return edit ? edit->selectedText() : QString();
}

// Clears first, since typing adds to what is there. The field's length limit applies to text
// entered this way, so a longer one arrives cut.
void replaceText(QDialog* w, UINT id, const QString& text)
{
    clear(w, id);
    type(w, id, text);
}

} // namespace

// Each test starts without an application: runPreferences creates it on first use, which leaves a
// test time to write a settings file beforehand. The scripted UI answers the dialogs and collects
// the messages.
class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructorTakesSwingHomeBeforeJdkHome();
    void firstStartShowsTheDefaultsWithOkFocused();
    void tabOrderIsTheTemplateOrder();
    void okTakesTheFieldsAsTheyAre_data();
    void okTakesTheFieldsAsTheyAre();
    void cancelLeavesTheFrameAsItWas();
    void typingStopsAt255Characters();
    void overLongHomeFromTheFileIsRefusedThenKeptByCancel();
    void bothTooLongSpeaksOfTheJdkHomeFirst();
    void newHomesReachToolDialogsButNotTheirClassPaths();

private:
    // Runs Java > Set Preferences with the steps given; the steps end the dialog.
    void runPreferences(const std::function<void(QDialog*)>& steps);
    void writeSettings(const QString& jdk, const QString& swing);

    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<ScopedScriptedUi> m_scope;
    std::unique_ptr<TestApp> m_app;
};

void TestPreferences::init()
{
    QVERIFY(m_dir.isValid());
    // Both variables are redirected before an application exists, so a test does not touch the
    // user's own folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + "/data"));
    g_strSettingsFile = m_dir.path() + "/Orvalis.cfg";
    // The temporary folder lasts for the whole class, so a file left by the previous test has to
    // go for the next one to count as a first start.
    QFile::remove(g_strSettingsFile);
    m_ui = std::make_unique<ScriptedUi>();
    m_scope = std::make_unique<ScopedScriptedUi>(*m_ui);
}

void TestPreferences::cleanup()
{
    // Taken down in the reverse order of creation: the application while the scripted UI is still
    // in place, then the scope that refers to the UI object, then that object.
    m_app.reset();
    m_scope.reset();
    m_ui.reset();
}

// Call this before the first runPreferences of a test, which starts the application that reads the
// file. The JDK home comes first here, while the dialog's constructor takes the Swing home first.
void TestPreferences::writeSettings(const QString& jdk, const QString& swing)
{
    WriteSettingsFile(g_strSettingsFile, jdk, swing);
}

void TestPreferences::runPreferences(const std::function<void(QDialog*)>& steps)
{
    if (!m_app) {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->InitInstance());
    }
    QString title;
    // Queued before the command because the dialog is modal and the call below returns only once
    // it has ended. Capturing the title by reference is sound for the same reason.
    m_ui->modalAnswers.enqueue([steps, &title](QDialog* w) {
        title = w->windowTitle();
        steps(w);
        return w->result();
    });
    m_app->frame()->OnJavaPreferences();
    QCOMPARE(title, QStringLiteral("Set Preferences"));
    // An answer left in the queue would mean that no dialog had been shown.
    QVERIFY(m_ui->modalAnswers.isEmpty());
}

void TestPreferences::constructorTakesSwingHomeBeforeJdkHome()
{
    // Both parameters are strings, so the compiler would not notice them swapped; two different
    // values do.
    CPreferencesDlg dialog(nullptr, QStringLiteral("S:\\swing"), QStringLiteral("J:\\jdk"));
    QCOMPARE(dialog.GetSwingHome(), QStringLiteral("S:\\swing"));
    QCOMPARE(dialog.GetJavaHome(), QStringLiteral("J:\\jdk"));
}

void TestPreferences::firstStartShowsTheDefaultsWithOkFocused()
{
    Seen seen;
    runPreferences([&](QDialog* w) {
        seen.swing = text(w, IDC_PREF_SWING_HOME);
        seen.jdk = text(w, IDC_PREF_JAVA_HOME);
        seen.focus = focusedId(w);
        click(w, IDOK);
    });
    // The JDK found on this machine, or the classic folders without one.
    QString jdk, swing;
    // Works out the expected homes with the same locator on the same machine, so the test holds
    // with or without a JDK installed.
    DefaultHomes(CJdkLocator(), jdk, swing);
    QCOMPARE(seen.swing, swing);
    QCOMPARE(seen.jdk, jdk);
    QCOMPARE(seen.focus, UINT(IDOK));
    QCOMPARE(m_app->frame()->m_strJavaHome, jdk);
    QCOMPARE(m_app->frame()->m_strSwingHome, swing);
    // The dialog writes nothing: the file gets the values at the next close only.
    QVERIFY(!QFile::exists(g_strSettingsFile));
}

void TestPreferences::tabOrderIsTheTemplateOrder()
{
    CPreferencesDlg dialog(nullptr, QString(), QString());
    QList<UINT> order;
    m_ui->modalAnswers.enqueue([&](QDialog* w) {
        // Read while the dialog is open, when its controls exist; their object names give the ids.
        for (QWidget* c : dialog.TabOrder())
            order << c->objectName().toUInt();
        click(w, IDCANCEL);
        return w->result();
    });
    QCOMPARE(dialog.DoModal(), int(IDCANCEL));
    QCOMPARE(order, QList<UINT>({IDOK, IDCANCEL, IDC_PREF_SWING_HOME, IDC_PREF_JAVA_HOME}));
}

void TestPreferences::okTakesTheFieldsAsTheyAre_data()
{
    QTest::addColumn<QString>("jdk");
    QTest::addColumn<QString>("swing");
    QTest::newRow("new directories") << "/usr/lib/jvm/java-17-openjdk-amd64"
                                     << "/opt/swing";
    QTest::newRow("empty JDK home") << ""
                                    << "C:\\swing-1.0.3";
    // Blanks at the ends and a relative folder come back unchanged: the dialog neither trims nor
    // checks what it is given.
    QTest::newRow("blanks kept") << "  /opt/jdk "
                                 << " relative\\swing";
    // The longest text accepted; 256 characters are refused elsewhere in this class.
    QTest::newRow("exactly 255") << QString(255, u'j') << QString(255, u's');
}

void TestPreferences::okTakesTheFieldsAsTheyAre()
{
    QFETCH(QString, jdk);
    QFETCH(QString, swing);
    runPreferences([&](QDialog* w) {
        replaceText(w, IDC_PREF_JAVA_HOME, jdk);
        replaceText(w, IDC_PREF_SWING_HOME, swing);
        click(w, IDOK);
    });
    // No message means that OK was accepted at once.
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(m_app->frame()->m_strJavaHome, jdk);
    QCOMPARE(m_app->frame()->m_strSwingHome, swing);
}

void TestPreferences::cancelLeavesTheFrameAsItWas()
{
    // Gives the frame known homes, different from those typed below, so an unwanted store would
    // show.
    writeSettings(QStringLiteral("/opt/jdk"), QStringLiteral("/opt/swing"));
    runPreferences([&](QDialog* w) {
        replaceText(w, IDC_PREF_JAVA_HOME, QStringLiteral("/elsewhere/jdk"));
        replaceText(w, IDC_PREF_SWING_HOME, QStringLiteral("/elsewhere/swing"));
        click(w, IDCANCEL);
    });
    QCOMPARE(m_app->frame()->m_strJavaHome, QStringLiteral("/opt/jdk"));
    QCOMPARE(m_app->frame()->m_strSwingHome, QStringLiteral("/opt/swing"));
}

void TestPreferences::typingStopsAt255Characters()
{
    int jdkLimit = 0;
    int swingLimit = 0;
    QString typedJdk, typedSwing;
    runPreferences([&](QDialog* w) {
        jdkLimit = AfxGetEditLimit(control(w, IDC_PREF_JAVA_HOME));
        swingLimit = AfxGetEditLimit(control(w, IDC_PREF_SWING_HOME));
        // Five characters over the limit here and one over it in the next field; both must end at
        // 255.
        replaceText(w, IDC_PREF_JAVA_HOME, QString(260, u'j'));
        replaceText(w, IDC_PREF_SWING_HOME, QString(256, u's'));
        typedJdk = text(w, IDC_PREF_JAVA_HOME);
        typedSwing = text(w, IDC_PREF_SWING_HOME);
        click(w, IDCANCEL);
    });
    QCOMPARE(jdkLimit, 255);
    QCOMPARE(swingLimit, 255);
    QCOMPARE(typedJdk.size(), 255);
    QCOMPARE(typedSwing.size(), 255);
}

void TestPreferences::overLongHomeFromTheFileIsRefusedThenKeptByCancel()
{
    // Five characters and 295 more make 300, well past the limit of 255.
    const QString longJdk = "/opt/" + QString(295, u'j');
    writeSettings(longJdk, QStringLiteral("/opt/swing"));
    Seen seen;
    bool openAfterOk = false;
    runPreferences([&](QDialog* w) {
        // The field shows the file's text in full: the limit stops typing, not text set by the
        // program.
        seen.jdk = text(w, IDC_PREF_JAVA_HOME);
        replaceText(w, IDC_PREF_SWING_HOME, QStringLiteral("/new/swing"));
        click(w, IDOK);
        // A dialog that has not ended has the result 0, which is neither IDOK nor IDCANCEL.
        openAfterOk = w->result() == 0;
        seen.focus = focusedId(w);
        // The whole refused text is expected to be selected, ready to be typed over.
        seen.selected = selectedIn(w, IDC_PREF_JAVA_HOME);
        click(w, IDCANCEL);
    });
    QCOMPARE(seen.jdk, longJdk);
    QVERIFY(openAfterOk);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().text,
             QStringLiteral("Please enter no more than 255 characters."));
    QCOMPARE(m_ui->messages.first().caption, QStringLiteral("Orvalis"));
    QCOMPARE(m_ui->messages.first().type, MB_OK | MB_ICONEXCLAMATION);
    QCOMPARE(seen.focus, IDC_PREF_JAVA_HOME);
    QCOMPARE(seen.selected, longJdk);
    // The refused store got no further than the JDK home: the Swing edit was not stored.
    QCOMPARE(m_app->frame()->m_strJavaHome, longJdk);
    QCOMPARE(m_app->frame()->m_strSwingHome, QStringLiteral("/opt/swing"));
}

void TestPreferences::bothTooLongSpeaksOfTheJdkHomeFirst()
{
    // One character over the limit is enough to be refused.
    const QString longJdk(256, u'j');
    const QString longSwing(300, u's');
    writeSettings(longJdk, longSwing);
    QList<UINT> focusAfterEachOk;
    runPreferences([&](QDialog* w) {
        // Both fields are too long, but this OK complains about the JDK home alone. Once that is
        // shortened, the second OK gets past it and stops at the Swing home.
        click(w, IDOK);
        focusAfterEachOk << focusedId(w);
        replaceText(w, IDC_PREF_JAVA_HOME, QStringLiteral("/short/jdk"));
        click(w, IDOK);
        focusAfterEachOk << focusedId(w);
        click(w, IDCANCEL);
    });
    QCOMPARE(focusAfterEachOk, QList<UINT>({IDC_PREF_JAVA_HOME, IDC_PREF_SWING_HOME}));
    // One message for each refused OK, not one for each field that is too long.
    QCOMPARE(m_ui->messages.size(), 2);
    // Cancel leaves what the second refused store had reached: the new JDK text, the long Swing.
    QCOMPARE(m_app->frame()->m_strJavaHome, QStringLiteral("/short/jdk"));
    QCOMPARE(m_app->frame()->m_strSwingHome, longSwing);
}

void TestPreferences::newHomesReachToolDialogsButNotTheirClassPaths()
{
    QString jdk, swing;
    // There is no settings file in this test, so the frame starts with these default homes.
    DefaultHomes(CJdkLocator(), jdk, swing);
    runPreferences([&](QDialog* w) {
        replaceText(w, IDC_PREF_JAVA_HOME, QStringLiteral("/opt/new-jdk"));
        replaceText(w, IDC_PREF_SWING_HOME, QStringLiteral("/opt/swing"));
        click(w, IDOK);
    });
    CBuildDlg* build = m_app->frame()->BuildDialog();
    // Nothing reaches the tool dialogs until one of them is opened.
    QCOMPARE(build->m_strJavaHome, jdk);
    QString shownJdk, shownSwing, shownArguments;
    m_ui->modalAnswers.enqueue([&](QDialog* w) {
        shownJdk = text(w, IDC_BUILD_JAVA_HOME);
        shownSwing = text(w, IDC_BUILD_SWING_HOME);
        shownArguments = text(w, IDC_BUILD_ARGUMENTS);
        click(w, IDCANCEL);
        return w->result();
    });
    // Opening the build dialog is what hands it the new homes; the answer queued above reads them
    // while it is showing.
    m_app->frame()->SendCommand(ID_BUILD);
    QCOMPARE(shownJdk, QStringLiteral("/opt/new-jdk"));
    QCOMPARE(shownSwing, QStringLiteral("/opt/swing"));
    // The arguments still hold the homes from the start of the program. With S for the old Swing
    // home and J for the old JDK, the text is "-classpath
    // .;S\swing.jar;S\windows.jar;J\lib\classes.zip".
    QCOMPARE(shownArguments, "-classpath .;" + swing + "\\swing.jar;" + swing + "\\windows.jar;" +
                                 jdk + "\\lib\\classes.zip");
}

// Real dialogs are shown here, so this test needs the full widget application.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
