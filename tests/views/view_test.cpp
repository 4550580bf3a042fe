// Geometry, commands, colours, placement, dragging by mouse and keyboard,
// state reactions, the hardware cursor and the view's stored form.
#include <gtest/gtest.h>

#include <vector>

#include "core/event_manager.h"
#include "core/keys.h"
#include "core/screen.h"
#include "platform/bios_data.h"
#include "platform/keyboard_scan_codes.h"
#include "platform/pc.h"
#include "tests/support/memory_stream.h"
#include "tests/views/views_fixture.h"

namespace corvane::testing {
namespace {

TEST(Rect, OperationsAndNormalisation)
{
    Rect r(2, 3, 10, 8);
    Rect disjoint(20, 20, 30, 30);
    // The larger of the low corners is (20, 20) and the smaller of the high ones (10, 8). Such a
    // crossed result is replaced by the rectangle of zeros, so empty rectangles compare equal.
    r.intersect(disjoint);
    EXPECT_EQ(r, Rect(0, 0, 0, 0));

    Rect u(5, 5, 8, 8);
    u.union_with(Rect());
    EXPECT_EQ(u, Rect(0, 0, 8, 8)) << "the empty rectangle is a point at (0, 0)";
    EXPECT_TRUE(u.contains(Point{0, 0}));

    Rect g(5, 5, 8, 8);
    // The left edge would go to 5 + 2 = 7 and the right one to 8 - 2 = 6. They cross, so the whole
    // rectangle becomes zero, rows included.
    g.grow(-2, 0);
    EXPECT_EQ(g, Rect()) << "shrunk past empty";
    g.assign(5, 5, 8, 8);
    // Growing works on both sides: 1 column and 2 rows are added at each edge, so 3 x 3 becomes 5
    // x 7.
    g.grow(1, 2);
    EXPECT_EQ(g, Rect(4, 3, 9, 10));
    // A move shifts both corners by the same amount and keeps the size of 5 x 7.
    g.move(-4, 1);
    EXPECT_EQ(g, Rect(0, 4, 5, 11));

    Rect c(1, 1, 3, 3);
    EXPECT_TRUE(c.contains(Point{1, 1}));
    EXPECT_FALSE(c.contains(Point{3, 1})) << "b is outside";
    EXPECT_FALSE(c.contains(Point{1, 3}));
    Rect i(0, 0, 10, 10);
    // The lows become max(0, 5) = 5 and max(0, -5) = 0, the highs min(10, 15) = 10 and min(10, 5)
    // = 5.
    i.intersect(Rect(5, -5, 15, 5));
    EXPECT_EQ(i, Rect(5, 0, 10, 5));
}

TEST(CommandSetTest, MembershipAndBounds)
{
    // The list covers the edges: 3 and 8 fall in neighbouring bytes, 255 is the last possible
    // member, and 300 is accepted in the list but dropped.
    CommandSet s{3, 8, 255, 300};
    EXPECT_TRUE(s.has(3));
    EXPECT_TRUE(s.has(255));
    EXPECT_FALSE(s.has(300)) << "commands above 255 are never members";
    EXPECT_EQ(s.bytes()[1], 0x01) << "command 8 is bit 0 of byte 1";
    // Command 3 is bit 3 of byte 0, hence 0x08. An exact match also shows that 300 left no stray
    // bit in this byte.
    EXPECT_EQ(s.bytes()[0], 0x08);
    s.disable_cmd(3);
    EXPECT_FALSE(s.has(3));
}

class ViewTest : public ViewsTest {};

TEST_F(ViewTest, CommandsAbove255AreAlwaysEnabledAndChangesAreFlaggedOnlyWhenReal)
{
    EXPECT_FALSE(View::is_command_enabled(CMD_CLOSE)) << "window commands start disabled";
    EXPECT_TRUE(View::is_command_enabled(CMD_QUIT));
    // Even the full set holds no command above 255, so 300 stays enabled while 255 goes.
    View::disable_commands(CommandSet::all());
    EXPECT_TRUE(commands_changed);
    EXPECT_TRUE(View::is_command_enabled(300));
    EXPECT_FALSE(View::is_command_enabled(255));

    View::enable_commands(CommandSet::all());
    // Enabling everything was a real change and raised the flag, so it has to be cleared before
    // the calls that should leave it alone.
    commands_changed = false;
    View::enable_commands(CommandSet{1, 2, 3});
    EXPECT_FALSE(commands_changed) << "all were enabled already";
    View::set_commands(View::get_commands());
    EXPECT_FALSE(commands_changed);
    View::disable_commands(CommandSet{});
    EXPECT_FALSE(commands_changed);
    View::disable_commands(CommandSet{7});
    EXPECT_TRUE(commands_changed);
    commands_changed = false;
    // The same call raised the flag a moment ago. It depends on whether the set really changes,
    // not on whether a function was called.
    View::disable_commands(CommandSet{7});
    EXPECT_FALSE(commands_changed) << "already disabled";
}

// Palettes along an owner chain: view -> group -> application (none).
const uint8_t VIEW_PALETTE[] = {3, 2, 0, 5};
// The first byte of a palette is its length and the entries count from 1. The view's entries are
// 2, 0 and 5, and the group's entry 2 is 0x20 and its entry 5 is 0x50.
const uint8_t GROUP_PALETTE[] = {5, 0x10, 0x20, 0x30, 0x40, 0x50};

class PaletteView : public View {
public:
    using View::View;
    Palette palette() override { return Palette(VIEW_PALETTE); }
};
class PaletteGroup : public ViewGroup {
public:
    using ViewGroup::ViewGroup;
    Palette palette() override { return Palette(GROUP_PALETTE); }
};

TEST_F(ViewTest, ColoursMapThroughThePaletteChain)
{
    PaletteGroup* g = new PaletteGroup(Rect(0, 0, 10, 5));
    PaletteView* v = new PaletteView(Rect(0, 0, 2, 2));
    View* plain = new View(Rect(0, 0, 1, 1));
    g->insert(v);
    app->insert(g);
    app->insert(plain);
    struct Case {
        uint16_t color;
        uint16_t expected;
    };
    const Case cases[] = {
        {0x0000, 0x00CF},  // index 0
        {0x0001, 0x0020},  // 1 -> 2 -> 0x20; the high byte stays 0
        {0x0002, 0x00CF},  // an entry of 0
        {0x0003, 0x0050},
        {0x0004, 0x00CF},  // beyond the view's palette
        {0x0301, 0x5020},  // both bytes mapped in place
    };
    // For 0x0003 the view's entry 3 gives 5 and the group's entry 5 gives 0x50. A lookup that
    // fails at some step answers 0xCF.
    for (const Case& c : cases)
        EXPECT_EQ(v->map_color(c.color), c.expected) << std::hex << c.color;
    // This view sits directly in the application, so there is no palette on the way up to change
    // the index.
    EXPECT_EQ(plain->map_color(0x0042), 0x0042) << "no palette anywhere: the index itself";
    EXPECT_EQ(g->map_color(6), 0xCF) << "beyond the group's palette";
}

TEST_F(ViewTest, BaseDrawFillsWithSpacesInColourOne)
{
    PaletteGroup* g = new PaletteGroup(Rect(0, 0, 10, 5));
    g->insert(new View(Rect(1, 1, 4, 3)));
    app->insert(g);
    // The view has no palette of its own, so colour 1 goes straight to the group's first entry,
    // 0x10. The two cells checked are opposite corners of the view.
    EXPECT_EQ(cell(1, 1), make_cell(' ', 0x10));
    EXPECT_EQ(cell(3, 2), make_cell(' ', 0x10));
}

TEST_F(ViewTest, BoundsAfterTheOwnerGrew)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 40, 20));
    View* v = new View(Rect(10, 4, 20, 8));
    g->insert(v);
    struct Case {
        uint8_t grow_mode;
        Point new_owner_size;
        Rect expected;
    };
    // The view starts at (10, 4, 20, 8) in a 40 x 20 owner. Plain modes add the change to the
    // chosen edges: 20 + 10 = 30 and 8 + 10 = 18. With GROW_REL they are scaled: 10 * 80 / 40 = 20
    // and 4 * 40 / 20 = 8.
    const Case cases[] = {
        {GROW_HI_X | GROW_HI_Y, {50, 30}, Rect(10, 4, 30, 18)},
        {GROW_LO_X | GROW_HI_X, {30, 20}, Rect(0, 4, 10, 8)},
        {GROW_ALL | GROW_REL, {80, 40}, Rect(20, 8, 40, 16)},
        {GROW_LO_Y | GROW_HI_Y | GROW_REL, {40, 30}, Rect(10, 6, 20, 12)},
        {0, {80, 80}, Rect(10, 4, 20, 8)},
    };
    for (const Case& c : cases) {
        v->grow_mode = c.grow_mode;
        // Setting the size directly does not make the subviews follow. calc_bounds only writes its
        // answer to r, so v keeps its bounds and each case starts from the same ones.
        g->size = c.new_owner_size;
        Rect r;
        // The function gets the change and not the old size, which it finds as the owner's present
        // size less the change. Both must therefore fit together.
        v->calc_bounds(r, c.new_owner_size - Point{40, 20});
        EXPECT_EQ(r, c.expected) << "grow mode " << int(c.grow_mode);
    }

    // Widths stop at 132; heights do not.
    View* wide = new View(Rect(0, 0, 130, 5));
    g->insert(wide);
    wide->grow_mode = GROW_HI_X | GROW_HI_Y;
    g->size = Point{140, 520};
    Rect r;
    // The width would be 130 + 100 = 230 and is cut to 132, while the height becomes 5 + 500 = 505
    // uncut.
    wide->calc_bounds(r, Point{100, 500});
    EXPECT_EQ(r, Rect(0, 0, 132, 505));

    // An owner that was 0 wide gives no proportion: the edges stay.
    v->grow_mode = GROW_ALL | GROW_REL;
    g->size = Point{40, 20};
    // A change of 40 in an owner now 40 wide means an old width of 0. Scaling by it would divide
    // by zero.
    v->calc_bounds(r, Point{40, 0});
    EXPECT_EQ(r, Rect(10, 4, 20, 8));
    g->destroy();
}

