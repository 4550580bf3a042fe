// The write engine, checked cell by cell in the text buffer at 0xB8000:
// clipping, occlusion by siblings, shadows, cached and locked groups, the
// mouse pointer rules and the screen hook, and the exposure test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/screen.h"
#include "platform/mouse_driver.h"
#include "tests/views/write_engine_fixture.h"

namespace corvane::testing {
namespace {

// The view is six columns by three rows, so rows 0 to 2 and columns 0 to 5 are valid. The writes
// probe just outside each limit, and the whole screen is compared so that a stray cell anywhere
// would show.
TEST_F(WriteEngine, RowsOutsideTheViewWriteNothing)
{
    View* v = new Fill(Rect(10, 5, 16, 8), '.', 0x07);
    app->insert(v);
    std::vector<uint16_t> before = snapshot();
    DrawBuffer b = letters("ABCDEFGH", 0x1F);
    v->write_cells(0, -1, 6, 1, b);
    v->write_cells(0, 3, 6, 1, b);
    // The position is inside the view here; the row count of zero alone must make this a no-op.
    v->write_row(0, 0, 6, 0, b);
    // Column 6 equals the view's width, the first column past its right edge, since 16 - 10 = 6.
    v->write_cells(6, 0, 4, 1, b);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(WriteEngine, ClippingOnTheLeftMovesTheSourceAlong)
{
    View* v = new Fill(Rect(10, 5, 16, 8), '.', 0x07);
    app->insert(v);
    DrawBuffer b = letters("ABCDEFGH", 0x1F);
    // The write spans view columns -3 to 4. A, B and C fall off the left edge, so D lands in view
    // column 0, screen column 10, and H in screen column 14. Column 15 keeps its dot, and the
    // blanks at 9 and 16 show that neither neighbour was touched.
    v->write_cells(-3, 1, 8, 1, b);
    EXPECT_EQ(text(9, 6, 8), " DEFGH. ");
    EXPECT_EQ(attr_at(10, 6), 0x1F);
    v->write_cells(4, 2, 5, 1, b);  // only two columns are left inside
    EXPECT_EQ(text(10, 7, 7), "....AB ");
}

TEST_F(WriteEngine, WriteCellsTakesOneSourceRowPerLineAndWriteRowRepeatsOne)
{
    View* v = new Fill(Rect(0, 0, 3, 2), '.', 0x07);
    app->insert(v);
    DrawBuffer b = letters("abcdef", 0x07);
    // The source is read with a stride equal to the width written: row 0 takes cells 0 to 2 and
    // row 1 takes cells 3 to 5.
    v->write_cells(0, 0, 3, 2, b);
    EXPECT_EQ(text(0, 0, 3), "abc");
    EXPECT_EQ(text(0, 1, 3), "def");
    // The same buffer now gives "abc" to both rows, so row 1 changes from "def"; row 0 would look
    // the same either way.
    v->write_row(0, 0, 3, 2, b);
    EXPECT_EQ(text(0, 1, 3), "abc");
}

// A view inserted later lies in front. The covered columns 5 to 14 still use up their source
// cells, so the text resumes at P, index 15, and not at F.
TEST_F(WriteEngine, FrontSiblingHidesWhatItCovers)
{
    Fill* back = new Fill(Rect(0, 0, 20, 10), 'a', 0x17);
    Fill* front = new Fill(Rect(5, 2, 15, 6), 'b', 0x2F);
    app->insert(back);
    app->insert(front);
    DrawBuffer row = letters("ABCDEFGHIJKLMNOPQRST", 0x4E);
    back->write_cells(0, 3, 20, 1, row);
    EXPECT_EQ(text(0, 3, 20), "ABCDEbbbbbbbbbbPQRST");
    std::vector<uint16_t> before = snapshot();
    back->write_cells(6, 4, 5, 1, row);  // wholly behind the front view
    EXPECT_EQ(snapshot(), before);
}

// The shadow is two columns wide on the right and one row deep below. For the front view at
// columns 5-14 and rows 2-5, the right band is columns 15-16 from row 3 and the bottom band is row
// 6 from column 7 to 16. A shaded cell keeps its character and takes attribute 0x08.
TEST_F(WriteEngine, ShadowBandsDarkenButTheFirstRowOfTheRightBandStaysLit)
{
    Fill* back = new Fill(Rect(0, 0, 30, 12), 'a', 0x1E);
    Fill* front = new Fill(Rect(5, 2, 15, 6), 'b', 0x2F);
    front->state |= STATE_SHADOW;
    app->insert(back);
    app->insert(front);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 30; ++x) {
            SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y);
            bool inside = x >= 5 && x < 15 && y >= 2 && y < 6;
            bool right_band = x >= 15 && x < 17 && y >= 3 && y < 6;
            bool bottom_band = y == 6 && x >= 7 && x < 17;
            uint16_t expected = inside ? make_cell('b', 0x2F)
                                       : make_cell('a', (right_band || bottom_band) ? 0x08 : 0x1E);
            ASSERT_EQ(cell(x, y), expected);
        }
    }
}

