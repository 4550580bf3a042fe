// Access to the memory image of the current machine at real addresses.
// Reads and writes in the EGA/VGA window 0xA0000-0xAFFFF go through the
// graphics hardware's logic, so video memory must be reached through these
// functions, never through `image_ptr`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

class MemoryWindow;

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

uint8_t peek8(uint32_t addr);
uint16_t peek16(uint32_t addr);
uint32_t peek32(uint32_t addr);
void poke8(uint32_t addr, uint8_t value);
void poke16(uint32_t addr, uint16_t value);
void poke32(uint32_t addr, uint32_t value);
FarPtr peek_far(uint32_t addr);
void poke_far(uint32_t addr, FarPtr value);

// Block copies between host memory and the image (through the VGA logic
// where they touch its window).
void copy_to_image(uint32_t dest, const void* src, size_t count);
void copy_from_image(void* dest, uint32_t src, size_t count);

// A host pointer to image memory outside the VGA window, for code that keeps
// its data in the image (the heap, the cache buffers) and the services that
// read it. `image_address` is the inverse.
uint8_t* image_ptr(uint32_t addr);
uint32_t image_address(const void* p);
bool in_image(const void* p);

namespace detail {
// The machine tells the memory functions where its image and its VGA window
// are when it is built, when the VGA claims the window, and when it goes.
void set_current_image(uint8_t* image, MemoryWindow* window);
} // namespace detail

} // namespace pc
