// The start-up banner: a framed blue panel with the package's name drawn
// in block capitals by the line primitives, nine lines of text, and the
// wait for a key before the desktop appears.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

inline constexpr int BANNER_TEXT_WIDTH = 35;
inline constexpr int BANNER_TEXT_LINES = 9;
inline constexpr uint8_t BANNER_TEXT_ATTR = 0x1A;
inline constexpr int BANNER_LOGO_SEGMENTS = 28;

struct LogoSegment {
    int16_t x1, y1, x2, y2;
};

extern const std::array<std::string_view, BANNER_TEXT_LINES> banner_text;
extern const std::array<LogoSegment, BANNER_LOGO_SEGMENTS> banner_logo;

// Draws the banner and waits for one key (consumed). Lines appear only in
// cells of the current owner; video start fills the owner map with 1 first.
void show_banner();

// Paints the first 35 characters of `text` (padded with spaces) at cell
// (column, row) in light green on blue, straight to the screen.
void write_banner_line(int column, int row, std::string_view text);

} // namespace corvane
