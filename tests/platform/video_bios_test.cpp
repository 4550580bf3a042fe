// The video BIOS and the CRTC/status ports of every adapter kind, through
// interrupt 0x10 and the ports as a program reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios_data.h"
#include "platform/pc.h"
#include "platform/rom_fonts.h"
#include "platform/vga.h"
#include "platform/video_bios.h"

namespace {

using pc::AdapterKind;

// Gives the tests a machine that differs by adapter alone: the clock is virtual and there is no
// mouse. The port, memory and interrupt helpers below take no machine argument, so a pc::Machine
// built from this must be alive before any of them is called.
pc::MachineConfig config_for(AdapterKind adapter)
{
    pc::MachineConfig c;
    c.adapter = adapter;
    c.clock = pc::ClockKind::VIRTUAL;
    c.mouse_present = false;
    return c;
}

// Issues interrupt 0x10 with the four general registers and hands back the registers as the BIOS
// left them. AH picks the service and AL its argument, so video(0x0003) sets mode 3 and
// video(0x0F00).al() reads the current mode. Services that need a host buffer can't go through
// here and call int86 themselves.
pc::Regs video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x10, r);
    return r;
}

const char* name_of(AdapterKind a)
{
    switch (a) {
    case AdapterKind::VGA:
        return "VGA";
    case AdapterKind::EGA:
        return "EGA";
    case AdapterKind::CGA:
        return "CGA";
    case AdapterKind::MDA:
        return "MDA";
    default:
        return "Hercules";
    }
}

// The graphics driver's probe: a CRTC exists where register 0x0F keeps 0x66.
bool probe_crtc(uint16_t port)
{
    // The port selects a register and the port after it holds that register's data, so the index
    // has to be written first.
    pc::out8(port, 0x0F);
    // Register 0x0F is the low byte of the cursor location. Its old value is put back at the end,
    // or a successful probe would move the cursor.
    uint8_t kept = pc::in8(static_cast<uint16_t>(port + 1));
    pc::out8(static_cast<uint16_t>(port + 1), 0x66);
    bool found = pc::in8(static_cast<uint16_t>(port + 1)) == 0x66;
    pc::out8(static_cast<uint16_t>(port + 1), kept);
    return found;
}

// Watches bit 7 of the monochrome status port and stops at the first sample that differs from the
// first read. A false answer means that the bit held still for all the samples; this is what tells
// an MDA from a Hercules card in the table below.
bool vsync_bit_moves(int samples)
{
    uint8_t first = pc::in8(0x3BA) & 0x80;
    for (int i = 0; i < samples; ++i)
        if ((pc::in8(0x3BA) & 0x80) != first)
            return true;
    return false;
}

TEST(VideoBiosAdapters, IdentificationAnswersPerAdapter)
{
    struct {
        AdapterKind adapter;
        bool combination;  // 0x1A00 answers
        bool ega_info;     // 0x12/0x10 changes BL
        bool mono_crtc, colour_crtc, vsync_moves;
        uint8_t startup_mode;
    } cases[] = {
        {AdapterKind::VGA, true, true, false, true, false, 0x03},
        {AdapterKind::EGA, false, true, false, true, false, 0x03},
        {AdapterKind::CGA, false, false, false, true, false, 0x03},
        {AdapterKind::MDA, false, false, true, false, false, 0x07},
        {AdapterKind::HERCULES, false, false, true, false, true, 0x07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name_of(c.adapter));
        // Each adapter gets its own machine, gone at the end of the pass, so no mode or register
        // carries over to the next case.
        pc::Machine machine(config_for(c.adapter));
        pc::Regs dcc = video(0x1A00);
        EXPECT_EQ(dcc.al() == 0x1A, c.combination);
        if (c.combination) {
            EXPECT_EQ(dcc.bl(), 0x08) << "VGA with a colour display";
        }
        // BL goes in as 0x10. A BIOS without this service leaves it alone, so a changed BL is the
        // sign of an EGA or VGA.
        pc::Regs info = video(0x1200, 0x0010);
        EXPECT_EQ(info.bl() != 0x10, c.ega_info);
        if (c.ega_info) {
            EXPECT_EQ(info.bh(), 0) << "colour";
            // The shift drops bit 0 of the switch settings, so a CL of 8 or 9 gives 4 alike.
            EXPECT_EQ((info.cl() >> 1) & 7, 4) << "switches: enhanced colour display";
        }
        EXPECT_EQ(probe_crtc(0x3B4), c.mono_crtc);
        EXPECT_EQ(probe_crtc(0x3D4), c.colour_crtc);
        // The status port at 0x3BA goes with the monochrome CRTC, so the colour adapters are not
        // asked about it.
        if (c.mono_crtc) {
            EXPECT_EQ(vsync_bit_moves(1000), c.vsync_moves);
        }
        // No mode has been set yet, so this is the mode the machine started in.
        EXPECT_EQ(video(0x0F00).al(), c.startup_mode);
    }
}

