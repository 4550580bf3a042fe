/*
 * Checks the arithmetic beneath owned drawing: handing out owner ids, converting between pixels,
 * cells and logical coordinates, looking up the owner of a pixel, and clipping segments to a
 * rectangle. The id and clipping tests run without a machine, while the coordinate and map tests
 * call enter_graphics first, because their results depend on the mode's height and cell size.
 * Owner ids live in global state that outlasts a test, so each id test begins with
 * clear_owner_ids.
 */
#include <gtest/gtest.h>

#include "graphics/coordinates.h"
#include "graphics/line_clip.h"
#include "graphics_fixture.h"

namespace {

using corvane::PlotPoint;
using corvane::PlotRect;
using graphics_test::GraphicsTest;
using pc::AdapterKind;

TEST(OwnerIds, FirstFreeIdFromOneUp)
{
    corvane::clear_owner_ids();
    uint8_t first = corvane::alloc_owner_id();
    EXPECT_EQ(first, 1);
    corvane::claim_owner_id(first);
    uint8_t second = corvane::alloc_owner_id();
    EXPECT_EQ(second, 2);
    corvane::claim_owner_id(second);
    EXPECT_EQ(corvane::current_owner, 2);
    corvane::release_owner_id(first);
    EXPECT_EQ(corvane::current_owner, 2) << "releasing keeps the current owner";
    // The lowest free id comes back, so the released 1 is found again although 2 is still claimed.
    EXPECT_EQ(corvane::alloc_owner_id(), 1);
    EXPECT_EQ(corvane::alloc_owner_id(), 1) << "allocating marks nothing";
}

TEST(OwnerIds, SearchStopsAt254AndHandsOutNoIdInUse)
{
    corvane::clear_owner_ids();
    // Claiming 1 to 253 leaves 254 as the one id still to be found.
    for (int id = 1; id <= 253; ++id)
        corvane::claim_owner_id(static_cast<uint8_t>(id));
    EXPECT_EQ(corvane::alloc_owner_id(), 254);
    corvane::claim_owner_id(254);
    EXPECT_EQ(corvane::alloc_owner_id(), corvane::NO_OWNER_ID) << "every id is taken";
    EXPECT_EQ(corvane::NO_OWNER_ID, 0);
    corvane::release_owner_id(100);
    EXPECT_EQ(corvane::alloc_owner_id(), 100);
    corvane::clear_owner_ids();
    EXPECT_EQ(corvane::current_owner, 1);
    EXPECT_EQ(corvane::alloc_owner_id(), 1);
}

class Coordinates : public GraphicsTest, public ::testing::WithParamInterface<AdapterKind> {};

TEST_P(Coordinates, LogicalSpaceCoversTheScreen)
{
    enter_graphics(GetParam());
    int16_t height = GetParam() == AdapterKind::VGA ? 480 : 350;
    // The logical corner maps one past the last pixel: 10000 * 640 / 10000 = 640, while the last
    // column is 639.
    EXPECT_EQ(corvane::to_pixels({10000, 7500}), (PlotPoint{640, height}));
    EXPECT_EQ(corvane::to_pixels({5000, 3750}), (PlotPoint{320, static_cast<int16_t>(height / 2)}));
    EXPECT_EQ(corvane::to_pixels({0, 0}), (PlotPoint{0, 0}));
    // Truncation toward zero on both sides of the origin.
    EXPECT_EQ(corvane::to_pixels({-9999, 7499}).x, -639);
    EXPECT_EQ(corvane::to_logical({640, height}), (PlotPoint{10000, 7500}));
    // 10000 / 640 is 15.625, cut to 15, so a trip to logical units and back can lose a pixel.
    EXPECT_EQ(corvane::to_logical({1, 1}).x, 15);
    // Cells (10, 5)-(20, 10) are pixels (80, 5h)-(160, 10h).
    PlotRect r = corvane::cell_rect_to_logical({{10, 5}, {20, 10}});
    EXPECT_EQ(r.a, corvane::to_logical({80, static_cast<int16_t>(5 * corvane::char_height)}));
    EXPECT_EQ(r.b, corvane::to_logical({160, static_cast<int16_t>(10 * corvane::char_height)}));
    EXPECT_EQ(r.a.x, 1250);
    EXPECT_EQ(r.b.x, 2500);
}

INSTANTIATE_TEST_SUITE_P(EgaAndVga, Coordinates, ::testing::Values(AdapterKind::VGA, AdapterKind::EGA));

TEST_F(GraphicsTest, OwnerAtPixelFollowsTheCellGrid)
{
    enter_graphics();
    corvane::owner_map.fill(0);
    // The map has 80 entries a row, and with 16-line cells this entry covers pixels (320, 240) to
    // (327, 255); the lookups below probe its corners and the first pixel beyond each edge.
    corvane::owner_map[15 * 80 + 40] = 9;
    EXPECT_EQ(corvane::owner_at_pixel(320, 240), 9);
    EXPECT_EQ(corvane::owner_at_pixel(327, 255), 9);
    EXPECT_EQ(corvane::owner_at_pixel(328, 255), 0);
    EXPECT_EQ(corvane::owner_at_pixel(320, 256), 0);
    EXPECT_EQ(corvane::owner_at_pixel(-5000, -5000), 0) << "outside the map is nobody's";
}

TEST(LineClip, OutcodesUseInclusiveEdges)
{
    PlotRect r{{10, 20}, {30, 40}};
    struct Case {
        int x, y;
        uint8_t code;
    };
    // The bits are 1 left, 2 above, 4 right and 8 below, and a corner region adds two of them: (9,
    // 19) gives 1 + 2 = 3.
    const Case cases[] = {{10, 20, 0}, {30, 40, 0}, {9, 25, 1}, {15, 19, 2}, {31, 25, 4}, {15, 41, 8},
                          {9, 19, 3},  {31, 41, 12}, {9, 41, 9}, {31, 19, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(corvane::outcode(c.x, c.y, r), c.code) << c.x << "," << c.y;
}

TEST(LineClip, CutsSegmentsToTheRectangle)
{
    PlotRect screen{{0, 0}, {639, 479}};
    struct Case {
        int16_t x1, y1, x2, y2;
        bool visible;
        int16_t cx1, cy1, cx2, cy2;  // as a set of two end points
    };
    // In the last case the left edge cuts at y = 400 + 100 * 200 / 300 = 466. Measured back from
    // (200, 600) along the line to (0, 466), the bottom cut is x = 200 - 200 * 121 / 134 = 20; the
    // uncut line would give 19.
    const Case cases[] = {
        {10, 10, 20, 20, true, 10, 10, 20, 20},
        {-100, 100, 700, 100, true, 0, 100, 639, 100},
        {100, -50, 100, 600, true, 100, 0, 100, 479},
        {-10, -10, 10, 10, true, 0, 0, 10, 10},
        {-10, -10, -1, 500, false, 0, 0, 0, 0},
        {700, 0, 800, 479, false, 0, 0, 0, 0},
        {-20, 490, 20, 520, false, 0, 0, 0, 0},
        {-32768, -32768, 32767, 32767, true, 0, 0, 479, 479},
        {-100, 450, 100, 700, false, 0, 0, 0, 0},  // passes outside the corner
        {-100, 400, 200, 600, true, 0, 466, 20, 479},  // the far end is cut from the near one's cut
    };
    for (const Case& c : cases) {
        int16_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        bool visible = corvane::clip_line(x1, y1, x2, y2, screen);
        ASSERT_EQ(visible, c.visible) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        if (!visible)
            continue;
        // Ordering the ends by x, then y, makes the comparison independent of which end clip_line
        // returns first.
        if (x1 > x2 || (x1 == x2 && y1 > y2)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        EXPECT_EQ((PlotRect{{x1, y1}, {x2, y2}}), (PlotRect{{c.cx1, c.cy1}, {c.cx2, c.cy2}}))
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

} // namespace
