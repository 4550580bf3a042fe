// Memory runs out at every point of each thing a user can open: for N = 1,
// 2, ... the heap is exhausted at the Nth request the operation makes,
// down to just less than the memory reserve, until the operation gets
// through without meeting it. Each time the program must say so or get
// through, stay consistent and give back every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "core/heap.h"
#include "core/history.h"
#include "core/memory.h"
#include "demo/demo_app.h"
#include "demo/demo_commands.h"
#include "demo/desktop_file.h"
#include "demo/file_window.h"
#include "hosts/common/script.h"
#include "tests/demo/demo_fixture.h"
#include "tests/monkey/invariants.h"
#include "tests/monkey/sample_folder.h"
#include "tests/support/machine_fixture.h"
#include "views/commands.h"

namespace codemo::oom_test {

namespace {

using namespace corvane;
namespace fs = std::filesystem;

constexpr uint16_t SCAN_ESC = 0x01;
// What the program says when memory runs out: "Not enough memory
// available to complete operation." (and the viewer's "Not enough memory
// to show more than N lines"), and the file dialog's "Too many files."
// for a directory that does not fit.
constexpr std::array<const char*, 2> OUT_OF_MEMORY_SHOWN = {"Not enough memory", "Too many files."};
// An operation that makes more requests than this is not being followed.
constexpr uint32_t MAX_REQUESTS = 5000;
constexpr int MAX_WAITS = 400;

// Memory runs out at the request the countdown reaches: what stays free is
// one paragraph less than the reserve, so memory is low from then on and
// only what the reserve is for can still be had.
struct Countdown {
    uint32_t left = 0;
    bool struck = false;
};
Countdown g_countdown;
// The host folder that is drive C:.
std::string g_folder;

void count_request(size_t)
{
    if (g_countdown.left == 0 || --g_countdown.left != 0)
        return;
    g_countdown.struck = true;
    take_heap_ballast((low_memory_size - 1u) * 16u);
}

// The user: a box that says memory ran out is answered by Enter, whatever
// else the operation opens by its script, and anything left by Esc.
class OomHost : public demo_test::StepHost {
public:
    void wait_for_input(pc::Machine& machine, int timeout_ms) override
    {
        if (!steps.empty() || !active) {
            StepHost::wait_for_input(machine, timeout_ms);
            return;
        }
        std::string text = demo_test::screen_text(machine);
        if (!shows.empty() && text.find(shows) != std::string::npos)
            shown = true;
        if (++waits_here > MAX_WAITS) {
            if (waits_here == MAX_WAITS + 1)
                ADD_FAILURE() << "the program kept waiting; the screen:\n" << text;
            support::tap_key(machine, SCAN_ESC);
            return;
        }
        if (std::any_of(OUT_OF_MEMORY_SHOWN.begin(), OUT_OF_MEMORY_SHOWN.end(),
                        [&](const char* said) { return text.find(said) != std::string::npos; })) {
            told = true;
            support::tap_key(machine, demo_test::SCAN_ENTER);
            return;
        }
        if (!runner.finished() && runner.step(machine) != hosts::ScriptProgress::FINISHED)
            return;
        support::tap_key(machine, SCAN_ESC);
    }

    // A run-time error ends the process: say where it happened first.
    void power_off(pc::Machine& machine, int exit_code) override
    {
        std::fprintf(stderr, "the program stopped with exit code %d in %s, memory out at request %u\n%s", exit_code,
                     operation.c_str(), countdown_start, demo_test::screen_text(machine).c_str());
        ADD_FAILURE() << "the program stopped";
    }

    void begin(const std::string& script, const std::string& shows_text)
    {
        runner = hosts::ScriptRunner();
        std::string error;
        ASSERT_TRUE(runner.load_text(script, "input", error)) << error;
        shows = shows_text;
        active = true;
        shown = false;
        told = false;
        waits_here = 0;
    }