TEST(VideoBiosAdapters, ModesEachAdapterAcceptsOrRefuses)
{
    struct {
        AdapterKind adapter;
        std::vector<uint8_t> accepted, refused;
    } cases[] = {
        {AdapterKind::VGA, {0x02, 0x03, 0x07, 0x10, 0x12}, {0x04, 0x0D, 0x11, 0x13, 0x6A}},
        {AdapterKind::EGA, {0x02, 0x03, 0x07, 0x10}, {0x12, 0x13}},
        {AdapterKind::CGA, {0x02, 0x03}, {0x07, 0x10, 0x12}},
        {AdapterKind::MDA, {0x07}, {0x03, 0x10, 0x12}},
        {AdapterKind::HERCULES, {0x07}, {0x02, 0x10, 0x12}},
    };
    for (const auto& c : cases) {
        pc::Machine machine(config_for(c.adapter));
        for (uint8_t mode : c.accepted) {
            // The mode is a byte, so AH is 0 and the call is the mode set service.
            video(mode);
            EXPECT_EQ(video(0x0F00).al(), mode) << name_of(c.adapter) << " mode " << int(mode);
        }
        for (uint8_t mode : c.refused) {
            // The accepted modes ran first on the same machine, so a refusal has to leave the last
            // of them standing. On the VGA that is 0x12, and asking for 0x13 must still report
            // 0x12.
            uint8_t before = video(0x0F00).al();
            video(mode);
            EXPECT_EQ(video(0x0F00).al(), before) << name_of(c.adapter) << " refuses mode " << int(mode);
        }
    }
}

TEST(VideoBiosAdapters, VgaMovesItsCrtcWithTheMonochromeMode)
{
    pc::Machine machine(config_for(AdapterKind::VGA));
    // Mode 7 takes the CRTC from 0x3D4 to 0x3B4. Both ports are probed, since the old one must
    // stop answering as well, and the data area has to name the new one.
    video(0x0007);
    EXPECT_TRUE(probe_crtc(0x3B4));
    EXPECT_FALSE(probe_crtc(0x3D4));
    EXPECT_EQ(pc::peek16(pc::BDA_CRTC_PORT), 0x3B4);
    video(0x0003);
    EXPECT_TRUE(probe_crtc(0x3D4));
    EXPECT_FALSE(probe_crtc(0x3B4));
}

TEST(VideoBiosAdapters, RetraceBitsMoveSoPollingEnds)
{
    for (auto adapter : {AdapterKind::VGA, AdapterKind::CGA}) {
        pc::Machine machine(config_for(adapter));
        int retrace = 0, display_off = 0;
        // The loop does nothing but read the port, so the bits have to change between reads by
        // themselves. Counts strictly between 0 and 32 mean that each bit was seen both set and
        // clear, so a program waiting for either state gets out of its loop.
        for (int i = 0; i < 32; ++i) {
            uint8_t status = pc::in8(0x3DA);
            retrace += (status & 0x08) != 0;
            display_off += (status & 0x01) != 0;
        }
        EXPECT_GT(retrace, 0) << name_of(adapter);
        EXPECT_LT(retrace, 32);
        EXPECT_GT(display_off, 0);
        EXPECT_LT(display_off, 32);
    }
}

// Holds one machine, a VGA unless a derived fixture asks for another adapter. GoogleTest builds a
// new fixture for each test, so every test starts from the startup mode with a blank history.
class VideoBiosTest : public ::testing::Test {
protected:
    explicit VideoBiosTest(AdapterKind adapter = AdapterKind::VGA) : machine(config_for(adapter)) {}

