#pragma once
// Command, control and resource numbers. The system's own commands start at 32771; the
// others carry the framework's standard numbers so that stored tables keep their meaning.

using UINT = unsigned int;

// Resources
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_ORVALISTYPE = 129;
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_BUILD = 132;
constexpr UINT IDD_ERROR = 136;
constexpr UINT IDD_PREFERENCES = 137;
constexpr UINT IDD_HINT = 140;
constexpr UINT IDD_EXECUTE_JAVA = 141;
constexpr UINT IDD_MAKER_INFO = 143;
constexpr UINT IDD_APPLETVIEWER = 148;
constexpr UINT IDD_GOTOLINE = 150;
constexpr UINT IDD_RUN_SETTINGS = 151;
constexpr UINT IDD_FINDINFILES = 158;
constexpr UINT IDB_LOGO = 142;
constexpr UINT IDP_PREVIEW_BAR = 30723;
constexpr UINT IDD_PRINTING = 30722;

// Dialog buttons
constexpr UINT IDOK = 1;
constexpr UINT IDCANCEL = 2;
constexpr UINT IDYES = 6;
constexpr UINT IDNO = 7;

// Controls
constexpr UINT IDC_JAVAC_CHECK = 1000;
constexpr UINT IDC_SOURCE_FILE = 1001;
constexpr UINT IDC_BUILD_BROWSE = 1003;
constexpr UINT IDC_BUILD_ARGUMENTS = 1004;
constexpr UINT IDC_BUILD_JAVA_HOME = 1005;
constexpr UINT IDC_BUILD_SWING_HOME = 1006;
constexpr UINT IDC_PREF_SWING_HOME = 1007;
constexpr UINT IDC_PREF_JAVA_HOME = 1008;
constexpr UINT IDC_COMMAND = 1011;
constexpr UINT IDC_ABOUT_MAKER = 1012;
constexpr UINT IDC_EXEC_ARGUMENTS = 1015;
constexpr UINT IDC_JAVA_CHECK = 1016;
constexpr UINT IDC_CLASS_NAME = 1017;
constexpr UINT IDC_BROWSE = 1018;
constexpr UINT IDC_EXEC_JAVA_HOME = 1019;
constexpr UINT IDC_EXEC_COMMAND = 1020;
constexpr UINT IDC_SWING_HOME = 1022;
constexpr UINT IDC_HTML_FILE = 1025;
constexpr UINT IDC_APPLET_CHECK = 1027;
constexpr UINT IDC_APPLET_JAVA_HOME = 1028;
constexpr UINT IDC_CLASS_PATH = 1033;
constexpr UINT IDC_LINE_NUMBER = 1034;
constexpr UINT IDC_RUN_ARGUMENTS = 1035;
constexpr UINT IDC_RUN_JVM_OPTIONS = 1036;
constexpr UINT IDC_RUN_COMPILER_OPTIONS = 1037;
constexpr UINT IDC_RUN_CLASS_PATH = 1038;
constexpr UINT IDC_RUN_ADD_CLASS_PATH = 1039;
constexpr UINT IDC_RUN_WORKING_FOLDER = 1040;
constexpr UINT IDC_RUN_APPLET_WIDTH = 1041;
constexpr UINT IDC_RUN_APPLET_HEIGHT = 1042;
constexpr UINT IDC_RUN_COMPILE_ALL = 1043;
constexpr UINT IDC_RUN_RESET = 1044;
constexpr UINT IDC_RUN_ROOT = 1045;
constexpr UINT IDC_RUN_WARM_COMPILER = 1046;
constexpr UINT IDC_FIF_TEXT = 1060;
constexpr UINT IDC_FIF_REGEX = 1061;
constexpr UINT IDC_FIF_MATCH_CASE = 1062;
constexpr UINT IDC_FIF_FOLDER = 1063;
constexpr UINT IDC_FIF_BROWSE = 1064;
constexpr UINT IDC_FIF_PATTERN = 1065;

