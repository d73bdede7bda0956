#include "res/ResourceTables.h"
#include "res/resource.h"

namespace {

// One image per command in bitmap IDR_MAINFRAME, in this order; separators take no image.
constexpr UINT kMainSlots[] = {
    ID_FILE_NEW,  ID_FILE_OPEN, ID_FILE_SAVE,       ID_SEPARATOR,  ID_FONT,
    ID_SEPARATOR, ID_EDIT_CUT,  ID_EDIT_COPY,       ID_EDIT_PASTE, ID_SEPARATOR,
    ID_BUILD,     ID_GO,        ID_JAVA_TESTAPPLET,
};

constexpr ToolbarRes kToolbars[] = {
    {IDR_MAINFRAME, 16, 15, kMainSlots},
};

} // namespace

std::span<const ToolbarRes> OrvalisRes::toolbars()
{
    return kToolbars;
}
