#include "core/error_prompt.h"

#include <algorithm>
#include <string>

#include "core/fills.h"
#include "core/format_text.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "platform/bios_data.h"
#include "platform/pc.h"

namespace corvane {

const std::array<std::string_view, 16> error_messages = {
    "Disk is write-protected in drive %c",
    "Critical disk error on drive %c",
    "Disk is not ready in drive %c",
    "Critical disk error on drive %c",
    "Data integrity error on drive %c",
    "Critical disk error on drive %c",
    "Seek error on drive %c",
    "Unknown media type in drive %c",
    "Sector not found on drive %c",
    "Printer out of paper",
    "Write fault on drive %c",
    "Read fault on drive %c",
    "Hardware failure on drive %c",
    "Bad memory image of FAT detected",
    "Device access error",
    "Insert diskette in drive %c",
};

namespace {

constexpr uint8_t INT_KEYBOARD_SERVICES = 0x16;
constexpr uint8_t INT_MOUSE = 0x33;
constexpr uint8_t CHAR_ENTER = 0x0D;
constexpr uint8_t CHAR_ESC = 0x1B;

constexpr uint16_t SEQ_INDEX_PORT = 0x3C4;
constexpr uint8_t SEQ_MAP_MASK = 2;
constexpr uint16_t GC_INDEX_PORT = 0x3CE;
constexpr uint8_t GC_ENABLE_SET_RESET = 1;
constexpr uint8_t GC_DATA_ROTATE = 3;
constexpr uint8_t GC_READ_MAP = 4;
constexpr uint8_t GC_MODE = 5;
constexpr uint8_t GC_BIT_MASK = 8;
constexpr int PLANES = 4;
constexpr int MAX_GLYPH_LINES = 32;

using Line = std::array<uint16_t, ERROR_LINE_CELLS>;

// The pixels of the bottom cell row in every plane, while the prompt
// covers them in graphics mode.
std::array<uint8_t, PLANES * MAX_GLYPH_LINES * ERROR_LINE_CELLS> saved_pixels;

struct BottomRow {
    uint32_t cells_at = 0;   // linear address of the row's first cell
    uint16_t cell_offset = 0;
    int cells = 0;           // as many as both the line and the screen hold
    int glyph_lines = 0;     // graphics mode: pixel lines per cell row
    bool graphics = false;
};

BottomRow bottom_row()
{
    BottomRow row;
    if (screen_width == 0 || screen_height == 0)
        return row;
    row.cells = std::min<int>(screen_width, ERROR_LINE_CELLS);
    row.cell_offset = static_cast<uint16_t>(screen_buffer.off + (screen_height - 1) * screen_width * 2);
    row.cells_at = pc::linear(screen_buffer.seg, row.cell_offset);
    uint32_t buffer = screen_buffer.linear();
    row.graphics = buffer >= pc::VGA_WINDOW_BEGIN && buffer < pc::VGA_WINDOW_END;
    if (row.graphics)
        row.glyph_lines = std::clamp<int>(pc::peek16(pc::BDA_CHAR_HEIGHT), 1, MAX_GLYPH_LINES);
    return row;
}

Line build_line(uint16_t code, uint8_t drive, uint16_t attrs, int visible_cells)
{
    uint8_t normal = static_cast<uint8_t>(attrs);
    std::string_view format = code < error_messages.size() ? error_messages[code] : error_messages[SYSERR_DEVICE_ACCESS];
    FormatSlot letter = format_char(static_cast<char>('A' + drive));
    std::string text = format_text(format, std::span<const FormatSlot>(&letter, 1));
    if (text.size() > ERROR_LINE_CELLS - 1)
        text.resize(ERROR_LINE_CELLS - 1);

    Line line;
    fill_cells(line.data(), ' ', normal, ERROR_LINE_CELLS);
    move_text_to_cells(line.data() + 1, text, normal);
    // The prompt ends one cell before the right edge: column 56 on the
    // 80-cell line, further left on a narrower screen so that it shows.
    int prompt_at = std::max(0, std::min(visible_cells, ERROR_LINE_CELLS) - 1 - marked_text_length(ERROR_PROMPT));
    move_marked_text_to_cells(line.data() + prompt_at, ERROR_PROMPT, attrs);
    return line;
}

void exchange_text_row(const BottomRow& row, Line& line)
{
    for (int i = 0; i < row.cells; ++i) {
        uint32_t at = row.cells_at + 2u * static_cast<uint32_t>(i);
        uint16_t old = pc::peek16(at);
        pc::poke16(at, line[static_cast<size_t>(i)]);
        line[static_cast<size_t>(i)] = old;
    }
}

void gc_write(uint8_t reg, uint8_t value)
{
    pc::out16(GC_INDEX_PORT, static_cast<uint16_t>(reg | (value << 8)));
}

uint32_t pixel_address(const BottomRow& row, int line, int column)
{
    // A cell is one byte wide in each plane; a pixel line holds a byte per column.
    uint32_t offset = uint32_t(screen_height - 1) * uint32_t(row.glyph_lines) * screen_width
                      + uint32_t(line) * screen_width + uint32_t(column);
    return pc::linear(screen_buffer.seg, static_cast<uint16_t>(screen_buffer.off + offset));
}

// The graphics controller is shared with the mouse driver's interrupt, so
// it is programmed with interrupts off.
void save_graphics_row(const BottomRow& row)
{
    bool were_enabled = pc::interrupts_enabled();
    pc::cli();
    gc_write(GC_MODE, 0);
    size_t n = 0;
    for (int plane = 0; plane < PLANES; ++plane) {
        gc_write(GC_READ_MAP, static_cast<uint8_t>(plane));
        for (int y = 0; y < row.glyph_lines; ++y)
            for (int x = 0; x < row.cells; ++x)
                saved_pixels[n++] = pc::peek8(pixel_address(row, y, x));
    }
    gc_write(GC_READ_MAP, 0);
    if (were_enabled)
        pc::sti();
}

void restore_graphics_row(const BottomRow& row)
{
    bool were_enabled = pc::interrupts_enabled();
    pc::cli();
    gc_write(GC_ENABLE_SET_RESET, 0);
    gc_write(GC_DATA_ROTATE, 0);
    gc_write(GC_BIT_MASK, 0xFF);
    gc_write(GC_MODE, 0);
    size_t n = 0;
    for (int plane = 0; plane < PLANES; ++plane) {
        pc::out16(SEQ_INDEX_PORT, static_cast<uint16_t>(SEQ_MAP_MASK | ((1 << plane) << 8)));
        for (int y = 0; y < row.glyph_lines; ++y)
            for (int x = 0; x < row.cells; ++x)
                pc::poke8(pixel_address(row, y, x), saved_pixels[n++]);
    }
    pc::out16(SEQ_INDEX_PORT, static_cast<uint16_t>(SEQ_MAP_MASK | (0x0F << 8)));
    if (were_enabled)
        pc::sti();
}

// In graphics mode nothing readable sits in the screen buffer: the line is
// painted by the screen hook over pixels saved beforehand.
void show_graphics_line(const BottomRow& row, const Line& line)
{
    save_graphics_row(row);
    pc::out16(SEQ_INDEX_PORT, static_cast<uint16_t>(SEQ_MAP_MASK | (0x0F << 8)));
    screen_run_hook(pc::FarPtr{row.cell_offset, screen_buffer.seg}, line.data(), static_cast<uint16_t>(row.cells),
                    false, 0);
}

bool key_waiting()
{
    pc::Regs r;
    r.ax = 0x0100;
    pc::int86(INT_KEYBOARD_SERVICES, r);
    return !r.zero();
}

uint16_t read_key()
{
    pc::Regs r;
    r.ax = 0x0000;
    pc::int86(INT_KEYBOARD_SERVICES, r);
    return r.ax;
}

uint16_t wait_for_answer()
{
    while (key_waiting())
        read_key();
    for (;;) {
        uint8_t c = static_cast<uint8_t>(read_key());
        if (c == CHAR_ENTER)
            return 0;
        if (c == CHAR_ESC)
            return 1;
    }
}

// A mouse pointer drawn into the screen must not be saved with the row or
// drawn over the prompt.
void mouse_pointer(bool show)
{
    if (pc::get_vector(INT_MOUSE).is_null())
        return;
    pc::Regs r;
    r.ax = show ? 0x0001 : 0x0002;
    pc::int86(INT_MOUSE, r);
}

} // namespace

uint16_t default_error_prompt(uint16_t code, uint8_t drive)
{
    uint16_t attrs = (screen_mode & 0xFF) == MODE_TEXT_MONO ? error_mono_attrs : error_colour_attrs;
    BottomRow row = bottom_row();
    Line line = build_line(code, drive, attrs, row.cells);

    // The cursor goes first, so that the emulated cursor of graphics mode
    // is not saved with the row's pixels and painted back later.
    uint16_t shape = bios_cursor_shape();
    set_bios_cursor_shape(CURSOR_SHAPE_HIDDEN);
    mouse_pointer(false);
    if (row.graphics)
        show_graphics_line(row, line);
    else
        exchange_text_row(row, line);

    uint16_t answer = wait_for_answer();

    if (row.graphics)
        restore_graphics_row(row);
    else
        exchange_text_row(row, line);
    mouse_pointer(true);
    set_bios_cursor_shape(shape);
    return answer;
}

} // namespace corvane
