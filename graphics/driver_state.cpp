/*
 * Holds the geometry and saved vectors the driver shares, and calls the mouse driver past its
 * hook. Zero sizes mean no mode is set; the drawing code tests for them before it plots.
 */
#include "graphics/driver_state.h"

#include "graphics/vga_access.h"

namespace corvane {

uint8_t char_width = 8;
uint8_t char_height = 0;
uint16_t pixel_width = 0;
uint16_t pixel_height = 0;
uint16_t bytes_per_row = 0;
uint16_t video_segment = 0xA000;

pc::FarPtr saved_video_vector;
pc::FarPtr saved_mouse_vector;
bool hooks_installed = false;

void call_real_mouse(uint16_t function)
{
    // With hooks installed, vector 0x33 may lead to the hook instead.
    pc::FarPtr driver = hooks_installed ? saved_mouse_vector : pc::get_vector(0x33);
    // No driver: a call through the null vector would jump to address 0.
    if (driver.is_null())
        return;
    pc::Regs r;
    r.ax = function;
    interrupt_call(driver, r);
}

void reset_driver_state()
{
    char_width = 8;
    char_height = 0;
    pixel_width = 0;
    pixel_height = 0;
    bytes_per_row = 0;
    video_segment = 0xA000;
    saved_video_vector = {};
    saved_mouse_vector = {};
    hooks_installed = false;
}

} // namespace corvane
