// Key names as scripts and users write them ("F3", "Alt+X", "Shift+Tab",
// "a", "KP5") and the characters of typed text, turned into the scan codes
// of a US keyboard with the modifier keys to hold around them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hosts {

struct KeyStroke {
    std::vector<uint16_t> modifiers;  // held around the key, pressed in this order
    uint16_t scan = 0;                // set 1 make code, 0xE0 in the high byte when extended
    bool letter = false;              // Caps Lock inverts the case this key types
};

// Names are case-insensitive except single characters, which name the key
// that types them ("A" is Shift+a). Returns false for an unknown name.
bool parse_key_name(std::string_view name, KeyStroke& stroke);

// The key that types `ch` (printable ASCII); false when no key types it.
bool key_for_char(char ch, KeyStroke& stroke);

} // namespace hosts
