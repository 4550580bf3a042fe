/*
 * Ties each built-in glyph table to its height and ROM offset, looks fonts up by height and copies
 * the tables into the memory image.
 */
#include "platform/rom_fonts.h"

#include "platform/machine.h"
#include "platform/memory.h"

namespace pc {

namespace {
const RomFont FONT_8X16{16, ROM_FONT_DATA_8X16, ROM_FONT_8X16_OFFSET};
const RomFont FONT_8X14{14, ROM_FONT_DATA_8X14, ROM_FONT_8X14_OFFSET};
const RomFont FONT_8X8{8, ROM_FONT_DATA_8X8, ROM_FONT_8X8_OFFSET};
}

const RomFont& rom_font(int height)
{
    switch (height) {
    case 8:
        return FONT_8X8;
    case 14:
        return FONT_8X14;
    default:
        return FONT_8X16;
    }
}

void install_rom_fonts()
{
    // At 256 glyphs of 14 bytes, the 8 x 14 font runs from 0x7000 exactly to 0x7E00, where the 8 x
    // 8 font begins.
    for (const RomFont* font : {&FONT_8X16, &FONT_8X14, &FONT_8X8})
        copy_to_image(linear(ROM_SEGMENT, font->rom_offset), font->glyphs,
                      static_cast<size_t>(ROM_FONT_GLYPHS * font->height));
    poke8(linear(ROM_SEGMENT, ROM_FONT_EMPTY_TABLE_OFFSET), 0);
}

} // namespace pc
