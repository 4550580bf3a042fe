#include "app/backdrop.h"

#include <algorithm>

#include "objects/stream.h"

namespace corvane {

namespace {
// One entry: the application palette's first, the backdrop colour.
constexpr uint8_t BACKDROP_PALETTE[] = {1, 0x01};
}

Backdrop::Backdrop(const Rect& bounds, uint8_t pattern_) : View(bounds), pattern(pattern_)
{
    grow_mode = GROW_HI_X | GROW_HI_Y;
}

Backdrop::Backdrop(Stream& s) : View(s)
{
    pattern = s.read8();
}

void Backdrop::draw()
{
    DrawBuffer b;
    b.fill(make_cell(pattern, static_cast<uint8_t>(map_color(1))));
    // A row never takes more cells than the buffer holds, whatever the
    // bounds a stream gave.
    write_row(0, 0, std::min<int>(size.x, MAX_VIEW_WIDTH), size.y, b);
}

Palette Backdrop::palette()
{
    return Palette(BACKDROP_PALETTE);
}

void Backdrop::store(Stream& s) const
{
    View::store(s);
    s.write8(pattern);
}

} // namespace corvane
