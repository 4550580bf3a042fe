// The Styx window in the demo, in both graphics modes: its owner id taken
// from the lowest free and given back on close, the segment's steps and
// bounces, the colours of the trail, and the pixels checked in the planes:
// each window draws only in the cells it shows, a menu over one stays as it
// was drawn, and every other cell of the screen is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/menu_popup.h"
#include "core/keys.h"
#include "core/screen.h"
#include "demo/demo_app.h"
#include "demo/demo_commands.h"
#include "demo/demo_palettes.h"
#include "demo/styx_view.h"
#include "demo/styx_window.h"
#include "graphics/cell_painter.h"
#include "graphics/coordinates.h"
#include "graphics/driver_state.h"
#include "graphics/owner_ids.h"
#include "objects/type_registry.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/globals.h"
#include "views/window_frame.h"

namespace codemo {
namespace {

using namespace corvane;
using pc::AdapterKind;

using namespace demo_test;

constexpr int TICKS = 1000;

// What each mode makes of the window in its first place, the desktop's
// top-left corner: its view covers screen cells (1, 2)-(33, 12).
struct ModeFacts {
    AdapterKind adapter;
    int rows;
    StyxLine first_line;  // (w / 2, h / 2, w / 3, h / 3) of the new view
    int width_limit;      // W and H of the steps
    int height_limit;
    int grown_height_limit;   // H of the window made (0, 0)-(50, 20); W is 5999
    int shrunk_height_limit;  // and made (0, 0)-(20, 8); W is 2249
};

const ModeFacts VGA_FACTS{AdapterKind::VGA, 30, {2000, 1250, 1333, 833}, 3999, 2499, 4499, 1499};
const ModeFacts EGA_FACTS{AdapterKind::EGA, 25, {2000, 1500, 1333, 1000}, 3999, 2999, 5399, 1799};

void PrintTo(const ModeFacts& mode, std::ostream* os)
{
    *os << (mode.adapter == AdapterKind::VGA ? "VGA 640x480" : "EGA 640x350");
}

pc::MachineConfig config_for(AdapterKind adapter)
{
    pc::MachineConfig config = support::test_config();
    config.adapter = adapter;
    return config;
}

using Cell = std::pair<int, int>;  // column, row

bool inside(const Rect& r, int column, int row)
{
    return r.contains(Point{static_cast<int16_t>(column), static_cast<int16_t>(row)});
}

// The cells whose pixels differ between two pictures of the planes.
std::set<Cell> changed_cells(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
{
    std::set<Cell> cells;
    for (int row = 0; row < screen_height; ++row)
        for (int column = 0; column < screen_width; ++column)
            for (int line = 0; line < char_height; ++line) {
                size_t at = size_t((row * char_height + line) * 80 + column);
                bool differs = false;
                for (size_t plane = 0; plane < 4; ++plane)
                    differs = differs || before[plane * 0x10000 + at] != after[plane * 0x10000 + at];
                if (differs) {
                    cells.insert({column, row});
                    break;
                }
            }
    return cells;
}

// Every changed cell lies where `allowed` says; and something changed.
::testing::AssertionResult changed_only_where(const std::set<Cell>& changed,
                                              const std::function<bool(int, int)>& allowed)
{
    if (changed.empty())
        return ::testing::AssertionFailure() << "nothing was drawn";
    for (auto [column, row] : changed)
        if (!allowed(column, row))
            return ::testing::AssertionFailure() << "cell (" << column << ", " << row << ") was drawn on";
    return ::testing::AssertionSuccess();
}

// The cells that `step` draws on in any of `times` runs.
std::set<Cell> cells_drawn_by(const std::function<void()>& step, int times)
{
    std::set<Cell> cells;
    std::vector<uint8_t> before = graphics_test::planes();
    for (int i = 0; i < times; ++i) {
        step();
        std::vector<uint8_t> after = graphics_test::planes();
        std::set<Cell> changed = changed_cells(before, after);
        cells.insert(changed.begin(), changed.end());
        before = std::move(after);
    }
    return cells;
}

void tick(View* v)
{
    message(v, EVT_COMMAND, CMD_STYX_TICK, nullptr);
}

class StyxTest : public ::testing::TestWithParam<ModeFacts> {
protected:
    StyxTest() : machine_(config_for(GetParam().adapter), &host_)
    {
        app_ = start_demo(host_);
    }

    ~StyxTest() override { stop_demo(app_); }

    // "Styx" from the menu: the window it puts in front, or null.
    StyxWindow* open_styx()
    {
        View* before = desktop->first();
        Event e;
        e.what = EVT_COMMAND;
        e.message.command = CMD_STYX;
        app_->handle_event(e);
        EXPECT_EQ(e.what, EVT_NOTHING);
        View* front = desktop->first();
        return front == before ? nullptr : dynamic_cast<StyxWindow*>(front);
    }

    static StyxView* view_of(StyxWindow* w) { return w ? dynamic_cast<StyxView*>(w->current) : nullptr; }

    // The window's interior on the screen, in cells.
    static Rect interior(StyxWindow* w)
    {
        Rect r = w->bounds();
        Point a = w->owner->to_global(r.a);
        Point b = w->owner->to_global(r.b);
        return Rect(a.x + 1, a.y + 1, b.x - 1, b.y - 1);
    }

    static Rect on_screen(View* v)
    {
        Point a = v->owner->to_global(v->bounds().a);
        Point b = v->owner->to_global(v->bounds().b);
        return Rect(a.x, a.y, b.x, b.y);
    }

    // The owner map holds each view's id exactly on `shown(view)` and 0
    // everywhere else.
    static ::testing::AssertionResult owner_map_is(
        const std::vector<std::pair<uint8_t, std::function<bool(int, int)>>>& owners)
    {
        for (int row = 0; row < screen_height; ++row)
            for (int column = 0; column < screen_width; ++column) {
                uint8_t want = 0;
                for (const auto& [id, shown] : owners)
                    if (shown(column, row))
                        want = id;
                uint8_t got = owner_map[size_t(row * screen_width + column)];
                if (got != want)
                    return ::testing::AssertionFailure()
                           << "cell (" << column << ", " << row << ") owner " << int(got) << ", want " << int(want);
            }
        return ::testing::AssertionSuccess();
    }

    // Every end point of the ring inside 0-W and 0-H, and the steps still
    // one of the four speeds.
    ::testing::AssertionResult within_limits(const StyxView* v, int width_limit, int height_limit) const
    {
        for (const StyxLine& l : v->lines)
            for (auto [value, limit] : {std::pair<int, int>{l.x1, width_limit}, {l.x2, width_limit},
                                        {l.y1, height_limit}, {l.y2, height_limit}})
                if (value < 0 || value > limit)
                    return ::testing::AssertionFailure() << "end point value " << value << " outside 0-" << limit;
        for (int16_t step : v->velocity)
            if (step != 16 && step != 32 && step != -16 && step != -32)
                return ::testing::AssertionFailure() << "step " << step;
        return ::testing::AssertionSuccess();
    }

    StepHost host_;
    pc::Machine machine_;
    DemoApp* app_ = nullptr;
};

TEST_P(StyxTest, NewWindowHoldsAViewWithTheFirstFreeIdStartingInTheMiddle)
{
    const ModeFacts& mode = GetParam();
    ASSERT_EQ(screen_height, mode.rows);
    StyxWindow* w = open_styx();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->bounds(), Rect(0, 0, 34, 12));
    EXPECT_EQ(w->title(MAX_TITLE_LENGTH), "S T Y X");
    EXPECT_EQ(w->number, 0);
    EXPECT_EQ(w->help_ctx, HELP_NONE);
    StyxView* v = view_of(w);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->bounds(), Rect(1, 1, 33, 11));
    EXPECT_TRUE(v->options & OPT_FRAMED);
    EXPECT_EQ(v->grow_mode, GROW_HI_X | GROW_HI_Y);

