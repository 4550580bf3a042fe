// The puzzle in the demo: its window and board as the system menu's command
// opens them, tiles moved by the keys and by the mouse, the counter that
// stops at 1000, the scramble, the colours of a board before and after it is
// solved, and the stored form with what a damaged one is turned into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "core/runtime.h"
#include "demo/demo_commands.h"
#include "demo/puzzle_view.h"
#include "demo/puzzle_window.h"
#include "objects/stream.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/memory_stream.h"

namespace codemo {
namespace {

using namespace corvane;
using corvane::testing::MemoryStream;

// Blue window entries 6 and 7 of the demo's colour palette.
constexpr uint8_t NORMAL = 0x1E;
constexpr uint8_t HIGHLIGHT = 0x71;

// Where the view's cells are on the screen: the window's interior starts
// at desktop cell (2, 2), screen row 3.
constexpr int VIEW_COLUMN = 2;
constexpr int VIEW_ROW = 3;

constexpr char HOME[] = "ABCDEFGHIJKLMNO ";

class PuzzleTest : public demo_test::DemoAppFixture {
protected:
    PuzzleTest()
    {
        command(CMD_PUZZLE);
        window = dynamic_cast<PuzzleWindow*>(desktop->first());
        view = window ? dynamic_cast<PuzzleView*>(window->first()) : nullptr;
    }

    // The 16 field places row by row; the ring is filled with "?".
    void set_field(const char* field, uint16_t moves = 0)
    {
        std::memset(view->board, '?', sizeof(view->board));
        for (int i = 0; i < 16; ++i)
            view->board[1 + i / 4][1 + i % 4] = field[i];
        view->moves = moves;
        view->solved = view->is_solved();
        view->refresh();
    }
    std::string field() const
    {
        std::string f;
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                f += view->board[r][c];
        return f;
    }

    Event key(uint16_t code)
    {
        Event e;
        e.what = EVT_KEY_DOWN;
        e.key.key_code = code;
        view->handle_event(e);
        return e;
    }
    Event click(int x, int y)
    {
        Event e;
        e.what = EVT_MOUSE_DOWN;
        e.mouse.buttons = MOUSE_LEFT_BUTTON;
        e.mouse.where = view->to_global(Point{static_cast<int16_t>(x), static_cast<int16_t>(y)});
        view->handle_event(e);
        return e;
    }

    // The letter of field place (row, column), 1 to 4, on the screen.
    char letter_on_screen(int r, int c)
    {
        return static_cast<char>(screen().char_at(VIEW_COLUMN + 3 * (c - 1) + 1, VIEW_ROW + r - 1));
    }
    uint8_t colour_on_screen(int r, int c) { return screen().attr_at(VIEW_COLUMN + 3 * (c - 1) + 1, VIEW_ROW + r - 1); }
    std::string view_row(int y)
    {
        hosts::ScreenText s = screen();
        std::string text;
        for (int x = 0; x < 18; ++x)
            text += static_cast<char>(s.char_at(VIEW_COLUMN + x, VIEW_ROW + y));
        return text;
    }

    PuzzleWindow* window = nullptr;
    PuzzleView* view = nullptr;
};

// Whether the board is a ring of "?" around A to O and a gap, each once,
// with the gap an even number of steps from its corner, as 500 moves leave it.
::testing::AssertionResult is_scrambled_board(const PuzzleView& v)
{
    std::string seen;
    int gap_distance = -1;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            char ch = v.board[r][c];
            bool field = r >= 1 && r <= 4 && c >= 1 && c <= 4;
            if (!field && ch != '?')
                return ::testing::AssertionFailure() << "ring cell " << r << "," << c << " is '" << ch << "'";
            if (field)
                seen += ch;
            if (field && ch == ' ')
                gap_distance = (4 - r) + (4 - c);
        }
    }
    std::string sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != " ABCDEFGHIJKLMNO")
        return ::testing::AssertionFailure() << "field \"" << seen << "\"";
    if (gap_distance % 2 != 0)
        return ::testing::AssertionFailure() << "the gap is an odd number of steps from home";
    return ::testing::AssertionSuccess();
}

