// The application layer's storable classes and their registering
// operations: the menu bar, menu box and status line (ids 40 to 42), and
// the backdrop and the desktop (30 and 31).
#pragma once

namespace corvane {

void register_menu_types();
void register_app_types();

} // namespace corvane
