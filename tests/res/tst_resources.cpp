/*
 * Checks the program's resource tables, as AfxGetResources() returns them, against each other and
 * against fixed expectations: strings, menus, accelerators, toolbar, images, dialogs and version.
 * The helpers in the unnamed namespace turn an id into its table entry and report a missing one as
 * null or an empty string, which the test slots then treat as a failure or, for a few ids, as the
 * expected result. Texts such as "Ctrl+N" are parsed into the same modifier and key pair that
 * accelerators are reduced to, so menus and key tables can be compared. The slots read the tables
 * without changing them; the one order needed is that initTestCase registers the images before a
 * slot loads one.
 */
#include "platform/resources/ResourceTypes.h"
#include "res/resource.h"

#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Scans from the front instead of searching by halves, so a lookup still works when the table is
// out of order and stringsAreSortedAndUnique alone reports that. Null means the id has no string.
const char* findString(UINT id)
{
    for (const StringRes& s : AfxGetResources().strings) {
        if (s.id == id)
            return s.text;
    }
    return nullptr;
}

// T is deduced from the span, so the argument must already be a std::span<const T>; a vector or an
// array would not convert here. The entry type needs a member named id.
template <typename T> const T* findById(std::span<const T> table, UINT id)
{
    // The id member itself is the projection, so entries are compared by id alone and the first
    // match wins.
    auto it = std::ranges::find(table, id, &T::id);
    // Gives a pointer into the table rather than a copy, valid for as long as the table's storage
    // is.
    return it != table.end() ? &*it : nullptr;
}

const DialogRes* findDialog(UINT id)
{
    return findById(AfxGetResources().dialogs, id);
}

// An unknown id gives an empty path. QImage is null for such a path, so a caller's isNull check
// covers a missing table entry as well as an unreadable image.
QString imagePath(std::span<const ImageRes> table, UINT id)
{
    const ImageRes* image = findById(table, id);
    return image ? QString::fromLatin1(image->path) : QString();
}

// Holds what the user presses and nothing else, so two accelerators with different commands still
// compare equal when they share a key.
struct Key {
    uint8_t modifiers;
    uint16_t vk;
    bool operator==(const Key&) const = default;
};

Key keyOf(const AccelRes& a)
{
    // Masks off flags such as FVIRTKEY, FNOINVERT and FLASTENTRY, which say nothing about the keys
    // pressed. With them left in, no accelerator would equal a key parsed from a menu text.
    return {uint8_t(a.flags & (FSHIFT | FCONTROL | FALT)), a.key};
}

// The key a menu item shows after its tab, such as "Ctrl+N" or "F7".
std::optional<Key> parseShownKey(const QString& shown)
{
    Key key{0, 0};
    const QStringList parts = shown.split(QLatin1Char('+'));
    // Every part before the last has to be a modifier: "Ctrl+Shift+S" sets two flags here and
    // leaves "S" for the code below. An unknown word there makes the whole text unreadable.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == QLatin1String("Ctrl"))
            key.modifiers |= FCONTROL;
        else if (parts[i] == QLatin1String("Shift"))
            key.modifiers |= FSHIFT;
        else if (parts[i] == QLatin1String("Alt"))
            key.modifiers |= FALT;
        else
            return std::nullopt;
    }
    // Keys named by a word, and the punctuation keys by the character of the US layout.
    static const QMap<QString, uint16_t> named{
        {"Space", 0x20}, {"PgUp", 0x21}, {"PgDn", 0x22}, {"Up", 0x26},
        {"Down", 0x28},  {"=", 0xBB},    {"-", 0xBD},    {"/", 0xBF},
    };
    // Splitting gives at least one part even for an empty text, so last() has something to return;
    // the empty part then matches no case and ends in nullopt.
    const QString last = parts.last();
    // Letters and digits have virtual-key codes equal to their character codes, so "N" gives 0x4E,
    // while a lower-case letter is refused. Function keys count up from F1 at 0x70: "F7" gives
    // 0x6F + 7 = 0x76. The one-character case is tried before that, so a lone "F" is the letter.
    if (named.contains(last))
        key.vk = named.value(last);
    else if (last.size() == 1 && (last[0].isUpper() || last[0].isDigit()))
        key.vk = last[0].unicode();
    else if (last.startsWith(QLatin1Char('F')) && last.mid(1).toInt() > 0)
        key.vk = uint16_t(0x6F + last.mid(1).toInt());
    else
        return std::nullopt;
    return key;
}

