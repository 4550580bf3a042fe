// The critical-error and break handlers on the emulated PC: critical errors
// come from DOS touching the empty diskette drives, keys and Ctrl-Break from
// the keyboard hardware, and the prompt is read back from the screen.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/error_prompt.h"
#include "core/keys.h"
#include "core/screen.h"
#include "core/system_handlers.h"
#include "platform/bios_data.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace corvane {
namespace {

constexpr uint16_t SCAN_C = 0x2E;
constexpr uint16_t SCAN_X = 0x2D;
// The buffers are kept as linear addresses for peeks and pokes; use_text_screen shifts them right
// by four to get a segment, so 0xB8000 becomes 0xB800.
constexpr uint32_t COLOUR_TEXT = 0xB8000;
constexpr uint32_t MONO_TEXT = 0xB0000;
constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr int BOTTOM = ROWS - 1;

struct Request {
    uint16_t code;
    uint8_t drive;
    bool operator==(const Request&) const = default;
};

// Every request that reached the system error handler, for the handler
// that records and then asks the user, or answers by itself.
std::vector<Request> requests;
// The answers follow the prompt's own results: 0 for Enter, which retries, and 1 for Esc, which
// cancels.
uint16_t scripted_answer = 1;

// Records the request and then runs the real prompt, so a test that installs it must queue a key
// with answer_with for each prompt it expects.
uint16_t recording_prompt(uint16_t code, uint8_t drive)
{
    requests.push_back({code, drive});
    return default_error_prompt(code, drive);
}

// Answers at once without drawing or waiting, for tests that look at the requests and at what DOS
// gets back rather than at the screen.
uint16_t recording_answer(uint16_t code, uint8_t drive)
{
    requests.push_back({code, drive});
    return scripted_answer;
}

class SystemHandlersTest : public support::MachineFixture {
protected:
    // requests and scripted_answer are globals, because the handlers are plain functions without
    // access to the fixture. They outlive a test, so they are put back to a known state here.
    SystemHandlersTest()
    {
        reset_system_handlers();
        use_text_screen(MODE_TEXT_COLOR80, COLOUR_TEXT);
        requests.clear();
        scripted_answer = 1;
        host().on_wait = [this](pc::Machine&) { on_wait(); };
    }

    ~SystemHandlersTest() override
    {
        // The callback holds this, so it has to be cleared before the fixture's members go away.
        // The handlers are stopped before their state is reset, since stopping still needs the
        // vectors saved at the start.
        host().on_wait = nullptr;
        stop_system_handlers();
        reset_system_handlers();
    }

    // Points the screen variables and the test's own reader at the same buffer, so that what the
    // program draws is what cell and row_text read. The buffer is filled with 0x0720, a space in
    // attribute 07, which makes a blank row read as 80 spaces.
    void use_text_screen(uint16_t mode, uint32_t buffer)
    {
        screen_mode = mode;
        screen_width = COLUMNS;
        screen_height = ROWS;
        screen_buffer = pc::FarPtr{0, static_cast<uint16_t>(buffer >> 4)};
        screen_run_hook = default_screen_run_hook;
        text_ = buffer;
        for (int i = 0; i < COLUMNS * ROWS; ++i)
            pc::poke16(text_ + 2u * static_cast<uint32_t>(i), 0x0720);
    }

    // Each time the machine waits for input, the next scripted key is
    // pressed, and what the bottom row showed just then is kept.
    void on_wait()
    {
        // With the script used up no key is pressed, so a prompt that asks once more than the test
        // planned gets no answer from here.
        if (answers_.empty())
            return;
        // The row is copied before the key is tapped, while the prompt is still up; afterwards the
        // prompt may already have put the old row back. One copy is kept per key, so shown_.size()
        // also tells how many scripted keys were used.
        shown_.push_back(row_text(BOTTOM));
        shown_cells_.push_back(row_cells(BOTTOM));
        uint16_t scan = answers_.front();
        answers_.pop_front();
        tap_key(scan);
    }

