/*
 * Builds the help window from a fixed size and title, two scroll bars and one viewer. The bars are
 * made first because the viewer's constructor takes them.
 */
#include "help/help_window.h"

#include "help/help_file.h"
#include "help/help_viewer.h"
#include "views/view_flags.h"

namespace corvane {

namespace {

constexpr uint8_t HELP_WINDOW_PALETTE[] = {8, 64, 65, 66, 67, 68, 69, 70, 71};

constexpr Rect HELP_WINDOW_BOUNDS{0, 0, 50, 18};
constexpr std::string_view HELP_WINDOW_TITLE = "Help";
constexpr uint16_t NO_WINDOW_NUMBER = 0;

} // namespace

HelpWindow::HelpWindow(HelpFile* file, uint16_t context)
    : Window(HELP_WINDOW_BOUNDS, HELP_WINDOW_TITLE, NO_WINDOW_NUMBER)
{
    options |= OPT_CENTERED;
    Rect r = extent();
    r.grow(-2, -1);
    ScrollBar* h_bar = standard_scroll_bar(BAR_HORIZONTAL | BAR_HANDLE_KEYBOARD);
    ScrollBar* v_bar = standard_scroll_bar(BAR_VERTICAL | BAR_HANDLE_KEYBOARD);
    // From here the viewer owns the file; the window keeps no pointer to it and must not destroy
    // it as well.
    if (auto* viewer = new HelpViewer(r, h_bar, v_bar, file, context))
        insert(viewer);
    else
        file->destroy();   // nobody else would close it
}

Palette HelpWindow::palette()
{
    return Palette(HELP_WINDOW_PALETTE);
}

} // namespace corvane
