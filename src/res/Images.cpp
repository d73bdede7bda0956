/*
 * Maps resource ids to image paths, in separate icon and bitmap tables.
 */
#include "res/ResourceTables.h"
#include "res/resource.h"

namespace {

// Paths into images.qrc (prefix "/res").
constexpr ImageRes kIcons[] = {
    {IDR_MAINFRAME, ":/res/mainframe.png"},
    {IDR_ORVALISTYPE, ":/res/document.png"},
};

// IDR_MAINFRAME names another picture here than among the icons.
constexpr ImageRes kBitmaps[] = {
    {IDR_MAINFRAME, ":/res/toolbar.png"},
    {IDB_LOGO, ":/res/logo.png"},
};

} // namespace

std::span<const ImageRes> OrvalisRes::icons()
{
    return kIcons;
}

std::span<const ImageRes> OrvalisRes::bitmaps()
{
    return kBitmaps;
}
