#include "platform/interrupts.h"
#include "platform/video_bios.h"

#include "platform/bios_data.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/rom_fonts.h"

namespace pc {

namespace {
constexpr uint8_t EGA_INFO_POWER_ON = 0x60;     // 256 KiB, active, colour, cursor emulation on
constexpr uint8_t EGA_SWITCHES_POWER_ON = 0xF9; // feature bits high, switches 1001: enhanced colour display
constexpr uint8_t VGA_CONTROL_POWER_ON = 0x11;  // 400 scan lines in text modes
}

VideoBios::VideoBios(Machine& machine)
    : machine_(machine), vga_(machine.vga()), adapter_(machine.config().adapter),
      ega_class_(adapter_ == AdapterKind::VGA || adapter_ == AdapterKind::EGA)
{
    install_rom_fonts();
    machine_.set_vector(INT_VIDEO, machine_.register_handler("video_bios.int10", [this](Regs& r) { service(r); }));
    machine_.set_vector(INT_GRAPHICS_CHARS_HIGH, FarPtr{ROM_FONT_8X8_UPPER_OFFSET, ROM_SEGMENT});
    machine_.set_vector(INT_GRAPHICS_FONT, FarPtr{ROM_FONT_8X8_OFFSET, ROM_SEGMENT});
    if (ega_class_) {
        poke8(BDA_EGA_INFO, EGA_INFO_POWER_ON);
        poke8(BDA_EGA_SWITCHES, EGA_SWITCHES_POWER_ON);
    }
    if (adapter_ == AdapterKind::VGA)
        poke8(BDA_VGA_CONTROL, VGA_CONTROL_POWER_ON);
    install_ports();
    bool mono = adapter_ == AdapterKind::MDA || adapter_ == AdapterKind::HERCULES;
    set_mode(mono ? 0x07 : 0x03);
}

VideoBios::~VideoBios() = default;

// A card answers at the CRTC and status ports of its kind; an EGA or VGA
// moves them between 0x3Bx and 0x3Dx with the I/O select bit of its
// miscellaneous output register, which the mode set programs.
void VideoBios::install_ports()
{
    bool mono_ports = adapter_ != AdapterKind::CGA;
    bool colour_ports = adapter_ != AdapterKind::MDA && adapter_ != AdapterKind::HERCULES;
    auto install = [&](uint16_t crtc, uint16_t status) {
        machine_.set_port_handler<&VideoBios::crtc_port_in, &VideoBios::crtc_port_out>(crtc, this);
        machine_.set_port_handler<&VideoBios::crtc_port_in, &VideoBios::crtc_port_out>(
            static_cast<uint16_t>(crtc + 1), this);
        machine_.set_port_handler<&VideoBios::crtc_port_in, nullptr>(status, this);
    };
    if (mono_ports)
        install(CRTC_PORT_MONO, STATUS_PORT_MONO);
    if (colour_ports)
        install(CRTC_PORT_COLOUR, STATUS_PORT_COLOUR);
}

bool VideoBios::answers_at(uint16_t port) const
{
    bool colour = (port & 0xFFF0) == (CRTC_PORT_COLOUR & 0xFFF0);
    return !ega_class_ || vga_.io_colour() == colour;
}

uint8_t VideoBios::crtc_port_in(uint16_t port)
{
    if (!answers_at(port))
        return 0xFF;
    Crtc& c = vga_.crtc();
    switch (port & 0x0F) {
    case CRTC_PORT_COLOUR & 0x0F: // index
        return c.read_index();
    case (CRTC_PORT_COLOUR + 1) & 0x0F: // data
        return c.read_data();
    default: // input status 1
        vga_.reset_attribute_flip_flop();
        return c.read_status();
    }
}

void VideoBios::crtc_port_out(uint16_t port, uint8_t value)
{
    if (!answers_at(port))
        return;
    if ((port & 0x0F) == (CRTC_PORT_COLOUR & 0x0F))
        vga_.crtc().write_index(value);
    else
        vga_.crtc().write_data(value);
}

void VideoBios::service(Regs& r)
{
    switch (r.ah()) {
    case 0x00: // set mode
        set_mode(r.al());
        break;
    case 0x01: // set cursor shape
        set_cursor_shape(r.cx);
        break;
    case 0x02: // set cursor position
        set_cursor_position(r.bh(), r.dh(), r.dl());
        break;
    case 0x03: // read cursor position and shape
        r.dx = cursor_of(r.bh() & 7);
        r.cx = peek16(BDA_CURSOR_SHAPE);
        break;
    case 0x05: // select active page
        select_page(r.al());
        break;
    case 0x06: // scroll up
    case 0x07: // scroll down
        scroll(r, r.ah() == 0x06);
        break;
    case 0x08: // read character and attribute at the cursor
        read_char(r);
        break;
    case 0x09: // write character and attribute at the cursor
    case 0x0A: // write character at the cursor
        write_chars(r.bh() & 7, r.al(), r.bl(), r.cx, r.ah() == 0x09);
        break;
    case 0x0C: // write pixel
        write_pixel(r.cx, r.dx, r.al());
        break;
    case 0x0D: // read pixel
        r.set_al(read_pixel(r.cx, r.dx));
        break;
    case 0x0E: // teletype output
        teletype(r.al(), r.bl());
        break;
    case 0x0F: // current mode, columns, active page
        r.set_al(static_cast<uint8_t>(mode_number() | (ega_class_ ? peek8(BDA_EGA_INFO) & EGA_INFO_NO_CLEAR : 0)));
        r.set_ah(static_cast<uint8_t>(columns()));
        r.set_bh(active_page());
        break;
    case 0x10: // palette registers and DAC
        if (ega_class_)
            palette_service(r);
        break;
    case 0x11: // character generator
        if (ega_class_)
            font_service(r);
        break;
    case 0x12: // alternate select: EGA information and friends
        if (ega_class_)
            alternate_select(r);
        break;
    case 0x13: // write string
        write_string(r);
        break;
    case 0x1A: // display combination
        display_combination(r);
        break;
    default:
        break;
    }
}

uint8_t VideoBios::mode_number() const
{
    return peek8(BDA_VIDEO_MODE);
}

int VideoBios::columns() const
{
    int cols = peek16(BDA_VIDEO_COLUMNS);
    return cols > 0 ? cols : 80;
}

// Before the EGA the BIOS kept no row count: every text screen had 25.
int VideoBios::rows() const
{
    return ega_class_ ? peek8(BDA_VIDEO_ROWS) + 1 : 25;
}

// A height no character cell can have (the data area is the program's to
// scribble on) gives way to the mode's own, so no loop runs wild on it.
int VideoBios::char_height() const
{
    int height = ega_class_ ? peek16(BDA_CHAR_HEIGHT) : 0;
    return height > 0 && height <= MAX_CHAR_HEIGHT ? height : vga_.display().char_height;
}

uint8_t VideoBios::active_page() const
{
    return peek8(BDA_ACTIVE_PAGE) & 7;
}

uint32_t VideoBios::page_base(uint8_t page) const
{
    const VideoMode* mode = find_mode(mode_number());
    uint32_t buffer = mode ? mode->buffer : TEXT_BUFFER_COLOUR;
    return buffer + uint32_t(page & 7) * peek16(BDA_VIDEO_PAGE_SIZE);
}

uint16_t VideoBios::cursor_of(uint8_t page) const
{
    return peek16(BDA_CURSOR_POSITIONS + 2u * (page & 7));
}

bool VideoBios::planar() const
{
    return vga_.display().kind == DisplayKind::PLANAR;
}

bool VideoBios::cursor_visible() const
{
    if (planar())
        return false;
    uint16_t shape = peek16(BDA_CURSOR_SHAPE);
    uint8_t start = static_cast<uint8_t>(shape >> 8), end = static_cast<uint8_t>(shape);
    return (start & CRTC_CURSOR_OFF) == 0 && (start & 0x1F) <= (end & 0x1F);
}

int VideoBios::cursor_column() const
{
    return cursor_of(active_page()) & 0xFF;
}

int VideoBios::cursor_row() const
{
    return cursor_of(active_page()) >> 8;
}

} // namespace pc
