/*
 * Runs the launcher with the headless host on small script files and checks exit codes, error
 * output, screen dumps and printed text. Where the launcher is run, EXPECT_EXIT does it in a child
 * process, because run_codemo ends its process. Results therefore come back as an exit status, as
 * standard error matched against a pattern, or through files in the test's temporary folder. Exit
 * code 0 stands for a script that went through, 1 for failed or unreached checks, and 2 for a
 * command line or script that was refused. The last two tests build a HeadlessHost and a Machine
 * in the test process itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/launcher.h"
#include "hosts/common/text_demo.h"
#include "hosts/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

// A program that stops with a message on its text screen, as a run-time
// error does.
int message_main()
{
    for (char c : std::string("Runtime error 211.")) {
        pc::Regs r;
        // AH 0Eh is the BIOS teletype call and AL the character, so 'R' (52h) gives 0E52h. The
        // cast to uint8_t keeps a negative char from spreading its sign bits into AH.
        r.ax = uint16_t(0x0E00 | uint8_t(c));
        pc::int86(0x10, r);
    }
    return 211;
}

// Runs the launcher as codemo's entry does, with the platform's text demo
// (or `program`) as the program; the launcher ends the process when the
// machine powers off. Standard output goes to `stdout_path` when given.
[[noreturn]] void run_codemo(std::vector<std::string> args, hosts::ProgramMain program = hosts::text_demo_main,
                             const std::string& stdout_path = {})
{
    // 99 is none of the codes the tests expect, so a failed redirection cannot pass for a result
    // of the launcher.
    if (!stdout_path.empty() && !std::freopen(stdout_path.c_str(), "w", stdout))
        std::_Exit(99);
    args.insert(args.begin(), "codemo");
    // The pointers lead into the strings of args, so args must not change once this list is built.
    // That is why the program name goes in first.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // As for a real main, argv ends with a null pointer that argc does not count.
    argv.push_back(nullptr);
    // No other factory is set, which is what makes --host=sdl fail below as a host that is not
    // built in.
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
    // When launch returns instead of ending the process, as for a refused command line, its result
    // still becomes the exit code.
    std::_Exit(hosts::launch(static_cast<int>(args.size()), argv.data(), factories, program));
}

std::string write_file(const std::string& name, const std::string& text)
{
    std::string path = testing::TempDir() + name;
    // The temporary stream is closed at the end of this statement, so the text is complete on disk
    // before a child process opens the file. An earlier file of the same name is overwritten.
    std::ofstream(path) << text;
    return path;
}

// A file that cannot be opened gives an empty list, so callers check the size before they index.
std::vector<std::string> read_lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Reads the bytes as they are, line ends included. A missing file and an empty one both give "".
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trimmed(std::string s)
{
    // For a string of blanks find_last_not_of returns npos, and npos + 1 is 0, so everything is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class HeadlessHostTest : public testing::Test {};

TEST_F(HeadlessHostTest, ScriptDrivesATextProgramAndDumpsItsScreen)
{
    std::string dump = testing::TempDir() + "headless_demo.dump";
    // A dump left by an earlier run must not satisfy the checks when this run writes none.
    std::remove(dump.c_str());
    // The dump has to come before Esc, which ends the demo. Each earlier command leaves its trace
    // on a row of the screen that is checked below.
    std::string script = write_file("headless_demo.script",
                                    "# the platform's text demo, driven like a user would\n"
                                    "expect 0 \"Corvane platform demo\"\n"
                                    "type \"Hello\"\n"
                                    "key F3\n"
                                    "click 12 7\n"
                                    "wait 5\n"
                                    "dump " + dump + "\n"
                                    "key Esc\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(0), "");

    std::vector<std::string> lines = read_lines(dump);
    ASSERT_EQ(lines.size(), 51u) << "25 rows, an empty line, 25 rows of attributes";
    EXPECT_EQ(trimmed(lines[0]), " Corvane platform demo");
    // The key word holds the scan code of F3, 3D, in the high byte and no character in the low
    // byte.
    EXPECT_EQ(trimmed(lines[4]), " Key:   3D00  shift flags 00");
    EXPECT_EQ(trimmed(lines[5]), " Typed: Hello");
    EXPECT_EQ(trimmed(lines[7]), " Mouse: column 12, row 7, buttons 0");
    // The headless host defaults to the virtual clock, so "wait 5" gives exactly five ticks
    // however long the test really takes.
    EXPECT_EQ(trimmed(lines[8]), " Ticks: 5");
    EXPECT_EQ(lines[25], "");
    std::string title_attrs;
    // Each cell's attribute is two hex digits, so a row of 80 cells is 160 characters.
    for (int i = 0; i < 80; ++i)
        title_attrs += "1F";
    EXPECT_EQ(lines[26], title_attrs) << "the title row is white on blue";
    EXPECT_EQ(lines[31].substr(0, 16), "0707070707070707");
    EXPECT_EQ(lines[31].substr(16, 4), "0E0E") << "the values are yellow";
}

TEST_F(HeadlessHostTest, FailedExpectationsEndWithExitCodeOne)
{
    std::string script = write_file("headless_fail.script", "expect 0 \"Nothing like this\"\nkey Esc\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(1),
                "headless_fail.script:1: expect failed: row 0 has no \"Nothing like this\"");
}

TEST_F(HeadlessHostTest, ChecksLeftWhenTheProgramEndsAreFailures)
{
    // Esc ends the demo while a check is still to come. That counts as a failure even though the
    // text would have been found on row 0.
    std::string script = write_file("headless_early.script", "key Esc\nexpect 0 \"demo\"\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(1),
                "the program ended before the script's checks");
}

TEST_F(HeadlessHostTest, QuitAndTheEndOfTheScriptPowerOff)
{
    // Unlike the program's own end, quit drops the checks after it without counting them as
    // failures.
    std::string quit = write_file("headless_quit.script", "key a\nquit\nexpect 0 \"never checked\"\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + quit}), testing::ExitedWithCode(0), "");
    // A script that just runs out also ends with code 0, without Esc or quit.
    std::string done = write_file("headless_done.script", "type \"abc\"\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + done}), testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessHostTest, MalformedScriptsAndMissingHostsExitWithCodeTwo)
{
    std::string script = write_file("headless_bad.script", "key F1\nclick here\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(2),
                "headless_bad.script:2: usage: click COL ROW");
    EXPECT_EXIT(run_codemo({"--host=headless"}), testing::ExitedWithCode(2),
                "codemo: the headless host has no screen or keyboard and needs a script: --script=FILE");
    EXPECT_EXIT(run_codemo({"--host=sdl"}), testing::ExitedWithCode(2), "the sdl host is not built into this program");
    EXPECT_EXIT(run_codemo({"--memory=64"}), testing::ExitedWithCode(2), "between 128 and 640");
}

TEST_F(HeadlessHostTest, ScriptsThatCannotBeReadStopWithTheReason)
{
    std::string folder = testing::TempDir() + "headless_folder.script";
    std::filesystem::create_directories(folder);
    // The length is given because a string built from the literal alone would stop at its first
    // NUL. FF FE is the byte order mark of little-endian UTF-16.
    std::string utf16 = write_file("headless_utf16.script", std::string("\xFF\xFEk\0e\0y\0", 7));
    // Twelve bytes with the NUL in the second line, hence ":2:" in the expected message.
    std::string nul = write_file("headless_nul.script", std::string("key a\nkey\0b\n", 12));
    struct Case {
        std::string path;
        std::string says;
    };
    // /dev/zero has no end, so the reader has to stop at its size limit rather than look for the
    // end of the file.
    const Case cases[] = {
        {folder, "codemo: " + folder + ": is a folder, not a script"},
        {"/no/such/file", "codemo: /no/such/file: No such file or directory"},
        {"/dev/zero", "codemo: /dev/zero: is larger than 4 MB, too large for a script"},
        {utf16, "codemo: " + utf16 + ": is UTF-16 text"},
        {nul, "codemo: " + nul + ":2: a NUL byte"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + c.path}), testing::ExitedWithCode(2), c.says)
            << c.path;
}

TEST_F(HeadlessHostTest, AByteOrderMarkIsNotPartOfTheFirstCommand)
{
    // The literal is split after \xBF because the "e" of "expect" is a hex digit and would be
    // taken into the escape.
    std::string script = write_file("headless_bom.script", "\xEF\xBB\xBF" "expect 0 \"Corvane platform demo\"\nkey Esc\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessHostTest, APointerOffTheScreenStopsTheScriptAtItsLine)
{
    struct Case {
        const char* command;
        const char* says;
    };
    // Columns run from 0 to 79 and rows from 0 to 24. A drag is refused for its end cell too, even
    // when it starts on the screen.
    const Case cases[] = {
        {"click 80 3", "headless_off.script:2: cell 80 3 is outside the 80 x 25 screen"},
        {"move 0 25", "headless_off.script:2: cell 0 25 is outside the 80 x 25 screen"},
        {"drag 5 5 79 40", "headless_off.script:2: cell 79 40 is outside the 80 x 25 screen"},
        {"double-click 100 100", "headless_off.script:2: cell 100 100 is outside"},
    };
    for (const Case& c : cases) {
        std::string script = write_file("headless_off.script", std::string("key a\n") + c.command + "\nkey Esc\n");
        EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(2), c.says)
            << c.command;
    }
    // The last cell is still on the screen.
    std::string script = write_file("headless_edge.script", "click 79 24\ndrag 0 0 79 24\nkey Esc\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessHostTest, ATextScreenTheProgramLeavesIsPrintedWhenItEnds)
{
    // The program's own end prints what its text screen says, trailing
    // blanks and rows left out.
    std::string script = write_file("headless_idle.script", "idle\n");
    std::string out = testing::TempDir() + "headless_message.out";
    // The value message_main returns becomes the exit code of the whole process.
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}, message_main, out),
                testing::ExitedWithCode(211), "");
    EXPECT_EQ(read_file(out), "Runtime error 211.\n");

    // The text demo leaves its screen when Esc ends it ...
    std::string esc = write_file("headless_esc.script", "key Esc\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + esc}, hosts::text_demo_main, out),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(out).rfind(" Corvane platform demo\n\n Type on the keyboard", 0), 0u) << read_file(out);
    // ... but when the script switches the PC off nothing is printed.
    std::string quit = write_file("headless_quit_early.script", "key a\nquit\n");
    // Opening the file with "w" empties it, so "" shows that this run printed nothing, not that
    // the previous text was missed.
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + quit}, hosts::text_demo_main, out),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(out), "");
}

TEST_F(HeadlessHostTest, HostProgramsRunWithTheirExitCode)
{
    // The machine keeps using the host through a pointer, so the host is declared first and
    // destroyed last.
    hosts::HeadlessHost host{hosts::ScriptRunner{}};
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    pc::Machine machine(config, &host);
    EXPECT_EQ(host.run_host_program(machine, "/bin/sh", {"-c", "exit 7"}), 7);
    // At the end of input read returns 1, which the shell passes on. An inherited terminal would
    // leave it waiting instead.
    EXPECT_EQ(host.run_host_program(machine, "/bin/sh", {"-c", "read line; exit $?"}), 1) << "stdin is empty";
    // -1 tells a program that could not be started from one that ran and returned a code.
    EXPECT_EQ(host.run_host_program(machine, "/no/such/program", {}), -1);
}

// On the real clock a script's wait lets the host sleep until the next tick
// is due, so a wait of two ticks (about 110 ms) wakes the host a few times,
// not every few milliseconds.
TEST_F(HeadlessHostTest, WaitingOnTheRealClockWakesOncePerTick)
{
    hosts::ScriptRunner runner;
    std::string error;
    // The second wait keeps the script unfinished, so the end of "wait 2" shows as next_command
    // moving from 0 to 1.
    ASSERT_TRUE(runner.load_text("wait 2\nwait 1000\n", "wait.script", error)) << error;
    hosts::HeadlessHost host{std::move(runner)};
    pc::MachineConfig config;
    config.clock = pc::ClockKind::REAL;
    pc::Machine machine(config, &host);
    int wakeups = 0;
    // The limit of 100 ends the loop if the wait never finishes, and the checks below then fail.
    while (host.runner().next_command() == 0 && wakeups < 100) {
        host.wait_for_input(machine, machine.idle_timeout_ms());
        ++wakeups;
    }
    EXPECT_EQ(host.runner().next_command(), 1u);
    EXPECT_LE(wakeups, 4);
}

} // namespace
