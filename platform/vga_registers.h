// Port numbers and register indexes of the EGA/VGA hardware and the CRT
// controllers of every adapter kind, with the bits the platform uses.
#pragma once

#include <cstdint>

namespace pc {

// Ports.
inline constexpr uint16_t VGA_PORT_ATTR = 0x3C0;          // attribute controller: index and data by flip-flop
inline constexpr uint16_t VGA_PORT_ATTR_READ = 0x3C1;     // attribute data read (VGA)
inline constexpr uint16_t VGA_PORT_MISC_WRITE = 0x3C2;    // miscellaneous output; reading gives input status 0
inline constexpr uint16_t VGA_PORT_SEQ_INDEX = 0x3C4;
inline constexpr uint16_t VGA_PORT_SEQ_DATA = 0x3C5;
inline constexpr uint16_t VGA_PORT_DAC_MASK = 0x3C6;
inline constexpr uint16_t VGA_PORT_DAC_READ_INDEX = 0x3C7;  // reading gives the DAC state
inline constexpr uint16_t VGA_PORT_DAC_WRITE_INDEX = 0x3C8;
inline constexpr uint16_t VGA_PORT_DAC_DATA = 0x3C9;
inline constexpr uint16_t VGA_PORT_FEATURE_READ = 0x3CA;
inline constexpr uint16_t VGA_PORT_MISC_READ = 0x3CC;
inline constexpr uint16_t VGA_PORT_GC_INDEX = 0x3CE;
inline constexpr uint16_t VGA_PORT_GC_DATA = 0x3CF;

inline constexpr uint16_t CRTC_PORT_MONO = 0x3B4;         // index; data in the next port
inline constexpr uint16_t CRTC_PORT_COLOUR = 0x3D4;
inline constexpr uint16_t STATUS_PORT_MONO = 0x3BA;
inline constexpr uint16_t STATUS_PORT_COLOUR = 0x3DA;

// Sequencer registers.
inline constexpr uint8_t SEQ_RESET = 0x00;
inline constexpr uint8_t SEQ_CLOCKING = 0x01;
inline constexpr uint8_t SEQ_MAP_MASK = 0x02;             // bits 0-3: planes a CPU write reaches
inline constexpr uint8_t SEQ_CHAR_MAP = 0x03;
inline constexpr uint8_t SEQ_MEMORY_MODE = 0x04;
inline constexpr int SEQ_REGISTER_COUNT = 5;

// Graphics controller registers.
inline constexpr uint8_t GC_SET_RESET = 0x00;
inline constexpr uint8_t GC_ENABLE_SET_RESET = 0x01;
inline constexpr uint8_t GC_COLOUR_COMPARE = 0x02;
inline constexpr uint8_t GC_DATA_ROTATE = 0x03;           // bits 0-2 rotate count, bits 3-4 function
inline constexpr uint8_t GC_READ_MAP = 0x04;
inline constexpr uint8_t GC_MODE = 0x05;                  // bits 0-1 write mode, bit 3 read mode
inline constexpr uint8_t GC_MISC = 0x06;
inline constexpr uint8_t GC_COLOUR_DONT_CARE = 0x07;
inline constexpr uint8_t GC_BIT_MASK = 0x08;
inline constexpr int GC_REGISTER_COUNT = 9;

inline constexpr uint8_t GC_FUNCTION_REPLACE = 0;
inline constexpr uint8_t GC_FUNCTION_AND = 1;
inline constexpr uint8_t GC_FUNCTION_OR = 2;
inline constexpr uint8_t GC_FUNCTION_XOR = 3;

// Attribute controller registers.
inline constexpr uint8_t ATTR_PALETTE_FIRST = 0x00;       // 0x00-0x0F: the sixteen palette registers
inline constexpr uint8_t ATTR_MODE_CONTROL = 0x10;        // bit 0 graphics, bit 3 blink, bit 7 palette bits 5-4 select
inline constexpr uint8_t ATTR_OVERSCAN = 0x11;
inline constexpr uint8_t ATTR_PLANE_ENABLE = 0x12;        // bits 0-3: planes that reach the display
inline constexpr uint8_t ATTR_PANNING = 0x13;
inline constexpr uint8_t ATTR_COLOUR_SELECT = 0x14;       // VGA: DAC index bits 4-7
inline constexpr int ATTR_REGISTER_COUNT = 0x15;
inline constexpr uint8_t ATTR_INDEX_MASK = 0x1F;
inline constexpr uint8_t ATTR_PALETTE_SOURCE = 0x20;      // index bit 5: the display reads the palette

inline constexpr uint8_t ATTR_MODE_GRAPHICS = 0x01;
inline constexpr uint8_t ATTR_MODE_BLINK = 0x08;
inline constexpr uint8_t ATTR_MODE_P54_SELECT = 0x80;

// Miscellaneous output bits.
inline constexpr uint8_t MISC_IO_COLOUR = 0x01;           // CRTC and status at 0x3Dx (else 0x3Bx)

// CRT controller registers.
inline constexpr uint8_t CRTC_MAX_SCAN_LINE = 0x09;
inline constexpr uint8_t CRTC_CURSOR_START = 0x0A;        // bits 0-4 first line, bit 5 cursor off
inline constexpr uint8_t CRTC_CURSOR_END = 0x0B;          // bits 0-4 last line
inline constexpr uint8_t CRTC_START_HIGH = 0x0C;
inline constexpr uint8_t CRTC_START_LOW = 0x0D;
inline constexpr uint8_t CRTC_CURSOR_HIGH = 0x0E;
inline constexpr uint8_t CRTC_CURSOR_LOW = 0x0F;
inline constexpr uint8_t CRTC_LIGHT_PEN_LOW = 0x11;
inline constexpr int CRTC_REGISTER_COUNT = 0x19;

inline constexpr uint8_t CRTC_CURSOR_OFF = 0x20;

// Input status 1 bits (0x3DA, and 0x3BA on monochrome cards).
inline constexpr uint8_t STATUS_DISPLAY_OFF = 0x01;       // horizontal or vertical blanking
inline constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;
inline constexpr uint8_t STATUS_HERCULES_VSYNC = 0x80;    // low during vertical sync on a Hercules card

} // namespace pc
