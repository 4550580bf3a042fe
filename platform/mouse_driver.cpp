#include "platform/interrupts.h"
#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/bios_data.h"
#include "platform/machine.h"

namespace pc {

namespace {

constexpr int TEXT_CELL_UNITS = 8;
constexpr int DEFAULT_CELL_HEIGHT = 16;

constexpr uint16_t DOWN_CONDITION[3] = {MOUSE_EVENT_LEFT_DOWN, MOUSE_EVENT_RIGHT_DOWN, MOUSE_EVENT_MIDDLE_DOWN};
constexpr uint16_t UP_CONDITION[3] = {MOUSE_EVENT_LEFT_UP, MOUSE_EVENT_RIGHT_UP, MOUSE_EVENT_MIDDLE_UP};

MouseGeometry graphics_geometry(int width, int height, int char_height)
{
    // The driver's virtual screen is 640 wide even in 320-pixel modes.
    if (char_height < 8 || char_height > 16)
        char_height = height == 350 ? 14 : height == 200 ? 8 : 16;
    return MouseGeometry{false, width, height, 640, height, char_height};
}

} // namespace

MouseGeometry mouse_geometry_for_mode(uint8_t mode, int columns, int rows, int char_height)
{
    switch (mode) {
    case 0x04:
    case 0x05:
    case 0x0D:
    case 0x13:
        return graphics_geometry(320, 200, char_height);
    case 0x06:
    case 0x0E:
        return graphics_geometry(640, 200, char_height);
    case 0x0F:
    case 0x10:
        return graphics_geometry(640, 350, char_height);
    case 0x11:
    case 0x12:
        return graphics_geometry(640, 480, char_height);
    default:
        break;
    }
    // Text: 8 units per cell both ways; the picture has 8-pixel cells as
    // tall as the font (16 lines when the BIOS keeps no height).
    if (columns <= 0 || columns > 132)
        columns = 80;
    if (rows <= 0 || rows > 60)
        rows = 25;
    if (char_height < 8 || char_height > 16)
        char_height = DEFAULT_CELL_HEIGHT;
    return MouseGeometry{true, columns * 8, rows * char_height, columns * TEXT_CELL_UNITS, rows * TEXT_CELL_UNITS,
                         char_height};
}

MouseGeometry current_mouse_geometry()
{
    // Only EGA and VGA keep the row count; 0 there means 25 rows.
    uint8_t rows_minus_one = peek8(BDA_VIDEO_ROWS);
    int rows = rows_minus_one == 0 ? 25 : rows_minus_one + 1;
    return mouse_geometry_for_mode(peek8(BDA_VIDEO_MODE), peek16(BDA_VIDEO_COLUMNS), rows, peek16(BDA_CHAR_HEIGHT));
}

MouseDriver::MouseDriver(Machine& machine) : machine_(machine), present_(machine.config().mouse_present)
{
    if (!present_) {
        machine_.set_vector(INT_MOUSE, FarPtr{});
        return;
    }
    machine_.set_vector(INT_MOUSE, machine_.register_handler("mouse.int33", [this](Regs& r) { int33(r); }));
    follow_video_mode();
    reset();
}

MouseDriver::~MouseDriver() = default;

int MouseDriver::pointer_pixel_x() const
{
    const MouseGeometry& g = state_.geometry;
    return state_.x * g.picture_width / g.virtual_width;
}

int MouseDriver::pointer_pixel_y() const
{
    const MouseGeometry& g = state_.geometry;
    return state_.y * g.picture_height / g.virtual_height;
}

void MouseDriver::host_move(int x, int y)
{
    if (present_)
        machine_.raise_irq([this, x, y] { apply_move(x, y); });
}

void MouseDriver::host_button(int button, bool down)
{
    if (present_ && button >= 0 && button <= 2)
        machine_.raise_irq([this, button, down] { apply_button(button, down); });
}

// A real driver watches mode sets; this one notices the new mode in the
// BIOS data area the next time it runs, and then behaves as after a reset
// of its screen parameters, keeping the pointer at the same place.
void MouseDriver::follow_video_mode()
{
    MouseGeometry now = current_mouse_geometry();
    if (now == state_.geometry)
        return;
    const MouseGeometry old = state_.geometry;
    state_.geometry = now;
    state_.x = state_.x * now.virtual_width / old.virtual_width;
    state_.y = state_.y * now.virtual_height / old.virtual_height;
    state_.min_x = 0;
    state_.max_x = now.virtual_width - 1;
    state_.min_y = 0;
    state_.max_y = now.virtual_height - 1;
    clamp_position();
}

void MouseDriver::reset()
{
    follow_video_mode();
    const MouseGeometry& g = state_.geometry;
    state_.show_count = -1;
    state_.min_x = 0;
    state_.max_x = g.virtual_width - 1;
    state_.min_y = 0;
    state_.max_y = g.virtual_height - 1;
    state_.x = g.virtual_width / 2;
    state_.y = g.virtual_height / 2;
    state_.call_mask = 0;
    state_.routine = FarPtr{};
    state_.mickeys_x = state_.mickeys_y = 0;
    for (ButtonRecord& record : state_.records)
        record = ButtonRecord{};
}

void MouseDriver::clamp_position()
{
    state_.x = std::clamp(state_.x, state_.min_x, state_.max_x);
    state_.y = std::clamp(state_.y, state_.min_y, state_.max_y);
}

void MouseDriver::apply_move(int x, int y)
{
    follow_video_mode();
    const MouseGeometry& g = state_.geometry;
    int old_x = state_.x, old_y = state_.y;
    state_.x = static_cast<int>(int64_t(x) * g.virtual_width / g.picture_width);
    state_.y = static_cast<int>(int64_t(y) * g.virtual_height / g.picture_height);
    clamp_position();
    if (state_.x == old_x && state_.y == old_y)
        return;
    state_.mickeys_x = static_cast<int16_t>(state_.mickeys_x + (state_.x - old_x));
    state_.mickeys_y = static_cast<int16_t>(state_.mickeys_y + (state_.y - old_y));
    notify(MOUSE_EVENT_MOVED);
}

void MouseDriver::apply_button(int button, bool down)
{
    follow_video_mode();
    uint8_t bit = static_cast<uint8_t>(1 << button);
    if (((state_.buttons & bit) != 0) == down)
        return;
    state_.buttons = static_cast<uint8_t>(down ? state_.buttons | bit : state_.buttons & ~bit);
    ButtonRecord& record = state_.records[button];
    if (down) {
        ++record.presses;
        record.press_x = state_.x;
        record.press_y = state_.y;
    } else {
        ++record.releases;
        record.release_x = state_.x;
        record.release_y = state_.y;
    }
    notify(down ? DOWN_CONDITION[button] : UP_CONDITION[button]);
}

// Runs in the mouse interrupt, so only while the program has interrupts enabled.
void MouseDriver::notify(uint16_t condition)
{
    if (!(state_.call_mask & condition) || state_.routine.is_null())
        return;
    Regs regs;
    regs.ax = condition;
    regs.bx = state_.buttons;
    regs.cx = static_cast<uint16_t>(state_.x);
    regs.dx = static_cast<uint16_t>(state_.y);
    regs.si = static_cast<uint16_t>(state_.mickeys_x);
    regs.di = static_cast<uint16_t>(state_.mickeys_y);
    machine_.call_far(state_.routine, regs);
}

void MouseDriver::report_button(Regs& r, bool presses)
{
    r.ax = state_.buttons;
    if (r.bx > 2) {
        r.bx = r.cx = r.dx = 0;
        return;
    }
    ButtonRecord& record = state_.records[r.bx];
    if (presses) {
        r.bx = record.presses;
        r.cx = static_cast<uint16_t>(record.press_x);
        r.dx = static_cast<uint16_t>(record.press_y);
        record.presses = 0;
    } else {
        r.bx = record.releases;
        r.cx = static_cast<uint16_t>(record.release_x);
        r.dx = static_cast<uint16_t>(record.release_y);
        record.releases = 0;
    }
}

void MouseDriver::int33(Regs& r)
{
    follow_video_mode();
    switch (r.ax) {
    case 0x00:  // reset: installed flag and button count; pointer hidden and centred
    case 0x21:  // software reset
        reset();
        r.ax = MOUSE_INSTALLED;
        r.bx = MOUSE_BUTTONS;
        break;
    case 0x01:  // show the pointer: the counter goes up to 0 at most
        if (state_.show_count < 0)
            ++state_.show_count;
        break;
    case 0x02:  // hide the pointer
        --state_.show_count;
        break;
    case 0x03:  // position and buttons
        r.bx = state_.buttons;
        r.cx = static_cast<uint16_t>(state_.x);
        r.dx = static_cast<uint16_t>(state_.y);
        break;
    case 0x04:  // set the position
        state_.x = static_cast<int16_t>(r.cx);
        state_.y = static_cast<int16_t>(r.dx);
        clamp_position();
        break;
    case 0x05:  // presses of button BX since the last call
        report_button(r, true);
        break;
    case 0x06:  // releases of button BX since the last call
        report_button(r, false);
        break;
    case 0x07:  // horizontal range CX..DX
    case 0x08: {  // vertical range CX..DX
        int low = static_cast<int16_t>(r.cx), high = static_cast<int16_t>(r.dx);
        if (low > high)
            std::swap(low, high);
        if (r.ax == 0x07) {
            state_.min_x = low;
            state_.max_x = high;
        } else {
            state_.min_y = low;
            state_.max_y = high;
        }
        clamp_position();
        break;
    }
    case 0x0B:  // motion since the last call, in mickeys
        r.cx = static_cast<uint16_t>(state_.mickeys_x);
        r.dx = static_cast<uint16_t>(state_.mickeys_y);
        state_.mickeys_x = state_.mickeys_y = 0;
        break;
    case 0x0C:  // install the callback ES:DX for the conditions in CX; mask 0 removes it
        state_.call_mask = r.cx;
        state_.routine = r.cx == 0 ? FarPtr{} : FarPtr{r.dx, r.es};
        break;
    default:
        break;
    }
}

} // namespace pc
