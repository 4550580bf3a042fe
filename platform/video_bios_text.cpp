// Cursor, pages, scrolling, character, pixel and teletype output of the video
// BIOS, in text modes through the text buffer and in graphics modes through
// the planes.
#include <algorithm>
#include <vector>

#include "platform/bios_data.h"
#include "platform/caller_memory.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video_bios.h"

namespace pc {

namespace {
constexpr uint8_t CHAR_BELL = 0x07;
constexpr uint8_t CHAR_BACKSPACE = 0x08;
constexpr uint8_t CHAR_LINE_FEED = 0x0A;
constexpr uint8_t CHAR_RETURN = 0x0D;
constexpr uint8_t COLOUR_XOR = 0x80;

// Cursor shapes are given in the lines of the adapter's own cell: 8 for the
// colour cards, 14 for the monochrome one. Lines in the cell's lower half
// move down with its bottom, so an underline stays at the bottom of a taller
// font and a half block stays half.
uint8_t emulated_line(uint8_t line, int native, int height)
{
    return line >= native / 2 ? static_cast<uint8_t>(line + height - native) : line;
}
}

void VideoBios::update_crtc_cursor()
{
    uint16_t shape = peek16(BDA_CURSOR_SHAPE);
    auto start = static_cast<uint8_t>(shape >> 8);
    auto end = static_cast<uint8_t>(shape);
    int native = vga_.display().kind == DisplayKind::MONO_TEXT ? 14 : 8;
    int height = char_height();
    bool emulate = !ega_class_ || !(peek8(BDA_EGA_INFO) & EGA_INFO_CURSOR_EMULATION_OFF);
    if (emulate && height != native && !(start & 0x60) && start < native && end < native) {
        start = emulated_line(start, native, height);
        end = emulated_line(end, native, height);
    }
    Crtc& crtc = vga_.crtc();
    crtc.set_reg(CRTC_CURSOR_START, start);
    crtc.set_reg(CRTC_CURSOR_END, end);
    uint16_t position = cursor_of(active_page());
    int cell = peek16(BDA_PAGE_START) / 2 + (position >> 8) * columns() + (position & 0xFF);
    crtc.set_reg(CRTC_CURSOR_HIGH, static_cast<uint8_t>(cell >> 8));
    crtc.set_reg(CRTC_CURSOR_LOW, static_cast<uint8_t>(cell));
}

void VideoBios::set_cursor_shape(uint16_t shape)
{
    poke16(BDA_CURSOR_SHAPE, shape);
    update_crtc_cursor();
}

void VideoBios::set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    page &= 7;
    poke16(BDA_CURSOR_POSITIONS + 2u * page, static_cast<uint16_t>(row << 8 | column));
    if (page == active_page())
        update_crtc_cursor();
}

void VideoBios::select_page(uint8_t page)
{
    const VideoMode* mode = find_mode(mode_number());
    uint16_t size = peek16(BDA_VIDEO_PAGE_SIZE);
    if (!mode || size == 0)
        return;
    uint32_t memory = planar() ? VGA_PLANE_SIZE : TEXT_BUFFER_SIZE;
    if (page >= 8 || uint32_t(page + 1) * size > memory)
        return;
    auto start = static_cast<uint16_t>(page * size);
    poke8(BDA_ACTIVE_PAGE, page);
    poke16(BDA_PAGE_START, start);
    // Text pages count in character positions, planar pages in bytes.
    uint16_t crtc_start = planar() ? start : static_cast<uint16_t>(start / 2);
    vga_.crtc().set_reg(CRTC_START_HIGH, static_cast<uint8_t>(crtc_start >> 8));
    vga_.crtc().set_reg(CRTC_START_LOW, static_cast<uint8_t>(crtc_start));
    update_crtc_cursor();
}

void VideoBios::scroll(const Regs& r, bool up)
{
    scroll_page(active_page(), r, up);
}

void VideoBios::scroll_page(uint8_t page, const Regs& r, bool up)
{
    int top = r.ch(), left = r.cl();
    int bottom = std::min<int>(r.dh(), rows() - 1), right = std::min<int>(r.dl(), columns() - 1);
    if (top > bottom || left > right)
        return;
    int lines = r.al();
    if (lines == 0 || lines > bottom - top + 1)
        lines = bottom - top + 1;
    if (planar())
        scroll_planar(page, top, left, bottom, right, lines, up, r.bh());
    else
        scroll_text(page, top, left, bottom, right, lines, up, r.bh());
}

