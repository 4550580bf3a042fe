#include "demo/file_window.h"

#include "app/app_base.h"
#include "app/desktop.h"
#include "demo/demo_app.h"
#include "demo/file_viewer.h"
#include "objects/stream.h"
#include "objects/type_registry.h"
#include "views/view_flags.h"

namespace codemo {

using namespace corvane;

namespace {

// The desktop's whole extent, in its own coordinates.
Rect desktop_extent()
{
    return desktop ? desktop->extent() : Rect();
}

} // namespace

FileWindow::FileWindow(std::string_view file_name) : Window(desktop_extent(), file_name, window_counter)
{
    options |= OPT_TILEABLE;
    // Raised only after the base constructor has taken the current value as this window's number.
    ++window_counter;
    Rect r = extent();
    // One cell goes on each side for the frame: 80 by 23 leaves 78 by 21.
    r.grow(-1, -1);
    ScrollBar* h_bar = standard_scroll_bar(BAR_HORIZONTAL | BAR_HANDLE_KEYBOARD);
    ScrollBar* v_bar = standard_scroll_bar(BAR_VERTICAL | BAR_HANDLE_KEYBOARD);
    if (auto* viewer = new FileViewer(r, h_bar, v_bar, file_name))
        insert(viewer);
}

FileWindow::FileWindow(Stream& s) : Window(s)
{
    // The viewer read its file before its bars were linked to it; now that
    // they are, they take the file as it is now, which may have changed
    // since the window was stored.
    auto* viewer = dynamic_cast<FileViewer*>(first_that([](const View* v) {
        return dynamic_cast<const FileViewer*>(v) != nullptr;
    }));
    if (viewer && s.status == STREAM_OK)
        viewer->set_limit(viewer->limit.x, viewer->limit.y);
}

void register_file_viewer_types()
{
    register_class<FileViewer, TYPE_ID_FILE_VIEWER>();
    register_class<FileWindow, TYPE_ID_FILE_WINDOW>();
}

} // namespace codemo
