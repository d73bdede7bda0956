#pragma once
// The shapes of the program's resource tables. The tables themselves live in src/res;
// the framework only knows how to read them.

#include <cstdint>
#include <span>

using UINT = unsigned int;

struct StringRes {
    UINT id;
    const char* text;
};

struct MenuItemRes {
    enum Kind : uint8_t { Command, Separator, Greyed };
    Kind kind;
    const char* text; // "&" marks the access key, "\t" separates the key shown at the right
    UINT id;
};

struct PopupRes {
    const char* title;
    std::span<const MenuItemRes> items;
};

struct MenuRes {
    UINT id;
    std::span<const PopupRes> popups;
};

// Accelerator flag bits, as stored in the tables.
constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FNOINVERT = 0x02;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;
constexpr uint8_t FLASTENTRY = 0x80;

struct AccelRes {
    uint8_t flags;
    uint16_t key; // virtual-key code
    UINT cmd;
};

struct AccelTableRes {
    UINT id;
    std::span<const AccelRes> entries;
};

struct ToolbarRes {
    UINT id;
    int buttonWidth;
    int buttonHeight;
    std::span<const UINT> buttons; // in slot order; 0 is a separator
};

enum class DlgCtl : uint8_t {
    PushButton,
    DefPushButton,
    AutoCheckBox,
    Edit,
    LText,
    CText,
    GroupBox,
    Bitmap,
};

// Control styles that the dialogs use.
enum DlgStyle : uint32_t {
    DS_TABSTOP = 1u << 0,
    DS_GROUP = 1u << 1,
    DS_READONLY = 1u << 2,
    DS_MULTILINE = 1u << 3,
    DS_HIDDEN = 1u << 4,
    DS_AUTOHSCROLL = 1u << 5,
    DS_HSCROLL = 1u << 6,
    DS_VSCROLL = 1u << 7,
    DS_NOPREFIX = 1u << 8,
    DS_BORDER = 1u << 9,
    DS_AUTOVSCROLL = 1u << 10,
    DS_WANTRETURN = 1u << 11,
};

struct DlgItemRes {
    DlgCtl kind;
    UINT id; // 0 for controls without an id
    const char* text;
    int x, y, cx, cy; // dialog units
    uint32_t style;
    UINT image = 0; // bitmap resource of a static bitmap
};

struct DialogRes {
    UINT id;
    const char* caption;
    int cx, cy; // dialog units
    const char* face;
    int points;
    std::span<const DlgItemRes> items;
};

struct ImageRes {
    UINT id;
    const char* path; // Qt resource path
};

struct VersionEntryRes {
    const char* key;
    const char* value;
};

struct VersionRes {
    uint16_t fileVersion[4];
    uint16_t productVersion[4];
    uint32_t flagsMask;
    uint32_t flags;
    uint32_t os;
    uint32_t fileType;
    uint16_t language;
    uint16_t codePage;
    std::span<const VersionEntryRes> entries;
};

struct ResourceSet {
    std::span<const StringRes> strings; // sorted by id
    std::span<const MenuRes> menus;
    std::span<const AccelTableRes> accelerators;
    std::span<const ToolbarRes> toolbars;
    std::span<const DialogRes> dialogs;
    std::span<const ImageRes> icons;
    std::span<const ImageRes> bitmaps;
    const VersionRes* version;
};

// Provided by the program's resource module (src/res).
const ResourceSet& AfxGetResources();
