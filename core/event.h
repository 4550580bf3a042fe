// The event record that input and views exchange: a kind word and, by kind,
// a mouse report, a BIOS key code or a command message with its payload.
#pragma once

#include <cstdint>

#include "core/point.h"

namespace corvane {

// Event kinds, one bit each, and the masks that group them.
inline constexpr uint16_t EVT_NOTHING = 0x0000;
inline constexpr uint16_t EVT_MOUSE_DOWN = 0x0001;
inline constexpr uint16_t EVT_MOUSE_UP = 0x0002;
inline constexpr uint16_t EVT_MOUSE_MOVE = 0x0004;
inline constexpr uint16_t EVT_MOUSE_AUTO = 0x0008;
inline constexpr uint16_t EVT_KEY_DOWN = 0x0010;
inline constexpr uint16_t EVT_COMMAND = 0x0100;
inline constexpr uint16_t EVT_BROADCAST = 0x0200;
inline constexpr uint16_t EVT_MOUSE = 0x000F;
inline constexpr uint16_t EVT_KEYBOARD = 0x0010;
inline constexpr uint16_t EVT_MESSAGE = 0xFF00;

// Button bits of a mouse event.
inline constexpr uint8_t MOUSE_LEFT_BUTTON = 0x01;
inline constexpr uint8_t MOUSE_RIGHT_BUTTON = 0x02;

struct MouseEventData {
    uint8_t buttons;
    uint8_t double_click;   // 1 when the press this event belongs to was a double click
    Point where;            // screen cells
};

struct KeyEventData {
    uint16_t key_code;      // as the BIOS gives it: scan code high, character low

    constexpr uint8_t char_code() const { return static_cast<uint8_t>(key_code); }
    constexpr uint8_t scan_code() const { return static_cast<uint8_t>(key_code >> 8); }
};

struct MessageEventData {
    uint16_t command;
    // A pointer (usually to a view), or a number in the low 16 or 8 bits.
    void* info;

    uint16_t info_word() const { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(info)); }
    int16_t info_int() const { return static_cast<int16_t>(info_word()); }
    uint8_t info_byte() const { return static_cast<uint8_t>(info_word()); }
};

// The payload of a message that carries a number instead of a pointer.
inline void* info_from_word(uint16_t value)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

struct Event {
    uint16_t what = EVT_NOTHING;
    union {
        MouseEventData mouse;
        KeyEventData key;
        MessageEventData message;
    };

    // A new event is empty with every byte of its payload zero.
    Event() : message{0, nullptr} {}

    void clear() { *this = Event{}; }
};

} // namespace corvane