    EXPECT_EQ(v->owner_id, 1);
    EXPECT_TRUE(is_owner_id_used(1));
    EXPECT_EQ(current_owner, 1);
    // The first line from the view's size; drawing it once took one step.
    EXPECT_EQ(v->lines[0], mode.first_line);
    EXPECT_EQ(v->head, 1);
    EXPECT_TRUE(within_limits(v, mode.width_limit, mode.height_limit));
    EXPECT_EQ(v->logical_extent(), (PlotRect{{125, static_cast<int16_t>(mode.rows == 30 ? 500 : 600)},
                                             {4125, static_cast<int16_t>(mode.rows == 30 ? 3000 : 3600)}}));
    // Its interior holds ownership cells, shown black.
    Rect inner = interior(w);
    EXPECT_TRUE(owner_map_is({{1, [&](int c, int r) { return inside(inner, c, r); }}}));
}

TEST_P(StyxTest, CoordinatesThatPassALimitStopOnItAndTurn)
{
    const ModeFacts& mode = GetParam();
    const int W = mode.width_limit;
    const int H = mode.height_limit;
    StyxView* v = view_of(open_styx());
    ASSERT_NE(v, nullptr);
    struct Case {
        StyxLine from;
        std::array<int16_t, 4> steps;  // x1, y1, x2, y2
        StyxLine to;
        std::array<int16_t, 4> steps_after;
    };
    auto s = [](int value) { return static_cast<int16_t>(value); };
    const Case cases[] = {
        // Below 0 and beyond W by part of a step; y1 free; y2 back from H.
        {{10, 0, s(W - 5), s(H)}, {-16, 16, 32, -32}, {0, 16, s(W), s(H - 32)}, {16, 16, -32, -32}},
        // Landing exactly on a limit is no bounce: the step is kept...
        {{s(W - 16), s(H - 32), 16, 32}, {16, 32, -16, -32}, {s(W), s(H), 0, 0}, {16, 32, -16, -32}},
        // ...and the next step turns round on it.
        {{s(W), s(H), 0, 0}, {16, 32, -16, -32}, {s(W), s(H), 0, 0}, {-16, -32, 16, 32}},
        // A position beyond the limits (a window made smaller) is brought
        // back onto them at once, whichever way it was heading.
        {{s(W + 500), s(H + 900), -300, -1}, {-32, 16, 16, -16}, {s(W), s(H), 0, 0}, {32, -16, -16, 16}},
    };
    for (const Case& c : cases) {
        v->head = 7;
        v->lines[7] = c.from;
        v->velocity = c.steps;
        tick(v->owner);
        EXPECT_EQ(v->head, 8);
        const StyxLine& got = v->lines[8];
        EXPECT_EQ(got, c.to) << "from (" << c.from.x1 << ", " << c.from.y1 << ", " << c.from.x2 << ", " << c.from.y2
                             << "): got (" << got.x1 << ", " << got.y1 << ", " << got.x2 << ", " << got.y2 << ")";
        EXPECT_EQ(v->velocity, c.steps_after);
        EXPECT_EQ(v->lines[7], c.from) << "the older line stays in the ring";
    }
    // The ring wraps after slot 15.
    v->head = 15;
    tick(v->owner);
    EXPECT_EQ(v->head, 0);
}

TEST_P(StyxTest, AThousandTicksKeepEveryEndPointInsideTheLimits)
{
    const ModeFacts& mode = GetParam();
    StyxWindow* w = open_styx();
    StyxView* v = view_of(w);
    ASSERT_NE(v, nullptr);
    Rect inner = interior(w);
    app_->idle();  // brings the status line up to date
    std::vector<uint8_t> before = graphics_test::planes();
    int bounces = 0;
    for (int i = 0; i < TICKS; ++i) {
        std::array<int16_t, 4> steps = v->velocity;
        app_->idle();
        ASSERT_TRUE(within_limits(v, mode.width_limit, mode.height_limit)) << "tick " << i;
        bounces += steps != v->velocity;
    }
    EXPECT_GT(bounces, 0) << "a thousand steps cross the window";
    EXPECT_TRUE(changed_only_where(changed_cells(before, graphics_test::planes()),
                                   [&](int c, int r) { return inside(inner, c, r); }));
}

TEST_P(StyxTest, TheTrailFadesByAgeAndTheOldestLineIsErased)
{
    StyxWindow* w = open_styx();
    StyxView* v = view_of(w);
    ASSERT_NE(v, nullptr);
    // Sixteen level lines one above the other, slot i at height 100 + 140 i;
    // each step lays the next one 140 lower.
    auto level = [](int i) { return static_cast<int16_t>(100 + 140 * i); };
    for (int i = 0; i < STYX_RING_SIZE; ++i)
        v->lines[size_t(i)] = StyxLine{100, level(i), 3000, level(i)};
    v->head = 14;
    v->velocity = {16, 140, -16, 140};
    v->refresh();  // black cells, then one step: slot 15 is the newest
    ASSERT_EQ(v->head, 15);
    v->velocity = {0, 140, 0, 140};
    tick(w);
    ASSERT_EQ(v->head, 0);

    PlotRect r = v->logical_extent();
    auto colour_of_slot = [&](int slot) {
        const StyxLine& l = v->lines[size_t(slot)];
        PlotPoint p = to_pixels({static_cast<int16_t>(r.a.x + 1500), static_cast<int16_t>(r.a.y + l.y1)});
        return graphics_test::pixel(p.x, p.y);
    };
    // Slot 0 newest; slot 15 one step old, slot 1 the oldest.
    const uint8_t by_slot[STYX_RING_SIZE] = {15, 0, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9, 9, 9, 11, 11};
    for (int slot = 0; slot < STYX_RING_SIZE; ++slot)
        EXPECT_EQ(colour_of_slot(slot), by_slot[slot]) << "slot " << slot;

    // One more step: slot 2 turns oldest and is wiped, slot 1 is the new line.
    ASSERT_EQ(colour_of_slot(2), 1);
    tick(w);
    EXPECT_EQ(colour_of_slot(2), 0);
    EXPECT_EQ(colour_of_slot(1), 15);
    EXPECT_EQ(colour_of_slot(0), 11);
}

TEST_P(StyxTest, TwoOverlappingWindowsEachDrawOnlyInTheCellsTheyShow)
{
    StyxWindow* back = open_styx();
    StyxWindow* front = open_styx();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    front->move_to(12, 5);
    StyxView* b = view_of(back);
    StyxView* f = view_of(front);
    EXPECT_EQ(b->owner_id, 1);
    EXPECT_EQ(f->owner_id, 2);
    Rect back_inner = interior(back);
    Rect front_inner = interior(front);
    Rect front_all = on_screen(front);
    ASSERT_EQ(front_all, Rect(12, 6, 46, 18));
    auto back_shown = [&](int c, int r) { return inside(back_inner, c, r) && !inside(front_all, c, r); };
    auto front_shown = [&](int c, int r) { return inside(front_inner, c, r); };
    EXPECT_TRUE(owner_map_is({{1, back_shown}, {2, front_shown}}));

    // The back window's lines cross the front window's place, but reach
    // only the cells it shows.
    for (int i = 0; i < STYX_RING_SIZE; ++i)
        b->lines[size_t(i)] = StyxLine{0, 0, 3999, static_cast<int16_t>(150 * i)};
    b->velocity = {16, 16, 32, 16};
    EXPECT_TRUE(changed_only_where(cells_drawn_by([&] { tick(back); }, 60), back_shown));
    EXPECT_TRUE(changed_only_where(cells_drawn_by([&] { tick(front); }, 60), front_shown));

    // Both at once from the idle pass, each with its own id. The first
    // pass also brings the status line up to date.
    app_->idle();
    std::set<Cell> changed = cells_drawn_by([&] { app_->idle(); }, 60);
    EXPECT_TRUE(changed_only_where(changed, [&](int c, int r) { return back_shown(c, r) || front_shown(c, r); }));
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(), [&](Cell c) { return back_shown(c.first, c.second); }));
    EXPECT_TRUE(owner_map_is({{1, back_shown}, {2, front_shown}}));
}

