// The EGA/VGA as the processor reaches it: four 64 KiB planes behind the
// window at 0xA0000, the 32-bit latches, and the sequencer and graphics
// controller registers that decide what a read or a write there does.
// Reads, writes and register changes are inline, because they are the
// program's hot path; what a register means is derived from it once, when
// it is written, never per access.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga_logic.h"

namespace pc {

inline constexpr uint32_t VGA_PLANE_SIZE = 0x10000;
inline constexpr int VGA_BYTES_PER_ROW = 80;  // 640 pixels at one bit per plane

// Video memory in lines of VGA_BYTES_PER_ROW bytes, counted from offset 0.
inline constexpr uint32_t VGA_MEMORY_LINES = (VGA_PLANE_SIZE + VGA_BYTES_PER_ROW - 1) / VGA_BYTES_PER_ROW;

// The line of an offset in video memory, by a multiply with the reciprocal
// of the line length (2^22 / 80 rounded up), which is exact for every offset.
constexpr uint32_t memory_line(uint32_t offset)
{
    return (offset * 52429u) >> 22;
}

class VgaWindow {
public:
    VgaWindow();

    // A processor read at `offset` in the window: it loads the latches and
    // answers by the read mode.
    [[gnu::always_inline]] uint8_t read(uint32_t offset)
    {
        latches_ = planes_[offset & (VGA_PLANE_SIZE - 1)];
        if (read_mode_compare_)
            return read_compare_planes(latches_, compare_planes_, dont_care_planes_);
        return plane_byte(latches_, static_cast<int>(read_map_));
    }

    // A processor write at `offset`: the write logic combines the value with
    // the latches, and the map mask picks the planes that take the result.
    [[gnu::always_inline]] void write(uint32_t offset, uint8_t value)
    {
        offset &= VGA_PLANE_SIZE - 1;
        PlaneBytes& at = planes_[offset];
        if (fill_blockers_ == 0)
            at = latches_ ^ ((latches_ ^ write_.set_reset) & write_.mask_planes);
        else
            at = (at & ~map_mask_planes_) | (write_planes(write_, value, latches_) & map_mask_planes_);
        changed_[memory_line(offset)] = 1;
    }

    // The ports of the sequencer and the graphics controller.
    static constexpr bool decodes(uint16_t port)
    {
        return port == VGA_PORT_SEQ_INDEX || port == VGA_PORT_SEQ_DATA || port == VGA_PORT_GC_INDEX ||
               port == VGA_PORT_GC_DATA;
    }
    uint8_t port_in(uint16_t port) const
    {
        switch (port) {
        case VGA_PORT_SEQ_INDEX:
            return static_cast<uint8_t>(seq_index_);
        case VGA_PORT_SEQ_DATA:
            return seq(static_cast<uint8_t>(seq_index_));
        case VGA_PORT_GC_INDEX:
            return static_cast<uint8_t>(gc_index_);
        default:
            return gc(static_cast<uint8_t>(gc_index_));
        }
    }
    // A 16-bit OUT at an index port: the index (the low byte) and the
    // value (the high byte) in one access.
    static constexpr bool decodes_pair(uint16_t port)
    {
        return port == VGA_PORT_SEQ_INDEX || port == VGA_PORT_GC_INDEX;
    }
    [[gnu::always_inline]] void port_out16(uint16_t port, uint8_t index, uint8_t data)
    {
        if (port == VGA_PORT_SEQ_INDEX) {
            seq_index_ = index;
            set_seq(index, data);
        } else {
            gc_index_ = index;
            set_gc(index, data);
        }
    }
    void port_out(uint16_t port, uint8_t value)
    {
        switch (port) {
        case VGA_PORT_SEQ_INDEX:
            seq_index_ = value;
            return;
        case VGA_PORT_SEQ_DATA:
            set_seq(static_cast<uint8_t>(seq_index_), value);
            return;
        case VGA_PORT_GC_INDEX:
            gc_index_ = value;
            return;
        default:
            set_gc(static_cast<uint8_t>(gc_index_), value);
            return;
        }
    }

    uint8_t seq(uint8_t index) const { return index < SEQ_REGISTER_COUNT ? static_cast<uint8_t>(seq_[index]) : 0; }
    uint8_t gc(uint8_t index) const
    {
        if (index == GC_BIT_MASK)
            return static_cast<uint8_t>(write_.mask_planes);
        return index < GC_REGISTER_COUNT ? static_cast<uint8_t>(gc_[index]) : 0;
    }

