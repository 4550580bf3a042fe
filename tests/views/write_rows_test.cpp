// Writes of several rows at once: the rows must reach the screen and every
// cached image exactly as they would written one at a time, whether the
// writer works their climb out once (nothing in front comes near them) or
// climbs row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/views/write_engine_fixture.h"

namespace corvane::testing {
namespace {

// Source cells whose every row and column differs: row r, column c holds
// 'A' + r, attribute 0x10 + c.
std::vector<uint16_t> block(int w, int h)
{
    std::vector<uint16_t> cells(static_cast<size_t>(w * h));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            cells[static_cast<size_t>(r * w + c)] =
                make_cell(static_cast<uint8_t>('A' + r), static_cast<uint8_t>(0x10 + c));
    return cells;
}

// The pointer starts out of the way, and runs are recorded.
class WriteRows : public WriteEngine {
protected:
    WriteRows()
    {
        mouse_to_cell(SCREEN_COLUMNS - 1, SCREEN_ROWS - 1);
        record_runs();
    }
};

TEST_F(WriteRows, RowsClippedByAnOwnersClipRectangleTakeTheirOwnSourceRows)
{
    ViewGroup* g = new ViewGroup(Rect(10, 2, 30, 12));
    g->options = static_cast<uint16_t>(g->options & ~OPT_BUFFERED);
    View* v = new Fill(Rect(2, 1, 12, 9), '.', 0x07);
    g->insert(v);
    app->insert(g);
    clear_screen();
    runs.clear();
    g->clip = Rect(0, 3, 20, 6);  // rows 3-5 of the group: rows 2-4 of v
    std::vector<uint16_t> cells = block(6, 8);
    v->write_cells(-1, -1, 6, 8, cells.data());
    g->clip = g->extent();
    // v's row y takes source row y + 1 and loses its first column.
    EXPECT_EQ(runs, (std::vector<StoredRun>{{12, 5, 5, false}, {12, 6, 5, false}, {12, 7, 5, false}}));
    EXPECT_EQ(cell(12, 5), make_cell('D', 0x11));
    EXPECT_EQ(cell(16, 7), make_cell('F', 0x15));
    EXPECT_EQ(cell(12, 4), 0x0720);
    EXPECT_EQ(cell(12, 8), 0x0720);
    EXPECT_EQ(cell(17, 6), 0x0720);
}

TEST_F(WriteRows, ShadowBandsOfSiblingsBesideTheRowsDarkenOnlyWhereTheyReach)
{
    Fill* back = new Fill(Rect(0, 0, 40, 12), ' ', 0x07);
    Fill* front = new Fill(Rect(4, 2, 10, 5), 'f', 0x3F);
    front->state |= STATE_SHADOW;
    app->insert(back);
    app->insert(front);
    runs.clear();
    std::vector<uint16_t> cells = block(20, 3);
    // Rows 5-7: only row 5 lies in the band under `front` (columns 6-11).
    back->write_cells(0, 5, 20, 3, cells.data());
    EXPECT_EQ(runs, (std::vector<StoredRun>{{0, 5, 6, false}, {6, 5, 6, true}, {12, 5, 8, false},
                                      {0, 6, 20, false}, {0, 7, 20, false}}));
    EXPECT_EQ(cell(5, 5), make_cell('A', 0x15));
    EXPECT_EQ(cell(6, 5), make_cell('A', 0x08));
    EXPECT_EQ(cell(11, 5), make_cell('A', 0x08));
    EXPECT_EQ(cell(12, 5), make_cell('A', 0x1C));
    EXPECT_EQ(cell(6, 6), make_cell('B', 0x16));

    // Left of the rows, only the right band of `side` reaches into them:
    // columns 4-5 from its second row down.
    Fill* side = new Fill(Rect(0, 8, 4, 11), 's', 0x5F);
    side->state |= STATE_SHADOW;
    app->insert(side);
    runs.clear();
    back->write_cells(4, 8, 20, 3, cells.data());
    EXPECT_EQ(runs, (std::vector<StoredRun>{{4, 8, 20, false}, {4, 9, 2, true}, {6, 9, 18, false},
                                          {4, 10, 2, true}, {6, 10, 18, false}}));
    EXPECT_EQ(cell(4, 8), make_cell('A', 0x10));
    EXPECT_EQ(cell(5, 9), make_cell('B', 0x08));
    EXPECT_EQ(cell(6, 10), make_cell('C', 0x12));
}

TEST_F(WriteRows, SiblingWithoutWidthCutsTheRowsAtItsEdge)
{
    Fill* back = new Fill(Rect(0, 0, 40, 12), ' ', 0x07);
    Fill* edge = new Fill(Rect(10, 2, 12, 4), 'e', 0x3F);
    app->insert(back);
    app->insert(edge);
    for (int16_t width : {0, -2}) {
        edge->size.x = width;
        runs.clear();
        std::vector<uint16_t> cells = block(20, 2);
        back->write_cells(9, 2, 20, 2, cells.data());
        EXPECT_EQ(runs, (std::vector<StoredRun>{{9, 2, 1, false}, {10, 2, 19, false}, {9, 3, 1, false},
                                                {10, 3, 19, false}}))
            << "width " << width;
        EXPECT_EQ(cell(10, 3), make_cell('B', 0x11));
    }
}

TEST_F(WriteRows, CachedGroupTakesTheRowsFirstAndHoldsThemWhileLocked)
{
    ViewGroup* g = new ViewGroup(Rect(20, 4, 30, 8));
    View* v = new Fill(Rect(1, 1, 9, 4), '.', 0x07);
    g->insert(v);
    app->insert(g);
    ASSERT_NE(g->cache, nullptr);
    std::vector<uint16_t> cells = block(3, 2);

    g->lock();
    runs.clear();
    v->write_row(2, 0, 3, 2, cells.data());
    EXPECT_TRUE(runs.empty()) << "a locked group keeps the rows to itself";
    EXPECT_EQ(g->cache_cells()[1 * 10 + 3], make_cell('A', 0x10));
    EXPECT_EQ(g->cache_cells()[2 * 10 + 5], make_cell('A', 0x12)) << "write_row repeats its one source row";
    EXPECT_EQ(cell(23, 5), make_cell('.', 0x07));
    g->unlock();
    EXPECT_EQ(cell(23, 5), make_cell('A', 0x10));

    runs.clear();
    v->write_cells(2, 1, 3, 2, cells.data());
    EXPECT_EQ(runs, (std::vector<StoredRun>{{23, 6, 3, false}, {23, 7, 3, false}}));
    EXPECT_EQ(g->cache_cells()[3 * 10 + 4], make_cell('B', 0x11));
    EXPECT_EQ(cell(24, 7), make_cell('B', 0x11));
}

TEST_F(WriteRows, PointerIsHiddenOnlyAroundTheRowItIsOnOrWhenItMovedDuringAStore)
{
    View* v = new Fill(Rect(0, 0, 30, 10), '.', 0x07);
    app->insert(v);
    mouse_to_cell(5, 3);
    std::vector<uint16_t> cells = block(10, 4);
    runs.clear();
    v->write_cells(0, 1, 10, 4, cells.data());
    EXPECT_EQ(runs, (std::vector<StoredRun>{{0, 1, 10, false, 0}, {0, 2, 10, false, 0}, {0, 3, 10, false, -1},
                                      {0, 4, 10, false, 0}}));
    EXPECT_EQ(machine().mouse().show_count(), 0);

    // A mouse report while row 2 is stored: that row is stored again under
    // a hidden pointer, and the next row's store starts afresh.
    mouse_to_cell(29, 9);
    runs.clear();
    during_store = [this] {
        during_store = [this] { mouse_to_cell(28, 9); };
    };
    v->write_cells(0, 1, 10, 3, cells.data());
    EXPECT_EQ(runs, (std::vector<StoredRun>{{0, 1, 10, false, 0}, {0, 2, 10, false, 0}, {0, 2, 10, false, -1},
                                      {0, 3, 10, false, 0}}));
    EXPECT_EQ(machine().mouse().show_count(), 0);
    EXPECT_EQ(cell(9, 2), make_cell('B', 0x19));
}

TEST_F(WriteRows, DirectStoresHideThePointerOnItsRowAndLeaveTheInterruptFlagAsTheyFoundIt)
{
    retrace_sync = false;
    View* v = new Fill(Rect(0, 0, 30, 10), '.', 0x07);
    app->insert(v);
    mouse_to_cell(5, 3);
    std::vector<uint16_t> calls;
    pc::FarPtr driver = pc::get_vector(0x33);
    pc::set_vector(0x33, pc::register_handler("test.int33_watch", [&calls, driver](pc::Regs& r) {
        calls.push_back(r.ax);
        pc::call_far(driver, r);
    }));
    std::vector<uint16_t> cells = block(10, 4);
    for (bool enabled : {true, false}) {
        calls.clear();
        mouse_report_flag = 1;
        if (enabled)
            pc::sti();
        else
            pc::cli();
        v->write_cells(0, 1, 10, 4, cells.data());
        EXPECT_EQ(pc::interrupts_enabled(), enabled);
        EXPECT_EQ(calls, (std::vector<uint16_t>{0x0002, 0x0001})) << "hidden and shown once, around row 3";
        EXPECT_EQ(mouse_report_flag, 0);
        EXPECT_EQ(cell(9, 4), make_cell('D', 0x19));
    }
    pc::sti();
    pc::set_vector(0x33, driver);
}

// Random scenes, each written twice from the same start: once as one write
// of several rows, once row by row. Screen, hook runs and images must agree.
class Scene {
public:
    explicit Scene(uint32_t seed) : seed_(seed) {}

