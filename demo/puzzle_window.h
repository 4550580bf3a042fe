// The puzzle's window: a small blue window, moved and closed only, around
// one puzzle view.
#pragma once

#include <cstdint>

#include "views/window.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_PUZZLE_WINDOW = 10011;

class PuzzleWindow : public corvane::Window {
public:
    PuzzleWindow();
    // Stored exactly as a window; its puzzle comes back as its subview.
    explicit PuzzleWindow(corvane::Stream& s) : Window(s) {}

protected:
    ~PuzzleWindow() override = default;
};

// The puzzle's view and window, for streams.
void register_puzzle_types();

} // namespace codemo