    // Reads a text cell with the character in the low byte and the attribute in the high byte.
    // Rows are taken as 80 cells of two bytes: column 10 of row 3 is at offset (240 + 10) * 2 =
    // 500. The position is not checked.
    uint16_t cell(int col, int row, uint32_t base = pc::TEXT_BUFFER_COLOUR)
    {
        return pc::peek16(base + uint32_t(row * 80 + col) * 2);
    }
    void put(int col, int row, uint16_t value) { pc::poke16(pc::TEXT_BUFFER_COLOUR + uint32_t(row * 80 + col) * 2, value); }
    // Collects the characters alone; the attributes are dropped, so tests that care about colour
    // look at cell() too.
    std::string row_text(int row, int from = 0, int count = 80)
    {
        std::string s;
        for (int col = from; col < from + count; ++col)
            s += static_cast<char>(cell(col, row) & 0xFF);
        return s;
    }
    // Reads the register from the device itself and not through the ports, so the selected CRTC
    // index is left as it was.
    uint8_t crtc(uint8_t index) { return machine.vga().crtc().reg(index); }

    pc::Machine machine;
};

class EgaBiosTest : public VideoBiosTest {
protected:
    EgaBiosTest() : VideoBiosTest(AdapterKind::EGA) {}
};

TEST_F(VideoBiosTest, ModeSetFillsTheDataAreaAndTheFontVector)
{
    struct {
        uint8_t mode;
        uint16_t columns;
        uint8_t rows_minus_one;
        uint16_t char_height;
        uint16_t crtc_port;
        uint16_t cursor_shape;
        // The text modes expect 8 here although their cells are 16 lines high: the vector serves
        // graphics characters, and the text font is a separate matter.
        int font_height;   // of the font at vector 0x43
        // The rows times the character height: 25 * 16 = 400, 25 * 14 = 350 and 30 * 16 = 480.
        int frame_height;
    } cases[] = {
        {0x03, 80, 24, 16, 0x3D4, 0x0607, 8, 400},
        {0x02, 80, 24, 16, 0x3D4, 0x0607, 8, 400},
        {0x07, 80, 24, 16, 0x3B4, 0x0B0C, 8, 400},
        {0x10, 80, 24, 14, 0x3D4, 0x0607, 14, 350},
        {0x12, 80, 29, 16, 0x3D4, 0x0607, 16, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Row 3, column 5. Without this the cursor would already be at 0 and the check on its
        // position would prove nothing.
        video(0x0200, 0, 0, 0x0305);  // somewhere the mode set must forget
        video(c.mode);
        EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_MODE), c.mode);
        EXPECT_EQ(pc::peek16(pc::BDA_VIDEO_COLUMNS), c.columns);
        EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_ROWS), c.rows_minus_one);
        EXPECT_EQ(pc::peek16(pc::BDA_CHAR_HEIGHT), c.char_height);
        EXPECT_EQ(pc::peek16(pc::BDA_CRTC_PORT), c.crtc_port);
        EXPECT_EQ(pc::peek16(pc::BDA_CURSOR_SHAPE), c.cursor_shape);
        EXPECT_EQ(pc::peek16(pc::BDA_CURSOR_POSITIONS), 0);
        EXPECT_EQ(pc::peek8(pc::BDA_ACTIVE_PAGE), 0);
        EXPECT_EQ(pc::get_vector(0x43), (pc::FarPtr{pc::rom_font(c.font_height).rom_offset, pc::ROM_SEGMENT}));
        EXPECT_EQ(machine.vga().frame_width(), 640);
        EXPECT_EQ(machine.vga().frame_height(), c.frame_height);
        pc::Regs q = video(0x0F00);
        EXPECT_EQ(q.al(), c.mode);
        EXPECT_EQ(q.ah(), c.columns);
        EXPECT_EQ(q.bh(), 0);
    }
}

