/*
 * Stands between the program and the real mouse driver. Only a call with AX 0x000C is altered: the
 * program's callback is recorded and the driver gets the translating routine, which saves the
 * pixel position of an event, converts it and calls the recorded callback.
 */
#include "graphics/mouse_hook.h"

#include "graphics/driver_state.h"
#include "platform/pc.h"

namespace corvane {

MousePixelPosition mouse_pixel_position;
pc::FarPtr recorded_mouse_callback;
uint16_t recorded_mouse_mask = 0;

void mouse_hook(pc::Regs& regs)
{
    if (regs.ax != 0x000C) {
        pc::call_far(saved_mouse_vector, regs);
        return;
    }
    // Install a callback: keep the program's, give the driver ours with
    // the same mask. A removal (mask 0) is passed on the same way.
    recorded_mouse_callback = pc::FarPtr{regs.dx, regs.es};
    recorded_mouse_mask = regs.cx;
    pc::FarPtr translate = mouse_translate_callback_address();
    // The call runs on a copy because the caller must get its own DX and ES back, not the
    // substitute's address.
    pc::Regs r = regs;
    r.dx = translate.off;
    r.es = translate.seg;
    pc::call_far(saved_mouse_vector, r);
    r.dx = regs.dx;
    r.es = regs.es;
    regs = r;
}

void mouse_translate_callback(pc::Regs& regs)
{
    // Saved first, since the conversion below overwrites CX and DX.
    mouse_pixel_position.x = static_cast<int16_t>(regs.cx);
    mouse_pixel_position.y = static_cast<int16_t>(regs.dx);
    pixels_to_mouse_units(regs.cx, regs.dx);
    pc::call_far(recorded_mouse_callback, regs);
}

// With a font 16 pixels high, y 100 becomes 100 * 8 / 16 = 50; a font size of 0 leaves the
// coordinate unchanged.
void pixels_to_mouse_units(uint16_t& x, uint16_t& y)
{
    if (char_width != 0)
        x = static_cast<uint16_t>(uint32_t(x) * 8u / char_width);
    if (char_height != 0)
        y = static_cast<uint16_t>(uint32_t(y) * 8u / char_height);
}

pc::FarPtr mouse_hook_address()
{
    return pc::register_handler("cograph.mouse_hook", mouse_hook);
}

pc::FarPtr mouse_translate_callback_address()
{
    return pc::register_handler("cograph.mouse_translate_callback", mouse_translate_callback);
}

void reset_mouse_hook()
{
    mouse_pixel_position = {};
    recorded_mouse_callback = {};
    recorded_mouse_mask = 0;
}

} // namespace corvane
