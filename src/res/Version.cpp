/*
 * Describes the program's version twice over, as numbers and as named texts, in one constant
 * record that AfxGetResources() takes by address.
 */
#include "res/ResourceTables.h"

namespace {

constexpr VersionEntryRes kEntries[] = {
    {"Comments", "This version is made for use specifically with JDK1.1.6."},
    {"CompanyName", "Created by Wendmark"},
    {"FileDescription", "Orvalis"},
    {"FileVersion", "1, 0, 0, 1"},
    {"InternalName", "Orvalis"},
    {"OriginalFilename", "Orvalis.EXE"},
    {"ProductName", "Orvalis Application"},
    {"ProductVersion", "2, 0, 2, 0"},
};

// Marks the low six bits as the meaningful ones; with flags at 0, none of them is set.
constexpr uint32_t VS_FFI_FILEFLAGSMASK = 0x3F;
constexpr uint32_t VOS__WINDOWS32 = 0x4;
constexpr uint32_t VFT_APP = 0x1;

// Both versions are repeated as text in kEntries, so change them together.
constexpr VersionRes kVersion{
    .fileVersion = {1, 0, 0, 1},
    .productVersion = {2, 0, 2, 0},
    .flagsMask = VS_FFI_FILEFLAGSMASK,
    .flags = 0,
    .os = VOS__WINDOWS32,
    .fileType = VFT_APP,
    .language = 0x0409, // US English
    .codePage = 0x04B0, // Unicode
    .entries = kEntries,
};

} // namespace

const VersionRes& OrvalisRes::version()
{
    return kVersion;
}
