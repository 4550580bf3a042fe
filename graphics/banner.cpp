/*
 * Paints a title panel and then waits for a key. show_banner works from back to front: the white
 * frame, the blue fill, the yellow logo strokes and last the text, which goes out as character
 * cells through paint_cells instead of as lines. No video mode is set here, so a graphics mode
 * must already be active.
 */
#include "graphics/banner.h"

#include "core/draw_buffer.h"
#include "graphics/cell_painter.h"
#include "graphics/driver_state.h"
#include "graphics/line_drawing.h"
#include "platform/pc.h"

namespace corvane {

namespace {
constexpr std::array<std::string_view, BANNER_TEXT_LINES> BANNER_TEXT = {{
    "        Graphics in CORVANE        ",
    "  COGRAPH 1.0   Copyright (C) 2026 ",
    "  Written by the authors of the    ",
    "  Corvane character-cell toolkit,  ",
    "  the Planar Pixel Workshop group  ",
    "          AND COMING SOON          ",
    "  CORVANE GRAPHIC OBJECTS: lines,  ",
    "  boxes, charts and images as views",
    "     PRESS ANY KEY TO CONTINUE     ",
}};
constexpr bool every_line_fills_the_panel()
{
    // write_banner_line would silently pad a short line and cut a long one, so a wrong width stops
    // the build here instead.
    for (std::string_view text : BANNER_TEXT) {
        if (text.size() != BANNER_TEXT_WIDTH)
            return false;
    }
    return true;
}
static_assert(every_line_fills_the_panel());
} // namespace

const std::array<std::string_view, BANNER_TEXT_LINES> banner_text = BANNER_TEXT;

// Block capitals 18 pixels wide and 25 high, one every 24 pixels.
const std::array<LogoSegment, BANNER_LOGO_SEGMENTS> banner_logo = {{
    // C
    {220, 125, 238, 125},
    {220, 125, 220, 150},
    {220, 150, 238, 150},
    // O
    {244, 125, 262, 125},
    {262, 125, 262, 150},
    {244, 150, 262, 150},
    {244, 125, 244, 150},
    // G
    {268, 125, 286, 125},
    {268, 125, 268, 150},
    {268, 150, 286, 150},
    {286, 137, 286, 150},
    {277, 137, 286, 137},
    // R
    {292, 125, 292, 150},
    {292, 125, 310, 125},
    {310, 125, 310, 137},
    {292, 137, 310, 137},
    {298, 137, 310, 150},
    // A
    {316, 125, 316, 150},
    {334, 125, 334, 150},
    {316, 125, 334, 125},
    {316, 137, 334, 137},
    // P
    {340, 125, 340, 150},
    {340, 125, 358, 125},
    {358, 125, 358, 137},
    {340, 137, 358, 137},
    // H
    {364, 125, 364, 150},
    {382, 125, 382, 150},
    {364, 137, 382, 137},
}};

namespace {

constexpr uint8_t COLOUR_BLUE = 1;
constexpr uint8_t COLOUR_YELLOW = 14;
constexpr uint8_t COLOUR_WHITE = 15;
constexpr int FRAME_LEFT = 170;
constexpr int FRAME_TOP = 100;
constexpr int FRAME_RIGHT = 470;
constexpr int FRAME_BOTTOM = 300;
constexpr int FRAME_THICKNESS = 4;
constexpr int TEXT_LEFT = 175;
constexpr int TEXT_TOP = 140;

// Drawing each stroke five times, a pixel apart around one offset, makes
// it three pixels thick.
constexpr std::array<std::array<int, 2>, 5> LOGO_SHIFTS = {{{9, -10}, {10, -11}, {10, -10}, {10, -9}, {11, -10}}};

void line(int x1, int y1, int x2, int y2, uint8_t colour)
{
    draw_line_pixels(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                     static_cast<int16_t>(y2), colour);
}

void draw_frame()
{
    // Each pass lies one pixel further out, so the frame grows away from the panel: at i = 3 it
    // spans 167 to 473 across and 97 to 303 down.
    for (int i = 0; i < FRAME_THICKNESS; ++i)
        line(FRAME_LEFT - i, FRAME_TOP - i, FRAME_RIGHT + i, FRAME_TOP - i, COLOUR_WHITE);
    for (int i = 0; i < FRAME_THICKNESS; ++i)
        line(FRAME_RIGHT + i, FRAME_TOP - i, FRAME_RIGHT + i, FRAME_BOTTOM + i, COLOUR_WHITE);
    for (int i = 0; i < FRAME_THICKNESS; ++i)
        line(FRAME_RIGHT + i, FRAME_BOTTOM + i, FRAME_LEFT - i, FRAME_BOTTOM + i, COLOUR_WHITE);
    for (int i = 0; i < FRAME_THICKNESS; ++i)
        line(FRAME_LEFT - i, FRAME_BOTTOM + i, FRAME_LEFT - i, FRAME_TOP - i, COLOUR_WHITE);
}

} // namespace

void write_banner_line(int column, int row, std::string_view text)
{
    std::array<uint16_t, BANNER_TEXT_WIDTH> cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        cells[i] = make_cell(static_cast<uint8_t>(c), BANNER_TEXT_ATTR);
    }
    if (column < 0 || row < 0)
        return;
    // A row takes 160 bytes, 80 cells of two bytes each, so column 23 in row 9 gives 1440 + 46 =
    // 1486. Negative positions are turned away first because the cast would wrap them to a large
    // offset.
    paint_cells(cells.data(), BANNER_TEXT_WIDTH, static_cast<uint16_t>(row * 160 + column * 2));
}

void show_banner()
{
    draw_frame();
    // The fill covers x 171 to 469 and y 101 to 299, which leaves the innermost frame lines white.
    for (int y = FRAME_TOP + 1; y < FRAME_BOTTOM; ++y)
        line(FRAME_LEFT + 1, y, FRAME_RIGHT - 1, y, COLOUR_BLUE);
    // The shifts also move the logo into place: the corner of the C at 220, 125 is drawn centred
    // on 230, 115.
    for (const LogoSegment& s : banner_logo) {
        for (const auto& shift : LOGO_SHIFTS)
            line(s.x1 + shift[0], s.y1 + shift[1], s.x2 + shift[0], s.y2 + shift[1], COLOUR_YELLOW);
    }
    // A character size of zero would divide by zero below; the panel then appears without its
    // text.
    if (char_width != 0 && char_height != 0) {
        int column = TEXT_LEFT / char_width + 2;
        // With characters 16 pixels high this is row 9, whose top at pixel 144 clears the logo,
        // which ends at 141.
        int first_row = TEXT_TOP / char_height + 1;
        for (int i = 0; i < BANNER_TEXT_LINES; ++i)
            write_banner_line(column, first_row + i, banner_text[static_cast<size_t>(i)]);
    }
    pc::Regs r;
    // Function 0 of the BIOS keyboard interrupt blocks until a key is there and removes it from
    // the buffer, so later input does not see it.
    r.ax = 0x0000;
    pc::int86(0x16, r);
}

} // namespace corvane