TEST_F(VideoBiosTest, ModeSetClearsUnlessBitSevenIsSet)
{
    put(10, 3, 0x1E41);
    video(0x0003);
    // A cleared text cell is a space (0x20) with the normal attribute 0x07, not a zero word.
    EXPECT_EQ(cell(10, 3), 0x0720);
    put(10, 3, 0x1E41);
    // Mode 3 with bit 7 set: the same mode, but the memory is kept.
    video(0x0083);
    EXPECT_EQ(cell(10, 3), 0x1E41);
    EXPECT_EQ(video(0x0F00).al(), 0x83) << "the mode query reports the kept memory";
    EXPECT_EQ(pc::peek8(pc::BDA_EGA_INFO) & 0x80, 0x80);

    video(0x0012);
    // One 32-bit word holds a byte for each of the four planes at an address, plane 0 lowest, so
    // plane 2 is bits 16 to 23.
    machine.vga().planes_for_bios()[500] = 0x005A0000;  // 0x5A in plane 2
    // Mode 0x12 with bit 7 set; the plain 0x12 after it has to clear the byte again.
    video(0x0092);
    EXPECT_EQ(machine.vga().plane_byte(2, 500), 0x5A);
    video(0x0012);
    EXPECT_EQ(machine.vga().plane_byte(2, 500), 0x00);
}

TEST_F(VideoBiosTest, FontInformationAnswersForEachFont)
{
    video(0x0012);
    struct {
        uint8_t bh;
        pc::FarPtr font;
    } cases[] = {
        {0, pc::FarPtr{pc::ROM_FONT_8X8_UPPER_OFFSET, pc::ROM_SEGMENT}},
        {1, pc::FarPtr{pc::ROM_FONT_8X16_OFFSET, pc::ROM_SEGMENT}},   // vector 0x43 in mode 0x12
        {2, pc::FarPtr{pc::ROM_FONT_8X14_OFFSET, pc::ROM_SEGMENT}},
        {3, pc::FarPtr{pc::ROM_FONT_8X8_OFFSET, pc::ROM_SEGMENT}},
        {6, pc::FarPtr{pc::ROM_FONT_8X16_OFFSET, pc::ROM_SEGMENT}},
    };
    for (const auto& c : cases) {
        // BH chooses the font whose address comes back in ES:BP. CX and DL describe the current
        // mode instead, so they stay at 16 lines and 30 rows less one even when an 8-line font is
        // asked for.
        pc::Regs r = video(0x1130, static_cast<uint16_t>(c.bh << 8));
        EXPECT_EQ((pc::FarPtr{r.bp, r.es}), c.font) << "BH = " << int(c.bh);
        EXPECT_EQ(r.cx, 16);
        EXPECT_EQ(r.dl(), 29);
    }
    // BH = 1 follows vector 0x43, so after this mode set the same question leads to the 8x14 font.
    video(0x0010);
    pc::Regs r = video(0x1130, 0x0100);
    EXPECT_EQ((pc::FarPtr{r.bp, r.es}), (pc::FarPtr{pc::ROM_FONT_8X14_OFFSET, pc::ROM_SEGMENT}));
    EXPECT_EQ(r.cx, 14);
    EXPECT_EQ(r.dl(), 24);
}

TEST(VideoBiosAdapters, FontInformationOnlyWithAnEgaOrVga)
{
    pc::Machine machine(config_for(AdapterKind::CGA));
    // CX and DX go in as zero, so zeros afterwards show that the service left them alone.
    pc::Regs r = video(0x1130, 0x0100);
    EXPECT_EQ(r.dl(), 0) << "the caller's zero stays: no row count before the EGA";
    EXPECT_EQ(r.cx, 0);
}

TEST_F(VideoBiosTest, EightByEightFontGivesFiftyRows)
{
    // Loads the 8-line font into text mode: 400 lines / 8 = 50 rows, kept in the data area as 49.
    video(0x1112);
    EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_ROWS), 49);
    EXPECT_EQ(pc::peek16(pc::BDA_CHAR_HEIGHT), 8);
    EXPECT_EQ(video(0x1130).dl(), 49);
    EXPECT_EQ(machine.vga().display().rows, 50);
    EXPECT_EQ(machine.vga().frame_height(), 400);
    // The 16-line font gives 400 / 16 = 25 rows again, kept as 24.
    video(0x1114);
    EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_ROWS), 24);
    // Back to 50 rows, so that the mode set has a font to replace.
    video(0x1112);
    video(0x0003);
    EXPECT_EQ(machine.vga().display().rows, 25) << "a mode set brings the mode's own font back";
}