    hosts::ScriptRunner runner;
    std::string operation;
    uint32_t countdown_start = 0;
    std::string shows;
    // Until the first operation the steps of the start answer alone.
    bool active = false;
    bool shown = false;
    bool told = false;
    int waits_here = 0;
};

struct Operation {
    const char* name;
    // Before the loop, once: what the operation needs on the desktop.
    std::function<void()> set_up;
    std::function<void(DemoApp&)> run;
    // The user's answers to what it opens.
    const char* script;
    // Text on the screen, at some wait or at the end, when it got through.
    const char* shows;
    // Besides the screen, whether it got through (null: the screen says).
    std::function<bool()> done;
};

// The desktop's subviews but its backdrop, front first.
std::vector<View*> windows()
{
    std::vector<View*> out;
    desktop->for_each([&](View* v) {
        if (v != static_cast<View*>(desktop->backdrop))
            out.push_back(v);
    });
    return out;
}

// Test names and messages show an operation by its name.
void PrintTo(const Operation& op, std::ostream* out)
{
    *out << op.name;
}

class OomLoop : public ::testing::TestWithParam<Operation> {
protected:
    OomLoop() : folder_(make_folder()), machine_(machine_config(folder_), &host_)
    {
        g_folder = folder_;
        app_ = demo_test::start_demo(host_);
    }

