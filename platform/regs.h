// The register set that travels with a software interrupt or a far call.
// Pointer-carrying pairs (DS:DX, ES:BX, ES:DI) are far addresses into the
// memory image; a caller whose buffer is a host array passes it in
// `host_buffer` instead, with its size, and services that take a buffer
// honour both.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr uint16_t FLAG_CARRY = 0x0001;
inline constexpr uint16_t FLAG_ZERO = 0x0040;
inline constexpr uint16_t FLAG_INTERRUPT = 0x0200;

struct Regs {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t si = 0;
    uint16_t di = 0;
    uint16_t bp = 0;
    uint16_t ds = 0;
    uint16_t es = 0;
    uint16_t flags = 0;
    void* host_buffer = nullptr;
    // The host buffer's size in bytes. A service never goes past it; 0
    // means the caller did not say, and the buffer is taken to be as
    // large as the call needs.
    size_t host_buffer_size = 0;

    uint8_t al() const { return static_cast<uint8_t>(ax); }
    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(bx); }
    uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
    uint8_t cl() const { return static_cast<uint8_t>(cx); }
    uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
    uint8_t dl() const { return static_cast<uint8_t>(dx); }
    uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }

    void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
    void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = static_cast<uint16_t>((cx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = static_cast<uint16_t>((cx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }

    bool carry() const { return (flags & FLAG_CARRY) != 0; }
    bool zero() const { return (flags & FLAG_ZERO) != 0; }
    void set_carry(bool on) { flags = static_cast<uint16_t>(on ? flags | FLAG_CARRY : flags & ~FLAG_CARRY); }
    void set_zero(bool on) { flags = static_cast<uint16_t>(on ? flags | FLAG_ZERO : flags & ~FLAG_ZERO); }
};

} // namespace pc
