// Mode set, fonts, palette and the identification services of the video BIOS.
#include <algorithm>
#include <array>

#include "platform/bios_data.h"
#include "platform/caller_memory.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/rom_fonts.h"
#include "platform/video_bios.h"

namespace pc {

namespace {
constexpr uint8_t MEMORY_CODE_256K = 3;
constexpr uint8_t DISPLAY_CODE_VGA_COLOUR = 0x08;
constexpr uint8_t FUNCTION_SUPPORTED = 0x1A;
constexpr uint8_t ALTERNATE_SUPPORTED = 0x12;

constexpr std::array<VideoMode, 5> MODES{{
    {0x02, DisplayKind::COLOUR_TEXT, 80, 25, 640, 400, TEXT_BUFFER_COLOUR, 0x1000, 16},
    {0x03, DisplayKind::COLOUR_TEXT, 80, 25, 640, 400, TEXT_BUFFER_COLOUR, 0x1000, 16},
    {0x07, DisplayKind::MONO_TEXT, 80, 25, 640, 400, TEXT_BUFFER_MONO, 0x1000, 16},
    {0x10, DisplayKind::PLANAR, 80, 25, 640, 350, VGA_WINDOW_BEGIN, 0x8000, 14},
    {0x12, DisplayKind::PLANAR, 80, 30, 640, 480, VGA_WINDOW_BEGIN, 0xA000, 16},
}};

bool adapter_has_mode(AdapterKind adapter, uint8_t mode)
{
    switch (adapter) {
    case AdapterKind::VGA:
        return true;
    case AdapterKind::EGA:
        return mode != 0x12;
    case AdapterKind::CGA:
        return mode == 0x02 || mode == 0x03;
    default:
        return mode == 0x07;
    }
}

FarPtr rom_font_pointer(int height)
{
    return FarPtr{rom_font(height).rom_offset, ROM_SEGMENT};
}
}

const VideoMode* VideoBios::find_mode(uint8_t number) const
{
    for (const VideoMode& mode : MODES)
        if (mode.number == number)
            return adapter_has_mode(adapter_, number) ? &mode : nullptr;
    return nullptr;
}

// A mode this adapter cannot show is refused as a BIOS refuses it: nothing
// changes. Bit 7 of the request keeps video memory as it is.
void VideoBios::set_mode(uint8_t request)
{
    const VideoMode* found = find_mode(request & 0x7F);
    if (!found)
        return;
    const VideoMode& mode = *found;
    bool keep_memory = (request & 0x80) != 0;
    bool mono = mode.kind == DisplayKind::MONO_TEXT;

    program_registers(mode);
    Display display;
    display.kind = mode.kind;
    display.columns = mode.columns;
    display.rows = mode.rows;
    display.char_height = mode.char_height;
    display.width = mode.width;
    display.height = mode.height;
    display.text_base = mode.buffer;
    vga_.set_display(display);

    if (!keep_memory) {
        if (mode.kind == DisplayKind::PLANAR) {
            vga_.clear_planes();
        } else {
            for (uint32_t at = 0; at < TEXT_BUFFER_SIZE; at += 2)
                poke16(mode.buffer + at, 0x0720);
        }
    }

    poke8(BDA_VIDEO_MODE, mode.number);
    poke16(BDA_VIDEO_COLUMNS, static_cast<uint16_t>(mode.columns));
    poke16(BDA_VIDEO_PAGE_SIZE, mode.page_size);
    poke16(BDA_PAGE_START, 0);
    for (uint32_t page = 0; page < 8; ++page)
        poke16(BDA_CURSOR_POSITIONS + 2 * page, 0);
    poke16(BDA_CURSOR_SHAPE, mono ? 0x0B0C : 0x0607);
    poke8(BDA_ACTIVE_PAGE, 0);
    poke16(BDA_CRTC_PORT, mono ? CRTC_PORT_MONO : CRTC_PORT_COLOUR);
    poke8(BDA_MODE_SELECT, mode.number == 0x02 ? 0x2D : 0x29);
    poke8(BDA_CGA_PALETTE, 0x30);
    if (ega_class_) {
        poke8(BDA_VIDEO_ROWS, static_cast<uint8_t>(mode.rows - 1));
        poke16(BDA_CHAR_HEIGHT, static_cast<uint16_t>(mode.char_height));
        uint8_t info = peek8(BDA_EGA_INFO) & EGA_INFO_KEPT;
        info |= EGA_INFO_MEMORY_256K | (keep_memory ? EGA_INFO_NO_CLEAR : 0) | (mono ? EGA_INFO_MONO : 0);
        poke8(BDA_EGA_INFO, info);
    }
    // Graphics modes get their own font for character output; text modes
    // leave the 8 x 8 font there, as for the colour graphics modes.
    int font = mode.kind == DisplayKind::PLANAR ? mode.char_height : 8;
    machine_.set_vector(INT_GRAPHICS_FONT, rom_font_pointer(font));
    update_crtc_cursor();
}

// The registers a mode set loads, as the BIOS's parameter tables hold them.
void VideoBios::program_registers(const VideoMode& mode)
{
    bool graphics = mode.kind == DisplayKind::PLANAR;
    bool mono = mode.kind == DisplayKind::MONO_TEXT;
    Crtc& crtc = vga_.crtc();
    crtc.set_reg(CRTC_MAX_SCAN_LINE, static_cast<uint8_t>(mode.char_height - 1));
    crtc.set_reg(CRTC_START_HIGH, 0);
    crtc.set_reg(CRTC_START_LOW, 0);
    crtc.set_reg(CRTC_CURSOR_HIGH, 0);
    crtc.set_reg(CRTC_CURSOR_LOW, 0);
    if (!ega_class_)
        return;
    vga_.set_misc_output(mono ? 0x66 : 0x67);
    vga_.set_seq(SEQ_MAP_MASK, graphics ? 0x0F : 0x03);
    vga_.set_seq(SEQ_MEMORY_MODE, graphics ? 0x06 : 0x02);
    const std::array<uint8_t, GC_REGISTER_COUNT> gc_text{0, 0, 0, 0, 0, 0x10, uint8_t(mono ? 0x0A : 0x0E), 0x00, 0xFF};
    const std::array<uint8_t, GC_REGISTER_COUNT> gc_graphics{0, 0, 0, 0, 0, 0x00, 0x05, 0x0F, 0xFF};
    const auto& gc = graphics ? gc_graphics : gc_text;
    for (uint8_t i = 0; i < GC_REGISTER_COUNT; ++i)
        vga_.set_gc(i, gc[i]);
    vga_.load_default_palette();
    vga_.set_attr(ATTR_MODE_CONTROL, graphics ? 0x01 : mono ? 0x0E : 0x0C);
    vga_.reset_attribute_flip_flop();
}

// Text-mode font loads (0x1111, 0x1112, 0x1114): the character height
// changes and the row count follows from the scan lines: 400 on a VGA, 350
// on an EGA; the 8 x 16 font keeps 25 rows.
void VideoBios::load_text_font(int height)
{
    if (planar())
        return;
    Display display = vga_.display();
    int lines = adapter_ == AdapterKind::VGA ? 400 : 350;
    if (height == 16) {
        display.rows = 25;
        display.height = 400;
    } else {
        display.rows = lines / height;
        display.height = lines;
    }
    display.char_height = height;
    vga_.set_display(display);
    vga_.crtc().set_reg(CRTC_MAX_SCAN_LINE, static_cast<uint8_t>(height - 1));
    poke8(BDA_VIDEO_ROWS, static_cast<uint8_t>(display.rows - 1));
    poke16(BDA_CHAR_HEIGHT, static_cast<uint16_t>(height));
    poke16(BDA_VIDEO_PAGE_SIZE, static_cast<uint16_t>(display.rows * display.columns * 2));
    update_crtc_cursor();
}

// Graphics-mode font loads (0x1122-0x1124): vector 0x43 and the row count
// for character output. BL = 0 takes DL rows, 1 14, 2 25, 3 43.
void VideoBios::load_graphics_font(int height, uint8_t rows_code, uint8_t rows)
{
    if (!planar())
        return;
    machine_.set_vector(INT_GRAPHICS_FONT, rom_font_pointer(height));
    static constexpr uint8_t ROWS_BY_CODE[] = {0, 14, 25, 43};
    int count = rows_code == 0 ? rows : rows_code < 4 ? ROWS_BY_CODE[rows_code] : vga_.display().height / height;
    poke8(BDA_VIDEO_ROWS, static_cast<uint8_t>(std::max(count, 1) - 1));
    poke16(BDA_CHAR_HEIGHT, static_cast<uint16_t>(height));
}

void VideoBios::font_service(Regs& r)
{
    switch (r.al()) {
    case 0x01: // load the 8 x 14 font
    case 0x11:
        load_text_font(14);
        break;
    case 0x02: // load the 8 x 8 font: 43 or 50 rows
    case 0x12:
        load_text_font(8);
        break;
    case 0x04: // load the 8 x 16 font
    case 0x14:
        load_text_font(16);
        break;
    case 0x22: // graphics font 8 x 14
        load_graphics_font(14, r.bl(), r.dl());
        break;
    case 0x23: // graphics font 8 x 8
        load_graphics_font(8, r.bl(), r.dl());
        break;
    case 0x24: // graphics font 8 x 16
        load_graphics_font(16, r.bl(), r.dl());
        break;
    case 0x30: // font information
        font_information(r);
        break;
    default:
        break;
    }
}

// ES:BP = the font that BH names; CX = bytes per character of the font on
// screen, DL = rows - 1.
void VideoBios::font_information(Regs& r) const
{
    FarPtr font;
    switch (r.bh()) {
    case 0x00:
        font = machine_.vector(INT_GRAPHICS_CHARS_HIGH);
        break;
    case 0x01:
        font = machine_.vector(INT_GRAPHICS_FONT);
        break;
    case 0x02:
        font = rom_font_pointer(14);
        break;
    case 0x03:
        font = rom_font_pointer(8);
        break;
    case 0x04:
        font = FarPtr{ROM_FONT_8X8_UPPER_OFFSET, ROM_SEGMENT};
        break;
    case 0x06:
        font = rom_font_pointer(16);
        break;
    case 0x05: // alternate 9-dot glyphs: this BIOS has none
    case 0x07:
        font = FarPtr{ROM_FONT_EMPTY_TABLE_OFFSET, ROM_SEGMENT};
        break;
    default:
        return;
    }
    r.es = font.seg;
    r.bp = font.off;
    r.cx = static_cast<uint16_t>(char_height());
    r.set_dl(peek8(BDA_VIDEO_ROWS));
}

void VideoBios::alternate_select(Regs& r)
{
    switch (r.bl()) {
    case 0x10: { // EGA information
        uint8_t switches = peek8(BDA_EGA_SWITCHES);
        r.set_bh(vga_.io_colour() ? 0 : 1);
        r.set_bl(MEMORY_CODE_256K);
        r.set_ch(static_cast<uint8_t>(switches >> 4));
        r.set_cl(switches & 0x0F);
        break;
    }
    case 0x20: // alternate print screen: the routine is built in, nothing to switch
        break;
    case 0x34: // cursor emulation on (AL = 0) or off (AL = 1)
        if (adapter_ != AdapterKind::VGA || r.al() > 1)
            break;
        poke8(BDA_EGA_INFO, static_cast<uint8_t>((peek8(BDA_EGA_INFO) & ~EGA_INFO_CURSOR_EMULATION_OFF) | r.al()));
        r.set_al(ALTERNATE_SUPPORTED);
        break;
    default:
        break;
    }
}

void VideoBios::display_combination(Regs& r) const
{
    if (adapter_ != AdapterKind::VGA)
        return;
    if (r.al() == 0x00) { // read: one VGA with a colour display, no second display
        r.set_al(FUNCTION_SUPPORTED);
        r.set_bl(DISPLAY_CODE_VGA_COLOUR);
        r.set_bh(0);
    } else if (r.al() == 0x01) { // write: accepted, there is nothing else to be
        r.set_al(FUNCTION_SUPPORTED);
    }
}

void VideoBios::palette_service(Regs& r)
{
    bool vga = adapter_ == AdapterKind::VGA;
    switch (r.al()) {
    case 0x00: // one palette register
        if (r.bl() < 16)
            vga_.set_attr(r.bl(), r.bh());
        break;
    case 0x01: // overscan colour
        vga_.set_attr(ATTR_OVERSCAN, r.bh());
        break;
    case 0x02: { // all sixteen and the overscan from ES:DX
        // A short host table sets what it holds and no more.
        std::array<uint8_t, 17> table{};
        size_t got = copy_from_caller(r, r.es, r.dx, table.data(), table.size());
        for (uint8_t i = 0; i < 16 && i < got; ++i)
            vga_.set_attr(i, table[i]);
        if (got == table.size())
            vga_.set_attr(ATTR_OVERSCAN, table[16]);
        break;
    }
    case 0x03: { // BL = 0: bright backgrounds, 1: blinking
        if (r.bl() > 1)
            break;
        uint8_t control = vga_.attr(ATTR_MODE_CONTROL);
        control = static_cast<uint8_t>(r.bl() ? control | ATTR_MODE_BLINK : control & ~ATTR_MODE_BLINK);
        vga_.set_attr(ATTR_MODE_CONTROL, control);
        uint8_t select = peek8(BDA_MODE_SELECT);
        poke8(BDA_MODE_SELECT, static_cast<uint8_t>(r.bl() ? select | 0x20 : select & ~0x20));
        break;
    }
    case 0x07: // read one palette register
        if (vga && r.bl() < ATTR_REGISTER_COUNT)
            r.set_bh(vga_.attr(r.bl()));
        break;
    case 0x08: // read the overscan colour
        if (vga)
            r.set_bh(vga_.attr(ATTR_OVERSCAN));
        break;
    case 0x09: { // read all sixteen and the overscan into ES:DX
        if (!vga)
            break;
        std::array<uint8_t, 17> table{};
        for (uint8_t i = 0; i < 16; ++i)
            table[i] = vga_.attr(i);
        table[16] = vga_.attr(ATTR_OVERSCAN);
        copy_to_caller(r, r.es, r.dx, table.data(), table.size());
        break;
    }
    case 0x10: // one DAC register: DH red, CH green, CL blue
        if (vga)
            vga_.set_dac(r.bl(), r.dh(), r.ch(), r.cl());
        break;
    case 0x12: { // a block of DAC registers from ES:DX
        if (!vga)
            break;
        size_t count = std::min<size_t>(r.cx, 256u - (r.bx & 0xFF));
        std::vector<uint8_t> table(count * 3);
        count = copy_from_caller(r, r.es, r.dx, table.data(), table.size()) / 3;
        for (size_t i = 0; i < count; ++i)
            vga_.set_dac(static_cast<uint8_t>(r.bx + i), table[i * 3], table[i * 3 + 1], table[i * 3 + 2]);
        break;
    }
    case 0x15: { // read one DAC register
        if (!vga)
            break;
        auto rgb = vga_.dac(r.bl());
        r.set_dh(rgb[0]);
        r.set_ch(rgb[1]);
        r.set_cl(rgb[2]);
        break;
    }
    case 0x17: { // read a block of DAC registers into ES:DX
        if (!vga)
            break;
        size_t count = std::min<size_t>(r.cx, 256u - (r.bx & 0xFF));
        std::vector<uint8_t> table(count * 3);
        for (size_t i = 0; i < count; ++i) {
            auto rgb = vga_.dac(static_cast<uint8_t>(r.bx + i));
            std::copy(rgb.begin(), rgb.end(), table.begin() + static_cast<std::ptrdiff_t>(i * 3));
        }
        copy_to_caller(r, r.es, r.dx, table.data(), table.size());
        break;
    }
    default:
        break;
    }
}

} // namespace pc
