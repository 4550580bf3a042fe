/*
 * Enters the storable menu and desktop classes in the type registry, each under its own type id;
 * the two operations share nothing, so either can be called without the other.
 */
#include "app/app_types.h"

#include "app/backdrop.h"
#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/menu_popup.h"
#include "app/status_line.h"
#include "objects/type_registry.h"

namespace corvane {

void register_menu_types()
{
    register_class<MenuBar, TYPE_ID_MENU_BAR>();
    register_class<MenuPopup, TYPE_ID_MENU_POPUP>();
    register_class<StatusLine, TYPE_ID_STATUS_LINE>();
}

void register_app_types()
{
    register_class<Backdrop, TYPE_ID_BACKDROP>();
    register_class<Desktop, TYPE_ID_DESKTOP>();
}

} // namespace corvane