TEST_F(EgaBiosTest, EightByEightFontGivesFortyThreeRows)
{
    video(0x1112);
    // The EGA's text screen has 350 lines: 350 / 8 is 43 whole rows, kept as 42, with 6 lines left
    // over.
    EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_ROWS), 42);
    EXPECT_EQ(machine.vga().frame_height(), 350);
    EXPECT_EQ(video(0x1A00).al(), 0x00) << "an EGA does not know the display combination";
}

TEST_F(VideoBiosTest, CursorPositionAndShape)
{
    video(0x0200, 0, 0, 0x0C22);  // row 12, column 34
    pc::Regs r = video(0x0300);
    EXPECT_EQ(r.dx, 0x0C22);
    EXPECT_EQ(r.cx, 0x0607);
    // The CRTC holds the location as a cell number in two registers, high byte first: 12 * 80 + 34
    // = 994 = 0x03E2, so 0x03 and 0xE2.
    uint16_t location = static_cast<uint16_t>(crtc(0x0E) << 8 | crtc(0x0F));
    EXPECT_EQ(location, 12 * 80 + 34);
    pc::VideoBios& bios = machine.video();
    EXPECT_TRUE(bios.cursor_visible());
    EXPECT_EQ(bios.cursor_column(), 34);
    EXPECT_EQ(bios.cursor_row(), 12);

    // Lines of the 8-line cell are moved to the bottom of the 16-line font.
    video(0x0100, 0, 0x0607);
    EXPECT_EQ(crtc(0x0A), 14);
    EXPECT_EQ(crtc(0x0B), 15);
    video(0x0100, 0, 0x0007);
    EXPECT_EQ(crtc(0x0A), 0);
    EXPECT_EQ(crtc(0x0B), 15);
    // Without cursor emulation the lines go to the CRTC as given.
    pc::poke8(pc::BDA_EGA_INFO, pc::peek8(pc::BDA_EGA_INFO) | 1);
    video(0x0100, 0, 0x0607);
    EXPECT_EQ(crtc(0x0A), 6);
    EXPECT_EQ(crtc(0x0B), 7);

    // Bit 5 of the start line in CH hides the cursor; the shape is still kept and read back as
    // given.
    video(0x0100, 0, 0x2000);
    EXPECT_FALSE(bios.cursor_visible());
    EXPECT_EQ(video(0x0300).cx, 0x2000);
    video(0x0100, 0, 0x0607);
    EXPECT_TRUE(bios.cursor_visible());
    video(0x0012);
    EXPECT_FALSE(bios.cursor_visible()) << "no hardware cursor in graphics modes";
    video(0x0200, 0, 0, 0x0305);
    EXPECT_EQ(video(0x0300).dx, 0x0305) << "the position is still kept";
}

TEST_F(VideoBiosTest, ScrollMovesAWindowAndFillsWithTheAttribute)
{
    // Gives each row its own letter, 'A' for row 0 up to 'Y' for row 24, so a moved row tells
    // where it came from.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            put(col, row, static_cast<uint16_t>(0x0700 | ('A' + row)));
    video(0x0602, 0x1F00, 0x0A05, 0x0C0A);  // up 2 lines, rows 10-12, columns 5-10
    // Read one column wider than the window on both sides: the M of row 12 has moved up two lines,
    // and the K at each end shows that the cells outside stayed.
    EXPECT_EQ(row_text(10, 4, 8), "KMMMMMMK");
    EXPECT_EQ(row_text(11, 5, 6), "      ");
    EXPECT_EQ(cell(5, 12), 0x1F20);
    EXPECT_EQ(row_text(13, 5, 6), "NNNNNN");
    video(0x0701, 0x2000, 0x0000, 0x024F);  // down 1 line, rows 0-2
    // Row 0 moved to row 1 and row 1 to row 2. The old row 2 is lost, and row 0 is filled with the
    // attribute in BH.
    EXPECT_EQ(row_text(1, 0, 3), "AAA");
    EXPECT_EQ(row_text(2, 0, 3), "BBB");
    EXPECT_EQ(cell(0, 0), 0x2020);
    video(0x0600, 0x0700, 0x0000, 0xFFFF);  // AL = 0 clears; the corner is clamped to the screen
    EXPECT_EQ(cell(79, 24), 0x0720);
}

