#include "demo/styx_window.h"

#include "app/app_types.h"
#include "demo/styx_view.h"

namespace codemo {

using namespace corvane;

StyxWindow::StyxWindow() : Window(Rect(0, 0, 34, 12), "S T Y X", 0)
{
    Rect r = extent();
    r.grow(-1, -1);
    auto* view = new StyxView(r);
    if (!view)
        return;
    view->options |= OPT_FRAMED;
    insert(view);
    view->select();
}

StyxWindow::StyxWindow(Stream& s) : Window(s) {}

namespace {
const TypeRecord STYX_VIEW_RECORD = record_of<StyxView>(TYPE_ID_STYX_VIEW);
const TypeRecord STYX_WINDOW_RECORD = record_of<StyxWindow>(TYPE_ID_STYX_WINDOW);
}

void register_styx_types()
{
    register_type_record(STYX_VIEW_RECORD);
    register_type_record(STYX_WINDOW_RECORD);
}

} // namespace codemo
