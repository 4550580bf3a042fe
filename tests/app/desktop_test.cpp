// The desktop and its backdrop: the pattern, window cycling, and tile and
// cascade over the rectangle the demonstration program passes.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_types.h"
#include "app/backdrop.h"
#include "app/desktop.h"
#include "objects/type_registry.h"
#include "tests/app/app_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/view_types.h"
#include "views/window.h"

namespace corvane::testing {
namespace {

// Exercises a desktop's child order, layout and storage by inserting views and reading back their
// bounds, their front-to-back order, the bytes stored and the cells on the screen. The fixture
// starts an application before each test body, and the expected positions rest on insertion order,
// since a later view stands in front of an earlier one. Layout tests pass a rectangle to `tile` or
// `cascade` and compare bounds, with a counting subclass where failure matters. Cycling tests hand
// a command straight to the desktop's `handle_event`, without running the main loop.
constexpr uint16_t CMD_OTHER = 1000;

// A view without size limits of its own, so the tiles show exactly.
View* tileable_view(Desktop* d, uint16_t extra_state_off = 0)
{
    // The 10 x 5 bounds double as a marker: tests that expect a view to stay put compare against
    // exactly this rectangle.
    auto* v = new View(Rect(0, 0, 10, 5));
    v->options |= OPT_TILEABLE | OPT_SELECTABLE;
    // State bits are dropped before the insertion, so the desktop never holds the view with them
    // set.
    v->state = static_cast<uint16_t>(v->state & ~extra_state_off);
    d->insert(v);
    return v;
}

// Counts the calls of tiling_failed.
class CountingDesktop : public Desktop {
public:
    // Replaces the base reaction with a count, so that a test can tell an arrangement that was
    // refused from one that had nothing to do.
    explicit CountingDesktop(const Rect& r) : Desktop(r) {}
    void tiling_failed() override { ++failures; }
    int failures = 0;
};

class DesktopTest : public AppTest {
protected:
    // With no argument, `start_app` makes a plain TestApp, so `desktop` is ready before a test
    // body runs.
    DesktopTest() { start_app(); }

