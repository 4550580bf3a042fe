// The event manager on the emulated PC: mouse reports come from the mouse
// driver's callback, keys from the keyboard hardware through the BIOS, and
// time from the BIOS tick counter, moved by hand.
#include <gtest/gtest.h>

#include <vector>

#include "core/event_manager.h"
#include "core/keys.h"
#include "platform/bios_data.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace corvane {
namespace {

// Button indexes for the emulated mouse hardware; events carry the MOUSE_LEFT_BUTTON and
// MOUSE_RIGHT_BUTTON bits instead, so the two sets must not be mixed.
constexpr int LEFT = 0;
constexpr int RIGHT = 1;

// Gives each test a running event manager. Its state lives in globals such as mouse_queue and
// mouse_where, which outlast a test, so the constructor resets them and the destructor stops event
// delivery.
class EventManagerTest : public support::MachineFixture {
protected:
    // The base class has built the machine by now. Detection must come before the start, because
    // start_events leaves events off when no mouse was found.
    EventManagerTest()
    {
        reset_event_manager();
        detect_mouse();
        start_events();
    }
    // Runs before the base class destructor, so the callback is removed while the machine still
    // exists.
    ~EventManagerTest() override { stop_events(); }

    // The middle of a text cell: cells are 8 x 16 pixels of the picture.
    void mouse_to_cell(int x, int y) { support::mouse_to_text_cell(machine(), x, y); }
    void press(int button) { support::mouse_button(machine(), button, true); }
    void release(int button) { support::mouse_button(machine(), button, false); }
    void click(int button)
    {
        press(button);
        release(button);
    }

    Event poll()
    {
        Event e;
        poll_mouse_event(e);
        return e;
    }