    // Replaces whatever is left of an earlier script, so the cases of a table do not pass keys on
    // to each other.
    void answer_with(std::initializer_list<uint16_t> scans) { answers_.assign(scans); }

    // A cell is two bytes, the character in the low one and the attribute in the high one. Column
    // 56 of row 24 lies at 2 * (24 * 80 + 56) = 3952 bytes into the buffer.
    uint16_t cell(int x, int y) { return pc::peek16(text_ + 2u * static_cast<uint32_t>(y * COLUMNS + x)); }

    std::vector<uint16_t> row_cells(int y)
    {
        std::vector<uint16_t> cells;
        for (int x = 0; x < COLUMNS; ++x)
            cells.push_back(cell(x, y));
        return cells;
    }

    std::string row_text(int y)
    {
        std::string s;
        for (int x = 0; x < COLUMNS; ++x)
            s += static_cast<char>(cell(x, y) & 0xFF);
        return s;
    }

    // Repeats the text across the row by taking the column modulo its length, so the text must not
    // be empty. The 12 characters of "status line " start again at columns 12, 24 and so on.
    void fill_row(int y, const std::string& text, uint8_t attr)
    {
        for (int x = 0; x < COLUMNS; ++x)
            pc::poke16(text_ + 2u * static_cast<uint32_t>(y * COLUMNS + x),
                       static_cast<uint16_t>((attr << 8) | static_cast<uint8_t>(text[static_cast<size_t>(x) % text.size()])));
    }

    // INT 21h with a host string in place of DS:DX.
    pc::Regs dos(uint16_t ax, const char* path = nullptr, uint16_t bx = 0, uint16_t dx = 0)
    {
        pc::Regs r;
        r.ax = ax;
        r.bx = bx;
        r.dx = dx;
        r.host_buffer = const_cast<char*>(path);
        pc::int86(0x21, r);
        return r;
    }

    // Function 33h with AL = 0 reads the break checking state into DL; with AL = 1 it sets the
    // state from DL.
    uint8_t break_checking()
    {
        pc::Regs r = dos(0x3300);
        return r.dl();
    }

    // Builds the bottom row as the prompt should draw it: a blank at column 0, the message from
    // column 1, and the 23 characters of the key hints in columns 56 to 78, which leaves column 79
    // blank. A message may have up to 55 characters before the hints would cover its end.
    static std::string expected_line(const std::string& message)
    {
        std::string line(COLUMNS, ' ');
        line.replace(1, message.size(), message);
        line.replace(56, 23, "Enter Retry  Esc Cancel");
        return line;
    }

    uint32_t text_ = COLOUR_TEXT;
    std::deque<uint16_t> answers_;
    std::vector<std::string> shown_;
    std::vector<std::vector<uint16_t>> shown_cells_;
};

TEST_F(SystemHandlersTest, ADriveWithItsDoorOpenAsksUntilCancelled)
{
    // The row gets a text and a colour that the prompt does not use, so a prompt that merely
    // blanked the line would fail the comparison with before.
    fill_row(BOTTOM, "status line ", 0x70);
    std::vector<uint16_t> before = row_cells(BOTTOM);
    start_system_handlers();
    system_error_handler = recording_prompt;
    answer_with({pc::SCAN_ENTER, pc::SCAN_ESC});

    // The open raises error 2 on drive 0. Enter makes DOS try again, which raises the same error,
    // and Esc then fails the call with carry set and the error in AX.
    pc::Regs r = dos(0x3D00, "A:\\README.TXT");

    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, 21) << "drive not ready, as DOS reports it";
    EXPECT_EQ(requests, (std::vector<Request>{{2, 0}, {2, 0}})) << "Enter retried the open once";
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0], expected_line("Disk is not ready in drive A"));
    EXPECT_EQ(row_cells(BOTTOM), before) << "the row comes back as it was";
}

