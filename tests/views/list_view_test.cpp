// List views: lists of no, one and a hundred items in one and three
// columns with their colours, dividers and markers; the keys, clicks,
// double clicks and dragging that move the focus and choose; the bars that
// follow the focus and shift the texts; the range and its clamping; bars
// freed before the list; and the stored form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "objects/stream.h"
#include "tests/support/memory_stream.h"
#include "tests/views/scroll_fixture.h"

namespace corvane::testing {
namespace {

class NamedList : public ListView {
public:
    using ListView::ListView;
    std::string item_text(int item, int) override { return "Item " + std::to_string(item); }
    bool is_item_selected(int item) override
    {
        return marked.empty() ? ListView::is_item_selected(item) : marked.count(item) > 0;
    }
    std::set<int> marked;
};

inline constexpr uint16_t TYPE_ID_NAMED_LIST = 998;

std::string pad(std::string s, size_t width)
{
    s.resize(width, ' ');
    return s;
}

class ListViewTest : public ScrollTestBase {
protected:
    // A list with a vertical bar on its right and a horizontal one under
    // it, in a window at (10, 2): the list's first cell is (12, 4).
    NamedList* open_list(int cols, int range, Rect r = Rect(2, 2, 32, 7))
    {
        win = make_window(Rect(10, 2, 50, 18));
        v_bar = new ScrollBar(Rect(r.b.x, r.a.y, r.b.x + 1, r.b.y));
        h_bar = new ScrollBar(Rect(r.a.x, r.b.y, r.b.x, r.b.y + 1));
        win->insert(v_bar);
        win->insert(h_bar);
        list = new NamedList(r, cols, h_bar, v_bar);
        win->insert(list);
        list->set_range(range);
        desk->insert(win);
        listener->heard.clear();
        return list;
    }

    std::string row(int i) { return screen_text(12, 4 + i, list->size.x); }
    int background_at(int x, int y) { return screen_attr(x, y) >> 4; }
    int chosen() const { return listener->count(CMD_LIST_ITEM_CHOSEN, list); }
    // The list row the focus is drawn on, or -1.
    int focus_row()
    {
        const pc::ScreenCells s = dump();
        for (int i = 0; i < list->size.y; ++i)
            if (s.at(13, 4 + i).attr == ATTR_LIST_FOCUSED)
                return i;
        return -1;
    }

