#include "hosts/terminal/terminal_input.h"

#include <algorithm>

#include "platform/keyboard_scan_codes.h"

namespace hosts {

namespace {

constexpr char ESC = 0x1B;
// A control sequence longer than this is noise, not a key.
constexpr size_t MAX_SEQUENCE = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The xterm modifier parameter is 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl,
// 8 Meta (taken as Alt, the only such key a PC has).
uint8_t mods_from_param(int param)
{
    if (param < 2)
        return 0;
    int bits = param - 1;
    uint8_t mods = 0;
    if (bits & 1)
        mods |= KEYMOD_SHIFT;
    if (bits & (2 | 8))
        mods |= KEYMOD_ALT;
    if (bits & 4)
        mods |= KEYMOD_CTRL;
    return mods;
}

// "n;m;k" with empty fields as 0; a ':' starts alternatives that we skip.
std::vector<int> split_params(std::string_view s)
{
    std::vector<int> params(1, 0);
    bool skipping = false;
    for (char c : s) {
        if (c == ';') {
            params.push_back(0);
            skipping = false;
        } else if (c == ':') {
            skipping = true;
        } else if (is_digit(c) && !skipping) {
            int& p = params.back();
            p = std::min(p * 10 + (c - '0'), 1000000);
        }
    }
    return params;
}

int param_at(const std::vector<int>& params, size_t i, int fallback)
{
    return i < params.size() && params[i] != 0 ? params[i] : fallback;
}

// Keys of the VT220 "CSI n ~" form.
uint16_t tilde_key(int code)
{
    switch (code) {
    case 1:
    case 7: return pc::SCAN_HOME;
    case 2: return pc::SCAN_INSERT;
    case 3: return pc::SCAN_DELETE;
    case 4:
    case 8: return pc::SCAN_END;
    case 5: return pc::SCAN_PAGE_UP;
    case 6: return pc::SCAN_PAGE_DOWN;
    case 11: return pc::function_key_scan(1);
    case 12: return pc::function_key_scan(2);
    case 13: return pc::function_key_scan(3);
    case 14: return pc::function_key_scan(4);
    case 15: return pc::function_key_scan(5);
    case 17: return pc::function_key_scan(6);
    case 18: return pc::function_key_scan(7);
    case 19: return pc::function_key_scan(8);
    case 20: return pc::function_key_scan(9);
    case 21: return pc::function_key_scan(10);
    case 23: return pc::function_key_scan(11);
    case 24: return pc::function_key_scan(12);
    default: return pc::SCAN_NONE;
    }
}

// Final letters shared by the CSI and SS3 forms.
uint16_t letter_key(char final)
{
    switch (final) {
    case 'A': return pc::SCAN_UP;
    case 'B': return pc::SCAN_DOWN;
    case 'C': return pc::SCAN_RIGHT;
    case 'D': return pc::SCAN_LEFT;
    case 'H': return pc::SCAN_HOME;
    case 'F': return pc::SCAN_END;
    case 'E': return pc::SCAN_KEYPAD_5;  // the keypad's middle key
    case 'P': return pc::function_key_scan(1);
    case 'Q': return pc::function_key_scan(2);
    case 'R': return pc::function_key_scan(3);
    case 'S': return pc::function_key_scan(4);
    default: return pc::SCAN_NONE;
    }
}

// The keypad in application mode (SS3 j..y and M).
uint16_t keypad_key(char final)
{
    switch (final) {
    case 'M': return pc::SCAN_KEYPAD_ENTER;
    case 'j': return pc::SCAN_KEYPAD_STAR;
    case 'k': return pc::SCAN_KEYPAD_PLUS;
    case 'm': return pc::SCAN_KEYPAD_MINUS;
    case 'n': return pc::SCAN_KEYPAD_PERIOD;
    case 'o': return pc::SCAN_KEYPAD_SLASH;
    case 'p': return pc::SCAN_KEYPAD_0;
    case 'q': return pc::SCAN_KEYPAD_1;
    case 'r': return pc::SCAN_KEYPAD_2;
    case 's': return pc::SCAN_KEYPAD_3;
    case 't': return pc::SCAN_KEYPAD_4;
    case 'u': return pc::SCAN_KEYPAD_5;
    case 'v': return pc::SCAN_KEYPAD_6;
    case 'w': return pc::SCAN_KEYPAD_7;
    case 'x': return pc::SCAN_KEYPAD_8;
    case 'y': return pc::SCAN_KEYPAD_9;
    default: return pc::SCAN_NONE;
    }
}

void emit_key(std::vector<TerminalEvent>& out, uint16_t scan, uint8_t mods)
{
    if (scan != pc::SCAN_NONE)
        out.push_back(TerminalEvent::key_event({scan, mods}));
}

void emit_char(std::vector<TerminalEvent>& out, int codepoint, uint8_t mods)
{
    if (codepoint < 0 || codepoint > 0x7F)
        return;
    KeyPress k = key_for_byte(static_cast<unsigned char>(codepoint));
    if (k.is_valid())
        out.push_back(TerminalEvent::key_event({k.scan, static_cast<uint8_t>(k.mods | mods)}));
}

// A byte with the eighth bit set for Alt: Alt with the key of the lower seven.
void emit_meta(std::vector<TerminalEvent>& out, unsigned char byte)
{
    emit_char(out, byte & 0x7F, KEYMOD_ALT);
}

bool is_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void emit_mouse(std::vector<TerminalEvent>& out, const std::vector<int>& params, bool released)
{
    if (params.size() < 3)
        return;
    int code = params[0];
    // Wheel and the extra buttons have no counterpart on the PC mouse.
    if (code & (64 | 128))
        return;
    constexpr int PC_BUTTON[4] = {0, 2, 1, -1};  // terminal left, middle, right, none
    MouseReport m;
    m.button = PC_BUTTON[code & 3];
    m.column = std::max(params[1] - 1, 0);
    m.row = std::max(params[2] - 1, 0);
    if (released)
        m.action = MouseAction::RELEASE;
    else if (code & 32)
        m.action = MouseAction::MOVE;
    else
        m.action = MouseAction::PRESS;
    if (m.action != MouseAction::MOVE && m.button < 0)
        return;
    out.push_back(TerminalEvent::mouse_event(m));
}

} // namespace

void TerminalInput::feed(std::string_view bytes, std::vector<TerminalEvent>& out)
{
    pending_.append(bytes);
    std::string_view s = pending_;
    size_t pos = 0;
    while (noise_ != Noise::NONE && pos < s.size()) {
        char c = s[pos];
        if (c >= 0x30 && c <= 0x3F && noise_ == Noise::PARAMETERS) {
            ++pos;
        } else if (c >= 0x20 && c <= 0x2F) {
            noise_ = Noise::INTERMEDIATES;
            ++pos;
        } else {
            // A final byte ends the sequence; anything else breaks it off
            // and is read as input of its own.
            if (c >= 0x40 && c <= 0x7E)
                ++pos;
            noise_ = Noise::NONE;
        }
    }
    while (pos < s.size()) {
        size_t used = 0;
        if (parse_one(s.substr(pos), used, out) == Parse::INCOMPLETE)
            break;
        pos += std::max<size_t>(used, 1);
    }
    pending_.erase(0, pos);
}

void TerminalInput::flush(std::vector<TerminalEvent>& out)
{
    // What is held back always starts with Esc or with what may start a
    // UTF-8 character. The Esc was a key of its own; a byte that no
    // character followed was Alt with a key from a terminal sending 8-bit
    // meta. What followed either is parsed afresh. A pause ends noise too.
    noise_ = Noise::NONE;
    while (!pending_.empty()) {
        auto first = static_cast<unsigned char>(pending_[0]);
        if (first == ESC)
            emit_key(out, pc::SCAN_ESC, 0);
        else
            emit_meta(out, first);
        std::string rest = pending_.substr(1);
        pending_.clear();
        feed(rest, out);
    }
}

TerminalInput::Parse TerminalInput::parse_one(std::string_view s, size_t& used, std::vector<TerminalEvent>& out)
{
    auto c = static_cast<unsigned char>(s[0]);
    if (c == ESC)
        return parse_escape(s, used, out);
    if (c >= 0x80) {
        // Not the start of a UTF-8 character, or not followed by the rest
        // of one: the byte is Alt with a key, from a terminal not in UTF-8.
        size_t length = c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        used = 1;
        for (size_t i = 1; i < length; ++i) {
            if (i >= s.size())
                return Parse::INCOMPLETE;
            if (!is_continuation(s[i]))
                length = 0;
        }
        if (length == 0) {
            emit_meta(out, c);
            return Parse::DONE;
        }
        used = length;
        // A character from U+0080 to U+00FF is a byte with the eighth bit
        // set, UTF-8 encoded: 8-bit meta in a UTF-8 terminal. Beyond them no
        // key of a US PC keyboard types the character.
        int codepoint = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[1]) & 0x3F);
        if (length == 2 && codepoint <= 0xFF && eight_bit_meta_)
            emit_meta(out, static_cast<unsigned char>(codepoint));
        return Parse::DONE;
    }
    emit_char(out, c, 0);
    used = 1;
    return Parse::DONE;
}