void VideoBios::scroll_text(uint8_t page, int top, int left, int bottom, int right, int lines, bool up,
                            uint8_t attribute)
{
    const uint32_t base = page_base(page);
    const int cols = columns();
    auto cell = [&](int row, int col) { return base + uint32_t(row * cols + col) * 2; };
    auto blank = static_cast<uint16_t>(attribute << 8 | ' ');
    for (int i = 0; i <= bottom - top; ++i) {
        int row = up ? top + i : bottom - i;
        int from = up ? row + lines : row - lines;
        bool moved = up ? from <= bottom : from >= top;
        for (int col = left; col <= right; ++col)
            poke16(cell(row, col), moved ? peek16(cell(from, col)) : blank);
    }
}

void VideoBios::scroll_planar(uint8_t page, int top, int left, int bottom, int right, int lines, bool up,
                              uint8_t colour)
{
    const int height = char_height();
    const uint32_t base = (page_base(page) - VGA_WINDOW_BEGIN) & (VGA_PLANE_SIZE - 1);
    const auto width = static_cast<size_t>(right - left + 1);
    const int first = top * height, last = (bottom + 1) * height - 1, shift = lines * height;
    PlaneBytes* planes = vga_.planes_for_bios();
    const PlaneBytes fill = expand_nibble(colour & 0x0F);
    for (int i = 0; i <= last - first; ++i) {
        int y = up ? first + i : last - i;
        int from = up ? y + shift : y - shift;
        PlaneBytes* to = planes + ((base + uint32_t(y) * VGA_BYTES_PER_ROW + uint32_t(left)) & (VGA_PLANE_SIZE - 1));
        if (up ? from <= last : from >= first)
            std::copy_n(planes + ((base + uint32_t(from) * VGA_BYTES_PER_ROW + uint32_t(left)) & (VGA_PLANE_SIZE - 1)),
                        width, to);
        else
            std::fill_n(to, width, fill);
    }
    vga_.mark_lines_changed(first, last - first + 1);
}

void VideoBios::read_char(Regs& r) const
{
    uint8_t page = r.bh() & 7;
    uint16_t position = cursor_of(page);
    int row = position >> 8, col = position & 0xFF;
    if (!planar()) {
        uint32_t at = page_base(page) + uint32_t(row * columns() + col) * 2;
        r.ax = peek16(at);
        return;
    }
    // In graphics modes the character is found by comparing the cell's lit
    // pixels with the glyphs of the graphics font.
    const int height = char_height();
    const uint32_t base = (page_base(page) - VGA_WINDOW_BEGIN) & (VGA_PLANE_SIZE - 1);
    std::vector<uint8_t> cell(static_cast<size_t>(height));
    for (int line = 0; line < height; ++line) {
        uint32_t o = (base + uint32_t(row * height + line) * VGA_BYTES_PER_ROW + uint32_t(col)) & (VGA_PLANE_SIZE - 1);
        PlaneBytes v = vga_.planes()[o];
        v |= v >> 16;
        cell[static_cast<size_t>(line)] = static_cast<uint8_t>(v | v >> 8);
    }
    FarPtr font = machine_.vector(INT_GRAPHICS_FONT);
    r.ax = 0;
    for (int c = 0; c < 256; ++c) {
        bool same = true;
        for (int line = 0; line < height && same; ++line)
            same = peek8(linear(font.seg, static_cast<uint16_t>(font.off + c * height + line))) ==
                   cell[static_cast<size_t>(line)];
        if (same) {
            r.set_al(static_cast<uint8_t>(c));
            return;
        }
    }
}

void VideoBios::write_chars(uint8_t page, uint8_t ch, uint8_t attribute, uint16_t count, bool with_attribute)
{
    uint16_t position = cursor_of(page);
    const int cols = columns();
    const int first = (position >> 8) * cols + (position & 0xFF);
    const int end = std::min(first + int(count), cols * rows());
    for (int cell = first; cell < end; ++cell) {
        if (planar()) {
            draw_glyph(page, cell % cols, cell / cols, ch, attribute);
            continue;
        }
        uint32_t at = page_base(page) + uint32_t(cell) * 2;
        poke8(at, ch);
        if (with_attribute)
            poke8(at + 1, attribute);
    }
}

// Graphics-mode characters come from the font at vector 0x43 in colour
// `colour` on colour 0; with bit 7 set they are XORed onto the screen.
void VideoBios::draw_glyph(uint8_t page, int column, int row, uint8_t ch, uint8_t colour)
{
    const int height = char_height();
    const uint32_t base = (page_base(page) - VGA_WINDOW_BEGIN) & (VGA_PLANE_SIZE - 1);
    FarPtr font = machine_.vector(INT_GRAPHICS_FONT);
    for (int line = 0; line < height; ++line) {
        uint8_t bits = peek8(linear(font.seg, static_cast<uint16_t>(font.off + ch * height + line)));
        uint32_t o =
            (base + uint32_t(row * height + line) * VGA_BYTES_PER_ROW + uint32_t(column)) & (VGA_PLANE_SIZE - 1);
        PlaneBytes value = replicate(bits) & expand_nibble(colour & 0x0F);
        PlaneBytes& target = vga_.planes_for_bios()[o];
        target = (colour & COLOUR_XOR) ? target ^ value : value;
    }
    vga_.mark_lines_changed(row * height, height);
}

