#include "demo/puzzle_view.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/fills.h"
#include "core/format_text.h"
#include "core/keys.h"
#include "core/runtime.h"
#include "objects/stream.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr int FIELD_SIZE = 4;
constexpr int BOARD_BYTES = PUZZLE_BOARD_SIZE * PUZZLE_BOARD_SIZE;
constexpr int ROW_CELLS = 18;
constexpr char RING = '?';
constexpr char GAP = ' ';

// Two entries: the window's normal and highlighted text.
constexpr uint8_t PUZZLE_PALETTE[] = {2, 6, 7};
constexpr uint16_t NORMAL_COLOR = 1;
constexpr uint16_t HIGHLIGHT_COLOR = 2;

constexpr char HOME_LAYOUT[] = "ABCDEFGHIJKLMNO ";
constexpr char SOLVED_PATTERN[] = "???????ABCD??EFGH??IJKL??MNO ???????";
static_assert(sizeof(HOME_LAYOUT) - 1 == FIELD_SIZE * FIELD_SIZE);
static_assert(sizeof(SOLVED_PATTERN) - 1 == BOARD_BYTES);

// A checkerboard over the tiles' home places: whether each letter, A to O,
// shows in the highlight colour.
constexpr bool HIGHLIGHTED[15] = {false, true,  false, true,  true,  false, true, false,
                                  false, true,  false, true,  true,  false, true};

// Where the counter stands: the word over the number, whose last digit
// is in cell 16; four places, so the count of 1000 reads in full.
constexpr int MOVE_WORD_CELL = 13;
constexpr int COUNT_CELL = 13;
constexpr std::string_view COUNT_FORMAT = "%4d";

// The scramble's random numbers, in the key moves' order.
constexpr uint16_t SCRAMBLE_KEYS[] = {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT};

} // namespace

PuzzleView::PuzzleView(const Rect& bounds) : View(bounds)
{
    randomize();
    options |= OPT_SELECTABLE;
    set_home_layout();
    scramble();
}

PuzzleView::PuzzleView(Stream& s) : View(s)
{
    s.read(board, BOARD_BYTES);
    moves = std::min(s.read16(), PUZZLE_MAX_MOVES);
    solved = s.read_bool();
    if (!is_well_formed()) {
        randomize();
        set_home_layout();
        scramble();
        solved = is_solved();
    }
}

void PuzzleView::store(Stream& s) const
{
    View::store(s);
    s.write(board, BOARD_BYTES);
    s.write16(moves);
    s.write_bool(solved);
}

void PuzzleView::set_home_layout()
{
    std::memset(board, RING, sizeof(board));
    for (int i = 0; i < FIELD_SIZE * FIELD_SIZE; ++i)
        board[1 + i / FIELD_SIZE][1 + i % FIELD_SIZE] = HOME_LAYOUT[i];
}

bool PuzzleView::is_well_formed() const
{
    // The pieces in reading order: A to O as 0 to 14, the gap as 15.
    int pieces[FIELD_SIZE * FIELD_SIZE];
    bool seen[FIELD_SIZE * FIELD_SIZE] = {};
    int gap_distance = 0;
    for (int r = 0; r < PUZZLE_BOARD_SIZE; ++r) {
        for (int c = 0; c < PUZZLE_BOARD_SIZE; ++c) {
            char ch = board[r][c];
            bool in_field = r >= 1 && r <= FIELD_SIZE && c >= 1 && c <= FIELD_SIZE;
            if (!in_field) {
                if (ch != RING)
                    return false;
                continue;
            }
            int piece = ch == GAP ? 15 : ch >= 'A' && ch <= 'O' ? ch - 'A' : -1;
            if (piece < 0 || seen[piece])
                return false;
            seen[piece] = true;
            pieces[(r - 1) * FIELD_SIZE + (c - 1)] = piece;
            if (ch == GAP)
                gap_distance = (FIELD_SIZE - r) + (FIELD_SIZE - c);
        }
    }
    // Sixteen places and sixteen different pieces: each is there once. Every
    // slide swaps the gap with a neighbour, so only the boards whose order
    // differs from home by as many swaps, even or odd, as the gap lies away
    // from its corner can be reached, and solved.
    int inversions = 0;
    for (int i = 0; i < FIELD_SIZE * FIELD_SIZE; ++i) {
        for (int j = i + 1; j < FIELD_SIZE * FIELD_SIZE; ++j)
            inversions += pieces[i] > pieces[j] ? 1 : 0;
    }
    return inversions % 2 == gap_distance % 2;
}

