/*
 * Plays key presses and releases into an emulated PC and checks the key codes, shift flags and
 * buffer pointers that result. A press enters as a scan code from the host, raises interrupts on
 * vector 9, and ends as a 16-bit word in the ring buffer of the BIOS data area, from which the
 * reading calls take it. The head, tail and flags lie in emulated memory, so some tests read or
 * overwrite them directly. Host input takes effect at an interrupt point with interrupts enabled,
 * so a bare host_key call shows no result until one is reached.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/bios_data.h"
#include "platform/keyboard.h"
#include "platform/keyboard_bios.h"
#include "platform/keyboard_layout.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace pc;

class KeyboardTest : public support::MachineFixture {};

// One key combination: the modifiers go down in the order listed and come up in reverse around a
// single tap of scan.
struct KeyCase {
    const char* name;
    std::vector<uint16_t> modifiers;
    uint16_t scan;
    // Scan code in the high byte, character in the low one: 0x1E61 is key 0x1E typing 'a' (0x61).
    // A low byte of 0 marks a key without a character, such as 0x4800 for Up.
    uint16_t code;
};

// The codes the program compares against, and the rest of the families the
// framework and the demo use.
const KeyCase KEY_CASES[] = {
    {"Esc", {}, SCAN_ESC, 0x011B},
    {"Enter", {}, SCAN_ENTER, 0x1C0D},
    {"keypad Enter", {}, SCAN_KEYPAD_ENTER, 0x1C0D},
    {"Tab", {}, SCAN_TAB, 0x0F09},
    {"Shift+Tab", {SCAN_LEFT_SHIFT}, SCAN_TAB, 0x0F00},
    {"Backspace", {}, SCAN_BACKSPACE, 0x0E08},
    {"Home", {}, SCAN_HOME, 0x4700},
    {"Up", {}, SCAN_UP, 0x4800},
    {"PgUp", {}, SCAN_PAGE_UP, 0x4900},
    {"Left", {}, SCAN_LEFT, 0x4B00},
    {"Right", {}, SCAN_RIGHT, 0x4D00},
    {"End", {}, SCAN_END, 0x4F00},
    {"Down", {}, SCAN_DOWN, 0x5000},
    {"PgDn", {}, SCAN_PAGE_DOWN, 0x5100},
    {"Ins", {}, SCAN_INSERT, 0x5200},
    {"Del", {}, SCAN_DELETE, 0x5300},
    {"keypad Home without Num Lock", {}, SCAN_KEYPAD_7, 0x4700},
    {"Ctrl+Left", {SCAN_CTRL}, SCAN_LEFT, 0x7300},
    {"Ctrl+Right", {SCAN_CTRL}, SCAN_RIGHT, 0x7400},
    {"Ctrl+PgDn", {SCAN_CTRL}, SCAN_PAGE_DOWN, 0x7600},
    {"Ctrl+PgUp", {SCAN_RIGHT_CTRL}, SCAN_PAGE_UP, 0x8400},
    {"F1", {}, SCAN_F1, 0x3B00},
    {"F3", {}, SCAN_F1 + 2, 0x3D00},
    {"F5", {}, SCAN_F1 + 4, 0x3F00},
    {"F6", {}, SCAN_F1 + 5, 0x4000},
    {"F10", {}, SCAN_F10, 0x4400},
    {"Shift+F1", {SCAN_RIGHT_SHIFT}, SCAN_F1, 0x5400},
    {"Shift+F10", {SCAN_LEFT_SHIFT}, SCAN_F10, 0x5D00},
    {"Ctrl+F5", {SCAN_CTRL}, SCAN_F1 + 4, 0x6200},
    {"Ctrl+F10", {SCAN_CTRL}, SCAN_F10, 0x6700},
    {"Alt+F3", {SCAN_ALT}, SCAN_F1 + 2, 0x6A00},
    {"Alt+F10", {SCAN_RIGHT_ALT}, SCAN_F10, 0x7100},
    {"Alt+X", {SCAN_ALT}, 0x2D, 0x2D00},
    {"Alt+Q", {SCAN_ALT}, SCAN_Q, 0x1000},
    {"Alt+M", {SCAN_ALT}, SCAN_M, 0x3200},
    {"Alt+1", {SCAN_ALT}, SCAN_1, 0x7800},
    {"Alt+0", {SCAN_ALT}, SCAN_0, 0x8100},
    {"Alt+-", {SCAN_ALT}, SCAN_MINUS, 0x8200},
    {"Alt+=", {SCAN_ALT}, SCAN_EQUALS, 0x8300},
    {"Alt+Space is a plain space", {SCAN_ALT}, SCAN_SPACE, 0x3920},
    {"Ctrl+A", {SCAN_CTRL}, SCAN_A, 0x1E01},
    {"Ctrl+S", {SCAN_CTRL}, 0x1F, 0x1F13},
    {"Ctrl+Z", {SCAN_RIGHT_CTRL}, SCAN_Z, 0x2C1A},
    {"Ctrl+Shift+C is still Ctrl+C", {SCAN_CTRL, SCAN_LEFT_SHIFT}, 0x2E, 0x2E03},
    {"a", {}, SCAN_A, 0x1E61},
    {"Shift+a", {SCAN_LEFT_SHIFT}, SCAN_A, 0x1E41},
    {"Shift+1", {SCAN_LEFT_SHIFT}, SCAN_1, 0x0221},
    {"Shift+/", {SCAN_RIGHT_SHIFT}, SCAN_SLASH, 0x353F},
    {"keypad /", {}, SCAN_KEYPAD_SLASH, 0x352F},
    {"Shift+grey Ins is plain Ins", {SCAN_LEFT_SHIFT}, SCAN_INSERT, 0x5200},
    {"Shift+grey Del is plain Del", {SCAN_LEFT_SHIFT}, SCAN_DELETE, 0x5300},
    {"Shift+keypad Del types a point", {SCAN_LEFT_SHIFT}, SCAN_KEYPAD_PERIOD, 0x532E},
};

TEST_F(KeyboardTest, KeyCodesOfAUsKeyboard)
{
    for (const KeyCase& c : KEY_CASES) {
        SCOPED_TRACE(c.name);
        for (uint16_t m : c.modifiers)
            key_down(m);
        tap_key(c.scan);
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it)
            key_up(*it);
        // Comparing the whole list also catches extra codes, for example one stored by a modifier
        // itself.
        EXPECT_EQ(drain_keys(), std::vector<uint16_t>{c.code});
        // The low four bits are the held Shift, Ctrl and Alt keys. The mask leaves out the toggles
        // above them, because the Ins rows flip the insert state and it carries over to later
        // rows.
        EXPECT_EQ(shift_flags() & 0x0F, 0) << "every modifier released";
    }
}

TEST_F(KeyboardTest, CombinationsTheBiosDoesNotReportStoreNothing)
{
    // The code column is 0 here because the loop below never reads it; it checks just that the
    // buffer stays empty.
    const KeyCase silent[] = {
        {"Ctrl+Ins", {SCAN_CTRL}, SCAN_INSERT, 0},
        {"Ctrl+Del", {SCAN_CTRL}, SCAN_DELETE, 0},
        {"Ctrl+Shift+Ins", {SCAN_CTRL, SCAN_LEFT_SHIFT}, SCAN_INSERT, 0},
        {"Alt+Tab", {SCAN_ALT}, SCAN_TAB, 0},
        {"Alt+Up", {SCAN_ALT}, SCAN_UP, 0},
        {"Ctrl+1", {SCAN_CTRL}, SCAN_1, 0},
        {"a lone Shift", {}, SCAN_LEFT_SHIFT, 0},
    };
    for (const KeyCase& c : silent) {
        SCOPED_TRACE(c.name);
        for (uint16_t m : c.modifiers)
            key_down(m);
        tap_key(c.scan);
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it)
            key_up(*it);
        // Nothing drains the buffer between rows, so one stray key would also fail the rows after
        // it.
        EXPECT_FALSE(key_waiting());
    }
}

TEST_F(KeyboardTest, ShiftFlagsFollowTheKeysHeld)
{
    key_down(SCAN_LEFT_SHIFT);
    EXPECT_EQ(shift_flags(), SHIFT_LEFT_SHIFT);
    key_down(SCAN_RIGHT_SHIFT);
    EXPECT_EQ(shift_flags(), SHIFT_EITHER_SHIFT);
    key_up(SCAN_LEFT_SHIFT);
    key_up(SCAN_RIGHT_SHIFT);
    EXPECT_EQ(shift_flags(), 0);

    // Either Ctrl (or Alt) keeps the flag while the other one is let go.
    key_down(SCAN_CTRL);
    key_down(SCAN_RIGHT_CTRL);
    key_up(SCAN_CTRL);
    EXPECT_EQ(shift_flags(), SHIFT_CTRL);
    key_up(SCAN_RIGHT_CTRL);
    key_down(SCAN_RIGHT_ALT);
    EXPECT_EQ(shift_flags(), SHIFT_ALT);
    key_up(SCAN_RIGHT_ALT);
    EXPECT_EQ(shift_flags(), 0);
    // Reads the byte in the BIOS data area itself, since programs look there without calling the
    // BIOS.
    EXPECT_EQ(peek8(BDA_SHIFT_FLAGS), 0);
}

TEST_F(KeyboardTest, LockKeysToggleOncePerPressAndChangeWhatKeysType)
{
    // The host repeats the make code while Caps Lock is held: one toggle.
    key_down(SCAN_CAPS_LOCK);
    // A second press with no release between them stands for the repeat. Toggling on each make
    // code would turn the lock off again here.
    key_down(SCAN_CAPS_LOCK);
    key_up(SCAN_CAPS_LOCK);
    EXPECT_EQ(shift_flags(), SHIFT_CAPS_LOCK);
    tap_key(SCAN_A);
    // Shift reverses Caps Lock for letters, so this types 'a' (0x61), while the digit tapped next
    // stays '1' (0x31).
    tap_with({SCAN_LEFT_SHIFT}, SCAN_A);
    tap_key(SCAN_1);
    EXPECT_EQ(drain_keys(), (std::vector<uint16_t>{0x1E41, 0x1E61, 0x0231}));

    tap_key(SCAN_NUM_LOCK);
    EXPECT_EQ(shift_flags(), SHIFT_CAPS_LOCK | SHIFT_NUM_LOCK);
    tap_key(SCAN_KEYPAD_7);
    tap_key(SCAN_HOME);  // the grey key ignores Num Lock
    // Shift reverses Num Lock on the keypad: the same key gave '7' (0x4737) above and gives Home
    // (0x4700) here.
    tap_with({SCAN_LEFT_SHIFT}, SCAN_KEYPAD_7);
    EXPECT_EQ(drain_keys(), (std::vector<uint16_t>{0x4737, 0x4700, 0x4700}));

    // Both locks go off first, so that the exact comparison below sees the insert bit alone.
    tap_key(SCAN_CAPS_LOCK);
    tap_key(SCAN_NUM_LOCK);
    tap_key(SCAN_INSERT);
    EXPECT_EQ(shift_flags(), SHIFT_INSERT);
    tap_key(SCAN_INSERT);
    EXPECT_EQ(shift_flags(), 0);
    // Ins does two things per press: it flips its flag and also stores an ordinary key code.
    EXPECT_EQ(drain_keys(), (std::vector<uint16_t>{0x5200, 0x5200}));
}

TEST_F(KeyboardTest, AltAndKeypadDigitsEnterACharacter)
{
    key_down(SCAN_ALT);
    tap_key(SCAN_KEYPAD_6);
    tap_key(SCAN_KEYPAD_5);
    EXPECT_FALSE(key_waiting()) << "nothing until Alt is let go";
    key_up(SCAN_ALT);
    // The digits 6 and 5 build decimal 65, which is 0x41 or 'A'. The scan byte is 0 because no
    // single key produced the character.
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x0041});
}

TEST_F(KeyboardTest, BufferHoldsFifteenKeysAndDropsTheSixteenth)
{
    // Sixteen taps cycle through the ten keys that start at Q. The 15th has i = 14 and so is
    // SCAN_Q + 4; the 16th finds the buffer full.
    for (int i = 0; i < 16; ++i)
        tap_key(static_cast<uint16_t>(SCAN_Q + (i % 10)));
    std::vector<uint16_t> keys = drain_keys();
    // The ring has 16 word slots, but one stays free: if the tail could catch up with the head, a
    // full buffer would look empty.
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys.front(), 0x1071);
    EXPECT_EQ(keys.back(), bios_key_code(static_cast<uint8_t>(SCAN_Q + 4), false, 0)) << "the 15th key, a 't'";
}

TEST_F(KeyboardTest, BufferWrapsAroundItsEndInOrder)
{
    // Rounds of 6 keys move the head and tail past offset 0x3E several times.
    for (int round = 0; round < 5; ++round) {
        std::vector<uint16_t> expected;
        for (int i = 0; i < 6; ++i) {
            // The starting key moves on by one each round, so words left from the round before
            // cannot pass for new ones. In round 4 the last index is (4 + 5) % 9 = 0, which is
            // SCAN_A again.
            uint16_t scan = static_cast<uint16_t>(SCAN_A + (round + i) % 9);
            tap_key(scan);
            expected.push_back(bios_key_code(static_cast<uint8_t>(scan), false, 0));
        }
        uint16_t first = 0;
        ASSERT_TRUE(key_waiting(&first));
        EXPECT_EQ(first, expected.front()) << "status leaves the key in the buffer";
        EXPECT_EQ(drain_keys(), expected) << "round " << round;
        EXPECT_EQ(peek16(BDA_KEY_BUFFER_HEAD), peek16(BDA_KEY_BUFFER_TAIL));
    }
    // 30 keys of 2 bytes move the head 60 bytes through a 32-byte ring, which leaves it 60 % 32 =
    // 28 bytes past the start.
    EXPECT_EQ(peek16(BDA_KEY_BUFFER_HEAD), KEY_BUFFER_FIRST + (30 * 2) % 32);
}

TEST_F(KeyboardTest, CtrlBreakEmptiesTheBufferSetsTheFlagAndCallsVector1B)
{
    int breaks = 0;
    set_vector(0x1B, register_handler("test.break", [&](Regs&) { ++breaks; }));
    // Puts a key in the buffer first, so that finding it empty afterwards proves Break discarded
    // something.
    tap_key(SCAN_A);
    tap_with({SCAN_CTRL}, SCAN_BREAK);
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(peek8(BDA_BREAK_FLAG) & BREAK_FLAG_SET, BREAK_FLAG_SET);

    // Ctrl with the Scroll Lock key is Break on keyboards without Pause.
    tap_with({SCAN_CTRL}, SCAN_SCROLL_LOCK);
    EXPECT_EQ(breaks, 2);
    // Ctrl+Scroll Lock counts as Break alone and must not toggle the lock as well.
    EXPECT_EQ(shift_flags() & SHIFT_SCROLL_LOCK, 0);
}

// A hook in the manner of a program's keyboard interrupt handler: it reads
// the scan code at port 0x60 before chaining, then fixes up the buffer.
TEST_F(KeyboardTest, HookOnVector9SeesPort60AndChainsToTheBios)
{
    // Must be fetched before the hook is installed; afterwards the vector would give the hook
    // itself and the chain would never end.
    FarPtr bios = get_vector(0x09);
    std::vector<uint8_t> seen;
    set_vector(0x09, register_handler("test.hook", [&](Regs& r) {
        // Remembered before chaining, so that an unmoved tail afterwards shows that the BIOS
        // stored nothing for this scan code.
        uint16_t tail = peek16(BDA_KEY_BUFFER_TAIL);
        uint8_t scan = in8(PORT_KEYBOARD_DATA);
        uint8_t flags = peek8(BDA_SHIFT_FLAGS);
        seen.push_back(scan);
        call_far(bios, r);
        if (scan == 0x52 && (flags & SHIFT_CTRL) && peek16(BDA_KEY_BUFFER_TAIL) == tail) {
            // The tail is an offset from BDA_BASE, not a full address. The word is written before
            // the tail moves past it.
            poke16(BDA_BASE + tail, 0x0400);
            poke16(BDA_KEY_BUFFER_TAIL, static_cast<uint16_t>(tail + 2));
        }
    }));
    tap_with({SCAN_CTRL}, SCAN_INSERT);
    // The hook runs once per byte: Ctrl down, the grey Ins key as 0xE0 0x52, its release as 0xE0
    // 0xD2, then Ctrl up. A release is the make code plus 0x80, so 0x1D becomes 0x9D.
    EXPECT_EQ(seen, (std::vector<uint8_t>{0x1D, 0xE0, 0x52, 0xE0, 0xD2, 0x9D}));
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x0400});
}

TEST_F(KeyboardTest, KeysWaitWhileInterruptsAreDisabled)
{
    cli();
    machine().keyboard().host_key(SCAN_A, true);
    machine().interrupt_point();
    // Equal pointers mean an empty buffer. They are compared directly because the status call can
    // idle and run the host's wait hook.
    EXPECT_EQ(peek16(BDA_KEY_BUFFER_HEAD), peek16(BDA_KEY_BUFFER_TAIL));
    sti();
    machine().interrupt_point();
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x1E61});
}

TEST_F(KeyboardTest, ReadingWaitsForTheHostToDeliverAKey)
{
    // Runs when the machine idles for input. The buffer starts empty, so without this hook the
    // read below would have nothing to return.
    host().on_wait = [](Machine& m) {
        m.keyboard().host_key(SCAN_ENTER, true);
        m.keyboard().host_key(SCAN_ENTER, false);
    };
    EXPECT_EQ(read_key(), 0x1C0D);
    EXPECT_EQ(host().wait_calls, 1);
    EXPECT_TRUE(interrupts_enabled()) << "the flag is back as it was";
}

TEST_F(KeyboardTest, StatusReportsTheBufferAsItWasWhenAsked)
{
    // A key that arrives while the machine idles in the status call is
    // there for the next call, never for the one that idled.
    host().on_wait = [](Machine& m) { m.keyboard().host_key(SCAN_A, true); };
    EXPECT_FALSE(key_waiting());
    // Without this the second status call could idle again and queue another A.
    host().on_wait = nullptr;
    uint16_t code = 0;
    EXPECT_TRUE(key_waiting(&code));
    EXPECT_EQ(code, 0x1E61);
}

TEST_F(KeyboardTest, BadScanCodesAndCorruptPointersAreHarmless)
{
    machine().keyboard().host_key(0x1234, true);
    machine().keyboard().host_key(0x00, true);
    machine().keyboard().host_key(0xE0FF, true);
    deliver();
    EXPECT_FALSE(key_waiting());

    // Points the head far outside the ring; the next key must still be stored and read back as the
    // single entry.
    poke16(BDA_KEY_BUFFER_HEAD, 0x1234);
    tap_key(SCAN_A);
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x1E61});

    Regs r;
    // Function 5 of interrupt 0x16 stores the code in CX as if it had been typed, and AL = 0
    // reports that there was room.
    r.ax = 0x0500;
    r.cx = 0x2E03;
    int86(0x16, r);
    EXPECT_EQ(r.al(), 0);
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x2E03});
}

} // namespace
