// The storable classes of the dialogs and their controls (type ids 10 to
// 20), registered by the program at start after the menus' and before the
// application's.
#pragma once

namespace corvane {

void register_dialog_types();

} // namespace corvane
