// A grid of colour swatches, four to a row, of which one is chosen: sixteen
// foreground colours in four rows, or eight background colours in two.
// Choosing one announces it to the owner; the sample's announcement of the
// attribute being edited shows its nibble here.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace corvane {

enum class ColorKind : uint8_t { BACKGROUND = 0, FOREGROUND = 1 };

class ColorSelector : public View {
public:
    ColorSelector(const Rect& bounds, ColorKind kind);

    // Literal attributes: the swatches are the colours themselves.
    void draw() override;
    void handle_event(Event& event) override;

    // The highest colour the grid offers: 15, or 7 for backgrounds.
    uint8_t max_color() const;

    uint8_t color = 0;
    ColorKind kind;

protected:
    ~ColorSelector() override = default;

private:
    // The colour under a point of the view, or -1 beside the swatches.
    int color_at(Point local) const;
    // The colour an arrow key moves to, or -1 for any other key.
    int color_after_key(uint16_t key_code) const;
    void announce();
};

} // namespace corvane