    TestWindow* win = nullptr;
    ScrollBar* v_bar = nullptr;
    ScrollBar* h_bar = nullptr;
    NamedList* list = nullptr;
};

TEST_F(ListViewTest, ConstructionSetsTheBarsStepsByTheColumns)
{
    const struct {
        int cols;
        Rect bounds;
        int v_page;
        int v_arrow;
        int h_page;
    } cases[] = {
        {1, Rect(2, 2, 32, 7), 4, 1, 30},
        {3, Rect(2, 2, 32, 6), 12, 4, 10},
        {1, Rect(2, 2, 32, 3), 1, 1, 30},   // one row still pages by one
        {0, Rect(2, 2, 32, 7), 4, 1, 30},   // no columns count as one
        {3, Rect(2, 2, 4, 7), 15, 5, 1},    // columns narrower than a cell
    };
    for (const auto& c : cases) {
        open_list(c.cols, 10, c.bounds);
        EXPECT_EQ(list->num_cols, std::max(c.cols, 1));
        EXPECT_EQ(v_bar->page_step, c.v_page) << c.cols << " columns";
        EXPECT_EQ(v_bar->arrow_step, c.v_arrow);
        EXPECT_EQ(h_bar->page_step, c.h_page);
        EXPECT_EQ(h_bar->arrow_step, 1);
        EXPECT_EQ(list->options & (OPT_SELECTABLE | OPT_FIRST_CLICK), OPT_SELECTABLE | OPT_FIRST_CLICK);
        EXPECT_TRUE(list->event_mask & EVT_BROADCAST);
        win->destroy();
    }
}

TEST_F(ListViewTest, DrawsListsOfNoOneAndManyItemsInOneAndThreeColumns)
{
    const std::string blank(30, ' ');
    const std::string dividers = "          │          │        ";
    const struct {
        int cols;
        int range;
        std::vector<std::string> rows;
        int focus_row;
    } cases[] = {
        {1, 0, {blank, blank, blank, blank, blank}, -1},
        {1, 1, {pad(" Item 0", 30), blank, blank, blank, blank}, 0},
        {1, 100, {pad(" Item 0", 30), pad(" Item 1", 30), pad(" Item 2", 30), pad(" Item 3", 30),
                  pad(" Item 4", 30)}, 0},
        {3, 0, {dividers, dividers, dividers, dividers, dividers}, -1},
        {3, 1, {" Item 0   │          │        ", dividers, dividers, dividers, dividers}, 0},
        {3, 100, {" Item 0   │ Item 5   │ Item 10", " Item 1   │ Item 6   │ Item 11", " Item 2   │ Item 7   │ Item 12",
                  " Item 3   │ Item 8   │ Item 13", " Item 4   │ Item 9   │ Item 14"}, 0},
    };
    for (const auto& c : cases) {
        open_list(c.cols, c.range);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(row(i), c.rows[static_cast<size_t>(i)]) << c.range << " items, " << c.cols << " columns, row " << i;
        EXPECT_EQ(focus_row(), c.focus_row) << c.range << " items, " << c.cols << " columns";
        // Blank cells show only their background.
        EXPECT_EQ(background_at(20, 6), ATTR_LIST_NORMAL >> 4);
        if (c.range > 2) {
            EXPECT_EQ(screen_attr(13, 6), ATTR_LIST_NORMAL);
        }
        if (c.cols == 3) {
            EXPECT_EQ(screen_attr(22, 5), ATTR_LIST_DIVIDER);
            EXPECT_EQ(background_at(21, 4), (c.range > 0 ? ATTR_LIST_FOCUSED : ATTR_LIST_NORMAL) >> 4)
                << "the focus fills its column up to the divider";
        }
        win->destroy();
    }
}

TEST_F(ListViewTest, MarkersShowFocusedAndSelectedItemsWhereColoursAreNotSeen)
{
    show_markers = true;
    open_list(3, 10);
    list->marked = {1, 5};
    list->refresh();
    EXPECT_EQ(row(0), "»Item 0  «│→Item 5  ←│        ") << "the focus the first pair, a selected item the second";
    EXPECT_EQ(row(1), "→Item 1  ←│ Item 6   │        ");
    EXPECT_EQ(row(2), " Item 2   │ Item 7   │        ");
}

TEST_F(ListViewTest, KeysMoveTheFocusInOneColumn)
{
    open_list(1, 20);
    const struct {
        uint16_t key;
        int focused;
        int top;
    } cases[] = {
        {KEY_DOWN, 1, 0},          {KEY_DOWN, 2, 0},          {KEY_DOWN, 3, 0},
        {KEY_DOWN, 4, 0},          {KEY_DOWN, 5, 1},  // from the bottom row the list scrolls
        {KEY_END, 5, 1},           {KEY_HOME, 1, 1},          {KEY_PAGE_DOWN, 6, 2},
        {KEY_PAGE_UP, 1, 1},       {KEY_CTRL_PAGE_DOWN, 19, 15}, {KEY_DOWN, 19, 15},
        {KEY_CTRL_PAGE_UP, 0, 0},  {KEY_UP, 0, 0},            {0x2D18 /* Ctrl+X */, 1, 0},
        {KEY_END, 4, 0},
    };
    for (const auto& c : cases) {
        key(c.key);
        run_script();
        EXPECT_EQ(list->focused, c.focused) << "key " << std::hex << c.key;
        EXPECT_EQ(list->top_item, c.top) << "key " << std::hex << c.key;
        EXPECT_EQ(row(0), pad(" Item " + std::to_string(c.top), 30)) << "key " << std::hex << c.key;
        EXPECT_EQ(focus_row(), c.focused - c.top) << "key " << std::hex << c.key;
        EXPECT_EQ(v_bar->value, c.focused) << "the bar follows the focus";
    }
    EXPECT_EQ(bar_text(v_bar), "▲■▒▒▼");

    Event right;
    right.what = EVT_KEY_DOWN;
    right.key.key_code = KEY_RIGHT;
    list->handle_event(right);
    EXPECT_EQ(right.what, EVT_KEY_DOWN) << "Right is not a one-column list's key";
}

TEST_F(ListViewTest, KeysMoveTheFocusAcrossThreeColumns)
{
    open_list(3, 30, Rect(2, 2, 32, 6));  // four rows
    const struct {
        uint16_t key;
        int focused;
        int top;
    } cases[] = {
        {KEY_DOWN, 1, 0},      {KEY_RIGHT, 5, 0},     {KEY_RIGHT, 9, 0},
        {KEY_RIGHT, 13, 4},  // item 13's column becomes the last one
        {KEY_LEFT, 9, 4},      {KEY_PAGE_DOWN, 21, 12}, {KEY_END, 23, 12},
        {KEY_HOME, 12, 12},    {KEY_PAGE_UP, 0, 0},   {KEY_CTRL_PAGE_DOWN, 29, 20},
        {KEY_RIGHT, 29, 20},   {0x1F13 /* Ctrl+S */, 25, 20},
    };
    for (const auto& c : cases) {
        key(c.key);
        run_script();
        EXPECT_EQ(list->focused, c.focused) << "key " << std::hex << c.key;
        EXPECT_EQ(list->top_item, c.top) << "key " << std::hex << c.key;
    }
    EXPECT_EQ(row(0), " Item 20  │ Item 24  │ Item 28");
    EXPECT_EQ(row(1), " Item 21  │ Item 25  │ Item 29");
    EXPECT_EQ(row(2), " Item 22  │ Item 26  │        ");
    EXPECT_EQ(screen_attr(24, 5), ATTR_LIST_FOCUSED) << "item 25";

    list->move_focus(13);
    list->top_item = 0;
    list->move_focus(13);
    EXPECT_EQ(list->top_item, 4);
}

TEST_F(ListViewTest, ClicksFocusAndDoubleClicksAndSpaceChoose)
{
    open_list(1, 3);
    click_at(15, 5);
    run_script();
    EXPECT_EQ(list->focused, 1);
    EXPECT_EQ(focus_row(), 1);
    EXPECT_EQ(chosen(), 0) << "a single click only focuses";

    click_at(15, 7);  // below the last item
    run_script();
    EXPECT_EQ(list->focused, 2);

    step([this] {
        mouse_to_cell(15, 4);
        mouse_press(0, true);
    });
    release();
    step([this] { mouse_press(0, true); });
    release();
    run_script();
    EXPECT_EQ(list->focused, 0);
    EXPECT_EQ(chosen(), 1) << "the double click chooses";

    key(0x3920);  // Space
    run_script();
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(list->focused, 0);

    win->destroy();
    open_list(3, 30, Rect(2, 2, 32, 6));
    click_at(12 + 11 + 3, 6);  // second column, third row
    run_script();
    EXPECT_EQ(list->focused, 6);
}

TEST_F(ListViewTest, DraggingBelowScrollsOneItemPerFourRepeats)
{
    open_list(1, 20);
    std::vector<int> seen;
    press_at(15, 8);  // item 4, the bottom row
    move_to(15, 12);
    for (int i = 0; i < 20; ++i)
        step([&] {
            advance_ticks(1);
            seen.push_back(list->focused);
        });
    step([&] { seen.push_back(list->focused); });
    move_to(15, 2);  // above: back up
    for (int i = 0; i < 8; ++i)
        step([this] { advance_ticks(1); });
    step([&] { seen.push_back(list->focused); });
    release();
    run_script();
    // Repeats start 8 ticks after the press; each fourth one moves the
    // focus, which the next event shows.
    const std::vector<int> expected = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // ticks 0-11
                                       5, 5, 5, 5, 6, 6, 6, 6, 7,              // ticks 12-20
                                       5};                                     // 8 ticks above
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(list->focused, 5);
    EXPECT_EQ(list->top_item, 3);
    EXPECT_EQ(row(0), pad(" Item 3", 30));
    EXPECT_EQ(focus_row(), 2);
    EXPECT_EQ(chosen(), 0);
}

TEST_F(ListViewTest, HorizontalBarShiftsTheTextsAndClickingABarSelectsTheList)
{
    open_list(1, 10);
    auto* other = new View(Rect(1, 10, 2, 11));
    other->options |= OPT_SELECTABLE;
    win->insert(other);
    ASSERT_EQ(win->current, other);
    EXPECT_EQ(focus_row(), -1) << "no focus while the list is not selected";
    EXPECT_EQ(screen_attr(13, 4), ATTR_LIST_SELECTED) << "the focused item is the base's selected one";
    EXPECT_TRUE(v_bar->state & STATE_VISIBLE) << "bars stay while the window is active";

    h_bar->set_range(0, 10);
    click_at(41, 9);  // the horizontal bar's right arrow
    click_at(41, 9);
    run_script();
    EXPECT_EQ(win->current, list);
    EXPECT_EQ(h_bar->value, 2);
    EXPECT_EQ(row(0), pad(" em 0", 30)) << "every text from its third character";
    EXPECT_EQ(row(1), pad(" em 1", 30));

    click_at(42, 8);  // the vertical bar's down arrow
    run_script();
    EXPECT_EQ(list->focused, 1) << "the focus follows the bar";
    EXPECT_EQ(focus_row(), 1);
}

TEST_F(ListViewTest, PassiveWindowHidesFocusAndBarsButKeepsSelectedItems)
{
    open_list(1, 10);
    list->marked = {1, 3};
    list->refresh();
    EXPECT_EQ(focus_row(), 0);
    EXPECT_EQ(screen_attr(13, 5), ATTR_LIST_SELECTED);
    EXPECT_EQ(bar_text(v_bar), "▲■▒▒▼");

    Window* front = open_window(Rect(60, 2, 78, 10));
    EXPECT_EQ(focus_row(), -1);
    EXPECT_EQ(screen_attr(13, 4), ATTR_LIST_NORMAL);
    EXPECT_EQ(screen_attr(13, 5), ATTR_LIST_SELECTED);
    EXPECT_EQ(screen_attr(13, 7), ATTR_LIST_SELECTED);
    EXPECT_FALSE(v_bar->state & STATE_VISIBLE);
    EXPECT_FALSE(h_bar->state & STATE_VISIBLE);
    EXPECT_EQ(bar_text(v_bar).find("▲"), std::string::npos);

    win->select();
    EXPECT_EQ(focus_row(), 0);
    EXPECT_EQ(bar_text(v_bar), "▲■▒▒▼");
    front->destroy();
}

TEST_F(ListViewTest, RangeKeepsTheFocusAndTheBarInStep)
{
    open_list(1, 20);
    list->move_focus(7);
    list->set_range(5);
    EXPECT_EQ(list->focused, 0) << "a focus past the new range goes back to the start";
    EXPECT_EQ(v_bar->max, 4);

    // A focus equal to the new range is left to the bar: its range ends
    // before it, and the list follows the bar's change notice.
    list->move_focus(4);
    list->set_range(4);
    EXPECT_EQ(v_bar->value, 3);
    EXPECT_EQ(list->focused, 3);

    list->set_range(0);
    EXPECT_EQ(list->focused, 0);
    EXPECT_EQ(v_bar->min, 0);
    EXPECT_EQ(v_bar->max, 0);
    list->refresh();
    EXPECT_EQ(focus_row(), -1);
    for (uint16_t k : {KEY_DOWN, KEY_END, KEY_CTRL_PAGE_DOWN}) {
        key(k);
        run_script();
        EXPECT_EQ(list->focused, 0);
    }
    Event space;
    space.what = EVT_KEY_DOWN;
    space.key.key_code = 0x3920;
    list->handle_event(space);
    EXPECT_EQ(space.what, EVT_KEY_DOWN) << "nothing to choose";
    EXPECT_EQ(chosen(), 0);
    click_at(15, 5);
    run_script();
    EXPECT_EQ(list->focused, 0);
    EXPECT_EQ(row(0), std::string(30, ' '));
}

TEST_F(ListViewTest, ListsWithoutRoomOrBarsStillWork)
{
    // No rows and no width: nothing to draw, and no step divides by nothing.
    open_list(3, 10, Rect(2, 2, 2, 2));
    for (uint16_t k : {KEY_DOWN, KEY_RIGHT, KEY_PAGE_DOWN, KEY_END}) {
        Event e;
        e.what = EVT_KEY_DOWN;
        e.key.key_code = k;
        list->handle_event(e);
        EXPECT_EQ(e.what, EVT_NOTHING) << std::hex << k;
    }
    EXPECT_EQ(list->focused, 5);
    EXPECT_EQ(list->top_item, 3) << "columns of one row";
    win->destroy();

    // Without a vertical bar nothing announces a move: the keys redraw.
    win = make_window(Rect(10, 2, 50, 18));
    list = new NamedList(Rect(2, 2, 32, 7), 1, nullptr, nullptr);
    win->insert(list);
    list->set_range(3);
    desk->insert(win);
    key(KEY_DOWN);
    run_script();
    EXPECT_EQ(focus_row(), 1);

    // Nor does a shorter range move the focus; the next key clamps it.
    key(KEY_DOWN);
    run_script();
    list->set_range(2);
    EXPECT_EQ(list->focused, 2);
    key(KEY_DOWN);
    run_script();
    EXPECT_EQ(list->focused, 1);
    EXPECT_EQ(focus_row(), 1);
}

TEST_F(ListViewTest, ChangedBoundsSetTheHorizontalSteps)
{
    open_list(3, 10);
    list->change_bounds(Rect(2, 2, 23, 7));
    EXPECT_EQ(h_bar->page_step, 7);
    EXPECT_EQ(h_bar->arrow_step, 1);
}

// Bars are the window's first subviews, so the window frees them before
// the list, which loses the selection on its way out.
TEST_F(ListViewTest, BarsFreedBeforeTheListAreForgotten)
{
    open_list(1, 10);
    h_bar->destroy();
    EXPECT_EQ(list->h_bar, nullptr);
    EXPECT_EQ(list->v_bar, v_bar);
    list->refresh();
    EXPECT_EQ(row(0), pad(" Item 0", 30));
    win->destroy();  // under the sanitizer build any touch of a freed bar fails here
    EXPECT_EQ(desk->count(), 1);
}

// A bar removed from the window without being freed stops following the
// list, and the list then never reaches for it once it is freed.
TEST_F(ListViewTest, BarsRemovedFromTheWindowAreForgotten)
{
    open_list(1, 40);
    win->remove(v_bar);
    EXPECT_EQ(list->v_bar, nullptr);
    EXPECT_EQ(list->h_bar, h_bar);
    list->move_focus_clamped(12);
    EXPECT_EQ(v_bar->value, 0) << "the removed bar does not follow the focus";
    v_bar->destroy();
    list->set_range(60);
    list->move_focus_clamped(30);
    win->destroy();  // under the sanitizer build any touch of a freed bar fails here
    EXPECT_EQ(desk->count(), 1);
}

// ---- the stored form -------------------------------------------------------

TEST_F(ListViewTest, StoredFormHoldsThePeersColumnsTopFocusAndRange)
{
    register_class<NamedList, TYPE_ID_NAMED_LIST>();
    open_list(3, 30, Rect(2, 2, 32, 6));
    list->move_focus(13);
    MemoryStream s;
    win->store(s);
    // The window's subviews from the front: the list, the horizontal bar,
    // the vertical bar, the listener, the frame.
    const size_t list_fields = 22 + 2 + 2 + 22;
    const std::vector<uint8_t> fields(s.bytes.begin() + list_fields, s.bytes.begin() + list_fields + 12);
    EXPECT_EQ(fields, (std::vector<uint8_t>{0x02, 0x00, 0x03, 0x00, 0x03, 0x00, 0x04, 0x00, 0x0D, 0x00, 0x1E,
                                            0x00}));

    s.position = 0;
    auto* copy = new Window(s);
    ASSERT_EQ(s.status, STREAM_OK);
    auto* loaded = dynamic_cast<ListView*>(copy->at(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->h_bar, copy->at(2));
    EXPECT_EQ(loaded->v_bar, copy->at(3));
    EXPECT_EQ(loaded->num_cols, 3);
    EXPECT_EQ(loaded->top_item, 4);
    EXPECT_EQ(loaded->focused, 13);
    EXPECT_EQ(loaded->range, 30);
    EXPECT_EQ(typeid(*loaded), typeid(NamedList)) << "the stored id decides the class";
    copy->destroy();

    // Damaged fields: links to the wrong class and past the group, no
    // columns, a negative top, a focus past the range.
    auto put = [&](size_t at, int16_t v) {
        s.bytes[at] = static_cast<uint8_t>(v);
        s.bytes[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    };
    put(list_fields, 1);
    put(list_fields + 2, 40);
    put(list_fields + 4, 0);
    put(list_fields + 6, -3);
    put(list_fields + 8, 45);
    put(list_fields + 10, 30);
    s.position = 0;
    copy = new Window(s);
    ASSERT_EQ(s.status, STREAM_OK);
    loaded = dynamic_cast<ListView*>(copy->at(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->h_bar, nullptr);
    EXPECT_EQ(loaded->v_bar, nullptr);
    EXPECT_EQ(loaded->num_cols, 1);
    EXPECT_EQ(loaded->top_item, 0);
    EXPECT_EQ(loaded->focused, 29);
    copy->destroy();

    put(list_fields + 10, -5);
    s.position = 0;
    copy = new Window(s);
    loaded = dynamic_cast<ListView*>(copy->at(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->range, 0);
    EXPECT_EQ(loaded->focused, 0);
    copy->destroy();
}

} // namespace
} // namespace corvane::testing