void VideoBios::write_pixel(uint16_t x, uint16_t y, uint8_t colour)
{
    const Display& d = vga_.display();
    if (!planar() || x >= d.width || y >= d.height)
        return;
    const uint32_t base = (page_base(active_page()) - VGA_WINDOW_BEGIN) & (VGA_PLANE_SIZE - 1);
    uint32_t o = (base + uint32_t(y) * VGA_BYTES_PER_ROW + x / 8u) & (VGA_PLANE_SIZE - 1);
    PlaneBytes bit = replicate(static_cast<uint8_t>(0x80 >> (x & 7)));
    PlaneBytes on = expand_nibble(colour & 0x0F) & bit;
    PlaneBytes& target = vga_.planes_for_bios()[o];
    target = (colour & COLOUR_XOR) ? target ^ on : (target & ~bit) | on;
    vga_.mark_lines_changed(y, 1);
}

uint8_t VideoBios::read_pixel(uint16_t x, uint16_t y) const
{
    const Display& d = vga_.display();
    if (!planar() || x >= d.width || y >= d.height)
        return 0;
    const uint32_t base = (page_base(active_page()) - VGA_WINDOW_BEGIN) & (VGA_PLANE_SIZE - 1);
    uint32_t o = (base + uint32_t(y) * VGA_BYTES_PER_ROW + x / 8u) & (VGA_PLANE_SIZE - 1);
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p)
        colour = static_cast<uint8_t>(colour | (((vga_.plane_byte(p, o) >> (7 - (x & 7))) & 1) << p));
    return colour;
}

// Teletype: bell, backspace, line feed and carriage return act; other
// characters are written at the cursor, which moves on, wrapping at the end
// of the row and scrolling the page at the bottom. Text modes keep the
// cell's attribute unless one is given; graphics modes draw in `colour`.
void VideoBios::teletype(uint8_t ch, uint8_t colour)
{
    put_char(active_page(), ch, colour, false);
}

void VideoBios::put_char(uint8_t page, uint8_t ch, uint8_t attribute, bool with_attribute)
{
    uint16_t position = cursor_of(page);
    int row = position >> 8, col = position & 0xFF;
    const int cols = columns(), last_row = rows() - 1;
    switch (ch) {
    case CHAR_BELL:
        return;
    case CHAR_BACKSPACE:
        if (col > 0)
            --col;
        break;
    case CHAR_LINE_FEED:
        ++row;
        break;
    case CHAR_RETURN:
        col = 0;
        break;
    default:
        write_chars(page, ch, attribute, 1, with_attribute);
        if (++col >= cols) {
            col = 0;
            ++row;
        }
        break;
    }
    if (row > last_row) {
        // The new line takes the attribute of the cell under the cursor.
        uint8_t fill = 0;
        if (!planar())
            fill = peek8(page_base(page) + uint32_t(last_row * cols + std::min(col, cols - 1)) * 2 + 1);
        Regs up;
        up.ax = 0x0601;
        up.set_bh(fill);
        up.dx = static_cast<uint16_t>(last_row << 8 | (cols - 1));
        scroll_page(page, up, true);
        row = last_row;
    }
    set_cursor_position(page, static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

// AL bit 0: leave the cursor after the string; bit 1: the string alternates
// characters and attributes. BL attribute, CX length, DH/DL position, BH page,
// the string at ES:BP (or in the caller's host buffer).
void VideoBios::write_string(Regs& r)
{
    const uint8_t page = r.bh() & 7, mode = r.al();
    const bool with_attributes = (mode & 2) != 0;
    const uint16_t saved = cursor_of(page);
    // The string wraps within its segment, and ends with the caller's buffer.
    auto byte_at = [&](size_t i) {
        return r.host_buffer ? caller_byte(r, 0, 0, i) : peek8(linear(r.es, static_cast<uint16_t>(r.bp + i)));
    };
    const size_t step = with_attributes ? 2 : 1;
    const size_t count = caller_room(r, size_t{r.cx} * step) / step;
    set_cursor_position(page, r.dh(), r.dl());
    for (size_t i = 0; i < count; ++i) {
        uint8_t ch = byte_at(i * step);
        uint8_t attribute = with_attributes ? byte_at(i * 2 + 1) : r.bl();
        put_char(page, ch, attribute, true);
    }
    if (!(mode & 1))
        set_cursor_position(page, static_cast<uint8_t>(saved >> 8), static_cast<uint8_t>(saved));
}

} // namespace pc