class LimitedView : public Fill {
public:
    using Fill::Fill;
    void size_limits(Point& min, Point& max) override
    {
        // The base class fills in both limits first. The minimum is then replaced, and the
        // maximum, the owner's size, stays.
        View::size_limits(min, max);
        min = Point{6, 3};
    }
};

TEST_F(ViewTest, PlaceKeepsSizeLimitsAndSkipsUnchangedBounds)
{
    Fill* back = new Fill(Rect(0, 0, 80, 25), '.', 0x07);
    LimitedView* v = new LimitedView(Rect(10, 5, 20, 10), 'v', 0x1F);
    app->insert(back);
    app->insert(v);
    // The counts are taken after both insertions, so they already contain the drawing that
    // inserting caused.
    int draws = v->draws;
    int back_draws = back->draws;
    v->place(Rect(10, 5, 20, 10));
    EXPECT_EQ(v->draws, draws) << "same bounds: no redraw";
    EXPECT_EQ(back->draws, back_draws);

    // A size of 2 x 1 is asked for. The place is kept and the size raised to 6 x 3, so the right
    // edge becomes 36 and the bottom 15.
    v->place(Rect(30, 12, 32, 13));
    EXPECT_EQ(v->bounds(), Rect(30, 12, 36, 15)) << "the minimum size";
    EXPECT_EQ(cell(30, 12), make_cell('v', 0x1F));
    EXPECT_EQ(cell(10, 5), make_cell('.', 0x07)) << "the old place is uncovered";

    // The request for 100 x 40 is cut to the 80 x 25 of the application.
    v->place(Rect(0, 0, 100, 40));
    EXPECT_EQ(v->size, (Point{80, 25})) << "at most the owner's size";
}

