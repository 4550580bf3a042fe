// Planar memory into pixels: video memory built from known pixel colours
// comes back as those colours' RGB values, through the wide conversion and
// the portable one, for row lengths that do and do not fill its steps; and
// the glyph rows of text cells in their two colours.
#include <gtest/gtest.h>

#include <vector>

#include "platform/planar_pixels.h"

namespace {

// A colour for every pixel that walks through all sixteen indexes and
// differs between neighbours and between addresses.
uint8_t colour_of(int pixel)
{
    return static_cast<uint8_t>((pixel * 7 + pixel / 16) & 0x0F);
}

// Memory whose pixel x has colour_of(x): bit 7 - x % 8 of plane p at
// address x / 8 is bit p of the colour.
std::vector<pc::PlaneBytes> memory_of(int bytes)
{
    std::vector<pc::PlaneBytes> memory(static_cast<size_t>(bytes));
    for (int x = 0; x < bytes * 8; ++x)
        for (int p = 0; p < 4; ++p)
            if (colour_of(x) & (1 << p))
                memory[static_cast<size_t>(x / 8)] |= pc::PlaneBytes(0x80 >> (x % 8)) << (8 * p);
    return memory;
}

pc::PixelPalette palette()
{
    std::array<uint32_t, 16> rgb{};
    for (uint32_t i = 0; i < 16; ++i)
        rgb[i] = 0x102030u * i ^ 0x0A0B0Cu * (15 - i);
    pc::PixelPalette p;
    p.set(rgb);
    return p;
}

TEST(PlanarPixels, EveryPixelTakesItsColourInBothConversions)
{
    const pc::PixelPalette pal = palette();
    struct Case {
        int bytes;
        uint8_t enable;
    };
    const Case cases[] = {{80, 0x0F}, {80, 0x05}, {37, 0x0F}, {3, 0x0F}, {4, 0x0A}, {1, 0x08}};
    for (const Case& c : cases) {
        std::vector<pc::PlaneBytes> memory = memory_of(c.bytes);
        const size_t pixels = size_t(c.bytes) * 8;
        constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
        std::vector<uint32_t> wide(pixels + 8, UNTOUCHED), portable(pixels + 8, UNTOUCHED);
        pc::planar_to_xrgb(memory.data(), c.bytes, wide.data(), pal, c.enable);
        pc::planar_to_xrgb_portable(memory.data(), c.bytes, portable.data(), pal, c.enable);
        for (size_t x = 0; x < pixels; ++x) {
            uint32_t expected = pal.rgb[colour_of(int(x)) & c.enable];
            ASSERT_EQ(wide[x], expected) << c.bytes << " bytes, enable " << int(c.enable) << ", pixel " << x;
            ASSERT_EQ(portable[x], expected) << c.bytes << " bytes, enable " << int(c.enable) << ", pixel " << x;
        }
        EXPECT_EQ(wide[pixels], UNTOUCHED) << "nothing is written past the row";
        EXPECT_EQ(portable[pixels], UNTOUCHED);
    }
}

// A text scan line: each lit glyph bit in the cell's foreground, the rest
// in its background, the leftmost pixel from bit 7.
TEST(PlanarPixels, GlyphBitsTakeTheirCellsColours)
{
    const uint8_t bits[] = {0x00, 0xFF, 0x81, 0x3C, 0x01};
    const uint32_t fg[] = {0x111111, 0xAA0000, 0x00AA00, 0x0000AA, 0xFFFFFF};
    const uint32_t bg[] = {0x222222, 0x000001, 0x555555, 0xAAAAAA, 0x000000};
    const std::vector<std::vector<char>> expected = {
        {'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b'}, {'f', 'f', 'f', 'f', 'f', 'f', 'f', 'f'},
        {'f', 'b', 'b', 'b', 'b', 'b', 'b', 'f'}, {'b', 'b', 'f', 'f', 'f', 'f', 'b', 'b'},
        {'b', 'b', 'b', 'b', 'b', 'b', 'b', 'f'}};
    constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
    std::vector<uint32_t> wide(5 * 8 + 1, UNTOUCHED), portable(5 * 8 + 1, UNTOUCHED);
    pc::glyph_bits_to_xrgb(bits, fg, bg, 5, wide.data());
    pc::glyph_bits_to_xrgb_portable(bits, fg, bg, 5, portable.data());
    for (size_t c = 0; c < 5; ++c) {
        for (size_t x = 0; x < 8; ++x) {
            uint32_t want = expected[c][x] == 'f' ? fg[c] : bg[c];
            EXPECT_EQ(wide[c * 8 + x], want) << "cell " << c << " pixel " << x;
            EXPECT_EQ(portable[c * 8 + x], want) << "cell " << c << " pixel " << x;
        }
    }
    EXPECT_EQ(wide[40], UNTOUCHED);
    EXPECT_EQ(portable[40], UNTOUCHED);
}

} // namespace
