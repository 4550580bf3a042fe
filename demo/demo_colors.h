// "~C~olors...": the colour dialog over the demo's groups of palette
// entries, and the edited palette put in place of the one in use.
#pragma once

#include "dialogs/color_group.h"

namespace codemo {

// The desktop, the menus, the dialogs and the accessories' windows, each
// with the palette entries its items edit. Null when memory runs out.
corvane::ColorGroup* demo_color_groups();

// Runs the colour dialog on the application's palette. Confirmed, the
// edited palette replaces it and the whole screen is drawn again; cancelled,
// nothing changes.
void edit_colors();

} // namespace codemo