TEST_F(PuzzleTest, TheCommandOpensAScrambledPuzzleInItsWindow)
{
    ASSERT_NE(window, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window->bounds(), Rect(1, 1, 21, 7));
    EXPECT_EQ(window->title(80), "Puzzle");
    EXPECT_EQ(window->number, 0);
    EXPECT_EQ(window->flags, WINDOW_MOVE | WINDOW_CLOSE);
    EXPECT_EQ(window->grow_mode, 0);
    EXPECT_EQ(window->window_palette, WINDOW_BLUE);
    EXPECT_EQ(window->help_ctx, HELP_PUZZLE);
    EXPECT_TRUE(window->has_state(STATE_SELECTED));
    EXPECT_EQ(view->bounds(), Rect(1, 1, 19, 5));
    EXPECT_TRUE(view->options & OPT_SELECTABLE);
    EXPECT_EQ(view->moves, 0);
    EXPECT_FALSE(view->solved);
    EXPECT_TRUE(is_scrambled_board(*view));
    EXPECT_NE(field(), HOME);
    EXPECT_EQ(view_row(1).substr(12), " Move ");
    EXPECT_EQ(view_row(2).substr(12), "    0 ");
}

TEST_F(PuzzleTest, ArrowKeysSlideTheTileBesideTheGapIntoIt)
{
    struct Case {
        const char* before;
        uint16_t key;
        const char* after;
        uint16_t moves;
    };
    const Case cases[] = {
        // The gap in the middle: each arrow moves the tile on the far side.
        {"ABCDE GHIJFKLMNO", KEY_UP, "ABCDEJGHI FKLMNO", 1},
        {"ABCDE GHIJFKLMNO", KEY_DOWN, "A CDEBGHIJFKLMNO", 1},
        {"ABCDE GHIJFKLMNO", KEY_RIGHT, "ABCD EGHIJFKLMNO", 1},
        {"ABCDE GHIJFKLMNO", KEY_LEFT, "ABCDEG HIJFKLMNO", 1},
        // At the edges nothing moves and nothing is counted.
        {"ABCDEFGHIJKLMON ", KEY_UP, "ABCDEFGHIJKLMON ", 0},
        {"ABCDEFGHIJKLMON ", KEY_LEFT, "ABCDEFGHIJKLMON ", 0},
        {" ABCDEFGHIJKLMNO", KEY_DOWN, " ABCDEFGHIJKLMNO", 0},
        {" ABCDEFGHIJKLMNO", KEY_RIGHT, " ABCDEFGHIJKLMNO", 0},
        // Any other key moves nothing, and is taken all the same.
        {"ABCDE GHIJFKLMNO", KEY_HOME, "ABCDE GHIJFKLMNO", 0},
        {"ABCDE GHIJFKLMNO", 'a', "ABCDE GHIJFKLMNO", 0},
    };
    for (const Case& c : cases) {
        set_field(c.before);
        Event e = key(c.key);
        EXPECT_EQ(e.what, EVT_NOTHING) << c.before << " key " << c.key;
        EXPECT_EQ(field(), c.after) << c.before << " key " << c.key;
        EXPECT_EQ(view->moves, c.moves) << c.before << " key " << c.key;
        EXPECT_EQ(view_row(2).substr(12), c.moves ? "    1 " : "    0 ");
    }
}

TEST_F(PuzzleTest, AClickMovesOnlyATileBesideTheGap)
{
    struct Case {
        int x, y;   // the view's cell
        const char* after;
    };
    // The gap at row 2, column 2 (cells 3-5 of view row 1).
    const char* before = "ABCDE GHIJFKLMNO";
    const Case cases[] = {
        {0, 1, "ABCD EGHIJFKLMNO"},   // E, left of the gap, on its first cell
        {8, 1, "ABCDEG HIJFKLMNO"},   // G, right of it, on its last cell
        {4, 0, "A CDEBGHIJFKLMNO"},   // B, above
        {5, 2, "ABCDEJGHI FKLMNO"},   // J, below
        {1, 0, before},               // A, beside no gap
        {10, 3, before},              // O, far away
        {4, 1, before},               // the gap itself
        {12, 1, before},              // the word "Move"
        {16, 2, before},              // the counter
        {17, 3, before},
    };
    for (const Case& c : cases) {
        set_field(before);
        Event e = click(c.x, c.y);
        EXPECT_EQ(field(), c.after) << "click at " << c.x << "," << c.y;
        EXPECT_EQ(view->moves, std::string(c.after) == before ? 0 : 1) << "click at " << c.x << "," << c.y;
        EXPECT_EQ(e.what, EVT_NOTHING) << "a click in the view is the puzzle's";
    }
}

