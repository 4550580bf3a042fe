/*
 * Builds a dialog of 40 by 11 cells, runs it on the desktop and destroys it afterwards; without an
 * application or a desktop nothing happens.
 */
#include "demo/about_box.h"

#include <string>

#include "app/app_base.h"
#include "app/desktop.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"

namespace codemo {

using namespace corvane;

void about_box()
{
    if (!application || !desktop)
        return;
    auto* d = new Dialog(Rect(0, 0, 40, 11), "About");
    if (!d)
        return;
    d->options |= OPT_CENTER_X | OPT_CENTER_Y;

    Rect r = d->extent();
    r.grow(-1, -1);
    // The text gets rows 1 to 6, which keeps it clear of the button on rows 8 and 9.
    r.b.y = static_cast<int16_t>(r.b.y - 3);
    // A blank line, then the name centred.
    std::string text = std::string(1, TEXT_RETURN) + TEXT_CENTER + "Corvane Demo";
    d->insert(new FixedText(r, text));
    d->insert(new Button(Rect(15, 8, 25, 10), "O~K", CMD_OK, BUTTON_DEFAULT));

    if (View* v = application->valid_view(d)) {
        desktop->exec_view(v);
        v->destroy();
    }
}

} // namespace codemo