// Calls the prompt directly, without the handlers being started. On the colour screen the hot keys
// stand out, 0x4E against 0x4F; on the monochrome one both attributes are 0x70, so the same
// columns are checked with equal colours.
TEST_F(SystemHandlersTest, ThePromptUsesTheColoursOfTheScreen)
{
    struct Case {
        uint16_t mode;
        uint32_t buffer;
        uint8_t normal;
        uint8_t highlight;
    } cases[] = {
        {MODE_TEXT_COLOR80, COLOUR_TEXT, 0x4F, 0x4E},
        {MODE_TEXT_MONO, MONO_TEXT, 0x70, 0x70},
    };
    for (const Case& k : cases) {
        use_text_screen(k.mode, k.buffer);
        shown_cells_.clear();
        answer_with({pc::SCAN_ESC});
        EXPECT_EQ(default_error_prompt(0, 1), 1);
        ASSERT_EQ(shown_cells_.size(), 1u);
        const std::vector<uint16_t>& line = shown_cells_[0];
        // For the colour screen this is 0x4F00 | 0x20 = 0x4F20, the blank at the left edge in the
        // prompt's normal attribute.
        EXPECT_EQ(line[0], (k.normal << 8) | ' ') << k.mode;
        EXPECT_EQ(line[1], (k.normal << 8) | 'D') << k.mode;
        EXPECT_EQ(line[56], (k.highlight << 8) | 'E') << "the hot key of Enter";
        EXPECT_EQ(line[61], (k.normal << 8) | ' ');
        EXPECT_EQ(line[69], (k.highlight << 8) | 'E') << "the hot key of Esc";
        EXPECT_EQ(line[78], (k.normal << 8) | 'l') << "the prompt ends at column 78";
        EXPECT_EQ(line[79], (k.normal << 8) | ' ');
    }
}

// Drive numbers count from 0, so 1 is shown as B. Messages 9, 13 and 14 carry no drive letter,
// even where a real drive number is passed, as with code 13 and drive 2.
TEST_F(SystemHandlersTest, EveryMessageNamesItsDrive)
{
    struct Case {
        uint16_t code;
        uint8_t drive;
        const char* message;
    } cases[] = {
        {0, 1, "Disk is write-protected in drive B"},
        {9, 0xFF, "Printer out of paper"},
        {13, 2, "Bad memory image of FAT detected"},
        {14, 0xFF, "Device access error"},
        {15, 1, "Insert diskette in drive B"},
        {200, 0, "Device access error"},  // no such code: a message all the same
    };
    for (const Case& k : cases) {
        shown_.clear();
        answer_with({pc::SCAN_ENTER});
        EXPECT_EQ(default_error_prompt(k.code, k.drive), 0);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0], expected_line(k.message)) << k.code;
    }
}

// The early Enter would count as a retry if the prompt took it from the keyboard buffer, and a
// second request would be recorded. X and Space come while the prompt shows and must leave it
// waiting until Esc.
TEST_F(SystemHandlersTest, OnlyKeysPressedWhileThePromptShowsAnswerIt)
{
    start_system_handlers();
    system_error_handler = recording_prompt;
    tap_key(pc::SCAN_ENTER);
    answer_with({SCAN_X, pc::SCAN_SPACE, pc::SCAN_ESC});

    pc::Regs r = dos(0x3D00, "A:\\README.TXT");

    EXPECT_EQ(r.ax, 21);
    EXPECT_EQ(requests.size(), 1u) << "the Enter typed before did not retry";
    // Neither the early Enter nor the keys the prompt ignored may reach the program later.
    EXPECT_TRUE(drain_keys().empty());
}