    // Every mouse event the manager has for us now. A queued change that
    // gives no event still takes a poll, so polling goes on while the
    // queue holds reports.
    std::vector<Event> drain()
    {
        std::vector<Event> events;
        for (;;) {
            // Read before the poll, since the poll may take the last report and give no event. One
            // more poll then runs on the empty queue, so an event that comes from the current
            // state alone is still collected. A held button can't keep the loop going: the clock
            // stands still here, and repeats need a new tick.
            bool queued = !mouse_queue.is_empty();
            Event e = poll();
            if (e.what != EVT_NOTHING)
                events.push_back(e);
            else if (!queued)
                return events;
        }
    }
};

TEST_F(EventManagerTest, DetectionResetsTheDriverAndHomesThePointer)
{
    EXPECT_EQ(mouse_button_count, 2);
    EXPECT_TRUE(mouse_events_on);
    EXPECT_EQ(machine().mouse().x(), 0);
    EXPECT_EQ(machine().mouse().y(), 0);
    EXPECT_EQ(machine().mouse().show_count(), 0) << "start_events shows the pointer";
}

TEST_F(EventManagerTest, StopRemovesTheCallbackAndIsHarmlessTwice)
{
    // The second call must not hide the pointer again: the count goes from 0 to -1 and stays
    // there.
    stop_events();
    stop_events();
    EXPECT_FALSE(mouse_events_on);
    EXPECT_EQ(machine().mouse().show_count(), -1);
    click(LEFT);
    EXPECT_EQ(mouse_queue.count(), 0) << "no callback, nothing queued";
    EXPECT_EQ(poll().what, EVT_NOTHING);
}

TEST_F(EventManagerTest, ShowAndHideNestInTheDriver)
{
    hide_mouse_pointer();
    hide_mouse_pointer();
    EXPECT_EQ(machine().mouse().show_count(), -2);
    show_mouse_pointer();
    show_mouse_pointer();
    EXPECT_EQ(machine().mouse().show_count(), 0);
}

TEST_F(EventManagerTest, PressAndReleaseCarryPositionAndButtons)
{
    mouse_to_cell(10, 5);
    // The position is already current before any poll, because the driver's callback stores it.
    EXPECT_EQ(mouse_where, (Point{10, 5}));
    click(LEFT);
    std::vector<Event> events = drain();
    ASSERT_EQ(events.size(), 2u) << "the press carries the new position: no move before it";
    EXPECT_EQ(events[0].what, EVT_MOUSE_DOWN);
    EXPECT_EQ(events[0].mouse.buttons, MOUSE_LEFT_BUTTON);
    EXPECT_EQ(events[0].mouse.where, (Point{10, 5}));
    EXPECT_EQ(events[0].mouse.double_click, 0);
    EXPECT_EQ(events[1].what, EVT_MOUSE_UP);
    EXPECT_EQ(events[1].mouse.buttons, 0);
    mouse_to_cell(11, 5);
    Event move = poll();
    EXPECT_EQ(move.what, EVT_MOUSE_MOVE);
    EXPECT_EQ(move.mouse.where, (Point{11, 5}));
    EXPECT_EQ(poll().what, EVT_NOTHING);
}

// One pair of presses: the first at column 10, the second gap_ticks later at column second_x of
// the same row.
struct DoubleClickCase {
    const char* name;
    int gap_ticks;
    int second_x;
    uint8_t expected;
};

TEST_F(EventManagerTest, DoubleClickNeedsSameButtonsSameCellAndFewerTicksThanTheDelay)
{
    // The first two cases sit on either side of the limit: a gap of 7 ticks still counts, a gap of
    // 8 no longer does.
    const DoubleClickCase cases[] = {
        {"7 ticks, same cell", 7, 10, 1},
        {"8 ticks, same cell", 8, 10, 0},
        {"2 ticks, neighbouring cell", 2, 11, 0},
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        mouse_to_cell(10, 5);
        // Without this gap the first press of a case could pair with the last press of the case
        // before it, which may be in the same cell.
        advance_ticks(100);  // far from any earlier press
        click(LEFT);
        drain();
        advance_ticks(static_cast<uint64_t>(c.gap_ticks));
        mouse_to_cell(c.second_x, 5);
        press(LEFT);
        Event down;
        for (Event e : drain())
            if (e.what == EVT_MOUSE_DOWN)
                down = e;
        ASSERT_EQ(down.what, EVT_MOUSE_DOWN);
        EXPECT_EQ(down.mouse.double_click, c.expected);
        // The button has to be up and the queue empty before the next case, or its first press
        // would count as a second button change while held.
        release(LEFT);
        drain();
    }
}

TEST_F(EventManagerTest, ThirdQuickPressIsADoubleClickAndLaterEventsKeepTheFlag)
{
    mouse_to_cell(3, 3);
    drain();
    // Presses at ticks 0, 2 and 4 give down, up, down, up, down. Each press is measured from the
    // one before it, so the third, 2 ticks after the second, is a double click too.
    click(LEFT);
    advance_ticks(2);
    click(LEFT);
    advance_ticks(2);
    press(LEFT);
    std::vector<Event> events = drain();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].mouse.double_click, 0);
    EXPECT_EQ(events[2].mouse.double_click, 1);
    EXPECT_EQ(events[3].what, EVT_MOUSE_UP);
    EXPECT_EQ(events[3].mouse.double_click, 1) << "the up belongs to the double-click press";
    EXPECT_EQ(events[4].what, EVT_MOUSE_DOWN);
    EXPECT_EQ(events[4].mouse.double_click, 1);
    mouse_to_cell(4, 3);
    Event move = poll();
    EXPECT_EQ(move.what, EVT_MOUSE_MOVE);
    EXPECT_EQ(move.mouse.double_click, 1);
    EXPECT_EQ(move.mouse.buttons, MOUSE_LEFT_BUTTON);
}

TEST_F(EventManagerTest, DoubleClickDelayIsMeasuredAcrossTheCounterWrap)
{
    // Set just below the wrap of the low word: the presses fall at 0xFFFE and 0x0002, and the
    // 16-bit difference is 4 ticks, under the limit of 8.
    pc::poke32(pc::BDA_TICK_COUNTER, 0xFFFE);
    mouse_to_cell(1, 1);
    drain();
    click(LEFT);
    advance_ticks(4);  // low word 0xFFFE -> 0x0002
    press(LEFT);
    std::vector<Event> events = drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(pc::peek16(pc::BDA_TICK_COUNTER), 0x0002);
    EXPECT_EQ(events[2].mouse.double_click, 1);
}

