/*
 * Makes the help file's two classes known to the type registry under their type ids.
 */
#include "help/help_types.h"

#include "help/help_index.h"
#include "help/help_topic.h"
#include "objects/type_registry.h"

namespace corvane {

void register_help_types()
{
    register_class<HelpTopic, TYPE_ID_HELP_TOPIC>();
    register_class<HelpIndex, TYPE_ID_HELP_INDEX>();
}

} // namespace corvane
