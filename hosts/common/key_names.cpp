/*
 * Turns key names such as "Ctrl+Shift+F5" and single characters into the scan code and modifiers
 * that type them on a US keyboard. parse_key_name splits a name at its plus signs, checks the
 * modifiers in front and then looks up the last part: a single character through key_for_char and
 * the layout table, a longer name through named_key.
 */
#include "hosts/common/key_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/keyboard_scan_codes.h"

namespace hosts {

namespace {

struct NamedKey {
    // In lower case, since named_key lowers only the name it is given; an entry with a capital
    // would never match.
    const char* name;
    uint16_t scan;
};

// Longer names, compared without regard to case.
constexpr NamedKey NAMED_KEYS[] = {
    {"esc", pc::SCAN_ESC}, {"escape", pc::SCAN_ESC}, {"enter", pc::SCAN_ENTER}, {"return", pc::SCAN_ENTER},
    {"tab", pc::SCAN_TAB}, {"backspace", pc::SCAN_BACKSPACE}, {"bksp", pc::SCAN_BACKSPACE},
    {"space", pc::SCAN_SPACE}, {"up", pc::SCAN_UP}, {"down", pc::SCAN_DOWN}, {"left", pc::SCAN_LEFT},
    {"right", pc::SCAN_RIGHT}, {"home", pc::SCAN_HOME}, {"end", pc::SCAN_END}, {"pgup", pc::SCAN_PAGE_UP},
    {"pageup", pc::SCAN_PAGE_UP}, {"pgdn", pc::SCAN_PAGE_DOWN}, {"pagedown", pc::SCAN_PAGE_DOWN},
    {"ins", pc::SCAN_INSERT}, {"insert", pc::SCAN_INSERT}, {"del", pc::SCAN_DELETE}, {"delete", pc::SCAN_DELETE},
    {"break", pc::SCAN_BREAK}, {"shift", pc::SCAN_LEFT_SHIFT}, {"lshift", pc::SCAN_LEFT_SHIFT},
    {"rshift", pc::SCAN_RIGHT_SHIFT}, {"ctrl", pc::SCAN_CTRL}, {"lctrl", pc::SCAN_CTRL},
    {"rctrl", pc::SCAN_RIGHT_CTRL}, {"alt", pc::SCAN_ALT}, {"lalt", pc::SCAN_ALT}, {"ralt", pc::SCAN_RIGHT_ALT},
    {"capslock", pc::SCAN_CAPS_LOCK}, {"numlock", pc::SCAN_NUM_LOCK}, {"scrolllock", pc::SCAN_SCROLL_LOCK},
    {"kp0", pc::SCAN_KEYPAD_0}, {"kp1", pc::SCAN_KEYPAD_1}, {"kp2", pc::SCAN_KEYPAD_2}, {"kp3", pc::SCAN_KEYPAD_3},
    {"kp4", pc::SCAN_KEYPAD_4}, {"kp5", pc::SCAN_KEYPAD_5}, {"kp6", pc::SCAN_KEYPAD_6}, {"kp7", pc::SCAN_KEYPAD_7},
    {"kp8", pc::SCAN_KEYPAD_8}, {"kp9", pc::SCAN_KEYPAD_9}, {"kp.", pc::SCAN_KEYPAD_PERIOD},
    {"kp+", pc::SCAN_KEYPAD_PLUS}, {"kp-", pc::SCAN_KEYPAD_MINUS}, {"kp*", pc::SCAN_KEYPAD_STAR},
    {"kp/", pc::SCAN_KEYPAD_SLASH}, {"kpenter", pc::SCAN_KEYPAD_ENTER},
};

// The US layout: the character each key types plain and with Shift.
struct CharKey {
    // Both are the same for the space bar, so a space never asks for Shift.
    char plain, shifted;
    uint16_t scan;
};

constexpr CharKey CHAR_KEYS[] = {
    {'1', '!', pc::SCAN_1}, {'2', '@', pc::SCAN_2}, {'3', '#', pc::SCAN_3}, {'4', '$', pc::SCAN_4},
    {'5', '%', pc::SCAN_5}, {'6', '^', pc::SCAN_6}, {'7', '&', pc::SCAN_7}, {'8', '*', pc::SCAN_8},
    {'9', '(', pc::SCAN_9}, {'0', ')', pc::SCAN_0}, {'-', '_', pc::SCAN_MINUS}, {'=', '+', pc::SCAN_EQUALS},
    {'q', 'Q', pc::SCAN_Q}, {'w', 'W', pc::SCAN_W}, {'e', 'E', pc::SCAN_E}, {'r', 'R', pc::SCAN_R},
    {'t', 'T', pc::SCAN_T}, {'y', 'Y', pc::SCAN_Y}, {'u', 'U', pc::SCAN_U}, {'i', 'I', pc::SCAN_I},
    {'o', 'O', pc::SCAN_O}, {'p', 'P', pc::SCAN_P}, {'[', '{', pc::SCAN_LEFT_BRACKET},
    {']', '}', pc::SCAN_RIGHT_BRACKET}, {'a', 'A', pc::SCAN_A}, {'s', 'S', pc::SCAN_S}, {'d', 'D', pc::SCAN_D},
    {'f', 'F', pc::SCAN_F}, {'g', 'G', pc::SCAN_G}, {'h', 'H', pc::SCAN_H}, {'j', 'J', pc::SCAN_J},
    {'k', 'K', pc::SCAN_K}, {'l', 'L', pc::SCAN_L}, {';', ':', pc::SCAN_SEMICOLON},
    {'\'', '"', pc::SCAN_APOSTROPHE}, {'`', '~', pc::SCAN_BACKQUOTE}, {'\\', '|', pc::SCAN_BACKSLASH},
    {'z', 'Z', pc::SCAN_Z}, {'x', 'X', pc::SCAN_X}, {'c', 'C', pc::SCAN_C}, {'v', 'V', pc::SCAN_V},
    {'b', 'B', pc::SCAN_B}, {'n', 'N', pc::SCAN_N}, {'m', 'M', pc::SCAN_M}, {',', '<', pc::SCAN_COMMA},
    {'.', '>', pc::SCAN_PERIOD}, {'/', '?', pc::SCAN_SLASH}, {' ', ' ', pc::SCAN_SPACE},
};

std::string lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes an unsigned char because std::tolower is undefined for the negative values
    // a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Tries the table first and then the function keys. `scan` counts only when the answer is true, as
// a failed function key leaves SCAN_NONE in it.
bool named_key(std::string_view name, uint16_t& scan)
{
    std::string key = lower(name);
    for (const NamedKey& k : NAMED_KEYS) {
        if (key == k.name) {
            scan = k.scan;
            return true;
        }
    }
    // F1-F12
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f'
        && std::all_of(key.begin() + 1, key.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // The length test leaves one or two digits, so stoi can neither fail nor overflow: "F12"
        // gives 12 and "F01" gives 1.
        scan = pc::function_key_scan(std::stoi(key.substr(1)));
        return scan != pc::SCAN_NONE;
    }
    return false;
}

// Knows fewer names than the key table: "ralt" is a key there, but is refused as a modifier in
// front of a plus.
bool modifier_scan(std::string_view name, uint16_t& scan)
{
    std::string key = lower(name);
    if (key == "shift")
        scan = pc::SCAN_LEFT_SHIFT;
    else if (key == "ctrl" || key == "control")
        scan = pc::SCAN_CTRL;
    else if (key == "alt")
        scan = pc::SCAN_ALT;
    else
        return false;
    return true;
}

} // namespace

// Finds the key by either of its characters: 'a' gives SCAN_A alone, 'A' gives SCAN_A with left
// Shift, '%' gives SCAN_5 with left Shift. A character outside the table leaves `stroke` as it
// was.
bool key_for_char(char ch, KeyStroke& stroke)
{
    for (const CharKey& k : CHAR_KEYS) {
        if (ch != k.plain && ch != k.shifted)
            continue;
        stroke = KeyStroke{};
        stroke.scan = k.scan;
        // Set for both cases of a letter; parse_key_name needs it to tell a capital from a shifted
        // symbol.
        stroke.letter = std::isalpha(static_cast<unsigned char>(ch)) != 0;
        if (ch != k.plain)
            stroke.modifiers.push_back(pc::SCAN_LEFT_SHIFT);
        return true;
    }
    return false;
}

bool parse_key_name(std::string_view name, KeyStroke& stroke)
{
    if (name.empty())
        return false;
    // The key itself is what follows the last '+', unless the key is '+'
    // or the keypad's plus ("Ctrl++", "KP+", "Shift+KP+").
    std::string_view key = name;
    std::string_view prefix;
    constexpr std::string_view KEYPAD_PLUS = "kp+";
    // What stands before "kp+" must be a plus or nothing. "Shift+KP+" passes with the prefix
    // "Shift"; "xkp+" does not, and fails further down for its empty key.
    bool keypad_plus = name.size() >= KEYPAD_PLUS.size()
        && lower(name.substr(name.size() - KEYPAD_PLUS.size())) == KEYPAD_PLUS
        && (name.size() == KEYPAD_PLUS.size() || name[name.size() - KEYPAD_PLUS.size() - 1] == '+');
    // The keys that contain a plus come before the general split, which would cut at that plus and
    // leave no key.
    if (name == "+") {
        key = name;
    } else if (keypad_plus) {
        key = name.substr(name.size() - KEYPAD_PLUS.size());
        if (name.size() > KEYPAD_PLUS.size()) {
            prefix = name.substr(0, name.size() - KEYPAD_PLUS.size() - 1);
            // "+KP+" has a separator with no modifier before it.
            if (prefix.empty())
                return false;
        }
    } else if (name.size() >= 2 && name.substr(name.size() - 2) == "++") {
        // In "Ctrl++" the first plus separates and the second is the key, so the prefix is "Ctrl".
        key = name.substr(name.size() - 1);
        prefix = name.substr(0, name.size() - 2);
    } else if (size_t plus = name.rfind('+'); plus != std::string_view::npos) {
        if (plus == 0)
            return false;
        key = name.substr(plus + 1);
        prefix = name.substr(0, plus);
    }
    // A name that ends in its separator, such as "Ctrl+", has no key.
    if (key.empty())
        return false;

    KeyStroke result;
    while (!prefix.empty()) {
        size_t plus = prefix.find('+');
        // At the last modifier `plus` is npos, and substr then takes all that is left.
        std::string_view part = prefix.substr(0, plus);
        uint16_t scan = 0;
        if (!modifier_scan(part, scan))
            return false;
        // A modifier given twice, as in "Ctrl+Control+a", is kept once.
        if (std::find(result.modifiers.begin(), result.modifiers.end(), scan) == result.modifiers.end())
            result.modifiers.push_back(scan);
        prefix = plus == std::string_view::npos ? std::string_view{} : prefix.substr(plus + 1);
        // A separator with nothing after it: "Ctrl++a" leaves the prefix "Ctrl+" and is refused
        // here.
        if (plus != std::string_view::npos && prefix.empty())
            return false;
    }

    uint16_t scan = 0;
    if (key.size() == 1) {
        KeyStroke typed;
        if (!key_for_char(key[0], typed))
            return false;
        result.scan = typed.scan;
        // For "Ctrl++" the character '+' is the shifted '=' key, so the result is SCAN_EQUALS with
        // Ctrl and an added left Shift. "Shift+!" already has its Shift and gets no second one.
        bool needs_shift = !typed.modifiers.empty();
        if (result.modifiers.empty()) {
            // A bare character is the key that types it: "A" is Shift+a,
            // and Caps Lock is allowed for when it is typed.
            result.modifiers = typed.modifiers;
            result.letter = typed.letter;
        } else if (needs_shift && !typed.letter
                   && std::find(result.modifiers.begin(), result.modifiers.end(), pc::SCAN_LEFT_SHIFT)
                          == result.modifiers.end()) {
            // With modifiers a letter's case does not matter ("Alt+X" is
            // Alt+x), but a shifted symbol still needs its Shift.
            result.modifiers.push_back(pc::SCAN_LEFT_SHIFT);
        }
    } else if (named_key(key, scan)) {
        result.scan = scan;
    } else {
        return false;
    }
    // Written only once the whole name has been accepted, so a failed parse leaves the caller's
    // stroke untouched.
    stroke = std::move(result);
    return true;
}

} // namespace hosts