TEST_F(ViewTest, PlacingAShadowedViewRedrawsItsOldShadow)
{
    Fill* back = new Fill(Rect(0, 0, 80, 25), '.', 0x07);
    Fill* v = new Fill(Rect(10, 5, 20, 10), 'v', 0x1F);
    v->state |= STATE_SHADOW;
    app->insert(back);
    app->insert(v);
    EXPECT_EQ(attr_at(21, 9), 0x08);
    // The old shadow lies outside the old bounds: column 21 is right of the edge at 20, and row 10
    // is below the last row, 9. Repainting the bounds alone would leave both cells dark.
    v->move_to(40, 5);
    EXPECT_EQ(cell(21, 9), make_cell('.', 0x07));
    EXPECT_EQ(cell(15, 10), make_cell('.', 0x07));
    EXPECT_EQ(attr_at(51, 9), 0x08);
}

TEST_F(ViewTest, ClickSelectsAndFirstClickLetsTheViewHandleIt)
{
    View* a = new View(Rect(0, 0, 5, 5));
    View* b = new View(Rect(10, 0, 15, 5));
    a->options |= OPT_SELECTABLE;
    b->options |= OPT_SELECTABLE | OPT_FIRST_CLICK;
    app->insert(a);
    app->insert(b);
    EXPECT_EQ(app->current, b) << "the first selectable from the front";
    Event e;
    e.what = EVT_MOUSE_DOWN;
    e.mouse.where = Point{1, 1};
    a->handle_event(e);
    EXPECT_EQ(app->current, a);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(e.message.info, a);
    // Consuming the first click changed the event's kind to EVT_NOTHING, so the kind has to be set
    // again before the event can be reused.
    e.what = EVT_MOUSE_DOWN;
    e.mouse.where = Point{11, 1};
    b->handle_event(e);
    EXPECT_EQ(app->current, b);
    EXPECT_EQ(e.what, EVT_MOUSE_DOWN) << "first click: left for the view to handle";
    EXPECT_TRUE(b->has_state(STATE_SELECTED | STATE_FOCUSED));
    EXPECT_FALSE(a->has_state(STATE_SELECTED));
}

