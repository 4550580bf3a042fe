#include "core/screen.h"

#include "platform/bios_data.h"
#include "platform/pc.h"

namespace corvane {

uint16_t screen_mode = MODE_TEXT_COLOR80;
uint8_t screen_width = 80;
uint8_t screen_height = 25;
pc::FarPtr screen_buffer{0, 0xB800};
bool retrace_sync = false;
uint16_t default_cursor_shape = 0x0607;
uint16_t startup_screen_mode = 0xFFFF;

ScreenRunHook screen_run_hook = default_screen_run_hook;
VideoEntry start_video = default_start_video;
VideoEntry stop_video = default_stop_video;
SetModeEntry set_screen_mode = default_set_screen_mode;

namespace {

constexpr uint16_t PORT_CGA_STATUS = 0x3DA;
constexpr uint8_t STATUS_DISPLAY_ENABLE = 0x01;
// Bounds the retrace waits: a card without that status port reads 0xFF,
// and the store must still happen.
constexpr int RETRACE_WAIT_LIMIT = 4096;
constexpr uint16_t EQUIPMENT_DISPLAY_BITS = 0x30;
constexpr uint16_t EQUIPMENT_MONO_DISPLAY = 0x30;
constexpr uint16_t EQUIPMENT_COLOUR_80 = 0x20;
constexpr uint8_t EGA_INFO_CURSOR_EMULATION = 0x01;
constexpr uint8_t ROWS_43_MINUS_ONE = 42;

uint8_t bios_mode()
{
    pc::Regs r;
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    return r.al();
}

uint8_t bios_columns()
{
    pc::Regs r;
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    return r.ah();
}

// Rows - 1 from the EGA/VGA font information; 0 when the BIOS does not
// know the function (it leaves the register as we set it).
uint8_t bios_rows_minus_one()
{
    pc::Regs r;
    r.ax = 0x1130;
    r.bx = 0;
    r.dx = 0;
    pc::int86(0x10, r);
    return r.dl();
}

// The current mode as the framework names it: the BIOS mode plus the
// 8 x 8 font flag when more than 25 rows are shown.
uint16_t current_mode()
{
    uint16_t mode = bios_mode();
    if (bios_rows_minus_one() >= 25)
        mode |= MODE_FONT_8X8;
    return mode;
}

// Only the three text modes are the framework's own; anything else
// becomes the colour text mode, keeping the font flag.
uint16_t corrected_mode(uint16_t mode)
{
    uint8_t number = static_cast<uint8_t>(mode);
    if (number == MODE_TEXT_MONO || number == MODE_TEXT_COLOR80 || number == MODE_TEXT_BW80)
        return mode;
    return static_cast<uint16_t>((mode & MODE_FONT_8X8) | MODE_TEXT_COLOR80);
}

void derive_screen_variables()
{
    screen_mode = current_mode();
    uint8_t rows_minus_one = bios_rows_minus_one();
    uint8_t mode_number = static_cast<uint8_t>(screen_mode);
    screen_width = bios_columns();
    screen_height = rows_minus_one == 0 ? 25 : static_cast<uint8_t>(rows_minus_one + 1);
    retrace_sync = rows_minus_one == 0 && mode_number != MODE_TEXT_MONO;
    screen_buffer = pc::FarPtr{0, mode_number == MODE_TEXT_MONO ? uint16_t{0xB000} : uint16_t{0xB800}};
    default_cursor_shape = bios_cursor_shape();
    set_bios_cursor_shape(CURSOR_SHAPE_HIDDEN);
    // Without a driver the vector is empty; a call there would do nothing.
    if (!pc::get_vector(0x33).is_null()) {
        pc::Regs r;
        r.ax = 0x0007;
        r.cx = 0;
        r.dx = static_cast<uint16_t>(screen_width * 8 - 1);
        pc::int86(0x33, r);
        r = {};
        r.ax = 0x0008;
        r.cx = 0;
        r.dx = static_cast<uint16_t>(screen_height * 8 - 1);
        pc::int86(0x33, r);
    }
}

} // namespace

uint16_t bios_cursor_shape()
{
    pc::Regs r;
    r.ax = 0x0300;
    r.bx = 0;
    pc::int86(0x10, r);
    return r.cx;
}

void set_bios_cursor_shape(uint16_t shape)
{
    pc::Regs r;
    r.ax = 0x0100;
    r.cx = shape;
    pc::int86(0x10, r);
}

void init_video_module()
{
    start_video = default_start_video;
    stop_video = default_stop_video;
    set_screen_mode = default_set_screen_mode;
    screen_run_hook = default_screen_run_hook;
    startup_screen_mode = 0xFFFF;
    retrace_sync = false;
    screen_mode = corrected_mode(current_mode());
}

void default_screen_run_hook(pc::FarPtr dest, const uint16_t* source, uint16_t count, bool shadow,
                             uint8_t shadow_attr)
{
    uint32_t at = dest.linear();
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t cell = source[i];
        if (shadow)
            cell = static_cast<uint16_t>((cell & 0x00FF) | (shadow_attr << 8));
        // Wait for the end of a display period, then for the next retrace,
        // so the store falls where the adapter does not read memory.
        for (int n = 0; n < RETRACE_WAIT_LIMIT && (pc::in8(PORT_CGA_STATUS) & STATUS_DISPLAY_ENABLE); ++n) {
        }
        bool were_enabled = pc::interrupts_enabled();
        pc::cli();
        for (int n = 0; n < RETRACE_WAIT_LIMIT && !(pc::in8(PORT_CGA_STATUS) & STATUS_DISPLAY_ENABLE); ++n) {
        }
        pc::poke16(at + 2u * i, cell);
        if (were_enabled)
            pc::sti();
    }
}

