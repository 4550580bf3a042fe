// Scrolling views: the bars' ranges and pages following the content and the
// view's size, the view following its bars (clicks and keys on the bars),
// the bars following scroll_to, the cursor kept on its content cell, the
// draw lock, the bars shown only while the view is active and selected,
// bars freed before the view, and the stored form with its peer references.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/stream.h"
#include "tests/support/memory_stream.h"
#include "tests/views/scroll_fixture.h"

namespace corvane::testing {
namespace {

// Content whose rows start with the line number's last digit and continue
// with letters that run with the column, so the screen shows `delta`.
class Grid : public ScrollView {
public:
    using ScrollView::ScrollView;
    void draw() override
    {
        ++draws;
        const uint8_t attr = static_cast<uint8_t>(map_color(1));
        for (int y = 0; y < size.y; ++y) {
            DrawBuffer b;
            for (int x = 0; x < size.x; ++x) {
                const int ch = x == 0 ? '0' + (y + delta.y) % 10 : 'A' + (x + delta.x) % 26;
                b[static_cast<size_t>(x)] = make_cell(static_cast<uint8_t>(ch), attr);
            }
            write_row(0, y, size.x, 1, b);
        }
    }
    int draws = 0;
};

std::string repeated(const char* s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class ScrollViewTest : public ScrollTestBase {
protected:
    ScrollViewTest()
    {
        win = make_window(Rect(10, 2, 50, 16));
        h_bar = win->standard_scroll_bar(BAR_HORIZONTAL | BAR_HANDLE_KEYBOARD);
        v_bar = win->standard_scroll_bar(BAR_VERTICAL | BAR_HANDLE_KEYBOARD);
        view = new Grid(Rect(1, 1, 39, 13), h_bar, v_bar);  // screen (11, 3)-(49, 15)
        win->insert(view);
        view->set_limit(100, 50);
        desk->insert(win);
        view->draws = 0;
    }

    TestWindow* win = nullptr;
    ScrollBar* h_bar = nullptr;
    ScrollBar* v_bar = nullptr;
    Grid* view = nullptr;
};

TEST_F(ScrollViewTest, ConstructionMakesASelectableViewThatHearsBroadcasts)
{
    EXPECT_TRUE(view->options & OPT_SELECTABLE);
    EXPECT_TRUE(view->event_mask & EVT_BROADCAST);
    EXPECT_EQ(view->h_bar, h_bar);
    EXPECT_EQ(view->v_bar, v_bar);
    EXPECT_EQ(win->current, view);
    EXPECT_EQ(view->map_color(1), ATTR_VIEW_TEXT);
    EXPECT_EQ(screen_text(11, 3, 6), "0BCDEF");
}

TEST_F(ScrollViewTest, LimitGivesTheBarsTheirRangesAndPages)
{
    const struct {
        int x;
        int y;
        int h_max;
        int v_max;
    } cases[] = {
        {100, 50, 62, 38},
        {38, 12, 0, 0},  // as large as the view
        {10, 5, 0, 0},   // smaller than the view: nothing to scroll
        {-7, 40000, 0, 32767 - 12},
    };
    for (const auto& c : cases) {
        view->set_limit(c.x, c.y);
        EXPECT_EQ(h_bar->min, 0);
        EXPECT_EQ(h_bar->max, c.h_max) << c.x;
        EXPECT_EQ(v_bar->max, c.v_max) << c.y;
        EXPECT_EQ(h_bar->page_step, 37);
        EXPECT_EQ(h_bar->arrow_step, 1);
        EXPECT_EQ(v_bar->page_step, 11);
    }
    EXPECT_EQ(view->limit, (Point{0, 32767}));

    // Values past a smaller content end at its end, and the view follows
    // them with a single redraw.
    view->set_limit(100, 50);
    view->scroll_to(62, 38);
    view->draws = 0;
    view->set_limit(50, 20);
    EXPECT_EQ(h_bar->value, 12);
    EXPECT_EQ(v_bar->value, 8);
    EXPECT_EQ(view->delta, (Point{12, 8}));
    EXPECT_EQ(view->draws, 1);
}

TEST_F(ScrollViewTest, NewBoundsGiveNewPagesWithOneRedraw)
{
    view->change_bounds(Rect(1, 1, 30, 8));
    EXPECT_EQ(h_bar->max, 71);
    EXPECT_EQ(h_bar->page_step, 28);
    EXPECT_EQ(v_bar->max, 43);
    EXPECT_EQ(v_bar->page_step, 6);
    EXPECT_EQ(view->draws, 1);
    EXPECT_FALSE(view->draw_pending);

    // A view a cell high still pages by a line.
    view->change_bounds(Rect(1, 1, 30, 2));
    view->change_bounds(Rect(1, 1, 2, 2));
    EXPECT_EQ(h_bar->page_step, 1);
    EXPECT_EQ(v_bar->page_step, 1);
}

TEST_F(ScrollViewTest, ViewFollowsClicksAndKeysOnItsBars)
{
    const struct {
        const char* what;
        std::function<void()> act;
        Point delta;
        const char* row;
    } cases[] = {
        {"down arrow", [this] { click_at(49, 14); }, {0, 1}, "1BCDEF"},
        {"right arrow", [this] { click_at(47, 15); }, {1, 1}, "1CDEFG"},
        {"PgDn", [this] { key(KEY_PAGE_DOWN); }, {1, 12}, "2CDEFG"},
        {"End", [this] { key(KEY_END); }, {62, 12}, "2LMNOP"},
        {"page left", [this] { click_at(14, 15); }, {25, 12}, "2ABCDE"},
        {"Ctrl+PgUp", [this] { key(KEY_CTRL_PAGE_UP); }, {25, 0}, "0ABCDE"},
    };
    int draws = 0;
    for (const auto& c : cases) {
        c.act();
        run_script();
        EXPECT_EQ(view->delta, c.delta) << c.what;
        EXPECT_EQ(screen_text(11, 3, 6), c.row) << c.what;
        EXPECT_EQ(view->draws, ++draws) << c.what << ": one redraw";
    }
    EXPECT_EQ(win->current, view) << "clicks on the bars leave the view selected";
}

TEST_F(ScrollViewTest, BarsFollowScrollToWithOneRedraw)
{
    view->scroll_to(5, 7);
    EXPECT_EQ(h_bar->value, 5);
    EXPECT_EQ(v_bar->value, 7);
    EXPECT_EQ(view->delta, (Point{5, 7}));
    EXPECT_EQ(view->draws, 1);
    EXPECT_EQ(bar_text(v_bar), "▲▒▒■▒▒▒▒▒▒▒▼");
    EXPECT_EQ(bar_text(h_bar), "◄▒▒▒■" + repeated("▒", 30) + "►");
    EXPECT_EQ(screen_text(11, 3, 4), "7GHI");

    view->scroll_to(1000, -5);
    EXPECT_EQ(view->delta, (Point{62, 0}));
    EXPECT_EQ(bar_text(v_bar), "▲■▒▒▒▒▒▒▒▒▒▼");
    EXPECT_EQ(bar_text(h_bar), "◄" + repeated("▒", 33) + "■►");

    view->draws = 0;
    view->scroll_to(62, 0);
    EXPECT_EQ(view->draws, 0) << "nothing moved";
}

TEST_F(ScrollViewTest, CursorStaysOnItsContentCell)
{
    view->move_cursor(2, 5);
    v_bar->set_value(3);
    EXPECT_EQ(view->cursor, (Point{2, 2})) << "three lines down moves the cursor three up";
    h_bar->set_value(4);
    EXPECT_EQ(view->cursor, (Point{-2, 2}));
    v_bar->set_value(0);
    EXPECT_EQ(view->cursor, (Point{-2, 5}));
}

TEST_F(ScrollViewTest, DrawLockPostponesTheRedraw)
{
    ++view->draw_lock;
    v_bar->set_value(4);
    EXPECT_EQ(view->delta, (Point{0, 4}));
    EXPECT_EQ(view->draws, 0);
    EXPECT_TRUE(view->draw_pending);
    view->check_draw();
    EXPECT_EQ(view->draws, 0) << "still locked";
    --view->draw_lock;
    view->check_draw();
    EXPECT_EQ(view->draws, 1);
    EXPECT_FALSE(view->draw_pending);
    EXPECT_EQ(screen_text(11, 3, 1), "4");
}

TEST_F(ScrollViewTest, BarsShowOnlyWhileTheViewIsActiveAndSelected)
{
    auto shown = [&] { return h_bar->has_state(STATE_VISIBLE) && v_bar->has_state(STATE_VISIBLE); };
    auto hidden = [&] { return !(h_bar->state & STATE_VISIBLE) && !(v_bar->state & STATE_VISIBLE); };
    EXPECT_TRUE(shown());
    EXPECT_EQ(bar_text(v_bar), "▲■▒▒▒▒▒▒▒▒▒▼");

    auto* other = new View(Rect(1, 1, 2, 2));
    other->options |= OPT_SELECTABLE;
    win->insert(other);
    EXPECT_TRUE(hidden()) << "the view lost the selection";
    EXPECT_EQ(bar_text(v_bar), repeated("║", 12)) << "the frame shows where the bar was";
    view->select();
    EXPECT_TRUE(shown());

    Window* front = open_window(Rect(60, 2, 78, 10));
    EXPECT_FALSE(win->has_state(STATE_ACTIVE));
    EXPECT_TRUE(hidden()) << "the window went passive";
    EXPECT_EQ(bar_text(v_bar), repeated("│", 12));
    win->select();
    EXPECT_TRUE(shown());
    EXPECT_EQ(bar_text(v_bar), "▲■▒▒▒▒▒▒▒▒▒▼");
    front->destroy();
}

// Bars are a window's first subviews, so the window frees them first; the
// view, freed later, loses the selection on its way out and must not reach
// for them then.
TEST_F(ScrollViewTest, BarsFreedBeforeTheViewAreForgotten)
{
    v_bar->destroy();
    EXPECT_EQ(view->v_bar, nullptr);
    EXPECT_EQ(view->h_bar, h_bar);
    view->scroll_to(3, 9);
    EXPECT_EQ(view->delta, (Point{3, 0}));
    auto* other = new View(Rect(1, 1, 2, 2));
    other->options |= OPT_SELECTABLE;
    win->insert(other);
    EXPECT_FALSE(h_bar->state & STATE_VISIBLE);

    view->select();
    win->destroy();  // under the sanitizer build any touch of a freed bar fails here
    win = nullptr;
    EXPECT_EQ(desk->count(), 1) << "only the background is left";
}

// A bar taken out of the window and put elsewhere is no longer the view's:
// scrolling leaves it alone, and so does the view losing the selection
// after the bar has been freed.
TEST_F(ScrollViewTest, BarsTakenOutOfTheWindowAreForgotten)
{
    view->scroll_to(4, 7);
    win->remove(v_bar);
    EXPECT_EQ(view->v_bar, nullptr);
    EXPECT_EQ(view->h_bar, h_bar);
    view->scroll_to(6, 20);
    EXPECT_EQ(v_bar->value, 7) << "the bar taken away kept its value";
    EXPECT_EQ(h_bar->value, 6);
    EXPECT_EQ(view->delta, (Point{6, 0})) << "no vertical bar: no vertical limit";

    auto* elsewhere = make_window(Rect(60, 2, 78, 16));
    elsewhere->insert(v_bar);
    v_bar->set_value(2);
    EXPECT_EQ(view->delta.y, 0) << "a foreign bar's changes do not reach the view";
    elsewhere->destroy();
    auto* other = new View(Rect(1, 1, 2, 2));
    other->options |= OPT_SELECTABLE;
    win->insert(other);  // the view hides its bars: under the sanitizer build a freed one fails here
    EXPECT_FALSE(h_bar->state & STATE_VISIBLE);
}

// ---- the stored form -------------------------------------------------------

// A group holding the view in front of its two bars: the view is
// subview 1, the vertical bar 2 and the horizontal bar 3.
class ScrollViewStreamTest : public ScrollTestBase {
protected:
    static std::vector<uint8_t> stored_group()
    {
        auto* g = new ViewGroup(Rect(0, 0, 40, 14));
        auto* h = new ScrollBar(Rect(2, 13, 38, 14));
        auto* v = new ScrollBar(Rect(39, 1, 40, 13));
        g->insert(h);
        g->insert(v);
        auto* view = new ScrollView(Rect(1, 1, 39, 13), h, v);
        g->insert(view);
        view->set_limit(100, 50);
        view->scroll_to(5, 7);
        MemoryStream s;
        g->store(s);
        g->destroy();
        return s.bytes;
    }

    // The view's fields in the group's form: the group's 22 bytes and
    // count, the view's type id and 22 bytes.
    static constexpr size_t VIEW_FIELDS = 22 + 2 + 2 + 22;
};

TEST_F(ScrollViewStreamTest, StoredFormHoldsThePeerIndexesDeltaAndLimit)
{
    MemoryStream s(stored_group());
    const std::vector<uint8_t> fields(s.bytes.begin() + VIEW_FIELDS, s.bytes.begin() + VIEW_FIELDS + 12);
    EXPECT_EQ(fields, (std::vector<uint8_t>{0x03, 0x00, 0x02, 0x00, 0x05, 0x00, 0x07, 0x00, 0x64, 0x00, 0x32,
                                            0x00}));

    auto* g = new ViewGroup(s);
    ASSERT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(s.position, s.bytes.size());
    auto* view = dynamic_cast<ScrollView*>(g->at(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->h_bar, g->at(3));
    EXPECT_EQ(view->v_bar, g->at(2));
    EXPECT_EQ(view->delta, (Point{5, 7}));
    EXPECT_EQ(view->limit, (Point{100, 50}));
    EXPECT_EQ(view->draw_lock, 0);
    EXPECT_FALSE(view->draw_pending);
    EXPECT_EQ(view->v_bar->value, 7);
    EXPECT_EQ(g->current, view);
    g->destroy();
}

TEST_F(ScrollViewStreamTest, LoadedLinksAndOffsetsAreKeptSound)
{
    auto put = [](std::vector<uint8_t>& b, size_t at, int16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    };
    const struct {
        const char* what;
        int16_t h_index;
        int16_t v_index;
        Point delta;
        Point limit;
        bool has_h;
        bool has_v;
        Point want_delta;
        Point want_limit;
    } cases[] = {
        {"links to itself and past the group", 1, 9, {5, 7}, {100, 50}, false, false, {5, 7}, {100, 50}},
        {"offsets outside the content", 3, 2, {-4, 900}, {100, 50}, true, true, {0, 38}, {100, 50}},
        {"content of negative size", 3, 2, {5, 7}, {-3, -1}, true, true, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = stored_group();
        put(bytes, VIEW_FIELDS, c.h_index);
        put(bytes, VIEW_FIELDS + 2, c.v_index);
        put(bytes, VIEW_FIELDS + 4, c.delta.x);
        put(bytes, VIEW_FIELDS + 6, c.delta.y);
        put(bytes, VIEW_FIELDS + 8, c.limit.x);
        put(bytes, VIEW_FIELDS + 10, c.limit.y);
        MemoryStream s(bytes);
        auto* g = new ViewGroup(s);
        EXPECT_EQ(s.status, STREAM_OK) << c.what;
        auto* view = dynamic_cast<ScrollView*>(g->at(1));
        ASSERT_NE(view, nullptr) << c.what;
        EXPECT_EQ(view->h_bar != nullptr, c.has_h) << c.what;
        EXPECT_EQ(view->v_bar != nullptr, c.has_v) << c.what;
        EXPECT_EQ(view->delta, c.want_delta) << c.what;
        EXPECT_EQ(view->limit, c.want_limit) << c.what;
        g->destroy();
    }
}

} // namespace
} // namespace corvane::testing
