#include "tests/monkey/monkey_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/app_base.h"
#include "core/event.h"
#include "app/menu.h"
#include "app/menu_bar.h"
#include "core/heap.h"
#include "core/system_handlers.h"
#include "demo/demo_commands.h"
#include "demo/program.h"
#include "hosts/common/script.h"
#include "hosts/common/screen_text.h"
#include "platform/machine.h"
#include "tests/monkey/invariants.h"
#include "tests/monkey/sample_folder.h"
#include "views/commands.h"
#include "views/globals.h"
#include "views/view.h"
#include "views/view_group.h"

namespace monkey {

namespace {

using namespace corvane;

// The DOS shell's menu item is given this command instead, which stays
// disabled: a shell would wait for a person at its prompt.
constexpr uint16_t CMD_MONKEY_NOTHING = 250;

void rewire_shell_items(Menu* menu, int depth)
{
    if (!menu || depth > 8)
        return;
    for (MenuItem* item = menu->items; item; item = item->next) {
        if (item->is_submenu())
            rewire_shell_items(item->submenu, depth + 1);
        else if (item->command == codemo::CMD_DOS_SHELL)
            item->command = CMD_MONKEY_NOTHING;
    }
}

CommandSet exits()
{
    CommandSet set;
    set.enable_cmd(CMD_QUIT);
    return set;
}

// Leaving the program (File > Exit, Alt+X) and the DOS shell are off
// limits until the end: the commands stay disabled, whatever a modal view
// restores.
void keep_exits_closed(bool& rewired)
{
    if (!rewired && menu_bar) {
        rewire_shell_items(menu_bar->menu, 0);
        rewired = true;
    }
    CommandSet off = exits();
    off.enable_cmd(CMD_MONKEY_NOTHING);
    if (current_commands.intersects(off))
        View::disable_commands(off);
}

// The critical-error prompt waits for its key inside a DOS call, drawn on
// the bottom row behind the views' back: nothing is judged while it asks.
SystemErrorHandler g_error_handler = nullptr;
bool g_in_error_prompt = false;

uint16_t watched_error_handler(uint16_t code, uint8_t drive)
{
    g_in_error_prompt = true;
    uint16_t answer = g_error_handler ? g_error_handler(code, drive) : 1;
    g_in_error_prompt = false;
    return answer;
}

void watch_error_prompt()
{
    if (system_error_handler == watched_error_handler)
        return;
    g_error_handler = system_error_handler;
    system_error_handler = watched_error_handler;
}

class MonkeyHost : public pc::Host {
public:
    MonkeyHost(hosts::ScriptRunner runner, const RunOptions& options) : runner_(std::move(runner)), options_(options)
    {
        next_check_ = options_.check_every;
    }

    void wait_for_input(pc::Machine& machine, int) override
    {
        size_t done = runner_.next_command();
        if (options_.progress)
            options_.progress->steps_done = done;
        if (application && desktop && done > 0) {
            if (!quitting_)
                keep_exits_closed(rewired_);
            watch_error_prompt();
            if (done >= next_check_ && !g_in_error_prompt) {
                // The program's idle work (the status line, the broadcast
                // of a changed command set) runs after this wait: it gets
                // one turn before the screen is judged.
                if (!idle_turn_given_ || (commands_changed && idle_turns_ < MAX_IDLE_TURNS)) {
                    idle_turn_given_ = true;
                    ++idle_turns_;
                    return;
                }
                check(machine, done);
                next_check_ = done + options_.check_every;
                idle_turn_given_ = false;
                idle_turns_ = 0;
            }
        }
        switch (runner_.step(machine)) {
        case hosts::ScriptProgress::RUN_PROGRAM:
        case hosts::ScriptProgress::WAITING:
            return;
        case hosts::ScriptProgress::QUIT:
        case hosts::ScriptProgress::FINISHED:
            end_of_script(machine);
        }
    }

    int run_host_program(pc::Machine&, const std::string&, const std::vector<std::string>&) override
    {
        return -1;
    }

    void power_off(pc::Machine& machine, int exit_code) override
    {
        if (ended_)
            return;
        std::string left = hosts::text_screen_left(machine);
        std::fprintf(stderr, "monkey: the program ended with exit code %d at %s\n%s", exit_code,
                     runner_.position().c_str(), left.c_str());
        std::fflush(nullptr);
        std::_Exit(RUN_ENDED_EARLY);
    }