// The keys in force while a menu bar is: the frame's always, the document's with its own.
std::vector<AccelRes> keysInForceWith(UINT menuId)
{
    std::vector<AccelRes> keys;
    // A menu without an accelerator table of its own adds nothing, which is not an error here.
    auto append = [&](UINT tableId) {
        if (const AccelTableRes* table = findById(AfxGetResources().accelerators, tableId))
            keys.insert(keys.end(), table->entries.begin(), table->entries.end());
    };
    append(IDR_MAINFRAME);
    // Without this check the frame's own id would append the same table twice, and its keys would
    // all appear as duplicates.
    if (menuId != IDR_MAINFRAME)
        append(menuId);
    return keys;
}

// Takes the character after the first ampersand in upper case, so "&Redo" and "&replace" both give
// R. A text without an ampersand, or with one at its very end, gives a null QChar.
QChar accessKey(const char* text)
{
    const QString s = QString::fromLatin1(text);
    const qsizetype amp = s.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < s.size() ? s[amp + 1].toUpper() : QChar();
}

// Taking the array by reference lets the compiler insist on exactly four numbers. The values 2, 0,
// 2, 0 give "2, 0, 2, 0", with the blanks that the version entries are compared with.
QString versionText(const uint16_t (&v)[4])
{
    return QStringLiteral("%1, %2, %3, %4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is called before the
// slot it is named after and fills the rows that one fetches.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void stringsAreSortedAndUnique();
    void everyMenuCommandHasAPrompt();
    void everyToolbarCommandHasPromptAndTooltip();
    void menuAccessKeysAreUniqueInEachMenu();
    void keysShownInMenusAreRealAccelerators();
    void acceleratorTablesEndWithTheirLastEntryOnly();
    void acceleratorsInForceTogetherDoNotClash();

    void toolbarStripHoldsOneImagePerButton();
    void imagesHaveTheirSizes_data();
    void imagesHaveTheirSizes();

    void everyDialogTemplateExists_data();
    void everyDialogTemplateExists();
    void dialogControlsLieInsideTheirDialog();
    void dialogControlIdsAreUniqueAndOkIsTheOneDefault();
    void staticBitmapsShowAnExistingBitmap();

    void dialogTextsKeepTheirSpacing_data();
    void dialogTextsKeepTheirSpacing();
    void stringsKeepTheirSpacing_data();
    void stringsKeepTheirSpacing();
    void fileErrorMessagesNameTheFile();
    void documentTemplateStringHasSevenFields();
    void versionTextsMatchTheNumbers();
};

void TestResources::initTestCase()
{
    // Resources linked in from a static library need this explicit call, as the linker may
    // otherwise drop their registration. Qt Test runs this slot once, before the tests and their
    // data functions.
    Q_INIT_RESOURCE(images);
}

void TestResources::stringsAreSortedAndUnique()
{
    const auto strings = AfxGetResources().strings;
    // The loop below would pass on an empty table without comparing anything.
    QVERIFY(!strings.empty());
    for (size_t i = 1; i < strings.size(); ++i) {
        // The strict comparison of neighbours proves both claims at once: an equal pair is a
        // duplicate, a falling pair is out of order.
        QVERIFY2(strings[i - 1].id < strings[i].id,
                 qPrintable(QStringLiteral("string %1 out of order").arg(strings[i].id)));
    }
}

void TestResources::everyMenuCommandHasAPrompt()
{
    // Pinning the count keeps the loops from passing on a missing menu. A new menu bar means
    // changing this number.
    QCOMPARE(AfxGetResources().menus.size(), size_t(2));
    for (const MenuRes& menu : AfxGetResources().menus) {
        for (const PopupRes& popup : menu.popups) {
            for (const MenuItemRes& item : popup.items) {
                if (item.kind == MenuItemRes::Separator) {
                    QCOMPARE(item.id, 0u);
                    continue;
                }
                QVERIFY(item.id != 0);
                // Change Font deliberately leaves the message pane empty.
                if (item.id == ID_VIEW_CHANGEFONT)
                    QVERIFY(!findString(item.id));
                else
                    QVERIFY2(findString(item.id), item.text);
            }
        }
    }
}

void TestResources::everyToolbarCommandHasPromptAndTooltip()
{
    const ToolbarRes* toolbar = findById(AfxGetResources().toolbars, IDR_MAINFRAME);
    QVERIFY(toolbar);
    for (UINT cmd : toolbar->buttons) {
        if (cmd == ID_SEPARATOR)
            continue;
        // A command without a string gives an empty text here, which splits into one part and so
        // fails the check for two.
        const QString text = QString::fromLatin1(findString(cmd));
        const QStringList parts = text.split(QLatin1Char('\n'));
        // The part before the line break is the prompt and the part after it the tooltip, as in
        // "Run Java.exe on a class.\nGo (F5)".
        QVERIFY2(parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty(),
                 qPrintable(QString::number(cmd)));
    }
}

void TestResources::menuAccessKeysAreUniqueInEachMenu()
{
    for (const MenuRes& menu : AfxGetResources().menus) {
        // Popup titles compete within one menu bar, items within one popup. The inner set
        // therefore starts afresh for each popup, and the same letter may serve in two of them.
        QSet<QChar> titles;
        for (const PopupRes& popup : menu.popups) {
            QVERIFY2(!titles.contains(accessKey(popup.title)), popup.title);
            titles.insert(accessKey(popup.title));
            QSet<QChar> keys;
            for (const MenuItemRes& item : popup.items) {
                if (item.kind != MenuItemRes::Command)
                    continue;
                // The null check comes before the exception for Redo, so Redo too must have an
                // access key.
                const QChar key = accessKey(item.text);
                QVERIFY2(!key.isNull(), item.text);
                // Redo keeps the R its name gives, beside Replace: the menu then moves between
                // the two on R instead of choosing one.
                if (QByteArrayView(item.text) == QByteArrayView("&Redo\tCtrl+Y"))
                    continue;
                // Redo leaves the loop before both the check and the insert, so it does not matter
                // whether it stands before or after Replace.
                QVERIFY2(!keys.contains(key), item.text);
                keys.insert(key);
            }
        }
    }
}

void TestResources::keysShownInMenusAreRealAccelerators()
{
    for (const MenuRes& menu : AfxGetResources().menus) {
        // Worked out per menu bar: an item in the document's menu may show a key from the frame's
        // table, but the frame's menu cannot lean on the document's.
        const std::vector<AccelRes> keys = keysInForceWith(menu.id);
        for (const PopupRes& popup : menu.popups) {
            for (const MenuItemRes& item : popup.items) {
                const QString text = QString::fromLatin1(item.text);
                const qsizetype tab = text.indexOf(QLatin1Char('\t'));
                // Items without a tab show no key and need no accelerator.
                if (tab < 0)
                    continue;
                // For "&Redo\tCtrl+Y" this parses "Ctrl+Y" into FCONTROL and 0x59. A text that
                // cannot be parsed fails the test instead of being skipped.
                const std::optional<Key> shown = parseShownKey(text.mid(tab + 1));
                QVERIFY2(shown, item.text);
                // Compares modifiers and key, not the command the accelerator sends.
                const bool found = std::ranges::any_of(
                    keys, [&](const AccelRes& a) { return keyOf(a) == *shown; });
                QVERIFY2(found, item.text);
            }
        }
    }
}

void TestResources::acceleratorTablesEndWithTheirLastEntryOnly()
{
    QCOMPARE(AfxGetResources().accelerators.size(), size_t(2));
    for (const AccelTableRes& table : AfxGetResources().accelerators) {
        QVERIFY(!table.entries.empty());
        for (size_t i = 0; i < table.entries.size(); ++i) {
            const AccelRes& a = table.entries[i];
            const bool last = i + 1 == table.entries.size();
            // FLASTENTRY marks the end of a table, so it has to be set on the last entry and clear
            // on those before it. Appending an entry means moving the flag.
            QCOMPARE(bool(a.flags & FLASTENTRY), last);
            // FVIRTKEY makes the entry's key a virtual-key code, the same kind of number
            // parseShownKey produces; comparing the two depends on it.
            QCOMPARE(a.flags & (FVIRTKEY | FNOINVERT), FVIRTKEY | FNOINVERT);
            QVERIFY2(findString(a.cmd), qPrintable(QString::number(a.cmd)));
        }
    }
}

void TestResources::acceleratorsInForceTogetherDoNotClash()
{
    // This id brings in both tables, the frame's entries first and the document's after them.
    const std::vector<AccelRes> keys = keysInForceWith(IDR_ORVALISTYPE);
    for (size_t i = 0; i < keys.size(); ++i) {
        // Starting at i + 1 visits each pair once and keeps an entry from being compared with
        // itself. Two entries on the same key clash even if they send the same command. The
        // message gives the position in the joined list.
        for (size_t j = i + 1; j < keys.size(); ++j)
            QVERIFY2(!(keyOf(keys[i]) == keyOf(keys[j])), qPrintable(QString::number(i)));
    }
}

void TestResources::toolbarStripHoldsOneImagePerButton()
{
    const ToolbarRes* toolbar = findById(AfxGetResources().toolbars, IDR_MAINFRAME);
    QVERIFY(toolbar);
    // Zero entries are gaps between buttons and take no room in the strip, so they are left out of
    // the count.
    const auto images = std::ranges::count_if(toolbar->buttons, [](UINT c) { return c != 0; });
    const QImage strip(imagePath(AfxGetResources().bitmaps, IDR_MAINFRAME));
    QVERIFY(!strip.isNull());
    // Ten images on buttons 16 pixels wide, for instance, would need a strip of exactly 160
    // pixels.
    QCOMPARE(strip.width(), int(images) * toolbar->buttonWidth);
    QCOMPARE(strip.height(), toolbar->buttonHeight);
    // Each button's corner shows the button face, so the images line up with their slots.
    const QColor face(192, 192, 192);
    for (int i = 0; i < images; ++i) {
        // Looks at the top left and bottom right pixel of each slot. With a width of 16, slot 1 is
        // checked at x = 16 and x = 31.
        QCOMPARE(strip.pixelColor(i * toolbar->buttonWidth, 0), face);
        QCOMPARE(strip.pixelColor((i + 1) * toolbar->buttonWidth - 1, strip.height() - 1), face);
    }
}

void TestResources::imagesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // A missing table entry becomes an empty path in the row, and the test below then reports it
    // under the row's name.
    QTest::newRow("program icon") << imagePath(AfxGetResources().icons, IDR_MAINFRAME)
                                  << QSize(32, 32);
    QTest::newRow("document icon")
        << imagePath(AfxGetResources().icons, IDR_ORVALISTYPE) << QSize(32, 32);
    QTest::newRow("logo") << imagePath(AfxGetResources().bitmaps, IDB_LOGO) << QSize(42, 41);
}

