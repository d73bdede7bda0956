// The recent-file list's order, size and menu texts.

#include "platform/documents/RecentFileList.h"

#include <QTest>

class TestRecentFileList : public QObject {
    Q_OBJECT

private slots:
    void keepsTheMostRecentFirstAndAtMostItsSize();
    void menuTextNumbersAndShortensNames_data();
    void menuTextNumbersAndShortensNames();
};

void TestRecentFileList::keepsTheMostRecentFirstAndAtMostItsSize()
{
    CRecentFileList list(3, "Recent File List", "File%1");
    list.Add("/a/One.java");
    list.Add("/a/Two.java");
    list.Add("/a/One.java"); // opened again: moves to the front, not listed twice
    QCOMPARE(list.count(), 2);
    QCOMPARE(list[0], QStringLiteral("/a/One.java"));
    QCOMPARE(list[1], QStringLiteral("/a/Two.java"));
    list.Add("/a/Three.java");
    // With room for three, adding Three gives Three, One, Two; adding Four then pushes out Two,
    // the oldest, leaving Four, Three, One.
    list.Add("/a/Four.java");
    QCOMPARE(list.count(), 3);
    QCOMPARE(list[0], QStringLiteral("/a/Four.java"));
    QCOMPARE(list[2], QStringLiteral("/a/One.java"));
    // Takes out Three, and One moves up from index 2 to 1.
    list.Remove(1);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list[1], QStringLiteral("/a/One.java"));
}

// Index 0 is shown as number 1, and the & before it makes that digit the menu's shortcut key,
// which is why an ampersand in a name is doubled. The long path has 41 characters;
// "/.../orvalis/Hello.java" has 23, while keeping "projects" as well would make 32, more than the
// 30 used below.
void TestRecentFileList::menuTextNumbersAndShortensNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("currentDir");
    QTest::addColumn<QString>("text");
    QTest::newRow("short path") << "/src/Hello.java"
                                << "/home"
                                << "&1 /src/Hello.java";
    QTest::newRow("in the current folder") << "/home/me/work/projects/Hello.java"
                                           << "/home/me/work/projects"
                                           << "&1 Hello.java";
    QTest::newRow("long path keeps root and tail") << "/home/me/work/projects/orvalis/Hello.java"
                                                   << "/tmp"
                                                   << "&1 /.../orvalis/Hello.java";
    QTest::newRow("name alone longer than the limit")
        << "/x/AVeryLongClassNameThatGoesOnAndOn.java"
        << "/tmp"
        << "&1 AVeryLongClassNameThatGoesOnAndOn.java";
    QTest::newRow("ampersand shown as itself") << "/src/A&B.java"
                                               << "/tmp"
                                               << "&1 /src/A&&B.java";
}

void TestRecentFileList::menuTextNumbersAndShortensNames()
{
    QFETCH(QString, path);
    QFETCH(QString, currentDir);
    QFETCH(QString, text);
    CRecentFileList list(8, "Recent File List", "File%1");
    list.Add(path);
    QCOMPARE(list.GetMenuText(0, currentDir), text);
    const QString shown = CRecentFileList::DisplayName(path, currentDir, 30);
    // The one exception to the limit is a bare file name, which is not cut: the long class name
    // stays whole at 38 characters.
    QVERIFY(shown.size() <= 30 || shown == path.section('/', -1));
}

// No widget is created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRecentFileList)
#include "tst_recentfilelist.moc"
