// The window of a viewed file: as large as the desktop, titled with the
// file's name, numbered from the demo's window counter, tileable, its
// interior one FileViewer scrolled by the window's standard bars.
#pragma once

#include <cstdint>
#include <string_view>

#include "views/window.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_FILE_WINDOW = 10081;

class FileWindow : public corvane::Window {
public:
    // Takes the next window number.
    explicit FileWindow(std::string_view file_name);
    // Stored as a plain window; its viewer and bars come back with it.
    explicit FileWindow(corvane::Stream& s);
};

// The file viewer (10080) and its window (10081).
void register_file_viewer_types();

} // namespace codemo