void TestResources::imagesHaveTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // Tells an id missing from the table apart from an image that does not load, which the isNull
    // check catches.
    QVERIFY(!path.isEmpty());
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

void TestResources::everyDialogTemplateExists_data()
{
    // Qt Test checks at run time that a streamed value has exactly its column's type, so the
    // dialog ids must be of type UINT and the point sizes plain int.
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("points");
    const QString sans = QStringLiteral("MS Sans Serif");
    QTest::newRow("about") << IDD_ABOUTBOX << sans << 8;
    QTest::newRow("maker") << IDD_MAKER_INFO << sans << 8;
    QTest::newRow("preferences") << IDD_PREFERENCES << sans << 8;
    QTest::newRow("build") << IDD_BUILD << sans << 8;
    QTest::newRow("execute") << IDD_EXECUTE_JAVA << sans << 8;
    QTest::newRow("applet") << IDD_APPLETVIEWER << sans << 8;
    QTest::newRow("hint") << IDD_HINT << QStringLiteral("Arial") << 10;
    QTest::newRow("error") << IDD_ERROR << sans << 8;
    QTest::newRow("go to line") << IDD_GOTOLINE << sans << 8;
    QTest::newRow("find in files") << IDD_FINDINFILES << sans << 8;
}

void TestResources::everyDialogTemplateExists()
{
    QFETCH(UINT, id);
    QFETCH(QString, face);
    QFETCH(int, points);
    const DialogRes* dlg = findDialog(id);
    QVERIFY(dlg);
    // Tests the pointer before the first character, so a null caption and an empty one both fail
    // without a bad read.
    QVERIFY(dlg->caption && *dlg->caption);
    QCOMPARE(QString::fromLatin1(dlg->face), face);
    QCOMPARE(dlg->points, points);
    QVERIFY(!dlg->items.empty());
}

