// What program code sees of the PC: software interrupts, ports, the
// interrupt flag and the memory image, on the current machine.
#pragma once

#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/regs.h"

namespace pc {

inline void int86(uint8_t n, Regs& regs) { Machine::current().int86(n, regs); }
inline void call_far(FarPtr target, Regs& regs) { Machine::current().call_far(target, regs); }
inline uint8_t in8(uint16_t port) { return Machine::current().in8(port); }
inline void out8(uint16_t port, uint8_t value) { Machine::current().out8(port, value); }
// A 16-bit OUT writes the low byte to the port and the high byte to the next
// one: the index/data idiom of the EGA/VGA registers.
[[gnu::always_inline]] inline void out16(uint16_t port, uint16_t value)
{
    Machine::current().out16(port, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8));
}
inline void cli() { Machine::current().cli(); }
inline void sti() { Machine::current().sti(); }
inline bool interrupts_enabled() { return Machine::current().interrupts_enabled(); }
inline FarPtr get_vector(uint8_t n) { return Machine::current().vector(n); }
inline void set_vector(uint8_t n, FarPtr target) { Machine::current().set_vector(n, target); }
inline FarPtr register_handler(std::string_view name, Machine::Handler handler)
{
    return Machine::current().register_handler(name, std::move(handler));
}

} // namespace pc
