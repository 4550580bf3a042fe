/*
 * Keeps one changed flag per memory line, a run of VGA_BYTES_PER_ROW offsets. mark_changed sets
 * the flags for a range, and the picture code queries them with range_changed before forgetting
 * them. Both reduce offsets modulo the plane size, so a range may wrap.
 */
#include "platform/vga_window.h"

#include <algorithm>

namespace pc {

namespace {
constexpr bool memory_line_is_exact()
{
    // Tries every offset at build time, so memory_line cannot drift from the plain division.
    for (uint32_t offset = 0; offset < VGA_PLANE_SIZE; ++offset)
        if (memory_line(offset) != offset / VGA_BYTES_PER_ROW)
            return false;
    return true;
}
static_assert(memory_line_is_exact());
static_assert(memory_line(VGA_PLANE_SIZE - 1) == VGA_MEMORY_LINES - 1);
}

VgaWindow::VgaWindow()
{
    for (uint8_t i = 0; i < SEQ_REGISTER_COUNT; ++i)
        set_seq(i, seq(i));
    for (uint8_t i = 0; i < GC_REGISTER_COUNT; ++i)
        set_gc(i, gc(i));
}

void VgaWindow::clear_planes()
{
    planes_.fill(0);
    changed_.fill(1);
}

void VgaWindow::mark_changed(uint32_t offset, uint32_t count)
{
    if (count == 0)
        return;
    offset &= VGA_PLANE_SIZE - 1;
    count = std::min(count, VGA_PLANE_SIZE);
    uint32_t first = memory_line(offset);
    uint32_t last = memory_line((offset + count - 1) & (VGA_PLANE_SIZE - 1));
    if (offset + count <= VGA_PLANE_SIZE) {
        std::fill(changed_.begin() + first, changed_.begin() + last + 1, 1);
        return;
    }
    // Across the end of video memory.
    std::fill(changed_.begin() + first, changed_.end(), 1);
    std::fill(changed_.begin(), changed_.begin() + last + 1, 1);
}

bool VgaWindow::range_changed(uint32_t offset, uint32_t count) const
{
    if (count == 0)
        return false;
    offset &= VGA_PLANE_SIZE - 1;
    uint32_t line = memory_line(offset);
    uint32_t last = memory_line((offset + std::min(count, VGA_PLANE_SIZE) - 1) & (VGA_PLANE_SIZE - 1));
    for (;; line = (line + 1) % VGA_MEMORY_LINES) {
        if (changed_[line])
            return true;
        // Compares for equality because a wrapped range has last below its first line; testing
        // after the flag includes last itself.
        if (line == last)
            return false;
    }
}

} // namespace pc
