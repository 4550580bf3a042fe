// DOS's console on the real BIOS devices: what a program writes through
// handle 1 reaches the text screen, and Ctrl-C and Ctrl-Break typed on the
// keyboard reach vector 0x23.
#include "platform/bios_data.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using pc::SCAN_A;
using pc::SCAN_BREAK;
using pc::SCAN_C;
using pc::SCAN_CTRL;

class DosConsoleTest : public support::MachineFixture {
protected:
    void count_ctrl_c()
    {
        pc::set_vector(0x23, pc::register_handler("test.ctrl_c", [this](pc::Regs&) { ++ctrl_c_; }));
    }

    pc::Regs dos(uint16_t ax)
    {
        pc::Regs r;
        r.ax = ax;
        pc::int86(0x21, r);
        return r;
    }

    int ctrl_c_ = 0;
};

TEST_F(DosConsoleTest, HandleOneWritesToTheTextScreen)
{
    pc::Regs mode;
    mode.ax = 0x0003;
    pc::int86(0x10, mode);
    std::string text = "Runtime error 203.\r\n";
    pc::Regs r;
    r.ax = 0x4000;
    r.bx = 1;
    r.cx = static_cast<uint16_t>(text.size());
    r.host_buffer = text.data();
    pc::int86(0x21, r);
    EXPECT_EQ(r.ax, text.size());
    std::string row;
    for (uint32_t i = 0; i < 18; ++i)
        row += static_cast<char>(pc::peek8(0xB8000 + 2 * i));
    EXPECT_EQ(row, "Runtime error 203.");
    EXPECT_EQ(pc::peek8(pc::BDA_CURSOR_POSITIONS + 1), 1) << "the line feed moved the cursor down";
    // Looking for Ctrl-C on the way is not the program waiting for input.
    EXPECT_EQ(host().wait_calls, 0);
}

TEST_F(DosConsoleTest, CtrlCTypedBeforeTheStatusCallIsHandedTo0x23)
{
    count_ctrl_c();
    tap_with({SCAN_CTRL}, SCAN_C);
    tap_key(SCAN_A);
    pc::Regs r = dos(0x0B00);
    EXPECT_EQ(ctrl_c_, 1);
    EXPECT_EQ(r.al(), 0xFF) << "the a is still there";
    EXPECT_EQ(drain_keys(), (std::vector<uint16_t>{0x1E61}));
}

TEST_F(DosConsoleTest, CtrlBreakIsHandedTo0x23AtTheNextCheck)
{
    count_ctrl_c();
    tap_with({SCAN_CTRL}, SCAN_BREAK);
    EXPECT_EQ(ctrl_c_, 0);
    dos(0x0B00);
    EXPECT_EQ(ctrl_c_, 1);
}

} // namespace