// Alt-Space and Ctrl or Shift with Ins or Del get special codes, and Ctrl wins when Shift is held
// too. The last three cases check that other keys keep their BIOS codes, with the scan code in the
// high byte and the character in the low one.
TEST_F(SystemHandlersTest, TheKeyboardHookGivesFiveKeysCodesOfTheirOwn)
{
    start_system_handlers();
    struct Case {
        std::initializer_list<uint16_t> modifiers;
        uint16_t scan;
        uint16_t code;
    } cases[] = {
        {{pc::SCAN_ALT}, pc::SCAN_SPACE, KEY_ALT_SPACE},  // the BIOS stores a plain space
        {{pc::SCAN_CTRL}, pc::SCAN_INSERT, KEY_CTRL_INSERT},  // the BIOS stores nothing
        {{pc::SCAN_CTRL, pc::SCAN_LEFT_SHIFT}, pc::SCAN_INSERT, KEY_CTRL_INSERT},
        {{pc::SCAN_RIGHT_SHIFT}, pc::SCAN_INSERT, KEY_SHIFT_INSERT},
        {{pc::SCAN_LEFT_SHIFT}, pc::SCAN_KEYPAD_0, KEY_SHIFT_INSERT},  // the BIOS stores "0"
        {{pc::SCAN_RIGHT_CTRL}, pc::SCAN_DELETE, KEY_CTRL_DELETE},
        {{pc::SCAN_LEFT_SHIFT}, pc::SCAN_DELETE, KEY_SHIFT_DELETE},
        {{}, pc::SCAN_SPACE, 0x3920},
        {{}, pc::SCAN_INSERT, KEY_INSERT},
        {{pc::SCAN_CTRL}, SCAN_C, 0x2E03},
    };
    for (const Case& k : cases) {
        tap_with(k.modifiers, k.scan);
        // Comparing with a list of exactly one code also catches a key that is stored twice, once
        // by the BIOS and once by the hook.
        EXPECT_EQ(drain_keys(), std::vector<uint16_t>{k.code}) << std::hex << k.scan;
    }
}

TEST_F(SystemHandlersTest, AnAppendedKeyWrapsAroundTheBufferAndNeverFillsItOver)
{
    start_system_handlers();
    // An empty buffer whose next slot is the last one.
    pc::poke16(pc::BDA_KEY_BUFFER_HEAD, 0x3C);
    // Equal head and tail mean an empty ring. The slots run from 0x1E to 0x3C in steps of two, so
    // a key stored at 0x3C must move the tail on to 0x1E instead of 0x3E.
    pc::poke16(pc::BDA_KEY_BUFFER_TAIL, 0x3C);
    tap_with({pc::SCAN_CTRL}, pc::SCAN_INSERT);
    EXPECT_EQ(pc::peek16(pc::BDA_KEY_BUFFER_TAIL), 0x1E);
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{KEY_CTRL_INSERT});

    // Fifteen keys fill the sixteen slots: one more would bring the tail round to the head, and
    // the full buffer would look empty. The appended key has to be dropped instead.
    for (int i = 0; i < 15; ++i)
        tap_key(pc::SCAN_SPACE);
    uint16_t full_tail = pc::peek16(pc::BDA_KEY_BUFFER_TAIL);
    tap_with({pc::SCAN_CTRL}, pc::SCAN_INSERT);
    EXPECT_EQ(pc::peek16(pc::BDA_KEY_BUFFER_TAIL), full_tail);
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>(15, 0x3920)) << "no key was overwritten";
}

TEST_F(SystemHandlersTest, StoppingPutsBackTheVectorsAndTheBreakState)
{
    // Break checking is turned on first, because starting the handlers turns it off; with the
    // state off beforehand, the check after stopping could not tell a restored value from an
    // untouched one.
    dos(0x3301, nullptr, 0, 1);
    std::vector<pc::FarPtr> before;
    for (uint8_t n : {0x09, 0x1B, 0x21, 0x23, 0x24})
        before.push_back(pc::get_vector(n));

    start_system_handlers();
    EXPECT_TRUE(system_handlers_on);
    EXPECT_EQ(break_checking(), 0);
    EXPECT_NE(pc::get_vector(0x09), before[0]);
    EXPECT_NE(pc::get_vector(0x1B), before[1]);
    EXPECT_EQ(pc::get_vector(0x21), before[2]) << "two diskette drives: no DOS hook";
    EXPECT_NE(pc::get_vector(0x23), before[3]);
    EXPECT_NE(pc::get_vector(0x24), before[4]);
    // If this second start saved the current vectors, stopping would put the program's own hooks
    // back and the comparison of after with before would fail.
    start_system_handlers();  // already on: must not save its own hooks

    stop_system_handlers();
    // A second stop has to leave the vectors and the break state as the first one restored them.
    stop_system_handlers();
    EXPECT_FALSE(system_handlers_on);
    EXPECT_EQ(break_checking(), 1);
    std::vector<pc::FarPtr> after;
    for (uint8_t n : {0x09, 0x1B, 0x21, 0x23, 0x24})
        after.push_back(pc::get_vector(n));
    EXPECT_EQ(after, before);
    // Alt-Space arriving as the plain 0x3920 shows by behaviour, and not just by address, that the
    // BIOS handles the keyboard again.
    tap_with({pc::SCAN_ALT}, pc::SCAN_SPACE);
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x3920});
}