    // Inserts `n` tileable views; the first inserted is the backmost.
    std::vector<View*> views(int n)
    {
        // The index follows insertion, so v[0] is the backmost view and v[n - 1] the front one;
        // the expected tiles are listed in the same order.
        std::vector<View*> v;
        for (int i = 0; i < n; ++i)
            v.push_back(tileable_view(desktop));
        return v;
    }
};

TEST_F(DesktopTest, BackdropFillsTheDesktopWithTheShadeInTheFirstColour)
{
    ASSERT_NE(desktop->backdrop, nullptr);
    EXPECT_EQ(desktop->last, desktop->backdrop);
    // The pattern is the low byte of each cell checked below; in 0x71B0 the high byte, 0x71, is
    // the attribute.
    EXPECT_EQ(desktop->backdrop->pattern, 0xB0);
    EXPECT_EQ(desktop->grow_mode, GROW_HI_X | GROW_HI_Y);
    EXPECT_EQ(desktop->backdrop->grow_mode, GROW_HI_X | GROW_HI_Y);
    EXPECT_FALSE(desktop->backdrop->options & OPT_SELECTABLE);
    // Colour palette entry 1: blue on light grey.
    for (int y = 1; y < SCREEN_ROWS - 1; ++y)
        for (int x = 0; x < SCREEN_COLUMNS; ++x)
            ASSERT_EQ(cell(x, y), 0x71B0) << "at " << x << ", " << y;
}

TEST_F(DesktopTest, BackdropFollowsTheDesktopsSize)
{
    // The new height is 20 - 1 = 19 lines. The backdrop gets the same 60 x 19 because its right
    // and bottom edges grow with its owner.
    desktop->change_bounds(Rect(0, 1, 60, 20));
    EXPECT_EQ(desktop->backdrop->size, (Point{60, 19}));
}

TEST_F(DesktopTest, BackdropStoresItsPatternAfterTheViewFields)
{
    // The shade differs from the desktop's own 0xB0, so a default value cannot pass for one that
    // was loaded.
    auto* b = new Backdrop(Rect(1, 2, 11, 7), 0xB2);
    MemoryStream s;
    b->store(s);
    // The view fields take bytes 0 to 21 and the pattern is the single byte after them. The
    // assertion also guards the index 22 below.
    ASSERT_EQ(s.bytes.size(), 23u);
    EXPECT_EQ(s.bytes[22], 0xB2);
    s.position = 0;
    auto* loaded = new Backdrop(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->pattern, 0xB2);
    EXPECT_EQ(loaded->bounds(), Rect(1, 2, 11, 7));
    EXPECT_EQ(loaded->grow_mode, GROW_HI_X | GROW_HI_Y);
    b->destroy();
    loaded->destroy();
}

TEST_F(DesktopTest, BackdropAndDesktopAreRegisteredUnderTheirIds)
{
    // The registry is shared by the whole process, so the test starts from an empty one and
    // empties it again at the end.
    reset_type_registry();
    register_view_types();
    register_app_types();
    ASSERT_NE(find_registration(TYPE_ID_BACKDROP), nullptr);
    ASSERT_NE(find_registration(TYPE_ID_DESKTOP), nullptr);
    EXPECT_EQ(*find_registration(TYPE_ID_BACKDROP)->class_link, typeid(Backdrop));
    EXPECT_EQ(*find_registration(TYPE_ID_DESKTOP)->class_link, typeid(Desktop));

    // A desktop is stored as a group; loading it leaves `backdrop` absent.
    // The backdrop taken out goes from the reference at once.
    auto* d = new Desktop(Rect(0, 1, 40, 11));
    // Removal sets `d->backdrop` to null, so this copy is the only pointer left here for
    // destroying the view.
    Backdrop* taken = d->backdrop;
    d->remove(taken);
    ASSERT_EQ(d->backdrop, nullptr);
    taken->destroy();
    MemoryStream s;
    s.put(d);
    // Two bytes of type id, the first of them 31, come before the 26 bytes of a desktop that has
    // no children.
    EXPECT_EQ(s.bytes.size(), 2u + 26);
    EXPECT_EQ(s.bytes[0], 31);
    s.position = 0;
    auto* loaded = s.get_as<Desktop>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->bounds(), Rect(0, 1, 40, 11));
    EXPECT_EQ(loaded->backdrop, nullptr);
    // The group was stored empty, so no child comes back and there is no backmost view.
    EXPECT_EQ(loaded->last, nullptr);
    d->destroy();
    loaded->destroy();
    reset_type_registry();
}

// `tiles` needs at least `windows` entries, because the test indexes it up to that count.
struct TileCase {
    int windows;
    std::vector<Rect> tiles;  // of the views in insertion order: backmost first
};

class TileTest : public DesktopTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(TileTest, TilesFollowTheTable)
{
    const TileCase& c = GetParam();
    std::vector<View*> v = views(c.windows);
    // The rectangle is in the desktop's own coordinates, so its top is 0 although the desktop
    // starts on screen row 1.
    desktop->tile(Rect(0, 0, 80, 23));
    for (int i = 0; i < c.windows; ++i)
        EXPECT_EQ(v[static_cast<size_t>(i)]->bounds(), c.tiles[static_cast<size_t>(i)]) << "view " << i + 1;
}

// Over (0, 0, 80, 23): 1 column of 1 to 3, then 2 columns; the right-hand
// column takes the odd tile. Row dividers of 23 lines: halves at 11,
// thirds at 7 and 15, quarters at 5, 11 and 17.
INSTANTIATE_TEST_SUITE_P(
    OneToSeven, TileTest,
    ::testing::Values(
        TileCase{1, {Rect(0, 0, 80, 23)}},
        TileCase{2, {Rect(0, 0, 80, 11), Rect(0, 11, 80, 23)}},
        TileCase{3, {Rect(0, 0, 80, 7), Rect(0, 7, 80, 15), Rect(0, 15, 80, 23)}},
        TileCase{4, {Rect(0, 0, 40, 11), Rect(0, 11, 40, 23), Rect(40, 0, 80, 11), Rect(40, 11, 80, 23)}},
        TileCase{5,
                 {Rect(0, 0, 40, 11), Rect(0, 11, 40, 23), Rect(40, 0, 80, 7), Rect(40, 7, 80, 15),
                  Rect(40, 15, 80, 23)}},
        TileCase{6,
                 {Rect(0, 0, 40, 7), Rect(0, 7, 40, 15), Rect(0, 15, 40, 23), Rect(40, 0, 80, 7),
                  Rect(40, 7, 80, 15), Rect(40, 15, 80, 23)}},
        TileCase{7,
                 {Rect(0, 0, 40, 7), Rect(0, 7, 40, 15), Rect(0, 15, 40, 23), Rect(40, 0, 80, 5),
                  Rect(40, 5, 80, 11), Rect(40, 11, 80, 17), Rect(40, 17, 80, 23)}}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return std::to_string(info.param.windows) + "Windows"; });

TEST_F(DesktopTest, TileIsOffsetByTheRectanglesCorner)
{
    std::vector<View*> v = views(2);
    desktop->tile(Rect(10, 2, 50, 12));
    EXPECT_EQ(v[0]->bounds(), Rect(10, 2, 50, 7));
    EXPECT_EQ(v[1]->bounds(), Rect(10, 7, 50, 12));
}

TEST_F(DesktopTest, CascadeGivesTheFrontWindowTheLargestOffset)
{
    std::vector<View*> v = views(3);
    // Each view's top left corner moves by its place counted from the back (0, 1, 2), while the
    // bottom right corner is the same for all three.
    desktop->cascade(Rect(0, 0, 80, 23));
    EXPECT_EQ(v[2]->bounds(), Rect(2, 2, 80, 23));
    EXPECT_EQ(v[1]->bounds(), Rect(1, 1, 80, 23));
    EXPECT_EQ(v[0]->bounds(), Rect(0, 0, 80, 23));
}

TEST_F(DesktopTest, HiddenAndUntileableViewsAreNeitherCountedNorMoved)
{
    View* back = tileable_view(desktop);
    View* hidden = tileable_view(desktop, STATE_VISIBLE);
    // Selectable but not tileable: being selectable alone must not bring a view into the
    // arrangement.
    auto* fixed = new View(Rect(3, 3, 13, 8));
    fixed->options |= OPT_SELECTABLE;
    desktop->insert(fixed);
    View* front = tileable_view(desktop);

    // The divider at 11 proves a count of two. Counting one of the other views would give thirds
    // at 7 and 15, and counting both would give two columns.
    desktop->tile(Rect(0, 0, 80, 23));
    EXPECT_EQ(back->bounds(), Rect(0, 0, 80, 11));
    EXPECT_EQ(front->bounds(), Rect(0, 11, 80, 23));
    EXPECT_EQ(hidden->bounds(), Rect(0, 0, 10, 5));
    EXPECT_EQ(fixed->bounds(), Rect(3, 3, 13, 8));

    desktop->cascade(Rect(0, 0, 80, 23));
    EXPECT_EQ(front->bounds(), Rect(1, 1, 80, 23));
    EXPECT_EQ(back->bounds(), Rect(0, 0, 80, 23));
    EXPECT_EQ(hidden->bounds(), Rect(0, 0, 10, 5));
    EXPECT_EQ(fixed->bounds(), Rect(3, 3, 13, 8));
}

TEST_F(DesktopTest, NothingToArrangeIsNoFailure)
{
    // This desktop is inserted nowhere, so the test destroys it itself. It has no tileable child,
    // and that must return quietly instead of calling `tiling_failed`.
    auto* d = new CountingDesktop(Rect(0, 1, 80, 24));
    d->tile(Rect(0, 0, 80, 23));
    d->cascade(Rect(0, 0, 80, 23));
    EXPECT_EQ(d->failures, 0);
    d->destroy();
}

TEST_F(DesktopTest, ArrangingThatCannotFitFailsAndMovesNothing)
{
    auto* d = new CountingDesktop(Rect(0, 1, 80, 24));
    // The application owns this desktop from here on, so the test does not destroy it.
    app->insert(d);
    std::vector<View*> v;
    for (int i = 0; i < 4; ++i)
        v.push_back(tileable_view(d));
    // Two columns do not fit into one, two rows not into one line.
    d->tile(Rect(0, 0, 1, 23));
    // Four views need two columns of two rows. The width is ample here, but one line split in two
    // leaves a tile of no height; the call before it fails the same way on its width.
    d->tile(Rect(0, 0, 80, 1));
    EXPECT_EQ(d->failures, 2);
    for (View* each : v)
        EXPECT_EQ(each->bounds(), Rect(0, 0, 10, 5));

    // A window is at least 16 x 6, and the cascade keeps a column and a
    // line per window in reserve.
    auto* w = new Window(Rect(0, 0, 30, 12), "W", 0);
    w->options |= OPT_TILEABLE;
    d->insert(w);
    // Takes the four plain views out of the count, so the cascade below has the window alone to
    // place.
    for (View* each : v)
        each->options = static_cast<uint16_t>(each->options & ~OPT_TILEABLE);
    // One window needs 16 + 1 columns and 6 + 1 lines, so 16 x 6 is refused and 17 x 7 is just
    // enough. The failure count runs on from the two above.
    d->cascade(Rect(0, 0, 16, 6));
    EXPECT_EQ(d->failures, 3);
    EXPECT_EQ(w->bounds(), Rect(0, 0, 30, 12));
    d->cascade(Rect(0, 0, 17, 7));
    EXPECT_EQ(d->failures, 3);
    EXPECT_EQ(w->bounds(), Rect(0, 0, 17, 7));
}

TEST_F(DesktopTest, TiledWindowsKeepTheirMinimumSize)
{
    std::vector<Window*> w;
    for (int i = 0; i < 7; ++i) {
        w.push_back(new Window(Rect(0, 0, 20, 8), "W", 0));
        w.back()->options |= OPT_TILEABLE;
        desktop->insert(w.back());
    }
    desktop->tile(Rect(0, 0, 80, 23));
    // The right-hand column's tiles are 6 lines high at most 5: the windows
    // take their minimum height from the tile's top.
    EXPECT_EQ(w[3]->bounds(), Rect(40, 0, 80, 6));
    EXPECT_EQ(w[6]->bounds(), Rect(40, 17, 80, 23));
    EXPECT_EQ(w[0]->bounds(), Rect(0, 0, 40, 7));
}

TEST_F(DesktopTest, NextBringsTheBackmostWindowToTheFront)
{
    auto* a = new Window(Rect(0, 0, 30, 10), "A", 1);
    auto* b = new Window(Rect(5, 2, 35, 12), "B", 2);
    auto* c = new Window(Rect(10, 4, 40, 14), "C", 3);
    desktop->insert(a);
    desktop->insert(b);
    desktop->insert(c);
    // Inserting a selectable window makes it current, so the order from the front is now C, B, A,
    // backdrop.
    ASSERT_EQ(desktop->current, c);

    Event e = command_event(CMD_NEXT);
    desktop->handle_event(e);
    // The desktop clears a command it has carried out, so nothing after it acts on the same event.
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(desktop->first(), a);
    EXPECT_EQ(desktop->current, a);
    // `at` counts from 1 at the front. C and B keep their relative order behind A, giving A, C, B.
    EXPECT_EQ(desktop->at(2), c);
    EXPECT_EQ(desktop->at(3), b);
}

TEST_F(DesktopTest, PrevSendsTheFrontWindowJustInFrontOfTheBackdrop)
{
    auto* a = new Window(Rect(0, 0, 30, 10), "A", 1);
    auto* b = new Window(Rect(5, 2, 35, 12), "B", 2);
    desktop->insert(a);
    desktop->insert(b);

    Event e = command_event(CMD_PREV);
    desktop->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(desktop->first(), a);
    EXPECT_EQ(desktop->current, a);
    EXPECT_EQ(desktop->at(2), b);
    // The window sent back must stop short of the last place; behind the backdrop it would be
    // covered.
    EXPECT_EQ(desktop->last, desktop->backdrop);
}

TEST_F(DesktopTest, PrevWithOneWindowChangesNothing)
{
    auto* a = new Window(Rect(0, 0, 30, 10), "A", 1);
    desktop->insert(a);
    // Screen row 1 is the desktop's first line and holds the window's top edge, so a change in
    // what is drawn there would show.
    std::string before = text(0, 1, 80);

    Event e = command_event(CMD_PREV);
    desktop->handle_event(e);
    EXPECT_EQ(desktop->first(), a);
    EXPECT_EQ(desktop->at(2), desktop->backdrop);
    EXPECT_EQ(text(0, 1, 80), before);

    Event other = command_event(CMD_OTHER);
    desktop->handle_event(other);
    // A command the desktop does not know must stay uncleared, so that other handlers can still
    // receive it.
    EXPECT_EQ(other.what, EVT_COMMAND);
}

} // namespace
} // namespace corvane::testing
