// The EGA/VGA hardware: program the controller through its ports, write a
// byte into the window, look at each plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "platform/pc.h"
#include "platform/vga.h"

namespace {

using Planes = std::array<uint8_t, 4>;

constexpr uint32_t LATCH_SOURCE = 100;  // holds L below
constexpr uint32_t TARGET = 200;        // holds D below before each write
constexpr Planes L{0x3C, 0x5A, 0xF0, 0x81};
constexpr Planes D{0x11, 0x22, 0x44, 0x88};

pc::MachineConfig config_for(pc::AdapterKind adapter)
{
    pc::MachineConfig c;
    c.adapter = adapter;
    c.clock = pc::ClockKind::VIRTUAL;
    c.mouse_present = false;
    return c;
}

class VgaTest : public ::testing::Test {
protected:
    explicit VgaTest(pc::AdapterKind adapter = pc::AdapterKind::VGA) : machine(config_for(adapter))
    {
        set_mode(0x12);
        fill(LATCH_SOURCE, L);
        fill(TARGET, D);
    }

    void set_mode(uint8_t mode)
    {
        pc::Regs r;
        r.ax = mode;
        pc::int86(0x10, r);
    }
    void gc(uint8_t index, uint8_t value) { pc::out16(0x3CE, static_cast<uint16_t>(index | value << 8)); }
    void seq(uint8_t index, uint8_t value) { pc::out16(0x3C4, static_cast<uint16_t>(index | value << 8)); }
    void reset_controller()
    {
        gc(pc::GC_SET_RESET, 0);
        gc(pc::GC_ENABLE_SET_RESET, 0);
        gc(pc::GC_DATA_ROTATE, 0);
        gc(pc::GC_READ_MAP, 0);
        gc(pc::GC_MODE, 0);
        gc(pc::GC_COLOUR_DONT_CARE, 0x0F);
        gc(pc::GC_BIT_MASK, 0xFF);
        seq(pc::SEQ_MAP_MASK, 0x0F);
    }
    // Puts one byte in each plane through the map mask.
    void fill(uint32_t offset, const Planes& bytes)
    {
        reset_controller();
        for (int p = 0; p < 4; ++p) {
            seq(pc::SEQ_MAP_MASK, static_cast<uint8_t>(1 << p));
            pc::poke8(pc::VGA_WINDOW_BEGIN + offset, bytes[static_cast<size_t>(p)]);
        }
        seq(pc::SEQ_MAP_MASK, 0x0F);
    }
    Planes planes_at(uint32_t offset) const
    {
        const pc::Vga& vga = const_cast<pc::Machine&>(machine).vga();
        return {vga.plane_byte(0, offset), vga.plane_byte(1, offset), vga.plane_byte(2, offset), vga.plane_byte(3, offset)};
    }
    void load_latches(uint32_t offset = LATCH_SOURCE) { (void)pc::peek8(pc::VGA_WINDOW_BEGIN + offset); }
    void write(uint8_t value, uint32_t offset = TARGET) { pc::poke8(pc::VGA_WINDOW_BEGIN + offset, value); }
    uint8_t read(uint32_t offset) { return pc::peek8(pc::VGA_WINDOW_BEGIN + offset); }