TEST_P(StyxTest, AMenuOverAWindowStaysAsDrawnAndGivesItsCellsBackWhenItCloses)
{
    StyxWindow* w = open_styx();
    StyxView* v = view_of(w);
    ASSERT_NE(v, nullptr);
    // Level lines across the whole width, so the part under the menu is
    // drawn on again once the menu is gone.
    for (int i = 0; i < STYX_RING_SIZE; ++i)
        v->lines[size_t(i)] = StyxLine{0, static_cast<int16_t>(100 + 100 * i), 3999, static_cast<int16_t>(100 + 100 * i)};
    v->velocity = {16, 16, -16, 16};
    for (int i = 0; i < 20; ++i)
        app_->idle();
    Rect inner = interior(w);
    std::vector<uint8_t> desktop_picture = graphics_test::planes();

    Rect box;
    std::vector<uint8_t> as_drawn;
    int ticks_before = 0;
    // The box has its first item lit by the second wait.
    host_.steps.push_back([](pc::Machine&) {});
    host_.steps.push_back([&](pc::Machine&) {
        View* popup = application->first_that([](const View* p) { return dynamic_cast<const MenuPopup*>(p); });
        ASSERT_NE(popup, nullptr) << "the system menu is open";
        box = popup->bounds();
        as_drawn = graphics_test::planes();
        ticks_before = v->head;
    });
    for (int i = 0; i < 40; ++i)
        host_.steps.push_back([](pc::Machine&) {});
    host_.steps.push_back([&](pc::Machine&) {
        EXPECT_NE(v->head, ticks_before) << "the window went on stepping under the menu";
        std::set<Cell> changed = changed_cells(as_drawn, graphics_test::planes());
        EXPECT_TRUE(changed_only_where(changed, [&](int c, int r) { return inside(inner, c, r) && !inside(box, c, r); }));
        support::push_key_code(KEY_ESC);
    });
    Event alt_space;
    alt_space.what = EVT_KEY_DOWN;
    alt_space.key.key_code = KEY_ALT_SPACE;
    app_->handle_event(alt_space);
    ASSERT_TRUE(host_.steps.empty());
    ASSERT_FALSE(box.is_empty());
    Rect overlap = box;
    overlap.intersect(inner);
    ASSERT_FALSE(overlap.is_empty()) << "the menu lies over the window";

    // Closed: the cells it covered are the window's again, and outside the
    // window they show the desktop as it was.
    auto under_box_in_window = [&](int c, int r) { return inside(inner, c, r) && inside(box, c, r); };
    EXPECT_TRUE(owner_map_is({{v->owner_id, [&](int c, int r) { return inside(inner, c, r); }}}));
    std::set<Cell> changed = changed_cells(desktop_picture, graphics_test::planes());
    EXPECT_TRUE(changed_only_where(changed, [&](int c, int r) { return inside(inner, c, r); }));
    // The next steps draw the lines through the cells the menu gave back.
    std::vector<uint8_t> closed = graphics_test::planes();
    for (int i = 0; i < 2; ++i)
        app_->idle();
    changed = changed_cells(closed, graphics_test::planes());
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                            [&](Cell c) { return under_box_in_window(c.first, c.second); }));
}

