#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "core/draw_buffer.h"
#include "graphics/line_drawing.h"
#include "graphics_fixture.h"

namespace {

using graphics_test::GraphicsTest;
using graphics_test::pixel;
using Pixel = std::pair<int, int>;

// Every pixel of the given colour inside a window of the screen.
std::set<Pixel> pixels_of(uint8_t colour, int x0 = 0, int y0 = 0, int x1 = 639, int y1 = 479)
{
    std::set<Pixel> found;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (pixel(x, y) == colour)
                found.insert({x, y});
    return found;
}

// A screen of black owned cells, all belonging to the current owner.
class Lines : public GraphicsTest {
protected:
    void SetUp() override
    {
        enter_graphics();
        corvane::clear_owner_ids();
        corvane::claim_owner_id(corvane::alloc_owner_id());
        own_cells(0, 0, 80, 30, corvane::current_owner);
        corvane::mouse_pixel_position = {600, 460};
    }

    // Paints columns [c0, c1) of rows [r0, r1) as ownership cells of `id`,
    // or as plain grey cells when `id` is 0.
    static void own_cells(int c0, int r0, int c1, int r1, uint8_t id)
    {
        corvane::DrawBuffer row{};
        row.fill(id ? corvane::make_cell(id, 0xFF) : corvane::make_cell(' ', 0x70));
        for (int r = r0; r < r1; ++r)
            corvane::paint_cells(row.data(), static_cast<uint16_t>(c1 - c0), static_cast<uint16_t>(r * 160 + c0 * 2));
    }
};

TEST_F(Lines, HorizontalRunsCoverExactlyTheirPixels)
{
    const int spans[][2] = {{3, 5}, {8, 15}, {7, 8}, {0, 639}, {13, 130}, {16, 23}, {100, 100}};
    int y = 10;
    for (const auto& s : spans) {
        corvane::draw_line_pixels(static_cast<int16_t>(s[0]), static_cast<int16_t>(y), static_cast<int16_t>(s[1]),
                                  static_cast<int16_t>(y), 12);
        std::set<Pixel> expected;
        for (int x = s[0]; x <= s[1]; ++x)
            expected.insert({x, y});
        EXPECT_EQ(pixels_of(12, 0, y - 1, 639, y + 1), expected) << s[0] << "-" << s[1];
        y += 5;
    }
}

TEST_F(Lines, VerticalLinesCrossCellRows)
{
    corvane::draw_line_pixels(77, 470, 77, 5, 10);
    std::set<Pixel> expected;
    for (int y = 5; y <= 470; ++y)
        expected.insert({77, y});
    EXPECT_EQ(pixels_of(10), expected);
}

// A sloped line has one pixel per step of its major axis, both end points,
// and no pixel more than half a pixel from the ideal line.
TEST_F(Lines, SlopedLinesFollowTheIdealLine)
{
    const int segments[][4] = {{10, 10, 200, 50},  {10, 300, 630, 20}, {5, 5, 40, 470},
                               {600, 10, 590, 400}, {100, 100, 140, 140}, {0, 479, 639, 0}};
    for (const auto& s : segments) {
        graphics_test::fill_screen(0);
        corvane::draw_line_pixels(static_cast<int16_t>(s[0]), static_cast<int16_t>(s[1]), static_cast<int16_t>(s[2]),
                                  static_cast<int16_t>(s[3]), 14);
        std::set<Pixel> drawn = pixels_of(14);
        int dx = std::abs(s[2] - s[0]);
        int dy = std::abs(s[3] - s[1]);
        EXPECT_EQ(drawn.size(), static_cast<size_t>(std::max(dx, dy) + 1));
        EXPECT_TRUE(drawn.count({s[0], s[1]}) && drawn.count({s[2], s[3]}));
        for (const Pixel& p : drawn) {
            double t = dx >= dy ? double(p.first - s[0]) / (s[2] - s[0]) : double(p.second - s[1]) / (s[3] - s[1]);
            double ideal = dx >= dy ? s[1] + t * (s[3] - s[1]) : s[0] + t * (s[2] - s[0]);
            double got = dx >= dy ? p.second : p.first;
            ASSERT_LE(std::fabs(got - ideal), 0.5 + 1e-9) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
        }
    }
}

TEST_F(Lines, RightToLeftDrawsTheSamePixels)
{
    const int segments[][4] = {{20, 30, 300, 31}, {400, 20, 10, 300}, {50, 400, 51, 10}, {600, 5, 17, 5}, {9, 9, 9, 2}};
    for (const auto& s : segments) {
        graphics_test::fill_screen(0);
        corvane::draw_line_pixels(static_cast<int16_t>(s[0]), static_cast<int16_t>(s[1]), static_cast<int16_t>(s[2]),
                                  static_cast<int16_t>(s[3]), 11);
        auto forward = graphics_test::planes();
        graphics_test::fill_screen(0);
        corvane::draw_line_pixels(static_cast<int16_t>(s[2]), static_cast<int16_t>(s[3]), static_cast<int16_t>(s[0]),
                                  static_cast<int16_t>(s[1]), 11);
        EXPECT_TRUE(graphics_test::planes() == forward) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
    }
}

// A graphics view over cells (10, 5)-(30, 15), its right half covered by a
// dialog: the lines appear only in the uncovered cells, and in full once
// the dialog is gone and the view has painted its cells again.
TEST_F(Lines, OnlyTheOwnersCellsReceiveTheLine)
{
    auto draw = [] {
        corvane::draw_line_pixels(0, 160, 639, 160, 13);
        corvane::draw_line_pixels(0, 0, 639, 479, 13);
        corvane::draw_line_pixels(170, 479, 250, 0, 13);
    };
    auto in_cells = [](const Pixel& p, int c0, int r0, int c1, int r1) {
        return p.first / 8 >= c0 && p.first / 8 < c1 && p.second / 16 >= r0 && p.second / 16 < r1;
    };
    draw();
    std::set<Pixel> in_view, uncovered;
    for (const Pixel& p : pixels_of(13)) {
        if (!in_cells(p, 10, 5, 30, 15))
            continue;
        in_view.insert(p);
        if (!in_cells(p, 20, 8, 40, 13))
            uncovered.insert(p);
    }
    ASSERT_GT(in_view.size(), uncovered.size());
    ASSERT_GT(uncovered.size(), 100u);

    own_cells(0, 0, 80, 30, 0);
    own_cells(10, 5, 30, 15, corvane::current_owner);
    own_cells(20, 8, 40, 13, 0);
    draw();
    EXPECT_EQ(pixels_of(13), uncovered);

    own_cells(20, 8, 40, 13, 0);
    own_cells(10, 5, 30, 15, corvane::current_owner);
    draw();
    EXPECT_EQ(pixels_of(13), in_view);
}

TEST_F(Lines, PointerIsHiddenOnlyWhenTheLineCanTouchIt)
{
    corvane::mouse_pixel_position = {300, 200};
    counter_.hides = counter_.shows = 0;
    corvane::draw_line_pixels(-50, -40, -1, 900, 9);        // outside the screen
    corvane::draw_line_pixels(700, 10, 900, 400, 9);
    EXPECT_EQ(counter_.hides, 0);
    EXPECT_EQ(pixels_of(9).size(), 0u);

    corvane::draw_line_pixels(0, 100, 639, 100, 9);         // on the screen, far from the pointer
    EXPECT_EQ(counter_.hides, 0);

    corvane::draw_line_pixels(250, 210, 350, 210, 9);       // through the pointer's box
    EXPECT_EQ(counter_.hides, 1);
    EXPECT_EQ(counter_.shows, 1);
    corvane::draw_line_pixels(298, 198, 298, 198, 9);       // the box begins 3 pixels before the hot spot
    EXPECT_EQ(counter_.hides, 2);
    corvane::draw_line_pixels(250, 196, 350, 196, 9);       // just above the box
    EXPECT_EQ(counter_.hides, 2);

    // Where nobody owns the pointer's cells the line cannot appear there.
    own_cells(30, 10, 40, 16, 0);
    counter_.hides = counter_.shows = 0;
    corvane::draw_line_pixels(250, 210, 350, 210, 9);
    EXPECT_EQ(counter_.hides, 0);
    EXPECT_EQ(counter_.shows, 0);
    EXPECT_TRUE(pc::interrupts_enabled());
}

TEST_F(Lines, DrawFunctionCombinesWithTheOldPixels)
{
    graphics_test::fill_screen(5);
    corvane::draw_function = 3;  // XOR
    corvane::draw_line_pixels(10, 10, 100, 60, 3);
    EXPECT_EQ(pixel(10, 10), 5 ^ 3);
    corvane::draw_line_pixels(10, 10, 100, 60, 3);
    corvane::draw_function = 0;
    EXPECT_EQ(pixels_of(5).size(), 640u * 480u);
}

TEST_F(Lines, LogicalLinesMapToPixels)
{
    corvane::draw_line_logical(0, 3750, 10000, 3750, 6);
    EXPECT_EQ(pixels_of(6, 0, 240, 639, 240).size(), 640u);
    EXPECT_EQ(pixels_of(6).size(), 640u);
}

} // namespace