TEST_F(VideoBiosTest, TeletypeWritesWrapsAndScrolls)
{
    put(0, 0, 0x1E00);
    // The bell takes no cell, '!' lands in column 2, and the backspace steps back onto it so that
    // 'x' takes its place.
    for (char c : std::string("Hi\a!\bx"))
        video(static_cast<uint16_t>(0x0E00 | uint8_t(c)));
    EXPECT_EQ(row_text(0, 0, 3), "Hix");
    EXPECT_EQ(cell(0, 0), 0x1E48) << "teletype keeps the cell's attribute";

    video(0x0200, 0, 0, 0x184F);  // the last cell of the screen
    put(79, 24, 0x4F20);
    video(0x0E00 | 'Z');
    EXPECT_EQ(video(0x0300).dx, 0x1800) << "wrapped onto a new last line";
    // The Z was written on row 24 before the wrap scrolled the screen, so it is now on row 23 with
    // the attribute its cell had.
    EXPECT_EQ(cell(79, 23), 0x4F5A);
    EXPECT_EQ(row_text(0, 0, 3), "   ") << "the screen moved up";
    video(0x0E00 | '\r');
    // The cursor is already in column 0 of the last row, so the line feed scrolls once more and
    // the cursor stays: the Z goes from row 23 to 22.
    video(0x0E00 | '\n');
    EXPECT_EQ(video(0x0300).dx, 0x1800);
    EXPECT_EQ(cell(79, 22), 0x4F5A);
}

TEST_F(VideoBiosTest, CharacterServices)
{
    video(0x0200, 0, 0, 0x0203);
    // CX is the repeat count and BL the attribute: four cells from column 3 on become 0x7151.
    video(0x0900 | 'Q', 0x0071, 4);
    EXPECT_EQ(row_text(2, 3, 5), "QQQQ ");
    EXPECT_EQ(cell(6, 2), 0x7151);
    // BL holds 0xFF to show that it is ignored here: the cells keep 0x71 and take 'w' (0x77).
    video(0x0A00 | 'w', 0x00FF, 2);
    EXPECT_EQ(cell(3, 2), 0x7177) << "0x0A keeps the attribute";
    EXPECT_EQ(video(0x0800).ax, 0x7177);
    EXPECT_EQ(video(0x0300).dx, 0x0203) << "these services leave the cursor";

    const char text[] = {'O', 0x1F, 'K', 0x4E};
    pc::Regs r;
    r.ax = 0x1303;  // attributes in the string, cursor moves
    // Counts characters, not bytes: two characters with their attributes are the four bytes of the
    // text.
    r.cx = 2;
    r.dx = 0x0500;
    r.host_buffer = const_cast<char*>(text);
    pc::int86(0x10, r);
    EXPECT_EQ(cell(0, 5), 0x1F4F);
    EXPECT_EQ(cell(1, 5), 0x4E4B);
    EXPECT_EQ(video(0x0300).dx, 0x0502);
}

// Host tables and strings are taken as far as their stated size, no further.
TEST_F(VideoBiosTest, HostBuffersAreReadNoFurtherThanTheirSize)
{
    const char text[] = {'O', 0x1F, 'K', 0x4E, 'X', 0x2F};
    pc::Regs r;
    r.ax = 0x1303;
    r.cx = 3;
    r.dx = 0x0500;
    r.host_buffer = const_cast<char*>(text);
    // Three characters would need 6 bytes, but 4 are offered, so the X is not written and the
    // cursor stops after two, in column 2.
    r.host_buffer_size = 4;
    pc::int86(0x10, r);
    EXPECT_EQ(row_text(5, 0, 3), "OK ");
    EXPECT_EQ(video(0x0300).dx, 0x0502);

    // The first two entries are 0x3F and the rest zero. Were the table read past its stated 2
    // bytes, register 2 would take the zero and lose its green.
    uint8_t palette[17] = {0x3F, 0x3F};
    // Starts from empty registers, as r still holds what the string call left in it.
    r = pc::Regs{};
    r.ax = 0x1002;
    r.host_buffer = palette;
    r.host_buffer_size = 2;
    pc::int86(0x10, r);
    EXPECT_EQ(machine.vga().palette_rgb(1), 0xFFFFFFu);
    EXPECT_EQ(machine.vga().palette_rgb(2), 0x00AA00u) << "the registers past the table keep their colours";
}

