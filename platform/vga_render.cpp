// The picture: planar memory or the text buffer turned into pixels, and the
// change tracking that lets hosts present only what moved.
#include <algorithm>
#include <cstring>

#include "platform/rom_fonts.h"
#include "platform/vga.h"

namespace pc {

namespace {
constexpr uint32_t MONO_RGB_NORMAL = 0xAAAAAA;
constexpr uint32_t MONO_RGB_BRIGHT = 0xFFFFFF;

// For monochrome text text_colours yields just 0, 7 and 15; another index would come out black.
uint32_t mono_rgb(uint8_t index)
{
    return index == 15 ? MONO_RGB_BRIGHT : index == 7 ? MONO_RGB_NORMAL : 0;
}
}

const uint8_t* Vga::text_memory() const
{
    return machine_.image() + display_.text_base;
}

// Colour text takes the attribute's nibbles through the palette; with
// blinking enabled the background loses its intensity bit (characters are
// always shown: the picture does not blink). Monochrome text knows normal,
// bright, underlined, reverse and invisible.
void Vga::text_colours(uint8_t attribute, uint8_t& fg, uint8_t& bg, bool& underline) const
{
    underline = false;
    if (display_.kind == DisplayKind::MONO_TEXT) {
        // The mask 0x77 drops the intensity and blink bits, so 0x70, 0x78, 0xF0 and 0xF8 read as
        // reverse, and 0x00, 0x08, 0x80 and 0x88 as invisible.
        if ((attribute & 0x77) == 0x70) {
            fg = 0;
            bg = 7;
        } else if ((attribute & 0x77) == 0) {
            fg = bg = 0;
        } else {
            fg = (attribute & 0x08) ? 15 : 7;
            bg = 0;
            underline = (attribute & 0x07) == 1;
        }
        return;
    }
    fg = attribute & 0x0F;
    bg = static_cast<uint8_t>(attribute >> 4);
    // Attribute 0x9E gives foreground 14 and background 9, which blinking cuts to 1.
    if (attr_[ATTR_MODE_CONTROL] & ATTR_MODE_BLINK)
        bg &= 7;
}

// Finds the cursor's cell, counted from the screen's top left, and its scan lines. Returns false
// when the cursor is off, has no lines or lies outside the screen; the outputs may then be unset
// or unusable, so callers must test the result.
bool Vga::text_cursor(int& cell, int& first_line, int& last_line) const
{
    uint8_t start = crtc_.cursor_start();
    if (start & CRTC_CURSOR_OFF)
        return false;
    first_line = start & 0x1F;
    // Clipping to the font's height keeps render_text's cursor lines inside its line buffer.
    last_line = std::min<int>(crtc_.cursor_end() & 0x1F, display_.char_height - 1);
    if (first_line > last_line)
        return false;
    // The 16-bit wrap turns a cursor before the start address into a cell number too large for the
    // screen: 0x0FFF - 0x1000 gives 65535, while 0x1005 - 0x1000 gives cell 5.
    cell = static_cast<uint16_t>(crtc_.cursor_location() - crtc_.start_address());
    return cell < display_.columns * display_.rows;
}

void Vga::render(uint32_t* xrgb) const
{
    render_lines(xrgb, 0, display_.height);
}

void Vga::render_lines(uint32_t* xrgb, int first, int count) const
{
    int begin = std::max(first, 0);
    int end = std::min(first + count, display_.height);
    if (begin >= end)
        return;
    if (display_.kind == DisplayKind::PLANAR)
        render_planar(xrgb, begin, end);
    else
        render_text(xrgb, begin, end);
}

void Vga::render_planar(uint32_t* xrgb, int first, int end) const
{
    const PlaneBytes* planes = window_.planes();
    const auto enable = static_cast<uint8_t>(attr_[ATTR_PLANE_ENABLE] & 0x0F);
    // Must not exceed VGA_BYTES_PER_ROW, the size of `wrapped`. The stride in memory stays
    // VGA_BYTES_PER_ROW whatever the picture's width.
    const int bytes = display_.width / 8;
    uint32_t off = crtc_.start_address() + uint32_t(first) * VGA_BYTES_PER_ROW;
    // A row that runs past the end of video memory is copied out first, so
    // the conversion needs no wrap-around.
    std::array<PlaneBytes, VGA_BYTES_PER_ROW> wrapped{};
    for (int y = first; y < end; ++y, off += VGA_BYTES_PER_ROW) {
        off &= VGA_PLANE_SIZE - 1;
        const PlaneBytes* row = planes + off;
        // With 80 bytes a row and off at 0xFFE0, 32 words come from the end of the planes and 48
        // from offset 0.
        if (off + uint32_t(bytes) > VGA_PLANE_SIZE) {
            for (int xb = 0; xb < bytes; ++xb)
                wrapped[static_cast<size_t>(xb)] = planes[(off + uint32_t(xb)) & (VGA_PLANE_SIZE - 1)];
            row = wrapped.data();
        }
        planar_to_xrgb(row, bytes, xrgb + size_t(y) * size_t(display_.width), palette_, enable);
    }
}

void Vga::render_text(uint32_t* xrgb, int first, int end) const
{
    const Display& d = display_;
    const RomFont& font = rom_font(d.char_height);
    const uint8_t* mem = text_memory();
    const bool mono = d.kind == DisplayKind::MONO_TEXT;
    int cursor_cell = -1, cursor_first = 0, cursor_last = -1;
    if (!text_cursor(cursor_cell, cursor_first, cursor_last))
        cursor_cell = -1;

    // A row's glyphs laid out line by line: line i of every cell in turn,
    // with underlines and the cursor already lit.
    const auto columns = static_cast<size_t>(d.columns);
    std::vector<uint8_t> lines(columns * size_t(d.char_height));
    std::vector<uint32_t> fg_rgb(columns), bg_rgb(columns);
    const uint16_t start = crtc_.start_address();
    const int first_row = first / d.char_height;
    // Starts at the top of the text row that holds `first`, so y can lie before it; those lines
    // are counted but not drawn. With first 20 and 16 lines a row, y starts at 16.
    int y = first_row * d.char_height;
    for (int row = first_row; row < d.rows && y < end; ++row) {
        for (int col = 0; col < d.columns; ++col) {
            // Offsets wrap inside the 32 KiB buffer: word 0x4000 becomes byte 0x8000, then 0. The
            // result is even, so the attribute at at + 1 is inside too.
            uint32_t at = (uint32_t(start) + uint32_t(row * d.columns + col)) * 2 & (TEXT_BUFFER_SIZE - 1);
            uint8_t fg, bg;
            bool under;
            text_colours(mem[at + 1], fg, bg, under);
            auto c = static_cast<size_t>(col);
            const uint8_t* glyph = font.glyph(mem[at]);
            for (int line = 0; line < d.char_height; ++line)
                lines[size_t(line) * columns + c] = glyph[line];
            if (under)
                lines[size_t(d.char_height - 1) * columns + c] = 0xFF;
            fg_rgb[c] = mono ? mono_rgb(fg) : palette_.rgb[fg];
            bg_rgb[c] = mono ? mono_rgb(bg) : palette_.rgb[bg];
        }
        if (cursor_cell >= row * d.columns && cursor_cell < (row + 1) * d.columns)
            for (int line = cursor_first; line <= cursor_last; ++line)
                lines[size_t(line) * columns + size_t(cursor_cell - row * d.columns)] = 0xFF;
        for (int line = 0; line < d.char_height && y < end; ++line, ++y) {
            if (y >= first)
                glyph_bits_to_xrgb(lines.data() + size_t(line) * columns, fg_rgb.data(), bg_rgb.data(), d.columns,
                                   xrgb + size_t(y) * size_t(d.width));
        }
    }
    // Lines below the last text row are black. The max leaves lines before `first` alone: 25 rows
    // of 14 end at 350, so a call from 360 must not clear 350 to 359.
    for (y = std::max(y, first); y < end; ++y)
        std::memset(xrgb + size_t(y) * size_t(d.width), 0, size_t(d.width) * sizeof(uint32_t));
}

uint8_t Vga::pixel(int x, int y) const
{
    const Display& d = display_;
    if (x < 0 || y < 0 || x >= d.width || y >= d.height)
        return 0;
    if (d.kind == DisplayKind::PLANAR) {
        uint32_t o = (crtc_.start_address() + uint32_t(y) * VGA_BYTES_PER_ROW + uint32_t(x) / 8) & (VGA_PLANE_SIZE - 1);
        // Bit `x` of each plane's byte, gathered into bits 0-3.
        PlaneBytes v = (window_.planes()[o] >> (7 - (x & 7))) & 0x01010101u;
        // The plane bits sit at 0, 8, 16 and 24, and the multiply brings them to 24-27 with no two
        // products meeting, so nothing carries. Planes 0 and 2 set, 0x00010001, give colour 5.
        auto colour = static_cast<uint8_t>((v * 0x01020408u) >> 24);
        return colour & attr_[ATTR_PLANE_ENABLE] & 0x0F;
    }
    int row = y / d.char_height, line = y % d.char_height, col = x / 8;
    if (row >= d.rows || col >= d.columns)
        return 0;
    int cell = row * d.columns + col;
    uint32_t at = (uint32_t(crtc_.start_address()) + uint32_t(cell)) * 2 & (TEXT_BUFFER_SIZE - 1);
    const uint8_t* mem = text_memory();
    uint8_t fg, bg;
    bool under;
    text_colours(mem[at + 1], fg, bg, under);
    bool lit = (rom_font(d.char_height).glyph(mem[at])[line] & (0x80 >> (x & 7))) != 0;
    int cursor_cell, first, last;
    // Underline and cursor follow the rules of render_text; the two must stay in step.
    if (under && line == d.char_height - 1)
        lit = true;
    if (text_cursor(cursor_cell, first, last) && cursor_cell == cell && line >= first && line <= last)
        lit = true;
    return lit ? fg : bg;
}

// Reports each change once and then forgets it, so a caller that drops a result loses those lines.
// Text rows come from comparing cells with the shadow, planar lines from the window's flags.
bool Vga::take_changes(std::vector<uint8_t>& changed_lines)
{
    const Display& d = display_;
    const auto height = static_cast<size_t>(d.height);
    changed_lines.assign(height, 0);
    bool any = false;
    if (crtc_.start_address() != shown_start_) {
        shown_start_ = crtc_.start_address();
        all_changed_ = true;
    }
    auto mark_text_row = [&](int row) {
        for (int line = row * d.char_height; line < (row + 1) * d.char_height && line < d.height; ++line)
            changed_lines[static_cast<size_t>(line)] = 1;
        any = true;
    };

    if (d.is_text()) {
        const size_t cells = size_t(d.columns) * size_t(d.rows);
        const uint8_t* mem = text_memory();
        const uint16_t start = crtc_.start_address();
        // After a change of size the old words belong to other cells, so each row is marked even
        // where the words happen to match.
        bool resized = text_shadow_.size() != cells;
        text_shadow_.resize(cells);
        for (size_t i = 0; i < cells; ++i) {
            uint32_t at = (uint32_t(start) + uint32_t(i)) * 2 & (TEXT_BUFFER_SIZE - 1);
            auto word = static_cast<uint16_t>(mem[at] | mem[at + 1] << 8);
            if (word != text_shadow_[i] || resized) {
                text_shadow_[i] = word;
                mark_text_row(static_cast<int>(i) / d.columns);
            }
        }
        CursorShadow cursor;
        cursor.shown = text_cursor(cursor.cell, cursor.first, cursor.last);
        // A moved cursor changes the row it left and the row it entered: from cell 85 to 165 at 80
        // columns, rows 1 and 2. A hidden cursor has no row to mark.
        if (!(cursor == cursor_shadow_)) {
            if (cursor_shadow_.shown)
                mark_text_row(cursor_shadow_.cell / d.columns);
            if (cursor.shown)
                mark_text_row(cursor.cell / d.columns);
            cursor_shadow_ = cursor;
        }
    } else {
        const uint32_t bytes = uint32_t(d.width / 8);
        const uint32_t start = crtc_.start_address();
        // This needs a picture as wide as a memory line, a start on a line boundary and no wrap
        // past the last memory line.
        if (bytes == VGA_BYTES_PER_ROW && start % VGA_BYTES_PER_ROW == 0 &&
            memory_line(start) + height <= VGA_MEMORY_LINES) {
            // Picture lines are memory lines: the flags are copied across.
            const uint32_t* flags = window_.line_changes() + memory_line(start);
            uint8_t* lines = changed_lines.data();
            uint32_t seen = 0;
            for (size_t line = 0; line < height; ++line) {
                lines[line] = flags[line] != 0;
                seen |= flags[line];
            }
            any = seen != 0;
        } else {
            // A picture line covers one or two memory lines, three where it
            // wraps at the end of video memory.
            uint32_t off = start;
            for (size_t line = 0; line < height; ++line, off += VGA_BYTES_PER_ROW) {
                if (window_.range_changed(off, bytes)) {
                    changed_lines[line] = 1;
                    any = true;
                }
            }
        }
    }
    // Dropped in text modes too, or old planar writes would be reported after a later mode change.
    window_.forget_changes();
    // Applied last, so that the shadows and flags are brought up to date even when the whole
    // picture is reported; the next call then compares with what was shown.
    if (all_changed_) {
        all_changed_ = false;
        std::fill(changed_lines.begin(), changed_lines.end(), 1);
        any = true;
    }
    return any;
}

} // namespace pc
