// The command shell on a PC running the graphics driver, with the host's
// shell as the program COMSPEC names: what the shell program finds while it runs (plain text mode, the message, no hooks, the
// program's block shrunk, an empty tail) and what is back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/heap.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "demo/command_shell.h"
#include "demo/dos_paths.h"
#include "demo/saved_vectors.h"
#include "graphics/cograph.h"
#include "graphics/driver_state.h"
#include "hosts/common/screen_text.h"
#include "objects/type_registry.h"
#include "platform/bios_data.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"
#include "views/globals.h"

namespace codemo {
namespace {

using namespace corvane;

constexpr uint16_t SCAN_ENTER = 0x1C;

// Answers every wait for a key with Enter (the banner's), and notes what
// the machine looks like while the shell program runs.
class ShellHost : public pc::Host {
public:
    // Each wait is answered with one key, and the count is how the tests notice that the banner
    // has come up again.
    void wait_for_input(pc::Machine& machine, int) override
    {
        ++waits;
        ASSERT_LT(waits, 1000) << "the program waited for more than the banners' keys";
        support::tap_key(machine, SCAN_ENTER);
    }

    // Called where the PC would start the shell program. The state is noted in here because it has
    // changed back by the time run_command_shell returns.
    int run_host_program(pc::Machine& machine, const std::string& path, const std::vector<std::string>& args) override
    {
        ++runs;
        shell_path = path;
        shell_args = args;
        video_mode = pc::peek8(pc::BDA_VIDEO_MODE);
        hooks_were_installed = hooks_installed;
        handlers_were_on = system_handlers_on;
        events_were_on = mouse_events_on;
        error_vector = pc::get_vector(0x24);
        hosts::ScreenText screen = hosts::capture_screen(machine);
        for (int row = 0; row < screen.rows; ++row)
            screen_text += hosts::screen_row_utf8(screen, row) + "\n";
        return 0;
    }

    int waits = 0;
    int runs = 0;
    std::string shell_path;
    // This list and the three flags below start as the opposite of what the test expects, so that
    // a field never filled in fails instead of passing by chance.
    std::vector<std::string> shell_args{"unset"};
    uint8_t video_mode = 0;
    bool hooks_were_installed = true;
    bool handlers_were_on = true;
    bool events_were_on = true;
    pc::FarPtr error_vector;
    std::string screen_text;
};

// The host's SHELL becomes the program's COMSPEC when the PC starts.
class ShellVariable {
public:
    explicit ShellVariable(const char* value)
    {
        // The old value is copied at once, since setenv may overwrite the storage that getenv's
        // pointer refers to.
        if (const char* old = std::getenv("SHELL"))
            saved_ = old;
        setenv("SHELL", value, 1);
    }
    ~ShellVariable()
    {
        if (saved_.empty())
            unsetenv("SHELL");
        else
            setenv("SHELL", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

// The PC with the host's shell as COMSPEC (the --shell=host choice).
pc::MachineConfig host_shell_config()
{
    pc::MachineConfig config = support::test_config();
    config.shell = pc::ShellKind::HOST;
    return config;
}

class CommandShellTest : public ::testing::Test {
protected:
    explicit CommandShellTest(const char* shell = "/bin/sh") : shell_(shell), machine_(host_shell_config(), &host_)
    {
        reset_runtime();
        reset_type_registry();
        reset_event_manager();
        reset_system_handlers();
        reset_view_globals();
        init_heap();
        start_memory();

        save_startup_vectors();
        startup_error_vector_ = pc::get_vector(0x24);
        init_video_module();
        detect_mouse();
        init_cograph_module();
        start_memory();
        start_video();
        start_events();
        start_system_handlers();
    }

    ~CommandShellTest() override
    {
        // The services stop in the reverse of their starting order, and in this body, because the
        // machine they work on is destroyed right after it with the other members.
        stop_system_handlers();
        stop_events();
        stop_video();
    }

    // The order matters: members are built top to bottom, so the host exists and SHELL is set
    // before the machine starts and reads it. Destruction runs the other way, so the machine is
    // gone before SHELL is put back.
    ShellHost host_;
    ShellVariable shell_;
    pc::Machine machine_;
    pc::FarPtr startup_error_vector_;
};

TEST_F(CommandShellTest, TheShellRunsOnPlainDosAndEverythingComesBack)
{
    // The fixture's start has already answered a banner, so later counts are compared with this
    // one and not with zero.
    int banner_waits = host_.waits;
    ASSERT_GT(banner_waits, 0);
    ASSERT_TRUE(system_handlers_on);
    // The handlers must own the vector now; otherwise finding the startup vector while the shell
    // runs would show nothing.
    ASSERT_NE(pc::get_vector(0x24), startup_error_vector_);
    pc::FarPtr end_before = heap_end();
    void* kept = heap_get(64);   // something on the heap that must survive

    run_command_shell();

    ASSERT_EQ(host_.runs, 1);
    EXPECT_EQ(host_.shell_path, "/bin/sh");
    EXPECT_TRUE(host_.shell_args.empty());
    // Mode 3 is the 80 by 25 colour text mode; 0x12, checked below, is the VGA's 640 by 480
    // graphics mode.
    EXPECT_EQ(host_.video_mode, 3);
    EXPECT_FALSE(host_.hooks_were_installed);
    EXPECT_FALSE(host_.handlers_were_on);
    EXPECT_FALSE(host_.events_were_on);
    EXPECT_EQ(host_.error_vector, startup_error_vector_);
    EXPECT_NE(host_.screen_text.find(std::string(SHELL_MESSAGE)), std::string::npos) << host_.screen_text;

    // Back in graphics, after the banner and its key, with every service on.
    EXPECT_GT(host_.waits, banner_waits);
    EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_MODE), 0x12);
    EXPECT_TRUE(hooks_installed);
    EXPECT_TRUE(system_handlers_on);
    EXPECT_TRUE(mouse_events_on);
    EXPECT_EQ(heap_end(), end_before);
    EXPECT_EQ(cache_bottom, heap_end());
    heap_free(kept, 64);
}

class MissingShellTest : public CommandShellTest {
protected:
    MissingShellTest() : CommandShellTest("/nonexistent/shell") {}
};

TEST_F(MissingShellTest, WithoutAShellTheUserIsSimplyBack)
{
    int banner_waits = host_.waits;
    run_command_shell();
    // No program runs, yet the way back must still be complete: the banner waits for its key
    // again, and graphics, handlers and mouse are on.
    EXPECT_EQ(host_.runs, 0);
    EXPECT_GT(host_.waits, banner_waits);
    EXPECT_EQ(pc::peek8(pc::BDA_VIDEO_MODE), 0x12);
    EXPECT_TRUE(system_handlers_on);
    EXPECT_TRUE(mouse_events_on);
}

} // namespace
} // namespace codemo
