// The ROM fonts: built from the console fonts at build time, in code page
// 437 order, and placed in the ROM where the BIOS's pointers lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/pc.h"
#include "platform/rom_fonts.h"

namespace {

constexpr int HEIGHTS[] = {8, 14, 16};

std::vector<uint8_t> glyph_of(int height, uint8_t c)
{
    const pc::RomFont& font = pc::rom_font(height);
    return {font.glyph(c), font.glyph(c) + height};
}

uint8_t reversed(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i))
            r = static_cast<uint8_t>(r | (0x80 >> i));
    return r;
}

TEST(RomFonts, BoxDrawingGlyphsJoinAcrossCells)
{
    // Wrongly sized or shifted glyphs break these first: vertical strokes run
    // through every line, blocks fill every line.
    for (int h : HEIGHTS) {
        SCOPED_TRACE(h);
        EXPECT_EQ(pc::rom_font(h).height, h);
        for (uint8_t line : glyph_of(h, 0xDB))
            EXPECT_EQ(line, 0xFF);
        for (uint8_t line : glyph_of(h, 0x20))
            EXPECT_EQ(line, 0x00);
        auto bar = glyph_of(h, 0xB3);
        EXPECT_NE(bar[0], 0);
        for (uint8_t line : bar)
            EXPECT_EQ(line, bar[0]) << "0xB3 is one vertical line";
        auto cross = glyph_of(h, 0xC5);
        EXPECT_EQ(cross.front() & bar[0], bar[0]);
        EXPECT_EQ(cross.back() & bar[0], bar[0]);
        auto dash = glyph_of(h, 0xC4);
        EXPECT_EQ(std::count(dash.begin(), dash.end(), 0xFF), std::count_if(dash.begin(), dash.end(), [](uint8_t b) { return b != 0; }));
        auto lower = glyph_of(h, 0xDC);
        EXPECT_EQ(lower.front(), 0x00);
        EXPECT_EQ(lower.back(), 0xFF);
    }
}

TEST(RomFonts, EveryGlyphIsDistinctButTheBlanks)
{
    for (int h : HEIGHTS) {
        std::set<std::vector<uint8_t>> seen;
        int blanks = 0;
        for (int c = 0; c < 256; ++c) {
            auto g = glyph_of(h, static_cast<uint8_t>(c));
            if (std::all_of(g.begin(), g.end(), [](uint8_t b) { return b == 0; }))
                ++blanks;
            else
                EXPECT_TRUE(seen.insert(g).second) << "font " << h << " repeats glyph " << std::hex << c;
        }
        EXPECT_EQ(blanks, 3) << "0x00, 0x20 and 0xFF";
    }
}

TEST(RomFonts, CodePage437InThePlacesWhere865Differs)
{
    for (int h : HEIGHTS) {
        SCOPED_TRACE(h);
        // 0x9B is the cent sign: its stroke shows above and below the c.
        auto cent = glyph_of(h, 0x9B);
        auto first = std::find_if(cent.begin(), cent.end(), [](uint8_t b) { return b != 0; });
        auto last = std::find_if(cent.rbegin(), cent.rend(), [](uint8_t b) { return b != 0; });
        EXPECT_EQ(*first, 0x18);
        EXPECT_EQ(*last, 0x18);
        // 0x9D is the yen sign, symmetric left to right (a slashed O is not).
        for (uint8_t line : glyph_of(h, 0x9D))
            EXPECT_EQ(reversed(line), line);
        // 0xAF is the right guillemet, the mirror image of 0xAE.
        auto left = glyph_of(h, 0xAE), right = glyph_of(h, 0xAF);
        bool mirror8 = true, mirror7 = true;
        for (int i = 0; i < h; ++i) {
            mirror8 = mirror8 && reversed(left[size_t(i)]) == right[size_t(i)];
            mirror7 = mirror7 && static_cast<uint8_t>(reversed(left[size_t(i)]) << 1) == right[size_t(i)];
        }
        EXPECT_TRUE(mirror8 || mirror7);
    }
}

TEST(RomFonts, LiveInTheRomWhereTheVectorsPoint)
{
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    pc::Machine machine(config);
    for (int h : HEIGHTS) {
        const pc::RomFont& font = pc::rom_font(h);
        EXPECT_GE(font.rom_offset, 0x6000);
        for (int i = 0; i < 256 * h; ++i)
            ASSERT_EQ(pc::peek8(pc::linear(pc::ROM_SEGMENT, static_cast<uint16_t>(font.rom_offset + i))), font.glyphs[i])
                << "font " << h << " byte " << i;
    }
    // Vector 0x1F holds the upper half of the 8 x 8 font: characters 0x80-0xFF.
    pc::FarPtr high = pc::get_vector(0x1F);
    EXPECT_EQ(pc::peek8(high.linear() + 8 * 0x5B), pc::rom_font(8).glyph(0xDB)[0]);
    EXPECT_EQ(pc::peek8(high.linear() + 8 * 0x33 + 3), pc::rom_font(8).glyph(0xB3)[3]);
}

} // namespace
