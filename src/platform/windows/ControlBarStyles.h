#pragma once
// Style bits of control bars and windows, with the values the stored tables use.

#include <cstdint>

constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;

constexpr uint32_t CBRS_ALIGN_LEFT = 0x1000;
constexpr uint32_t CBRS_ALIGN_TOP = 0x2000;
constexpr uint32_t CBRS_ALIGN_RIGHT = 0x4000;
constexpr uint32_t CBRS_ALIGN_BOTTOM = 0x8000;
constexpr uint32_t CBRS_ALIGN_ANY = 0xF000;
constexpr uint32_t CBRS_BORDER_TOP = 0x0200;
constexpr uint32_t CBRS_BORDER_BOTTOM = 0x0800;
constexpr uint32_t CBRS_TOOLTIPS = 0x0010;
constexpr uint32_t CBRS_FLYBY = 0x0020;
constexpr uint32_t CBRS_SIZE_DYNAMIC = 0x0004;
constexpr uint32_t CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr uint32_t CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
