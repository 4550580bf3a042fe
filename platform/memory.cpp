/*
 * Publishes the image and window pointers that the inline memory functions use, and copies blocks
 * through those functions byte by byte.
 */
#include "platform/memory.h"

#include "platform/machine.h"

namespace pc {

void detail::set_current_image(uint8_t* image, VgaWindow* window)
{
    current_image = image;
    current_window = window;
}

void detail::tick_counter_read()
{
    Machine::current().interrupt_point();
}

void copy_to_image(uint32_t dest, const void* src, size_t count)
{
    auto* from = static_cast<const uint8_t*>(src);
    // Each address wraps by itself, so a copy passing 0xFFFFF goes on at 0.
    for (size_t i = 0; i < count; ++i)
        poke8(static_cast<uint32_t>(dest + i), from[i]);
}

void copy_from_image(void* dest, uint32_t src, size_t count)
{
    auto* to = static_cast<uint8_t*>(dest);
    for (size_t i = 0; i < count; ++i)
        to[i] = peek8(static_cast<uint32_t>(src + i));
}

} // namespace pc
