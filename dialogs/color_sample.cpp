/*
 * Draws the edited attribute and changes it in place: set_color() points the view at a palette
 * byte, and the choosers' broadcasts then replace one half of that byte. While no byte is set,
 * those broadcasts are ignored.
 */
#include "dialogs/color_sample.h"

#include <algorithm>

#include "core/fills.h"
#include "dialogs/color_commands.h"
#include "views/view_group.h"

namespace corvane {

ColorSample::ColorSample(const Rect& bounds, std::string_view text) : View(bounds), sample_text(own_string(text))
{
    event_mask |= EVT_BROADCAST;
}

ColorSample::~ColorSample()
{
    free_string(sample_text);
}

void ColorSample::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0)
        return;
    const uint8_t attr = color && *color != 0 ? *color : error_attr;
    DrawBuffer b;
    // Without a text the sample is a patch of the colour alone.
    fill_cells(b, 0, ' ', attr, width);
    const std::string_view text = text_of(sample_text);
    if (!text.empty()) {
        // At width 14 the five characters of "Text " go in at 0, 5 and 10, the last copy cut to
        // four.
        for (int x = 0; x < width; x += static_cast<int>(text.size()))
            move_text_to_cells(b, x, text.substr(0, static_cast<size_t>(width - x)), attr);
    }
    write_row(0, 0, width, size.y, b);
}

void ColorSample::handle_event(Event& event)
{
    View::handle_event(event);
    if (event.what != EVT_BROADCAST || !color)
        return;
    switch (event.message.command) {
    // With 0x1E and background 4, 0x0E is kept and 0x40 added, giving 0x4E; the foreground case
    // keeps the high nibble instead.
    case CMD_BACKGROUND_CHANGED:
        *color = static_cast<uint8_t>((*color & 0x0F) | (event.message.info_byte() << 4));
        refresh();
        break;
    case CMD_FOREGROUND_CHANGED:
        *color = static_cast<uint8_t>((*color & 0xF0) | (event.message.info_byte() & 0x0F));
        refresh();
        break;
    default:
        break;
    }
}

void ColorSample::set_color(uint8_t* attr)
{
    color = attr;
    message(owner, EVT_BROADCAST, CMD_COLOR_SET, info_from_word(attr ? *attr : 0));
    refresh();
}

} // namespace corvane