void default_set_screen_mode(uint16_t mode)
{
    mode = corrected_mode(mode);
    uint8_t number = static_cast<uint8_t>(mode);
    uint16_t equipment = pc::peek16(pc::BDA_EQUIPMENT);
    equipment = static_cast<uint16_t>((equipment & ~EQUIPMENT_DISPLAY_BITS) |
                                      (number == MODE_TEXT_MONO ? EQUIPMENT_MONO_DISPLAY : EQUIPMENT_COLOUR_80));
    pc::poke16(pc::BDA_EQUIPMENT, equipment);
    pc::poke8(pc::BDA_EGA_INFO, static_cast<uint8_t>(pc::peek8(pc::BDA_EGA_INFO) & ~EGA_INFO_CURSOR_EMULATION));

    pc::Regs r;
    r.ax = number;
    pc::int86(0x10, r);
    if (mode & MODE_FONT_8X8) {
        r = {};
        r.ax = 0x1112;
        r.bx = 0;
        pc::int86(0x10, r);
        if (bios_rows_minus_one() == ROWS_43_MINUS_ONE) {
            // The 43-line screen needs the BIOS's cursor emulation off and a
            // print-screen routine that knows more than 25 rows.
            pc::poke8(pc::BDA_EGA_INFO, static_cast<uint8_t>(pc::peek8(pc::BDA_EGA_INFO) | EGA_INFO_CURSOR_EMULATION));
            set_bios_cursor_shape(0x0600);
            r = {};
            r.ax = 0x1200;
            r.bx = 0x0020;
            pc::int86(0x10, r);
        }
    }
    derive_screen_variables();
}

void default_start_video()
{
    startup_screen_mode = current_mode();
    if (startup_screen_mode != screen_mode)
        default_set_screen_mode(screen_mode);
    else
        derive_screen_variables();
}

void default_stop_video()
{
    if (startup_screen_mode == 0xFFFF)
        return;
    if (startup_screen_mode != screen_mode) {
        default_set_screen_mode(startup_screen_mode);
    } else {
        clear_screen();
        set_bios_cursor_shape(default_cursor_shape);
    }
}

void clear_screen()
{
    pc::Regs r;
    r.ax = 0x0600;
    r.bx = 0x0700;
    r.cx = 0;
    r.dx = static_cast<uint16_t>(((screen_height - 1) << 8) | static_cast<uint8_t>(screen_width - 1));
    pc::int86(0x10, r);
    r = {};
    r.ax = 0x0200;
    r.bx = 0;
    r.dx = 0;
    pc::int86(0x10, r);
}

} // namespace corvane
