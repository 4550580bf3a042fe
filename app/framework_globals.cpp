/*
 * Delegates to one reset function per module, runtime first and view globals last, and keeps no
 * state itself.
 */
#include "app/framework_globals.h"

#include "core/event_manager.h"
#include "core/runtime.h"
#include "core/system_handlers.h"
#include "objects/type_registry.h"
#include "views/globals.h"

namespace corvane {

void reset_framework_globals()
{
    reset_runtime();
    reset_type_registry();
    reset_event_manager();
    reset_system_handlers();
    reset_view_globals();
}

} // namespace corvane
