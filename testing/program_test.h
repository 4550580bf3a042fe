// A GoogleTest fixture for programs on the framework: `start` runs the
// program in the test's process (see ProgramRun), and each helper answers
// an AssertionResult carrying the reason, so a test reads
//     start(example::program_main);
//     EXPECT_TRUE(key("Enter"));
//     EXPECT_EQ(row(0).substr(0, 7), "  File ");
// The program still running at the end of the test is stopped there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "testing/program_run.h"

namespace corvane::testing {

class ProgramTest : public ::testing::Test {
protected:
    void start(hosts::ProgramMain program, pc::MachineConfig config = run_config())
    {
        run_.reset();
        run_ = std::make_unique<ProgramRun>(program, std::move(config));
    }

    ProgramRun& program()
    {
        if (!run_)
            throw std::logic_error("ProgramTest: start() the program first");
        return *run_;
    }

    ::testing::AssertionResult run(std::string_view lines) { return outcome(program().run(lines)); }
    ::testing::AssertionResult key(std::string_view names) { return outcome(program().key(names)); }
    ::testing::AssertionResult type(std::string_view text) { return outcome(program().type(text)); }
    ::testing::AssertionResult click(int col, int row) { return outcome(program().click(col, row)); }
    ::testing::AssertionResult right_click(int col, int row) { return outcome(program().right_click(col, row)); }
    ::testing::AssertionResult double_click(int col, int row) { return outcome(program().double_click(col, row)); }
    ::testing::AssertionResult drag(int from_col, int from_row, int to_col, int to_row)
    {
        return outcome(program().drag(from_col, from_row, to_col, to_row));
    }
    ::testing::AssertionResult wait(uint32_t ticks) { return outcome(program().wait(ticks)); }

    std::string row(int row) { return program().row(row); }
    std::string text() { return program().text(); }
    uint8_t attr(int col, int row) { return program().attr(col, row); }

    // The program has ended, with `exit_code`.
    ::testing::AssertionResult ended_with(int exit_code)
    {
        if (program().running())
            return ::testing::AssertionFailure() << "the program is still running; its screen:\n" << text();
        if (program().exit_code() != exit_code)
            return ::testing::AssertionFailure() << "the program ended with " << program().exit_code() << ", not "
                                                 << exit_code;
        return ::testing::AssertionSuccess();
    }

    void TearDown() override { run_.reset(); }

private:
    ::testing::AssertionResult outcome(bool ok)
    {
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << program().error();
    }

    std::unique_ptr<ProgramRun> run_;
};

} // namespace corvane::testing
