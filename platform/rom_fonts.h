// The video BIOS's character fonts: 8 x 16, 8 x 14 and 8 x 8 glyphs in code
// page 437 order, built into the program from the system's console fonts and
// copied into the ROM segment where the BIOS's font pointers lead.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr int ROM_FONT_GLYPHS = 256;

// Offsets of the fonts in the ROM segment (0xF000), above the handler stubs.
inline constexpr uint16_t ROM_FONT_8X16_OFFSET = 0x6000;   // 4096 bytes
inline constexpr uint16_t ROM_FONT_8X14_OFFSET = 0x7000;   // 3584 bytes
inline constexpr uint16_t ROM_FONT_8X8_OFFSET = 0x7E00;    // 2048 bytes; its upper half is vector 0x1F's
inline constexpr uint16_t ROM_FONT_8X8_UPPER_OFFSET = 0x8200;
inline constexpr uint16_t ROM_FONT_EMPTY_TABLE_OFFSET = 0x8600;  // an empty alternate-glyph table

extern const uint8_t ROM_FONT_DATA_8X16[ROM_FONT_GLYPHS * 16];
extern const uint8_t ROM_FONT_DATA_8X14[ROM_FONT_GLYPHS * 14];
extern const uint8_t ROM_FONT_DATA_8X8[ROM_FONT_GLYPHS * 8];

struct RomFont {
    int height = 0;                  // scan lines (bytes) per glyph
    const uint8_t* glyphs = nullptr; // glyph c at glyphs + c * height, bit 7 leftmost
    uint16_t rom_offset = 0;         // where it lives in segment 0xF000

    const uint8_t* glyph(uint8_t c) const { return glyphs + c * height; }
};

// The font of `height` lines: 8, 14 or 16. Any other height gets the 8 x 16
// font, the one that fits every text cell.
const RomFont& rom_font(int height);

// Copies the three fonts into the ROM segment of the current machine.
void install_rom_fonts();

} // namespace pc