TEST_F(SystemHandlersTest, AResidentDebuggersKeyboardHandlerIsLeftAlone)
{
    pc::FarPtr bios = pc::get_vector(0x09);
    pc::FarPtr debugger = pc::register_handler("test.debugger_keyboard", [bios](pc::Regs& r) { pc::call_far(bios, r); });
    // The marker is laid down from four bytes before the handler's entry point and must be there
    // before start_system_handlers runs, as that is when the decision to hook the keyboard is
    // made.
    for (size_t i = 0; i < DEBUGGER_KEYBOARD_MARKER.size(); ++i)
        pc::poke8(debugger.linear() - 4 + static_cast<uint32_t>(i), DEBUGGER_KEYBOARD_MARKER[i]);
    pc::set_vector(0x09, debugger);

    start_system_handlers();
    EXPECT_EQ(pc::get_vector(0x09), debugger);
    tap_with({pc::SCAN_ALT}, pc::SCAN_SPACE);
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x3920});
}

TEST_F(SystemHandlersTest, CtrlBreakIsOnlyNoted)
{
    start_system_handlers();
    tap_with({pc::SCAN_CTRL}, pc::SCAN_BREAK);
    EXPECT_TRUE(break_pressed);
    // Bit 7 of this BIOS byte is set when Ctrl-Break is pressed. It has to be clear again after
    // the press, while break_pressed keeps the news for the program.
    EXPECT_EQ(pc::peek8(pc::BDA_BREAK_FLAG) & 0x80, 0);
    // DOS never learnt of it: its next look for a break finds none, and
    // the program goes on without a "^C".
    dos(0x0B00);
    // Function 02h prints the character in DL. Finding "x " at the start of row 0 shows that
    // nothing was written in front of it.
    dos(0x0200, nullptr, 0, 'x');
    EXPECT_EQ(row_text(0).substr(0, 2), "x ");
}

// The Ctrl-C waits in the keyboard buffer when the handlers start. Starting has to remove it, and
// the blank rows show that DOS did not echo it as "^C" on the way.
TEST_F(SystemHandlersTest, ACtrlCTypedBeforeStartIsSwallowedSilently)
{
    tap_with({pc::SCAN_CTRL}, SCAN_C);
    start_system_handlers();
    EXPECT_TRUE(drain_keys().empty());
    for (int y = 0; y < ROWS; ++y)
        EXPECT_EQ(row_text(y), std::string(COLUMNS, ' ')) << "row " << y;
}