TEST_P(StyxTest, ClosingAWindowGivesItsIdToTheNextOne)
{
    StyxWindow* first = open_styx();
    StyxWindow* second = open_styx();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->move_to(40, 8);
    EXPECT_EQ(view_of(second)->owner_id, 2);
    first->close();
    EXPECT_FALSE(is_owner_id_used(1));
    EXPECT_TRUE(is_owner_id_used(2));
    Rect second_inner = interior(second);
    EXPECT_TRUE(owner_map_is({{2, [&](int c, int r) { return inside(second_inner, c, r); }}}))
        << "no cell of the closed window keeps its id";

    StyxWindow* third = open_styx();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(view_of(third)->owner_id, 1);
    second->close();
    third->close();
    for (int id = 1; id <= LAST_OWNER_ID; ++id)
        EXPECT_FALSE(is_owner_id_used(static_cast<uint8_t>(id))) << id;
}

TEST_P(StyxTest, WithEveryIdTakenTheWindowIsRefusedWithAMessage)
{
    for (int id = 1; id <= LAST_OWNER_ID; ++id)
        claim_owner_id(static_cast<uint8_t>(id));
    std::string seen;
    host_.steps.push_back(read_and_close(seen));
    EXPECT_EQ(open_styx(), nullptr);
    EXPECT_NE(seen.find(std::string(STYX_NO_OWNER_TEXT)), std::string::npos) << seen;
    EXPECT_EQ(desktop->first(), desktop->last) << "only the backdrop";
    // The refused view gave back no id it never had.
    for (int id = 1; id <= LAST_OWNER_ID; ++id)
        EXPECT_TRUE(is_owner_id_used(static_cast<uint8_t>(id))) << id;
    EXPECT_TRUE(owner_map_is({}));
}

