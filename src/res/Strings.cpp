/*
 * Holds the program's text strings in one table fixed at compile time, keyed by the numbers in
 * resource.h, and hands it out as a view that AfxGetResources() places in the resource set.
 * Entries stand in numeric order, not by name or purpose, and a compile-time check keeps them so.
 * Where one number serves two uses, both must share one text, as with 32774. A text may hold %1, a
 * place for a name or limit. The document type's string has seven fields parted by line feeds, the
 * first empty, so dropping its leading line feed would shift the rest.
 */
#include "res/ResourceTables.h"
#include "res/resource.h"

#include <algorithm>

namespace {

// A command's string is its status-bar prompt, then after a line feed its tooltip.
constexpr StringRes kStrings[] = {
    {IDR_MAINFRAME, "Orvalis"},
    {IDR_ORVALISTYPE, "\nSource File (Java) \nJava Source\nJava Source Files "
                      "(*.java)\n.java\nOrvalis.Document\nJava Source Document"},
    {IDS_PREVIEWBAR_PRINT, "&Print..."},
    {IDS_PREVIEWBAR_NEXT, "&Next Page"},
    {IDS_PREVIEWBAR_PREV, "Pre&v Page"},
    {IDS_PREVIEWBAR_ONEPAGE, "&One Page"},
    {IDS_PREVIEWBAR_TWOPAGE, "&Two Page"},
    {IDS_PREVIEWBAR_ZOOMIN, "Zoom &In"},
    {IDS_PREVIEWBAR_ZOOMOUT, "Zoom &Out"},
    {IDS_PREVIEWBAR_CLOSE, "&Close"},
    {IDS_PRINTING_CAPTION, "Printing"},
    {IDS_PRINTING_CANCEL, "Cancel"},
    {ID_BUILD, "Build your Java Source File using JavaC.exe\nBuild (F7)"},
    {ID_JAVA_BUILD, "Build your Java using JavaC.exe\nBuild it!"},
    // Also the text of the version pane, which shares this number.
    {ID_JAVA_PREFERENCES, " V2.02 "},
    {ID_JAVA_GO, "Run your Java using Java.exe\nJava.exe"},
    {ID_GO, "Run Java.exe on a class.\nGo (F5)"},
    // ID_VIEW_CHANGEFONT has no string on purpose: its prompt is an empty message pane.
    {ID_FONT, "Change the Current Font\nFont"},
    {ID_JAVA_TESTAPPLET, "Test your Applet using Appletviewer.exe\nAppletviewer (F2)"},
    {IDS_APP_TITLE, "Orvalis"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FILE1 + 0, "Open this document"},
    {ID_FILE_MRU_FILE1 + 1, "Open this document"},
    {ID_FILE_MRU_FILE1 + 2, "Open this document"},
    {ID_FILE_MRU_FILE1 + 3, "Open this document"},
    {ID_FILE_MRU_FILE1 + 4, "Open this document"},
    {ID_FILE_MRU_FILE1 + 5, "Open this document"},
    {ID_FILE_MRU_FILE1 + 6, "Open this document"},
    {ID_FILE_MRU_FILE1 + 7, "Open this document"},
    {ID_FILE_MRU_FILE1 + 8, "Open this document"},
    {ID_FILE_MRU_FILE1 + 9, "Open this document"},
    {ID_FILE_MRU_FILE1 + 10, "Open this document"},
    {ID_FILE_MRU_FILE1 + 11, "Open this document"},
    {ID_FILE_MRU_FILE1 + 12, "Open this document"},
    {ID_FILE_MRU_FILE1 + 13, "Open this document"},
    {ID_FILE_MRU_FILE1 + 14, "Open this document"},
    {ID_FILE_MRU_LAST, "Open this document"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {AFX_IDS_SCSIZE, "Change the window size"},
    {AFX_IDS_SCMOVE, "Change the window position"},
    {AFX_IDS_SCMINIMIZE, "Reduce the window to an icon"},
    {AFX_IDS_SCMAXIMIZE, "Enlarge the window to full size"},
    {AFX_IDS_SCNEXTWINDOW, "Switch to the next document window"},
    {AFX_IDS_SCPREVWINDOW, "Switch to the previous document window"},
    {AFX_IDS_SCCLOSE, "Close the active window and prompts to save the documents"},
    {AFX_IDS_SCRESTORE, "Restore the window to normal size"},
    {AFX_IDS_SCTASKLIST, "Activate Task List"},
    {AFX_IDS_MDICHILD, "Activate this window"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_PREVIEW_CLOSE, "Close print preview mode\nCancel Preview"},
    {AFX_IDS_UNNAMED_FILE, "an unnamed file"},
    {ID_INDICATOR_NOTICE, "  Copyright (C) 2026 Wendmark  "},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_TOO_LARGE, "The file is too large to open."},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_UNEXPECTED_FILE_FORMAT, "Unexpected file format."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    // File errors, indexed by cause number.
    {AFX_IDP_FILE_NONE + 0, "No error occurred."},
    {AFX_IDP_FILE_NONE + 1, "An unknown error occurred while accessing %1."},
    {AFX_IDP_FILE_NONE + 2, "%1 was not found."},
    {AFX_IDP_FILE_NONE + 3, "%1 contains an invalid path."},
    {AFX_IDP_FILE_NONE + 4, "%1 could not be opened because there are too many open files."},
    {AFX_IDP_FILE_NONE + 5, "Access to %1 was denied."},
    {AFX_IDP_FILE_NONE + 6, "An invalid file handle was associated with %1."},
    {AFX_IDP_FILE_NONE + 7, "%1 could not be removed because it is the current directory."},
    {AFX_IDP_FILE_NONE + 8, "%1 could not be created because the directory is full."},
    {AFX_IDP_FILE_NONE + 9, "Seek failed on %1"},
    {AFX_IDP_FILE_NONE + 10, "A hardware I/O error was reported while accessing %1."},
    {AFX_IDP_FILE_NONE + 11, "A sharing violation occurred while accessing %1."},
    {AFX_IDP_FILE_NONE + 12, "A locking violation occurred while accessing %1."},
    {AFX_IDP_FILE_NONE + 13, "Disk full while accessing %1."},
    {AFX_IDP_FILE_NONE + 14, "An attempt was made to access %1 past its end."},
};

// Lookups binary-search this table, so an entry out of place would hide its neighbours.
static_assert(std::ranges::adjacent_find(kStrings,
                                         [](const StringRes& a, const StringRes& b) {
                                             // Using >= rather than > makes an equal pair fail as
                                             // well as a descending one. Comparing neighbours is
                                             // enough, since if each id is below the next, the
                                             // whole table ascends. The recent-file entries show
                                             // it: ID_FILE_MRU_FILE1 + 14 is 57630 and
                                             // ID_FILE_MRU_LAST is 57631, so 57630 >= 57631 is
                                             // false and the pair passes. An added
                                             // ID_FILE_MRU_FILE1 + 15 would also be 57631, the
                                             // test would be true, and the build would stop here.
                                             // When no pair matches, adjacent_find returns the end
                                             // and the assertion holds.
                                             return a.id >= b.id;
                                         }) == std::end(kStrings),
              "string table must be sorted by id without duplicates");

} // namespace

// AfxGetResources() calls this once, while it builds its static resource set. To add a string,
// look up its number in resource.h and place the entry by that value: one for ID_EDIT_REDO, 57644,
// would go between ID_EDIT_UNDO, 57643, and ID_WINDOW_NEW, 57648. File errors take their number
// from the cause, so cause 5 is 61856 + 5 = 61861, the text for denied access. A new cause
// therefore belongs after the last one, as inserting it earlier would give the later causes the
// wrong texts.
std::span<const StringRes> OrvalisRes::strings()
{
    // The array converts to a span that takes its length from the array type, so there is no count
    // to update when entries come or go. The span copies nothing and points into kStrings, which
    // has static storage, so it stays valid after the return and until the program ends. Because
    // the table is constexpr, it is ready before any dynamic initialiser runs, and a call from
    // another file's static initialiser would also find it filled.
    return kStrings;
}