TEST_F(PuzzleTest, SolvingShowsEveryTilePlainAndTheNextKeyScramblesAgain)
{
    set_field("ABCDEFGHIJKLMN O", 41);
    EXPECT_FALSE(view->solved);
    // A checkerboard over the home places, whatever place each letter is in
    // now: N, the normal colour; H, the highlight.
    const std::string by_letter = "NHNHHNHNNHNHHNH";
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            char letter = letter_on_screen(r, c);
            if (letter == ' ')
                continue;   // a blank reads back in its background alone
            uint8_t expected = by_letter[size_t(letter - 'A')] == 'H' ? HIGHLIGHT : NORMAL;
            EXPECT_EQ(colour_on_screen(r, c), expected) << letter;
        }
    }
    EXPECT_EQ(colour_on_screen(4, 4), HIGHLIGHT) << "O, off its home place";

    key(KEY_LEFT);
    EXPECT_TRUE(view->solved);
    EXPECT_EQ(view->moves, 42);
    EXPECT_EQ(view_row(2).substr(12), "   42 ");
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(letter_on_screen(r, c), HOME[(r - 1) * 4 + c - 1]);
            if (r < 4 || c < 4) {
                EXPECT_EQ(colour_on_screen(r, c), NORMAL) << "row " << r << " column " << c;
            }
        }
    }

    // A key that would move a tile scrambles instead, and is taken.
    Event e = key(KEY_RIGHT);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_FALSE(view->solved);
    EXPECT_EQ(view->moves, 0);
    EXPECT_TRUE(is_scrambled_board(*view));
    EXPECT_NE(field(), HOME);

    // So does a click, anywhere in the view.
    set_field(HOME, 7);
    EXPECT_TRUE(view->solved);
    click(17, 0);
    EXPECT_FALSE(view->solved);
    EXPECT_EQ(view->moves, 0);
    EXPECT_NE(field(), HOME);
}

TEST_F(PuzzleTest, TheCounterStopsAtOneThousandAndShowsIt)
{
    set_field("ABCDE GHIJFKLMNO", 998);
    key(KEY_LEFT);
    EXPECT_EQ(view->moves, 999);
    EXPECT_EQ(view_row(2).substr(12), "  999 ");
    key(KEY_RIGHT);
    EXPECT_EQ(view->moves, 1000);
    EXPECT_EQ(view_row(2).substr(12), " 1000 ");
    // The tiles still move; the count stays.
    key(KEY_LEFT);
    EXPECT_EQ(field(), "ABCDEG HIJFKLMNO");
    EXPECT_EQ(view->moves, 1000);
    EXPECT_EQ(view_row(2).substr(12), " 1000 ");
}

TEST_F(PuzzleTest, TheScrambleFollowsTheSeedAndLeavesAReachableBoard)
{
    std::vector<std::string> boards;
    for (uint32_t seed : {0u, 1u, 0x0C1E2A00u, 0xFFFFFFFFu}) {
        set_field(HOME, 12);
        rand_seed = seed;
        view->scramble();
        EXPECT_EQ(view->moves, 0);
        EXPECT_FALSE(view->solved);
        EXPECT_TRUE(is_scrambled_board(*view)) << "seed " << seed;
        boards.push_back(field());

        set_field(HOME);
        rand_seed = seed;
        view->scramble();
        EXPECT_EQ(field(), boards.back()) << "the same seed, the same board";
    }
    EXPECT_NE(boards[0], boards[1]);
    EXPECT_NE(boards[2], boards[3]);
}

// ---- the stored form -----------------------------------------------------------

constexpr size_t VIEW_BYTES = 22;

std::vector<uint8_t> stored_view(const PuzzleView& v)
{
    MemoryStream s;
    v.store(s);
    return s.bytes;
}

