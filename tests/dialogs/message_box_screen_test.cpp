// A message box in the program's real setting: the whole application on an
// EGA in its 80 × 25 graphics mode, and the box read back from the pixels.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "app/application.h"
#include "app/desktop.h"
#include "core/event_manager.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "dialogs/message_box.h"
#include "graphics/cograph.h"
#include "graphics/driver_state.h"
#include "graphics/mouse_hook.h"
#include "platform/screen_reader.h"
#include "tests/support/machine_fixture.h"
#include "views/globals.h"

namespace corvane::testing {
namespace {

constexpr uint16_t SCAN_ESC = 0x01;
constexpr uint16_t SCAN_ENTER = 0x1C;

class MessageBoxScreenTest : public support::MachineFixture {
protected:
    MessageBoxScreenTest()
    {
        pc::MachineConfig config = support::test_config();
        config.adapter = pc::AdapterKind::EGA;
        restart(config);
        reset_view_globals();
        reset_event_manager();
        reset_system_handlers();
        reset_driver_state();
        reset_mouse_hook();
        init_video_module();
        init_cograph_module();
        detect_mouse();
        // The banner waits for a key; after it the script's steps run.
        steps.push_back([this] { tap_key(SCAN_ENTER); });
        host().on_wait = [this](pc::Machine&) {
            if (steps.empty())
                return;
            auto s = std::move(steps.front());
            steps.pop_front();
            s();
        };
    }
    ~MessageBoxScreenTest() override
    {
        EXPECT_TRUE(steps.empty());
        host().on_wait = nullptr;
        hooks_installed = false;
    }

    std::string row(const pc::ScreenCells& s, int x, int y, int width)
    {
        std::string r;
        for (int i = 0; i < width; ++i)
            r += static_cast<char>(s.at(x + i, y).ch);
        return r;
    }

    std::deque<std::function<void()>> steps;
};

TEST_F(MessageBoxScreenTest, ErrorBoxOnTheGraphicsScreen)
{
    Application app;
    app.make_views();
    ASSERT_EQ(desktop->size, (Point{80, 23}));

    pc::ScreenCells seen;
    steps.push_back([&] { seen = pc::read_screen(machine()); });
    steps.push_back([this] { tap_key(SCAN_ESC); });
    EXPECT_EQ(message_box("\x03The file could not be read.", nullptr, BOX_ERROR | BOX_OK_BUTTON), CMD_CANCEL);

    // The box's corner is at column 20 of screen row 8; text from (23, 10).
    ASSERT_EQ(seen.rows, 25);
    EXPECT_NE(row(seen, 20, 8, 40).find(" Error "), std::string::npos);
    EXPECT_EQ(row(seen, 23, 10, 35), "    The file could not be read.    ");
    EXPECT_EQ(row(seen, 35, 14, 10), "    OK   \xDC");
    // The focused button in its selected colours with the shortcut K in
    // yellow; the text black on grey.
    EXPECT_EQ(seen.at(39, 14).attr, 0x2F);
    EXPECT_EQ(seen.at(40, 14).attr, 0x2E);
    EXPECT_EQ(seen.at(27, 10).attr, 0x70);
}

} // namespace
} // namespace corvane::testing
