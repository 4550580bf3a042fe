// The history store: what the user typed into input lines, remembered per
// channel, newest first, in one block shared by every channel. A repeated
// string moves to the front; a full block drops the oldest strings first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// The block's size in bytes; takes effect at the next start_history.
extern uint16_t history_size;
// The block in the heap, null outside start_history .. stop_history.
extern uint8_t* history_block;
// Offset just past the last used byte of the block.
extern uint16_t history_used;

// Record layout: a 0 marker, the channel id, the length, the characters.
inline constexpr uint16_t HISTORY_RECORD_OVERHEAD = 3;

void start_history();
void stop_history();
void clear_history();

// Nothing is stored for an empty text, for channel 0, for a text holding
// the character 0, or for one whose record could never fit in the block;
// texts longer than a string of the system are cut to 255 characters.
void add_history_entry(uint8_t channel, std::string_view text);

uint16_t history_entry_count(uint8_t channel);
// Index 0 is the channel's newest string; "" past the channel's last one.
std::string history_entry(uint8_t channel, uint16_t index);

} // namespace corvane