TEST_F(SystemHandlersTest, TheCriticalErrorHookSortsTheErrors)
{
    // Device headers of our own: a block device and a character device.
    constexpr uint16_t HEADERS = 0x7000;
    // BP:SI points to the device header at INT 24h, and the word at offset 4 holds the attributes,
    // with bit 15 set for a character device. SI = 0x00 therefore selects the block device and SI
    // = 0x20 the character device, whose word lies at 0x24.
    pc::poke16(pc::linear(HEADERS, 0x04), 0x0000);
    pc::poke16(pc::linear(HEADERS, 0x24), 0x8000);
    start_system_handlers();
    system_error_handler = recording_answer;
    // Bit 7 of AH is clear for a disk error, whose drive is in AL, and the low byte of DI is the
    // error code. With the bit set, the header decides: a block device gives 13 and keeps its
    // drive, while a character device gives 14, or 9 when the printer is out of paper, with 0xFF
    // for no drive. The code 0xFF0F comes out as 12.
    struct Case {
        uint8_t ah;
        uint8_t al;
        uint16_t di;
        uint16_t si;
        Request request;
    } cases[] = {
        {0x00, 1, 0x0000, 0x00, {0, 1}},      // write-protected B:
        {0x01, 0, 0x0002, 0x00, {2, 0}},      // not ready A:
        {0x80, 0, 0x0009, 0x20, {9, 0xFF}},   // printer out of paper
        {0x80, 2, 0x0007, 0x00, {13, 2}},     // not a disk error on a block device
        {0x80, 0, 0x000C, 0x20, {14, 0xFF}},  // a character device
        {0x00, 0, 0xFF0F, 0x00, {12, 0}},     // a code of a later DOS
    };
    for (uint16_t answer : {0, 1}) {
        scripted_answer = answer;
        for (const Case& k : cases) {
            requests.clear();
            pc::Regs r;
            r.set_ah(k.ah);
            r.set_al(k.al);
            r.di = k.di;
            r.bp = HEADERS;
            r.si = k.si;
            pc::int86(0x24, r);
            EXPECT_EQ(requests, std::vector<Request>{k.request}) << k.di;
            // AL tells DOS what to do next: answer 0 becomes 1, try again, and answer 1 becomes 3,
            // fail the call.
            EXPECT_EQ(r.al(), answer == 0 ? 1 : 3) << "retry or fail";
        }
    }
}

// A machine with a single diskette drive, which plays A: or B: in turn.
class SingleDriveTest : public SystemHandlersTest {
protected:
    // The base constructor has already set up a text screen, but the machine is restarted here
    // with one diskette drive, so the screen is set up again afterwards.
    SingleDriveTest()
    {
        pc::MachineConfig config = support::test_config();
        config.floppy_drives = 1;
        restart(config);
        use_text_screen(MODE_TEXT_COLOR80, COLOUR_TEXT);
    }

    // This byte of low memory tells which letter the single drive stands for at the moment: 0 for
    // A: and 1 for B:.
    uint8_t role() { return pc::peek8(pc::LOW_SINGLE_DRIVE_LETTER); }
};

TEST_F(SingleDriveTest, AnotherLetterAsksForItsDiskette)
{
    start_system_handlers();
    EXPECT_NE(pc::get_vector(0x21).linear(), 0u);
    system_error_handler = recording_prompt;
    ASSERT_EQ(role(), 0);
    answer_with({pc::SCAN_ENTER, pc::SCAN_ESC});

    // The drive stands for A:, so the open of B: first asks for the other diskette with code 15.
    // Enter changes the role to 1 and lets the call through to DOS, which finds the drive empty
    // and raises error 2; Esc fails that one.
    pc::Regs r = dos(0x3D00, "B:\\README.TXT");

    EXPECT_EQ(requests, (std::vector<Request>{{15, 1}, {2, 1}})) << "then DOS found no diskette in B:";
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_[0], expected_line("Insert diskette in drive B"));
    EXPECT_EQ(role(), 1);
    EXPECT_EQ(r.ax, 21);
}

