#include "graphics/line_clip.h"

#include <utility>

namespace corvane {

namespace {
// Each pass puts one end on an edge and clears that edge's bit for good,
// so a segment settles in a few passes; the bound is only a guard.
constexpr int CLIP_PASS_LIMIT = 16;

// The coordinate where the segment meets an edge. The product is taken
// wide so that segments spanning the whole 16-bit range stay exact.
int16_t meet(int16_t from, int16_t to, int16_t along_from, int16_t along_to, int16_t edge)
{
    if (along_to == along_from)
        return from;
    int64_t product = int64_t{to - from} * (edge - along_from);
    return static_cast<int16_t>(from + product / (along_to - along_from));
}
}

uint8_t outcode(int x, int y, const PlotRect& rect)
{
    uint8_t code = 0;
    if (x < rect.a.x)
        code |= OUT_LEFT;
    else if (x > rect.b.x)
        code |= OUT_RIGHT;
    if (y < rect.a.y)
        code |= OUT_TOP;
    else if (y > rect.b.y)
        code |= OUT_BOTTOM;
    return code;
}

bool clip_line(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, const PlotRect& rect)
{
    uint8_t code1 = outcode(x1, y1, rect);
    uint8_t code2 = outcode(x2, y2, rect);
    for (int pass = 0; pass < CLIP_PASS_LIMIT; ++pass) {
        if ((code1 | code2) == 0)
            return true;
        if (code1 & code2)
            return false;
        if (code1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(code1, code2);
        }
        if (code1 & OUT_LEFT) {
            y1 = meet(y1, y2, x1, x2, rect.a.x);
            x1 = rect.a.x;
        } else if (code1 & OUT_TOP) {
            x1 = meet(x1, x2, y1, y2, rect.a.y);
            y1 = rect.a.y;
        } else if (code1 & OUT_RIGHT) {
            y1 = meet(y1, y2, x1, x2, rect.b.x);
            x1 = rect.b.x;
        } else {
            x1 = meet(x1, x2, y1, y2, rect.b.y);
            y1 = rect.b.y;
        }
        code1 = outcode(x1, y1, rect);
        code2 = outcode(x2, y2, rect);
    }
    return false;
}

} // namespace corvane