void TestResources::dialogControlsLieInsideTheirDialog()
{
    for (const DialogRes& dlg : AfxGetResources().dialogs) {
        for (const DlgItemRes& item : dlg.items) {
            // Built before the checks so that a failure names the control. The text is filled in
            // last, so a percent sign inside it is not taken for a placeholder.
            const QString where = QStringLiteral("dialog %1, control %2 \"%3\"")
                                      .arg(dlg.id)
                                      .arg(item.id)
                                      .arg(QString::fromLatin1(item.text));
            QVERIFY2(item.cx > 0 && item.cy > 0, qPrintable(where));
            QVERIFY2(item.x >= 0 && item.y >= 0, qPrintable(where));
            // Touching the edge is allowed: a control at x = 10 with a width of 40 just fits a
            // dialog 50 wide.
            QVERIFY2(item.x + item.cx <= dlg.cx && item.y + item.cy <= dlg.cy, qPrintable(where));
        }
    }
}

void TestResources::dialogControlIdsAreUniqueAndOkIsTheOneDefault()
{
    for (const DialogRes& dlg : AfxGetResources().dialogs) {
        QSet<UINT> ids;
        int defaults = 0;
        for (const DlgItemRes& item : dlg.items) {
            // Counted before the skip for id 0 below, so a default button without an id cannot
            // slip past.
            if (item.kind == DlgCtl::DefPushButton) {
                ++defaults;
                QCOMPARE(item.id, IDOK);
            }
            // Controls with id 0, such as labels nobody looks up, may occur many times in one
            // dialog.
            if (item.id == 0)
                continue;
            QVERIFY2(!ids.contains(item.id), qPrintable(QString::number(dlg.id)));
            ids.insert(item.id);
        }
        QCOMPARE(defaults, 1);
    }
}

