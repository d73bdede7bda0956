/*
 * Describes the menu bars as constant tables in three levels: items form a popup, popups form a
 * bar, and kMenus ties each bar to a resource id. There is one bar for the bare frame and one for
 * a document window, and they share the popups that do not depend on a document. The command ids
 * link an item to its handler and to the accelerator tables, which bind the keys that the item
 * texts merely show.
 */
#include "res/ResourceTables.h"
#include "res/resource.h"

namespace {

using K = MenuItemRes::Kind;

// Copied into the arrays below wherever a dividing line is due; it has no text and its id 0 stands
// for no command.
constexpr MenuItemRes kSeparator{K::Separator, "", 0};
// Holds the place where the recent-file list is spliced in when the menu opens.
constexpr MenuItemRes kRecentFiles{K::Greyed, "Recent File", ID_FILE_MRU_FILE1};

// For the frame without a document, hence no Close, Save or Print. The recent-file entry has a
// separator on either side, which keeps the list apart from its neighbours once it is filled in.
constexpr MenuItemRes kFileFrame[] = {
    {K::Command, "&New\tCtrl+N", ID_FILE_NEW},
    {K::Command, "&Open...\tCtrl+O", ID_FILE_OPEN},
    kSeparator,
    {K::Command, "P&rint Setup...", ID_FILE_PRINT_SETUP},
    kSeparator,
    kRecentFiles,
    kSeparator,
    {K::Command, "E&xit", ID_APP_EXIT},
};

// Repeats the commands of kFileFrame and adds those that need a document, so a change to a shared
// entry belongs in both arrays.
constexpr MenuItemRes kFileDocument[] = {
    {K::Command, "&New\tCtrl+N", ID_FILE_NEW},
    {K::Command, "&Open...\tCtrl+O", ID_FILE_OPEN},
    {K::Command, "&Close", ID_FILE_CLOSE},
    {K::Command, "&Save\tCtrl+S", ID_FILE_SAVE},
    {K::Command, "Save &As...", ID_FILE_SAVE_AS},
    kSeparator,
    {K::Command, "&Print...\tCtrl+P", ID_FILE_PRINT},
    {K::Command, "Print Pre&view", ID_FILE_PRINT_PREVIEW},
    {K::Command, "P&rint Setup...", ID_FILE_PRINT_SETUP},
    kSeparator,
    kRecentFiles,
    kSeparator,
    {K::Command, "E&xit", ID_APP_EXIT},
};

// The text after the tab only displays a shortcut, so it must change together with the accelerator
// entry. Toggle Comment, for example, shows Ctrl+/ and is bound as Ctrl with VK_OEM_2.
constexpr MenuItemRes kEdit[] = {
    {K::Command, "&Undo\tCtrl+Z", ID_EDIT_UNDO},
    {K::Command, "&Redo\tCtrl+Y", ID_EDIT_REDO},
    kSeparator,
    {K::Command, "Select &All\tCtrl+A", ID_EDIT_SELECT_ALL},
    kSeparator,
    {K::Command, "Cu&t\tCtrl+X", ID_EDIT_CUT},
    {K::Command, "&Copy\tCtrl+C", ID_EDIT_COPY},
    {K::Command, "&Paste\tCtrl+V", ID_EDIT_PASTE},
    kSeparator,
    {K::Command, "&Find\tCtrl+F", ID_EDIT_FIND},
    {K::Command, "&Replace\tCtrl+R", ID_EDIT_REPLACE},
    {K::Command, "&Go To Line...\tCtrl+G", ID_EDIT_GOTOLINE},
    {K::Command, "Find in F&iles...\tCtrl+Shift+F", ID_EDIT_FINDINFILES},
    {K::Command, "&Stop Find in Files", ID_EDIT_STOPFINDINFILES},
    kSeparator,
    {K::Command, "Toggle Co&mment\tCtrl+/", ID_EDIT_TOGGLECOMMENT},
    {K::Command, "&Duplicate Line\tCtrl+D", ID_EDIT_DUPLICATELINE},
    {K::Command, "Delete &Line\tCtrl+Shift+K", ID_EDIT_DELETELINE},
    {K::Command, "Mo&ve Line Up\tAlt+Up", ID_EDIT_MOVELINEUP},
    {K::Command, "Move Line Dow&n\tAlt+Down", ID_EDIT_MOVELINEDOWN},
    {K::Command, "Complete W&ord\tCtrl+Space", ID_EDIT_COMPLETEWORD},
    kSeparator,
    {K::Command, "Toggle &Bookmark\tCtrl+F2", ID_EDIT_TOGGLEBOOKMARK},
    {K::Command, "Ne&xt Bookmark\tAlt+PgDn", ID_EDIT_NEXTBOOKMARK},
    {K::Command, "Previous Boo&kmark\tAlt+PgUp", ID_EDIT_PREVBOOKMARK},
};

constexpr MenuItemRes kViewFrame[] = {
    {K::Command, "&Toolbar", ID_VIEW_TOOLBAR},
    {K::Command, "&Status Bar", ID_VIEW_STATUS_BAR},
    {K::Command, "&Build Output", ID_VIEW_BUILD_OUTPUT},
};

// Starts with the same three entries as kViewFrame. Zoom In shows Ctrl+= because its accelerator
// is VK_OEM_PLUS without Shift, which is the = key on the US layout.
constexpr MenuItemRes kViewDocument[] = {
    {K::Command, "&Toolbar", ID_VIEW_TOOLBAR},
    {K::Command, "&Status Bar", ID_VIEW_STATUS_BAR},
    {K::Command, "&Build Output", ID_VIEW_BUILD_OUTPUT},
    kSeparator,
    {K::Command, "&Change Font", ID_VIEW_CHANGEFONT},
    kSeparator,
    {K::Command, "Zoom &In\tCtrl+=", ID_VIEW_ZOOMIN},
    {K::Command, "Zoom &Out\tCtrl+-", ID_VIEW_ZOOMOUT},
    {K::Command, "&Reset Zoom\tCtrl+0", ID_VIEW_ZOOMRESET},
    kSeparator,
    {K::Command, "&Whitespace", ID_VIEW_WHITESPACE},
    {K::Command, "Indentation &Guides", ID_VIEW_INDENTGUIDES},
};

constexpr MenuItemRes kWindow[] = {
    {K::Command, "&New Window", ID_WINDOW_NEW},
    {K::Command, "&Cascade", ID_WINDOW_CASCADE},
    {K::Command, "&Tile", ID_WINDOW_TILE_HORZ},
    {K::Command, "&Arrange Icons", ID_WINDOW_ARRANGE},
};

// The menu shows F7 and F5, but those keys send ID_BUILD and ID_GO (see the accelerators).
constexpr MenuItemRes kJava[] = {
    {K::Command, "Set &Preferences", ID_JAVA_PREFERENCES},
    kSeparator,
    {K::Command, "&Build\tF7", ID_JAVA_BUILD},
    {K::Command, "&Go\tF5", ID_JAVA_GO},
    kSeparator,
    {K::Command, "Test &Applet\tF2", ID_JAVA_TESTAPPLET},
    kSeparator,
    {K::Command, "Build and &Run\tF9", ID_JAVA_BUILDRUN},
    {K::Command, "&Stop\tShift+F9", ID_JAVA_STOP},
    {K::Command, "Run Se&ttings...", ID_JAVA_RUNSETTINGS},
};

constexpr MenuItemRes kHelp[] = {
    {K::Command, "&About Orvalis...", ID_APP_ABOUT},
};

// With no Edit popup, this bar does not offer Find in Files, though its key is in the frame's
// accelerator table.
constexpr PopupRes kFramePopups[] = {
    {"&File", kFileFrame},
    {"&View", kViewFrame},
    {"&Java", kJava},
    {"&Help", kHelp},
};

constexpr PopupRes kDocumentPopups[] = {
    {"&File", kFileDocument}, {"&Edit", kEdit}, {"&View", kViewDocument},
    {"&Window", kWindow},     {"&Java", kJava}, {"&Help", kHelp},
};

// The same two ids select the accelerator tables and the icons, so a new kind of window needs its
// id entered in each of those places.
constexpr MenuRes kMenus[] = {
    {IDR_MAINFRAME, kFramePopups},
    {IDR_ORVALISTYPE, kDocumentPopups},
};

} // namespace

std::span<const MenuRes> OrvalisRes::menus()
{
    return kMenus;
}