// The character height in the data area is the program's to overwrite;
// one no cell can have gives way to the mode's font.
TEST_F(VideoBiosTest, AnImpossibleCharacterHeightGivesWayToTheModes)
{
    video(0x0012);
    pc::poke16(pc::BDA_CHAR_HEIGHT, 0xFFFF);
    video(0x0200, 0, 0, 0x0100);
    video(0x0900 | 'A', 0x000C, 1);
    const uint8_t* glyph = pc::rom_font(16).glyph('A');
    for (int line = 0; line < 16; ++line)
        ASSERT_EQ(machine.vga().pixel(1, 16 + line), (glyph[line] & 0x40) ? 12 : 0) << line;
    video(0x0601, 0x0700, 0, 0x1D4F);   // scroll the whole screen up a line
    EXPECT_EQ(machine.vga().pixel(1, 1), (glyph[1] & 0x40) ? 12 : 0);
}

TEST_F(VideoBiosTest, GraphicsCharactersAndPixels)
{
    video(0x0012);
    video(0x0C0E, 0, 100, 200);
    EXPECT_EQ(video(0x0D00, 0, 100, 200).al(), 14);
    EXPECT_EQ(machine.vga().pixel(100, 200), 14);
    // Bit 7 of the colour asks for XOR: 14 ^ 15 = 1.
    video(0x0C8F, 0, 100, 200);  // XOR with 15
    EXPECT_EQ(video(0x0D00, 0, 100, 200).al(), 1);

    video(0x0200, 0, 0, 0x0203);  // row 2, column 3
    video(0x0900 | 'A', 0x000C, 1);
    const uint8_t* glyph = pc::rom_font(16).glyph('A');
    for (int line = 0; line < 16; ++line)
        for (int x = 0; x < 8; ++x) {
            // The highest bit of a glyph byte is its leftmost pixel.
            bool lit = glyph[line] & (0x80 >> x);
            ASSERT_EQ(machine.vga().pixel(3 * 8 + x, 2 * 16 + line), lit ? 12 : 0) << line << "," << x;
        }
    // Graphics memory holds pixels and no character codes, so the character has to be recognised
    // from its shape.
    EXPECT_EQ(video(0x0800).al(), 'A');

    video(0x0200, 0, 0, 0x0000);
    video(0x0E00 | 'B', 0x000A);
    EXPECT_EQ(video(0x0300).dx, 0x0001);
    // The teletype call moved the cursor on, so it goes back to the cell that is to be read.
    video(0x0200, 0, 0, 0x0000);
    EXPECT_EQ(video(0x0800).al(), 'B');
}

TEST_F(VideoBiosTest, BlinkOrIntensityDecidesTheBackground)
{
    // The background is the high half of the attribute, 9. With blinking on, its top bit means
    // blink and leaves 1, blue; with blinking off, all of 9 counts, light blue.
    put(0, 0, 0x9E20);  // a space: only the background shows
    std::vector<uint32_t> frame(640 * 400);
    machine.vga().render(frame.data());
    EXPECT_EQ(frame[0], 0x0000AAu) << "blinking: the background loses its intensity bit";
    video(0x1003, 0x0000);
    machine.vga().render(frame.data());
    EXPECT_EQ(frame[0], 0x5555FFu);
}

TEST_F(VideoBiosTest, PaletteAndDacServices)
{
    video(0x1000, 0x3F01);  // palette register 1 := white
    EXPECT_EQ(machine.vga().palette_rgb(1), 0xFFFFFFu);
    EXPECT_EQ(video(0x1007, 0x0001).bh(), 0x3F);
    // The palette register still points at DAC entry 0x3F, so changing that entry changes colour 1
    // without touching the register.
    video(0x1010, 0x003F, 0x0000, 0x0000);  // DAC 0x3F := black
    EXPECT_EQ(machine.vga().palette_rgb(1), 0u);
    // Red is in DH, green in CH and blue in CL. The three values differ so that a mix-up on the
    // way back would show.
    video(0x1010, 0x003F, 0x1020, 0x3000);
    pc::Regs r = video(0x1015, 0x003F);
    EXPECT_EQ(r.dh(), 0x30);
    EXPECT_EQ(r.ch(), 0x10);
    EXPECT_EQ(r.cl(), 0x20);
    video(0x0003);
    EXPECT_EQ(machine.vga().palette_rgb(1), 0x0000AAu) << "a mode set loads the standard palette";
}