    // The program has returned from its main: the run is over.
    void program_ended() { ended_ = true; }

private:
    // After the last step: the checks once more, then the user closes
    // whatever is open with Esc and leaves by File > Exit, so that the
    // program takes everything down itself.
    void end_of_script(pc::Machine& machine)
    {
        if (g_in_error_prompt) {
            press("key Esc");
            return;
        }
        if (!final_checked_) {
            if (!idle_turn_given_) {
                idle_turn_given_ = true;
                return;
            }
            check(machine, runner_.next_command());
            final_checked_ = true;
        }
        // A modal view, or a window moved by the keys, waits for Esc.
        if (modal_top || dragging()) {
            if (++escapes_ > MAX_ESCAPES)
                fault(machine, "the modal views do not close with Esc");
            press("key Esc");
            return;
        }
        if (++quit_requests_ > MAX_QUIT_REQUESTS)
            fault(machine, "the program does not quit");
        quitting_ = true;
        View::enable_commands(exits());
        Event e;
        e.what = EVT_COMMAND;
        e.message.command = CMD_QUIT;
        application->put_event(e);
    }

    static bool dragging()
    {
        for (View* v = application; v; v = dynamic_cast<ViewGroup*>(v) ? static_cast<ViewGroup*>(v)->current : nullptr) {
            if (v->has_state(STATE_DRAGGING))
                return true;
        }
        return false;
    }

    void press(const char* keys)
    {
        runner_ = hosts::ScriptRunner();
        std::string error;
        runner_.load_text(std::string(keys) + "\n", "monkey-end", error);
    }

    [[noreturn]] void fault(pc::Machine& machine, const std::string& what)
    {
        hosts::ScreenText screen = hosts::capture_screen(machine);
        std::fprintf(stderr, "monkey: at the end of the script: %s; the screen:\n%s", what.c_str(),
                     hosts::screen_text_lines(screen).c_str());
        std::fflush(nullptr);
        std::_Exit(RUN_FAULT);
    }

    void check(pc::Machine& machine, size_t done)
    {
        std::string fault = invariants::check_all(machine, application);
        if (fault.empty())
            return;
        std::fprintf(stderr, "monkey: after %zu steps (%s): %s\n", done, runner_.position().c_str(), fault.c_str());
        std::fflush(nullptr);
        std::_Exit(RUN_FAULT);
    }

    hosts::ScriptRunner runner_;
    RunOptions options_;
    size_t next_check_ = 0;
    bool ended_ = false;
    bool final_checked_ = false;
    bool quitting_ = false;
    static constexpr int MAX_ESCAPES = 100;
    static constexpr int MAX_QUIT_REQUESTS = 20;
    int escapes_ = 0;
    int quit_requests_ = 0;
    bool rewired_ = false;
    static constexpr int MAX_IDLE_TURNS = 4;
    bool idle_turn_given_ = false;
    int idle_turns_ = 0;
};

} // namespace

void run_in_this_process(const RunOptions& options)
{
    hosts::ScriptRunner runner;
    std::string error;
    if (!runner.load_text(options.script, "monkey-script", error)) {
        std::fprintf(stderr, "monkey: %s\n", error.c_str());
        std::_Exit(RUN_FAULT);
    }
    if (chdir(options.folder.c_str()) != 0) {
        std::fprintf(stderr, "monkey: cannot enter %s\n", options.folder.c_str());
        std::_Exit(RUN_FAULT);
    }
    MonkeyHost host(std::move(runner), options);
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    config.memory_kb = options.memory_kb;
    if (options.ega)
        config.adapter = pc::AdapterKind::EGA;
    config.date = pc::DateTime{2027, 1, 4, 9, 30, 0, 0};
    // Beside the program lies the demo's help file.
    config.program_path = CODEMO_PATH;
    pc::Machine machine(config, &host);
    int exit_code = codemo::program_main();
    host.program_ended();
    // The program has taken its views down and stopped its services: the
    // heap holds nothing any more.
    HeapCensus census = heap_census();
    if (!census.fault.empty() || census.used_bytes != 0) {
        std::fprintf(stderr, "monkey: after the program ended the heap holds %zu bytes in %zu blocks%s%s\n",
                     census.used_bytes, census.live_blocks, census.fault.empty() ? "" : ": ", census.fault.c_str());
        exit_code = RUN_FAULT;
    }
    std::fflush(nullptr);
    machine.power_off(exit_code);
}

} // namespace monkey
