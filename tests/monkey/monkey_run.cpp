#include "tests/monkey/monkey_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/app_base.h"
#include "app/menu.h"
#include "app/menu_bar.h"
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

// Leaving the program (File > Exit, Alt+X) and the DOS shell are off
// limits: the commands stay disabled, whatever a modal view restores.
void keep_exits_closed(bool& rewired)
{
    if (!rewired && menu_bar) {
        rewire_shell_items(menu_bar->menu, 0);
        rewired = true;
    }
    CommandSet off;
    off.enable_cmd(CMD_QUIT);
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
            if (g_in_error_prompt) {
                // The prompt is answered first, as the user would.
                runner_ = hosts::ScriptRunner();
                std::string error;
                runner_.load_text("key Esc\n", "monkey-end", error);
                return;
            }
            if (!idle_turn_given_) {
                idle_turn_given_ = true;
                return;
            }
            check(machine, runner_.next_command());
            finished_ = true;
            machine.power_off(runner_.exit_code() == 0 ? RUN_PASSED : RUN_FAULT);
        }
    }

    int run_host_program(pc::Machine&, const std::string&, const std::vector<std::string>&) override
    {
        return -1;
    }

    void power_off(pc::Machine& machine, int exit_code) override
    {
        if (finished_)
            return;
        std::string left = hosts::text_screen_left(machine);
        std::fprintf(stderr, "monkey: the program ended with exit code %d at %s\n%s", exit_code,
                     runner_.position().c_str(), left.c_str());
        std::fflush(nullptr);
        std::_Exit(RUN_ENDED_EARLY);
    }

private:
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
    bool finished_ = false;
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
    config.date = pc::DateTime{2027, 1, 4, 9, 30, 0, 0};
    // Beside the program lies the demo's help file.
    config.program_path = CODEMO_PATH;
    pc::Machine machine(config, &host);
    int exit_code = codemo::program_main();
    machine.power_off(exit_code);
}

} // namespace monkey
