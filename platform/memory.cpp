#include "platform/memory.h"

#include <cassert>
#include <cstring>

#include "platform/bios_data.h"
#include "platform/machine.h"

namespace pc {

namespace {
uint8_t* g_image = nullptr;
MemoryWindow* g_window = nullptr;

inline bool in_window(uint32_t addr)
{
    return addr >= VGA_WINDOW_BEGIN && addr < VGA_WINDOW_END && g_window;
}

// Reading the BIOS tick counter is an interrupt point: a program that
// waits on it must see the timer move.
inline void tick_read_point(uint32_t addr)
{
    if (addr + 3 >= BDA_TICK_COUNTER && addr < BDA_TICK_COUNTER + 4)
        Machine::current().interrupt_point();
}
}

void detail::set_current_image(uint8_t* image, MemoryWindow* window)
{
    g_image = image;
    g_window = window;
}

uint8_t peek8(uint32_t addr)
{
    addr &= MEMORY_SIZE - 1;
    if (in_window(addr))
        return g_window->read8(addr);
    tick_read_point(addr);
    return g_image[addr];
}

uint16_t peek16(uint32_t addr)
{
    return static_cast<uint16_t>(peek8(addr) | (peek8(addr + 1) << 8));
}

uint32_t peek32(uint32_t addr)
{
    return peek16(addr) | (uint32_t(peek16(addr + 2)) << 16);
}

void poke8(uint32_t addr, uint8_t value)
{
    addr &= MEMORY_SIZE - 1;
    if (in_window(addr)) {
        g_window->write8(addr, value);
        return;
    }
    g_image[addr] = value;
}

void poke16(uint32_t addr, uint16_t value)
{
    poke8(addr, static_cast<uint8_t>(value));
    poke8(addr + 1, static_cast<uint8_t>(value >> 8));
}

void poke32(uint32_t addr, uint32_t value)
{
    poke16(addr, static_cast<uint16_t>(value));
    poke16(addr + 2, static_cast<uint16_t>(value >> 16));
}

FarPtr peek_far(uint32_t addr)
{
    return FarPtr{peek16(addr), peek16(addr + 2)};
}

void poke_far(uint32_t addr, FarPtr value)
{
    poke16(addr, value.off);
    poke16(addr + 2, value.seg);
}

void copy_to_image(uint32_t dest, const void* src, size_t count)
{
    auto* from = static_cast<const uint8_t*>(src);
    for (size_t i = 0; i < count; ++i)
        poke8(static_cast<uint32_t>(dest + i), from[i]);
}

void copy_from_image(void* dest, uint32_t src, size_t count)
{
    auto* to = static_cast<uint8_t*>(dest);
    for (size_t i = 0; i < count; ++i)
        to[i] = peek8(static_cast<uint32_t>(src + i));
}

uint8_t* image_ptr(uint32_t addr)
{
    assert(g_image);
    assert(!(addr >= VGA_WINDOW_BEGIN && addr < VGA_WINDOW_END && g_window) && "video memory has no host pointer");
    return g_image + (addr & (MEMORY_SIZE - 1));
}

uint32_t image_address(const void* p)
{
    assert(in_image(p));
    return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - g_image);
}

bool in_image(const void* p)
{
    auto* b = static_cast<const uint8_t*>(p);
    return g_image && b >= g_image && b < g_image + MEMORY_SIZE;
}

} // namespace pc
