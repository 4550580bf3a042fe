// A program on the framework, run in the test's own process on a fresh PC
// with a virtual clock and no screen: the test hands it keys, typing and
// mouse actions written as lines of the input-script language, which take
// turns with the program by the same step rules as a script, and reads the
// screen's text and attributes back while the program waits for input.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "hosts/common/launcher.h"
#include "hosts/common/screen_text.h"
#include "hosts/common/script.h"
#include "platform/config.h"
#include "platform/machine.h"

namespace corvane::testing {

// The launcher's defaults for a run: a virtual clock, the test program's
// own path as the program's, drive C: on the working folder.
pc::MachineConfig run_config();

class ProgramRun {
public:
    // Powers on a PC built from `config` (its clock made virtual) and
    // starts `program` on it. The program runs until it first waits for
    // input: with the graphics driver, on its banner.
    explicit ProgramRun(hosts::ProgramMain program, pc::MachineConfig config = run_config());
    // A program still running is stopped where it waits, its stack
    // unwound, before the PC is switched off.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Script lines ("key Alt+X", "click 10 0", several lines at once), run
    // step by step until the program waits with nothing left or ends.
    // False, with the reason in `error()`, for a malformed line, a line
    // that cannot run (a cell off the screen), a failed `expect`, or a
    // program that had already ended. `quit` switches the PC off.
    bool run(std::string_view lines);
    bool key(std::string_view names);       // "Enter", "F10 Down Enter", "Alt+X"
    bool type(std::string_view text);       // printable ASCII
    bool click(int col, int row);
    bool right_click(int col, int row);
    bool double_click(int col, int row);
    bool drag(int from_col, int from_row, int to_col, int to_row);
    bool move(int col, int row);
    bool wait(uint32_t ticks);
    bool idle();

    // Whether the program is still running, and what it ended with (its
    // return value, or the code it halted or stopped with).
    bool running() const { return !ended_; }
    int exit_code() const { return exit_code_; }
    const std::string& error() const { return error_; }

    // The screen as it is now, read back from the picture in graphics modes.
    hosts::ScreenText screen();
    std::string row(int row);               // UTF-8, every cell
    std::string text();                     // the rows without trailing blanks
    std::string dump();                     // the dump form: rows, an empty line, attributes
    uint8_t attr(int col, int row);
    bool row_contains(int row, std::string_view text);

    pc::Machine& machine() { return *machine_; }

private:
    class RunHost;
    enum class Turn { PROGRAM, TEST };

    // Gives the program the turn and waits until it hands it back.
    void hand_over();
    void program_thread(hosts::ProgramMain program);
    // The program's side of a wait for input: steps the script, and
    // whenever it has nothing left, lets the test have its turn.
    void program_waits();
    [[noreturn]] void program_powers_off(int exit_code);

    std::unique_ptr<RunHost> host_;
    std::unique_ptr<pc::Machine> machine_;
    hosts::ScriptRunner runner_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable turn_changed_;
    Turn turn_ = Turn::PROGRAM;
    bool abandoning_ = false;  // the test is over: the program unwinds at its next wait
    bool ended_ = false;
    int exit_code_ = 0;
    std::string error_;
};

} // namespace corvane::testing
