#include <gtest/gtest.h>

#include "graphics/banner.h"
#include "graphics_fixture.h"

namespace {

using graphics_test::GraphicsTest;
using graphics_test::pixel;
using pc::AdapterKind;

class Banner : public GraphicsTest, public ::testing::WithParamInterface<AdapterKind> {
protected:
    // Video start up to the banner's key wait, which a queued key ends.
    void show()
    {
        start(GetParam());
        graphics_test::queue_key(0x3920);
        corvane::start_video();
        ASSERT_EQ(graphics_test::keys_waiting(), 0);
    }
};

TEST_P(Banner, FramedBluePanelWithLogoAndText)
{
    show();
    // Frame: four white pixel rings around (170, 100)-(470, 300).
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixel(170 - i, 100 - i), 15);
        EXPECT_EQ(pixel(470 + i, 300 + i), 15);
        EXPECT_EQ(pixel(320, 100 - i), 15);
        EXPECT_EQ(pixel(170 - i, 200), 15);
        EXPECT_EQ(pixel(320, 300 + i), 15);
        EXPECT_EQ(pixel(470 + i, 200), 15);
    }
    EXPECT_EQ(pixel(166, 96), 0);
    EXPECT_EQ(pixel(474, 304), 0);
    // Blue inside, yellow logo strokes three pixels thick: the top of the C
    // (y 125) appears at rows 114-116.
    EXPECT_EQ(pixel(172, 102), 1);
    EXPECT_EQ(pixel(468, 298), 1);
    EXPECT_EQ(pixel(235, 113), 1);
    for (int y = 114; y <= 116; ++y)
        EXPECT_EQ(pixel(235, y), 14);
    EXPECT_EQ(pixel(235, 117), 1);
    // Every logo stroke lies in the panel's upper part.
    int yellow = 0;
    for (int y = 101; y < 300; ++y)
        for (int x = 171; x < 470; ++x)
            if (pixel(x, y) == 14) {
                ++yellow;
                ASSERT_TRUE(x >= 228 && x <= 402 && y >= 114 && y <= 141) << x << "," << y;
            }
    EXPECT_GT(yellow, 500);

    // Nine text lines at column 23 from row 140 / char_height + 1.
    int first_row = 140 / corvane::char_height + 1;
    EXPECT_EQ(first_row, GetParam() == AdapterKind::VGA ? 9 : 11);
    for (int line = 0; line < corvane::BANNER_TEXT_LINES; ++line) {
        std::string_view text = corvane::banner_text[static_cast<size_t>(line)];
        ASSERT_EQ(text.size(), 35u);
        for (int i = 0; i < 35; ++i)
            ASSERT_TRUE(graphics_test::cell_shows(23 + i, first_row + line, static_cast<uint8_t>(text[static_cast<size_t>(i)]),
                                                  10, 1));
    }
    EXPECT_EQ(corvane::banner_text[0], "        Graphics in CORVANE        ");
    EXPECT_EQ(corvane::banner_text[5], "          AND COMING SOON          ");
    EXPECT_EQ(corvane::banner_text[8], "     PRESS ANY KEY TO CONTINUE     ");
    for (uint8_t owner : corvane::owner_map)
        ASSERT_EQ(owner, 0);
}

// After the command shell with a graphics view open, the current owner is
// that view's: the lines find no cell of theirs and only the text remains.
TEST_P(Banner, AnotherOwnerLeavesOnlyTheText)
{
    start(GetParam());
    corvane::claim_owner_id(2);
    graphics_test::queue_key(0x3920);
    corvane::start_video();
    EXPECT_EQ(pixel(170, 100), 0);
    EXPECT_EQ(pixel(172, 102), 0);
    EXPECT_EQ(pixel(235, 115), 0);
    int first_row = 140 / corvane::char_height + 1;
    EXPECT_TRUE(graphics_test::cell_shows(23 + 8, first_row, 'G', 10, 1));
}

INSTANTIATE_TEST_SUITE_P(EgaAndVga, Banner, ::testing::Values(AdapterKind::VGA, AdapterKind::EGA));

TEST_F(GraphicsTest, BannerLinesTakeThirtyFiveCharacters)
{
    enter_graphics();
    graphics_test::fill_screen(4);
    corvane::write_banner_line(2, 3, "short");
    EXPECT_TRUE(graphics_test::cell_shows(2, 3, 's', 10, 1));
    EXPECT_TRUE(graphics_test::cell_shows(36, 3, ' ', 10, 1));
    EXPECT_EQ(pixel(37 * 8, 3 * 16), 4);
    corvane::write_banner_line(0, 4, "0123456789012345678901234567890123456789");
    EXPECT_TRUE(graphics_test::cell_shows(34, 4, '4', 10, 1));
    EXPECT_EQ(pixel(35 * 8, 4 * 16), 4);
}

} // namespace
