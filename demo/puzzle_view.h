// The sliding puzzle: fifteen lettered tiles and a gap on a 4 by 4 field,
// moved by the arrow keys or by clicking a tile beside the gap, with a move
// counter beside the field. Solved, it shows every tile plain; the next key
// or click scrambles it again.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_PUZZLE_VIEW = 10010;

inline constexpr int PUZZLE_BOARD_SIZE = 6;        // the field with its ring of "?"
inline constexpr uint16_t PUZZLE_SCRAMBLE_MOVES = 500;
inline constexpr uint16_t PUZZLE_MAX_MOVES = 1000;  // the counter stops here

class PuzzleView : public corvane::View {
public:
    // Seeds the random numbers from the clock and starts scrambled.
    explicit PuzzleView(const corvane::Rect& bounds);
    // Load constructor: the view's fields, then the board, the count and the
    // solved flag. A board that is not a ring of "?" around the letters A to
    // O and one gap, or that no sequence of moves could solve, is replaced
    // by a fresh scramble; a count past 1000 reads as 1000.
    explicit PuzzleView(corvane::Stream& s);

    void draw() override;
    corvane::Palette palette() override;
    void handle_event(corvane::Event& event) override;

    void store(corvane::Stream& s) const;

    // The tile beside the gap in the key's direction slides into it; other
    // keys move nothing.
    void move_key(uint16_t key_code);
    // The tile at the view's cell `local` slides into the gap beside it.
    void move_tile(corvane::Point local);
    // Exactly PUZZLE_SCRAMBLE_MOVES random moves from the present board, then
    // the counter back to 0.
    void scramble();
    // Whether the board is the home layout in its ring.
    bool is_solved() const;

    char board[PUZZLE_BOARD_SIZE][PUZZLE_BOARD_SIZE] = {};
    uint16_t moves = 0;
    bool solved = false;

protected:
    ~PuzzleView() override = default;

private:
    struct Place {
        int row;
        int col;
    };

    void set_home_layout();
    bool is_well_formed() const;
    void slide(int from_row, int from_col, int to_row, int to_col);
    Place gap() const;   // row and column 1 to 4
};

} // namespace codemo
