#include "res/ResourceTables.h"
#include "res/resource.h"

namespace {

// Windows virtual-key codes; the builder maps them onto the keys of the platform.
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_OEM_PLUS = 0xBB;
constexpr uint16_t VK_OEM_MINUS = 0xBD;
constexpr uint16_t VK_OEM_2 = 0xBF; // the key of "/" on the US layout
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F5 = 0x74;
constexpr uint16_t VK_F6 = 0x75;
constexpr uint16_t VK_F7 = 0x76;
constexpr uint16_t VK_F9 = 0x78;

constexpr uint8_t kPlain = FVIRTKEY | FNOINVERT;
constexpr uint8_t kShift = kPlain | FSHIFT;
constexpr uint8_t kCtrl = kPlain | FCONTROL;
constexpr uint8_t kAlt = kPlain | FALT;

// In stored order; F9 and Shift+F9 are frame keys, and so in force in a document window too.
// FLASTENTRY on the final entry ends a table for readers that walk it.
constexpr AccelRes kFrameKeys[] = {
    {kCtrl, 'C', ID_EDIT_COPY},
    {kCtrl, 'J', ID_BUILD},
    {kCtrl, 'N', ID_FILE_NEW},
    {kCtrl, 'O', ID_FILE_OPEN},
    {kCtrl, 'P', ID_FILE_PRINT},
    {kCtrl, 'S', ID_FILE_SAVE},
    {kCtrl, 'V', ID_EDIT_PASTE},
    {kAlt, VK_BACK, ID_EDIT_UNDO},
    {kShift, VK_DELETE, ID_EDIT_CUT},
    {kPlain, VK_F2, ID_JAVA_TESTAPPLET},
    {kPlain, VK_F4, ID_NEXT_MESSAGE},
    {kShift, VK_F4, ID_PREV_MESSAGE},
    {kPlain, VK_F5, ID_GO},
    {kPlain, VK_F6, ID_NEXT_PANE},
    {kShift, VK_F6, ID_PREV_PANE},
    {kPlain, VK_F7, ID_BUILD},
    {kPlain, VK_F9, ID_JAVA_BUILDRUN},
    {kShift, VK_F9, ID_JAVA_STOP},
    {kCtrl, VK_INSERT, ID_EDIT_COPY},
    {kShift, VK_INSERT, ID_EDIT_PASTE},
    {kCtrl, 'X', ID_EDIT_CUT},
    {kCtrl, 'Z', ID_EDIT_UNDO},
    // Find in Files needs no document window: it searches folders.
    {kCtrl | kShift | FLASTENTRY, 'F', ID_EDIT_FINDINFILES},
};

constexpr AccelRes kDocumentKeys[] = {
    {kCtrl, 'A', ID_EDIT_SELECT_ALL},
    {kCtrl, 'F', ID_EDIT_FIND},
    {kCtrl, 'G', ID_EDIT_GOTOLINE},
    {kCtrl, 'R', ID_EDIT_REPLACE},
    {kCtrl, 'Y', ID_EDIT_REDO},
    {kCtrl | kShift, 'Z', ID_EDIT_REDO},
    {kCtrl, VK_OEM_2, ID_EDIT_TOGGLECOMMENT},
    {kCtrl, 'D', ID_EDIT_DUPLICATELINE},
    {kCtrl | kShift, 'K', ID_EDIT_DELETELINE},
    {kAlt, VK_UP, ID_EDIT_MOVELINEUP},
    {kAlt, VK_DOWN, ID_EDIT_MOVELINEDOWN},
    {kCtrl, VK_SPACE, ID_EDIT_COMPLETEWORD},
    {kCtrl, VK_F2, ID_EDIT_TOGGLEBOOKMARK},
    {kAlt, VK_NEXT, ID_EDIT_NEXTBOOKMARK},
    {kAlt, VK_PRIOR, ID_EDIT_PREVBOOKMARK},
    {kCtrl, VK_OEM_PLUS, ID_VIEW_ZOOMIN},
    {kCtrl, VK_OEM_MINUS, ID_VIEW_ZOOMOUT},
    {kCtrl | FLASTENTRY, '0', ID_VIEW_ZOOMRESET},
};

constexpr AccelTableRes kTables[] = {
    {IDR_MAINFRAME, kFrameKeys},
    {IDR_ORVALISTYPE, kDocumentKeys},
};

} // namespace

std::span<const AccelTableRes> OrvalisRes::accelerators()
{
    return kTables;
}
