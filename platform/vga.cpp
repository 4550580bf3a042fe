/*
 * Keeps the display adapter's palette state and reduces it to sixteen ready RGB values. Colour
 * writes from the guest arrive through port_out, those of the BIOS through set_attr and set_dac,
 * and both end in update_palette, which rebuilds palette_ for the renderer. The same call sets
 * all_changed_, which makes the next take_changes report the whole picture; a new display record
 * sets it too, while mark_lines_changed records single lines in window_. The constructor settles
 * is_vga_ before it loads the palette, because update_palette branches on it.
 */
#include "platform/vga.h"

#include <algorithm>

#include "platform/memory.h"

namespace pc {

namespace {
// The sixteen palette registers after power-on: the colours of the CGA,
// with colour 6 brown rather than dark yellow.
constexpr std::array<uint8_t, 16> DEFAULT_PALETTE{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                  0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// An EGA palette value is rgbRGB: primary bits 0-2 (blue, green, red) worth
// two thirds, secondary bits 3-5 worth one third.
constexpr uint8_t ega_level(uint8_t value, int primary_bit)
{
    // Gives 0 to 3. For 0x14, brown, red has only its primary bit (2), green only its secondary
    // (1) and blue neither (0).
    return static_cast<uint8_t>(((value >> primary_bit) & 1) * 2 + ((value >> (primary_bit + 3)) & 1));
}

constexpr uint8_t six_to_eight_bits(uint8_t v)
{
    // Repeating the top two bits at the bottom makes full scale reach 255: 63 gives 252 | 3, and
    // 21 gives 84 | 1 = 0x55.
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}
}

Vga::Vga(Machine& machine)
    : machine_(machine),
      has_planes_(machine.config().adapter == AdapterKind::VGA || machine.config().adapter == AdapterKind::EGA),
      is_vga_(machine.config().adapter == AdapterKind::VGA), crtc_(machine.config().adapter)
{
    load_default_palette();
    if (has_planes_) {
        install_ports();
        machine_.set_vga_window(&window_);
    }
}

Vga::~Vga()
{
    // Another Vga may have registered its window since, so only a pointer to this one is
    // withdrawn.
    if (machine_.vga_window() == &window_)
        machine_.set_vga_window(nullptr);
}

// The window decodes the sequencer's and graphics controller's ports
// itself; the table has the attribute controller, the DAC and the rest.
void Vga::install_ports()
{
    for (uint16_t port = VGA_PORT_ATTR; port <= VGA_PORT_GC_DATA; ++port)
        if (!VgaWindow::decodes(port))
            machine_.set_port_handler<&Vga::port_in, &Vga::port_out>(port, this);
}

uint8_t Vga::port_in(uint16_t port)
{
    switch (port) {
    case VGA_PORT_ATTR: // attribute index, with the palette source bit
        return is_vga_ ? attr_index_ : 0xFF;
    case VGA_PORT_ATTR_READ:
        return is_vga_ && attr_index_ < ATTR_REGISTER_COUNT ? attr_[attr_index_] : 0xFF;
    case VGA_PORT_MISC_WRITE: // input status 0: bit 4 says a monitor is attached
        return 0x10;
    case VGA_PORT_MISC_READ:
        return misc_;
    case VGA_PORT_FEATURE_READ:
        return 0;
    default:
        break;
    }
    if (!is_vga_)
        return 0xFF;
    switch (port) {
    case VGA_PORT_DAC_MASK:
        return dac_mask_;
    case VGA_PORT_DAC_READ_INDEX: // DAC state: 3 while reading, 0 while writing
        return dac_reading_ ? 0x03 : 0x00;
    case VGA_PORT_DAC_WRITE_INDEX:
        return dac_write_index_;
    case VGA_PORT_DAC_DATA: {
        uint8_t value = dac_[dac_read_index_][dac_component_];
        // The index moves on after blue and, being a byte, wraps from 255 to 0, so one index write
        // is enough to read the whole DAC.
        if (++dac_component_ == 3) {
            dac_component_ = 0;
            ++dac_read_index_;
        }
        return value;
    }
    default:
        return 0xFF;
    }
}

void Vga::port_out(uint16_t port, uint8_t value)
{
    switch (port) {
    case VGA_PORT_ATTR:
        // The flip-flop alternates between index and data writes.
        if (!attr_flip_flop_)
            attr_index_ = value & (ATTR_INDEX_MASK | ATTR_PALETTE_SOURCE);
        else
            set_attr(attr_index_ & ATTR_INDEX_MASK, value);
        // Toggles even when set_attr ignored the index, so index and data writes keep alternating.
        attr_flip_flop_ = !attr_flip_flop_;
        return;
    case VGA_PORT_MISC_WRITE:
        misc_ = value;
        return;
    default:
        break;
    }
    if (!is_vga_)
        return;
    switch (port) {
    case VGA_PORT_DAC_MASK:
        dac_mask_ = value;
        update_palette();
        return;
    case VGA_PORT_DAC_READ_INDEX:
        dac_read_index_ = value;
        // Reads and writes share dac_component_, so either index port restarts at red and drops an
        // unfinished triple.
        dac_component_ = 0;
        dac_reading_ = true;
        return;
    case VGA_PORT_DAC_WRITE_INDEX:
        dac_write_index_ = value;
        dac_component_ = 0;
        dac_reading_ = false;
        return;
    case VGA_PORT_DAC_DATA:
        // The triple waits in the latch until blue arrives, so update_palette doesn't see a
        // half-written colour.
        dac_latch_[dac_component_] = value & 0x3F;
        if (++dac_component_ == 3) {
            dac_component_ = 0;
            set_dac(dac_write_index_++, dac_latch_[0], dac_latch_[1], dac_latch_[2]);
        }
        return;
    default:
        return;
    }
}

void Vga::set_attr(uint8_t index, uint8_t value)
{
    if (index >= ATTR_REGISTER_COUNT)
        return;
    attr_[index] = index < 16 ? (value & 0x3F) : value;
    // Needed beyond the sixteen colours too: the blink bit and plane enable alter the picture, and
    // this call is what flags it as changed.
    update_palette();
}

void Vga::set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    dac_[index] = {static_cast<uint8_t>(red & 0x3F), static_cast<uint8_t>(green & 0x3F),
                   static_cast<uint8_t>(blue & 0x3F)};
    update_palette();
}

void Vga::load_default_palette()
{
    std::copy(DEFAULT_PALETTE.begin(), DEFAULT_PALETTE.end(), attr_.begin());
    attr_[ATTR_MODE_CONTROL] = 0x0C;
    attr_[ATTR_OVERSCAN] = 0;
    attr_[ATTR_PLANE_ENABLE] = 0x0F;
    attr_[ATTR_PANNING] = 0;
    attr_[ATTR_COLOUR_SELECT] = 0;
    // The first 64 DAC entries hold the 64 EGA colours, so that palette
    // values mean the same on both cards.
    for (int i = 0; i < 256; ++i) {
        // Levels 0 to 3 times 21 span the DAC's six bits: 0, 21, 42, 63.
        auto v = static_cast<uint8_t>(i);
        if (i < 64)
            dac_[i] = {static_cast<uint8_t>(ega_level(v, 2) * 21), static_cast<uint8_t>(ega_level(v, 1) * 21),
                       static_cast<uint8_t>(ega_level(v, 0) * 21)};
        else
            dac_[i] = {0, 0, 0};
    }
    dac_mask_ = 0xFF;
    update_palette();
}

void Vga::update_palette()
{
    std::array<uint32_t, 16> rgb{};
    for (int i = 0; i < 16; ++i) {
        uint8_t value = attr_[i] & 0x3F;
        uint8_t r, g, b;
        if (is_vga_) {
            uint8_t select = attr_[ATTR_COLOUR_SELECT];
            // With P54 select, colour select supplies index bits 4-5; it supplies bits 6-7 either
            // way. Value 0x14 with select 0x06 gives 0x24 | 0x40 = 0x64 when the bit is set and
            // 0x14 | 0x40 = 0x54 when not.
            uint8_t index = (attr_[ATTR_MODE_CONTROL] & ATTR_MODE_P54_SELECT)
                                ? static_cast<uint8_t>(((select & 0x03) << 4) | (value & 0x0F))
                                : value;
            index = static_cast<uint8_t>((index | ((select & 0x0C) << 4)) & dac_mask_);
            r = six_to_eight_bits(dac_[index][0]);
            g = six_to_eight_bits(dac_[index][1]);
            b = six_to_eight_bits(dac_[index][2]);
        } else {
            // Levels become 0x00, 0x55, 0xAA and 0xFF, the same as the default DAC gives on a VGA.
            r = static_cast<uint8_t>(ega_level(value, 2) * 0x55);
            g = static_cast<uint8_t>(ega_level(value, 1) * 0x55);
            b = static_cast<uint8_t>(ega_level(value, 0) * 0x55);
        }
        rgb[static_cast<size_t>(i)] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    palette_.set(rgb);
    all_changed_ = true;
}

void Vga::set_display(const Display& display)
{
    if (display == display_)
        return;
    display_ = display;
    all_changed_ = true;
}

// Picture lines count from the display's start address.
void Vga::mark_lines_changed(int first_line, int count)
{
    int begin = std::max(first_line, 0);
    int end = std::min(first_line + count, static_cast<int>(VGA_MEMORY_LINES));
    if (begin >= end)
        return;
    window_.mark_changed(crtc_.start_address() + uint32_t(begin) * VGA_BYTES_PER_ROW,
                         uint32_t(end - begin) * VGA_BYTES_PER_ROW);
}

} // namespace pc
