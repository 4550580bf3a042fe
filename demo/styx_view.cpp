#include "demo/styx_view.h"

#include <algorithm>

#include "core/draw_buffer.h"
#include "demo/demo_commands.h"
#include "dialogs/message_box.h"
#include "graphics/cell_painter.h"
#include "graphics/coordinates.h"
#include "graphics/line_drawing.h"
#include "platform/interrupts.h"
#include "platform/pc.h"

namespace codemo {

using namespace corvane;

const std::array<uint8_t, STYX_RING_SIZE> styx_colours = {15, 11, 11, 9, 9, 9, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0};

namespace {

// Logical units per step of the slow and the fast speed.
constexpr int16_t STEP_UNIT = 16;

// A linear congruential source, seeded from the time of day the first time
// a view needs it.
uint32_t random_state = 0;
bool random_seeded = false;

uint32_t next_random()
{
    if (!random_seeded) {
        pc::Regs r;
        r.ax = 0x0000;  // read the tick count
        pc::int86(pc::INT_TIME_OF_DAY, r);
        random_state = (uint32_t{r.cx} << 16) | r.dx;
        random_seeded = true;
    }
    random_state = random_state * 1664525u + 1013904223u;
    return random_state;
}

// 16, 32, -16 or -32, each as likely: the two top bits of the source pick
// 1, 2, 3 or 4, and 3 and 4 go backwards as -1 and -2.
int16_t random_step()
{
    int v = static_cast<int>(next_random() >> 30) + 1;
    if (v > 2)
        v = 2 - v;
    return static_cast<int16_t>(v * STEP_UNIT);
}

// Moves one coordinate by its step; one that passes 0 or the limit stops
// on it and turns round.
void move_coordinate(int16_t& value, int16_t& step, int limit)
{
    int moved = value + step;
    if (moved < 0) {
        step = static_cast<int16_t>(-step);
        moved = 0;
    } else if (moved > limit) {
        step = static_cast<int16_t>(-step);
        moved = limit;
    }
    value = static_cast<int16_t>(moved);
}

} // namespace

StyxView::StyxView(const Rect& bounds) : View(bounds)
{
    grow_mode = GROW_HI_X | GROW_HI_Y;
    start_anew();
}

StyxView::StyxView(Stream& s) : View(s)
{
    start_anew();
}

StyxView::~StyxView()
{
    if (owner_id != NO_OWNER_ID)
        release_owner_id(owner_id);
}

void StyxView::start_anew()
{
    head = 0;
    lines.fill(StyxLine{});
    owner_id = alloc_owner_id();
    if (owner_id != NO_OWNER_ID)
        claim_owner_id(owner_id);
    PlotRect r = logical_extent();
    int w = r.b.x - r.a.x;
    int h = r.b.y - r.a.y;
    lines[0] = StyxLine{static_cast<int16_t>(w / 2), static_cast<int16_t>(h / 2), static_cast<int16_t>(w / 3),
                        static_cast<int16_t>(h / 3)};
    for (int16_t& step : velocity)
        step = random_step();
}

PlotRect StyxView::logical_extent() const
{
    Rect r = extent();
    Point a = to_global(r.a);
    Point b = to_global(r.b);
    return cell_rect_to_logical({{a.x, a.y}, {b.x, b.y}});
}

void StyxView::draw()
{
    // Without an id the cells stay plain black: an ownership cell of id 0
    // would hand every ordinary cell of the screen to this view's lines.
    bool owned = owner_id != NO_OWNER_ID;
    DrawBuffer b;
    b.fill(owned ? make_cell(owner_id, OWNERSHIP_ATTR) : make_cell(' ', 0x00));
    write_row(0, 0, std::min<int>(size.x, MAX_VIEW_WIDTH), size.y, b);
    animate();
}

void StyxView::animate()
{
    if (owner_id == NO_OWNER_ID)
        return;
    // Other graphics views may have drawn for their own ids since.
    claim_owner_id(owner_id);
    int old = head;
    head = static_cast<uint8_t>((head + 1) % STYX_RING_SIZE);

    PlotRect r = logical_extent();
    int width_limit = std::max(r.b.x - r.a.x - 1, 0);
    int height_limit = std::max(r.b.y - r.a.y - 1, 0);
    StyxLine line = lines[static_cast<size_t>(old)];
    move_coordinate(line.x1, velocity[0], width_limit);
    move_coordinate(line.x2, velocity[2], width_limit);
    move_coordinate(line.y1, velocity[1], height_limit);
    move_coordinate(line.y2, velocity[3], height_limit);
    lines[head] = line;

    for (int i = 0; i < STYX_RING_SIZE; ++i) {
        const StyxLine& l = lines[static_cast<size_t>(i)];
        uint8_t colour = styx_colours[static_cast<size_t>((STYX_RING_SIZE - i + head) % STYX_RING_SIZE)];
        draw_line_logical(static_cast<int16_t>(r.a.x + l.x1), static_cast<int16_t>(r.a.y + l.y1),
                          static_cast<int16_t>(r.a.x + l.x2), static_cast<int16_t>(r.a.y + l.y2), colour);
    }
}

void StyxView::handle_event(Event& event)
{
    if (event.what == EVT_COMMAND && event.message.command == CMD_STYX_TICK) {
        animate();
        consume_event(event);
    }
    View::handle_event(event);
}

bool StyxView::valid(uint16_t command)
{
    if (command == CMD_VALID && owner_id == NO_OWNER_ID) {
        message_box(STYX_NO_OWNER_TEXT, nullptr, BOX_ERROR | BOX_OK_BUTTON);
        return false;
    }
    return View::valid(command);
}

} // namespace codemo
