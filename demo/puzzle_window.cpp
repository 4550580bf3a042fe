/*
 * Builds a fixed-size window around one puzzle view and registers both classes for streams.
 */
#include "demo/puzzle_window.h"

#include "demo/puzzle_view.h"
#include "objects/type_registry.h"

namespace codemo {

using namespace corvane;

PuzzleWindow::PuzzleWindow() : Window(Rect(1, 1, 21, 7), "Puzzle", 0)
{
    flags &= static_cast<uint8_t>(~(WINDOW_GROW | WINDOW_ZOOM));
    grow_mode = 0;
    Rect r = extent();
    // One cell off each side turns 20 by 6 into the puzzle's 18 by 4.
    r.grow(-1, -1);
    insert(new PuzzleView(r));
}

void register_puzzle_types()
{
    register_class<PuzzleView, TYPE_ID_PUZZLE_VIEW>();
    register_class<PuzzleWindow, TYPE_ID_PUZZLE_WINDOW>();
}

} // namespace codemo
