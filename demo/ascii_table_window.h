// The character chart: a grey window that cannot be resized or zoomed,
// holding the grid of all 256 characters and, beneath it, the line that
// reports the one under the grid's cursor.
#pragma once

#include <cstdint>

#include "views/window.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_ASCII_TABLE_WINDOW = 10032;

class AsciiTableWindow : public corvane::Window {
public:
    AsciiTableWindow();
    // Stored exactly as a window.
    explicit AsciiTableWindow(corvane::Stream& s);

    void store(corvane::Stream& s) const { Window::store(s); }

protected:
    ~AsciiTableWindow() override = default;
};

// The chart's three storable classes: the grid, the report line, the window.
void register_ascii_table_types();

} // namespace codemo