TEST_F(EventManagerTest, HeldButtonRepeatsAfterTheDelayThenEveryTick)
{
    mouse_to_cell(2, 2);
    drain();
    press(LEFT);
    EXPECT_EQ(poll().what, EVT_MOUSE_DOWN);
    // With the press at tick 0, nothing comes at tick 7, the first repeat comes at 8, and then one
    // each at 9 and 10.
    advance_ticks(7);
    EXPECT_EQ(poll().what, EVT_NOTHING);
    advance_ticks(1);
    Event first = poll();
    EXPECT_EQ(first.what, EVT_MOUSE_AUTO);
    EXPECT_EQ(first.mouse.buttons, MOUSE_LEFT_BUTTON);
    EXPECT_EQ(poll().what, EVT_NOTHING) << "one repeat per tick";
    advance_ticks(1);
    EXPECT_EQ(poll().what, EVT_MOUSE_AUTO);
    advance_ticks(1);
    EXPECT_EQ(poll().what, EVT_MOUSE_AUTO);
    release(LEFT);
    EXPECT_EQ(poll().what, EVT_MOUSE_UP);
    advance_ticks(20);
    EXPECT_EQ(poll().what, EVT_NOTHING) << "no repeats without buttons";
}

TEST_F(EventManagerTest, SecondButtonWhileHeldIsIgnoredAndBothReleasedGiveOneUp)
{
    mouse_to_cell(5, 5);
    drain();
    // The four reports read left, both, right, none. While a button is held, only the change to
    // none matters, so the middle two give no event and the down keeps the left bit alone.
    press(LEFT);
    press(RIGHT);
    release(LEFT);
    release(RIGHT);
    std::vector<Event> events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, EVT_MOUSE_DOWN);
    EXPECT_EQ(events[0].mouse.buttons, MOUSE_LEFT_BUTTON);
    EXPECT_EQ(events[1].what, EVT_MOUSE_UP);
    EXPECT_EQ(events[1].mouse.buttons, 0);
}

TEST_F(EventManagerTest, SwappedButtonsExchangeASingleButton)
{
    swap_mouse_buttons = true;
    mouse_to_cell(5, 5);
    drain();
    click(LEFT);
    click(RIGHT);
    // The order is down, up, down, up, so entries 0 and 2 are the two presses, each with the
    // opposite button's bit.
    std::vector<Event> events = drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].mouse.buttons, MOUSE_RIGHT_BUTTON);
    EXPECT_EQ(events[2].mouse.buttons, MOUSE_LEFT_BUTTON);
}

TEST_F(EventManagerTest, SeventeenthButtonChangeIsLost)
{
    mouse_to_cell(5, 5);
    drain();
    // Eight clicks make 16 changes, a press and a release each, which fills the ring exactly.
    for (int i = 0; i < 8; ++i)
        click(LEFT);
    EXPECT_EQ(mouse_queue.count(), 16);
    click(LEFT);  // the 17th and 18th changes find the ring full
    EXPECT_EQ(mouse_queue.count(), 16);
    int downs = 0;
    int ups = 0;
    // The lost ninth click ended with the button up, the same state as the last queued report, so
    // draining adds no event for it.
    for (const Event& e : drain()) {
        downs += e.what == EVT_MOUSE_DOWN;
        ups += e.what == EVT_MOUSE_UP;
    }
    EXPECT_EQ(downs, 8);
    EXPECT_EQ(ups, 8);
}

TEST_F(EventManagerTest, AFullQueueLeavesTheCurrentButtonsToTheStateMachine)
{
    // Both buttons go down while the ring is full: the press is seen from
    // the current state, and swapping leaves both buttons as they are.
    swap_mouse_buttons = true;
    mouse_to_cell(5, 5);
    drain();
    // Fills all 16 places, so neither of the two presses below can be queued.
    for (int i = 0; i < 8; ++i)
        click(RIGHT);
    press(LEFT);
    press(RIGHT);
    std::vector<Event> events = drain();
    // Sixteen events come from the ring. The 17th comes from the buttons as they stand once the
    // ring is empty, so both presses merge into a single down.
    ASSERT_EQ(events.size(), 17u);
    EXPECT_EQ(events[16].what, EVT_MOUSE_DOWN);
    EXPECT_EQ(events[16].mouse.buttons, MOUSE_LEFT_BUTTON | MOUSE_RIGHT_BUTTON);
}

TEST_F(EventManagerTest, DraggingGivesOneMovePerCellEntered)
{
    mouse_to_cell(0, 0);
    drain();
    press(LEFT);
    // Takes the down event, so the polls below see only movement.
    poll();
    support::mouse_to_pixel(machine(), 1, 1);  // same cell (0, 0)
    EXPECT_EQ(poll().what, EVT_NOTHING);
    // Cells are 8 pixels wide, so x = 9 and x = 12 both fall in column 1. Two reports between
    // polls give one move.
    support::mouse_to_pixel(machine(), 9, 1);
    support::mouse_to_pixel(machine(), 12, 3);  // still cell (1, 0)
    Event move = poll();
    EXPECT_EQ(move.what, EVT_MOUSE_MOVE);
    EXPECT_EQ(move.mouse.where, (Point{1, 0}));
    EXPECT_EQ(poll().what, EVT_NOTHING);
}