// Records the focus broadcasts it sees.
class FocusWatcher : public View {
public:
    // The broadcast bit is added to the mask so that the group passes broadcasts on to this view.
    // At column 70 it stays clear of the views under test.
    FocusWatcher() : View(Rect(70, 0, 71, 1)) { event_mask |= EVT_BROADCAST; }
    // The events are noted but not consumed, and the base class is not called, so watching does
    // not disturb who else gets them.
    void handle_event(Event& e) override
    {
        if (e.what == EVT_BROADCAST)
            seen.push_back({e.message.command, e.message.info});
    }
    struct Seen {
        uint16_t command;
        void* info;
    };
    std::vector<Seen> seen;
};

TEST_F(ViewTest, FocusChangesAreBroadcastToTheOwner)
{
    FocusWatcher* w = new FocusWatcher();
    View* a = new View(Rect(0, 0, 5, 5));
    View* b = new View(Rect(10, 0, 15, 5));
    a->options |= OPT_SELECTABLE;
    b->options |= OPT_SELECTABLE;
    app->insert(w);
    app->insert(a);
    ASSERT_EQ(app->current, a);
    app->insert(b);
    ASSERT_EQ(app->current, b);
    // The watcher is not selectable and causes no broadcast itself. Inserting a gives one entry
    // and inserting b gives two, with a releasing the focus before b receives it.
    ASSERT_EQ(w->seen.size(), 3u);
    EXPECT_EQ(w->seen[0].command, CMD_RECEIVED_FOCUS);
    EXPECT_EQ(w->seen[0].info, a);
    EXPECT_EQ(w->seen[1].command, CMD_RELEASED_FOCUS);
    EXPECT_EQ(w->seen[1].info, a);
    EXPECT_EQ(w->seen[2].command, CMD_RECEIVED_FOCUS);
    EXPECT_EQ(w->seen[2].info, b);
}