bool PuzzleView::is_solved() const
{
    return std::memcmp(board, SOLVED_PATTERN, BOARD_BYTES) == 0;
}

PuzzleView::Place PuzzleView::gap() const
{
    Place at{1, 1};
    for (int r = 1; r <= FIELD_SIZE; ++r) {
        for (int c = 1; c <= FIELD_SIZE; ++c) {
            if (board[r][c] == GAP)
                at = Place{r, c};
        }
    }
    return at;
}

void PuzzleView::slide(int from_row, int from_col, int to_row, int to_col)
{
    board[to_row][to_col] = board[from_row][from_col];
    board[from_row][from_col] = GAP;
    if (moves < PUZZLE_MAX_MOVES)
        ++moves;
}

void PuzzleView::move_key(uint16_t key_code)
{
    Place g = gap();
    switch (key_code) {
    case KEY_UP:
        if (g.row < FIELD_SIZE)
            slide(g.row + 1, g.col, g.row, g.col);
        break;
    case KEY_DOWN:
        if (g.row > 1)
            slide(g.row - 1, g.col, g.row, g.col);
        break;
    case KEY_RIGHT:
        if (g.col > 1)
            slide(g.row, g.col - 1, g.row, g.col);
        break;
    case KEY_LEFT:
        if (g.col < FIELD_SIZE)
            slide(g.row, g.col + 1, g.row, g.col);
        break;
    default:
        break;
    }
}

void PuzzleView::move_tile(Point local)
{
    // Three cells a tile; cells 12 on are the counter's.
    auto col = static_cast<unsigned>((local.x + 3) / 3);
    auto row = static_cast<unsigned>(local.y + 1);
    if (col == 0 || col > FIELD_SIZE || row == 0 || row > FIELD_SIZE)
        return;
    int r = static_cast<int>(row);
    int c = static_cast<int>(col);
    // The ring of "?" keeps every neighbour inside the board.
    const Place sides[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};   // left, above, right, below
    for (Place d : sides) {
        if (board[r + d.row][c + d.col] == GAP) {
            slide(r, c, r + d.row, c + d.col);
            return;
        }
    }
}

void PuzzleView::scramble()
{
    moves = 0;
    solved = false;
    while (moves < PUZZLE_SCRAMBLE_MOVES)
        move_key(SCRAMBLE_KEYS[random(4)]);
    moves = 0;
    refresh();
}

void PuzzleView::handle_event(Event& event)
{
    View::handle_event(event);
    if (solved && (event.what == EVT_MOUSE_DOWN || event.what == EVT_KEY_DOWN)) {
        scramble();
        consume_event(event);
        return;
    }
    if (event.what == EVT_MOUSE_DOWN)
        move_tile(to_local(event.mouse.where));
    else if (event.what == EVT_KEY_DOWN)
        move_key(event.key.key_code);
    else
        return;
    // Every key that reaches the puzzle is its own, arrow or not.
    consume_event(event);
    solved = is_solved();
    refresh();
}

Palette PuzzleView::palette()
{
    return Palette(PUZZLE_PALETTE);
}

void PuzzleView::draw()
{
    auto normal = static_cast<uint8_t>(map_color(NORMAL_COLOR));
    auto highlight = static_cast<uint8_t>(map_color(solved ? NORMAL_COLOR : HIGHLIGHT_COLOR));
    for (int r = 1; r <= FIELD_SIZE; ++r) {
        DrawBuffer b;
        fill_cells(b, 0, ' ', normal, ROW_CELLS);
        if (r == 2)
            move_text_to_cells(b, MOVE_WORD_CELL, "Move", normal);
        else if (r == 3)
            move_text_to_cells(b, COUNT_CELL, format_text(COUNT_FORMAT, {{format_int(moves)}}), normal);
        for (int c = 1; c <= FIELD_SIZE; ++c) {
            char ch = board[r][c];
            bool lit = ch >= 'A' && ch <= 'O' && HIGHLIGHTED[ch - 'A'];
            const char tile[] = {' ', ch, ' '};
            move_text_to_cells(b, 3 * (c - 1), std::string_view(tile, 3), lit ? highlight : normal);
        }
        write_row(0, r - 1, ROW_CELLS, 1, b);
    }
}

} // namespace codemo
