/*
 * Runs a program on its own thread in strict alternation with the test thread, `turn_` saying
 * under `mutex_` whose move it is. `run` appends script lines and hands over the turn; the program
 * then calls back through its host whenever it waits for input, and each call steps the script
 * until nothing is left and the turn goes back. A `ProgramStop` thrown from such a callback ends
 * the program early by unwinding its stack to `program_thread`. The screen readers belong to the
 * test's turn, while the program stands still.
 */
#include "testing/program_run.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/framework_globals.h"
#include "core/event_manager.h"
#include "core/runtime.h"
#include "core/system_handlers.h"
#include "hosts/common/host_program.h"
#include "objects/type_registry.h"
#include "views/globals.h"

namespace corvane::testing {

namespace {

// Thrown on the program's thread where it waits or powers off, so that the
// program's stack unwinds to the thread's start instead of the process
// ending as it would on a switched-off PC.
struct ProgramStop {
    int exit_code;
};

std::string quoted(std::string_view text)
{
    // Quotes and backslashes get a backslash in front, so `say "hi"` becomes `"say \"hi\""` and
    // stays one argument.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string cell(int col, int row)
{
    return std::to_string(col) + " " + std::to_string(row);
}

} // namespace

class ProgramRun::RunHost : public pc::Host {
public:
    explicit RunHost(ProgramRun& run) : run_(run) {}

    void wait_for_input(pc::Machine&, int) override { run_.program_waits(); }

    // Nobody can type to a program started from the run: it reads an empty input.
    int run_host_program(pc::Machine&, const std::string& path, const std::vector<std::string>& args) override
    {
        return hosts::run_host_program(path, args, hosts::ChildInput::NONE);
    }

