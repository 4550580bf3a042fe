// Scroll bars: their look for a range at its ends, in the middle and empty,
// the indicator arithmetic with wide ranges, when setting the value redraws
// and notifies, the mouse (arrows held down repeating with the timer, page
// areas, dragging the indicator), the keys, the standard bars of a window
// and the stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/stream.h"
#include "tests/support/memory_stream.h"
#include "tests/views/scroll_fixture.h"

namespace corvane::testing {
namespace {

// Counts its redraws.
class CountingBar : public ScrollBar {
public:
    using ScrollBar::ScrollBar;
    // Counts before drawing, so a test can tell a call that redrew the bar from one that left the
    // screen alone.
    void draw() override
    {
        ++draws;
        ScrollBar::draw();
    }
    int draws = 0;
};

// Gives each test a 40 x 14 window at (10, 2) with both standard bars. Cell n of the vertical bar
// is screen row 3 + n and cell n of the horizontal one is column 12 + n, with cell 0 the first
// arrow. The clicks and expected pictures below rest on these positions.
class ScrollBarTest : public ScrollTestBase {
protected:
    ScrollBarTest()
    {
        win = open_window(Rect(10, 2, 50, 16));
        v_bar = win->standard_scroll_bar(BAR_VERTICAL | BAR_HANDLE_KEYBOARD);
        h_bar = win->standard_scroll_bar(BAR_HORIZONTAL | BAR_HANDLE_KEYBOARD);
    }