TerminalInput::Parse TerminalInput::parse_escape(std::string_view s, size_t& used, std::vector<TerminalEvent>& out)
{
    if (s.size() < 2)
        return Parse::INCOMPLETE;
    switch (s[1]) {
    case '[': return parse_csi(s, 2, 0, used, out);
    case 'O': return parse_ss3(s, 2, 0, used, out);
    case ESC:
        // Some terminals send Alt with a cursor key as Esc before the key.
        if (s.size() < 3)
            return Parse::INCOMPLETE;
        if (s[2] == '[')
            return parse_csi(s, 3, KEYMOD_ALT, used, out);
        if (s[2] == 'O')
            return parse_ss3(s, 3, KEYMOD_ALT, used, out);
        emit_key(out, pc::SCAN_ESC, 0);
        used = 1;
        return Parse::DONE;
    default: break;
    }
    auto c = static_cast<unsigned char>(s[1]);
    if (c >= 0x80) {
        emit_key(out, pc::SCAN_ESC, 0);
        used = 1;
        return Parse::DONE;
    }
    emit_char(out, c, KEYMOD_ALT);
    used = 2;
    return Parse::DONE;
}

TerminalInput::Parse TerminalInput::parse_csi(std::string_view s, size_t start, uint8_t alt, size_t& used,
                                              std::vector<TerminalEvent>& out)
{
    size_t i = start;
    if (i >= s.size())
        return Parse::INCOMPLETE;
    // The Linux console's F1-F5: CSI [ A .. CSI [ E.
    if (s[i] == '[') {
        if (i + 1 >= s.size())
            return Parse::INCOMPLETE;
        char f = s[i + 1];
        if (f >= 'A' && f <= 'E')
            emit_key(out, pc::function_key_scan(f - 'A' + 1), alt);
        used = i + 2;
        return Parse::DONE;
    }
    char prefix = 0;
    if (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?')
        prefix = s[i++];
    size_t params_begin = i;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F)
        ++i;
    size_t params_end = i;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F)
        ++i;
    if (i - start > MAX_SEQUENCE) {
        // Noise, however the bytes came in: it goes, up to and including
        // its final byte, even one that arrives later.
        used = i;
        if (i < s.size() && s[i] >= 0x40 && s[i] <= 0x7E)
            ++used;
        else if (i >= s.size())
            noise_ = i > params_end ? Noise::INTERMEDIATES : Noise::PARAMETERS;
        return Parse::DONE;
    }
    if (i >= s.size())
        return Parse::INCOMPLETE;
    char final = s[i];
    used = i + 1;
    if (final < 0x40 || final > 0x7E) {
        // Broken off by a byte that cannot be in a sequence: drop what came
        // before it and read that byte as input of its own.
        used = i;
        return Parse::DONE;
    }
    bool intermediates = params_end != i;
    std::vector<int> params = split_params(s.substr(params_begin, params_end - params_begin));

    if (prefix == '<') {
        if ((final == 'M' || final == 'm') && !intermediates)
            emit_mouse(out, params, final == 'm');
        return Parse::DONE;
    }
    // The answer to a private mode query: CSI ? mode ; state $ y.
    if (prefix == '?' && final == 'y' && s.substr(params_end, i - params_end) == "$" && params.size() == 2) {
        out.push_back(TerminalEvent::mode_event({params[0], params[1]}));
        return Parse::DONE;
    }
    if (prefix != 0 || intermediates)
        return Parse::DONE;  // answers to queries and the like
    uint8_t mods = static_cast<uint8_t>(mods_from_param(param_at(params, 1, 1)) | alt);
    switch (final) {
    case '~':
        if (params[0] == 27)  // modifyOtherKeys: CSI 27 ; mods ; code ~
            emit_char(out, param_at(params, 2, 0), static_cast<uint8_t>(mods_from_param(param_at(params, 1, 1)) | alt));
        else
            emit_key(out, tilde_key(params[0]), mods);
        break;
    case 'u':  // CSI code ; mods u
        emit_char(out, params[0], mods);
        break;
    case 'Z':
        emit_key(out, pc::SCAN_TAB, static_cast<uint8_t>(mods | KEYMOD_SHIFT));
        break;
    default:
        emit_key(out, letter_key(final), mods);
        break;
    }
    return Parse::DONE;
}

TerminalInput::Parse TerminalInput::parse_ss3(std::string_view s, size_t start, uint8_t alt, size_t& used,
                                              std::vector<TerminalEvent>& out)
{
    size_t i = start;
    int modifier = 0;
    while (i < s.size() && is_digit(s[i]) && i - start < 4)
        modifier = modifier * 10 + (s[i++] - '0');
    if (i >= s.size())
        return Parse::INCOMPLETE;
    char final = s[i];
    used = i + 1;
    uint8_t mods = static_cast<uint8_t>(mods_from_param(modifier) | alt);
    uint16_t scan = letter_key(final);
    if (scan == pc::SCAN_NONE)
        scan = keypad_key(final);
    emit_key(out, scan, mods);
    return Parse::DONE;
}

} // namespace hosts
