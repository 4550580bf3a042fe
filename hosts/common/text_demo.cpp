/*
 * Draws a status screen straight into text video memory, then polls the keyboard, mouse and tick
 * counter in turn until Esc, rewriting their rows as it goes. The keyboard check does not block,
 * so mouse and clock stay current between keys. Screen base and size are read once from the BIOS
 * data area, before the first drawing.
 */
#include "hosts/common/text_demo.h"

#include <cstdio>
#include <string>

#include "platform/bios_data.h"
#include "platform/pc.h"

namespace hosts {

namespace {

constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint8_t ATTR_TITLE = 0x1F;   // white on blue
constexpr uint8_t ATTR_TEXT = 0x07;
constexpr uint8_t ATTR_VALUE = 0x0E;   // yellow
constexpr int ROW_KEY = 4;
constexpr int ROW_TYPED = 5;
constexpr int ROW_MOUSE = 7;
constexpr int ROW_TICKS = 8;
constexpr size_t TYPED_WIDTH = 64;

struct TextScreen {
    uint32_t base = 0xB8000;
    int columns = 80;
    int rows = 25;

    void put(int col, int row, std::string_view text, uint8_t attr) const
    {
        // Text is cut at the right edge instead of running into the next row; `row` is not
        // checked. A cell is two bytes, character then attribute: column 8 of row 4 at 80 columns
        // lies (320 + 8) * 2 = 656 bytes in.
        for (size_t i = 0; i < text.size() && col + int(i) < columns; ++i) {
            uint32_t at = base + uint32_t((row * columns + col + int(i)) * 2);
            pc::poke8(at, static_cast<uint8_t>(text[i]));
            pc::poke8(at + 1, attr);
        }
    }

    void fill_row(int row, uint8_t attr) const { put(0, row, std::string(size_t(columns), ' '), attr); }
};

TextScreen find_screen()
{
    TextScreen screen;
    if (pc::peek8(pc::BDA_VIDEO_MODE) == 7)
        screen.base = 0xB0000;
    if (uint16_t columns = pc::peek16(pc::BDA_VIDEO_COLUMNS); columns >= 40 && columns <= 132)
        screen.columns = columns;
    // The BIOS keeps the index of the last row, so 24 means 25 rows; a value out of range leaves
    // the default.
    if (uint8_t rows = pc::peek8(pc::BDA_VIDEO_ROWS); rows >= 24 && rows < 60)
        screen.rows = rows + 1;
    return screen;
}

std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

} // namespace

int text_demo_main()
{
    TextScreen screen = find_screen();
    for (int row = 0; row < screen.rows; ++row)
        screen.fill_row(row, row == 0 ? ATTR_TITLE : ATTR_TEXT);
    screen.put(1, 0, "Corvane platform demo", ATTR_TITLE);
    screen.put(1, 2, "Type on the keyboard and use the mouse; Esc ends the demo.", ATTR_TEXT);
    screen.put(1, ROW_KEY, "Key:", ATTR_TEXT);
    screen.put(1, ROW_TYPED, "Typed:", ATTR_TEXT);
    screen.put(1, ROW_MOUSE, "Mouse:", ATTR_TEXT);
    screen.put(1, ROW_TICKS, "Ticks:", ATTR_TEXT);

    pc::Regs r;
    bool mouse = false;
    // A null vector has no handler to call, so the driver is reset only when one is installed.
    if (!pc::get_vector(0x33).is_null()) {
        r.ax = 0x00;
        pc::int86(0x33, r);
        mouse = r.ax == 0xFFFF;
    }
    if (mouse) {
        r.ax = 0x01;
        pc::int86(0x33, r);
    } else {
        screen.put(8, ROW_MOUSE, "none", ATTR_VALUE);
    }

    std::string typed;
    for (;;) {
        r = pc::Regs{};
        // Function 01 only peeks, setting the zero flag when no key waits; function 00 below
        // removes the key, which would otherwise be seen again.
        r.ax = 0x0100;
        pc::int86(0x16, r);
        if (!r.zero()) {
            r.ax = 0x0000;
            pc::int86(0x16, r);
            uint16_t code = r.ax;
            if (code == KEY_ESC)
                break;
            pc::Regs flags;
            flags.ax = 0x0200;
            pc::int86(0x16, flags);
            screen.put(8, ROW_KEY, hex4(code) + "  shift flags " + hex4(flags.al()).substr(2) + "  ", ATTR_VALUE);
            uint8_t ch = static_cast<uint8_t>(code);
            if (ch >= 0x20) {
                typed += static_cast<char>(ch);
                // Keeps the newest 64 characters, which from column 8 still fit in 80 columns.
                if (typed.size() > TYPED_WIDTH)
                    typed.erase(0, typed.size() - TYPED_WIDTH);
                screen.put(8, ROW_TYPED, typed, ATTR_VALUE);
            }
        }
        if (mouse) {
            r = pc::Regs{};
            r.ax = 0x03;
            pc::int86(0x33, r);
            // The driver counts 8 units per cell, so 632 is column 79; the trailing blanks wipe
            // digits left by a longer text.
            std::string text = "column " + std::to_string(r.cx / 8) + ", row " + std::to_string(r.dx / 8)
                + ", buttons " + std::to_string(r.bx) + "    ";
            screen.put(8, ROW_MOUSE, text, ATTR_VALUE);
        }
        screen.put(8, ROW_TICKS, std::to_string(pc::peek32(pc::BDA_TICK_COUNTER)) + "    ", ATTR_VALUE);
    }

    if (mouse) {
        r = pc::Regs{};
        r.ax = 0x02;
        pc::int86(0x33, r);
    }
    return 0;
}

} // namespace hosts
