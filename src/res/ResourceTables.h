#pragma once
// The pieces that AfxGetResources() puts together. Each table lives in its own source file
// so that a change to one kind of resource touches one file only.

#include "platform/resources/ResourceTypes.h"

#include <span>

namespace OrvalisRes {

std::span<const StringRes> strings();
std::span<const MenuRes> menus();
std::span<const AccelTableRes> accelerators();
std::span<const ToolbarRes> toolbars();
std::span<const DialogRes> dialogs();
std::span<const ImageRes> icons();
std::span<const ImageRes> bitmaps();
const VersionRes& version();

} // namespace OrvalisRes
