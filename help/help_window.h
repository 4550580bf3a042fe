// The window context help is shown in: titled "Help", centred, its inside a
// help viewer with the window's two scroll bars. It owns the help file
// through its viewer, so destroying the window closes the file.
#pragma once

#include <cstdint>

#include "views/window.h"

namespace corvane {

class HelpFile;

class HelpWindow : public Window {
public:
    HelpWindow(HelpFile* file, uint16_t context);

    // Entries 64 to 71 of the application palette.
    Palette palette() override;
};

} // namespace corvane