void TestResources::staticBitmapsShowAnExistingBitmap()
{
    // The count shows that the loop really met bitmaps; without it, templates that had lost theirs
    // would pass.
    int bitmaps = 0;
    for (const DialogRes& dlg : AfxGetResources().dialogs) {
        for (const DlgItemRes& item : dlg.items) {
            if (item.kind != DlgCtl::Bitmap)
                continue;
            ++bitmaps;
            QCOMPARE(item.image, IDB_LOGO);
            QVERIFY(!QImage(imagePath(AfxGetResources().bitmaps, item.image)).isNull());
        }
    }
    QCOMPARE(bitmaps, 2); // the About box and the maker dialog
}

void TestResources::dialogTextsKeepTheirSpacing_data()
{
    QTest::addColumn<UINT>("dialog");
    QTest::addColumn<QString>("text");
    QTest::newRow("arguments label")
        << IDD_BUILD << QStringLiteral("Arguments:  (Up to 500 chars)");
    QTest::newRow("build note")
        << IDD_BUILD
        << QStringLiteral("If you choose JavaC then it may seem as though the computer has "
                          "frozen up.  This is not true.  Give it a minute.  This window will "
                          "remain open to report errors.");
    QTest::newRow("hint") << IDD_HINT
                          << QStringLiteral("You may need to make this call more than once.  If "
                                            "the window opens very briefly, try making the same "
                                            "call again.");
    QTest::newRow("applet note") << IDD_APPLETVIEWER
                                 << QStringLiteral("Use Appletviewer.exe only if you have an HTML "
                                                   "file containing the \"Tag\" <APPLET>.");
    QTest::newRow("execute note") << IDD_EXECUTE_JAVA
                                  << QStringLiteral(
                                         "Change these in the Java -> Preferences option.");
    QTest::newRow("error request")
        << IDD_ERROR
        << QStringLiteral("Be sure that you entered a File Name and checked the appropriate box.");
    QTest::newRow("error example")
        << IDD_ERROR << QStringLiteral("(i.e., JavaC, Java.exe, or Appletviewer.exe.)");
    QTest::newRow("version line") << IDD_ABOUTBOX << QStringLiteral("Orvalis Version 1.0");
}

