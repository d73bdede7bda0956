// The platform layer is in rooms, and a room includes only its own headers, src/res and the rooms
// below it; documents and windows are the one pair that know each other. Nothing in the layer
// includes the program above it. The check reads every file's includes and names each one that
// breaks the rule, so a wrong include fails here with its file and line, not as a knot that is
// found months later.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Maps each room to the rooms it may include. A room's own name is not in its set, because
// roomViolations lets a file include its own room by a separate test, and an empty set, as for
// resources, allows no other room.
const QMap<QString, QSet<QString>>& allowedRooms()
{
    // Each set is named after the room it belongs to and is built from the set of the room below
    // plus that room's name, so a right granted low down reaches the rooms above. For example,
    // dialogs comes out as resources, files and commands. The order of these lines matters, since
    // each static reads the ones before it.
    static const QSet<QString> files{"resources"};
    static const QSet<QString> commands = files + QSet<QString>{"files"};
    static const QSet<QString> dialogs = commands + QSet<QString>{"commands"};
    // Documents and windows both start from the dialogs set and name each other by hand; deriving
    // one from the other could not express a pair that includes both ways.
    static const QSet<QString> documents = dialogs + QSet<QString>{"dialogs", "windows"};
    static const QSet<QString> windows = dialogs + QSet<QString>{"dialogs", "documents"};
    static const QSet<QString> printing = documents + QSet<QString>{"documents"};
    static const QSet<QString> editing = printing + QSet<QString>{"printing"};
    // The shell gets the same set as printing, which holds neither printing nor editing, so the
    // shell may include neither of them.
    static const QSet<QString> shell = printing;
    static const QMap<QString, QSet<QString>> rooms{
        {"resources", {}},      {"files", files},         {"commands", commands},
        {"dialogs", dialogs},   {"documents", documents}, {"windows", windows},
        {"printing", printing}, {"editing", editing},     {"shell", shell},
    };
    return rooms;
}

// Each include of a file under platformRoot that the rule forbids, as "room/File.cpp:LINE:
// include" with the reason; also files outside any room and rooms that the rule does not know.
QStringList roomViolations(const QString& platformRoot)
{
    // The first capture is the opening quote or angle bracket, the second the path. The match is
    // anchored to the start of the line with blanks allowed around the hash, so an include behind
    // a line comment is passed over.
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*(["<])([^">]+)[">])"));
    static const QStringList programAbove{"app/", "editor/", "tools/", "settings/", "cmd/"};
    QStringList violations;
    const QDir root(platformRoot);
    QDirIterator it(platformRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        const QString room = relative.section(QLatin1Char('/'), 0, 0);
        // This test must come before the room lookup: for a path without a slash, section returns
        // the whole name, so Loose.h would otherwise be reported as an unknown room called
        // Loose.h.
        if (!relative.contains(QLatin1Char('/'))) {
            violations << relative + QStringLiteral(": outside every room");
            continue;
        }
        if (!allowedRooms().contains(room)) {
            violations << relative + QStringLiteral(": in an unknown room");
            continue;
        }
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            violations << relative + QStringLiteral(": cannot be read");
            continue;
        }
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            const bool quoted = m.captured(1) == QLatin1String("\"");
            const QString path = m.captured(2);
            const QString where =
                QStringLiteral("%1:%2: %3").arg(relative).arg(lineNumber).arg(path);
            // The prefix is compared whichever way the path is written, so an include of the
            // program above in angle brackets is caught as well.
            const bool above =
                std::any_of(programAbove.begin(), programAbove.end(),
                            [&](const QString& top) { return path.startsWith(top); });
            if (above) {
                violations << where + QStringLiteral(" (the program above the layer)");
            } else if (path.startsWith(QLatin1String("platform/"))) {
                // For platform/windows/View.h the target is windows. For platform/WinApp.h it is
                // WinApp.h, which is no room.
                const QString target = path.section(QLatin1Char('/'), 1, 1);
                // Exactly two slashes means layer, room and file name, so a header in a subfolder
                // of a room is refused too. Both this test and the next report through the same
                // where prefix.
                if (path.count(QLatin1Char('/')) != 2 || !allowedRooms().contains(target))
                    violations << where + QStringLiteral(" (not in a room)");
                else if (target != room && !allowedRooms().value(room).contains(target))
                    violations << where +
                                      QStringLiteral(" (%1 may not include %2)").arg(room, target);
            } else if (quoted && !path.startsWith(QLatin1String("res/"))) {
                // Angle includes that reach this point, such as QDialog, pass as library headers.
                // A quoted one must start with platform/ or res/, even for a header in the same
                // folder.
                violations << where + QStringLiteral(" (names no room)");
            }
        }
    }
    violations.sort();
    return violations;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing does not create its folders, so the planted file's room is made
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestRoomIncludes : public QObject {
    Q_OBJECT

private slots:
    void everyRoomIncludesOnlyWhatItMay();
    void aPlantedIncludeIsNamedWithItsFile_data();
    void aPlantedIncludeIsNamedWithItsFile();
};