TEST_F(SingleDriveTest, CancellingTheDisketteRequestFailsTheCallUntried)
{
    pc::poke8(pc::LOW_SINGLE_DRIVE_LETTER, 1);
    start_system_handlers();
    system_error_handler = recording_answer;
    scripted_answer = 1;
    // The drive stands for B: throughout, so calls that name A:, in either case of the letter,
    // bring request 15. Functions 47h and 36h take the drive in DL, where 0 is the current drive
    // and 1 is A:. A cancelled call returns 5, access denied, or 0xFFFF from 36h, the value that
    // function uses for an invalid drive.
    struct Case {
        uint16_t ax;
        const char* path;
        uint16_t dx;
        std::vector<Request> requests;
        uint16_t result;
    } cases[] = {
        {0x3D00, "A:\\X.TXT", 0, {{15, 0}}, 5},
        {0x4E00, "a:*.*", 0, {{15, 0}}, 5},
        {0x4700, nullptr, 1, {{15, 0}}, 5},
        {0x3600, nullptr, 1, {{15, 0}}, 0xFFFF},
        {0x3D00, "B:X.TXT", 0, {{2, 1}}, 21},    // B: is in the drive, but empty
        {0x3D00, "NOFILE.TXT", 0, {}, 2},        // the current drive C:
        {0x3600, nullptr, 0, {}, 0},             // free space of C:
        {0x3F00, nullptr, 0, {}, 6},             // no such handle: nothing to test
    };
    for (const Case& k : cases) {
        requests.clear();
        // BX is 99 for every case but matters to the read 3F00h, where it is a handle that is not
        // open.
        pc::Regs r = dos(k.ax, k.path, 99, k.dx);
        EXPECT_EQ(requests, k.requests) << std::hex << k.ax << " " << (k.path ? k.path : "");
        // A result of 0 marks a case whose registers are not compared, because the free space of
        // C: is not a fixed number.
        if (k.result != 0) {
            EXPECT_TRUE(r.carry()) << std::hex << k.ax;
            EXPECT_EQ(r.ax, k.result) << std::hex << k.ax;
        }
    }
    // Refused requests must not switch the drive's role, or the next access to B: would ask for a
    // diskette that is already in.
    EXPECT_EQ(role(), 1);
}

TEST_F(SingleDriveTest, AFileOnTheOtherDiskAsksForItByHandle)
{
    // No file can be opened on an empty drive, so DOS here knows one handle
    // of an unwritten file on A:.
    constexpr uint16_t HANDLE = 42;
    pc::FarPtr real_dos = pc::get_vector(0x21);
    // Installed before the handlers start, so the program's own hook is set on top of it and this
    // one plays the part of DOS.
    pc::set_vector(0x21, pc::register_handler("test.dos_with_file_on_a", [real_dos](pc::Regs& r) {
        if (r.ax == 0x4400 && r.bx == HANDLE) {
            // Function 4400h returns the device word of a handle: bit 7 clear means a file, bits 0
            // to 5 give the drive, and bit 6 means not yet written. 0x0040 is thus an unwritten
            // file on drive 0, A:.
            r.dx = 0x0040;
            r.ax = r.dx;
            r.set_carry(false);
            return;
        }
        pc::call_far(real_dos, r);
    }));
    pc::poke8(pc::LOW_SINGLE_DRIVE_LETTER, 1);
    start_system_handlers();
    system_error_handler = recording_answer;
    scripted_answer = 0;

    // The single drive stands for B: and the handle belongs to A:, so the read brings request 15
    // for drive 0, and the answer 0 changes the role.
    dos(0x3F00, nullptr, HANDLE);

    EXPECT_EQ(requests, (std::vector<Request>{{15, 0}}));
    EXPECT_EQ(role(), 0);
}

// Writes and reads the four planes of the 640 x 480 screen directly.
class GraphicsPromptTest : public SystemHandlersTest {
protected:
    static constexpr int GRAPHICS_ROWS = 30;
    static constexpr uint32_t ROW_BYTES = 16 * 80;  // one cell row of one plane

    GraphicsPromptTest()
    {
        pc::Regs r;
        r.ax = 0x0012;
        pc::int86(0x10, r);
        screen_mode = MODE_VGA_GRAPHICS;
        screen_width = COLUMNS;
        screen_height = GRAPHICS_ROWS;
        screen_buffer = pc::FarPtr{0, 0xA000};
        // The hook is a plain function pointer, so the painter keeps its record in the static
        // painted, which has to be emptied for each test.
        screen_run_hook = painting_hook;
        painted.clear();
    }

