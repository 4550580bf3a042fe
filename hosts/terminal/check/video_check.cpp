/*
 * Paints a test screen into planar video memory through the graphics controller, then polls the
 * BIOS keyboard and the mouse driver until Esc. start_graphics picks the mode, fetches the font
 * that fits it and paints everything; it runs again after the shell, which is run in text mode.
 * The drawing routines share the controller's registers, so each puts the bit mask and its own
 * mode settings back before it returns, and cells and pixels can be drawn in any order.
 */
#include "hosts/terminal/check/video_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos_layout.h"
#include "platform/pc.h"
#include "platform/vga_registers.h"

namespace hosts {

namespace {

// BIOS key words hold the scan code in the high byte and the ASCII code in the low one: 0x1F is
// the S key, 0x13 is Ctrl+S.
constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_CTRL_S = 0x1F13;
constexpr uint32_t VIDEO_MEMORY = 0xA0000;
constexpr int BYTES_PER_LINE = 80;
constexpr int COLUMNS = 80;

struct Screen {
    int rows = 30;
    int char_height = 16;
    pc::FarPtr font;
};

void gc(uint8_t index, uint8_t value)
{
    // A word write puts the low byte in the index port and the high byte in the data port after
    // it, so index 8 with value 0x80 goes out as 0x8008.
    pc::out16(pc::VGA_PORT_GC_INDEX, static_cast<uint16_t>(index | (value << 8)));
}

// The latches must hold the old byte for the bit mask to keep its pixels.
void write_masked(uint32_t address, uint8_t mask, uint8_t colour)
{
    gc(pc::GC_SET_RESET, colour);
    gc(pc::GC_BIT_MASK, mask);
    (void)pc::peek8(address);
    // With set/reset enabled on all four planes the written 0xFF is ignored: the colour comes from
    // set/reset, and the write only triggers it. The caller must have enabled set/reset first.
    pc::poke8(address, 0xFF);
}

// One cell: the background everywhere, then the glyph's pixels in the
// foreground, with set/reset supplying the colours.
void put_cell(const Screen& s, int col, int row, uint8_t ch, uint8_t attr)
{
    gc(pc::GC_ENABLE_SET_RESET, 0x0F);
    for (int line = 0; line < s.char_height; ++line) {
        uint32_t address = VIDEO_MEMORY + uint32_t((row * s.char_height + line) * BYTES_PER_LINE + col);
        uint8_t bits = pc::peek8(s.font.linear() + uint32_t(ch * s.char_height + line));
        write_masked(address, 0xFF, attr >> 4);
        if (bits != 0)
            write_masked(address, bits, attr & 0x0F);
    }
    // put_pixel and later writers rely on these defaults; with set/reset left on, the colour byte
    // of a plain write would be lost.
    gc(pc::GC_BIT_MASK, 0xFF);
    gc(pc::GC_ENABLE_SET_RESET, 0x00);
}

void put_text(const Screen& s, int col, int row, std::string_view text, uint8_t attr)
{
    // Text past column 79 is cut off rather than wrapped to the next row.
    for (size_t i = 0; i < text.size() && col + int(i) < COLUMNS; ++i)
        put_cell(s, col + int(i), row, static_cast<uint8_t>(text[i]), attr);
}

void fill_row(const Screen& s, int row, uint8_t attr)
{
    for (int col = 0; col < COLUMNS; ++col)
        put_cell(s, col, row, ' ', attr);
}

// A pixel in write mode 2: the byte written is the colour, the bit mask
// picks the pixel.
void put_pixel(int x, int y, uint8_t colour)
{
    uint32_t address = VIDEO_MEMORY + uint32_t(y * BYTES_PER_LINE + x / 8);
    gc(pc::GC_MODE, 0x02);
    // The leftmost pixel is bit 7: x = 13 lies in byte 1 with mask 0x80 >> 5 = 0x04.
    gc(pc::GC_BIT_MASK, static_cast<uint8_t>(0x80 >> (x & 7)));
    (void)pc::peek8(address);
    pc::poke8(address, colour);
    gc(pc::GC_BIT_MASK, 0xFF);
    // Back to write mode 0, which put_cell needs for set/reset to work.
    gc(pc::GC_MODE, 0x00);
}

// Bresenham's line for any direction, both ends included. err holds the balance between the axes,
// and one pass may step x, y or both. From (0,0) to (3,1) it draws (0,0), (1,0), (2,1), (3,1).
void draw_line(int x0, int y0, int x1, int y1, uint8_t colour)
{
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put_pixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The BIOS reports no failure when asked for a mode the adapter lacks, so the current mode is read
// back and compared. Bit 7 is masked off because it can carry the "do not clear memory" flag.
bool set_mode(uint8_t mode)
{
    pc::Regs r;
    r.ax = mode;
    pc::int86(0x10, r);
    r = pc::Regs{};
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    return (r.al() & 0x7F) == mode;
}

void draw_screen(const Screen& s)
{
    fill_row(s, 0, 0x1F);
    put_text(s, 1, 0, "Corvane hosts check: cells and lines through the video BIOS and the ports", 0x1F);
    for (int row = 1; row < s.rows; ++row)
        fill_row(s, row, 0x07);

    put_text(s, 1, 2, "Colours:", 0x07);
    for (int i = 0; i < 16; ++i) {
        // Each letter is drawn in colour i on its complement, then a blank cell shows colour i as
        // background: i = 3 gives attributes 0xC3 and 0x30.
        put_cell(s, 10 + i * 2, 2, static_cast<uint8_t>('A' + i), static_cast<uint8_t>(i | ((15 - i) << 4)));
        put_cell(s, 11 + i * 2, 2, ' ', static_cast<uint8_t>(i << 4));
    }
    put_text(s, 1, 4, "Characters:", 0x07);
    for (int ch = 0; ch < 256; ++ch)
        put_cell(s, 13 + ch % 64, 4 + ch / 64, static_cast<uint8_t>(ch), 0x0E);

    // A double-lined box with text, the way the framework draws frames.
    constexpr int BOX_LEFT = 2, BOX_TOP = 9, BOX_RIGHT = 38, BOX_BOTTOM = 15;
    for (int col = BOX_LEFT + 1; col < BOX_RIGHT; ++col) {
        put_cell(s, col, BOX_TOP, 0xCD, 0x1F);
        put_cell(s, col, BOX_BOTTOM, 0xCD, 0x1F);
    }
    for (int row = BOX_TOP + 1; row < BOX_BOTTOM; ++row) {
        put_cell(s, BOX_LEFT, row, 0xBA, 0x1F);
        put_cell(s, BOX_RIGHT, row, 0xBA, 0x1F);
        for (int col = BOX_LEFT + 1; col < BOX_RIGHT; ++col)
            put_cell(s, col, row, ' ', 0x1E);
    }
    // The edge loops leave out the corners, so they are set here; the title then overwrites part
    // of the top edge.
    put_cell(s, BOX_LEFT, BOX_TOP, 0xC9, 0x1F);
    put_cell(s, BOX_RIGHT, BOX_TOP, 0xBB, 0x1F);
    put_cell(s, BOX_LEFT, BOX_BOTTOM, 0xC8, 0x1F);
    put_cell(s, BOX_RIGHT, BOX_BOTTOM, 0xBC, 0x1F);
    put_text(s, BOX_LEFT + 14, BOX_TOP, " Box ", 0x1F);
    put_text(s, BOX_LEFT + 2, BOX_TOP + 2, "Text in a frame, yellow on blue", 0x1E);
    put_text(s, BOX_LEFT + 2, BOX_TOP + 3, "\xB0\xB1\xB2\xDB \xDC\xDF \x03\x04\x05\x06 \xE0\xE1\xE2\xE3", 0x1A);

    // A line drawing: pixels that are not characters.
    constexpr int LEFT = 44 * 8, TOP = 9, RIGHT = 76 * 8 - 1, BOTTOM = 20;
    int top = TOP * s.char_height;
    int bottom = BOTTOM * s.char_height - 1;
    // Start points slide down the left side while end points slide along the bottom. The first
    // line is the left edge and the last the bottom edge, so only the top and right sides remain
    // to be drawn.
    for (int i = 0; i <= 16; ++i)
        draw_line(LEFT, top + (bottom - top) * i / 16, LEFT + (RIGHT - LEFT) * i / 16, bottom,
                  static_cast<uint8_t>(9 + i % 7));
    draw_line(LEFT, top, RIGHT, top, 14);
    draw_line(RIGHT, top, RIGHT, bottom, 14);

    fill_row(s, s.rows - 1, 0x70);
    put_text(s, 1, s.rows - 1, "Esc quits, Ctrl+S runs the command shell; keys and the mouse show above", 0x70);
}

// COMSPEC from the program's environment block.
std::string command_shell()
{
    // The word at offset 0x2C of the PSP is the environment's segment. Entries end in a zero byte,
    // and an empty entry ends the list.
    uint16_t env = pc::peek16(pc::linear(pc::PROGRAM_PSP_SEGMENT, 0x2C));
    for (uint16_t at = 0; at < 2048 && pc::peek8(pc::linear(env, at)) != 0;) {
        std::string entry;
        while (char c = static_cast<char>(pc::peek8(pc::linear(env, at++))))
            entry += c;
        if (entry.rfind("COMSPEC=", 0) == 0)
            return entry.substr(8);
    }
    return {};
}

void dos_print(std::string_view text)
{
    std::string buffer(text);
    pc::Regs r;
    r.ax = 0x4000;
    // Handle 1 is standard output.
    r.bx = 1;
    r.cx = static_cast<uint16_t>(buffer.size());
    r.host_buffer = buffer.data();
    r.host_buffer_size = buffer.size();
    pc::int86(0x21, r);
}

// The command shell as the demo runs it: text mode, the message, the
// program's block shrunk so DOS has room, COMSPEC with an empty tail.
int run_shell()
{
    set_mode(0x03);
    dos_print("Type EXIT to return...");
    pc::Regs r;
    r.ax = 0x4A00;
    r.es = pc::PROGRAM_PSP_SEGMENT;
    // The size is in 16-byte paragraphs, the same unit as segment numbers, so the difference of
    // two segments is the block's length up to the heap.
    r.bx = static_cast<uint16_t>(pc::PROGRAM_HEAP_SEGMENT - pc::PROGRAM_PSP_SEGMENT);
    pc::int86(0x21, r);
    std::string shell = command_shell();
    r = pc::Regs{};
    r.ax = 0x4B00;
    r.host_buffer = shell.data();
    // The extra byte passes the string's terminating zero, which DOS needs to find the end of the
    // path.
    r.host_buffer_size = shell.size() + 1;
    pc::int86(0x21, r);
    // Carry means the shell never started, so there is no exit code to fetch and -1 is returned.
    int code = r.carry() ? -1 : 0;
    if (code == 0) {
        r = pc::Regs{};
        r.ax = 0x4D00;
        pc::int86(0x21, r);
        code = r.al();
    }
    r = pc::Regs{};
    r.ax = 0x4A00;
    r.es = pc::PROGRAM_PSP_SEGMENT;
    // No block can be this large, so the call fails and leaves the largest possible size in BX;
    // the second call asks for just that. AX is set again because the failure put an error code
    // there.
    r.bx = 0xFFFF;
    pc::int86(0x21, r);
    r.ax = 0x4A00;
    r.es = pc::PROGRAM_PSP_SEGMENT;
    pc::int86(0x21, r);  // BX now holds the largest size there is
    return code;
}

void show_pointer(bool mouse, bool shown)
{
    if (!mouse)
        return;
    pc::Regs r;
    r.ax = shown ? 0x01 : 0x02;
    pc::int86(0x33, r);
}

std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

} // namespace

bool start_graphics(Screen& s)
{
    // Resets the sizes too, as a second call may follow one that chose the 25-row mode.
    s = Screen{};
    if (!set_mode(0x12)) {
        if (!set_mode(0x10))
            return false;
        // 350 lines make 25 rows of 14, where 480 lines make 30 rows of 16.
        s.rows = 25;
        s.char_height = 14;
    }
    pc::Regs r;
    r.ax = 0x1130;
    // BH selects the font: 6 is the 8 × 16 one, 2 the 8 × 14 one. Its address comes back in ES:BP.
    r.bx = s.char_height == 16 ? 0x0600 : 0x0200;
    pc::int86(0x10, r);
    s.font = pc::FarPtr{r.bp, r.es};
    draw_screen(s);
    return true;
}

int video_check_main()
{
    Screen s;
    if (!start_graphics(s)) {
        std::fprintf(stderr, "hosts check: no 16-colour graphics mode on this adapter\n");
        return 255;
    }
    pc::Regs r;

    bool mouse = false;
    // Without a mouse driver the vector may be null, and calling through it would run whatever
    // lies at address 0.
    if (!pc::get_vector(0x33).is_null()) {
        r = pc::Regs{};
        pc::int86(0x33, r);
        mouse = r.ax == 0xFFFF;
        r = pc::Regs{};
        r.ax = 0x01;
        if (mouse)
            pc::int86(0x33, r);
    }
    int status_row = s.rows - 3;
    put_text(s, 1, status_row, "Key: none", 0x07);
    uint16_t shown_mouse[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    for (;;) {
        r = pc::Regs{};
        // Function 01h only looks, with the zero flag set when no key waits, so the loop goes on
        // to the mouse instead of blocking. The read below then removes the key.
        r.ax = 0x0100;
        pc::int86(0x16, r);
        if (!r.zero()) {
            r = pc::Regs{};
            pc::int86(0x16, r);
            if (r.ax == KEY_ESC)
                break;
            if (r.ax == KEY_CTRL_S) {
                // The driver counts hides against shows, so the two calls must stay paired.
                show_pointer(mouse, false);
                int code = run_shell();
                start_graphics(s);
                show_pointer(mouse, true);
                put_text(s, 1, status_row - 1, "Shell exit code: " + std::to_string(code) + "  ", 0x07);
                // The repaint wiped the mouse line. No column can be 0xFFFF after the division by
                // 8, so this forces it to be written again.
                shown_mouse[0] = 0xFFFF;
            }
            put_text(s, 1, status_row, "Key: " + hex4(r.ax) + " ", 0x07);
        }
        if (mouse) {
            r = pc::Regs{};
            r.ax = 0x03;
            pc::int86(0x33, r);
            uint16_t now[3] = {uint16_t(r.cx / 8), uint16_t(r.dx / s.char_height), r.bx};
            if (now[0] != shown_mouse[0] || now[1] != shown_mouse[1] || now[2] != shown_mouse[2]) {
                std::copy(now, now + 3, shown_mouse);
                // Trailing spaces wipe what a longer text left behind, as when column 10 becomes
                // 9.
                std::string text = "Mouse: column " + std::to_string(now[0]) + ", row " + std::to_string(now[1]) +
                                   ", buttons " + std::to_string(now[2]) + "   ";
                // The pointer is the host's overlay, so painting under it is safe.
                put_text(s, 20, status_row, text, 0x07);
            }
        }
    }
    set_mode(0x03);
    return 0;
}

} // namespace hosts
