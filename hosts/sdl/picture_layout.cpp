#include "hosts/sdl/picture_layout.h"

#include <algorithm>

namespace hosts {

namespace {

int ceil_div(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

void PictureLayout::update(int window_w, int window_h, int frame_w, int frame_h)
{
    window_w = std::max(window_w, 1);
    window_h = std::max(window_h, 1);
    frame_w_ = std::max(frame_w, 1);
    frame_h_ = std::max(frame_h, 1);

    int scale = std::min(window_w / PICTURE_UNIT_WIDTH, window_h / PICTURE_UNIT_HEIGHT);
    int w;
    int h;
    if (scale >= 1) {
        w = PICTURE_UNIT_WIDTH * scale;
        h = PICTURE_UNIT_HEIGHT * scale;
    } else if (window_w * 3 <= window_h * 4) {
        w = window_w;
        h = std::max(window_w * 3 / 4, 1);
    } else {
        h = window_h;
        w = std::max(window_h * 4 / 3, 1);
    }
    target_ = {(window_w - w) / 2, (window_h - h) / 2, w, h};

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