TEST_F(VideoBiosTest, PagesMoveTheDisplayStart)
{
    pc::poke16(pc::TEXT_BUFFER_COLOUR + 0x1000, 0x1F50);  // page 1, first cell
    video(0x0501);
    EXPECT_EQ(pc::peek8(pc::BDA_ACTIVE_PAGE), 1);
    EXPECT_EQ(video(0x0F00).bh(), 1);
    // The CRTC counts cells of two bytes, so page 1 at byte 0x1000 starts at 0x800.
    EXPECT_EQ(machine.vga().crtc().start_address(), 0x800);
    std::vector<uint32_t> frame(640 * 400);
    machine.vga().render(frame.data());
    EXPECT_EQ(frame[0], 0x0000AAu) << "page 1's cell with its blue background";
    // BH names the page whose cursor is set. It is the page on display, so the cursor column the
    // BIOS object reports follows.
    video(0x0200, 0x0100, 0, 0x0001);
    EXPECT_EQ(machine.video().cursor_column(), 1);
    video(0x0509);  // there is no page 9
    EXPECT_EQ(pc::peek8(pc::BDA_ACTIVE_PAGE), 1);
}

TEST_F(VideoBiosTest, TextChangesAreTrackedByCellAndCursor)
{
    std::vector<uint8_t> changed;
    pc::Vga& vga = machine.vga();
    // Takes the changes left from starting up; asking again at once must then find none.
    vga.take_changes(changed);
    EXPECT_FALSE(vga.take_changes(changed));
    put(7, 3, 0x0741);
    ASSERT_TRUE(vga.take_changes(changed));
    for (int line = 0; line < 400; ++line)
        EXPECT_EQ(changed[static_cast<size_t>(line)], line / 16 == 3) << line;
    video(0x0200, 0, 0, 0x0500);
    ASSERT_TRUE(vga.take_changes(changed));
    EXPECT_EQ(changed[0], 1) << "the cursor left row 0";
    EXPECT_EQ(changed[5 * 16], 1) << "and arrived on row 5";
    // Row 3 was reported by the call before, and taking the changes cleared its mark.
    EXPECT_EQ(changed[3 * 16], 0);
}

TEST_F(VideoBiosTest, TextRenderDrawsGlyphsAndTheCursor)
{
    put(0, 0, 0x1E41);
    video(0x0200, 0, 0, 0x0000);
    std::vector<uint32_t> frame(640 * 400);
    machine.vga().render(frame.data());
    const uint8_t* glyph = pc::rom_font(16).glyph('A');
    for (int line = 0; line < 14; ++line)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(frame[size_t(line) * 640 + size_t(x)], (glyph[line] & (0x80 >> x)) ? 0xFFFF55u : 0x0000AAu)
                << line << "," << x;
    // The cursor fills the cell's whole width in the foreground colour, whatever the glyph has
    // there.
    for (int line = 14; line < 16; ++line)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(frame[size_t(line) * 640 + size_t(x)], 0xFFFF55u) << "cursor line " << line;
}

TEST(VideoBiosMono, MonochromeTextRendersInGrey)
{
    pc::Machine machine(config_for(AdapterKind::MDA));
    pc::poke16(pc::TEXT_BUFFER_MONO, 0x70DB);   // reverse video full block: black
    pc::poke16(pc::TEXT_BUFFER_MONO + 2, 0x0FDB);  // bright
    pc::poke16(pc::TEXT_BUFFER_MONO + 4, 0x0720);  // normal space: black
    pc::poke16(pc::TEXT_BUFFER_MONO + 6, 0x0120);  // underlined space
    std::vector<uint32_t> frame(640 * 400);
    machine.vga().render(frame.data());
    // The cells are 8 pixels wide, so the first line of the four characters is sampled at pixels
    // 0, 8, 16 and 24.
    EXPECT_EQ(frame[0], 0u);
    EXPECT_EQ(frame[8], 0xFFFFFFu);
    EXPECT_EQ(frame[16], 0u);
    EXPECT_EQ(frame[24], 0u);
    // The same cell was black on its first line; its last line, 15, carries the underline although
    // the character is a space.
    EXPECT_EQ(frame[15 * 640 + 24], 0xAAAAAAu) << "the underline";
}

} // namespace