// The system's own commands
constexpr UINT ID_BUILD = 32771;
constexpr UINT ID_JAVA_BUILD = 32772;
constexpr UINT ID_JAVA_PREFERENCES = 32774;
constexpr UINT ID_INDICATOR_VERSION = 32774;
constexpr UINT ID_JAVA_GO = 32776;
constexpr UINT ID_GO = 32777;
constexpr UINT ID_VIEW_CHANGEFONT = 32778;
constexpr UINT ID_FONT = 32779;
constexpr UINT ID_JAVA_TESTAPPLET = 32785;
constexpr UINT ID_EDIT_GOTOLINE = 32786;
constexpr UINT ID_NEXT_MESSAGE = 32795;
constexpr UINT ID_PREV_MESSAGE = 32796;
constexpr UINT ID_JAVA_BUILDRUN = 32797;
constexpr UINT ID_JAVA_STOP = 32798;
constexpr UINT ID_JAVA_RUNSETTINGS = 32799;
// The editing commands a programmer's editor has beyond the plain edit control.
constexpr UINT ID_EDIT_TOGGLECOMMENT = 32850;
constexpr UINT ID_EDIT_DUPLICATELINE = 32851;
constexpr UINT ID_EDIT_DELETELINE = 32852;
constexpr UINT ID_EDIT_MOVELINEUP = 32853;
constexpr UINT ID_EDIT_MOVELINEDOWN = 32854;
constexpr UINT ID_EDIT_COMPLETEWORD = 32855;
constexpr UINT ID_EDIT_TOGGLEBOOKMARK = 32856;
constexpr UINT ID_EDIT_NEXTBOOKMARK = 32857;
constexpr UINT ID_EDIT_PREVBOOKMARK = 32858;
constexpr UINT ID_EDIT_FINDINFILES = 32859;
constexpr UINT ID_EDIT_STOPFINDINFILES = 32860;
constexpr UINT ID_VIEW_ZOOMIN = 32861;
constexpr UINT ID_VIEW_ZOOMOUT = 32862;
constexpr UINT ID_VIEW_ZOOMRESET = 32863;
constexpr UINT ID_VIEW_WHITESPACE = 32864;
constexpr UINT ID_VIEW_INDENTGUIDES = 32865;
// The pane at the right end of the status bar with the caret's line and column.
constexpr UINT ID_INDICATOR_POSITION = 32866;
constexpr UINT ID_INDICATOR_NOTICE = 61447;

// The framework's standard commands
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_LAST = 57631;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_FIND = 57636;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_REPLACE = 57641;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_WINDOW_NEW = 57648;
constexpr UINT ID_WINDOW_ARRANGE = 57649;
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
// The first number the framework leaves to a program's own control bars.
constexpr UINT ID_VIEW_BUILD_OUTPUT = 59424;
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;

// Control bar window ids (the same numbers as the View commands that toggle them)
constexpr UINT AFX_IDW_TOOLBAR = 59392;
constexpr UINT AFX_IDW_STATUS_BAR = 59393;
constexpr UINT IDW_BUILD_OUTPUT = 59424;

// Strings without a command of their own
constexpr UINT IDS_APP_TITLE = 57344;
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
constexpr UINT AFX_IDS_OPENFILE = 61440;
constexpr UINT AFX_IDS_SAVEFILE = 61441;
constexpr UINT AFX_IDS_ALLFILTER = 61442;
constexpr UINT AFX_IDS_UNTITLED = 61443;
constexpr UINT AFX_IDS_PREVIEW_CLOSE = 61445;
constexpr UINT AFX_IDS_SCSIZE = 61184;
constexpr UINT AFX_IDS_SCMOVE = 61185;
constexpr UINT AFX_IDS_SCMINIMIZE = 61186;
constexpr UINT AFX_IDS_SCMAXIMIZE = 61187;
constexpr UINT AFX_IDS_SCNEXTWINDOW = 61188;
constexpr UINT AFX_IDS_SCPREVWINDOW = 61189;
constexpr UINT AFX_IDS_SCCLOSE = 61190;
constexpr UINT AFX_IDS_SCRESTORE = 61202;
constexpr UINT AFX_IDS_SCTASKLIST = 61203;
constexpr UINT AFX_IDS_MDICHILD = 61215;
constexpr UINT AFX_IDP_FILE_NONE = 61856; // + cause number, 0..14
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61700;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61701;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61702;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61703;
constexpr UINT AFX_IDP_FILE_TOO_LARGE = 61704;
constexpr UINT AFX_IDP_INVALID_FILENAME = 61705;
constexpr UINT AFX_IDP_UNEXPECTED_FILE_FORMAT = 61706;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61707;