// Counting stores per column catches what the final screen can't: a writer that stored the lit
// cells first and darkened them in a second pass would leave the same picture but count two.
TEST_F(WriteEngine, OverlappingShadowsDarkenEachCellOnceInOneStore)
{
    Fill* back = new Fill(Rect(0, 0, 40, 12), 'a', 0x1E);
    Fill* one = new Fill(Rect(2, 2, 10, 4), 'x', 0x2F);
    Fill* two = new Fill(Rect(4, 5, 11, 8), 'y', 0x3F);
    one->state |= STATE_SHADOW;
    two->state |= STATE_SHADOW;
    app->insert(back);
    app->insert(one);
    app->insert(two);
    record_runs();
    // Row 4 lies under the bottom band of `one` (columns 4-11); `two`
    // starts on row 5, so nothing of it touches row 4.
    back->write_row(0, 4, 40, 1, letters("0123456789abcdefghijklmnopqrstuvwxyzABCD", 0x1E));
    // Row 6 crosses `two` (columns 4-10) and its right band (11-12);
    // `one`'s shadow ends above.
    back->write_row(0, 6, 40, 1, letters("0123456789abcdefghijklmnopqrstuvwxyzABCD", 0x1E));
    // Runs from row 4 are walked too but add zero, so the counts describe row 6 alone.
    std::vector<int> covered(80, 0);
    for (const StoredRun& r : runs)
        for (int i = 0; i < r.count; ++i)
            covered[static_cast<size_t>(r.column + i)] += r.row == 6 ? 1 : 0;
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(covered[static_cast<size_t>(x)], (x >= 4 && x < 11) ? 0 : 1) << "column " << x;
    EXPECT_EQ(attr_at(11, 6), 0x08);
    EXPECT_EQ(attr_at(12, 6), 0x08);
    EXPECT_EQ(attr_at(13, 6), 0x1E);
    EXPECT_EQ(attr_at(3, 4), 0x1E);
    EXPECT_EQ(attr_at(4, 4), 0x08);
    EXPECT_EQ(attr_at(11, 4), 0x08);
    EXPECT_EQ(attr_at(12, 4), 0x1E);

    // Moved up beside `one`, `two`'s right band (columns 10-11 on rows
    // 4-5) overlaps `one`'s bottom band (columns 4-11 on row 4).
    runs.clear();
    // The tally below doesn't filter by row, so its counts of one also require that set_bounds
    // itself sends no runs to the hook.
    two->set_bounds(Rect(6, 3, 10, 6));
    back->write_row(0, 4, 40, 1, letters("0123456789abcdefghijklmnopqrstuvwxyzABCD", 0x1E));
    std::vector<int> stored(40, 0);
    for (const StoredRun& r : runs)
        for (int i = 0; i < r.count; ++i)
            stored[static_cast<size_t>(r.column + i)] += 1;
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(stored[static_cast<size_t>(x)], (x >= 6 && x < 10) ? 0 : 1) << "column " << x;
    // The source holds 40 distinct characters and starts at column 0, so each character names its
    // own column: '5' is column 5, 'a' is column 10. Column 3 is just left of the bottom band and
    // column 12 just right of both bands.
    EXPECT_EQ(cell(3, 4), make_cell('3', 0x1E));
    EXPECT_EQ(cell(5, 4), make_cell('5', 0x08));
    EXPECT_EQ(cell(10, 4), make_cell('a', 0x08)) << "under both shadows, darkened once";
    EXPECT_EQ(cell(11, 4), make_cell('b', 0x08));
    EXPECT_EQ(cell(12, 4), make_cell('c', 0x1E));
}

