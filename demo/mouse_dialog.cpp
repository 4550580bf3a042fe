/*
 * Edits two mouse settings by different routes. The scroll bar writes double_click_delay as soon
 * as it reports a change, and handle_event puts old_delay back on Cancel. The button exchange
 * travels in a one-word data record, which edit_mouse_options fills before the dialog runs and
 * reads back afterwards unless it was cancelled.
 */
#include "demo/mouse_dialog.h"

#include "app/app_base.h"
#include "app/desktop.h"
#include "core/event_manager.h"
#include "demo/click_tester.h"
#include "demo/demo_commands.h"
#include "dialogs/button.h"
#include "dialogs/check_group.h"
#include "dialogs/label.h"
#include "views/scroll_bar.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr int MIN_DOUBLE_CLICK_DELAY = 1;

// The words stand over the fast end, the middle and the slow end of the bar.
constexpr std::string_view SPEED_SCALE = "Fast       Medium      Slow";

constexpr uint16_t SWAP_BUTTONS_BIT = 0x0001;

} // namespace

MouseDialog::MouseDialog() : Dialog(Rect(0, 0, 34, 12), "Mouse options")
{
    options |= OPT_CENTER_X | OPT_CENTER_Y;

    delay_bar = new ScrollBar(Rect(3, 4, 30, 5));
    if (delay_bar) {
        delay_bar->set_params(MIN_DOUBLE_CLICK_DELAY, MIN_DOUBLE_CLICK_DELAY, MAX_DOUBLE_CLICK_DELAY,
                              MAX_DOUBLE_CLICK_DELAY, 1);
        delay_bar->options |= OPT_SELECTABLE;
        // Set before it is ours, so that showing a delay outside the bar's
        // range never changes the setting itself.
        delay_bar->set_value(double_click_delay);
    }
    insert(delay_bar);
    insert(new Label(Rect(2, 2, 21, 3), "~M~ouse double click", delay_bar));
    insert(new ClickTester(Rect(3, 3, 30, 4), SPEED_SCALE));
    insert(new CheckGroup(Rect(3, 6, 30, 7), choice_item("~R~everse mouse buttons", nullptr)));
    // Taken before the dialog handles events, so it holds the setting from before the bar could
    // change it.
    old_delay = double_click_delay;
    insert(new Button(Rect(9, 9, 19, 11), "O~K~", CMD_OK, BUTTON_DEFAULT));
    insert(new Button(Rect(21, 9, 31, 11), "Cancel", CMD_CANCEL, BUTTON_NORMAL));
    select_next(false);
}

void MouseDialog::handle_event(Event& event)
{
    // Tested before the base class runs, since that may consume the command. If the delay was 8 on
    // opening and the bar moved it to 12, Cancel brings back 8.
    if (event.what == EVT_COMMAND && event.message.command == CMD_CANCEL)
        double_click_delay = old_delay;
    Dialog::handle_event(event);
    // The sender is compared too, so a broadcast from another scroll bar leaves the delay alone.
    if (event.what == EVT_BROADCAST && event.message.command == CMD_SCROLL_BAR_CHANGED && delay_bar &&
        event.message.info == delay_bar) {
        double_click_delay = static_cast<uint16_t>(delay_bar->value);
        consume_event(event);
    }
}

void edit_mouse_options()
{
    if (!application || !desktop)
        return;
    auto* d = new MouseDialog;
    if (!d) {
        application->out_of_memory();
        return;
    }
    d->help_ctx = HELP_MOUSE_DIALOG;
    View* v = application->valid_view(d);
    if (!v)
        return;
    uint16_t record = swap_mouse_buttons ? SWAP_BUTTONS_BIT : 0;
    v->set_data(&record);
    // Only the exchange needs copying back; the handler has already set or restored the delay.
    if (desktop->exec_view(v) != CMD_CANCEL) {
        v->get_data(&record);
        swap_mouse_buttons = (record & SWAP_BUTTONS_BIT) != 0;
    }
    v->destroy();
}

} // namespace codemo