// ---- Strings for the framework's own boxes --------------------------------------------
// The file messages name "an unnamed file" when a document has no path yet; the print
// preview bar and the "Printing" box are built by the framework, but their texts are ours.
constexpr UINT AFX_IDS_UNNAMED_FILE = 61446;
constexpr UINT IDS_PREVIEWBAR_PRINT = 30730;
constexpr UINT IDS_PREVIEWBAR_NEXT = 30731;
constexpr UINT IDS_PREVIEWBAR_PREV = 30732;
constexpr UINT IDS_PREVIEWBAR_ONEPAGE = 30733;
constexpr UINT IDS_PREVIEWBAR_TWOPAGE = 30734;
constexpr UINT IDS_PREVIEWBAR_ZOOMIN = 30735;
constexpr UINT IDS_PREVIEWBAR_ZOOMOUT = 30736;
constexpr UINT IDS_PREVIEWBAR_CLOSE = 30737;
constexpr UINT IDS_PRINTING_CAPTION = 30740;
constexpr UINT IDS_PRINTING_CANCEL = 30741;
// A save that failed and could not put the old text back names the copy that holds it.
constexpr UINT IDS_SAVE_BACKUP_KEPT = 30742;
// ---- end of strings for the framework's own boxes -------------------------------------

// ---- Strings of the Find and Replace dialogs (the desktop's own texts) ------------------
constexpr UINT IDS_FIND_CAPTION = 30750;
constexpr UINT IDS_REPLACE_CAPTION = 30751;
constexpr UINT IDS_FIND_WHAT = 30752;
constexpr UINT IDS_REPLACE_WITH = 30753;
constexpr UINT IDS_FIND_MATCH_CASE = 30754;
constexpr UINT IDS_FIND_DIRECTION = 30755;
constexpr UINT IDS_FIND_UP = 30756;
constexpr UINT IDS_FIND_DOWN = 30757;
constexpr UINT IDS_FIND_NEXT = 30758;
constexpr UINT IDS_REPLACE_ONE = 30759;
constexpr UINT IDS_REPLACE_ALL = 30760;
constexpr UINT IDS_FIND_CANCEL = 30761;
// ---- end of strings of the Find and Replace dialogs -------------------------------------

// ---- Strings of the build output pane ---------------------------------------------------
constexpr UINT IDS_OUTPUT_TITLE = 30770;
constexpr UINT IDS_BUILD_SUCCEEDED = 30771;
constexpr UINT IDS_ONE_ERROR = 30772;
constexpr UINT IDS_ERRORS = 30773;
constexpr UINT IDS_ONE_WARNING = 30774;
constexpr UINT IDS_WARNINGS = 30775;
constexpr UINT IDS_RUN_OUTPUT = 30776;
constexpr UINT IDS_RUN_NO_OUTPUT = 30777;
constexpr UINT IDS_OUTPUT_CUT = 30778;
constexpr UINT IDS_OUTPUT_LINE_CUT = 30779;
constexpr UINT IDS_OUTPUT_DROPPED = 30780;
// ---- end of strings of the build output pane ----------------------------------------------

// A tool dialog's Browse refuses a name that a script line cannot carry, and one that the tool
// would take for an option.
constexpr UINT IDP_TOOL_NAME_REFUSED = 30790;
constexpr UINT IDP_TOOL_NAME_OPTION = 30791;
// The Error dialog of a launch whose script's name is held by a file that is not ours to replace
// (%1 the file, %2 why).
constexpr UINT IDP_SCRIPT_IN_THE_WAY = 30792;
constexpr UINT IDS_SCRIPT_OTHER_OWNER = 30793;
constexpr UINT IDS_SCRIPT_FOLDER = 30794;

