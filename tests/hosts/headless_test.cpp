#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/launcher.h"
#include "hosts/common/text_demo.h"
#include "hosts/headless/headless_host.h"
#include "platform/machine.h"

namespace {

// Runs the launcher as codemo's entry does, with the platform's text demo
// as the program; the launcher ends the process when the machine powers off.
[[noreturn]] void run_codemo(std::vector<std::string> args)
{
    args.insert(args.begin(), "codemo");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    hosts::HostFactories factories;
    factories.headless = hosts::make_headless_host;
    std::_Exit(hosts::launch(static_cast<int>(args.size()), argv.data(), factories, hosts::text_demo_main));
}

std::string write_file(const std::string& name, const std::string& text)
{
    std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

std::vector<std::string> read_lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string trimmed(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class HeadlessHostTest : public testing::Test {};

TEST_F(HeadlessHostTest, ScriptDrivesATextProgramAndDumpsItsScreen)
{
    std::string dump = testing::TempDir() + "headless_demo.dump";
    std::remove(dump.c_str());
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
    EXPECT_EQ(trimmed(lines[4]), " Key:   3D00  shift flags 00");
    EXPECT_EQ(trimmed(lines[5]), " Typed: Hello");
    EXPECT_EQ(trimmed(lines[7]), " Mouse: column 12, row 7, buttons 0");
    EXPECT_EQ(trimmed(lines[8]), " Ticks: 5");
    EXPECT_EQ(lines[25], "");
    std::string title_attrs;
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
    std::string script = write_file("headless_early.script", "key Esc\nexpect 0 \"demo\"\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(1),
                "the program ended before the script's checks");
}

TEST_F(HeadlessHostTest, QuitAndTheEndOfTheScriptPowerOff)
{
    std::string quit = write_file("headless_quit.script", "key a\nquit\nexpect 0 \"never checked\"\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + quit}), testing::ExitedWithCode(0), "");
    std::string done = write_file("headless_done.script", "type \"abc\"\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + done}), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(run_codemo({"--host=headless"}), testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessHostTest, MalformedScriptsAndMissingHostsExitWithCodeTwo)
{
    std::string script = write_file("headless_bad.script", "key F1\nclick here\n");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=" + script}), testing::ExitedWithCode(2),
                "headless_bad.script:2: usage: click COL ROW");
    EXPECT_EXIT(run_codemo({"--host=headless", "--script=/no/such/file"}), testing::ExitedWithCode(2),
                "cannot read the script");
    EXPECT_EXIT(run_codemo({"--host=sdl"}), testing::ExitedWithCode(2), "the sdl host is not built into this program");
    EXPECT_EXIT(run_codemo({"--memory=64"}), testing::ExitedWithCode(2), "between 128 and 640");
}

TEST_F(HeadlessHostTest, HostProgramsRunWithTheirExitCode)
{
    hosts::HeadlessHost host{hosts::ScriptRunner{}};
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    pc::Machine machine(config, &host);
    EXPECT_EQ(host.run_host_program(machine, "/bin/sh", {"-c", "exit 7"}), 7);
    EXPECT_EQ(host.run_host_program(machine, "/bin/sh", {"-c", "read line; exit $?"}), 1) << "stdin is empty";
    EXPECT_EQ(host.run_host_program(machine, "/no/such/program", {}), -1);
}

} // namespace