TEST_F(ViewTest, MessageAnswersTheViewThatConsumed)
{
    // Without a receiver there is nobody to consume the event, so the answer is null, the same as
    // for an event nobody took.
    EXPECT_EQ(message(nullptr, EVT_COMMAND, CMD_OK, nullptr), nullptr);
    View* a = new View(Rect(0, 0, 5, 5));
    View* b = new View(Rect(5, 0, 10, 5));
    a->options |= OPT_SELECTABLE;
    b->options |= OPT_SELECTABLE;
    app->insert(a);
    app->insert(b);
    // The view b was inserted last and is current, so a click on a still has a selection to make.
    // The plain view has no use for the command in the next call.
    EXPECT_EQ(message(a, EVT_MOUSE_DOWN, 0, nullptr), a) << "the click that selects it is consumed";
    EXPECT_EQ(message(a, EVT_COMMAND, CMD_OK, nullptr), nullptr);
}

// ---- the hardware cursor, observed at the video BIOS interrupt -------------

struct CursorCall {
    uint8_t function;
    uint16_t cx;
    uint16_t dx;
};
std::vector<CursorCall> cursor_calls;

class CursorTest : public ViewsTest {
protected:
    CursorTest()
    {
        cursor_calls.clear();
        // The previous handler is kept so that the watcher can pass calls on to it.
        pc::FarPtr bios = pc::get_vector(0x10);
        pc::set_vector(0x10, pc::register_handler("test.int10_watch", [bios](pc::Regs& r) {
                           // Functions 01h and 02h set the cursor's shape and position. They are
                           // noted before the call goes on, since a handler may change the
                           // registers.
                           if (r.ah() == 0x01 || r.ah() == 0x02)
                               cursor_calls.push_back({r.ah(), r.cx, r.dx});
                           // Passing the call on keeps the video BIOS working, so its own record
                           // of the cursor can be checked as well.
                           pc::call_far(bios, r);
                       }));
    }
    // Searches from the newest call backwards. If no shape was set, the answer is a record of
    // zeros, whose function number matches none of the recorded ones.
    CursorCall last_shape() const
    {
        for (auto it = cursor_calls.rbegin(); it != cursor_calls.rend(); ++it)
            if (it->function == 0x01)
                return *it;
        return {};
    }
};

TEST_F(CursorTest, FocusedViewPlacesTheCursorAtItsScreenCell)
{
    ViewGroup* g = new ViewGroup(Rect(10, 5, 40, 15));
    View* v = new View(Rect(2, 3, 12, 6));
    v->options |= OPT_SELECTABLE;
    g->insert(v);
    app->insert(g);
    v->show_cursor();
    // Inserting and showing the cursor made calls of their own. Clearing them leaves just the two
    // that move_cursor makes, first the position and then the shape.
    cursor_calls.clear();
    v->move_cursor(4, 1);
    ASSERT_EQ(cursor_calls.size(), 2u);
    EXPECT_EQ(cursor_calls[0].function, 0x02);
    EXPECT_EQ(cursor_calls[0].dx, ((5 + 3 + 1) << 8) | (10 + 2 + 4)) << "row high, column low";
    EXPECT_EQ(cursor_calls[1].cx, 0x0607);
    EXPECT_EQ(pc::peek16(pc::BDA_CURSOR_POSITIONS), (9 << 8) | 16) << "the video BIOS placed it";
    EXPECT_EQ(pc::peek16(pc::BDA_CURSOR_SHAPE), 0x0607);
    v->use_block_cursor();
    EXPECT_EQ(last_shape().cx, 0x0007);
    default_cursor_shape = 0x0E00;
    // Changing the default shape does not touch the hardware by itself; the view has to set its
    // cursor again. It still uses the block form, so the start line stays 0.
    v->reset_cursor();
    EXPECT_EQ(last_shape().cx, 0x0007) << "an end line of 0 becomes 7";
}