    ~OomLoop() override
    {
        set_heap_request_watch(nullptr);
        give_back_heap_ballast();
        demo_test::stop_demo(app_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    static std::string make_folder()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->name()) : "run";
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        fs::path dir = fs::temp_directory_path() / ("codemo-oom-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        invariants::fill_sample_folder(dir.string());
        return dir.string();
    }

    static pc::MachineConfig machine_config(const std::string& folder)
    {
        pc::MachineConfig config = support::test_config();
        config.date = pc::DateTime{2027, 1, 4, 9, 30, 0, 0};
        config.mounts.push_back(pc::Mount{'C', folder});
        config.program_path = CODEMO_PATH;
        return config;
    }

    // Closes the windows that were not there before.
    void close_new_windows(const std::vector<View*>& before)
    {
        for (View* v : windows()) {
            if (std::find(before.begin(), before.end(), v) == before.end())
                v->destroy();
        }
    }

    std::string folder_;
    OomHost host_;
    pc::Machine machine_;
    DemoApp* app_ = nullptr;
};

void command(DemoApp& app, uint16_t command)
{
    Event e;
    e.what = EVT_COMMAND;
    e.message.command = command;
    app.handle_event(e);
}

TEST_P(OomLoop, SaysSoOrGetsThroughAndGivesEveryByteBack)
{
    const Operation& op = GetParam();
    if (op.set_up)
        op.set_up();
    app_->idle();
    const std::vector<View*> windows_before = windows();
    const HeapCensus start = heap_census();
    ASSERT_EQ(start.fault, "");

    bool completed_untouched = false;
    uint32_t n = 1;
    for (; n <= MAX_REQUESTS && !completed_untouched; ++n) {
        host_.begin(op.script, op.shows);
        host_.operation = op.name;
        host_.countdown_start = n;
        g_countdown = Countdown{n, false};
        set_heap_request_watch(count_request);
        op.run(*app_);
        set_heap_request_watch(nullptr);
        bool struck = g_countdown.struck;
        give_back_heap_ballast();
        app_->idle();

        std::string screen = demo_test::screen_text(machine_);
        bool got_through = host_.shown || (op.shows[0] && screen.find(op.shows) != std::string::npos);
        if (!op.shows[0])
            got_through = true;
        if (op.done)
            got_through = got_through && op.done();
        if (struck)
            EXPECT_TRUE(got_through || host_.told)
                << op.name << ", memory out at request " << n << ": neither done nor told; the screen:\n"
                << screen;
        else
            EXPECT_TRUE(got_through) << op.name << " with memory enough did not get through; the screen:\n" << screen;
        completed_untouched = !struck;

        close_new_windows(windows_before);
        app_->idle();
        HeapCensus now = heap_census();
        EXPECT_EQ(now.fault, "") << op.name << ", request " << n;
        EXPECT_EQ(now.used_bytes, start.used_bytes) << op.name << ", memory out at request " << n;
        EXPECT_EQ(now.live_blocks, start.live_blocks) << op.name << ", memory out at request " << n;
        EXPECT_EQ(invariants::check_view_tree(application), "") << op.name << ", request " << n;
        EXPECT_EQ(invariants::check_repaint(machine_, application), "") << op.name << ", request " << n;
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_TRUE(completed_untouched) << op.name << " still met the exhausted heap after " << MAX_REQUESTS
                                     << " requests";
    // It made at least one request, so the loop saw memory run out at least once.
    EXPECT_GT(n, 2u) << op.name;
    RecordProperty("requests", static_cast<int>(n - 2));
    std::printf("%s: memory ran out at each of its %u requests\n", op.name, n - 2);
}

fs::path desktop_file() { return fs::path(g_folder) / "CODEMO.DSK"; }

bool desktop_file_written()
{
    std::error_code ec;
    return fs::file_size(desktop_file(), ec) > 0 && !ec;
}

void open_accessories()
{
    command(*static_cast<DemoApp*>(application), CMD_PUZZLE);
    command(*static_cast<DemoApp*>(application), CMD_CALENDAR);
    command(*static_cast<DemoApp*>(application), CMD_ASCII_TABLE);
    // A viewer too, whose load reads its file again.
    desktop->insert(new FileWindow("C:\\LONG.TXT"));
}

// A desktop file of four windows, and the desktop left empty.
void save_accessories()
{
    open_accessories();
    save_desktop();
    ASSERT_TRUE(desktop_file_written());
    for (View* v : windows())
        v->destroy();
}

int window_count()
{
    return static_cast<int>(windows().size());
}

const Operation OPERATIONS[] = {
    {"puzzle", nullptr, [](DemoApp& a) { command(a, CMD_PUZZLE); }, "", "Puzzle", nullptr},
    {"calendar", nullptr, [](DemoApp& a) { command(a, CMD_CALENDAR); }, "", "Calendar", nullptr},
    {"ascii_table", nullptr, [](DemoApp& a) { command(a, CMD_ASCII_TABLE); }, "", "ASCII Chart", nullptr},
    {"calculator", nullptr, [](DemoApp& a) { command(a, CMD_CALCULATOR); }, "", "Calculator", nullptr},
    {"styx", nullptr, [](DemoApp& a) { command(a, CMD_STYX); }, "", "S T Y X", nullptr},
    {"about", nullptr, [](DemoApp& a) { command(a, CMD_ABOUT); }, "key Enter\n", "Corvane Demo", nullptr},
    {"colors", nullptr, [](DemoApp& a) { command(a, CMD_COLORS); }, "key Enter\n", "Colors", nullptr},
    {"mouse_options", nullptr, [](DemoApp& a) { command(a, CMD_MOUSE_OPTIONS); }, "key Enter\n", "Mouse options",
     nullptr},
    {"open_file_dialog", nullptr, [](DemoApp& a) { command(a, CMD_OPEN_FILE); }, "key Esc\n", "LONG.TXT", nullptr},
    {"file_viewer", nullptr, [](DemoApp& a) { command(a, CMD_OPEN_FILE); }, "type \"LONG.TXT\"\nkey Enter\n",
     "Line 3 of a text", nullptr},
    {"help",
     nullptr,
     [](DemoApp& a) {
         Event e;
         e.what = EVT_COMMAND;
         e.message.command = CMD_HELP;
         a.put_event(e);
         Event got;
         a.get_event(got);
     },
     "key Esc\n", "Help", nullptr},
    {"change_dir_dialog", nullptr, [](DemoApp& a) { command(a, CMD_CHANGE_DIR); }, "key Esc\n", "Change Directory",
     nullptr},
    // A directory read while the dialog is open, after a folder was typed.
    {"file_dialog_subfolder", nullptr, [](DemoApp& a) { command(a, CMD_OPEN_FILE); },
     "type \"SUB\\\\\"\nkey Enter\nkey Esc\n", "README.TXT", nullptr},
    {"history_picker", [] { add_history_entry(100, "OLDNAME.TXT"); }, [](DemoApp& a) { command(a, CMD_OPEN_FILE); },
     "key Down\nkey Esc\nkey Esc\n", "OLDNAME.TXT", nullptr},
    {"save_desktop", open_accessories,
     [](DemoApp& a) {
         std::error_code ec;
         fs::remove(desktop_file(), ec);
         command(a, CMD_SAVE_DESKTOP);
     },
     "", "", desktop_file_written},
    {"retrieve_desktop", save_accessories, [](DemoApp& a) { command(a, CMD_RETRIEVE_DESKTOP); }, "", "",
     [] { return window_count() == 4; }},
};

INSTANTIATE_TEST_SUITE_P(Operations, OomLoop, ::testing::ValuesIn(OPERATIONS),
                         [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

} // namespace

} // namespace codemo::oom_test
