// The default system error handler: a one-line message with the choice of
// retry or cancel on the bottom screen row, answered with Enter or Esc. It
// may run inside a DOS call, so it talks to the BIOS and the screen only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

// Indexed by error code; "%c" stands for the drive letter.
extern const std::array<std::string_view, 16> error_messages;

inline constexpr std::string_view ERROR_PROMPT = "~Enter~ Retry  ~Esc~ Cancel";
// The prompt line is this wide whatever the screen's width.
inline constexpr int ERROR_LINE_CELLS = 80;

// Shows the message of `code` for `drive` (0 is A:) and waits for the
// answer: 0 for Enter (retry), 1 for Esc (cancel). Keys typed before the
// line appeared do not count.
uint16_t default_error_prompt(uint16_t code, uint8_t drive);

} // namespace corvane