TEST_F(CursorTest, CursorHidesOutsideTheViewOrUnderAViewInFront)
{
    View* v = new View(Rect(10, 5, 20, 10));
    v->options |= OPT_SELECTABLE;
    app->insert(v);
    v->show_cursor();
    // The columns of a 10-wide view run from 0 to 9, so this is the first position outside it.
    v->move_cursor(10, 0);
    EXPECT_EQ(last_shape().cx, 0x2000) << "column 10 is outside a 10-wide view";
    v->move_cursor(1, 1);
    EXPECT_EQ(last_shape().cx, 0x0607);
    // Cursor cell (1, 1) is (11, 6) on the screen, and this one-cell view covers exactly that
    // place.
    app->insert(new View(Rect(11, 6, 12, 7)));
    v->reset_cursor();
    EXPECT_EQ(last_shape().cx, 0x2000) << "covered by a view in front";
    v->hide_cursor();
    EXPECT_EQ(last_shape().cx, 0x2000);
}

// ---- dragging --------------------------------------------------------------

class DragTest : public ViewsTest {
protected:
    DragTest()
    {
        back = new Fill(Rect(0, 0, 80, 25), '.', 0x07);
        v = new Fill(Rect(10, 5, 30, 10), 'v', 0x1F);
        app->insert(back);
        app->insert(v);
    }

    // Starts the drag with a command and not a mouse click, which selects control by keys. The
    // view may range over the whole application, at sizes from 5 x 3 to 60 x 20.
    void drag_by_keys(uint8_t mode)
    {
        Event e;
        e.what = EVT_COMMAND;
        e.message.command = CMD_RESIZE;
        v->drag(e, mode, app->extent(), Point{5, 3}, Point{60, 20});
    }

    Fill* back;
    Fill* v;
};

TEST_F(DragTest, ArrowKeysMoveAndEnterKeepsThePlace)
{
    // The keys are tapped before the drag begins and wait until its loop reads them. Enter has to
    // be among them, or the loop would not end.
    tap_key(pc::SCAN_LEFT);
    tap_key(pc::SCAN_LEFT);
    tap_key(pc::SCAN_DOWN);
    tap_with({pc::SCAN_CTRL}, pc::SCAN_RIGHT);
    tap_key(pc::SCAN_ENTER);
    drag_by_keys(DRAG_MOVE | v->drag_mode);
    // Two steps left and eight right with Ctrl give 10 - 2 + 8 = 16, and one step down gives row
    // 6. The size stays 20 x 5.
    EXPECT_EQ(v->bounds(), Rect(16, 6, 36, 11));
    EXPECT_FALSE(v->has_state(STATE_DRAGGING));
    EXPECT_EQ(cell(16, 6), make_cell('v', 0x1F));
    EXPECT_EQ(cell(10, 5), make_cell('.', 0x07));
}

TEST_F(DragTest, EscRestoresTheBoundsExactly)
{
    script([this] {
        tap_key(pc::SCAN_RIGHT);
        tap_key(pc::SCAN_UP);
    });
    script([this] {
        EXPECT_EQ(v->bounds(), Rect(11, 4, 31, 9)) << "moved while dragging";
        EXPECT_EQ(v->help_context(), HELP_DRAGGING);
        // Shift is pressed here and let go in the next step, so it is still down when the drag
        // handles the two arrows. They then move the lower right corner and leave the origin
        // alone.
        key_down(pc::SCAN_LEFT_SHIFT);
        tap_key(pc::SCAN_RIGHT);
        tap_key(pc::SCAN_DOWN);
    });
    script([this] {
        EXPECT_EQ(v->bounds(), Rect(11, 4, 32, 10)) << "resized with Shift";
        key_up(pc::SCAN_LEFT_SHIFT);
        tap_key(pc::SCAN_ESC);
    });
    drag_by_keys(DRAG_MOVE | DRAG_GROW | v->drag_mode);
    // Esc undoes both the move and the resize that came after it, so the bounds from before the
    // drag must have been kept.
    EXPECT_EQ(v->bounds(), Rect(10, 5, 30, 10));
    EXPECT_EQ(v->help_context(), HELP_NONE);
    EXPECT_EQ(cell(31, 9), make_cell('.', 0x07)) << "the grown part is uncovered again";
}

