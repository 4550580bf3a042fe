// A value inside a range, shown as an indicator on a one-cell-thick track
// with an arrow at each end. The mouse (arrows, page areas, dragging the
// indicator) and, when the bar receives keys, the cursor keys change the
// value; every change is broadcast to the bar's owner.
#pragma once

#include <array>
#include <cstdint>

#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_SCROLL_BAR = 3;

// What a position on a bar is: bit 0x01 means forwards (right or down),
// bit 0x02 a page area, and vertical bars add 4.
inline constexpr int PART_NONE = -1;
inline constexpr int PART_LEFT_ARROW = 0;
inline constexpr int PART_RIGHT_ARROW = 1;
inline constexpr int PART_PAGE_LEFT = 2;
inline constexpr int PART_PAGE_RIGHT = 3;
inline constexpr int PART_UP_ARROW = 4;
inline constexpr int PART_DOWN_ARROW = 5;
inline constexpr int PART_PAGE_UP = 6;
inline constexpr int PART_PAGE_DOWN = 7;
inline constexpr int PART_INDICATOR = 8;

// The characters of a bar: back arrow, forward arrow, page area,
// indicator, and the track of a bar whose range is empty.
using ScrollBarChars = std::array<uint8_t, 5>;
inline constexpr ScrollBarChars VERTICAL_BAR_CHARS = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
inline constexpr ScrollBarChars HORIZONTAL_BAR_CHARS = {0x11, 0x10, 0xB1, 0xFE, 0xB2};

class ScrollBar : public View {
public:
    // A bar one cell wide is vertical; any other is horizontal.
    explicit ScrollBar(const Rect& bounds);
    explicit ScrollBar(Stream& s);

    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    // 18: broadcast CMD_SCROLL_BAR_CHANGED to the owner.
    virtual void notify_changed();
    // 19: the change a part stands for: the arrow step or, for page areas,
    // the page step; negative backwards.
    virtual int step_for_part(int part);

    void store(Stream& s) const;

    // The value is clamped into the range, which never ends below its
    // start; the bar redraws and notifies only when something it shows
    // changed. Arguments wider than 16 bits are brought into them first.
    void set_params(int value, int min, int max, int page_step, int arrow_step);
    void set_range(int min, int max);
    void set_step(int page_step, int arrow_step);
    void set_value(int value);

    bool is_vertical() const { return size.x == 1; }
    // The length along the bar, at least 3.
    int track_size() const;
    // The cell of the indicator, from 1 to track_size() - 2.
    int indicator_pos() const;
    void draw_indicator(int pos);

    int16_t value = 0;
    int16_t min = 0;
    int16_t max = 0;
    int16_t page_step = 1;
    int16_t arrow_step = 1;
    ScrollBarChars chars{};

protected:
    ~ScrollBar() override = default;

private:
    int part_at(Point local) const;
    void track_mouse(Event& event);
    void handle_key(Event& event);
    // The range as a 32-bit count: max - min may not fit 16 bits.
    int32_t span() const { return int32_t{max} - min; }
};

// Shows or hides each present bar of a view that has a pair.
void show_bars(ScrollBar* h_bar, ScrollBar* v_bar, bool shown);

} // namespace corvane
