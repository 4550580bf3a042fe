// The border of a window: lines, title, number and icons drawn in the
// window's passive, active or dragging colours, the edges of framed
// subviews joined into it, and clicks on it turned into window commands,
// moves and resizes.
#pragma once

#include <cstdint>

#include "core/draw_buffer.h"
#include "views/view.h"

namespace corvane {

class Window;

inline constexpr uint16_t TYPE_ID_WINDOW_FRAME = 2;

class WindowFrame : public View {
public:
    explicit WindowFrame(const Rect& bounds);
    explicit WindowFrame(Stream& s);

    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    void set_state(uint16_t flags, bool enable) override;

    // Row y of the frame into `row`: the three masks (left end, middle,
    // right end) from `frame_masks`, with the edges of the window's framed
    // subviews joined in, as characters in `colour`.
    void frame_line(DrawBuffer& row, int y, const uint8_t* masks, uint8_t colour) const;

    // The owning window, or null when the frame sits in another kind of group.
    Window* window() const;

private:
    void drag_window(Event& event, uint8_t mode);
    void post_command(uint16_t command);
};

} // namespace corvane
