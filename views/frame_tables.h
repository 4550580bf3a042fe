// The tables a window frame is drawn from: connection masks for each kind of
// row, the line characters those masks select, and the icons of the close,
// zoom and resize controls.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

// A mask is a set of connections; bit 0x10 picks the double-line set.
inline constexpr uint8_t FRAME_UP = 0x01;
inline constexpr uint8_t FRAME_RIGHT = 0x02;
inline constexpr uint8_t FRAME_DOWN = 0x04;
inline constexpr uint8_t FRAME_LEFT = 0x08;
inline constexpr uint8_t FRAME_DOUBLE = 0x10;

// Three masks (left end, middle, right end) per row kind: single-line top,
// middle and bottom rows, then the same with double lines.
inline constexpr std::array<uint8_t, 18> frame_masks = {
    0x06, 0x0A, 0x0C, 0x05, 0x00, 0x05, 0x03, 0x0A, 0x09,
    0x16, 0x1A, 0x1C, 0x15, 0x00, 0x15, 0x13, 0x1A, 0x19,
};

inline constexpr int FRAME_TOP_ROW = 0;
inline constexpr int FRAME_MIDDLE_ROW = 3;
inline constexpr int FRAME_BOTTOM_ROW = 6;
inline constexpr int FRAME_DOUBLE_SET = 9;

// The line character of every mask, code page 437.
inline constexpr std::array<uint8_t, 32> frame_chars = {
    0x20, 0x20, 0x20, 0xC0, 0x20, 0xB3, 0xDA, 0xC3, 0x20, 0xD9, 0xC4, 0xC1, 0xBF, 0xB4, 0xC2, 0xC5,
    0x20, 0x20, 0x20, 0xC8, 0x20, 0xBA, 0xC9, 0xC7, 0x20, 0xBC, 0xCD, 0xCF, 0xBB, 0xB6, 0xD1, 0x20,
};

// Icons: "~" switches from the line colour to the icon colour and back.
inline constexpr std::string_view FRAME_CLOSE_ICON = "[~\xFE~]";
inline constexpr std::string_view FRAME_ZOOM_ICON = "[~\x18~]";
inline constexpr std::string_view FRAME_UNZOOM_ICON = "[~\x12~]";
inline constexpr std::string_view FRAME_RESIZE_ICON = "~\xC4\xD9~";

} // namespace corvane
