/*
 * Computes the centred target rectangle and the whole-number enlargement for a picture, and maps
 * window positions back through that same rectangle. `update` must run again whenever the window,
 * picture size or scaling changes, or `to_picture` answers for the old layout.
 */
#include "hosts/sdl/picture_layout.h"

#include <algorithm>

namespace hosts {

namespace {

int ceil_div(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

void PictureLayout::update(int window_w, int window_h, int frame_w, int frame_h, Scaling scaling)
{
    window_w = std::max(window_w, 1);
    window_h = std::max(window_h, 1);
    frame_w_ = std::max(frame_w, 1);
    frame_h_ = std::max(frame_h, 1);

    // The largest 4:3 area, and for integer scaling the largest whole
    // number of window lines per picture line inside it.
    int h = std::min(window_h, window_w * 3 / 4);
    // With 350 picture lines, 1000 window lines become 700; an area shorter than the picture keeps
    // the fitted height.
    if (scaling == Scaling::INTEGER && h >= frame_h_)
        h = h / frame_h_ * frame_h_;
    h = std::max(h, 1);
    // Adding 1 rounds the width to the nearest pixel: height 350 gives 1401 / 3 = 467.
    int w = std::max(std::min(window_w, (h * 4 + 1) / 3), 1);
    target_ = {(window_w - w) / 2, (window_h - h) / 2, w, h};

    // Rounded up so the enlarged image is never smaller than the target: 1000 over 640 gives 2.
    prescale_x_ = std::max(ceil_div(w, frame_w_), 1);
    prescale_y_ = std::max(ceil_div(h, frame_h_), 1);
    exact_ = prescale_x_ * frame_w_ == w && prescale_y_ * frame_h_ == h;
}

void PictureLayout::to_picture(int wx, int wy, int& px, int& py) const
{
    if (target_.w <= 0 || target_.h <= 0) {
        px = 0;
        py = 0;
        return;
    }
    long long x = (static_cast<long long>(wx) - target_.x) * frame_w_ / target_.w;
    long long y = (static_cast<long long>(wy) - target_.y) * frame_h_ / target_.h;
    if (wx < target_.x)
        x = 0;
    if (wy < target_.y)
        y = 0;
    px = static_cast<int>(std::clamp<long long>(x, 0, frame_w_ - 1));
    py = static_cast<int>(std::clamp<long long>(y, 0, frame_h_ - 1));
}

int PictureLayout::window_scale_for(int area_w, int area_h)
{
    return std::max(1, std::min(area_w / PICTURE_UNIT_WIDTH, area_h / PICTURE_UNIT_HEIGHT));
}

} // namespace hosts
