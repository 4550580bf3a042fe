// Access to the memory image of the current machine at real addresses.
// Reads and writes in the EGA/VGA window 0xA0000-0xAFFFF go through the
// graphics hardware's logic, so video memory must be reached through these
// functions, never through `image_ptr`. They are inline: a byte of memory,
// or of video memory, costs what the hardware's logic costs and no call.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "platform/bios_data.h"
#include "platform/vga_window.h"

namespace pc {

inline constexpr uint32_t MEMORY_SIZE = 0x100000;
inline constexpr uint32_t VGA_WINDOW_BEGIN = 0xA0000;
inline constexpr uint32_t VGA_WINDOW_END = 0xB0000;

// A real-mode far address; the offset comes first, as it is stored in memory.
struct FarPtr {
    uint16_t off = 0;
    uint16_t seg = 0;

    constexpr uint32_t linear() const { return ((uint32_t(seg) << 4) + off) & (MEMORY_SIZE - 1); }
    constexpr bool is_null() const { return off == 0 && seg == 0; }
    constexpr bool operator==(const FarPtr&) const = default;
};

constexpr uint32_t linear(uint16_t seg, uint16_t off) { return FarPtr{off, seg}.linear(); }

namespace detail {
// The machine tells the memory functions where its image and its VGA window
// are when it is built, when the VGA claims the window, and when it goes.
void set_current_image(uint8_t* image, VgaWindow* window);

inline uint8_t* current_image = nullptr;
inline VgaWindow* current_window = nullptr;

// Reading the BIOS tick counter is an interrupt point: a program that
// waits on it must see the timer move.
void tick_counter_read();

constexpr bool in_vga_window(uint32_t addr) { return addr - VGA_WINDOW_BEGIN < VGA_WINDOW_END - VGA_WINDOW_BEGIN; }
constexpr bool in_tick_counter(uint32_t addr) { return addr - (BDA_TICK_COUNTER - 3) < 7; }
} // namespace detail

[[gnu::always_inline]] inline uint8_t peek8(uint32_t addr)
{
    addr &= MEMORY_SIZE - 1;
    if (detail::in_vga_window(addr) && detail::current_window) [[likely]]
        return detail::current_window->read(addr - VGA_WINDOW_BEGIN);
    if (detail::in_tick_counter(addr))
        detail::tick_counter_read();
    return detail::current_image[addr];
}

[[gnu::always_inline]] inline void poke8(uint32_t addr, uint8_t value)
{
    addr &= MEMORY_SIZE - 1;
    if (detail::in_vga_window(addr) && detail::current_window) [[likely]] {
        detail::current_window->write(addr - VGA_WINDOW_BEGIN, value);
        return;
    }
    detail::current_image[addr] = value;
}

inline uint16_t peek16(uint32_t addr)
{
    return static_cast<uint16_t>(peek8(addr) | (peek8(addr + 1) << 8));
}

inline uint32_t peek32(uint32_t addr)
{
    return peek16(addr) | (uint32_t(peek16(addr + 2)) << 16);
}

inline void poke16(uint32_t addr, uint16_t value)
{
    poke8(addr, static_cast<uint8_t>(value));
    poke8(addr + 1, static_cast<uint8_t>(value >> 8));
}

inline void poke32(uint32_t addr, uint32_t value)
{
    poke16(addr, static_cast<uint16_t>(value));
    poke16(addr + 2, static_cast<uint16_t>(value >> 16));
}

inline FarPtr peek_far(uint32_t addr)
{
    return FarPtr{peek16(addr), peek16(addr + 2)};
}

inline void poke_far(uint32_t addr, FarPtr value)
{
    poke16(addr, value.off);
    poke16(addr + 2, value.seg);
}

// Block copies between host memory and the image (through the VGA logic
// where they touch its window).
void copy_to_image(uint32_t dest, const void* src, size_t count);
void copy_from_image(void* dest, uint32_t src, size_t count);

// A host pointer to image memory outside the VGA window, for code that keeps
// its data in the image (the heap, the cache buffers) and the services that
// read it. `image_address` is the inverse.
inline uint8_t* image_ptr(uint32_t addr)
{
    assert(detail::current_image);
    assert(!(detail::in_vga_window(addr & (MEMORY_SIZE - 1)) && detail::current_window) &&
           "video memory has no host pointer");
    return detail::current_image + (addr & (MEMORY_SIZE - 1));
}

inline bool in_image(const void* p)
{
    auto* b = static_cast<const uint8_t*>(p);
    return detail::current_image && b >= detail::current_image && b < detail::current_image + MEMORY_SIZE;
}

inline uint32_t image_address(const void* p)
{
    assert(in_image(p));
    return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - detail::current_image);
}

} // namespace pc