TEST_P(StyxTest, ResizingRedrawsTheCellsAndMovesTheLimits)
{
    const ModeFacts& mode = GetParam();
    StyxWindow* w = open_styx();
    StyxView* v = view_of(w);
    ASSERT_NE(v, nullptr);
    struct Case {
        Rect bounds;
        int width_limit;
        int height_limit;
    };
    const Case cases[] = {
        {Rect(0, 0, 50, 20), 5999, mode.grown_height_limit},
        {Rect(0, 0, 20, 8), 2249, mode.shrunk_height_limit},
    };
    for (const Case& c : cases) {
        // The newest line far out, so that a window made smaller finds it
        // beyond its limits.
        v->lines[v->head] = StyxLine{5990, static_cast<int16_t>(mode.grown_height_limit - 5), 5000, 4000};
        v->velocity = {32, 16, 32, -16};
        w->place(c.bounds);
        Rect inner = interior(w);
        EXPECT_EQ(v->bounds(), Rect(1, 1, c.bounds.b.x - 1, c.bounds.b.y - 1));
        EXPECT_TRUE(owner_map_is({{v->owner_id, [&](int col, int row) { return inside(inner, col, row); }}}));
        // Fifteen more steps replace every line the ring held before.
        for (int i = 0; i < STYX_RING_SIZE - 1; ++i)
            tick(w);
        EXPECT_TRUE(within_limits(v, c.width_limit, c.height_limit)) << c.bounds.b.x << " x " << c.bounds.b.y;
        int biggest_x = 0;
        for (int i = 0; i < 400; ++i) {
            tick(w);
            const StyxLine& l = v->lines[v->head];
            biggest_x = std::max({biggest_x, int(l.x1), int(l.x2)});
        }
        EXPECT_TRUE(within_limits(v, c.width_limit, c.height_limit));
        EXPECT_EQ(biggest_x, c.width_limit) << "the lines reach the new right edge";
    }
}

