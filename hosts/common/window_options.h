// How the window host shows the picture, as the command line chose it.
#pragma once

namespace hosts {

enum class Scaling {
    FIT,      // the largest 4:3 area the window holds, enlarged by whole pixels and then smoothed to it
    INTEGER,  // every picture line the same whole number of window lines, 4:3 kept
};

struct WindowOptions {
    Scaling scaling = Scaling::FIT;
    int scale = 0;            // the window's first size in multiples of 640 × 480; 0: the largest the desktop holds
    bool fullscreen = false;  // start in full screen
};

} // namespace hosts
