// A two-button mouse driver on interrupt 0x33. The host reports movement
// in pixels of the displayed picture and button changes; each report is
// an interrupt that updates the driver's position (8 units per cell in
// text modes, pixels in graphics modes) and calls the program's callback.
#pragma once

#include <cstdint>

#include "platform/memory.h"
#include "platform/regs.h"

namespace pc {

class Machine;

// Condition bits passed to the callback (and its call mask).
inline constexpr uint16_t MOUSE_EVENT_MOVED = 0x01;
inline constexpr uint16_t MOUSE_EVENT_LEFT_DOWN = 0x02;
inline constexpr uint16_t MOUSE_EVENT_LEFT_UP = 0x04;
inline constexpr uint16_t MOUSE_EVENT_RIGHT_DOWN = 0x08;
inline constexpr uint16_t MOUSE_EVENT_RIGHT_UP = 0x10;
inline constexpr uint16_t MOUSE_EVENT_MIDDLE_DOWN = 0x20;
inline constexpr uint16_t MOUSE_EVENT_MIDDLE_UP = 0x40;

inline constexpr uint16_t MOUSE_INSTALLED = 0xFFFF;
inline constexpr uint16_t MOUSE_BUTTONS = 2;

// The picture a display shows in a video mode, and how the driver's
// coordinates map onto it.
struct MouseGeometry {
    bool text = true;
    int picture_width = 640;   // pixels
    int picture_height = 400;
    int virtual_width = 640;   // driver units
    int virtual_height = 200;
    int cell_height = 16;      // picture lines per text row
    bool operator==(const MouseGeometry&) const = default;
};

MouseGeometry mouse_geometry_for_mode(uint8_t mode, int columns, int rows, int char_height);
// The same from the BIOS data area: mode 0x449, columns 0x44A, rows 0x484, character height 0x485.
MouseGeometry current_mouse_geometry();

class MouseDriver {
public:
    explicit MouseDriver(Machine& machine);
    ~MouseDriver();
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

    // Host reports, in pixels of the displayed picture; button 0 left, 1 right, 2 middle.
    void host_move(int x, int y);
    void host_button(int button, bool down);

    // For the host's pointer overlay.
    bool present() const { return present_; }
    bool pointer_shown() const { return present_ && state_.show_count == 0; }
    int pointer_pixel_x() const;
    int pointer_pixel_y() const;

    // The driver's own view, for tests.
    int x() const { return state_.x; }
    int y() const { return state_.y; }
    uint8_t buttons() const { return state_.buttons; }
    int show_count() const { return state_.show_count; }

private:
    struct ButtonRecord {
        uint16_t presses = 0, releases = 0;
        int press_x = 0, press_y = 0, release_x = 0, release_y = 0;
    };
    struct State {
        int x = 0, y = 0;
        uint8_t buttons = 0;
        int show_count = -1;  // shown while 0
        int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
        uint16_t call_mask = 0;
        FarPtr routine;
        int16_t mickeys_x = 0, mickeys_y = 0;
        ButtonRecord records[3];
        MouseGeometry geometry;
    };

    void int33(Regs& regs);
    void reset();
    void follow_video_mode();
    void apply_move(int x, int y);
    void apply_button(int button, bool down);
    void clamp_position();
    void notify(uint16_t condition);
    void report_button(Regs& regs, bool presses);

    Machine& machine_;
    bool present_ = false;
    State state_;
};

} // namespace pc
