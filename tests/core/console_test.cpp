/*
 * Prints through an INT 21h handler that checks each DOS write and gathers its bytes, covering
 * plain, empty and overlong text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "platform/pc.h"

namespace {

TEST(Console, PrintGoesToHandleOneThroughDosWrite)
{
    pc::MachineConfig config;
    config.clock = pc::ClockKind::VIRTUAL;
    pc::Machine machine(config);
    std::string written;
    int calls = 0;
    pc::set_vector(0x21, pc::register_handler("test.dos", [&](pc::Regs& r) {
        ++calls;
        EXPECT_EQ(r.ah(), 0x40);
        EXPECT_EQ(r.bx, 1);
        written.append(static_cast<const char*>(r.host_buffer), r.cx);
        r.ax = r.cx;
    }));
    corvane::print_to_stdout("Type EXIT to return...");
    corvane::print_to_stdout("");
    EXPECT_EQ(written, "Type EXIT to return...") << "no line break is added";
    EXPECT_EQ(calls, 1) << "an empty text makes no call";
    // Of the 300 stars only 255 go out, so the total is the first text's 22 characters plus 255,
    // or 277.
    corvane::print_to_stdout(std::string(300, '*'));
    EXPECT_EQ(written.size(), 22u + 255u);
}

} // namespace
