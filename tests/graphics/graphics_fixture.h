// A fresh PC of a chosen adapter kind with the framework's video module and
// the graphics driver started, and ways to look at the picture: pixels read
// back plane by plane through the graphics controller, as a program would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/screen.h"
#include "graphics/cell_painter.h"
#include "graphics/cograph.h"
#include "graphics/cursor_emulation.h"
#include "graphics/driver_state.h"
#include "graphics/mouse_hook.h"
#include "graphics/owner_ids.h"
#include "graphics/video_hook.h"
#include "graphics/vga_access.h"
#include "platform/bios_data.h"
#include "platform/pc.h"

namespace graphics_test {

inline pc::MachineConfig config_for(pc::AdapterKind adapter)
{
    pc::MachineConfig config;
    config.adapter = adapter;
    config.clock = pc::ClockKind::VIRTUAL;
    return config;
}

// The colour of one pixel, from the four planes in read mode 0.
inline uint8_t pixel(int x, int y)
{
    uint16_t at = static_cast<uint16_t>(y * 80 + x / 8);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    uint8_t colour = 0;
    corvane::gc_write(corvane::GC_MODE, 0x00);
    for (uint8_t plane = 0; plane < 4; ++plane) {
        corvane::gc_write(corvane::GC_READ_MAP, plane);
        if (corvane::video_read(0xA000, at) & bit)
            colour = static_cast<uint8_t>(colour | (1 << plane));
    }
    corvane::gc_write(corvane::GC_READ_MAP, 0);
    corvane::gc_write(corvane::GC_MODE, corvane::GC_MODE_WRITE0_READ1);
    return colour;
}

// The glyph rows of the BIOS graphics font of the current mode.
inline uint8_t rom_glyph_row(uint8_t c, int row)
{
    return pc::peek8(pc::get_vector(0x43).linear() + c * corvane::char_height + static_cast<uint32_t>(row));
}

// Checks every pixel of a cell against the ROM glyph in two colours.
inline ::testing::AssertionResult cell_shows(int column, int row, uint8_t c, uint8_t foreground, uint8_t background)
{
    for (int line = 0; line < corvane::char_height; ++line) {
        uint8_t bits = rom_glyph_row(c, line);
        for (int dx = 0; dx < 8; ++dx) {
            uint8_t want = (bits & (0x80 >> dx)) ? foreground : background;
            uint8_t got = pixel(column * 8 + dx, row * corvane::char_height + line);
            if (got != want)
                return ::testing::AssertionFailure() << "cell (" << column << ", " << row << ") line " << line
                                                     << " pixel " << dx << ": colour " << int(got) << ", want "
                                                     << int(want);
        }
    }
    return ::testing::AssertionSuccess();
}

// Every byte of the four planes, for comparing whole pictures.
inline std::vector<uint8_t> planes()
{
    std::vector<uint8_t> all;
    all.reserve(4 * 0x10000);
    corvane::gc_write(corvane::GC_MODE, 0x00);
    for (uint8_t plane = 0; plane < 4; ++plane) {
        corvane::gc_write(corvane::GC_READ_MAP, plane);
        for (uint32_t at = 0; at < 0x10000; ++at)
            all.push_back(corvane::video_read(0xA000, static_cast<uint16_t>(at)));
    }
    corvane::gc_write(corvane::GC_READ_MAP, 0);
    corvane::gc_write(corvane::GC_MODE, corvane::GC_MODE_WRITE0_READ1);
    return all;
}

// Fills the whole visible screen with one colour through write mode 2.
inline void fill_screen(uint8_t colour)
{
    corvane::gc_write(corvane::GC_MODE, corvane::GC_MODE_WRITE2_READ1);
    corvane::gc_write(corvane::GC_DATA_ROTATE, 0);
    corvane::gc_write(corvane::GC_BIT_MASK, 0xFF);
    for (uint32_t at = 0; at < uint32_t(corvane::pixel_width / 8) * corvane::pixel_height; ++at)
        corvane::video_write(0xA000, static_cast<uint16_t>(at), colour);
    corvane::gc_write(corvane::GC_MODE, corvane::GC_MODE_WRITE0_READ1);
}

// A key word in the BIOS key buffer, as the keyboard interrupt leaves it.
inline void queue_key(uint16_t key)
{
    uint16_t tail = pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
    pc::poke16(pc::BDA_BASE + tail, key);
    uint16_t next = static_cast<uint16_t>(tail + 2);
    if (pc::BDA_BASE + next >= pc::BDA_KEY_BUFFER_END)
        next = static_cast<uint16_t>(pc::BDA_KEY_BUFFER - pc::BDA_BASE);
    pc::poke16(pc::BDA_KEY_BUFFER_TAIL, next);
}

inline int keys_waiting()
{
    int head = pc::peek16(pc::BDA_KEY_BUFFER_HEAD);
    int tail = pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
    int size = static_cast<int>(pc::BDA_KEY_BUFFER_END - pc::BDA_KEY_BUFFER);
    return ((tail - head + size) % size) / 2;
}

// Counts hide (2) and show (1) requests that reach the real mouse driver.
struct MouseCallCounter {
    int hides = 0;
    int shows = 0;
    pc::FarPtr driver;

    void install()
    {
        driver = pc::get_vector(0x33);
        pc::set_vector(0x33, pc::register_handler("test.mouse_counter", [this](pc::Regs& r) {
            if (r.ax == 0x0002)
                ++hides;
            else if (r.ax == 0x0001)
                ++shows;
            pc::call_far(driver, r);
        }));
    }
};

// A machine with the graphics mode of its adapter set, as video start
// leaves it but without the banner: hooks in place, font copied.
class GraphicsTest : public ::testing::Test {
protected:
    void start(pc::AdapterKind adapter = pc::AdapterKind::VGA, bool mouse_present = true)
    {
        machine_.reset();
        pc::MachineConfig config = config_for(adapter);
        config.mouse_present = mouse_present;
        machine_ = std::make_unique<pc::Machine>(config);
        corvane::reset_driver_state();
        corvane::reset_mouse_hook();
        corvane::init_video_module();
        corvane::init_cograph_module();
    }

    // The graphics mode with hooks and font, skipping the banner.
    void enter_graphics(pc::AdapterKind adapter = pc::AdapterKind::VGA)
    {
        start(adapter);
        counter_.install();
        corvane::startup_screen_mode = 3;
        corvane::graphics_set_screen_mode(corvane::MODE_AUTO);
        corvane::install_hooks();
        corvane::copy_rom_font();
    }

    void TearDown() override
    {
        corvane::hooks_installed = false;
        machine_.reset();
    }

    pc::Machine& machine() { return *machine_; }

    std::unique_ptr<pc::Machine> machine_;
    MouseCallCounter counter_;
};

} // namespace graphics_test