TEST_F(DragTest, ShiftWithoutGrowModeChangesNothing)
{
    // Without DRAG_GROW, an arrow with Shift is not turned into a move either; it has no effect at
    // all.
    script([this] {
        key_down(pc::SCAN_LEFT_SHIFT);
        tap_key(pc::SCAN_RIGHT);
        tap_key(pc::SCAN_DOWN);
    });
    script([this] {
        key_up(pc::SCAN_LEFT_SHIFT);
        tap_key(pc::SCAN_ENTER);
    });
    drag_by_keys(DRAG_MOVE | v->drag_mode);
    EXPECT_EQ(v->bounds(), Rect(10, 5, 30, 10));
}

TEST_F(DragTest, AViewThatMayOnlyBeResizedIsNotMovedByAnyKey)
{
    // These are the keys that would jump to an edge or take a step. With moving not allowed, they
    // have to leave the origin where it is.
    for (uint8_t scan : {pc::SCAN_END, pc::SCAN_PAGE_DOWN, pc::SCAN_HOME, pc::SCAN_PAGE_UP, pc::SCAN_RIGHT})
        tap_key(scan);
    tap_with({pc::SCAN_CTRL}, pc::SCAN_LEFT);
    tap_key(pc::SCAN_ENTER);
    drag_by_keys(DRAG_GROW | v->drag_mode);
    EXPECT_EQ(v->bounds(), Rect(10, 5, 30, 10));
}

TEST_F(DragTest, LimitsKeepOneColumnInsideAndNothingAboveTheTop)
{
    for (int i = 0; i < 4; ++i)
        tap_with({pc::SCAN_CTRL}, pc::SCAN_LEFT);
    for (int i = 0; i < 7; ++i)
        tap_key(pc::SCAN_UP);
    tap_key(pc::SCAN_ENTER);
    drag_by_keys(DRAG_MOVE | v->drag_mode);
    // Four steps of 8 columns would lead to 10 - 32 = -22, which is held at -19, and seven rows up
    // from 5 are held at 0.
    EXPECT_EQ(v->origin, (Point{-19, 0})) << "one column of 20 stays inside; the top is a limit";

    tap_key(pc::SCAN_END);
    tap_key(pc::SCAN_PAGE_DOWN);
    tap_key(pc::SCAN_ENTER);
    drag_by_keys(DRAG_MOVE | v->drag_mode);
    // End and Page Down go to the far edges: 80 - 20 = 60 and 25 - 5 = 20.
    EXPECT_EQ(v->origin, (Point{60, 20}));

    tap_key(pc::SCAN_HOME);
    tap_key(pc::SCAN_PAGE_UP);
    for (int i = 0; i < 2; ++i)
        tap_with({pc::SCAN_CTRL}, pc::SCAN_RIGHT);
    tap_key(pc::SCAN_ENTER);
    drag_by_keys(DRAG_MOVE | DRAG_LIMIT_ALL);
    // Home and Page Up bring the view to (0, 0), and two steps of 8 then give column 16.
    EXPECT_EQ(v->origin, (Point{16, 0}));
    for (int i = 0; i < 6; ++i)
        tap_with({pc::SCAN_CTRL}, pc::SCAN_RIGHT);
    tap_key(pc::SCAN_ENTER);
    drag_by_keys(DRAG_MOVE | DRAG_LIMIT_ALL);
    // Six more steps would lead to 16 + 48 = 64, but with every limit on, the 20 columns must fit
    // and 80 - 20 = 60 is the last place.
    EXPECT_EQ(v->origin, (Point{60, 0})) << "wholly inside with every limit";
}