TEST_F(WriteEngine, WriteTextMapsItsColourAndIndexZeroGivesTheErrorAttribute)
{
    View* v = new Fill(Rect(0, 0, 20, 1), ' ', 0x07);
    app->insert(v);
    v->write_text(2, 0, "Hello", 0);
    EXPECT_EQ(text(2, 0, 5), "Hello");
    for (int x = 2; x < 7; ++x)
        EXPECT_EQ(attr_at(x, 0), 0xCF);
    // An empty string stores nothing, not even a blank, so the earlier text must survive.
    v->write_text(2, 0, "", 1);
    EXPECT_EQ(text(2, 0, 5), "Hello");
    v->write_text(10, 0, "ab", 0x1B);  // no palette anywhere: the index is the attribute
    EXPECT_EQ(cell(10, 0), make_cell('a', 0x1B));
}

TEST_F(WriteEngine, LockedCachedGroupHoldsItsImageUntilTheLastUnlock)
{
    ViewGroup* g = new ViewGroup(Rect(10, 3, 30, 9));
    Fill* inner = new Fill(Rect(0, 0, 20, 6), '.', 0x07);
    g->insert(inner);
    app->insert(g);
    ASSERT_NE(g->cache, nullptr) << "an exposed buffered group keeps an image";
    EXPECT_EQ(text(10, 3, 3), "...");

    // Locks nest: two are taken here, so the first unlock must leave the screen alone and only the
    // second brings the cached cells out.
    g->lock();
    g->lock();
    std::vector<uint16_t> before = snapshot();
    inner->write_cells(0, 0, 3, 1, letters("XYZ", 0x4F));
    EXPECT_EQ(snapshot(), before) << "the screen waits";
    // The cache is indexed by group coordinates, row times width plus column, so index 0 is the
    // group's top left cell, shown at screen position 10,3.
    EXPECT_EQ(g->cache_cells()[0], make_cell('X', 0x4F)) << "the cache has the cells";
    EXPECT_EQ(g->cache_cells()[2], make_cell('Z', 0x4F));
    g->unlock();
    EXPECT_EQ(snapshot(), before);
    g->unlock();
    EXPECT_EQ(text(10, 3, 4), "XYZ.");
    EXPECT_EQ(attr_at(10, 3), 0x4F);
}

TEST_F(WriteEngine, GroupTooLargeForA16BitImageDrawsWithoutACache)
{
    // At two bytes a cell, 200 x 200 comes to 80000 bytes, more than a 16-bit size can express
    // (65535).
    ViewGroup* g = new ViewGroup(Rect(0, 0, 200, 200));  // 80000 bytes of cells
    g->insert(new Fill(Rect(0, 0, 200, 200), 'g', 0x07));
    app->insert(g);
    EXPECT_EQ(g->cache, nullptr);
    EXPECT_EQ(cell(79, 24), make_cell('g', 0x07));
}

TEST_F(WriteEngine, PlainViewWiderThanTheDrawBufferFillsOnlyWhatTheBufferHolds)
{
    // A cached group wider than the buffer stores the whole row before any
    // screen clipping, so a wider row would read past the plain view's buffer.
    ViewGroup* g = new ViewGroup(Rect(0, 0, MAX_VIEW_WIDTH + 8, 2));
    View* wide = new View(Rect(0, 0, MAX_VIEW_WIDTH + 8, 2));
    g->insert(wide);
    app->insert(g);
    ASSERT_NE(g->cache, nullptr);
    // The group is eight columns wider than the buffer, so index MAX_VIEW_WIDTH is still in row 0
    // of the image and not the start of row 1.
    const uint16_t* image = g->cache_cells();
    EXPECT_EQ(cell_char(image[MAX_VIEW_WIDTH - 1]), ' ');
    EXPECT_EQ(image[MAX_VIEW_WIDTH], 0) << "past the buffer nothing was written";
}

