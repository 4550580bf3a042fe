// The display adapter's hardware: on an EGA or VGA the window onto the four
// 64 KiB planes at 0xA0000 with the sequencer and graphics controller (see
// vga_window.h), the attribute controller and the DAC; on every adapter the
// CRT controller and the picture that hosts show, with change tracking per
// scan line.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/crtc.h"
#include "platform/machine.h"
#include "platform/planar_pixels.h"
#include "platform/vga_logic.h"
#include "platform/vga_window.h"

namespace pc {

inline constexpr uint32_t TEXT_BUFFER_COLOUR = 0xB8000;
inline constexpr uint32_t TEXT_BUFFER_MONO = 0xB0000;
inline constexpr uint32_t TEXT_BUFFER_SIZE = 0x8000;

enum class DisplayKind { COLOUR_TEXT, MONO_TEXT, PLANAR };

// What the CRT controller's timing makes of video memory. The BIOS's mode
// set loads it as one record instead of the two dozen timing registers.
struct Display {
    DisplayKind kind = DisplayKind::COLOUR_TEXT;
    int columns = 80;
    int rows = 25;
    int char_height = 16;    // scan lines per text row (the font's height)
    int width = 640;         // the picture, in pixels
    int height = 400;
    uint32_t text_base = TEXT_BUFFER_COLOUR;

    bool is_text() const { return kind != DisplayKind::PLANAR; }
    bool operator==(const Display&) const = default;
};

class Vga {
public:
    explicit Vga(Machine& machine);
    ~Vga();
    Vga(const Vga&) = delete;
    Vga& operator=(const Vga&) = delete;

    // The picture, for hosts. `render` fills frame_width() * frame_height()
    // pixels as 0x00RRGGBB; `render_lines` only lines [first, first + count)
    // of such a frame, leaving the others alone; `pixel` gives one colour index.
    int frame_width() const { return display_.width; }
    int frame_height() const { return display_.height; }
    void render(uint32_t* xrgb) const;
    void render_lines(uint32_t* xrgb, int first, int count) const;
    uint8_t pixel(int x, int y) const;
    uint32_t palette_rgb(uint8_t index) const { return palette_.rgb[index & 0x0F]; }
    // One flag per picture line that changed since the last call.
    bool take_changes(std::vector<uint8_t>& changed_lines);

    // Video memory, one word per offset with plane n in byte n.
    const PlaneBytes* planes() const { return window_.planes(); }
    uint8_t plane_byte(int plane, uint32_t offset) const { return window_.plane_byte_at(plane, offset); }
    PlaneBytes latches() const { return window_.latches(); }
    // The BIOS draws and scrolls in the planes directly and says which
    // picture lines it touched.
    PlaneBytes* planes_for_bios() { return window_.planes_for_bios(); }
    void mark_lines_changed(int first_line, int count);
    void clear_planes() { window_.clear_planes(); }

    // Registers, for the BIOS (the guest program uses the ports).
    bool has_planes() const { return has_planes_; }
    uint8_t seq(uint8_t index) const { return window_.seq(index); }
    uint8_t gc(uint8_t index) const { return window_.gc(index); }
    uint8_t attr(uint8_t index) const { return index < ATTR_REGISTER_COUNT ? attr_[index] : 0; }
    void set_seq(uint8_t index, uint8_t value) { window_.set_seq(index, value); }
    void set_gc(uint8_t index, uint8_t value) { window_.set_gc(index, value); }
    void set_attr(uint8_t index, uint8_t value);
    std::array<uint8_t, 3> dac(uint8_t index) const { return dac_[index]; }
    void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
    uint8_t misc_output() const { return misc_; }
    void set_misc_output(uint8_t value) { misc_ = value; }
    bool io_colour() const { return (misc_ & MISC_IO_COLOUR) != 0; }
    // Reading input status 1 puts the attribute controller back to its index state.
    void reset_attribute_flip_flop() { attr_flip_flop_ = false; }
    // Power-on palette: attribute registers and, on a VGA, the DAC.
    void load_default_palette();

    Crtc& crtc() { return crtc_; }
    const Crtc& crtc() const { return crtc_; }
    const Display& display() const { return display_; }
    void set_display(const Display& display);

private:
    void install_ports();
    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    void update_palette();
    void render_planar(uint32_t* xrgb, int first, int end) const;
    void render_text(uint32_t* xrgb, int first, int end) const;
    void text_colours(uint8_t attribute, uint8_t& fg, uint8_t& bg, bool& underline) const;
    const uint8_t* text_memory() const;
    bool text_cursor(int& cell, int& first_line, int& last_line) const;

    Machine& machine_;
    bool has_planes_;
    bool is_vga_;
    VgaWindow window_;

    uint8_t misc_ = 0x67;
    uint8_t attr_index_ = 0;
    bool attr_flip_flop_ = false;
    std::array<uint8_t, ATTR_REGISTER_COUNT> attr_{};
    uint8_t dac_mask_ = 0xFF;
    uint8_t dac_read_index_ = 0;
    uint8_t dac_write_index_ = 0;
    uint8_t dac_component_ = 0;
    bool dac_reading_ = false;
    std::array<uint8_t, 3> dac_latch_{};
    std::array<std::array<uint8_t, 3>, 256> dac_{};
    PixelPalette palette_;

    Crtc crtc_;
    Display display_;

    // Change tracking: planar writes mark their memory line in the window;
    // text modes compare against a shadow of the cells and the cursor.
    bool all_changed_ = true;
    uint16_t shown_start_ = 0;
    std::vector<uint16_t> text_shadow_;
    struct CursorShadow {
        bool shown = false;
        int cell = 0, first = 0, last = 0;
        bool operator==(const CursorShadow&) const = default;
    } cursor_shadow_;
};

} // namespace pc