    pc::Machine machine;
};

struct WriteCase {
    const char* name;
    uint8_t write_mode;
    uint8_t rotate;
    uint8_t function;
    uint8_t set_reset;
    uint8_t enable_set_reset;
    uint8_t bit_mask;
    uint8_t value;
    Planes expected;
};

// Every case loads the latches with L and writes over D, so a bit that comes
// from the destination rather than the latches shows.
const WriteCase WRITE_CASES[] = {
    {"mode 0 replace", 0, 0, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x96, {0x96, 0x96, 0x96, 0x96}},
    {"mode 0 and", 0, 0, pc::GC_FUNCTION_AND, 0, 0, 0xFF, 0x96, {0x14, 0x12, 0x90, 0x80}},
    {"mode 0 or", 0, 0, pc::GC_FUNCTION_OR, 0, 0, 0xFF, 0x96, {0xBE, 0xDE, 0xF6, 0x97}},
    {"mode 0 xor", 0, 0, pc::GC_FUNCTION_XOR, 0, 0, 0xFF, 0x96, {0xAA, 0xCC, 0x66, 0x17}},
    {"rotate 1", 0, 1, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x01, {0x80, 0x80, 0x80, 0x80}},
    {"rotate 2", 0, 2, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x01, {0x40, 0x40, 0x40, 0x40}},
    {"rotate 3", 0, 3, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x01, {0x20, 0x20, 0x20, 0x20}},
    {"rotate 4", 0, 4, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x01, {0x10, 0x10, 0x10, 0x10}},
    {"rotate 5", 0, 5, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x01, {0x08, 0x08, 0x08, 0x08}},
    {"rotate 6", 0, 6, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x01, {0x04, 0x04, 0x04, 0x04}},
    {"rotate 7", 0, 7, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x01, {0x02, 0x02, 0x02, 0x02}},
    {"rotate 1 wraps", 0, 1, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x03, {0x81, 0x81, 0x81, 0x81}},
    {"rotate then xor", 0, 4, pc::GC_FUNCTION_XOR, 0, 0, 0xFF, 0x0F, {0xCC, 0xAA, 0x00, 0x71}},
    {"set/reset on planes 0 and 2", 0, 0, pc::GC_FUNCTION_REPLACE, 0x04, 0x05, 0xFF, 0x96, {0x00, 0x96, 0xFF, 0x96}},
    {"set/reset everywhere, and", 0, 0, pc::GC_FUNCTION_AND, 0x0A, 0x0F, 0xFF, 0x96, {0x00, 0x5A, 0x00, 0x81}},
    {"bit mask keeps the latches", 0, 0, pc::GC_FUNCTION_REPLACE, 0, 0, 0x0F, 0x00, {0x30, 0x50, 0xF0, 0x80}},
    {"bit mask with set/reset", 0, 0, pc::GC_FUNCTION_REPLACE, 0x0F, 0x0F, 0x81, 0x00, {0xBD, 0xDB, 0xF1, 0x81}},
    {"mode 1 copies the latches", 1, 0, pc::GC_FUNCTION_XOR, 0, 0, 0x0F, 0x77, {0x3C, 0x5A, 0xF0, 0x81}},
    {"mode 2 colour under mask", 2, 0, pc::GC_FUNCTION_REPLACE, 0, 0, 0xF0, 0x05, {0xFC, 0x0A, 0xF0, 0x01}},
    {"mode 2 xor inverts", 2, 0, pc::GC_FUNCTION_XOR, 0, 0, 0xFF, 0x0F, {0xC3, 0xA5, 0x0F, 0x7E}},
    {"mode 2 ignores rotate", 2, 3, pc::GC_FUNCTION_REPLACE, 0, 0, 0xFF, 0x09, {0xFF, 0x00, 0x00, 0xFF}},
    {"mode 3 value masks set/reset", 3, 0, pc::GC_FUNCTION_REPLACE, 0x09, 0, 0xF0, 0x3C, {0x3C, 0x4A, 0xC0, 0xB1}},
    {"mode 3 rotates the value", 3, 2, pc::GC_FUNCTION_REPLACE, 0x09, 0, 0xFF, 0xF0, {0x3C, 0x42, 0xC0, 0xBD}},
};

TEST_F(VgaTest, WriteModesFunctionsRotateAndBitMask)
{
    for (const WriteCase& c : WRITE_CASES) {
        fill(TARGET, D);
        gc(pc::GC_SET_RESET, c.set_reset);
        gc(pc::GC_ENABLE_SET_RESET, c.enable_set_reset);
        gc(pc::GC_DATA_ROTATE, static_cast<uint8_t>(c.function << 3 | c.rotate));
        gc(pc::GC_MODE, c.write_mode);
        gc(pc::GC_BIT_MASK, c.bit_mask);
        load_latches();
        write(c.value);
        EXPECT_EQ(planes_at(TARGET), c.expected) << c.name;
    }
}

// The same cases through the pure functions alone, without ports or memory.
TEST(VgaLogic, WriteCasesHoldForThePureFunctions)
{
    pc::PlaneBytes latches = 0;
    for (int p = 0; p < 4; ++p)
        latches |= uint32_t(L[static_cast<size_t>(p)]) << (8 * p);
    for (const WriteCase& c : WRITE_CASES) {
        pc::WriteState state{c.write_mode, c.rotate, c.function, c.set_reset, c.enable_set_reset, c.bit_mask};
        pc::PlaneBytes result = pc::write_planes(state, c.value, latches);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(pc::plane_byte(result, p), c.expected[static_cast<size_t>(p)]) << c.name << ", plane " << p;
    }
    EXPECT_EQ(pc::read_compare(latches, 0x05, 0x0F), 0x20) << "the third pixel has colour 5";
    EXPECT_EQ(pc::read_plane(latches, 2), 0xF0);
}

TEST_F(VgaTest, MapMaskLeavesOtherPlanesAlone)
{
    reset_controller();
    seq(pc::SEQ_MAP_MASK, 0x06);
    write(0x96);
    EXPECT_EQ(planes_at(TARGET), (Planes{0x11, 0x96, 0x96, 0x88}));
}

// A run of writes with one register changed before each: every write must
// see the registers as they stand then, the map mask included.
TEST_F(VgaTest, EachWriteSeesTheRegistersAsTheyStand)
{
    struct Step {
        const char* what;
        std::function<void()> change;
        Planes expected;
    };
    const Step steps[] = {
        {"set/reset 5 under the bit mask", [] {}, {0xFC, 0x0A, 0xF0, 0x01}},
        {"map mask 0x06", [this] { seq(pc::SEQ_MAP_MASK, 0x06); }, {0x11, 0x0A, 0xF0, 0x88}},
        {"map mask open, bit mask 0x0F",
         [this] {
             seq(pc::SEQ_MAP_MASK, 0x0F);
             gc(pc::GC_BIT_MASK, 0x0F);
         },
         {0x3F, 0x50, 0xFF, 0x80}},
        {"function xor", [this] { gc(pc::GC_DATA_ROTATE, pc::GC_FUNCTION_XOR << 3); }, {0x33, 0x5A, 0xFF, 0x81}},
        {"replace, set/reset on plane 0 only",
         [this] {
             gc(pc::GC_DATA_ROTATE, pc::GC_FUNCTION_REPLACE);
             gc(pc::GC_ENABLE_SET_RESET, 0x01);
         },
         {0x3F, 0x56, 0xF6, 0x86}},
        {"write mode 2", [this] { gc(pc::GC_MODE, 2); }, {0x30, 0x5F, 0xFF, 0x80}},
    };
    constexpr uint32_t FIRST_TARGET = 600;
    for (uint32_t i = 0; i < std::size(steps); ++i)
        fill(FIRST_TARGET + i, D);
    reset_controller();
    gc(pc::GC_ENABLE_SET_RESET, 0x0F);
    gc(pc::GC_SET_RESET, 0x05);
    gc(pc::GC_BIT_MASK, 0xF0);
    load_latches();
    for (uint32_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        write(0x06, FIRST_TARGET + i);
        EXPECT_EQ(planes_at(FIRST_TARGET + i), steps[i].expected) << steps[i].what;
    }
}

// A 16-bit OUT reaches the index port and the data port after it, for the
// controllers in the window and for the CRT controller alike.
TEST_F(VgaTest, SixteenBitOutsWriteIndexThenData)
{
    pc::out16(0x3CE, static_cast<uint16_t>(pc::GC_COLOUR_DONT_CARE | 0x0A << 8));
    EXPECT_EQ(pc::in8(0x3CE), pc::GC_COLOUR_DONT_CARE);
    EXPECT_EQ(pc::in8(0x3CF), 0x0A);
    EXPECT_EQ(machine.vga().gc(pc::GC_COLOUR_DONT_CARE), 0x0A);
    pc::out16(0x3C4, static_cast<uint16_t>(pc::SEQ_MAP_MASK | 0x05 << 8));
    EXPECT_EQ(machine.vga().seq(pc::SEQ_MAP_MASK), 0x05);
    pc::out16(0x3D4, static_cast<uint16_t>(pc::CRTC_CURSOR_LOW | 0x66 << 8));
    EXPECT_EQ(pc::in8(0x3D4), pc::CRTC_CURSOR_LOW);
    EXPECT_EQ(pc::in8(0x3D5), 0x66);
}

TEST_F(VgaTest, ReadModeZeroReadsTheSelectedPlane)
{
    reset_controller();
    for (uint8_t p = 0; p < 4; ++p) {
        gc(pc::GC_READ_MAP, p);
        EXPECT_EQ(read(LATCH_SOURCE), L[p]) << "plane " << int(p);
    }
}

TEST_F(VgaTest, ReadModeOneComparesColours)
{
    // Eight pixels of colours 0, 1, 2, 3, 4, 5, 14, 15 from left to right.
    constexpr uint32_t PIXELS = 300;
    fill(PIXELS, Planes{0x55, 0x33, 0x0F, 0x03});
    gc(pc::GC_MODE, 0x08);
    struct {
        uint8_t compare, dont_care, expected;
    } cases[] = {
        {5, 0x0F, 0x04},   // only the pixel of colour 5
        {14, 0x0F, 0x02},
        {1, 0x01, 0x55},   // plane 0 alone: every odd colour
        {0, 0x0C, 0xF0},   // planes 2 and 3 clear: colours 0-3
        {9, 0x00, 0xFF},   // nothing compared: every pixel matches
        {6, 0x0F, 0x00},
    };
    for (const auto& c : cases) {
        gc(pc::GC_COLOUR_COMPARE, c.compare);
        gc(pc::GC_COLOUR_DONT_CARE, c.dont_care);
        EXPECT_EQ(read(PIXELS), c.expected) << "compare " << int(c.compare) << " don't care " << int(c.dont_care);
    }
}

TEST_F(VgaTest, EveryReadLoadsTheLatches)
{
    reset_controller();
    gc(pc::GC_MODE, 0x08 | 1);  // read mode 1 must load them too
    load_latches(LATCH_SOURCE);
    write(0x00, 400);
    load_latches(TARGET);
    write(0x00, 401);
    EXPECT_EQ(planes_at(400), L);
    EXPECT_EQ(planes_at(401), D);
}

TEST_F(VgaTest, ControllerRegistersReadBack)
{
    gc(pc::GC_BIT_MASK, 0x5A);
    pc::out8(0x3CE, pc::GC_BIT_MASK);
    EXPECT_EQ(pc::in8(0x3CF), 0x5A);
    seq(pc::SEQ_MAP_MASK, 0x03);
    pc::out8(0x3C4, pc::SEQ_MAP_MASK);
    EXPECT_EQ(pc::in8(0x3C5), 0x03);
}

constexpr std::array<uint32_t, 16> STANDARD_COLOURS{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

TEST_F(VgaTest, PowerOnPaletteGivesTheStandardColours)
{
    for (uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(machine.vga().palette_rgb(i), STANDARD_COLOURS[i]) << "colour " << int(i);
}

TEST_F(VgaTest, AttributeFlipFlopIsResetByTheStatusPort)
{
    (void)pc::in8(0x3DA);
    pc::out8(0x3C0, 0x01);  // index: palette register 1
    pc::out8(0x3C0, 0x3F);  // data: white
    EXPECT_EQ(machine.vga().palette_rgb(1), 0xFFFFFFu);
    pc::out8(0x3C0, 0x02);  // left in the data state on purpose
    (void)pc::in8(0x3DA);
    pc::out8(0x3C0, 0x02);  // an index again, thanks to the reset
    pc::out8(0x3C0, 0x04);
    EXPECT_EQ(machine.vga().palette_rgb(2), 0xAA0000u);
    pc::out8(0x3C0, 0x20);  // give the palette back to the display
    EXPECT_EQ(pc::in8(0x3C0), 0x20);
}

TEST_F(VgaTest, DacEntriesColourThePalette)
{
    pc::out8(0x3C8, 0x01);  // palette register 1 holds 0x01 after power-on
    pc::out8(0x3C9, 63);
    pc::out8(0x3C9, 32);
    pc::out8(0x3C9, 0);
    EXPECT_EQ(machine.vga().palette_rgb(1), 0xFF8200u);
    pc::out8(0x3C7, 0x01);
    EXPECT_EQ(pc::in8(0x3C9), 63);
    EXPECT_EQ(pc::in8(0x3C9), 32);
    EXPECT_EQ(pc::in8(0x3C9), 0);
}

class EgaTest : public VgaTest {
protected:
    EgaTest() : VgaTest(pc::AdapterKind::EGA) {}
};

TEST_F(EgaTest, PaletteValuesAreRgbDirectAndThereIsNoDac)
{
    // EGA has no mode 0x12: the fixture's mode set was refused.
    EXPECT_EQ(pc::peek8(0x449), 0x03);
    for (uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(machine.vga().palette_rgb(i), STANDARD_COLOURS[i]) << "colour " << int(i);
    (void)pc::in8(0x3DA);
    pc::out8(0x3C0, 0x00);
    pc::out8(0x3C0, 0x3A);  // rgbRGB 111010: light green, as palette register 10 holds
    EXPECT_EQ(machine.vga().palette_rgb(0), 0x55FF55u);
    EXPECT_EQ(pc::in8(0x3C9), 0xFF);
}

TEST(VgaAdapters, OnlyEgaAndVgaHavePlanes)
{
    for (auto adapter : {pc::AdapterKind::CGA, pc::AdapterKind::MDA, pc::AdapterKind::HERCULES}) {
        pc::Machine machine(config_for(adapter));
        EXPECT_EQ(machine.vga_window(), nullptr);
        pc::poke8(0xA0000, 0x42);
        EXPECT_EQ(pc::peek8(0xA0000), 0x42) << "plain memory, no planes";
        EXPECT_EQ(pc::in8(0x3CF), 0xFF);
    }
}

TEST_F(VgaTest, ChangesAreTrackedPerLine)
{
    std::vector<uint8_t> changed;
    pc::Vga& vga = machine.vga();
    EXPECT_TRUE(vga.take_changes(changed));
    EXPECT_FALSE(vga.take_changes(changed));
    ASSERT_EQ(changed.size(), 480u);

    reset_controller();
    write(0xFF, 100 * 80 + 5);
    ASSERT_TRUE(vga.take_changes(changed));
    for (size_t line = 0; line < changed.size(); ++line)
        EXPECT_EQ(changed[line], line == 100 ? 1 : 0) << "line " << line;

    (void)read(50 * 80);  // reads change nothing
    EXPECT_FALSE(vga.take_changes(changed));

    // The BIOS says which picture lines it drew, counted from the start.
    vga.mark_lines_changed(478, 5);
    ASSERT_TRUE(vga.take_changes(changed));
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 1), 2);
    EXPECT_EQ(changed[478] + changed[479], 2);

    pc::out8(0x3C8, 0x07);
    for (int i = 0; i < 3; ++i)
        pc::out8(0x3C9, 0);
    ASSERT_TRUE(vga.take_changes(changed));
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 1), 480) << "a palette change repaints everything";
}