TEST_F(WriteEngine, GroupWithoutCacheDrawsStraightThroughAndDoesNotLock)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 10, 2));
    // The option has to be cleared before the group is inserted into the application, because an
    // exposed buffered group already has its cache when that insert returns.
    g->options = static_cast<uint16_t>(g->options & ~OPT_BUFFERED);
    Fill* inner = new Fill(Rect(0, 0, 10, 2), '.', 0x07);
    g->insert(inner);
    app->insert(g);
    EXPECT_EQ(g->cache, nullptr);
    // The draw count is taken after insertion has drawn the view, so a later difference can come
    // only from the lock and unlock pair.
    int draws = inner->draws;
    g->lock();
    EXPECT_EQ(g->lock_count, 0);
    g->unlock();
    EXPECT_EQ(inner->draws, draws) << "unlocking without a lock redraws nothing";
    inner->write_cells(0, 1, 2, 1, letters("hi", 0x07));
    EXPECT_EQ(text(0, 1, 3), "hi.");
}

TEST_F(WriteEngine, PointerInTheRowIsHiddenAroundTheStoreOnly)
{
    View* v = new Fill(Rect(0, 0, 40, 10), '.', 0x07);
    app->insert(v);
    mouse_to_cell(12, 4);
    ASSERT_EQ(mouse_where, (Point{12, 4}));
    record_runs();
    // The run covers columns 10 to 14 and the pointer is on column 12 of the same row. A show
    // count of 0 means visible, and each hide lowers it by one.
    v->write_row(10, 4, 5, 1, letters("abcde", 0x07));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pointer_show_count, -1) << "hidden during the store";
    EXPECT_EQ(machine().mouse().show_count(), 0) << "shown again afterwards";

    runs.clear();
    v->write_row(10, 5, 5, 1, letters("abcde", 0x07));
    // This run starts at column 13, one past the pointer, so sharing the row is not enough to hide
    // it.
    v->write_row(13, 4, 5, 1, letters("abcde", 0x07));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].pointer_show_count, 0) << "another row";
    EXPECT_EQ(runs[1].pointer_show_count, 0) << "the pointer is left of the piece";
}

TEST_F(WriteEngine, MouseReportDuringTheStoreMakesItStoreAgainUnderAHiddenPointer)
{
    View* v = new Fill(Rect(0, 0, 40, 10), '.', 0x07);
    app->insert(v);
    mouse_to_cell(30, 9);
    record_runs();
    // The hook clears this callback before calling it, so the pointer moves during the first store
    // only; otherwise the repeated store would be disturbed as well.
    during_store = [this] { mouse_to_cell(31, 9); };
    // The pointer is far from row 2, so the first store leaves it visible. The report arriving
    // meanwhile makes that store suspect, and the run is stored a second time with the pointer
    // hidden.
    v->write_row(0, 2, 5, 1, letters("abcde", 0x07));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].pointer_show_count, 0);
    EXPECT_EQ(runs[1].pointer_show_count, -1);
    EXPECT_EQ(machine().mouse().show_count(), 0);
    EXPECT_EQ(text(0, 2, 5), "abcde");
}

TEST_F(WriteEngine, SnowFlagSendsRunsThroughTheRetraceHook)
{
    Fill* back = new Fill(Rect(0, 0, 20, 5), 'a', 0x1E);
    Fill* front = new Fill(Rect(2, 0, 6, 2), 'b', 0x2F);
    front->state |= STATE_SHADOW;
    app->insert(back);
    app->insert(front);
    // Only the flag is set here, without the recording hook, so the runs go through whatever hook
    // is installed by default and the result is read from the screen.
    retrace_sync = true;
    back->write_row(0, 1, 20, 1, letters("ABCDEFGHIJKLMNOPQRST", 0x1E));
    EXPECT_EQ(text(0, 1, 20), "ABbbbbGHIJKLMNOPQRST");
    // The front view ends at column 6 and row 1 is its second row, so the right band shades
    // columns 6 and 7; column 8 is the first lit one.
    EXPECT_EQ(cell(6, 1), make_cell('G', 0x08));
    EXPECT_EQ(cell(8, 1), make_cell('I', 0x1E));
}

