/*
 * Puts one framed view inside a small titled window and registers the two types under their ids.
 */
#include "demo/styx_window.h"

#include "demo/styx_view.h"
#include "objects/type_registry.h"

namespace codemo {

using namespace corvane;

StyxWindow::StyxWindow() : Window(Rect(0, 0, 34, 12), "S T Y X", 0)
{
    Rect r = extent();
    // One cell less on each side keeps the window's border free.
    r.grow(-1, -1);
    auto* view = new StyxView(r);
    if (!view)
        return;
    view->options |= OPT_FRAMED;
    insert(view);
    view->select();
}

StyxWindow::StyxWindow(Stream& s) : Window(s) {}

void register_styx_types()
{
    register_class<StyxView, TYPE_ID_STYX_VIEW>();
    register_class<StyxWindow, TYPE_ID_STYX_WINDOW>();
}

} // namespace codemo
