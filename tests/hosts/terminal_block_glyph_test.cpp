#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/block_glyph.h"

namespace hosts {
namespace {

constexpr uint32_t PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// An 8 × 14 cell drawn from a picture of characters: '.' is colour 1 (the
// background), '#' colour 14, '+' colour 15 (near yellow), '-' colour 8.
BlockGlyph glyph_of(const std::vector<std::string>& rows, BlockSet set = BlockSet::SEXTANTS)
{
    std::vector<uint8_t> pixels;
    for (const std::string& r : rows)
        for (char c : r)
            pixels.push_back(c == '#' ? 14 : c == '+' ? 15 : c == '-' ? 8 : 1);
    return block_glyph(pixels.data(), int(rows[0].size()), int(rows.size()), int(rows[0].size()), PALETTE, set);
}

// An 8 × 14 cell in thirds of 5, 5 and 4 rows, as the sextants cut it.
std::vector<std::string> thirds(const char* top, const char* middle, const char* bottom)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 14; ++i)
        rows.push_back(i < 5 ? top : i < 10 ? middle : bottom);
    return rows;
}

std::vector<std::string> cell(const char* top, const char* bottom)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back(top);
    for (int i = 0; i < 7; ++i)
        rows.push_back(bottom);
    return rows;
}

TEST(BlockGlyph, QuadrantsFollowWhereTheForegroundIs)
{
    struct Case {
        const char* top;
        const char* bottom;
        char32_t expected;
    };
    const Case cases[] = {
        {"####....", "........", U'\u2598'}, {"....####", "........", U'\u259D'},
        {"########", "........", U'\u2580'}, {"........", "########", U'\u2584'},
        {"####....", "####....", U'\u258C'}, {"....####", "....####", U'\u2590'},
        {"####....", "....####", U'\u259A'}, {"....####", "####....", U'\u259E'},
        {"........", "...#####", U'\u2597'},
    };
    for (const Case& c : cases) {
        BlockGlyph g = glyph_of(cell(c.top, c.bottom));
        EXPECT_EQ(g.codepoint, c.expected) << c.top << " / " << c.bottom;
        // The colour with more pixels is the background.
        if (c.expected == U'\u2598' || c.expected == U'\u259D' || c.expected == U'\u2597') {
            EXPECT_EQ(g.fg, 14);
            EXPECT_EQ(g.bg, 1);
        }
    }
}

TEST(BlockGlyph, TheLargerColourIsTheBackground)
{
    // Three quadrants of yellow read as one quadrant of blue on yellow.
    BlockGlyph g = glyph_of(cell("########", "####...."));
    EXPECT_EQ(g, (BlockGlyph{U'\u2597', 1, 14}));
}

TEST(BlockGlyph, UniformCellIsASpaceInItsColour)
{
    BlockGlyph g = glyph_of(cell("........", "........"));
    EXPECT_EQ(g, (BlockGlyph{U' ', 1, 1}));
}

TEST(BlockGlyph, ThinLinesStayVisible)
{
    // A one-pixel line across the top half and one down the left half.
    std::vector<std::string> across(14, "........");
    across[3] = "########";
    EXPECT_EQ(glyph_of(across).codepoint, U'\U0001FB02') << "the top third";
    EXPECT_EQ(glyph_of(across, BlockSet::QUADRANTS).codepoint, U'\u2580');
    std::vector<std::string> down(14, "........");
    for (auto& r : down)
        r[1] = '#';
    EXPECT_EQ(glyph_of(down).codepoint, U'\u258C');
    // A diagonal from the top left to the bottom right.
    std::vector<std::string> diagonal(14, "........");
    for (int y = 0; y < 14; ++y)
        diagonal[size_t(y)][size_t(y * 8 / 14)] = '#';
    EXPECT_EQ(glyph_of(diagonal).codepoint, U'\u259A');
}

TEST(BlockGlyph, ShapesInThreeRowsBecomeSextants)
{
    struct Case {
        const char* top;
        const char* middle;
        const char* bottom;
        char32_t sextant;   // with the sextants
        char32_t quadrant;  // with block elements only
    };
    const Case cases[] = {
        {"########", "........", "........", U'\U0001FB02', U'\u2580'},
        {"........", "########", "........", U'\U0001FB0B', U'\u2588'},  // across both halves: shown whole
        {"........", "........", "########", U'\U0001FB2D', U'\u2584'},
        {"####....", "####....", "........", U'\U0001FB04', U'\u2598'},
        {"....####", "####....", "####....", U'\U0001FB14', U'\u259E'},
        {"####....", "........", "########", U'\U0001FB2E', U'\u2599'},
        // What quadrants show exactly stays a block element.
        {"####....", "####....", "####....", U'\u258C', U'\u258C'},
        {"....####", "....####", "....####", U'\u2590', U'\u2590'},
    };
    for (const Case& c : cases) {
        std::vector<std::string> cell = thirds(c.top, c.middle, c.bottom);
        EXPECT_EQ(glyph_of(cell).codepoint, c.sextant) << c.top << " / " << c.middle << " / " << c.bottom;
        EXPECT_EQ(glyph_of(cell, BlockSet::QUADRANTS).codepoint, c.quadrant)
            << c.top << " / " << c.middle << " / " << c.bottom;
    }
    EXPECT_EQ(block_set_for("linux"), BlockSet::QUADRANTS);
    EXPECT_EQ(block_set_for("xterm-256color"), BlockSet::SEXTANTS);
    EXPECT_EQ(block_set_for("tmux-256color"), BlockSet::SEXTANTS);
}

TEST(BlockGlyph, EvenMixturesBecomeShades)
{
    std::vector<std::string> checker;
    for (int y = 0; y < 14; ++y)
        checker.push_back(y % 2 ? "#.#.#.#." : ".#.#.#.#");
    EXPECT_EQ(glyph_of(checker).codepoint, U'\u2592');
    std::vector<std::string> sparse;
    for (int y = 0; y < 14; ++y)
        sparse.push_back(y % 2 ? "#...#..." : "..#...#.");
    EXPECT_EQ(glyph_of(sparse).codepoint, U'\u2591');
}

TEST(BlockGlyph, ThirdColourJoinsTheNearerOfTheTwo)
{
    // White (+) is nearer yellow (#) than blue, so it counts as foreground;
    // dark grey (-) is nearer the blue background.
    BlockGlyph g = glyph_of(cell("####++++", "--......"));
    EXPECT_EQ(g.codepoint, U'\u2580');
    EXPECT_EQ(g.fg, 14);
    EXPECT_EQ(g.bg, 1);
}

} // namespace
} // namespace hosts
