// Filling rows of cells (a DrawBuffer, or any array of cells) from
// characters and strings, with the rule that a 0 attribute or character
// leaves that half of each cell as it was; and the "~" highlight toggle.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/draw_buffer.h"

namespace corvane {

// Count cells from consecutive bytes; attribute 0 replaces only characters.
void move_bytes_to_cells(uint16_t* dest, const void* src, uint8_t attr, uint16_t count);

// Count cells of one character and attribute. Character 0 sets only the
// attributes (even attribute 0); attribute 0 sets only the characters.
void fill_cells(uint16_t* dest, uint8_t ch, uint8_t attr, uint16_t count);

// One cell per character, with the attribute rule of move_bytes_to_cells.
void move_text_to_cells(uint16_t* dest, std::string_view text, uint8_t attr);

// Low byte of `attrs` is the normal attribute, high byte the highlight;
// every "~" switches between them and takes no cell.
void move_marked_text_to_cells(uint16_t* dest, std::string_view text, uint16_t attrs);

// The cells move_marked_text_to_cells writes: the length less the tildes.
uint16_t marked_text_length(std::string_view text);

// The hot key a marked text names: the character after the first "~",
// upper-cased; 0 when the text holds no "~" or ends with it.
char hot_key_of(std::string_view text);

// The same into a draw buffer from cell `at` on, cut at the buffer's end;
// a position or count outside the buffer writes only what lies inside.
void move_bytes_to_cells(DrawBuffer& buffer, int at, const void* src, uint8_t attr, int count);
void fill_cells(DrawBuffer& buffer, int at, uint8_t ch, uint8_t attr, int count);
void move_text_to_cells(DrawBuffer& buffer, int at, std::string_view text, uint8_t attr);
void move_marked_text_to_cells(DrawBuffer& buffer, int at, std::string_view text, uint16_t attrs);

} // namespace corvane
