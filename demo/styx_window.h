// The window of the Styx picture: a small titled window without a number,
// its interior one StyxView that grows with it.
#pragma once

#include <cstdint>

#include "views/window.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_STYX_WINDOW = 10091;

class StyxWindow : public corvane::Window {
public:
    StyxWindow();
    // Only the window's fields are stored; its view comes back with them.
    explicit StyxWindow(corvane::Stream& s);
};

// The Styx view (10090) and window (10091), the last types the demo registers.
void register_styx_types();

} // namespace codemo