TEST_P(StyxTest, TheDemoRegistersTheViewAndTheWindowLast)
{
    const StreamRegistration* window = last_registration();
    ASSERT_NE(window, nullptr);
    const StreamRegistration* view = window->next;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->type_id, 10090);
    EXPECT_EQ(*view->class_link, typeid(StyxView));
    EXPECT_EQ(window->type_id, 10091);
    EXPECT_EQ(*window->class_link, typeid(StyxWindow));
}

TEST_P(StyxTest, StoredFormsHoldOnlyTheBaseFieldsAndALoadStartsAnew)
{
    const ModeFacts& mode = GetParam();
    StyxWindow* w = open_styx();
    ASSERT_NE(w, nullptr);
    w->move_to(5, 3);
    StyxView* v = view_of(w);
    for (int i = 0; i < 30; ++i)
        tick(w);

    corvane::testing::MemoryStream view_bytes;
    v->store(view_bytes);
    EXPECT_EQ(view_bytes.bytes.size(), 22u) << "the view's fields and nothing more";

    corvane::testing::MemoryStream s;
    s.put(w);
    ASSERT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(s.bytes[0] | s.bytes[1] << 8, TYPE_ID_STYX_WINDOW);
    s.position = 0;
    View* loaded = s.get_as<View>();
    ASSERT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(s.position, s.bytes.size());
    auto* lw = dynamic_cast<StyxWindow*>(loaded);
    ASSERT_NE(lw, nullptr);
    EXPECT_EQ(lw->bounds(), Rect(5, 3, 39, 15));
    EXPECT_EQ(lw->title(MAX_TITLE_LENGTH), "S T Y X");
    StyxView* lv = view_of(lw);
    ASSERT_NE(lv, nullptr) << "the view comes back as the current subview";
    EXPECT_EQ(lv->bounds(), Rect(1, 1, 33, 11));
    EXPECT_EQ(lv->grow_mode, GROW_HI_X | GROW_HI_Y);
    // A fresh id, never 0 (every ordinary cell's), and a new start.
    EXPECT_EQ(lv->owner_id, 2);
    EXPECT_EQ(lv->head, 0);
    EXPECT_EQ(lv->lines[0], mode.first_line);
    for (size_t i = 1; i < lv->lines.size(); ++i)
        EXPECT_EQ(lv->lines[i], StyxLine{}) << i;

    w->close();
    ASSERT_EQ(app_->valid_view(lw), lw);
    desktop->insert(lw);
    Rect inner = interior(lw);
    auto shown = [&](int c, int r) { return inside(inner, c, r); };
    EXPECT_TRUE(owner_map_is({{2, shown}}));
    EXPECT_TRUE(changed_only_where(cells_drawn_by([&] { tick(lw); }, 40), shown));
}