TEST_F(DragTest, MouseMovesTheViewByItsGrip)
{
    mouse_to_cell(12, 6);
    mouse_press(0, true);
    Event down;
    // Polls past other events until the button press arrives, because drag needs that very event
    // as its start.
    for (poll_mouse_event(down); down.what != EVT_MOUSE_DOWN; poll_mouse_event(down)) {
    }
    script([this] { mouse_to_cell(15, 8); });
    script([this] {
        // The press at (12, 6) grips the view 2 columns and 1 row from its origin, and the
        // distance is kept: (15, 8) puts the origin at (13, 7), and (16, 2) later puts it at (14,
        // 1).
        EXPECT_EQ(v->origin, (Point{13, 7}));
        mouse_to_cell(16, 2);
    });
    script([this] { mouse_press(0, false); });
    v->drag(down, DRAG_MOVE | v->drag_mode, app->extent(), Point{5, 3}, Point{60, 20});
    EXPECT_EQ(v->bounds(), Rect(14, 1, 34, 6));
    EXPECT_EQ(cell(14, 1), make_cell('v', 0x1F));
}

TEST_F(DragTest, MouseResizesFromTheCorner)
{
    // The cell (29, 9) is the last one of the view, its lower right corner, since the bounds end
    // before 30 and 10.
    mouse_to_cell(29, 9);
    mouse_press(0, true);
    Event down;
    for (poll_mouse_event(down); down.what != EVT_MOUSE_DOWN; poll_mouse_event(down)) {
    }
    script([this] { mouse_to_cell(35, 12); });
    // This point is left of the view and above it. The size would turn negative, so it stops at 5
    // x 3 while the origin stays at (10, 5).
    script([this] { mouse_to_cell(2, 2); });
    script([this] { mouse_press(0, false); });
    v->drag(down, DRAG_GROW | v->drag_mode, app->extent(), Point{5, 3}, Point{60, 20});
    EXPECT_EQ(v->bounds(), Rect(10, 5, 15, 8)) << "the minimum size";
}

// ---- the stored form -------------------------------------------------------

TEST_F(ViewTest, StoredFormIs22BytesWithoutTheGroupsStateBits)
{
    View* v = new View(Rect(1, 2, 5, 8));
    v->cursor = Point{3, -1};
    v->grow_mode = 0x1F;
    v->drag_mode = 0x31;
    v->help_ctx = 0x1234;
    // The bits are assigned directly so that the live view carries the selected, focused, active
    // and exposed bits, which must be missing from the stored word.
    v->state = STATE_VISIBLE | STATE_SHADOW | STATE_ACTIVE | STATE_SELECTED | STATE_FOCUSED | STATE_EXPOSED |
               STATE_DISABLED;
    v->options = 0x0305;
    v->event_mask = 0xABCD;
    MemoryStream s;
    v->store(s);
    // Words are stored low byte first: origin, size, cursor, the two mode bytes, help context,
    // state, options and event mask. The cursor row of -1 becomes FF FF, and the state word
    // shrinks to 0x0109.
    const std::vector<uint8_t> expected = {1, 0, 2, 0, 4, 0, 6, 0, 3, 0, 0xFF, 0xFF, 0x1F, 0x31,
                                           0x34, 0x12, 0x09, 0x01, 0x05, 0x03, 0xCD, 0xAB};
    EXPECT_EQ(s.bytes, expected);
    EXPECT_TRUE(v->has_state(STATE_FOCUSED | STATE_EXPOSED)) << "the live state is kept";

    s.seek(0);
    View* loaded = new View(s);
    EXPECT_EQ(loaded->bounds(), v->bounds());
    EXPECT_EQ(loaded->cursor, v->cursor);
    EXPECT_EQ(loaded->state, STATE_VISIBLE | STATE_SHADOW | STATE_DISABLED);
    EXPECT_EQ(loaded->options, 0x0305);
    EXPECT_EQ(loaded->event_mask, 0xABCD);
    // Loading a view does not link it into a group, so the test has to destroy both views itself.
    EXPECT_EQ(loaded->owner, nullptr);
    v->destroy();
    loaded->destroy();
}

} // namespace
} // namespace corvane::testing
