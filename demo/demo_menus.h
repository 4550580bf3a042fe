// The demo's menu bar tree and status-line entries, built as the
// framework's heap records from the demo's tables.
#pragma once

namespace corvane {
struct Menu;
struct StatusDef;
}

namespace codemo {

// The whole tree for the menu bar, and the one status definition covering
// every help context. Null when the heap refuses the outermost record.
corvane::Menu* build_demo_menu();
corvane::StatusDef* build_demo_status_defs();

} // namespace codemo