// With the picture starting in the middle of a memory line, a picture line
// spans two memory lines; a write marks the picture lines that show it, and
// the picture wraps at the end of video memory.
TEST_F(VgaTest, ChangesFollowTheStartAddress)
{
    std::vector<uint8_t> changed;
    pc::Vga& vga = machine.vga();
    constexpr uint16_t START = 0xFFFF - 80 * 100 - 39;  // line 100 begins 40 bytes before the end
    vga.crtc().set_reg(pc::CRTC_START_HIGH, START >> 8);
    vga.crtc().set_reg(pc::CRTC_START_LOW, START & 0xFF);
    (void)vga.take_changes(changed);
    reset_controller();
    struct {
        uint32_t offset;
        std::vector<size_t> lines;
    } cases[] = {
        {START + 10 * 80 + 5, {10}},    // alone in its memory line
        {0xFFFF, {100}},                // the last byte of video memory
        {0x0000, {100, 101}},           // the first, on the same picture line as the last
        {START - 100, {}},              // before the picture
    };
    for (const auto& c : cases) {
        write(0xFF, c.offset);
        ASSERT_EQ(vga.take_changes(changed), !c.lines.empty()) << "offset " << c.offset;
        std::vector<size_t> lines;
        for (size_t line = 0; line < changed.size(); ++line)
            if (changed[line])
                lines.push_back(line);
        // A memory line shared by two picture lines marks both.
        for (size_t line : c.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "offset " << c.offset;
        EXPECT_LE(lines.size(), 2 * c.lines.size()) << "offset " << c.offset;
    }
}

TEST_F(VgaTest, RenderLinesDrawsOnlyThoseLines)
{
    reset_controller();
    gc(pc::GC_MODE, 2);
    for (uint32_t line = 6; line <= 8; ++line) {
        load_latches(line * 80);
        write(9, line * 80);  // the first eight pixels of lines 6-8 in colour 9
    }
    pc::Vga& vga = machine.vga();
    constexpr uint32_t UNTOUCHED = 0x123456;
    std::vector<uint32_t> frame(640 * 480, UNTOUCHED);
    vga.render_lines(frame.data(), 7, 1);
    EXPECT_EQ(frame[6 * 640], UNTOUCHED);
    EXPECT_EQ(frame[7 * 640], 0x5555FFu);
    EXPECT_EQ(frame[7 * 640 + 8], 0u);
    EXPECT_EQ(frame[8 * 640], UNTOUCHED);
    vga.render_lines(frame.data(), 470, 100);  // clipped to the picture
    EXPECT_EQ(frame[479 * 640 + 639], 0u);
    EXPECT_EQ(frame[469 * 640], UNTOUCHED);
}

TEST_F(VgaTest, RenderShowsPixelsInTheirPaletteColours)
{
    reset_controller();
    gc(pc::GC_MODE, 2);
    gc(pc::GC_BIT_MASK, 0x80 >> (13 % 8));
    load_latches(7 * 80 + 13 / 8);
    write(12, 7 * 80 + 13 / 8);
    pc::Vga& vga = machine.vga();
    ASSERT_EQ(vga.frame_width(), 640);
    ASSERT_EQ(vga.frame_height(), 480);
    std::vector<uint32_t> frame(640 * 480);
    vga.render(frame.data());
    EXPECT_EQ(frame[7 * 640 + 13], 0xFF5555u);
    EXPECT_EQ(frame[7 * 640 + 12], 0u);
    EXPECT_EQ(frame[7 * 640 + 14], 0u);
    EXPECT_EQ(vga.pixel(13, 7), 12);
    EXPECT_EQ(vga.pixel(12, 7), 0);

    // Planes the attribute controller does not enable never reach the screen.
    (void)pc::in8(0x3DA);
    pc::out8(0x3C0, 0x12);
    pc::out8(0x3C0, 0x07);
    vga.render(frame.data());
    EXPECT_EQ(frame[7 * 640 + 13], 0xAA0000u);
    EXPECT_EQ(vga.pixel(13, 7), 4);
}

} // namespace