TEST_F(PuzzleTest, TheStoredFormIsTheViewThenBoardCountAndSolvedFlag)
{
    set_field("ABCDE GHIJFKLMNO", 0x0123);
    std::vector<uint8_t> bytes = stored_view(*view);
    ASSERT_EQ(bytes.size(), VIEW_BYTES + 39);
    const std::string board(bytes.begin() + VIEW_BYTES, bytes.begin() + VIEW_BYTES + 36);
    EXPECT_EQ(board, "???????ABCD??E GH??IJFK??LMNO???????");
    EXPECT_EQ(bytes[VIEW_BYTES + 36], 0x23);
    EXPECT_EQ(bytes[VIEW_BYTES + 37], 0x01);
    EXPECT_EQ(bytes[VIEW_BYTES + 38], 0);

    MemoryStream s(bytes);
    auto* copy = new PuzzleView(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(s.position, bytes.size());
    EXPECT_EQ(std::memcmp(copy->board, view->board, 36), 0);
    EXPECT_EQ(copy->moves, 0x0123);
    EXPECT_FALSE(copy->solved);
    EXPECT_EQ(copy->bounds(), view->bounds());
    copy->destroy();

    set_field(HOME, 5);
    bytes = stored_view(*view);
    EXPECT_EQ(bytes[VIEW_BYTES + 38], 1);
    MemoryStream solved(bytes);
    copy = new PuzzleView(solved);
    EXPECT_TRUE(copy->solved);
    EXPECT_EQ(copy->moves, 5);
    copy->destroy();
}

TEST_F(PuzzleTest, ADamagedStoredBoardGivesAFreshScramble)
{
    set_field("ABCDE GHIJFKLMNO", 17);
    const std::vector<uint8_t> good = stored_view(*view);
    struct Case {
        const char* name;
        size_t at;      // offset in the 36 board bytes
        uint8_t value;
    };
    const Case cases[] = {
        {"a ring cell that is not ?", 0, 'A'},
        {"a ring cell that is a blank", 11, ' '},
        {"a letter twice", 7, 'B'},
        {"a letter past O", 7, 'P'},
        {"a small letter", 7, 'a'},
        {"two gaps", 7, ' '},
        {"a zero byte", 20, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[VIEW_BYTES + c.at] = c.value;
        MemoryStream s(bytes);
        auto* copy = new PuzzleView(s);
        EXPECT_EQ(s.status, STREAM_OK) << c.name;
        EXPECT_TRUE(is_scrambled_board(*copy)) << c.name;
        EXPECT_EQ(copy->moves, 0) << c.name;
        EXPECT_FALSE(copy->solved) << c.name;
        copy->destroy();
    }

    // Two tiles swapped: every piece is there, but no sequence of moves
    // could ever solve it.
    std::vector<uint8_t> swapped = good;
    std::swap(swapped[VIEW_BYTES + 7], swapped[VIEW_BYTES + 8]);
    MemoryStream s(swapped);
    auto* copy = new PuzzleView(s);
    EXPECT_TRUE(is_scrambled_board(*copy));
    EXPECT_NE(std::memcmp(copy->board, swapped.data() + VIEW_BYTES, 36), 0);
    EXPECT_EQ(copy->moves, 0);
    copy->destroy();

    // A count past 1000 comes back as 1000.
    std::vector<uint8_t> counted = good;
    counted[VIEW_BYTES + 36] = 0xFF;
    counted[VIEW_BYTES + 37] = 0xFF;
    MemoryStream c(counted);
    copy = new PuzzleView(c);
    EXPECT_EQ(copy->moves, 1000);
    EXPECT_EQ(std::memcmp(copy->board, view->board, 36), 0);
    copy->destroy();

    // A stream that ends inside the board reads as zeros, and the puzzle
    // still has a board to show.
    std::vector<uint8_t> cut(good.begin(), good.begin() + VIEW_BYTES + 20);
    MemoryStream short_stream(cut);
    copy = new PuzzleView(short_stream);
    EXPECT_EQ(short_stream.status, STREAM_READ_ERROR);
    EXPECT_TRUE(is_scrambled_board(*copy));
    copy->destroy();
}

TEST_F(PuzzleTest, TheWindowComesBackFromItsStoredFormWithThePuzzleInIt)
{
    set_field("ABCDE GHIJFKLMNO", 3);
    MemoryStream s;
    window->store(s);
    ASSERT_EQ(s.status, STREAM_OK);
    s.position = 0;
    auto* copy = new PuzzleWindow(s);
    ASSERT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(s.position, s.bytes.size());
    EXPECT_EQ(copy->flags, WINDOW_MOVE | WINDOW_CLOSE);
    EXPECT_EQ(copy->title(80), "Puzzle");
    auto* restored = dynamic_cast<PuzzleView*>(copy->current);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(std::memcmp(restored->board, view->board, 36), 0);
    EXPECT_EQ(restored->moves, 3);
    copy->destroy();
}

} // namespace
} // namespace codemo