    TestWindow* win = nullptr;
    ScrollBar* v_bar = nullptr;  // screen column 49, rows 3-14
    ScrollBar* h_bar = nullptr;  // screen row 15, columns 12-47
};

TEST_F(ScrollBarTest, ConstructionFollowsTheOrientationAndTheWindowPlacesItsBars)
{
    // Bounds are relative to the window: its origin (10, 2) added to (39, 1) gives screen column
    // 49, row 3.
    EXPECT_EQ(v_bar->bounds(), Rect(39, 1, 40, 13)) << "right border, between the corners";
    EXPECT_EQ(h_bar->bounds(), Rect(2, 13, 38, 14)) << "bottom border, two cells in from each end";
    EXPECT_EQ(v_bar->owner, win);
    EXPECT_TRUE(v_bar->is_vertical());
    EXPECT_FALSE(h_bar->is_vertical());
    EXPECT_EQ(v_bar->grow_mode, GROW_LO_X | GROW_HI_X | GROW_HI_Y);
    EXPECT_EQ(h_bar->grow_mode, GROW_LO_Y | GROW_HI_X | GROW_HI_Y);
    EXPECT_EQ(v_bar->chars, (ScrollBarChars{0x1E, 0x1F, 0xB1, 0xFE, 0xB2}));
    EXPECT_EQ(h_bar->chars, (ScrollBarChars{0x11, 0x10, 0xB1, 0xFE, 0xB2}));
    // The whole option word is compared, so any additional option would fail here as well.
    EXPECT_EQ(v_bar->options, OPT_POST_PROCESS) << "not selectable; sees the keys after the current view";
    EXPECT_EQ(v_bar->page_step, 1);
    EXPECT_EQ(v_bar->arrow_step, 1);
    EXPECT_EQ(v_bar->value, 0);
    EXPECT_EQ(v_bar->max, 0);

    ScrollBar* plain = win->standard_scroll_bar(BAR_VERTICAL);
    EXPECT_EQ(plain->options, 0) << "without BAR_HANDLE_KEYBOARD the bar sees no keys";
}

TEST_F(ScrollBarTest, DrawsTheRangeAtItsEndsInTheMiddleAndEmpty)
{
    // The vertical track is cells 1 to 10 and the horizontal one cells 1 to 34. Value 50 of 100
    // lies halfway, at 5.5 and 17.5, and the expected cells 6 and 18 round that up. The value -5
    // is raised to the minimum 10, so its indicator stands at the start.
    const struct {
        int value;
        int min;
        int max;
        const char* vertical;
        const char* horizontal;
    } cases[] = {
        {0, 0, 100, "▲■▒▒▒▒▒▒▒▒▒▼", "◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►"},
        {50, 0, 100, "▲▒▒▒▒▒■▒▒▒▒▼", "◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►"},
        {100, 0, 100, "▲▒▒▒▒▒▒▒▒▒■▼", "◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■►"},
        {-5, 10, 20, "▲■▒▒▒▒▒▒▒▒▒▼", "◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►"},
        // A range ending below its start is empty: no indicator at all.
        {3, 5, 2, "▲▓▓▓▓▓▓▓▓▓▓▼", "◄▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓►"},
    };
    // The same two bars go through all the cases, so each picture must also replace what the
    // previous case drew. The checks after the loop look at what the last case, the empty range,
    // left behind.
    for (const auto& c : cases) {
        v_bar->set_params(c.value, c.min, c.max, 1, 1);
        h_bar->set_params(c.value, c.min, c.max, 1, 1);
        EXPECT_EQ(bar_text(v_bar), c.vertical) << c.value << " in " << c.min << ".." << c.max;
        EXPECT_EQ(bar_text(h_bar), c.horizontal) << c.value << " in " << c.min << ".." << c.max;
    }
    EXPECT_EQ(v_bar->max, 5) << "an empty range ends where it starts";
    EXPECT_EQ(v_bar->value, 5);

    // Half of 0..12 puts the indicator in cell 6, which is screen row 9.
    v_bar->set_params(6, 0, 12, 1, 1);
    const pc::ScreenCells s = dump();
    EXPECT_EQ(s.at(49, 3).attr, ATTR_BAR_ARROWS);
    EXPECT_EQ(s.at(49, 4).attr, ATTR_BAR_PAGE);
    EXPECT_EQ(s.at(49, 9).attr, ATTR_BAR_ARROWS) << "the indicator has the arrows' colour";
    EXPECT_EQ(s.at(49, 14).attr, ATTR_BAR_ARROWS);
}

TEST_F(ScrollBarTest, IndicatorStaysOnTheTrackForShortBarsAndWideRanges)
{
    // The expected cell is 1 plus the value's share of the track, rounded. For 0 in -32768..32767
    // that is 32768 / 65535 of 9 cells, about 4.5, giving cell 6; the difference needs more than
    // 16 signed bits. The range 4..4 has no width and must give cell 1 without a division by zero.
    const struct {
        int length;
        int value;
        int min;
        int max;
        int pos;
    } cases[] = {
        {3, 0, 0, 100, 1},  {3, 100, 0, 100, 1},   // no room to move
        {1, 7, 0, 9, 1},    {0, 7, 0, 9, 1},       // shorter than its arrows
        {12, 0, 0, 100, 1}, {12, 50, 0, 100, 6},   {12, 100, 0, 100, 10},
        {12, 4, 4, 4, 1},
        // The range does not fit 16 signed bits.
        {12, -32768, -32768, 32767, 1}, {12, 0, -32768, 32767, 6}, {12, 32767, -32768, 32767, 10},
    };
    for (const auto& c : cases) {
        // These bars are never inserted in a window, so the loop frees them itself.
        auto* bar = new ScrollBar(Rect(0, 0, 1, c.length));
        bar->set_params(c.value, c.min, c.max, 1, 1);
        EXPECT_EQ(bar->indicator_pos(), c.pos) << c.value << " in " << c.min << ".." << c.max << ", length "
                                               << c.length;
        bar->destroy();
    }
}

TEST_F(ScrollBarTest, SettingTheValueRedrawsAndNotifiesOnlyForChanges)
{
    auto* bar = new CountingBar(Rect(1, 1, 2, 12));
    win->insert(bar);
    // Inserting the bar may draw it, so counting starts afresh here.
    bar->draws = 0;
    auto changes = [&] { return listener->count(CMD_SCROLL_BAR_CHANGED, bar); };

    // Value, range and page step change together, yet the bar redraws and notifies once, not once
    // per field.
    bar->set_params(5, 0, 10, 3, 1);
    EXPECT_EQ(bar->draws, 1);
    EXPECT_EQ(changes(), 1);

    bar->set_value(5);
    bar->set_params(5, 0, 10, 3, 1);
    EXPECT_EQ(bar->draws, 1) << "the same value again";
    EXPECT_EQ(changes(), 1);

    bar->set_step(4, 2);
    EXPECT_EQ(bar->draws, 1) << "steps alone are not drawn";
    EXPECT_EQ(bar->page_step, 4);
    EXPECT_EQ(bar->arrow_step, 2);

    bar->set_range(0, 20);
    EXPECT_EQ(bar->draws, 2) << "a new range redraws";
    EXPECT_EQ(changes(), 1) << "but the value did not change";

    // The value 5 no longer fits and becomes 3, which is a change of value and so brings a second
    // notice.
    bar->set_range(0, 3);
    EXPECT_EQ(bar->value, 3) << "the value is kept inside the range";
    EXPECT_EQ(changes(), 2);

    // Sums beyond 16 bits end at the range's end instead of wrapping.
    bar->set_params(32767, -32768, 32767, 1, 1);
    // The sum is 32768, one more than a signed 16-bit value can hold.
    bar->set_value(bar->value + bar->step_for_part(PART_DOWN_ARROW));
    EXPECT_EQ(bar->value, 32767);
    // Each argument is first limited to 16 signed bits, so the page step of 70000 becomes 32767
    // just as the maximum does.
    bar->set_params(100000, -100000, 100000, 70000, 1);
    EXPECT_EQ(bar->min, -32768);
    EXPECT_EQ(bar->max, 32767);
    EXPECT_EQ(bar->value, 32767);
    EXPECT_EQ(bar->page_step, 32767);
}

TEST_F(ScrollBarTest, StepsForEachPart)
{
    // The sign comes from the part and the size from the steps. A vertical bar answers for the
    // horizontal parts too, so the orientation plays no role.
    v_bar->set_step(10, 2);
    const struct {
        int part;
        int step;
    } cases[] = {
        {PART_LEFT_ARROW, -2}, {PART_RIGHT_ARROW, 2}, {PART_PAGE_LEFT, -10}, {PART_PAGE_RIGHT, 10},
        {PART_UP_ARROW, -2},   {PART_DOWN_ARROW, 2},  {PART_PAGE_UP, -10},   {PART_PAGE_DOWN, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(v_bar->step_for_part(c.part), c.step) << "part " << c.part;
}

// ---- the mouse -------------------------------------------------------------

TEST_F(ScrollBarTest, ClicksOnArrowsAndPageAreasStepAfterTellingTheOwner)
{
    v_bar->set_params(0, 0, 100, 10, 1);
    // Notices from the set-up are dropped, so that the count of two below belongs to the click
    // alone.
    listener->heard.clear();
    click_at(49, 14);  // the down arrow
    run_script();
    EXPECT_EQ(v_bar->value, 1);
    // Must stop the test on a wrong count, since the next checks index both entries.
    ASSERT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(listener->heard[0], std::make_pair(CMD_SCROLL_BAR_CLICKED, static_cast<void*>(v_bar)))
        << "the click is announced before the value moves";
    EXPECT_EQ(listener->heard[1], std::make_pair(CMD_SCROLL_BAR_CHANGED, static_cast<void*>(v_bar)));

    // Row 10 is cell 7, past the indicator in cell 1, so the page step of 10 takes 1 to 11. That
    // is 1.99 along the track, drawn in cell 2.
    click_at(49, 10);  // below the indicator
    run_script();
    EXPECT_EQ(v_bar->value, 11);
    EXPECT_EQ(bar_text(v_bar), "▲▒■▒▒▒▒▒▒▒▒▼");
    click_at(49, 3);  // the up arrow
    run_script();
    EXPECT_EQ(v_bar->value, 10);

    h_bar->set_params(50, 0, 100, 20, 1);
    // Column 13 is cell 1, before the indicator in cell 18, so the value falls by the page step of
    // 20.
    click_at(13, 15);  // left of the indicator
    run_script();
    EXPECT_EQ(h_bar->value, 30);
    click_at(47, 15);  // the right arrow
    run_script();
    EXPECT_EQ(h_bar->value, 31);
    EXPECT_EQ(bar_text(h_bar), "◄▒▒▒▒▒▒▒▒▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►");
}

TEST_F(ScrollBarTest, ArrowHeldDownRepeatsWithTheTimerAndPausesOffTheArrow)
{
    v_bar->set_params(0, 0, 14, 5, 1);
    std::vector<int> seen;
    // Called before the clock moves on, so entry n of the first run is the value after n ticks of
    // holding.
    auto look = [&] { seen.push_back(v_bar->value); };
    press_at(49, 14);
    for (int i = 0; i < 10; ++i)
        step([&] {
            look();
            advance_ticks(1);
        });
    // Away from the arrow the repeats go on but do nothing.
    move_to(49, 9);
    for (int i = 0; i < 3; ++i)
        step([&] {
            look();
            advance_ticks(1);
        });
    // Coming back to the arrow starts no new delay of 8 ticks: the value is 4 at the first look
    // and 5 one tick later.
    move_to(49, 14);
    for (int i = 0; i < 8; ++i)
        step([&] {
            look();
            advance_ticks(1);
        });
    // Records the effect of the last tick, which the loop advanced after its own look.
    step(look);
    release();
    run_script();

    // One step at the press, the first repeat 8 ticks later, then one a tick.
    const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 1, 1, 2, 3,  // pressed
                                       4, 4, 4,                       // pointer away
                                       4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(seen, expected);
    // Ticks after the release would show up as more steps if the bar were still tracking the
    // button.
    advance_ticks(3);
    run_script();
    EXPECT_EQ(v_bar->value, 12) << "the release ends the repeating";
    EXPECT_EQ(bar_text(v_bar), "▲▒▒▒▒▒▒▒▒■▒▼");

    // Held long enough, the value stops at the end of the range.
    press_at(49, 14);
    // The press gives 13 and the repeat at tick 8 gives 14; the later repeats have nowhere left to
    // go.
    ticks(15);
    release();
    run_script();
    EXPECT_EQ(v_bar->value, 14);
    EXPECT_EQ(bar_text(v_bar), "▲▒▒▒▒▒▒▒▒▒■▼");
}

TEST_F(ScrollBarTest, IndicatorDraggedToTheEndSetsTheValueOnRelease)
{
    v_bar->set_params(0, 0, 100, 10, 1);
    std::string during;
    int value_during = -1;
    press_at(49, 4);  // the indicator
    // Row 8 is cell 5, where the indicator is drawn while the button is down.
    move_to(49, 8);
    // The picture and value are taken inside the script, because after it has run only the
    // released state can be seen.
    step([&] {
        during = bar_text(v_bar);
        value_during = v_bar->value;
    });
    move_to(49, 20);  // far below, but still in line: off the tracking area
    step([&] { during += "|" + bar_text(v_bar); });
    // Row 14 is cell 11, which is held to cell 10, the last of the track, and so gives the
    // maximum.
    move_to(49, 14);  // the down arrow's cell: the last cell the indicator takes
    release();
    run_script();
    EXPECT_EQ(during, "▲▒▒▒▒■▒▒▒▒▒▼|▲■▒▒▒▒▒▒▒▒▒▼") << "the indicator follows, and snaps back while away";
    EXPECT_EQ(value_during, 0) << "the value moves only on release";
    EXPECT_EQ(v_bar->value, 100);
    EXPECT_EQ(bar_text(v_bar), "▲▒▒▒▒▒▒▒▒▒■▼");

    // One cell beside the bar still counts as on it.
    press_at(49, 13);
    // Value 44 leads back to the same place, 1 + 44 * 9 / 100 = 4.96 or cell 5, so the indicator
    // does not jump on release.
    move_to(50, 8);
    release();
    run_script();
    EXPECT_EQ(v_bar->value, 44) << "cell 5 of 1..10: (4 * 100 + 4) / 9";
}

TEST_F(ScrollBarTest, IndicatorReleasedAwayFromTheBarLeavesTheValue)
{
    v_bar->set_params(30, 0, 100, 10, 1);
    // Setting the value to 30 sent a change notice, which would spoil the count of zero at the
    // end.
    listener->heard.clear();
    const std::string before = bar_text(v_bar);
    // Value 30 puts the indicator at 3.7, so in cell 4, which is row 7. The press has to hit it,
    // or it would page instead of drag.
    press_at(49, 7);
    // The indicator first really moves to row 10, so the final picture proves that it was put
    // back.
    move_to(49, 10);
    move_to(52, 10);  // three cells to the right
    release();
    run_script();
    EXPECT_EQ(v_bar->value, 30);
    EXPECT_EQ(bar_text(v_bar), before);
    EXPECT_EQ(listener->count(CMD_SCROLL_BAR_CHANGED, v_bar), 0);
}

TEST_F(ScrollBarTest, IndicatorOfABarWithoutRoomNeverChangesTheValue)
{
    // With one track cell the divisor that turns a cell into a value, 9 for a bar of length 12, is
    // 0. The drag must leave the value alone and not divide.
    auto* bar = new ScrollBar(Rect(1, 1, 2, 4));  // length 3
    win->insert(bar);
    bar->set_params(2, 0, 9, 1, 1);
    press_at(11, 4);  // its only track cell
    move_to(11, 5);
    release();
    run_script();
    EXPECT_EQ(bar->value, 2);
    EXPECT_EQ(bar_text(bar), "▲■▼");
}

// ---- the keyboard ----------------------------------------------------------

TEST_F(ScrollBarTest, KeysMoveTheBarThatTheyBelongTo)
{
    v_bar->set_params(50, 0, 100, 10, 1);
    h_bar->set_params(50, 0, 100, 20, 2);
    // The rows run in order on the same bars, each starting from the values the row before left.
    // Ctrl+Right adds the horizontal page step, 50 to 70, while Ctrl+S at 0 is a step left that
    // stays at 0. Both values are checked each time, so a key reaching the wrong bar fails too.
    const struct {
        uint16_t key;
        int h;
        int v;
    } cases[] = {
        {KEY_DOWN, 50, 51},      {KEY_UP, 50, 50},         {KEY_PAGE_DOWN, 50, 60},
        {KEY_PAGE_UP, 50, 50},   {KEY_CTRL_PAGE_DOWN, 50, 100}, {KEY_CTRL_PAGE_UP, 50, 0},
        {KEY_RIGHT, 52, 0},      {KEY_LEFT, 50, 0},        {KEY_CTRL_RIGHT, 70, 0},
        {KEY_CTRL_LEFT, 50, 0},  {KEY_END, 100, 0},        {KEY_HOME, 0, 0},
        // Control letters stand for the cursor keys.
        {0x1F13 /* Ctrl+S */, 0, 0}, {0x2004 /* Ctrl+D */, 2, 0}, {0x2D18 /* Ctrl+X */, 2, 1},
        {0x2E03 /* Ctrl+C */, 2, 11},
    };
    for (const auto& c : cases) {
        key(c.key);
        run_script();
        EXPECT_EQ(h_bar->value, c.h) << "key " << std::hex << c.key;
        EXPECT_EQ(v_bar->value, c.v) << "key " << std::hex << c.key;
    }
    EXPECT_EQ(bar_text(v_bar), "▲▒■▒▒▒▒▒▒▒▒▼");
    EXPECT_EQ(bar_text(h_bar), "◄▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►");
    // Keys announce themselves to the owner as clicks do. Eight rows hold keys of the vertical
    // bar, so six is a lower bound.
    EXPECT_GE(listener->count(CMD_SCROLL_BAR_CLICKED, v_bar), 6);
}

TEST_F(ScrollBarTest, SelectableBarTakesTheFocusAndItsKeys)
{
    auto* bar = new ScrollBar(Rect(3, 4, 23, 5));  // screen row 6, columns 13-32
    // Set before the insertion, which makes a selectable bar the current view, as the assertion
    // below confirms.
    bar->options |= OPT_SELECTABLE;
    bar->set_params(1, 1, 20, 20, 1);
    h_bar->set_params(50, 0, 100, 10, 1);
    win->insert(bar);
    ASSERT_EQ(win->current, bar);
    // The value goes 1, 2, 3, 20, 19. The window's horizontal bar also knows these keys, but sees
    // them only if the current view leaves them.
    for (uint16_t k : {KEY_RIGHT, KEY_RIGHT, KEY_END, KEY_LEFT})
        key(k);
    run_script();
    EXPECT_EQ(bar->value, 19);
    EXPECT_EQ(h_bar->value, 50) << "the focused bar took the keys first";
    EXPECT_EQ(bar_text(bar), "◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■▒►");
}

TEST_F(ScrollBarTest, OtherKeysAndHiddenBarsLeaveKeysAlone)
{
    v_bar->set_params(50, 0, 100, 10, 1);
    auto send = [&](uint16_t key_code) {
        Event e;
        e.what = EVT_KEY_DOWN;
        e.key.key_code = key_code;
        // The event goes straight to the bar, with no window in between. A bar that uses a key
        // turns the event into EVT_NOTHING; one that declines leaves its type as it was, for other
        // views.
        v_bar->handle_event(e);
        return e.what;
    };
    EXPECT_EQ(send(KEY_HOME), EVT_KEY_DOWN) << "Home is a horizontal bar's key";
    EXPECT_EQ(send(KEY_ENTER), EVT_KEY_DOWN);
    EXPECT_EQ(send(KEY_DOWN), EVT_NOTHING);
    EXPECT_EQ(v_bar->value, 51);
    v_bar->hide();
    EXPECT_EQ(send(KEY_DOWN), EVT_KEY_DOWN);
    EXPECT_EQ(v_bar->value, 51);
}

// ---- the stored form -------------------------------------------------------

TEST_F(ScrollBarTest, StoredFormIsTheViewThenFifteenBytes)
{
    auto* bar = new ScrollBar(Rect(3, 4, 4, 14));
    // After the 22 bytes of the view come value, minimum, maximum, page step and arrow step as
    // 16-bit words, low byte first, then the five characters: 22 + 10 + 5 = 37. So -2 is stored as
    // FE FF and 300 as 2C 01.
    bar->set_params(-2, -5, 300, 9, 3);
    MemoryStream s;
    bar->store(s);
    ASSERT_EQ(s.bytes.size(), 37u);
    const std::vector<uint8_t> tail(s.bytes.begin() + 22, s.bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xFE, 0xFF, 0xFB, 0xFF, 0x2C, 0x01, 0x09, 0x00, 0x03, 0x00,
                                          0x1E, 0x1F, 0xB1, 0xFE, 0xB2}));
    // Reading starts again at the view's first byte, since storing left the position at the end.
    s.position = 0;
    auto* loaded = new ScrollBar(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->bounds(), Rect(3, 4, 4, 14));
    EXPECT_EQ(loaded->value, -2);
    EXPECT_EQ(loaded->min, -5);
    EXPECT_EQ(loaded->max, 300);
    EXPECT_EQ(loaded->page_step, 9);
    EXPECT_EQ(loaded->arrow_step, 3);
    EXPECT_EQ(loaded->chars, VERTICAL_BAR_CHARS);
    bar->destroy();
    loaded->destroy();
}

TEST_F(ScrollBarTest, LoadedValuesOutsideTheirRangeAreClampedAndOverlongBarsRefused)
{
    // Builds the stored form of a bar with values that set_params would have clamped. It stores a
    // valid bar and then overwrites value, minimum and maximum in the bytes, right after the 22 of
    // the view.
    auto stored = [](int width, int height, int16_t value, int16_t min, int16_t max) {
        auto* bar = new ScrollBar(Rect(0, 0, width, height));
        MemoryStream s;
        bar->store(s);
        bar->destroy();
        auto put = [&](size_t at, int16_t v) {
            s.bytes[at] = static_cast<uint8_t>(v);
            s.bytes[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        };
        put(22, value);
        put(24, min);
        put(26, max);
        return s.bytes;
    };
    // For 7 in 9..2 the maximum is raised to 9 first and then the value to 9. A length of 132
    // cells loads and 133 does not, and the width of a horizontal bar is limited as well.
    const struct {
        int width;
        int height;
        int16_t value, min, max;
        int16_t want_value, want_max;
        int16_t status;
    } cases[] = {
        {1, 10, 50, 0, 20, 20, 20, STREAM_OK},
        {1, 10, -3, 0, 20, 0, 20, STREAM_OK},
        {1, 10, 7, 9, 2, 9, 9, STREAM_OK},  // max below min
        {1, 132, 1, 0, 2, 1, 2, STREAM_OK},
        {1, 133, 1, 0, 2, 1, 2, STREAM_READ_ERROR},
        {200, 1, 1, 0, 2, 1, 2, STREAM_READ_ERROR},
    };
    for (const auto& c : cases) {
        MemoryStream s(stored(c.width, c.height, c.value, c.min, c.max));
        // A refused bar reports through the stream's status. The object still exists with its
        // values in range, so it is checked and destroyed like the others.
        auto* loaded = new ScrollBar(s);
        EXPECT_EQ(s.status, c.status) << c.width << "x" << c.height;
        EXPECT_EQ(loaded->value, c.want_value) << c.value << " in " << c.min << ".." << c.max;
        EXPECT_EQ(loaded->max, c.want_max);
        loaded->destroy();
    }
}

} // namespace
} // namespace corvane::testing