    void power_off(pc::Machine&, int exit_code) override { run_.program_powers_off(exit_code); }

private:
    ProgramRun& run_;
};

pc::MachineConfig run_config()
{
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    // With an error code the lookup does not throw; if the link cannot be read, `program_path`
    // keeps its default.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        config.program_path = self.string();
    return config;
}

ProgramRun::ProgramRun(hosts::ProgramMain program, pc::MachineConfig config)
    : host_(std::make_unique<RunHost>(*this))
{
    config.clock = pc::ClockKind::VIRTUAL;
    // The machine is given a bare pointer to the host, so `host_` has to exist first and outlive
    // it.
    machine_ = std::make_unique<pc::Machine>(config, host_.get());
    reset_framework_globals();
    runner_.hold_reports();
    std::string unused;
    // The empty script is named "steps", the same prefix `run` puts on its own error.
    runner_.load_text("", "steps", unused);

    // `turn_` starts as PROGRAM, so no hand-over is needed here: the wait releases the mutex and
    // ends at the program's first idle point or at its end.
    std::unique_lock lock(mutex_);
    thread_ = std::thread([this, program] { program_thread(program); });
    turn_changed_.wait(lock, [this] { return turn_ == Turn::TEST; });
}

ProgramRun::~ProgramRun()
{
    // An ended program has no thread left to give the turn back, so handing over to it would block
    // forever.
    if (!ended_) {
        abandoning_ = true;
        hand_over();
    }
    // The program's thread uses the machine until it finishes, so the join must come before the
    // reset.
    thread_.join();
    machine_.reset();
}

void ProgramRun::program_thread(hosts::ProgramMain program)
{
    int exit_code = 0;
    try {
        exit_code = program();
    } catch (const ProgramStop& stop) {
        exit_code = stop.exit_code;
    }
    // The result is stored under the same lock as the turn, so the test sees `ended_` and
    // `exit_code_` as soon as it wakes.
    std::lock_guard lock(mutex_);
    ended_ = true;
    exit_code_ = exit_code;
    turn_ = Turn::TEST;
    turn_changed_.notify_all();
}

void ProgramRun::hand_over()
{
    std::unique_lock lock(mutex_);
    turn_ = Turn::PROGRAM;
    turn_changed_.notify_all();
    turn_changed_.wait(lock, [this] { return turn_ == Turn::TEST; });
}

void ProgramRun::program_waits()
{
    for (;;) {
        // Once unwinding has begun, destructors that poll see no input;
        // throwing again from inside one would end the process.
        if (abandoning_) {
            if (std::uncaught_exceptions() > 0)
                return;
            throw ProgramStop{0};
        }
        switch (runner_.step(*machine_)) {
        case hosts::ScriptProgress::RUN_PROGRAM:
        case hosts::ScriptProgress::WAITING:
            return;
        case hosts::ScriptProgress::QUIT:
            throw ProgramStop{runner_.exit_code()};
        case hosts::ScriptProgress::FINISHED: {
            // The program sleeps here between two calls of `run`. On waking, `break` leaves only
            // the switch, so the loop checks `abandoning_` again before stepping the new lines.
            std::unique_lock lock(mutex_);
            turn_ = Turn::TEST;
            turn_changed_.notify_all();
            turn_changed_.wait(lock, [this] { return turn_ == Turn::PROGRAM; });
            break;
        }
        }
    }
}

void ProgramRun::program_powers_off(int exit_code)
{
    throw ProgramStop{exit_code};
}

bool ProgramRun::run(std::string_view lines)
{
    error_.clear();
    if (ended_) {
        error_ = "the program has already ended (exit code " + std::to_string(exit_code_) + ")";
        return false;
    }
    // Lines that are refused return before the hand-over, so the program does not move.
    if (!runner_.append_text(lines, error_))
        return false;
    hand_over();
    error_ = runner_.take_held_reports();
    if (!error_.empty()) {
        error_.pop_back();  // the report's line break
        return false;
    }
    // A program may end on the last key (its quit key) before the steps
    // that release it, but checks it never reached have not passed.
    if (ended_) {
        const auto& commands = runner_.commands();
        for (size_t i = runner_.next_command(); i < commands.size(); ++i) {
            if (commands[i].op == hosts::ScriptOp::EXPECT) {
                error_ = "steps:" + std::to_string(commands[i].line) + ": the program ended before this check";
                return false;
            }
        }
    }
    return true;
}

bool ProgramRun::key(std::string_view names)
{
    return run("key " + std::string(names));
}

bool ProgramRun::type(std::string_view text)
{
    return run("type " + quoted(text));
}

bool ProgramRun::click(int col, int row)
{
    return run("click " + cell(col, row));
}

bool ProgramRun::right_click(int col, int row)
{
    return run("click " + cell(col, row) + " right");
}

bool ProgramRun::double_click(int col, int row)
{
    return run("double-click " + cell(col, row));
}

bool ProgramRun::drag(int from_col, int from_row, int to_col, int to_row)
{
    return run("drag " + cell(from_col, from_row) + " " + cell(to_col, to_row));
}

bool ProgramRun::move(int col, int row)
{
    return run("move " + cell(col, row));
}

bool ProgramRun::wait(uint32_t ticks)
{
    return run("wait " + std::to_string(ticks));
}

bool ProgramRun::idle()
{
    return run("idle");
}

hosts::ScreenText ProgramRun::screen()
{
    // The machine lives until the destructor, so the last screen can still be read after the
    // program has ended.
    return hosts::capture_screen(*machine_);
}

std::string ProgramRun::row(int row)
{
    return hosts::screen_row_utf8(screen(), row);
}

std::string ProgramRun::text()
{
    return hosts::screen_text_lines(screen());
}

std::string ProgramRun::dump()
{
    return hosts::format_dump(screen());
}

uint8_t ProgramRun::attr(int col, int row)
{
    hosts::ScreenText s = screen();
    // A cell off the screen gives 0, which a real cell may hold too.
    if (col < 0 || row < 0 || col >= s.columns || row >= s.rows)
        return 0;
    return s.attr_at(col, row);
}

bool ProgramRun::row_contains(int row, std::string_view text)
{
    // `this->` is needed because the parameter `row` hides the method.
    return this->row(row).find(text) != std::string::npos;
}

} // namespace corvane::testing