void TestRoomIncludes::everyRoomIncludesOnlyWhatItMay()
{
    const QString platformRoot = QStringLiteral(ORVALIS_SOURCE_DIR "/platform");
    // A wrong root would give the iterator no files and therefore no violations, and the test
    // would pass without having read anything. A room known to exist guards against that.
    QVERIFY(QDir(platformRoot + "/windows").exists());
    const QStringList violations = roomViolations(platformRoot);
    if (!violations.isEmpty())
        QFAIL(qPrintable(QStringLiteral("includes against the order of the rooms:\n   ") +
                         violations.join(QStringLiteral("\n   "))));
}

void TestRoomIncludes::aPlantedIncludeIsNamedWithItsFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("violations");
    const QByteArray own = "#include \"platform/dialogs/Dialog.h\"\n";
    QTest::newRow("a dialog reaching up into the frame")
        << "dialogs/Dialog.cpp"
        << own + "#include <QDialog>\n#include \"platform/windows/WinApp.h\"\n"
        << QStringList{"dialogs/Dialog.cpp:3: platform/windows/WinApp.h (dialogs may not include "
                       "windows)"};
    QTest::newRow("windows reaching into editing")
        << "windows/WinApp.h" << QByteArray("  #  include \"platform/editing/FindState.h\"\n")
        << QStringList{"windows/WinApp.h:1: platform/editing/FindState.h (windows may not "
                       "include editing)"};
    QTest::newRow("the layer including the program above it")
        << "editing/EditView.cpp" << QByteArray("#include \"editor/OrvalisView.h\"\n")
        << QStringList{
               "editing/EditView.cpp:1: editor/OrvalisView.h (the program above the layer)"};
    QTest::newRow("an include that names no room")
        << "files/File.cpp" << QByteArray("#include \"File.h\"\n#include \"platform/WinApp.h\"\n")
        << QStringList{"files/File.cpp:1: File.h (names no room)",
                       "files/File.cpp:2: platform/WinApp.h (not in a room)"};
    QTest::newRow("a file outside every room")
        << "Loose.h" << QByteArray("#pragma once\n") << QStringList{"Loose.h: outside every room"};
    QTest::newRow("a room the rule does not know")
        << "misc/Thing.h" << QByteArray("#pragma once\n")
        << QStringList{"misc/Thing.h: in an unknown room"};
    // Covers what must stay silent, including an upward include that is commented out: printing
    // may not include editing, so reading that line as code would add a violation.
    QTest::newRow("own room, lower rooms, resources and Qt")
        << "printing/PrintJob.cpp"
        << QByteArray("#include \"platform/printing/PrintLayout.h\"\n"
                      "#include \"platform/windows/View.h\"\n#include \"res/resource.h\"\n"
                      "// #include \"platform/editing/EditView.h\"\n#include <QPrinter>\n")
        << QStringList();
    QTest::newRow("documents and windows know each other")
        << "documents/Document.cpp" << QByteArray("#include \"platform/windows/MDIChildWnd.h\"\n")
        << QStringList();
}

void TestRoomIncludes::aPlantedIncludeIsNamedWithItsFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, violations);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    // A lawful file stands beside the planted one in each row. It adds nothing to the result, so
    // the expected list names the planted file alone.
    writeFile(tree.filePath("resources/ResourceTypes.h"), "#pragma once\n#include <QString>\n");
    writeFile(tree.filePath(file), text);
    QCOMPARE(roomViolations(tree.path()), violations);
}

QTEST_GUILESS_MAIN(TestRoomIncludes)
#include "tst_roomincludes.moc"
