#include "graphics/video_hook.h"

#include "graphics/cursor_emulation.h"
#include "graphics/driver_state.h"
#include "platform/pc.h"

namespace corvane {

void video_hook(pc::Regs& regs)
{
    switch (regs.ah()) {
    case 0x01: // set cursor shape
        if (cursor_drawn)
            toggle_cursor();
        cursor_shape = adapt_cursor_shape(regs.cx);
        update_cursor();
        break;
    case 0x02: // set cursor position; the page is ignored
        if (cursor_drawn)
            toggle_cursor();
        cursor_position = regs.dx;
        update_cursor();
        break;
    case 0x03: // read cursor position and shape
        regs.dx = cursor_position;
        regs.cx = cursor_shape;
        break;
    default:
        pc::call_far(saved_video_vector, regs);
        break;
    }
}

pc::FarPtr video_hook_address()
{
    return pc::register_handler("cograph.video_hook", video_hook);
}

} // namespace corvane
