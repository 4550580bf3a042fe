/*
 * Checks the two ways in which DOS calls back into a program: vector 0x24 when a disk access
 * fails, and vector 0x23 when Ctrl-C or Ctrl-Break is noticed. Both fixtures put a recording
 * handler into the vector, make a DOS call and then compare the result with what the handler saw.
 * Settings in config_ are made before boot(), and handlers are installed after it. Tests in which
 * DOS ends the program run wholly inside a child process.
 */
#include "platform/bios_data.h"
#include "platform/dos_errors.h"
#include "platform/dos_layout.h"
#include "tests/platform/dos_fixture.h"

namespace dos_test {

// A critical-error handler that answers from a script and records how it
// was called.
class CriticalTest : public DosTest {
protected:
    // Each call takes the next answer from the front of the list. Once the list is used up the
    // answer is fail, so an empty list means "always fail" and a scripted retry cannot loop
    // forever.
    void install_handler(std::vector<uint8_t> answers)
    {
        answers_ = std::move(answers);
        pc::set_vector(0x24, pc::register_handler("test.critical", [this](pc::Regs& r) {
            // The registers are saved before AL is overwritten, so calls_ holds what DOS passed in
            // and not the answer.
            calls_.push_back(r);
            uint8_t answer = pc::CRITICAL_FAIL;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.erase(answers_.begin());
            }
            r.set_al(answer);
        }));
    }

    std::vector<uint8_t> answers_;
    std::vector<pc::Regs> calls_;
};

TEST_F(CriticalTest, AnEmptyDisketteDriveAsksTheHandlerUntilItFails)
{
    boot();
    install_handler({pc::CRITICAL_RETRY, pc::CRITICAL_FAIL});
    pc::Regs r = dos(0x3D00, "A:\\README.TXT");
    EXPECT_TRUE(r.carry());
    // Drive not ready is critical code 2, so the caller sees DOS error 21.
    EXPECT_EQ(r.ax, pc::DOSERR_DRIVE_NOT_READY) << "the critical code plus 19";
    ASSERT_EQ(calls_.size(), 2u) << "retry repeats the access";
    const pc::Regs& c = calls_[0];
    EXPECT_EQ(c.ah() & 0x80, 0) << "a disk error";
    EXPECT_EQ(c.al(), 0) << "drive A:";
    EXPECT_EQ(c.di, pc::CRITERR_DRIVE_NOT_READY);
    uint32_t header = pc::linear(c.bp, c.si);
    // The attribute word stands at offset 4 of a device header, and its bit 15 is set for
    // character devices only.
    EXPECT_EQ(pc::peek16(header + 4) & 0x8000, 0) << "BP:SI is a block device's header";
}

TEST_F(CriticalTest, EveryKindOfAccessToADisketteRaisesIt)
{
    boot();
    // With no script each access is answered with fail at once, so each case makes exactly one
    // call.
    install_handler({});
    struct Case {
        uint16_t ax;
        const char* path;
        uint16_t dx;
        uint16_t result;
    } cases[] = {
        {0x3D00, "A:FILE.TXT", 0, pc::DOSERR_DRIVE_NOT_READY},   // open
        {0x3C00, "B:\\NEW.TXT", 0, pc::DOSERR_DRIVE_NOT_READY},  // create
        {0x4E00, "A:\\*.*", 0, pc::DOSERR_DRIVE_NOT_READY},      // find first
        {0x3B00, "B:\\", 0, pc::DOSERR_DRIVE_NOT_READY},         // change directory
        {0x3600, nullptr, 2, 0xFFFF},                           // free space of B:
    };
    for (const Case& k : cases) {
        calls_.clear();
        pc::Regs r = dos(k.ax, k.path, 0, 0x10, k.dx);
        EXPECT_EQ(r.ax, k.result) << std::hex << k.ax;
        ASSERT_EQ(calls_.size(), 1u) << std::hex << k.ax;
        // Function 0x36 counts drives from 1 (0 is the current one), but the handler's AL counts
        // from 0: B: goes in as 2 and comes out as 1.
        EXPECT_EQ(calls_[0].al(), k.path && k.path[0] == 'B' ? 1 : (k.dx == 2 ? 1 : 0));
    }
    calls_.clear();
    dos(0x3C00, "A:\\NEW.TXT");
    ASSERT_EQ(calls_.size(), 1u);
    // Bit 0 of AH tells a failed write from a failed read.
    EXPECT_EQ(calls_[0].ah() & 0x01, 1) << "creating writes";
}

TEST_F(CriticalTest, TheDefaultHandlerAnswersFail)
{
    boot();
    pc::Regs r = dos(0x3D00, "A:\\X");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, pc::DOSERR_DRIVE_NOT_READY);
}

