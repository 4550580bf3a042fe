// Windows: construction, zooming, the window commands and when they are
// enabled, closing (also of a modal window by its icon), Tab and Alt+digit
// selection, keyboard resizing, size limits and the stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/keys.h"
#include "objects/stream.h"
#include "objects/type_registry.h"
#include "platform/keyboard_scan_codes.h"
#include "tests/support/memory_stream.h"
#include "tests/views/window_fixture.h"
#include "views/view_types.h"

namespace corvane::testing {
namespace {

// A window that reports its destruction and may refuse to close.
class Tracked : public Window {
public:
    // The window has no number, and `gone_` has to stay valid until the window is destroyed,
    // because the destructor writes through it.
    Tracked(const Rect& bounds, bool* gone_) : Window(bounds, "Tracked", 0), gone(gone_) {}
    // Refuses CMD_CLOSE alone, and only while `refuse_close` is set. Other commands get true
    // without Window::valid being asked.
    bool valid(uint16_t command) override { return !(refuse_close && command == CMD_CLOSE); }

    bool* gone;
    bool refuse_close = false;

protected:
    // Being protected, the destructor keeps tests from deleting a Tracked or putting it on the
    // stack, so they end it through destroy(). The flag lets a test learn that the window went
    // without touching the freed object.
    ~Tracked() override { *gone = true; }
};

// The least a dialog does: a cancel ends its modal run.
class Modal : public Window {
public:
    using Window::Window;
    // The base class handles the event first, so a cancel ends the run only if it is still a
    // command afterwards. It is then consumed so that nothing further along acts on it again.
    void handle_event(Event& event) override
    {
        Window::handle_event(event);
        if (event.what == EVT_COMMAND && event.message.command == CMD_CANCEL) {
            end_modal(CMD_CANCEL);
            consume_event(event);
        }
    }
};

class WindowTest : public WindowTestBase {
protected:
    // Inserting the window selects it, so the window opened last is the active one. Tests that
    // check which commands a window enables build it by hand instead, because its flags must be
    // set before the insertion.
    Window* open(const Rect& bounds, std::string_view title = "", uint16_t number = 0)
    {
        Window* w = new Window(bounds, title, number);
        desk->insert(w);
        return w;
    }
};

bool enabled(uint16_t command)
{
    return View::is_command_enabled(command);
}

// ---- construction and zoom -------------------------------------------------

TEST_F(WindowTest, ConstructorMakesAShadowedSelectableWindowWithItsFrame)
{
    // This window is never inserted, so the values below come from the constructor alone. The
    // title of 100 characters is longer than the 80 that are kept.
    Window* w = new Window(Rect(3, 2, 43, 12), std::string(100, 'T'), 4);
    EXPECT_TRUE(w->has_state(STATE_SHADOW | STATE_VISIBLE));
    EXPECT_EQ(w->options, OPT_SELECTABLE | OPT_TOP_SELECT | OPT_BUFFERED);
    EXPECT_EQ(w->grow_mode, 0x1F);
    EXPECT_EQ(w->flags, 0x0F);
    EXPECT_EQ(w->number, 4);
    EXPECT_EQ(w->window_palette, WINDOW_BLUE);
    // Until the first zoom, the bounds to go back to are those the window was made with.
    EXPECT_EQ(w->zoom_rect, Rect(3, 2, 43, 12));
    ASSERT_NE(w->frame, nullptr);
    EXPECT_EQ(w->frame->owner, w);
    // The frame's bounds are in the window's own coordinates: (0, 0)-(40, 10) here, not the (3,
    // 2)-(43, 12) of the window itself.
    EXPECT_EQ(w->frame->bounds(), w->extent());
    EXPECT_EQ(w->frame->grow_mode, GROW_HI_X | GROW_HI_Y);
    EXPECT_TRUE(w->frame->event_mask & EVT_BROADCAST);
    EXPECT_FALSE(w->frame->options & OPT_SELECTABLE);
    EXPECT_EQ(w->count(), 1);
    // The width passed in does not shorten the result: asking for 10 still gives the 80 stored
    // characters.
    EXPECT_EQ(w->title(10), std::string(80, 'T')) << "cut at 80, and the room is the frame's business";
    EXPECT_EQ(length_of(w->title_text), 80);
    w->destroy();

    Window* untitled = new Window(Rect(0, 0, 20, 6), "", 0);
    // The stored pointer is null, yet title() still returns an empty string, so its callers need
    // no test for null.
    EXPECT_EQ(untitled->title_text, nullptr) << "an empty title is absent";
    EXPECT_EQ(untitled->title(80), "");
    untitled->destroy();
}

TEST_F(WindowTest, ZoomingTwiceReturnsTheWindowToItsBounds)
{
    Window* w = open(Rect(4, 2, 34, 12), "Zoom");
    // zoom_rect still holds (4, 2)-(34, 12) after this move. The (5, 3)-(35, 13) expected below
    // therefore shows that zooming saves the bounds of the moment.
    w->move_to(5, 3);  // where the user left it, not where it was made
    // message() returns non-null when the command was consumed. A null info addresses whichever
    // window receives it; the second zoom below names the window itself, and both must work.
    EXPECT_NE(message(w, EVT_COMMAND, CMD_ZOOM, nullptr), nullptr);
    EXPECT_EQ(w->bounds(), desk->extent());
    EXPECT_EQ(w->zoom_rect, Rect(5, 3, 35, 13));
    EXPECT_EQ(w->frame->size, w->size) << "the frame follows the window";
    pc::ScreenCells s = dump();
    EXPECT_EQ(row_text(s, 74, 0, 6), "═[↕]═╗") << "the zoomed icon";
    EXPECT_EQ(row_text(s, 0, 24, 2), "╚═");

    EXPECT_NE(message(w, EVT_COMMAND, CMD_ZOOM, w), nullptr);
    EXPECT_EQ(w->bounds(), Rect(5, 3, 35, 13));
    s = dump();
    // The window ends before column 35, so its last six top cells start at column 29.
    EXPECT_EQ(row_text(s, 29, 3, 6), "═[↑]═╗");
    EXPECT_EQ(row_text(s, 0, 20, 80), std::string(80, '.')) << "the desk shows again";
}

TEST_F(WindowTest, ZoomingAWindowAsLargeAsItsOwnerGoesBackToZoomRect)
{
    // A window made this large has the desk's extent as its zoom_rect too, and going back to that
    // would show nothing. A smaller rectangle is therefore put there first.
    Window* w = open(desk->extent(), "Full");
    w->zoom_rect = Rect(10, 5, 40, 15);
    w->zoom();
    EXPECT_EQ(w->bounds(), Rect(10, 5, 40, 15));
    // The full-size bounds were not saved over zoom_rect, as they are when a smaller window zooms.
    EXPECT_EQ(w->zoom_rect, Rect(10, 5, 40, 15));
}

TEST_F(WindowTest, ZoomCommandsForAnotherWindowOrWithoutTheFlagAreIgnored)
{
    Window* other = open(Rect(50, 0, 70, 6));
    Window* w = open(Rect(5, 3, 35, 13));
    // The info names another window, so `w` must leave the command unconsumed and neither window
    // may change.
    EXPECT_EQ(message(w, EVT_COMMAND, CMD_ZOOM, other), nullptr);
    // Without WINDOW_ZOOM even a null info, which worked for the window in the zoom test, is
    // ignored.
    w->flags = WINDOW_MOVE | WINDOW_GROW | WINDOW_CLOSE;
    EXPECT_EQ(message(w, EVT_COMMAND, CMD_ZOOM, nullptr), nullptr);
    EXPECT_EQ(w->bounds(), Rect(5, 3, 35, 13));
    EXPECT_EQ(other->bounds(), Rect(50, 0, 70, 6));
}

TEST_F(WindowTest, SizeLimitsAreTheMinimumWindowAndTheOwner)
{
    Window* w = open(Rect(5, 3, 35, 13));
    Point min;
    Point max;
    w->size_limits(min, max);
    EXPECT_EQ(min, (Point{16, 6}));
    EXPECT_EQ(max, desk->size);
    // The rectangle is 3 by 2 cells, below the minimum of 16 by 6. The origin stays and the far
    // corner moves out: 2 + 16 = 18 and 2 + 6 = 8.
    w->place(Rect(2, 2, 5, 4));
    EXPECT_EQ(w->bounds(), Rect(2, 2, 18, 8));
}

// ---- the window commands ---------------------------------------------------

TEST_F(WindowTest, WindowCommandsAreEnabledExactlyWhileAWindowIsSelected)
{
    const uint16_t window_commands[] = {CMD_NEXT, CMD_PREV, CMD_RESIZE, CMD_CLOSE, CMD_ZOOM};
    const struct {
        uint8_t flags;
        // CMD_NEXT and CMD_PREV come with any selected window, CMD_RESIZE with either WINDOW_MOVE
        // or WINDOW_GROW, and CMD_CLOSE and CMD_ZOOM each with their own flag.
        std::vector<uint16_t> expected;
    } cases[] = {
        {WINDOW_ALL, {CMD_NEXT, CMD_PREV, CMD_RESIZE, CMD_CLOSE, CMD_ZOOM}},
        {WINDOW_MOVE | WINDOW_CLOSE, {CMD_NEXT, CMD_PREV, CMD_RESIZE, CMD_CLOSE}},
        {WINDOW_GROW, {CMD_NEXT, CMD_PREV, CMD_RESIZE}},
        {WINDOW_ZOOM, {CMD_NEXT, CMD_PREV, CMD_ZOOM}},
        {0, {CMD_NEXT, CMD_PREV}},
    };
    for (uint16_t c : window_commands)
        EXPECT_FALSE(enabled(c)) << "disabled at start: " << c;

    for (const auto& c : cases) {
        // The flags are set before the insertion because that is when the window is selected and
        // its commands are enabled. Set later, they would come after the commands had followed the
        // default flags.
        Window* w = new Window(Rect(5, 3, 35, 13), "", 0);
        w->flags = c.flags;
        desk->insert(w);
        for (uint16_t command : window_commands) {
            bool want = std::find(c.expected.begin(), c.expected.end(), command) != c.expected.end();
            EXPECT_EQ(enabled(command), want) << "flags " << int(c.flags) << ", command " << command;
        }
        EXPECT_TRUE(w->has_state(STATE_ACTIVE));
        EXPECT_TRUE(w->frame->has_state(STATE_ACTIVE)) << "the frame becomes active with its window";
        // Destroying the selected window must switch the five commands off again, which also gives
        // the next case a clean start.
        w->destroy();
        for (uint16_t command : window_commands)
            EXPECT_FALSE(enabled(command)) << "after the window went, command " << command;
    }
}

TEST_F(WindowTest, SelectingTheNextWindowEnablesItsOwnCommands)
{
    Window* zoomable = open(Rect(0, 0, 30, 10));
    Window* fixed = new Window(Rect(40, 0, 70, 10), "", 0);
    fixed->flags = WINDOW_MOVE | WINDOW_CLOSE;
    desk->insert(fixed);
    // `zoomable` had enabled CMD_ZOOM. The newly selected window lacks the flag, so the command
    // must go off, while CMD_NEXT, which both windows allow, stays on.
    EXPECT_FALSE(enabled(CMD_ZOOM));
    EXPECT_TRUE(enabled(CMD_NEXT));
    EXPECT_FALSE(zoomable->has_state(STATE_ACTIVE));
    zoomable->select();
    EXPECT_TRUE(enabled(CMD_ZOOM));
    EXPECT_FALSE(fixed->has_state(STATE_ACTIVE));
}

TEST_F(WindowTest, CloseCommandClosesOnlyTheWindowItNames)
{
    // The window under test is made anew for each case, so the table can only say which pointer to
    // send, not hold it.
    enum class Info { NONE, SELF, OTHER };
    const struct {
        const char* name;
        uint8_t flags;
        Info info;
        bool refuse;
        // Consumed and closed are separate results: a window whose valid() refuses still consumes
        // the command but stays open.
        bool consumed;
        bool closed;
    } cases[] = {
        {"no info", WINDOW_ALL, Info::NONE, false, true, true},
        {"this window", WINDOW_ALL, Info::SELF, false, true, true},
        {"another window", WINDOW_ALL, Info::OTHER, false, false, false},
        {"no close flag", WINDOW_MOVE | WINDOW_ZOOM, Info::NONE, false, false, false},
        {"refused by valid", WINDOW_ALL, Info::NONE, true, true, false},
    };
    Window* other = open(Rect(50, 0, 70, 6));
    for (const auto& c : cases) {
        bool gone = false;
        Tracked* w = new Tracked(Rect(5, 3, 35, 13), &gone);
        w->flags = c.flags;
        w->refuse_close = c.refuse;
        desk->insert(w);
        void* info = c.info == Info::NONE ? nullptr : c.info == Info::SELF ? static_cast<void*>(w) : other;
        // The window may be freed during this call. From here on `gone` decides whether `w` may
        // still be used, and only a window that survived is destroyed below.
        bool consumed = message(w, EVT_COMMAND, CMD_CLOSE, info) != nullptr;
        EXPECT_EQ(consumed, c.consumed) << c.name;
        EXPECT_EQ(gone, c.closed) << c.name;
        if (!gone)
            w->destroy();
    }
    EXPECT_EQ(other->owner, desk);
}

TEST_F(WindowTest, ModalWindowClosedByItsIconEndsItsRunWithCancel)
{
    Modal* dialog = new Modal(Rect(20, 5, 50, 15), "Question", 0);
    dialog->flags = WINDOW_MOVE | WINDOW_CLOSE;
    // The steps are queued before exec_view because that call does not return until the dialog's
    // run has ended; they run as its loop idles. script() is enough here, since the count kept by
    // step() serves run_script() alone.
    script([this] {
        EXPECT_EQ(row_text(20, 5, 6), "╔═[■]═") << "the close icon of the running dialog";
        // Column 23 is the dialog's left edge at 20 plus 3, the middle of the three cells of the
        // close icon.
        mouse_to_cell(23, 5);
        mouse_press(0, true);
    });
    // The release is a step of its own, so the program idles once with the button down before it
    // comes up.
    script([this] { mouse_press(0, false); });
    EXPECT_EQ(desk->exec_view(dialog), CMD_CANCEL);
    EXPECT_EQ(dialog->owner, nullptr) << "left for its runner, not destroyed";
    EXPECT_FALSE(dialog->has_state(STATE_MODAL));
    EXPECT_EQ(dialog->title(80), "Question");
    EXPECT_EQ(row_text(20, 5, 6), "......");
    dialog->destroy();
}

TEST_F(WindowTest, CloseIconOfAnOrdinaryWindowDestroysIt)
{
    bool gone = false;
    // No pointer to the window is kept, because the click is expected to free it; `gone` is what
    // remains to look at.
    desk->insert(new Tracked(Rect(20, 5, 50, 15), &gone));
    click_at(23, 5);
    run_script();
    EXPECT_TRUE(gone);
    EXPECT_EQ(row_text(20, 5, 6), "......");
}

// ---- keys and broadcasts ---------------------------------------------------

TEST_F(WindowTest, TabGoesToTheSubviewInsertedAfterTheCurrentAndShiftTabBack)
{
    Window* w = new Window(Rect(5, 3, 35, 13), "", 0);
    View* a = new Fill(Rect(1, 1, 5, 2), 'a', 0x1E);
    View* b = new Fill(Rect(1, 2, 5, 3), 'b', 0x1E);
    View* hidden = new Fill(Rect(1, 3, 5, 4), 'h', 0x1E);
    View* c = new Fill(Rect(1, 4, 5, 5), 'c', 0x1E);
    // Tab follows the order of insertion, so this list fixes the cycle: a, b, hidden, c.
    for (View* v : {a, b, hidden, c}) {
        v->options |= OPT_SELECTABLE;
        w->insert(v);
    }
    hidden->hide();
    desk->insert(w);
    // Selecting `a` gives the steps below a known start, whatever the insertions left current.
    a->select();

    // Forward from a the keys reach b, then c past the hidden view, then wrap to a. Backward they
    // wrap to c and again pass the hidden view to reach b.
    const struct {
        bool shift;
        View* expected;
    } steps[] = {
        {false, b}, {false, c}, {false, a}, {true, c}, {true, b},
    };
    int i = 0;
    for (const auto& s : steps) {
        if (s.shift)
            tap_with({pc::SCAN_LEFT_SHIFT}, pc::SCAN_TAB);
        else
            tap_key(pc::SCAN_TAB);
        // No step was queued, so this runs for three idles, during which the key is fetched and
        // handled.
        run_script();
        EXPECT_EQ(w->current, s.expected) << "step " << i++;
    }
    EXPECT_FALSE(key_waiting());
}

TEST_F(WindowTest, SelectWindowNumberBroadcastSelectsTheWindowWithThatNumber)
{
    Window* one = open(Rect(0, 0, 20, 6), "", 1);
    Window* two = open(Rect(20, 0, 40, 6), "", 2);
    Window* unnumbered = open(Rect(40, 0, 60, 6), "", 0);
    Window* locked = open(Rect(60, 0, 80, 6), "", 3);
    // The window keeps its number 3 but can no longer be selected, so only that option can be the
    // reason it does not answer.
    locked->options &= static_cast<uint16_t>(~OPT_SELECTABLE);
    // Opening left a later window in front. Selecting `one` makes sure that window 2 is neither
    // selected nor foremost before the broadcast.
    one->select();

    // The number itself travels in the info pointer, and the result is the view that consumed the
    // broadcast.
    EXPECT_EQ(message(desk, EVT_BROADCAST, CMD_SELECT_WINDOW_NUM, info_from_word(2)), two);
    EXPECT_TRUE(two->has_state(STATE_SELECTED));
    EXPECT_EQ(desk->first(), two) << "selecting brings it to the front";
    EXPECT_EQ(message(desk, EVT_BROADCAST, CMD_SELECT_WINDOW_NUM, info_from_word(3)), nullptr)
        << "a window that cannot be selected does not answer";
    // `unnumbered` holds 0 as its number, so a bare comparison of numbers would select it.
    EXPECT_EQ(message(desk, EVT_BROADCAST, CMD_SELECT_WINDOW_NUM, info_from_word(0)), nullptr)
        << "0 is no number";
    EXPECT_EQ(message(desk, EVT_BROADCAST, CMD_SELECT_WINDOW_NUM, info_from_word(5)), nullptr);
    EXPECT_TRUE(two->has_state(STATE_SELECTED));
    EXPECT_FALSE(unnumbered->has_state(STATE_SELECTED));
}

TEST_F(WindowTest, ResizeCommandMovesWithArrowsAndGrowsWithShiftArrows)
{
    Window* w = open(Rect(10, 5, 40, 15), "Keys");
    // The drag runs inside the message() call below and reads its keys there, so the whole script
    // is queued first. These three keys move the window from (10, 5) to (12, 6).
    script([this] {
        tap_key(pc::SCAN_RIGHT);
        tap_key(pc::SCAN_RIGHT);
        tap_key(pc::SCAN_DOWN);
    });
    script([this, w] {
        EXPECT_EQ(w->origin, (Point{12, 6}));
        pc::ScreenCells s = dump();
        EXPECT_EQ(row_text(s, 12, 6, 6), "┌─[■]─") << "the frame shows the drag";
        // The cell is the frame's corner, yet it has the icon colour of the desk's blue windows: a
        // frame being dragged is drawn in that colour.
        EXPECT_EQ(s.at(12, 6).attr, 0x1A);
        // Shift stays down until the next step, so it is still held when the drag reads the arrow
        // key.
        key_down(pc::SCAN_LEFT_SHIFT);
        tap_key(pc::SCAN_RIGHT);
    });
    script([this] {
        key_up(pc::SCAN_LEFT_SHIFT);
        tap_key(pc::SCAN_ENTER);
    });
    EXPECT_NE(message(w, EVT_COMMAND, CMD_RESIZE, nullptr), nullptr);
    // Two steps right and one down shift both corners, and the Shift+arrow then adds a column on
    // the right: 40 + 2 + 1 = 43, and 15 + 1 = 16 for the bottom.
    EXPECT_EQ(w->bounds(), Rect(12, 6, 43, 16));
    EXPECT_FALSE(w->has_state(STATE_DRAGGING));
    EXPECT_EQ(row_text(12, 6, 6), "╔═[■]═");
}

TEST_F(WindowTest, ResizeCommandIsIgnoredByAWindowThatCannotMoveOrGrow)
{
    Window* w = open(Rect(10, 5, 40, 15));
    w->flags = WINDOW_CLOSE | WINDOW_ZOOM;
    tap_key(pc::SCAN_ENTER);  // would end a drag that should not have started
    EXPECT_EQ(message(w, EVT_COMMAND, CMD_RESIZE, nullptr), nullptr);
    // The Enter is still unread, which shows that no drag loop started and took it.
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(w->bounds(), Rect(10, 5, 40, 15));
}

// ---- shadows on the graphics screen ------------------------------------------

TEST_F(WindowTest, AShadowLooksTheSameHoweverItsCellsReachTheGraphicsScreen)
{
    ASSERT_EQ(screen_mode, MODE_VGA_GRAPHICS);
    Window* back = open(Rect(5, 3, 60, 25), "Back");
    // In screen terms the fill covers (6, 4)-(59, 24), so the cells looked at below have 'x' in
    // 0x1E beneath the shadow.
    back->insert(new Fill(Rect(1, 1, 54, 21), 'x', 0x1E));
    Window* front = open(Rect(10, 6, 40, 16), "Front");
    // Each step paints some cells under the shadow as the views draw and
    // others from the desk's image; the screen must not tell them apart.
    const struct {
        const char* step;
        std::function<void()> act;
        // The band begins at the window's right edge and is at least two columns wide: the first
        // two steps look at its first column, the last at its second (38 + 1 = 39).
        int band_x;  // a cell of the front window's right shadow band
        int band_y;
    } steps[] = {
        {"opened", [] {}, 40, 10},
        {"moved", [front] { front->place(Rect(8, 5, 38, 15)); }, 38, 12},
        {"reselected", [back, front] { back->select(); front->select(); }, 39, 9},
    };
    // The steps build on one another: the third expects the window where the second put it.
    for (const auto& step : steps) {
        step.act();
        // The screen is read before the redraw, which would otherwise paint over the differences
        // being looked for.
        pc::ScreenCells painted = dump();
        EXPECT_EQ(painted.at(step.band_x, step.band_y).attr, 0x08) << step.step;
        EXPECT_EQ(painted.at(step.band_x, step.band_y).ch, 'x') << step.step << ": the back window's own character";
        app->redraw();
        EXPECT_TRUE(painted.cells == dump().cells) << step.step << ": the screen differs from a repaint";
    }
    // The front window now ends at column 38, so this cell, shadowed in the first step, must have
    // the fill's own colour back.
    EXPECT_EQ(dump().at(40, 10).attr, 0x1E) << "where the shadow was before the move";
}

// ---- frame reference and the stored form -----------------------------------

class WindowStreamTest : public WindowTest {
protected:
    // Loading a window makes its subviews from their stored type ids, so the view types have to be
    // registered. The registry is shared, hence the reset before and again in the destructor.
    WindowStreamTest()
    {
        reset_type_registry();
        register_view_types();
    }
    ~WindowStreamTest() override { reset_type_registry(); }

