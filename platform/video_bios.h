// The video BIOS (interrupt 0x10) of the configured adapter: mode set and
// query, cursor, scrolling, character and pixel output, teletype, palette,
// fonts and the identification answers; also the CRT controller and input
// status ports, which exist or not according to the adapter.
#pragma once

#include <cstdint>

#include "platform/config.h"
#include "platform/regs.h"
#include "platform/vga.h"

namespace pc {

class Machine;

// The tallest character cell of an EGA or VGA, in scan lines.
inline constexpr int MAX_CHAR_HEIGHT = 32;

// The modes this BIOS can set.
struct VideoMode {
    uint8_t number = 0;
    DisplayKind kind = DisplayKind::COLOUR_TEXT;
    int columns = 0;
    int rows = 0;
    int width = 0;             // the picture, in pixels
    int height = 0;
    uint32_t buffer = 0;       // linear address of video memory
    uint16_t page_size = 0;    // bytes per display page
    int char_height = 0;       // the mode's font
};

class VideoBios {
public:
    explicit VideoBios(Machine& machine);
    ~VideoBios();
    VideoBios(const VideoBios&) = delete;
    VideoBios& operator=(const VideoBios&) = delete;

    // The text cursor for hosts: the active page's position and whether the
    // shape shows it (never in graphics modes).
    bool cursor_visible() const;
    int cursor_column() const;
    int cursor_row() const;

    // The mode's entry, when this adapter can set it.
    const VideoMode* find_mode(uint8_t number) const;

private:
    void service(Regs& r);
    void install_ports();
    // The CRT controller's index and data ports and input status 1; an EGA
    // or VGA answers only at the pair its I/O select bit chooses.
    bool answers_at(uint16_t port) const;
    uint8_t crtc_port_in(uint16_t port);
    void crtc_port_out(uint16_t port, uint8_t value);

    // Modes and fonts (video_bios_modes.cpp).
    void set_mode(uint8_t request);
    void program_registers(const VideoMode& mode);
    void load_text_font(int char_height);
    void load_graphics_font(int char_height, uint8_t rows_code, uint8_t rows);
    void font_service(Regs& r);
    void font_information(Regs& r) const;
    void alternate_select(Regs& r);
    void palette_service(Regs& r);
    void display_combination(Regs& r) const;

    // Text and pixels (video_bios_text.cpp).
    void set_cursor_shape(uint16_t shape);
    void set_cursor_position(uint8_t page, uint8_t row, uint8_t column);
    void update_crtc_cursor();
    void select_page(uint8_t page);
    void scroll(const Regs& r, bool up);
    void scroll_page(uint8_t page, const Regs& r, bool up);
    void scroll_text(uint8_t page, int top, int left, int bottom, int right, int lines, bool up, uint8_t attribute);
    void scroll_planar(uint8_t page, int top, int left, int bottom, int right, int lines, bool up, uint8_t colour);
    void read_char(Regs& r) const;
    void write_chars(uint8_t page, uint8_t ch, uint8_t attribute, uint16_t count, bool with_attribute);
    void draw_glyph(uint8_t page, int column, int row, uint8_t ch, uint8_t colour);
    void write_pixel(uint16_t x, uint16_t y, uint8_t colour);
    uint8_t read_pixel(uint16_t x, uint16_t y) const;
    void teletype(uint8_t ch, uint8_t colour);
    void put_char(uint8_t page, uint8_t ch, uint8_t attribute, bool with_attribute);
    void write_string(Regs& r);

    // The state a BIOS keeps in its data area.
    uint8_t mode_number() const;
    int columns() const;
    int rows() const;
    int char_height() const;
    uint8_t active_page() const;
    uint32_t page_base(uint8_t page) const;
    uint16_t cursor_of(uint8_t page) const;
    bool planar() const;

    Machine& machine_;
    Vga& vga_;
    AdapterKind adapter_;
    bool ega_class_;   // an EGA or VGA with its extended BIOS
};

} // namespace pc
