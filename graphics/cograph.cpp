#include "graphics/cograph.h"

#include "core/event_manager.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "graphics/adapter_detect.h"
#include "graphics/banner.h"
#include "graphics/cell_painter.h"
#include "graphics/cursor_emulation.h"
#include "graphics/driver_state.h"
#include "graphics/mode_table.h"
#include "graphics/mouse_hook.h"
#include "graphics/owner_ids.h"
#include "graphics/vga_access.h"
#include "graphics/video_hook.h"
#include "platform/bios_data.h"
#include "platform/pc.h"

namespace corvane {

namespace {

constexpr uint8_t MAX_CHAR_HEIGHT = 16;

void set_bios_mode(uint8_t mode)
{
    pc::Regs r;
    r.ax = mode;
    pc::int86(0x10, r);
}

// Straight to the text screen through the BIOS teletype: the program is
// ending, and a console that polls the keyboard for breaks could wait on
// a host that has no more input to give.
void write_text_screen(std::string_view text)
{
    for (char c : text) {
        pc::Regs r;
        r.ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c));
        r.bx = 0x0007;
        pc::int86(0x10, r);
    }
}

[[noreturn]] void fail_unsupported_mode()
{
    reset_graphics_controller();
    // A failing request while video runs must not leave the hooks in
    // place: the cursor emulation would XOR into the text screen.
    remove_hooks();
    if (startup_screen_mode != 0xFFFF)
        set_bios_mode(static_cast<uint8_t>(startup_screen_mode));
    set_bios_cursor_shape(default_cursor_shape);
    write_text_screen(MODE_NOT_SUPPORTED_MESSAGE);
    write_text_screen("\r\n\r\n");
    halt(EXIT_MODE_NOT_SUPPORTED);
}

} // namespace

void install_hooks()
{
    // Saving our own hooks as the old vectors would make them call
    // themselves for ever; a second start keeps the first one's.
    if (hooks_installed)
        return;
    pc::FarPtr video = video_hook_address();
    pc::FarPtr mouse = mouse_hook_address();
    InterruptsOff off;
    saved_mouse_vector = pc::get_vector(0x33);
    saved_video_vector = pc::get_vector(0x10);
    // Without a mouse driver the vector stays null, so that a program
    // still sees there is none and nothing is passed on to address 0.
    if (!saved_mouse_vector.is_null())
        pc::set_vector(0x33, mouse);
    pc::set_vector(0x10, video);
    mouse_read_scale = pixels_to_mouse_units;
    hooks_installed = true;
}

void remove_hooks()
{
    if (!hooks_installed)
        return;
    InterruptsOff off;
    pc::set_vector(0x33, saved_mouse_vector);
    pc::set_vector(0x10, saved_video_vector);
    mouse_read_scale = default_mouse_read_scale;
    hooks_installed = false;
}

void init_cograph_module()
{
    start_video = graphics_start_video;
    set_screen_mode = graphics_set_screen_mode;
    stop_video = graphics_stop_video;
    clear_owner_ids();
}

void reset_graphics_controller()
{
    InterruptsOff off;
    gc_write(GC_BIT_MASK, 0xFF);
    gc_write(GC_MODE, 0);
    gc_write(GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
    gc_write(GC_COLOUR_DONT_CARE, 0x0F);
}

void graphics_set_screen_mode(uint16_t mode)
{
    uint8_t adapter = detect_adapter();
    uint8_t chosen = resolve_mode(static_cast<uint8_t>(mode), adapter);
    const ModeInfo& info = mode_table[chosen];
    if (info.graphics == 0 || info.segment == 0)
        fail_unsupported_mode();

    screen_mode = chosen;
    set_bios_mode(chosen);
    set_bios_cursor_shape(default_cursor_shape);
    screen_run_hook = paint_cells_run_hook;

    char_width = 8;
    char_height = pc::peek8(pc::BDA_CHAR_HEIGHT);
    // A BIOS that left the height unset would make a screen of no rows.
    if (char_height == 0 || char_height > MAX_CHAR_HEIGHT)
        char_height = MAX_CHAR_HEIGHT;
    screen_width = static_cast<uint8_t>(info.width / 8);
    screen_height = static_cast<uint8_t>(info.height / char_height);
    pixel_width = info.width;
    pixel_height = info.height;
    retrace_sync = true;
    bytes_per_row = screen_width;
    video_segment = info.segment;

    reset_cursor_emulation();
    screen_buffer = pc::FarPtr{0, video_segment};
    solid_colour_offset = static_cast<uint16_t>(pixel_width / 8 * pixel_height);
    prepare_solid_colours();
}

void graphics_start_video()
{
    call_real_mouse(0x0000);

    pc::Regs r;
    r.ax = 0x0F00;
    pc::int86(0x10, r);
    startup_screen_mode = r.al();
    default_cursor_shape = bios_cursor_shape();

    graphics_set_screen_mode(MODE_AUTO);
    install_hooks();
    copy_rom_font();

    owner_map.fill(1);
    show_banner();
    owner_map.fill(0);
}

void graphics_stop_video()
{
    reset_graphics_controller();
    remove_hooks();
    if (startup_screen_mode != 0xFFFF)
        set_bios_mode(static_cast<uint8_t>(startup_screen_mode));
    set_bios_cursor_shape(default_cursor_shape);
}

} // namespace corvane
