// Message boxes: a small modal dialog on the desktop with a formatted text
// and up to four answer buttons, the program's one way of telling the user
// about an error or asking a question.
#pragma once

#include <cstdint>
#include <string_view>

#include "views/geometry.h"

namespace corvane {

// The low two bits choose the title.
inline constexpr uint16_t BOX_WARNING = 0x0000;
inline constexpr uint16_t BOX_ERROR = 0x0001;
inline constexpr uint16_t BOX_INFORMATION = 0x0002;
inline constexpr uint16_t BOX_CONFIRMATION = 0x0003;
// Bits 8-11 choose the buttons, placed left to right in this order.
inline constexpr uint16_t BOX_YES_BUTTON = 0x0100;
inline constexpr uint16_t BOX_NO_BUTTON = 0x0200;
inline constexpr uint16_t BOX_OK_BUTTON = 0x0400;
inline constexpr uint16_t BOX_CANCEL_BUTTON = 0x0800;

// The size of the box that message_box centres on the desktop.
inline constexpr int MESSAGE_BOX_WIDTH = 40;
inline constexpr int MESSAGE_BOX_HEIGHT = 9;

// `text` is a format over the parameter record `params` (absent when the
// text has no conversions). The answer is the command of the pressed
// button, or CMD_CANCEL after Esc or the close icon.
uint16_t message_box(std::string_view text, const void* params, uint16_t options);
// The same in the given bounds, in desktop coordinates.
uint16_t message_box_rect(const Rect& bounds, std::string_view text, const void* params, uint16_t options);

} // namespace corvane