TEST_F(EventManagerTest, KeysComeFromTheBiosUntranslated)
{
    Event e;
    poll_key_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    tap_key(pc::SCAN_A);
    tap_with({pc::SCAN_CTRL}, 0x1F);  // Ctrl+S
    tap_key(pc::SCAN_LEFT);
    // Ctrl+S must arrive as 0x1F13, not as KEY_LEFT; turning it into a cursor key is left to
    // ctrl_key_to_arrow.
    std::vector<uint16_t> codes;
    for (poll_key_event(e); e.what == EVT_KEY_DOWN; poll_key_event(e)) {
        EXPECT_EQ(e.message.info, nullptr) << "the bytes after the key code are zero";
        codes.push_back(e.key.key_code);
    }
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x1E61, 0x1F13, KEY_LEFT}));
}

// Builds its own machine, since the fixture's has a mouse.
TEST(EventManagerWithoutMouse, EveryMouseOperationDoesNothing)
{
    support::TestHost host;
    pc::MachineConfig config = support::test_config();
    config.mouse_present = false;
    pc::Machine machine(config, &host);
    reset_event_manager();
    detect_mouse();
    EXPECT_EQ(mouse_button_count, 0);
    start_events();
    EXPECT_FALSE(mouse_events_on);
    show_mouse_pointer();
    hide_mouse_pointer();
    Event e;
    // Starts from a stale event type, so the check below proves that the poll clears it even
    // without a mouse.
    e.what = EVT_MOUSE_DOWN;
    poll_mouse_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    stop_events();
}

TEST(KeyTranslation, AltKeys)
{
    // An Alt key has its scan code in the high byte and zero in the low byte. A nonzero low byte,
    // as in 0x1E61, means an ordinary character, and the result is 0.
    EXPECT_EQ(alt_key_char(0x1E00), 'A');
    EXPECT_EQ(alt_key_char(0x1E61), 0) << "a character is present";
    EXPECT_EQ(alt_key_char(0x1000), 'Q');
    EXPECT_EQ(alt_key_char(0x3200), 'M');
    EXPECT_EQ(alt_key_char(0x1A00), 0) << "a gap in the letter table";
    EXPECT_EQ(alt_key_char(0x7800), '1');
    EXPECT_EQ(alt_key_char(0x8300), '=');
    // The cast makes both sides plain char; where char is signed, the bare 0xF0 would be 240 and
    // never match.
    EXPECT_EQ(alt_key_char(KEY_ALT_SPACE), static_cast<char>(0xF0));
    EXPECT_EQ(alt_key_char(KEY_F1), 0);

    // The reverse direction takes either letter case, and 0 means that no Alt key exists for the
    // character.
    EXPECT_EQ(alt_key_code('a'), 0x1E00);
    EXPECT_EQ(alt_key_code('A'), 0x1E00);
    EXPECT_EQ(alt_key_code('-'), 0x8200);
    EXPECT_EQ(alt_key_code('0'), 0x8100);
    EXPECT_EQ(alt_key_code(static_cast<char>(0xF0)), 0x0200);
    EXPECT_EQ(alt_key_code(0), 0);
    EXPECT_EQ(alt_key_code('!'), 0);
}

TEST(KeyTranslation, ControlKeysToCursorKeys)
{
    // The low byte alone selects the cursor key: 0x13 is Ctrl-S whatever the scan code says. Codes
    // without a match come back unchanged, so callers can pass any key through.
    EXPECT_EQ(ctrl_key_to_arrow(0x1F13), KEY_LEFT) << "Ctrl-S";
    EXPECT_EQ(ctrl_key_to_arrow(0x0013), KEY_LEFT) << "the scan code is ignored";
    EXPECT_EQ(ctrl_key_to_arrow(0x2E03), KEY_PAGE_DOWN) << "Ctrl-C, the last pair";
    EXPECT_EQ(ctrl_key_to_arrow(KEY_ESC), KEY_ESC);
    EXPECT_EQ(ctrl_key_to_arrow(KEY_UP), KEY_UP);
}

} // namespace
} // namespace corvane