// ---- Strings of Build and Run --------------------------------------------------------------
constexpr UINT IDS_RUN_ROOT_MISMATCH = 30820;
constexpr UINT IDS_RUN_STOPPED = 30821;
constexpr UINT IDS_RUN_COMPILING = 30822;
constexpr UINT IDS_RUN_RUNNING = 30823;
constexpr UINT IDS_RUN_ENDED = 30824;
constexpr UINT IDP_RUN_OPTION_NAME = 30825;
constexpr UINT IDP_RUN_NO_MAIN = 30826;
constexpr UINT IDP_NO_JDK = 30827;
constexpr UINT IDP_NO_JDK_OFFER = 30828;
constexpr UINT IDP_NO_JDK_INSTALL = 30829;
constexpr UINT IDS_NO_JDK_NOTE = 30830;
constexpr UINT IDP_TOOL_RUNNING = 30831;
constexpr UINT IDP_CLOSE_WHILE_RUNNING = 30832;
constexpr UINT IDS_RUN_SETTINGS_JAR_FILTER = 30833;
constexpr UINT IDS_RUN_APPLET = 30834;
constexpr UINT IDS_WARM_COMPILER_FAILED = 30840;
// ---- end of strings of Build and Run ---------------------------------------------------------

// ---- What the program's desktop entry says of it (the installed and the per-user one) ----
constexpr UINT IDS_DESKTOP_GENERIC_NAME = 30795;
constexpr UINT IDS_DESKTOP_COMMENT = 30796;
constexpr UINT IDS_DESKTOP_CATEGORIES = 30797;
constexpr UINT IDS_DESKTOP_KEYWORDS = 30798;
// ---- end of strings of the desktop entry ---------------------------------------------------

// ---- What is said when a file of the user's could not be kept whole ----------------------
// A document opened while a backup of a killed save of it holds text that the file lacks.
constexpr UINT IDP_BACKUP_OFFER = 30800;
// A start after an instance that ended without saving: its unsaved documents, offered back.
constexpr UINT IDP_RECOVERY_OFFER = 30801;
// The desktop registration or the settings could not be written; the file stays as it was.
constexpr UINT IDS_REGISTRATION_FAILED = 30802;
constexpr UINT IDP_SETTINGS_NOT_SAVED = 30803;
constexpr UINT IDP_PROFILE_NOT_SAVED = 30804;
// ---- end of strings of files kept whole ------------------------------------------------------

// ---- A document's file changed or removed by another program -------------------------------
constexpr UINT IDP_FILE_CHANGED_RELOAD = 30810;
constexpr UINT IDP_FILE_GONE = 30811;
constexpr UINT IDP_FILE_CHANGED_SAVE = 30812;
// ---- end of strings of files changed on disk -------------------------------------------------
// ---- Strings of Find in Files ---------------------------------------------------------------
constexpr UINT IDS_FIF_SEARCHING = 30860;
constexpr UINT IDS_FIF_DONE = 30861;
constexpr UINT IDS_FIF_STOPPED = 30862;
constexpr UINT IDS_FIF_NO_FOLDER = 30863;
constexpr UINT IDS_FIF_BAD_REGEX = 30864;
constexpr UINT IDS_FIF_ONE_MATCH = 30865;
constexpr UINT IDS_FIF_MATCHES = 30866;
constexpr UINT IDS_FIF_SKIPPED = 30867;
constexpr UINT IDS_FIF_CHOOSE_FOLDER = 30868;
// The line and column pane's text, and the widest text it is sized for.
constexpr UINT IDS_POSITION_FORMAT = 30869;
constexpr UINT IDS_POSITION_WIDEST = 30870;
// After the name in the caption of a document window with unsaved changes.
constexpr UINT IDS_MODIFIED_MARK = 30871;
constexpr UINT IDS_FIF_ONE_FILE = 30872;
constexpr UINT IDS_FIF_FILES = 30873;
// ---- end of strings of Find in Files --------------------------------------------------------
