/*
 * Enters the view framework's storable classes in the type registry with a single call. Each type
 * id is a template argument, so the pairing of class and number is fixed at compile time.
 */
#include "views/view_types.h"

#include "objects/type_registry.h"
#include "views/list_view.h"
#include "views/scroll_bar.h"
#include "views/scroll_view.h"
#include "views/view.h"
#include "views/view_group.h"
#include "views/window.h"
#include "views/window_frame.h"

namespace corvane {

void register_view_types()
{
    register_class<View, TYPE_ID_VIEW>();
    register_class<WindowFrame, TYPE_ID_WINDOW_FRAME>();
    register_class<ScrollBar, TYPE_ID_SCROLL_BAR>();
    register_class<ScrollView, TYPE_ID_SCROLL_VIEW>();
    register_class<ListView, TYPE_ID_LIST_VIEW>();
    register_class<ViewGroup, TYPE_ID_VIEW_GROUP>();
    register_class<Window, TYPE_ID_WINDOW>();
}

} // namespace corvane