void TestResources::dialogTextsKeepTheirSpacing()
{
    QFETCH(UINT, dialog);
    QFETCH(QString, text);
    const DialogRes* dlg = findDialog(dialog);
    QVERIFY(dlg);
    // The whole text must match, double blanks included, so "Arguments: (Up" with a single blank
    // would not be found. Which control carries the text does not matter.
    const bool found = std::ranges::any_of(
        dlg->items, [&](const DlgItemRes& item) { return QString::fromLatin1(item.text) == text; });
    QVERIFY(found);
}

void TestResources::stringsKeepTheirSpacing_data()
{
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QString>("text");
    // The blanks at both ends belong to the expected text; trimming them in the table would fail
    // this row.
    QTest::newRow("version pane") << ID_INDICATOR_VERSION << QStringLiteral(" V2.02 ");
    QTest::newRow("notice pane") << ID_INDICATOR_NOTICE
                                 << QStringLiteral("  Copyright (C) 2026 Wendmark  ");
    QTest::newRow("go prompt") << ID_GO << QStringLiteral("Run Java.exe on a class.\nGo (F5)");
    QTest::newRow("seek failed") << AFX_IDP_FILE_NONE + 9 << QStringLiteral("Seek failed on %1");
    QTest::newRow("recent file") << ID_FILE_MRU_LAST << QStringLiteral("Open this document");
    QTest::newRow("preview close")
        << AFX_IDS_PREVIEW_CLOSE << QStringLiteral("Close print preview mode\nCancel Preview");
}

void TestResources::stringsKeepTheirSpacing()
{
    QFETCH(UINT, id);
    QFETCH(QString, text);
    // An id without a string gives an empty text, which no row expects, so a missing entry fails
    // here as well.
    QCOMPARE(QString::fromLatin1(findString(id)), text);
}

void TestResources::fileErrorMessagesNameTheFile()
{
    QVERIFY(findString(AFX_IDP_FILE_NONE));
    // The messages sit at consecutive ids, so the cause is simply added to the base id.
    for (UINT cause = 1; cause <= 14; ++cause) {
        const QString text = QString::fromLatin1(findString(AFX_IDP_FILE_NONE + cause));
        // Exactly one place for the file name is required. A missing string has none and fails the
        // same way.
        QVERIFY2(text.count(QLatin1String("%1")) == 1, qPrintable(QString::number(cause)));
    }
    // The id after the last cause must be free, so a fifteenth message cannot be added without
    // raising the loop's limit.
    QVERIFY(!findString(AFX_IDP_FILE_NONE + 15));
    QVERIFY(findString(AFX_IDS_UNNAMED_FILE));
}

void TestResources::documentTemplateStringHasSevenFields()
{
    const QStringList fields =
        QString::fromLatin1(findString(IDR_ORVALISTYPE)).split(QLatin1Char('\n'));
    // Splitting keeps empty fields, so seven fields mean six line breaks. The comparison leaves
    // the slot on a mismatch, which protects the indexing below from a short list.
    QCOMPARE(fields.size(), 7);
    QVERIFY(fields[0].isEmpty());
    QCOMPARE(fields[1], QStringLiteral("Source File (Java) "));
    QCOMPARE(fields[3], QStringLiteral("Java Source Files (*.java)"));
    QCOMPARE(fields[4], QStringLiteral(".java"));
    QCOMPARE(fields[5], QStringLiteral("Orvalis.Document"));
}

void TestResources::versionTextsMatchTheNumbers()
{
    const VersionRes* version = AfxGetResources().version;
    QVERIFY(version);
    // Returns an empty text for an absent key, which cannot equal four formatted numbers. qstrcmp
    // gives 0 for equal texts, hence the negation.
    auto entry = [&](const char* key) {
        auto it = std::ranges::find_if(
            version->entries, [&](const VersionEntryRes& e) { return !qstrcmp(e.key, key); });
        return it != version->entries.end() ? QString::fromLatin1(it->value) : QString();
    };
    QCOMPARE(entry("FileVersion"), versionText(version->fileVersion));
    QCOMPARE(entry("ProductVersion"), versionText(version->productVersion));
    // Pins the product version itself, and through the line above its numbers too, so raising the
    // version means editing this line.
    QCOMPARE(entry("ProductVersion"), QStringLiteral("2, 0, 2, 0"));
}

// QImage needs no GUI application, so the tests run with a core application and no display.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