    // Neighbouring bytes differ by 7 and neighbouring planes by 61, modulo 256, so shifted bytes
    // or mixed-up planes show. At offset 0 the four planes hold 1, 62, 123 and 184.
    static uint8_t pattern(int plane, uint32_t at) { return static_cast<uint8_t>(at * 7 + plane * 61 + 1); }

    static void write_plane(int plane, uint32_t at, uint8_t value)
    {
        // Index 2 of the sequencer is the map mask, which limits writes to the chosen planes;
        // plane 2 gives 0x0402. The graphics registers below are set each time because the code
        // under test may have left other values in them.
        pc::out16(0x3C4, static_cast<uint16_t>(0x02 | ((1 << plane) << 8)));
        pc::out16(0x3CE, 0x0001);  // no set/reset
        pc::out16(0x3CE, 0x0003);  // replace
        pc::out16(0x3CE, 0xFF08);  // every bit
        pc::out16(0x3CE, 0x0005);  // write mode 0
        pc::poke8(0xA0000 + at, value);
        // Opens all four planes for writing again, so that the mask of one plane does not linger
        // for later drawing.
        pc::out16(0x3C4, 0x0F02);
    }

    static uint8_t read_plane(int plane, uint32_t at)
    {
        // Selects read mode 0, in which a read returns the byte of the one plane named by index 4;
        // plane 3 gives 0x0304.
        pc::out16(0x3CE, 0x0005);
        pc::out16(0x3CE, static_cast<uint16_t>(0x04 | (plane << 8)));
        return pc::peek8(0xA0000 + at);
    }

    // Stands in for the cell painter: keeps the cells and blackens their
    // pixels, so that a row left unrestored shows.
    static void painting_hook(pc::FarPtr dest, const uint16_t* source, uint16_t count, bool, uint8_t)
    {
        painted.push_back({dest.off, std::vector<uint16_t>(source, source + count)});
        // The destination counts as in a text buffer, 160 bytes to a row. Offset 4640 is row 29,
        // whose pixels begin at 29 * 1280 = 37120 in each plane.
        uint32_t first = uint32_t(dest.off / 160) * ROW_BYTES;
        for (int plane = 0; plane < 4; ++plane)
            for (uint32_t at = first; at < first + ROW_BYTES; ++at)
                write_plane(plane, at, 0);
    }

    struct Run {
        uint16_t offset;
        std::vector<uint16_t> cells;
    };
    static inline std::vector<Run> painted;
};

TEST_F(GraphicsPromptTest, TheLineIsPaintedAndThePixelsComeBack)
{
    // The last two cell rows, and a byte past the screen that must stay.
    uint32_t first = (GRAPHICS_ROWS - 2) * ROW_BYTES;
    // The filled range runs from 28 * 1280 = 35840 up to and including byte 38400, the first one
    // after the visible 480 lines. Including the row above the prompt catches a save or restore
    // that starts too early.
    uint32_t end = GRAPHICS_ROWS * ROW_BYTES + 1;
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t at = first; at < end; ++at)
            write_plane(plane, at, pattern(plane, at));
    answer_with({pc::SCAN_ENTER});

    EXPECT_EQ(default_error_prompt(2, 0), 0);

    // Just the prompt itself goes through the cell painter; the old picture has to come back as
    // pixels, since no cells describe it.
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].offset, (GRAPHICS_ROWS - 1) * 160);
    std::string text;
    for (uint16_t c : painted[0].cells)
        text += static_cast<char>(c & 0xFF);
    EXPECT_EQ(text, expected_line("Disk is not ready in drive A"));
    EXPECT_EQ(painted[0].cells[56], 0x4E45);
    // Mismatches are counted over the four planes, 10244 bytes in all, so a failure gives one
    // number instead of thousands of messages.
    int wrong = 0;
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t at = first; at < end; ++at)
            wrong += read_plane(plane, at) != pattern(plane, at);
    EXPECT_EQ(wrong, 0) << "bytes of the planes not restored";
}

} // namespace
} // namespace corvane