    [[gnu::always_inline]] void set_seq(uint8_t index, uint8_t value)
    {
        if (index >= SEQ_REGISTER_COUNT)
            return;
        seq_[index] = value;
        if (index == SEQ_MAP_MASK) {
            map_mask_planes_ = expand_nibble(value);
            block_fill(FILL_NEEDS_ALL_PLANES, (value & 0x0F) != 0x0F);
        }
    }

    // Each register updates only what depends on it.
    [[gnu::always_inline]] void set_gc(uint8_t index, uint8_t value)
    {
        if (index >= GC_REGISTER_COUNT)
            return;
        // The bit mask, written once per row of a glyph, lives only in its
        // spread form.
        if (index != GC_BIT_MASK)
            gc_[index] = value;
        switch (index) {
        case GC_SET_RESET:
            write_.set_reset = expand_nibble(value);
            return;
        case GC_ENABLE_SET_RESET:
            write_.enable_set_reset = expand_nibble(value);
            block_fill(FILL_NEEDS_SET_RESET, (value & 0x0F) != 0x0F);
            return;
        case GC_COLOUR_COMPARE:
            compare_planes_ = expand_nibble(value);
            return;
        case GC_DATA_ROTATE: // bits 0-2 rotate count, bits 3-4 function
            write_.rotate = value & 7;
            write_.function = (value >> 3) & 3;
            block_fill(FILL_NEEDS_REPLACE, write_.function != GC_FUNCTION_REPLACE);
            return;
        case GC_READ_MAP:
            read_map_ = value & 3;
            return;
        case GC_MODE: // bits 0-1 write mode, bit 3 read mode
            write_.write_mode = value & 3;
            read_mode_compare_ = (value & 0x08) != 0;
            block_fill(FILL_NEEDS_MODE_0, write_.write_mode != 0);
            return;
        case GC_COLOUR_DONT_CARE:
            dont_care_planes_ = expand_nibble(value);
            return;
        case GC_BIT_MASK:
            write_.mask_planes = replicate(value);
            return;
        default:
            return;
        }
    }

    PlaneBytes latches() const { return latches_; }

    // The planes, one 32-bit word per offset with plane n in byte n: what
    // the display, the BIOS and the screen reader read and the BIOS draws.
    const PlaneBytes* planes() const { return planes_.data(); }
    PlaneBytes* planes_for_bios() { return planes_.data(); }
    uint8_t plane_byte_at(int plane, uint32_t offset) const
    {
        return plane_byte(planes_[offset & (VGA_PLANE_SIZE - 1)], plane & 3);
    }
    void clear_planes();

    // Change tracking per memory line; `count` bytes from `offset` wrap at
    // the end of video memory.
    bool range_changed(uint32_t offset, uint32_t count) const;
    // One flag per memory line (nonzero: changed).
    const uint32_t* line_changes() const { return changed_.data(); }
    void mark_changed(uint32_t offset, uint32_t count);
    void forget_changes() { changed_.fill(0); }

private:
    // The commonest write of all is a fill: write mode 0 with every plane
    // taking set/reset, function replace, the map mask open. The result is
    // set/reset under the bit mask and the latches elsewhere, whatever the
    // processor's value. Each register that can prevent it keeps one bit.
    static constexpr uint32_t FILL_NEEDS_MODE_0 = 1;
    static constexpr uint32_t FILL_NEEDS_REPLACE = 2;
    static constexpr uint32_t FILL_NEEDS_SET_RESET = 4;
    static constexpr uint32_t FILL_NEEDS_ALL_PLANES = 8;
    void block_fill(uint32_t reason, bool blocked)
    {
        fill_blockers_ = (fill_blockers_ & ~reason) | (blocked ? reason : 0);
    }

    PlaneBytes latches_ = 0;

    // Registers and change flags are kept in 32-bit cells: a byte store may
    // alias anything as far as the compiler knows, and would make it reload
    // the machine and this window after every access.
    using Cell = uint32_t;
    Cell seq_index_ = 0;
    std::array<Cell, SEQ_REGISTER_COUNT> seq_{0x03, 0x00, 0x0F, 0x00, 0x06};
    Cell gc_index_ = 0;
    std::array<Cell, GC_REGISTER_COUNT> gc_{0, 0, 0, 0, 0, 0, 0x05, 0x0F, 0xFF};

    // What the registers above mean for the next access.
    SpreadWriteState write_;
    PlaneBytes map_mask_planes_ = 0;
    PlaneBytes compare_planes_;
    PlaneBytes dont_care_planes_;
    uint32_t read_map_ = 0;
    bool read_mode_compare_ = false;
    uint32_t fill_blockers_ = 0;

    std::array<Cell, VGA_MEMORY_LINES> changed_{};
    std::array<PlaneBytes, VGA_PLANE_SIZE> planes_{};
};

} // namespace pc
