#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/sdl/picture_layout.h"
#include "hosts/sdl/pointer_overlay.h"

namespace hosts {
namespace {

TEST(SdlPictureLayout, FittedThePictureFillsTheLargestFourByThreeArea)
{
    struct Case {
        int window_w, window_h, frame_w, frame_h;
        PictureRect expected;
        int prescale_x, prescale_y;  // the whole-pixel image the target is smoothed from
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}, 1, 1},          // exact: no smoothing at all
        {1280, 960, 640, 480, {0, 0, 1280, 960}, 2, 2},
        {1200, 900, 640, 480, {0, 0, 1200, 900}, 2, 2},        // smoothed down from 1280 x 960
        {1920, 1080, 640, 480, {240, 0, 1440, 1080}, 3, 3},    // pillars left and right
        {1200, 900, 640, 350, {0, 0, 1200, 900}, 2, 3},        // 350 lines at 4:3, from 1050
        {1920, 1080, 640, 350, {240, 0, 1440, 1080}, 3, 4},
        {1300, 2000, 640, 480, {0, 512, 1300, 975}, 3, 3},     // tall window: bars above and below
        {1280, 960, 640, 400, {0, 0, 1280, 960}, 2, 3},        // text modes stretch too
        {500, 500, 640, 480, {0, 62, 500, 375}, 1, 1},         // smaller than the picture
        {800, 300, 640, 350, {200, 0, 400, 300}, 1, 1},
    };
    for (const Case& c : cases) {
        PictureLayout layout;
        layout.update(c.window_w, c.window_h, c.frame_w, c.frame_h, hosts::Scaling::FIT);
        std::string name = std::to_string(c.window_w) + "x" + std::to_string(c.window_h) + " " + std::to_string(c.frame_h);
        EXPECT_EQ(layout.target(), c.expected) << name;
        EXPECT_EQ(layout.prescale_x(), c.prescale_x) << name;
        EXPECT_EQ(layout.prescale_y(), c.prescale_y) << name;
        EXPECT_EQ(layout.is_exact(), c.prescale_x * c.frame_w == c.expected.w && c.prescale_y * c.frame_h == c.expected.h)
            << name;
    }
}

TEST(SdlPictureLayout, IntegerScalingGivesEveryLineTheSameWholeHeight)
{
    struct Case {
        int window_w, window_h, frame_w, frame_h;
        PictureRect expected;
        bool exact;
    };
    const Case cases[] = {
        {1920, 1080, 640, 480, {320, 60, 1280, 960}, true},    // 2x, centred
        {1200, 900, 640, 480, {280, 210, 640, 480}, true},     // 1x: 2x would not fit
        {1300, 2000, 640, 480, {10, 520, 1280, 960}, true},
        {1920, 1080, 640, 350, {260, 15, 1400, 1050}, false},  // 3 lines each, 4:3 kept by the width
        {1200, 900, 640, 350, {133, 100, 933, 700}, false},    // 2 lines each
        {1280, 960, 640, 400, {106, 80, 1067, 800}, false},
        {500, 400, 640, 480, {0, 12, 500, 375}, false},        // too small for 1x: fitted
    };
    for (const Case& c : cases) {
        PictureLayout layout;
        layout.update(c.window_w, c.window_h, c.frame_w, c.frame_h, hosts::Scaling::INTEGER);
        std::string name = std::to_string(c.window_w) + "x" + std::to_string(c.window_h) + " " + std::to_string(c.frame_h);
        EXPECT_EQ(layout.target(), c.expected) << name;
        EXPECT_EQ(layout.is_exact(), c.exact) << name;
        if (c.expected.h >= c.frame_h) {
            EXPECT_EQ(c.expected.h % c.frame_h, 0) << name;
            EXPECT_EQ(layout.prescale_y() * c.frame_h, c.expected.h) << name << ": no vertical smoothing";
        }
    }
}

TEST(SdlPictureLayout, WindowPositionsMapToPicturePixels)
{
    PictureLayout layout;
    layout.update(1920, 1080, 640, 350);  // target 1440 x 1080 at (240, 0)
    int x = -1;
    int y = -1;
    layout.to_picture(240, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    layout.to_picture(240 + 1439, 1079, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 349);
    layout.to_picture(240 + 720, 540, x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 175);
    // Outside the picture (the borders) the pointer stops at its edges.
    layout.to_picture(0, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    layout.to_picture(1919, 1079, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 349);
}

TEST(SdlPictureLayout, WindowScaleFitsTheDesktop)
{
    EXPECT_EQ(PictureLayout::window_scale_for(1920, 1000), 2);
    EXPECT_EQ(PictureLayout::window_scale_for(3840, 2100), 4);
    EXPECT_EQ(PictureLayout::window_scale_for(800, 400), 1);
}

TEST(SdlPointerOverlay, TipAtThePositionAndClippedAtTheEdges)
{
    constexpr int W = 40;
    constexpr int H = 30;
    constexpr uint32_t BACK = 0x123456;
    std::vector<uint32_t> picture(W * H, BACK);
    draw_pointer(picture.data(), W, H, 5, 7);
    EXPECT_EQ(picture[7 * W + 5], 0x000000u);      // the tip is edge
    EXPECT_EQ(picture[7 * W + 4], BACK);           // nothing left of it
    EXPECT_EQ(picture[6 * W + 5], BACK);           // nor above
    EXPECT_EQ(picture[(7 + 5) * W + 5 + 2], 0xFFFFFFu);  // filled inside
    int touched = 0;
    for (uint32_t p : picture)
        touched += p != BACK;
    EXPECT_GT(touched, 60);

    // Near the corner only what is inside is drawn, and nothing wraps round.
    std::vector<uint32_t> corner(W * H, BACK);
    draw_pointer(corner.data(), W, H, W - 2, H - 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W - 2; ++x)
            EXPECT_EQ(corner[size_t(y * W + x)], BACK) << x << "," << y;
    EXPECT_EQ(corner[size_t((H - 3) * W + W - 2)], 0x000000u);
    draw_pointer(corner.data(), W, H, -100, -100);
    draw_pointer(corner.data(), W, H, 1000, 1000);
}

} // namespace
} // namespace hosts
