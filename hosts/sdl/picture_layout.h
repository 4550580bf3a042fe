// Where the PC's picture goes in the window. Every mode fills a 4:3 area,
// as on a monitor (640 × 350 is stretched to it). Fitted, the area is the
// largest 4:3 one the window holds; with integer scaling each picture line
// becomes the same whole number of window lines (640 × 480 at whole
// multiples). Maps window positions back to picture pixels.
#pragma once

#include "hosts/common/window_options.h"

namespace hosts {

inline constexpr int PICTURE_UNIT_WIDTH = 640;  // the window's size at scale 1
inline constexpr int PICTURE_UNIT_HEIGHT = 480;

struct PictureRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const PictureRect&) const = default;
};

class PictureLayout {
public:
    // Lays a `frame_w` × `frame_h` picture out in a `window_w` × `window_h` window.
    void update(int window_w, int window_h, int frame_w, int frame_h, Scaling scaling = Scaling::FIT);

    const PictureRect& target() const { return target_; }

    // The picture goes to the target through an image `prescale_x()` ×
    // `prescale_y()` times its size, drawn with whole pixels; when that
    // image is exactly the target (`is_exact`) it is the target, else it is
    // smoothed down to it, so that edges stay sharp and no line comes out
    // thicker than its neighbours at any stretch.
    int prescale_x() const { return prescale_x_; }
    int prescale_y() const { return prescale_y_; }
    bool is_exact() const { return exact_; }

    // The picture pixel under window position (`wx`, `wy`), held to the
    // picture's edges when outside it.
    void to_picture(int wx, int wy, int& px, int& py) const;

    // The largest whole scale at which a 640 × 480 window fits the given
    // area (at least 1).
    static int window_scale_for(int area_w, int area_h);

private:
    PictureRect target_;
    int frame_w_ = PICTURE_UNIT_WIDTH;
    int frame_h_ = PICTURE_UNIT_HEIGHT;
    int prescale_x_ = 1;
    int prescale_y_ = 1;
    bool exact_ = true;
};

} // namespace hosts