// A drive letter that does not exist is refused before any disk access, so the critical handler
// stays out of it; compare the not-ready error of a drive that is merely empty.
TEST_F(CriticalTest, WithoutDiskettesAAndBAreNoDrives)
{
    config_.floppy_drives = 0;
    boot();
    install_handler({});
    EXPECT_EQ(dos(0x3600, nullptr, 0, 0, 1).ax, 0xFFFF);
    EXPECT_EQ(open_file("A:\\X"), -pc::DOSERR_PATH_NOT_FOUND);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(CriticalTest, ASingleDriveTakesTheLetterLastUsed)
{
    config_.floppy_drives = 1;
    boot();
    install_handler({});
    // DL = 2 asks for B:, which the one drive has to take over from A:. The byte in low memory
    // counts from 0, so B: is 1.
    dos(0x3600, nullptr, 0, 0, 2);
    EXPECT_EQ(pc::peek8(pc::LOW_SINGLE_DRIVE_LETTER), 1) << "the drive now plays B:";
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(CriticalTest, TerminateEndsTheProgram)
{
    // EXPECT_EXIT runs the block in a child process, since the exit would otherwise take the whole
    // test run with it. Booting inside the block keeps the machine in the child as well.
    EXPECT_EXIT(
        {
            boot();
            install_handler({pc::CRITICAL_TERMINATE});
            dos(0x3D00, "A:\\X");
        },
        ::testing::ExitedWithCode(0), "");
}

class BreakTest : public DosTest {
protected:
    void count_ctrl_c()
    {
        pc::set_vector(0x23, pc::register_handler("test.ctrl_c", [this](pc::Regs&) { ++ctrl_c_; }));
    }

    int ctrl_c_ = 0;
};

TEST_F(BreakTest, InputStatusHandsAPendingCtrlCToVector23)
{
    boot();
    count_ctrl_c();
    // A key word has the scan code in its high byte and the character in its low byte, so 0x2E03
    // is the C key with character 3.
    type_keys({0x2E03, 0x1E61});   // Ctrl-C, then a
    pc::Regs r = dos(0x0B00);
    EXPECT_EQ(ctrl_c_, 1);
    EXPECT_EQ(screen_, "^C\r\n") << "echoed through the video BIOS";
    EXPECT_EQ(r.al(), 0xFF) << "the a still waits";
    EXPECT_EQ(waiting_keys(), (std::vector<uint16_t>{0x1E61}));
    // A second check must not report the same Ctrl-C again: the first one took it out of the
    // buffer.
    dos(0x0B00);
    EXPECT_EQ(ctrl_c_, 1);
}

TEST_F(BreakTest, OtherFunctionsCheckOnlyWhileBreakIsOn)
{
    write_file("A.TXT", "");
    boot();
    count_ctrl_c();
    EXPECT_EQ(dos(0x3300).dl(), 0) << "off at start";
    type_keys({0x2E03});
    // With the break flag off, opening a file leaves the Ctrl-C in the buffer, where the same call
    // finds it once the flag is on.
    open_file("A.TXT");
    EXPECT_EQ(ctrl_c_, 0);
    EXPECT_FALSE(dos(0x3301, nullptr, 0, 0, 1).carry());
    EXPECT_EQ(dos(0x3300).dl(), 1);
    open_file("A.TXT");
    EXPECT_EQ(ctrl_c_, 1);
    EXPECT_TRUE(waiting_keys().empty());
}

TEST_F(BreakTest, CtrlBreakIsSeenThroughVector1B)
{
    boot();
    count_ctrl_c();
    pc::Regs r;
    // The interrupt only leaves a note for DOS. The next check calls 0x23 and clears the note, so
    // the check after that finds nothing.
    pc::int86(0x1B, r);   // what the BIOS keyboard handler does on Ctrl-Break
    EXPECT_EQ(ctrl_c_, 0) << "nothing happens until DOS looks";
    dos(0x0B00);
    EXPECT_EQ(ctrl_c_, 1);
    dos(0x0B00);
    EXPECT_EQ(ctrl_c_, 1);
}

TEST_F(BreakTest, CtrlCWhileReadingAKey)
{
    boot();
    count_ctrl_c();
    type_keys({0x2E03, 0x1E61});
    pc::Regs r;
    r.ax = 0x0700;   // read without Ctrl-C check: the 3 is a key like any other
    pc::int86(0x21, r);
    EXPECT_EQ(r.al(), 0x03);
    EXPECT_EQ(ctrl_c_, 0);
    // AL came back with the character, so AX must be loaded again before each call.
    r.ax = 0x0700;
    pc::int86(0x21, r);
    EXPECT_EQ(r.al(), 'a');
    type_keys({0x2E03, 0x3062});
    r.ax = 0x0800;   // the Ctrl-C goes to 0x23, then the b is read
    pc::int86(0x21, r);
    EXPECT_EQ(ctrl_c_, 1);
    EXPECT_EQ(r.al(), 'b');
}

// No handler is installed here, so the default one behind vector 0x23 decides, and it ends the
// program with exit code 0.
TEST_F(BreakTest, WithoutAHandlerCtrlCEndsTheProgram)
{
    EXPECT_EXIT(
        {
            boot();
            type_keys({0x2E03});
            dos(0x0B00);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace dos_test
