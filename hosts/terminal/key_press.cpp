#include "hosts/terminal/key_press.h"

#include "hosts/common/key_names.h"
#include "platform/keyboard_scan_codes.h"

namespace hosts {

namespace {

// The printable character's key on the US layout, with Shift when it needs it.
KeyPress typed_key(char c, uint8_t extra_mods)
{
    KeyStroke stroke;
    if (!key_for_char(c, stroke))
        return {};
    uint8_t mods = stroke.modifiers.empty() ? 0 : KEYMOD_SHIFT;
    return {stroke.scan, static_cast<uint8_t>(mods | extra_mods)};
}

} // namespace

KeyPress key_for_byte(unsigned char c)
{
    switch (c) {
    case 0x0D: return {pc::SCAN_ENTER, 0};
    case 0x09: return {pc::SCAN_TAB, 0};
    case 0x1B: return {pc::SCAN_ESC, 0};
    // Terminals differ in which of the two the Backspace key sends.
    case 0x7F:
    case 0x08: return {pc::SCAN_BACKSPACE, 0};
    case 0x00: return {pc::SCAN_SPACE, KEYMOD_CTRL};
    case 0x1C: return {pc::SCAN_BACKSLASH, KEYMOD_CTRL};
    case 0x1D: return {pc::SCAN_RIGHT_BRACKET, KEYMOD_CTRL};
    case 0x1E: return {pc::SCAN_6, KEYMOD_CTRL};      // Ctrl+^ is Ctrl+6
    case 0x1F: return {pc::SCAN_MINUS, KEYMOD_CTRL};  // Ctrl+_ is Ctrl+-
    default: break;
    }
    // Ctrl+A to Ctrl+Z type 0x01 to 0x1A, whatever the Shift key says.
    if (c >= 0x01 && c <= 0x1A)
        return typed_key(static_cast<char>('a' + c - 1), KEYMOD_CTRL);
    if (c >= 0x20 && c < 0x7F)
        return typed_key(static_cast<char>(c), 0);
    return {};
}

} // namespace hosts
