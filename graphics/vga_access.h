// How the driver talks to the EGA/VGA hardware: the graphics controller's
// registers, bytes of planar video memory, a guard that keeps interrupts off
// while the controller is programmed, and calls into saved interrupt vectors.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace corvane {

inline constexpr uint16_t GC_INDEX_PORT = 0x3CE;
inline constexpr uint8_t GC_SET_RESET = 0;
inline constexpr uint8_t GC_ENABLE_SET_RESET = 1;
inline constexpr uint8_t GC_COLOUR_COMPARE = 2;
inline constexpr uint8_t GC_DATA_ROTATE = 3;  // bits 3-4: function (replace, AND, OR, XOR)
inline constexpr uint8_t GC_READ_MAP = 4;
inline constexpr uint8_t GC_MODE = 5;         // bits 0-1: write mode, bit 3: read mode
inline constexpr uint8_t GC_COLOUR_DONT_CARE = 7;
inline constexpr uint8_t GC_BIT_MASK = 8;

inline constexpr uint8_t GC_MODE_WRITE0_READ1 = 0x08;
inline constexpr uint8_t GC_MODE_WRITE2_READ1 = 0x0A;
inline constexpr uint8_t GC_FUNCTION_REPLACE = 0x00;
inline constexpr uint8_t GC_FUNCTION_XOR = 0x18;

// One register write: index to 0x3CE and value to 0x3CF in a single OUT.
[[gnu::always_inline]] inline void gc_write(uint8_t reg, uint8_t value)
{
    pc::out16(GC_INDEX_PORT, static_cast<uint16_t>(reg | (value << 8)));
}

// A byte of the four planes at `segment`:`offset`. Reading loads the latches.
[[gnu::always_inline]] inline uint8_t video_read(uint16_t segment, uint16_t offset)
{
    return pc::peek8(pc::linear(segment, offset));
}
[[gnu::always_inline]] inline void video_write(uint16_t segment, uint16_t offset, uint8_t value)
{
    pc::poke8(pc::linear(segment, offset), value);
}

// Interrupts off for a scope, restored to what they were: the mouse
// driver's interrupt programs the same controller registers.
class InterruptsOff {
public:
    InterruptsOff() : were_enabled_(pc::interrupts_enabled()) { pc::cli(); }
    ~InterruptsOff()
    {
        if (were_enabled_)
            pc::sti();
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    bool were_enabled_;
};

// Calls a saved interrupt vector the way an INT instruction would: the
// routine runs with interrupts off, and the flag comes back afterwards.
inline void interrupt_call(pc::FarPtr routine, pc::Regs& regs)
{
    InterruptsOff off;
    pc::call_far(routine, regs);
}

} // namespace corvane