TEST_P(StyxTest, ALoadedViewFindingNoFreeIdDrawsNothingAndRefusesWithAMessage)
{
    StyxWindow* w = open_styx();
    ASSERT_NE(w, nullptr);
    corvane::testing::MemoryStream s;
    s.put(w);
    w->close();
    for (int id = 1; id <= LAST_OWNER_ID; ++id)
        claim_owner_id(static_cast<uint8_t>(id));

    s.position = 0;
    auto* lw = s.get_as<StyxWindow>();
    ASSERT_NE(lw, nullptr);
    StyxView* lv = view_of(lw);
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->owner_id, NO_OWNER_ID);

    // Even put on the desktop past the check, it owns no cell and so its
    // lines touch nothing.
    desktop->insert(lw);
    app_->idle();
    EXPECT_TRUE(owner_map_is({}));
    std::vector<uint8_t> before = graphics_test::planes();
    for (int i = 0; i < 40; ++i)
        tick(lw);
    EXPECT_TRUE(changed_cells(before, graphics_test::planes()).empty());

    std::string seen;
    host_.steps.push_back(read_and_close(seen));
    EXPECT_FALSE(lw->valid(CMD_VALID));
    EXPECT_NE(seen.find(std::string(STYX_NO_OWNER_TEXT)), std::string::npos) << seen;
    EXPECT_TRUE(lw->valid(CMD_CLOSE)) << "it may still be closed";
    lw->close();
    for (int id = 1; id <= LAST_OWNER_ID; ++id)
        EXPECT_TRUE(is_owner_id_used(static_cast<uint8_t>(id))) << id;
}

INSTANTIATE_TEST_SUITE_P(Modes, StyxTest, ::testing::Values(VGA_FACTS, EGA_FACTS),
                         [](const ::testing::TestParamInfo<ModeFacts>& info) {
                             return info.param.adapter == AdapterKind::VGA ? std::string("Vga640x480")
                                                                           : std::string("Ega640x350");
                         });

} // namespace
} // namespace codemo
