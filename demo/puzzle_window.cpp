#include "demo/puzzle_window.h"

#include "app/app_types.h"
#include "demo/puzzle_view.h"

namespace codemo {

using namespace corvane;

PuzzleWindow::PuzzleWindow() : Window(Rect(1, 1, 21, 7), "Puzzle", 0)
{
    flags &= static_cast<uint8_t>(~(WINDOW_GROW | WINDOW_ZOOM));
    grow_mode = 0;
    Rect r = extent();
    r.grow(-1, -1);
    insert(new PuzzleView(r));
}

namespace {
const TypeRecord PUZZLE_VIEW_RECORD = record_of<PuzzleView>(TYPE_ID_PUZZLE_VIEW);
const TypeRecord PUZZLE_WINDOW_RECORD = record_of<PuzzleWindow>(TYPE_ID_PUZZLE_WINDOW);
}

void register_puzzle_types()
{
    register_type_record(PUZZLE_VIEW_RECORD);
    register_type_record(PUZZLE_WINDOW_RECORD);
}

} // namespace codemo