    // A numbered cyan window with one selectable view in front of its frame.
    static std::vector<uint8_t> stored_window()
    {
        Window* w = new Window(Rect(2, 1, 32, 11), "Notes", 3);
        w->flags = WINDOW_MOVE | WINDOW_CLOSE;
        w->window_palette = WINDOW_CYAN;
        // A negative value and one above 255 show that coordinates are stored as signed 16-bit
        // numbers, low byte first: -1 as FF FF and 300 as 2C 01.
        w->zoom_rect = Rect(-1, 2, 300, 4);
        View* inner = new View(Rect(1, 1, 29, 9));
        // Being selectable makes the inner view the current one, and the loaded copy must have it
        // current again.
        inner->options |= OPT_SELECTABLE;
        w->insert(inner);
        MemoryStream s;
        w->store(s);
        w->destroy();
        return s.bytes;
    }

    // The group's part: 22 view bytes, the count, two subviews of a type id
    // and 22 bytes each, and the current index.
    static constexpr size_t GROUP_BYTES = 22 + 2 + 2 * (2 + 22) + 2;
};

TEST_F(WindowStreamTest, StoredFormFollowsTheGroupWithFlagsZoomNumberPaletteFrameAndTitle)
{
    MemoryStream s(stored_window());
    // GROUP_BYTES is 22 + 2 + 48 + 2 = 74, so the tail starts at the first byte the window adds to
    // the group's form.
    const std::vector<uint8_t> tail(s.bytes.begin() + GROUP_BYTES, s.bytes.end());
    const std::vector<uint8_t> expected = {
        0x05,                                           // flags
        0xFF, 0xFF, 0x02, 0x00, 0x2C, 0x01, 0x04, 0x00, // zoom_rect
        0x03, 0x00,                                     // number
        0x01, 0x00,                                     // window_palette
        0x02, 0x00,                                     // the frame is the second subview
        0x05, 'N', 'o', 't', 'e', 's',
    };
    EXPECT_EQ(tail, expected);

    Window* copy = new Window(s);
    ASSERT_EQ(s.status, STREAM_OK);
    // The loader must read exactly what was stored; a byte more or less would shift whatever
    // follows in a stream.
    EXPECT_EQ(s.position, s.bytes.size());
    EXPECT_EQ(copy->flags, WINDOW_MOVE | WINDOW_CLOSE);
    EXPECT_EQ(copy->zoom_rect, Rect(-1, 2, 300, 4));
    EXPECT_EQ(copy->number, 3);
    EXPECT_EQ(copy->window_palette, WINDOW_CYAN);
    ASSERT_NE(copy->frame, nullptr);
    EXPECT_EQ(static_cast<View*>(copy->frame), copy->at(2));
    EXPECT_EQ(copy->current, copy->at(1));
    EXPECT_EQ(copy->title(80), "Notes");

    desk->insert(copy);
    pc::ScreenCells screen = dump();
    EXPECT_EQ(row_text(screen, 2, 1, 30), "╔═[■]══════ Notes ═════════3═╗");
    EXPECT_EQ(screen.at(2, 1).attr, 0x3F) << "in the cyan window's active colour";
}

TEST_F(WindowStreamTest, DamagedFieldsLoadAsSafeValues)
{
    const struct {
        const char* name;
        // In the stored group 1 is the plain inner view, 2 is the frame and 0 stands for no frame,
        // so only 2 may give the copy a frame.
        uint16_t frame_index;
        int title_length;
        bool has_frame;
        size_t kept_title;
    } cases[] = {
        {"index of a plain view", 1, 5, false, 5},
        {"index beyond the subviews", 9, 5, false, 5},
        {"no frame", 0, 0, false, 0},
        {"a title longer than 80", 2, 200, true, 80},
    };
    for (const auto& c : cases) {
        MemoryStream s(stored_window());
        // The 13 bytes kept are flags (1), zoom_rect (8), number (2) and palette (2). The frame
        // index and the title are then written anew for each case.
        s.bytes.resize(GROUP_BYTES + 13);
        s.bytes.push_back(static_cast<uint8_t>(c.frame_index));
        s.bytes.push_back(static_cast<uint8_t>(c.frame_index >> 8));
        s.bytes.push_back(static_cast<uint8_t>(c.title_length));
        s.bytes.insert(s.bytes.end(), static_cast<size_t>(c.title_length), 'x');
        Window* copy = new Window(s);
        // A bad index or an overlong title is not a stream error: the window loads, with the field
        // dropped or cut.
        EXPECT_EQ(s.status, STREAM_OK) << c.name;
        EXPECT_EQ(copy->frame != nullptr, c.has_frame) << c.name;
        // Asking for 255 leaves the 80 kept at loading as the only limit on the length.
        EXPECT_EQ(copy->title(255).size(), c.kept_title) << c.name;
        copy->destroy();
    }
}

TEST_F(WindowStreamTest, FrameDestroyedOrTakenOutLeavesNoReferenceBehind)
{
    for (bool destroyed : {true, false}) {
        Window* w = open(Rect(2, 1, 32, 11), "Bare");
        // The pointer is saved because the window clears its own as soon as the frame leaves, and
        // the removed frame still has to be destroyed.
        WindowFrame* frame = w->frame;
        if (destroyed)
            frame->destroy();
        else
            w->remove(frame);
        EXPECT_EQ(w->frame, nullptr) << destroyed;
        EXPECT_EQ(w->count(), 0);
        if (!destroyed)
            frame->destroy();
        MemoryStream s;
        // With no subviews the group's part shrinks to 26 bytes, so the frame index lies at 39 and
        // 40, and both bytes must be 0.
        w->store(s);
        // 22 view bytes, count 0, current 0, 13 bytes, then the frame index.
        EXPECT_EQ(s.bytes[22 + 2 + 2 + 13], 0);
        EXPECT_EQ(s.bytes[22 + 2 + 2 + 14], 0);
        w->zoom();  // a window without its frame still zooms and redraws
        w->destroy();
    }
}

} // namespace
} // namespace corvane::testing