TEST_F(WriteEngine, ExposureFollowsVisibilityAndCoverButNotShadows)
{
    ViewGroup* window = new ViewGroup(Rect(0, 0, 20, 10));
    View* inside = new Fill(Rect(1, 1, 5, 3), 'i', 0x07);
    window->insert(inside);
    app->insert(window);
    EXPECT_TRUE(inside->is_exposed());
    window->hide();
    EXPECT_FALSE(inside->is_exposed()) << "inside a hidden window";
    window->show();
    EXPECT_TRUE(inside->is_exposed());

    // The two views in front meet at column 45, so neither hides columns 40 to 49 alone. Testing
    // each sibling separately would wrongly call this view exposed.
    View* covered = new Fill(Rect(40, 10, 50, 12), 'c', 0x07);
    app->insert(covered);
    Fill* left = new Fill(Rect(38, 9, 45, 13), 'l', 0x07);
    Fill* right = new Fill(Rect(45, 10, 52, 12), 'r', 0x07);
    app->insert(left);
    app->insert(right);
    EXPECT_FALSE(covered->is_exposed()) << "covered by two siblings together";
    right->hide();
    EXPECT_TRUE(covered->is_exposed());

    View* shaded = new Fill(Rect(60, 1, 62, 2), 's', 0x07);
    app->insert(shaded);
    // The caster's bottom band is row 1, columns 52 to 61, which shades both cells of the view at
    // columns 60 and 61.
    Fill* caster = new Fill(Rect(50, 0, 60, 1), 'k', 0x07);
    caster->state |= STATE_SHADOW;
    app->insert(caster);
    EXPECT_EQ(attr_at(60, 1), 0x08) << "the shadow falls on it";
    EXPECT_TRUE(shaded->is_exposed()) << "a shadow hides nothing";

    View* empty = new Fill(Rect(70, 20, 70, 22), 'e', 0x07);
    app->insert(empty);
    EXPECT_FALSE(empty->is_exposed()) << "no width";
}

TEST_F(WriteEngine, DrawingIntoACachedGroupIsWorthwhileEvenWhenTheGroupIsCovered)
{
    ViewGroup* g = new ViewGroup(Rect(0, 0, 10, 5));
    View* inner = new Fill(Rect(0, 0, 10, 5), 'g', 0x07);
    g->insert(inner);
    app->insert(g);
    ASSERT_NE(g->cache, nullptr);
    // This view has the group's exact bounds, so no cell of the group reaches the screen. The
    // inner view still counts as exposed because its cells go into the group's cache.
    app->insert(new Fill(Rect(0, 0, 10, 5), 'f', 0x07));
    EXPECT_FALSE(g->is_exposed());
    EXPECT_TRUE(inner->is_exposed());
}

TEST_F(WriteEngine, HidingRedrawsWhatTheViewAndItsShadowCovered)
{
    Fill* back = new Fill(Rect(0, 0, 30, 10), 'a', 0x1E);
    Fill* front = new Fill(Rect(5, 2, 10, 4), 'b', 0x2F);
    front->state |= STATE_SHADOW;
    app->insert(back);
    app->insert(front);
    // Column 11 of row 4 is the far corner of the shadow and lies outside the view's own bounds,
    // so a hide that redrew only those bounds would leave it dark.
    EXPECT_EQ(attr_at(11, 4), 0x08);
    front->hide();
    EXPECT_EQ(cell(5, 2), make_cell('a', 0x1E));
    EXPECT_EQ(cell(11, 4), make_cell('a', 0x1E));
    front->show();
    EXPECT_EQ(cell(5, 2), make_cell('b', 0x2F));
    EXPECT_EQ(attr_at(11, 4), 0x08);
}

} // namespace
} // namespace corvane::testing