    int pick(int n)
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<int>((seed_ >> 16) % static_cast<uint32_t>(n));
    }

    Rect rect(int max_x, int max_y)
    {
        int x = pick(max_x) - 3;
        int y = pick(max_y) - 2;
        return Rect(x, y, x + 1 + pick(20), y + 1 + pick(8));
    }

private:
    uint32_t seed_;
};

// The text buffer with two rows before and three after it: a stray piece
// that escaped the screen's bounds would land there.
constexpr uint32_t MARGIN_BEGIN = TEXT_BUFFER - 2 * 2 * SCREEN_COLUMNS;
constexpr uint32_t MARGIN_END = TEXT_BUFFER + 2 * SCREEN_COLUMNS * (SCREEN_ROWS + 3);

std::vector<uint16_t> screen_and_margins()
{
    std::vector<uint16_t> cells;
    for (uint32_t a = MARGIN_BEGIN; a < MARGIN_END; a += 2)
        cells.push_back(pc::peek16(a));
    return cells;
}

void clear_screen_and_margins()
{
    for (uint32_t a = MARGIN_BEGIN; a < MARGIN_END; a += 2)
        pc::poke16(a, 0x0120);
}

struct Outcome {
    std::vector<uint16_t> screen;
    std::vector<StoredRun> hook_runs;
    std::vector<uint16_t> image;
};

TEST_F(WriteRows, SeveralRowsAtOnceStoreWhatTheSameRowsDoOneByOne)
{
    int fast_scenes = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        Scene scene(seed);
        // The group may stick out of the screen on any side.
        ViewGroup* g = new ViewGroup(
            Rect(scene.pick(20) - 8, scene.pick(8) - 4, 45 + scene.pick(45), 14 + scene.pick(16)));
        if (scene.pick(3) == 0)
            g->options = static_cast<uint16_t>(g->options & ~OPT_BUFFERED);
        View* v = new Fill(scene.rect(70, 26), 'v', 0x07);
        g->insert(v);
        int inner = scene.pick(4);
        for (int i = 0; i < inner; ++i) {
            Fill* f = new Fill(scene.rect(70, 26), 'i', 0x2F);
            if (scene.pick(2))
                f->state |= STATE_SHADOW;
            g->insert(f);
            if (scene.pick(4) == 0)
                f->hide();
            // Now and then no width at all, or less: such a view covers
            // nothing, but its edge still cuts a row in two.
            if (scene.pick(6) == 0)
                f->size.x = static_cast<int16_t>(-scene.pick(3));
        }
        app->insert(g);
        int outer = scene.pick(3);
        for (int i = 0; i < outer; ++i) {
            Fill* f = new Fill(scene.rect(70, 22), 'o', 0x4F);
            if (scene.pick(2))
                f->state |= STATE_SHADOW;
            app->insert(f);
        }
        bool locked = g->cache && scene.pick(5) == 0;
        // Now and then a clip rectangle that reaches past the group's image,
        // which the image must survive.
        if (scene.pick(4) == 0)
            g->clip = Rect(scene.pick(10) - 5, scene.pick(6) - 4, 20 + scene.pick(60), 6 + scene.pick(20));
        mouse_to_cell(scene.pick(SCREEN_COLUMNS), scene.pick(SCREEN_ROWS));
        // The application's clip reaching past the screen now and then too.
        if (scene.pick(3) == 0)
            app->clip = Rect(-2, -2, SCREEN_COLUMNS + 3, SCREEN_ROWS + 3);
        int x = scene.pick(12) - 4;
        int y = scene.pick(10) - 3;
        int w = 1 + scene.pick(30);
        int h = 2 + scene.pick(10);
        std::vector<uint16_t> cells = block(w, h);
        bool repeat_row = scene.pick(2) == 0;

        auto write = [&](bool at_once) {
            clear_screen_and_margins();
            if (g->cache)
                std::fill_n(g->cache_cells(), g->size.x * g->size.y, uint16_t{0x0230});
            runs.clear();
            if (locked)
                g->lock();
            if (at_once) {
                if (repeat_row)
                    v->write_row(x, y, w, h, cells.data());
                else
                    v->write_cells(x, y, w, h, cells.data());
            } else {
                for (int r = 0; r < h; ++r)
                    v->write_cells(x, y + r, w, 1, cells.data() + (repeat_row ? 0 : r * w));
            }
            Outcome o{screen_and_margins(), runs, {}};
            if (g->cache)
                o.image.assign(g->cache_cells(), g->cache_cells() + g->size.x * g->size.y);
            if (locked) {
                // Unlocking redraws from the image; keep it out of the comparison.
                g->lock_count = 0;
            }
            return o;
        };
        Outcome at_once = write(true);
        Outcome one_by_one = write(false);
        EXPECT_EQ(at_once.screen, one_by_one.screen) << "seed " << seed;
        EXPECT_EQ(at_once.hook_runs, one_by_one.hook_runs) << "seed " << seed;
        EXPECT_EQ(at_once.image, one_by_one.image) << "seed " << seed;
        fast_scenes += (outer == 0 && inner == 0) ? 1 : 0;
        g->clip = g->extent();
        app->clip = app->extent();
        g->destroy();
        while (app->first())
            app->first()->destroy();
    }
    EXPECT_GT(fast_scenes, 20) << "enough scenes where nothing lies in front";
}

} // namespace
} // namespace corvane::testing
