/*
 * Lays out the dialogs as constant tables. One array per dialog holds its controls, each with a
 * kind, id, text, position, size and style bits; kDialogs then ties each array to a dialog id, a
 * title, an overall size and a font. OrvalisRes::dialogs() hands out that list, and no window is
 * created here. Items with id 0 are labels, frames and pictures that cannot be told apart by id,
 * while the other ids are what the code behind a dialog has to go by.
 */
#include "res/ResourceTables.h"
#include "res/resource.h"

namespace {

using C = DlgCtl;

// The IDD_HINT row of kDialogs names Arial 10 itself, so a change of this face or size leaves that
// dialog as it is.
constexpr const char* kDialogFace = "MS Sans Serif";
constexpr int kDialogPoints = 8;

// DS_TABSTOP is left out so that each item chooses whether the Tab key stops there; kMultiLineEdit
// has it built in. A field meant for typing therefore needs kEditStyle | DS_TABSTOP, as in
// kPreferences.
constexpr uint32_t kEditStyle = DS_BORDER | DS_AUTOHSCROLL;
// For values that a dialog shows but does not let the user type over. Adding DS_TABSTOP keeps such
// a field within reach of the keyboard, as for the two home folders in kBuild.
constexpr uint32_t kReadOnlyEdit = kEditStyle | DS_READONLY;
// No word wrap: long class paths scroll sideways instead of folding.
constexpr uint32_t kMultiLineEdit =
    DS_BORDER | DS_TABSTOP | DS_MULTILINE | DS_HSCROLL | DS_AUTOHSCROLL;
// The tool dialogs keep their script text in an edit that the user never sees.
constexpr uint32_t kCommandEdit = kEditStyle | DS_HIDDEN;

// DS_NOPREFIX makes an ampersand in the version line plain text instead of a mnemonic mark. The
// bitmap item has one more field than the others: IDB_LOGO, the id under which the bitmap table
// lists the picture.
constexpr DlgItemRes kAbout[] = {
    {C::LText, 0, "Orvalis Version 1.0", 40, 10, 119, 8, DS_NOPREFIX | DS_GROUP},
    {C::LText, 0, "Copyright (C) 2026 Wendmark\nAll rights reserved.", 39, 26, 105, 23, DS_GROUP},
    {C::DefPushButton, IDOK, "OK", 16, 58, 51, 14, DS_TABSTOP | DS_GROUP},
    {C::PushButton, IDC_ABOUT_MAKER, "About &Wendmark", 88, 58, 113, 14, DS_TABSTOP},
    {C::Bitmap, 0, "", 167, 11, 21, 18, 0, IDB_LOGO},
};

// The texts sit in fixed boxes, so longer wording needs a new layout: the first box ends at y 7 +
// 35 = 42 and the next one starts at 48.
constexpr DlgItemRes kMakerInfo[] = {
    {C::DefPushButton, IDOK, "OK", 67, 93, 50, 14, DS_TABSTOP},
    {C::CText, 0,
     "Wendmark is a small group that builds tools for programmers. Wendmark reserves all "
     "rights for each of its projects.",
     7, 7, 172, 35, DS_GROUP},
    {C::Bitmap, 0, "", 7, 82, 28, 25, 0, IDB_LOGO},
    {C::CText, 0, "Write to orvalis@example.org about this or other projects, or to report faults.",
     7, 48, 172, 17, DS_GROUP},
};

// The two home folders can be typed only here; kBuild, kExecuteJava and kAppletViewer show them in
// read-only fields, and two of those dialogs carry a text that sends the user to Preferences.
constexpr DlgItemRes kPreferences[] = {
    {C::DefPushButton, IDOK, "OK", 30, 90, 50, 14, DS_TABSTOP},
    {C::PushButton, IDCANCEL, "Cancel", 105, 90, 50, 14, DS_TABSTOP},
    {C::LText, 0, "Swing Home:", 45, 13, 43, 8, 0},
    {C::Edit, IDC_PREF_SWING_HOME, "", 45, 26, 94, 14, kEditStyle | DS_TABSTOP},
    {C::LText, 0, "JDK Home:", 45, 48, 37, 8, 0},
    {C::Edit, IDC_PREF_JAVA_HOME, "", 45, 60, 94, 14, kEditStyle | DS_TABSTOP},
};

// The hidden IDC_COMMAND edit covers x 11 to 51 and y 134 to 148, which crosses the corner of the
// Save button at 46, 141, so it cannot be made visible without moving one of them. The 500
// characters are only label text: no item here sets a limit. The empty group box frames the home
// folders and their note, from 176, 7 to 271, 104.
constexpr DlgItemRes kBuild[] = {
    {C::PushButton, IDC_BUILD_BROWSE, "&Browse...", 118, 28, 50, 14, DS_TABSTOP},
    {C::Edit, IDC_BUILD_ARGUMENTS, "", 17, 57, 150, 36, kMultiLineEdit},
    {C::DefPushButton, IDOK, "OK", 111, 141, 59, 14, DS_TABSTOP},
    {C::PushButton, IDCANCEL, "Cancel", 176, 141, 59, 14, DS_TABSTOP},
    {C::AutoCheckBox, IDC_JAVAC_CHECK, "JavaC", 17, 14, 36, 10, DS_TABSTOP},
    {C::Edit, IDC_SOURCE_FILE, "", 17, 28, 96, 14, kReadOnlyEdit},
    {C::Edit, IDC_BUILD_SWING_HOME, "", 183, 24, 78, 14, kReadOnlyEdit | DS_TABSTOP},
    {C::Edit, IDC_BUILD_JAVA_HOME, "", 183, 58, 78, 14, kReadOnlyEdit | DS_TABSTOP},
    {C::CText, 0,
     "If you choose JavaC then it may seem as though the computer has frozen up.  This is not "
     "true.  Give it a minute.  This window will remain open to report errors.",
     39, 106, 203, 28, 0},
    {C::LText, 0, "Arguments:  (Up to 500 chars)", 17, 46, 95, 8, 0},
    {C::LText, 0, "JDK Home", 183, 47, 35, 8, 0},
    {C::LText, 0, "Swing Home", 183, 13, 41, 8, 0},
    {C::CText, 0, "To edit the above, go to the Preferences option on the Java Menu.", 176, 76, 95,
     24, 0},
    {C::Edit, IDC_COMMAND, "", 11, 134, 40, 14, kCommandEdit | DS_READONLY},
    {C::GroupBox, 0, "", 176, 7, 95, 97, 0},
    // Sends File Save on to the owner, so the active document saves itself.
    {C::PushButton, ID_FILE_SAVE, "&Save open File", 46, 141, 59, 14, DS_TABSTOP},
};

// The ".class" label starts at x 113, just after the name field ends at 34 + 75 = 109, so the
// field reads as a class name without its extension. IDC_BROWSE and IDC_SWING_HOME occur in
// kAppletViewer too, so these ids identify a control only together with its dialog.
constexpr DlgItemRes kExecuteJava[] = {
    {C::PushButton, IDC_BROWSE, "&Browse...", 140, 23, 50, 14, DS_TABSTOP},
    {C::Edit, IDC_EXEC_JAVA_HOME, "", 13, 67, 98, 14, kReadOnlyEdit | DS_TABSTOP},
    {C::Edit, IDC_SWING_HOME, "", 114, 67, 98, 14, kReadOnlyEdit | DS_TABSTOP},
    {C::Edit, IDC_EXEC_ARGUMENTS, "", 7, 115, 212, 29, kMultiLineEdit},
    {C::DefPushButton, IDOK, "OK", 55, 161, 50, 14, DS_TABSTOP},
    {C::PushButton, IDCANCEL, "Cancel", 119, 161, 50, 14, DS_TABSTOP},
    {C::AutoCheckBox, IDC_JAVA_CHECK, "&Java.exe", 34, 7, 45, 10, DS_TABSTOP},
    {C::Edit, IDC_CLASS_NAME, "", 34, 23, 75, 14, kReadOnlyEdit},
    {C::LText, 0, "Arguments:", 7, 102, 36, 8, 0},
    {C::LText, 0, "JDK Home:", 13, 53, 37, 8, 0},
    {C::Edit, IDC_EXEC_COMMAND, "", 7, 161, 21, 14, kCommandEdit},
    {C::LText, 0, ".class", 113, 26, 19, 8, 0},
    {C::LText, 0, "Swing Home:", 114, 53, 43, 8, 0},
    {C::GroupBox, 0, "", 7, 41, 212, 58, 0},
    {C::CText, 0, "Change these in the Java -> Preferences option.", 13, 85, 198, 8, 0},
};

// The home folders and the HTML file have no DS_TABSTOP, so Tab passes them by, while the class
// path can be edited and is a stop through kMultiLineEdit. The hidden command edit ends at x 29,
// clear of the OK button at 35.
constexpr DlgItemRes kAppletViewer[] = {
    {C::PushButton, IDC_BROWSE, "&Browse...", 119, 68, 50, 14, DS_TABSTOP},
    {C::Edit, IDC_CLASS_PATH, "", 47, 92, 132, 27, kMultiLineEdit},
    {C::DefPushButton, IDOK, "OK", 35, 149, 50, 14, DS_TABSTOP},
    {C::PushButton, IDCANCEL, "Cancel", 100, 149, 50, 14, DS_TABSTOP},
    {C::AutoCheckBox, IDC_APPLET_CHECK, "Appletviewer.exe", 15, 55, 70, 10, DS_TABSTOP},
    {C::Edit, IDC_HTML_FILE, "", 15, 68, 90, 14, kReadOnlyEdit},
    {C::CText, 0,
     "Use Appletviewer.exe only if you have an HTML file containing the \"Tag\" <APPLET>.", 7, 124,
     172, 18, 0},
    {C::Edit, IDC_APPLET_JAVA_HOME, "", 88, 7, 73, 14, kReadOnlyEdit},
    {C::LText, 0, "JDK Home:", 25, 7, 37, 8, 0},
    {C::Edit, IDC_COMMAND, "", 7, 149, 22, 14, kCommandEdit},
    {C::Edit, IDC_SWING_HOME, "", 88, 29, 73, 14, kReadOnlyEdit},
    {C::LText, 0, "Swing Home:", 25, 30, 43, 8, 0},
    {C::LText, 0, "Class Path:", 9, 97, 36, 8, 0},
};

// Laid out for the Arial 10 of its kDialogs row: the text box of 144 by 44 has to hold both
// sentences at that size.
constexpr DlgItemRes kHint[] = {
    {C::DefPushButton, IDOK, "OK", 54, 58, 50, 14, DS_TABSTOP},
    {C::CText, 0,
     "You may need to make this call more than once.  If the window opens very briefly, try "
     "making the same call again.",
     7, 7, 144, 44, 0},
};

// The second line repeats the captions of the check boxes in kBuild, kExecuteJava and
// kAppletViewer, so renaming one of those means changing this text as well.
constexpr DlgItemRes kError[] = {
    {C::DefPushButton, IDOK, "OK", 68, 55, 50, 14, DS_TABSTOP},
    {C::CText, 0, "Be sure that you entered a File Name and checked the appropriate box.", 7, 7,
     172, 20, 0},
    {C::CText, 0, "(i.e., JavaC, Java.exe, or Appletviewer.exe.)", 7, 31, 172, 16, 0},
};

// The label stands directly before the edit because in Windows dialogs the mnemonic of a label
// moves the focus to the next control in order.
constexpr DlgItemRes kGoToLine[] = {
    {C::LText, 0, "&Line number:", 7, 9, 50, 8, 0},
    {C::Edit, IDC_LINE_NUMBER, "", 60, 7, 60, 14, kEditStyle | DS_TABSTOP},
    {C::DefPushButton, IDOK, "OK", 7, 28, 50, 14, DS_TABSTOP},
    {C::PushButton, IDCANCEL, "Cancel", 70, 28, 50, 14, DS_TABSTOP},
};

// Item order matters here as in kGoToLine: each label with a mnemonic comes right before its
// field. The mnemonics A, J, O, C, B, W, D, H, E, U and R are taken, so a new control needs
// another letter. The class path adds DS_VSCROLL because it holds one entry a line and the list
// can outgrow the height of 40.
constexpr DlgItemRes kRunSettings[] = {
    {C::LText, 0, "Source root:", 7, 8, 60, 8, 0},
    {C::Edit, IDC_RUN_ROOT, "", 75, 6, 178, 14, kReadOnlyEdit},
    {C::LText, 0, "Program &arguments:", 7, 26, 66, 8, 0},
    {C::Edit, IDC_RUN_ARGUMENTS, "", 75, 24, 178, 14, kEditStyle | DS_TABSTOP},
    {C::LText, 0, "&JVM options:", 7, 44, 66, 8, 0},
    {C::Edit, IDC_RUN_JVM_OPTIONS, "", 75, 42, 178, 14, kEditStyle | DS_TABSTOP},
    {C::LText, 0, "C&ompiler options:", 7, 62, 66, 8, 0},
    {C::Edit, IDC_RUN_COMPILER_OPTIONS, "", 75, 60, 178, 14, kEditStyle | DS_TABSTOP},
    {C::LText, 0, "&Class path, one jar or folder a line:", 7, 80, 160, 8, 0},
    {C::Edit, IDC_RUN_CLASS_PATH, "", 7, 90, 190, 40, kMultiLineEdit | DS_VSCROLL},
    {C::PushButton, IDC_RUN_ADD_CLASS_PATH, "&Browse...", 203, 90, 50, 14, DS_TABSTOP},
    {C::LText, 0, "&Working folder:", 7, 138, 66, 8, 0},
    {C::Edit, IDC_RUN_WORKING_FOLDER, "", 75, 136, 178, 14, kEditStyle | DS_TABSTOP},
    {C::LText, 0, "Applet wi&dth:", 7, 156, 66, 8, 0},
    {C::Edit, IDC_RUN_APPLET_WIDTH, "", 75, 154, 40, 14, kEditStyle | DS_TABSTOP},
    {C::LText, 0, "&height:", 125, 156, 30, 8, 0},
    {C::Edit, IDC_RUN_APPLET_HEIGHT, "", 157, 154, 40, 14, kEditStyle | DS_TABSTOP},
    {C::AutoCheckBox, IDC_RUN_COMPILE_ALL, "Compile &every source under the root", 7, 174, 200, 10,
     DS_TABSTOP},
    {C::AutoCheckBox, IDC_RUN_WARM_COMPILER, "&Use the warm compiler", 7, 188, 110, 10, DS_TABSTOP},
    {C::PushButton, IDC_RUN_RESET, "&Reset", 7, 206, 50, 14, DS_TABSTOP},
    {C::DefPushButton, IDOK, "OK", 146, 206, 50, 14, DS_TABSTOP},
    {C::PushButton, IDCANCEL, "Cancel", 203, 206, 50, 14, DS_TABSTOP},
};

// The default button reads "Find" but keeps IDOK, so it is still the dialog's OK. N, F, B, T, C
// and X are the mnemonics in use.
constexpr DlgItemRes kFindInFiles[] = {
    {C::LText, 0, "Fi&nd what:", 7, 9, 50, 8, 0},
    {C::Edit, IDC_FIF_TEXT, "", 60, 7, 193, 14, kEditStyle | DS_TABSTOP},
    {C::LText, 0, "In &folder:", 7, 27, 50, 8, 0},
    {C::Edit, IDC_FIF_FOLDER, "", 60, 25, 139, 14, kEditStyle | DS_TABSTOP},
    {C::PushButton, IDC_FIF_BROWSE, "&Browse...", 203, 25, 50, 14, DS_TABSTOP},
    {C::LText, 0, "File &types:", 7, 45, 50, 8, 0},
    {C::Edit, IDC_FIF_PATTERN, "", 60, 43, 193, 14, kEditStyle | DS_TABSTOP},
    {C::AutoCheckBox, IDC_FIF_MATCH_CASE, "Match &case", 60, 62, 80, 10, DS_TABSTOP},
    {C::AutoCheckBox, IDC_FIF_REGEX, "Regular e&xpression", 145, 62, 108, 10, DS_TABSTOP},
    {C::DefPushButton, IDOK, "Find", 147, 79, 50, 14, DS_TABSTOP},
    {C::PushButton, IDCANCEL, "Cancel", 203, 79, 50, 14, DS_TABSTOP},
};

// A new dialog needs a row here besides its item array, or dialogs() will not list it. The size
// must take in the outermost controls: in Find in Files they end at x 203 + 50 = 253 and y 79 + 14
// = 93, and 260 by 100 leaves a margin of 7 on both sides.
constexpr DialogRes kDialogs[] = {
    {IDD_ABOUTBOX, "About Orvalis", 217, 79, kDialogFace, kDialogPoints, kAbout},
    {IDD_BUILD, "Build Your Java", 282, 162, kDialogFace, kDialogPoints, kBuild},
    {IDD_ERROR, "Error", 186, 76, kDialogFace, kDialogPoints, kError},
    {IDD_PREFERENCES, "Set Preferences", 186, 118, kDialogFace, kDialogPoints, kPreferences},
    {IDD_HINT, "Hint", 158, 79, "Arial", 10, kHint},
    {IDD_EXECUTE_JAVA, "Execute Java", 226, 182, kDialogFace, kDialogPoints, kExecuteJava},
    {IDD_MAKER_INFO, "Wendmark", 186, 114, kDialogFace, kDialogPoints, kMakerInfo},
    {IDD_APPLETVIEWER, "Appletviewer", 186, 170, kDialogFace, kDialogPoints, kAppletViewer},
    {IDD_GOTOLINE, "Go To Line", 127, 49, kDialogFace, kDialogPoints, kGoToLine},
    {IDD_RUN_SETTINGS, "Run Settings", 260, 227, kDialogFace, kDialogPoints, kRunSettings},
    {IDD_FINDINFILES, "Find in Files", 260, 100, kDialogFace, kDialogPoints, kFindInFiles},
};

} // namespace

std::span<const DialogRes> OrvalisRes::dialogs()
{
    // The array has static storage, so the span stays valid for as long as the program runs.
    return kDialogs;
}
