#include <gtest/gtest.h>

#include <vector>

#include "hosts/sdl/picture_layout.h"
#include "hosts/sdl/pointer_overlay.h"

namespace hosts {
namespace {

TEST(SdlPictureLayout, WholeMultiplesOfFourByThreeWhenTheyFit)
{
    struct Case {
        int window_w, window_h, frame_w, frame_h;
        PictureRect expected;
        bool exact;
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}, true},
        {1280, 960, 640, 480, {0, 0, 1280, 960}, true},
        {1920, 1080, 640, 480, {320, 60, 1280, 960}, true},   // 2x, centred
        {1300, 2000, 640, 480, {10, 520, 1280, 960}, true},   // tall window
        {1280, 960, 640, 400, {0, 0, 1280, 960}, false},      // text modes stretch too
        {1280, 960, 640, 350, {0, 0, 1280, 960}, false},      // as a monitor stretches 350 lines
        {500, 500, 640, 480, {0, 62, 500, 375}, false},       // smaller than 1x: largest 4:3
        {800, 300, 640, 350, {200, 0, 400, 300}, false},
    };
    for (const Case& c : cases) {
        PictureLayout layout;
        layout.update(c.window_w, c.window_h, c.frame_w, c.frame_h);
        EXPECT_EQ(layout.target(), c.expected) << c.window_w << "x" << c.window_h << " " << c.frame_h;
        EXPECT_EQ(layout.is_exact(), c.exact) << c.window_w << "x" << c.window_h << " " << c.frame_h;
        // The whole-pixel image is never smaller than the target.
        EXPECT_GE(layout.prescale_x() * c.frame_w, layout.target().w);
        EXPECT_GE(layout.prescale_y() * c.frame_h, layout.target().h);
    }
    PictureLayout stretched;
    stretched.update(1280, 960, 640, 350);
    EXPECT_EQ(stretched.prescale_x(), 2);
    EXPECT_EQ(stretched.prescale_y(), 3);
}

TEST(SdlPictureLayout, WindowPositionsMapToPicturePixels)
{
    PictureLayout layout;
    layout.update(1920, 1080, 640, 350);  // target 1280 x 960 at (320, 60)
    int x = -1;
    int y = -1;
    layout.to_picture(320, 60, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    layout.to_picture(320 + 1279, 60 + 959, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 349);
    layout.to_picture(320 + 640, 60 + 480, x, y);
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
