// A row of cells as views build it before writing: character in the low
// byte, attribute in the high byte. 132 cells is the widest row a view writes.
#pragma once

#include <array>
#include <cstdint>

namespace corvane {

inline constexpr int MAX_VIEW_WIDTH = 132;
using DrawBuffer = std::array<uint16_t, MAX_VIEW_WIDTH>;

constexpr uint16_t make_cell(uint8_t ch, uint8_t attr) { return static_cast<uint16_t>(ch | (attr << 8)); }
constexpr uint8_t cell_char(uint16_t cell) { return static_cast<uint8_t>(cell); }
constexpr uint8_t cell_attr(uint16_t cell) { return static_cast<uint8_t>(cell >> 8); }

} // namespace corvane
