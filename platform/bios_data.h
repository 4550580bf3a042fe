// Addresses in the BIOS data area (segment 0x40) and the low memory the
// BIOS and DOS keep, as linear addresses.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint32_t BDA_BASE = 0x400;
inline constexpr uint32_t BDA_EQUIPMENT = 0x410;          // word: bit 0 diskettes, bits 4-5 display, bits 6-7 drives - 1
inline constexpr uint32_t BDA_MEMORY_KB = 0x413;          // word: conventional memory in KiB
inline constexpr uint32_t BDA_SHIFT_FLAGS = 0x417;        // byte: shift, ctrl, alt and lock states
inline constexpr uint32_t BDA_SHIFT_FLAGS_2 = 0x418;      // byte: keys held down
inline constexpr uint32_t BDA_ALT_KEYPAD = 0x419;         // byte: code entered with Alt+keypad digits
inline constexpr uint32_t BDA_KEY_BUFFER_HEAD = 0x41A;    // word: offset from 0x400 of the oldest key
inline constexpr uint32_t BDA_KEY_BUFFER_TAIL = 0x41C;    // word: offset from 0x400 of the next free slot
inline constexpr uint32_t BDA_KEY_BUFFER = 0x41E;         // 16 words, up to 0x43D
inline constexpr uint32_t BDA_KEY_BUFFER_END = 0x43E;
inline constexpr uint32_t BDA_DISKETTE_MOTOR_COUNT = 0x440;  // byte: ticks until the motor stops
inline constexpr uint32_t BDA_VIDEO_MODE = 0x449;         // byte
inline constexpr uint32_t BDA_VIDEO_COLUMNS = 0x44A;      // word
inline constexpr uint32_t BDA_VIDEO_PAGE_SIZE = 0x44C;    // word
inline constexpr uint32_t BDA_PAGE_START = 0x44E;         // word: offset of the active page in video memory
inline constexpr uint32_t BDA_CURSOR_POSITIONS = 0x450;   // 8 words: column low, row high
inline constexpr uint32_t BDA_CURSOR_SHAPE = 0x460;       // word: end line low, start line high
inline constexpr uint32_t BDA_ACTIVE_PAGE = 0x462;        // byte
inline constexpr uint32_t BDA_CRTC_PORT = 0x463;          // word: 0x3B4 or 0x3D4
inline constexpr uint32_t BDA_MODE_SELECT = 0x465;        // byte: the CGA mode select register's value
inline constexpr uint32_t BDA_CGA_PALETTE = 0x466;        // byte
inline constexpr uint32_t BDA_TICK_COUNTER = 0x46C;       // dword: ticks since midnight
inline constexpr uint32_t BDA_MIDNIGHT_FLAG = 0x470;      // byte
inline constexpr uint32_t BDA_BREAK_FLAG = 0x471;         // byte: bit 7 set by Ctrl-Break
inline constexpr uint32_t BDA_KEY_BUFFER_START = 0x480;   // word: first buffer offset (0x1E)
inline constexpr uint32_t BDA_KEY_BUFFER_LIMIT = 0x482;   // word: offset past the buffer (0x3E)
inline constexpr uint32_t BDA_VIDEO_ROWS = 0x484;         // byte: rows - 1
inline constexpr uint32_t BDA_CHAR_HEIGHT = 0x485;        // word: scan lines per character
inline constexpr uint32_t BDA_EGA_INFO = 0x487;           // byte: EGA information
inline constexpr uint32_t BDA_EGA_SWITCHES = 0x488;       // byte: EGA feature bits and switches
inline constexpr uint32_t BDA_VGA_CONTROL = 0x489;        // byte: VGA mode-set options
inline constexpr uint32_t BDA_KEYBOARD_FLAGS_3 = 0x496;   // byte: enhanced keyboard state
inline constexpr uint32_t LOW_SINGLE_DRIVE_LETTER = 0x504;  // byte: the letter a single diskette drive plays (0 A:, 1 B:)

// Bits of the EGA information byte (0x487).
inline constexpr uint8_t EGA_INFO_CURSOR_EMULATION_OFF = 0x01;
inline constexpr uint8_t EGA_INFO_MONO = 0x02;
inline constexpr uint8_t EGA_INFO_KEPT = 0x15;            // the bits a mode set leaves alone
inline constexpr uint8_t EGA_INFO_MEMORY_256K = 0x60;
inline constexpr uint8_t EGA_INFO_NO_CLEAR = 0x80;        // the last mode set kept video memory

inline constexpr uint32_t TICKS_PER_DAY = 0x1800B0;

} // namespace pc
