// Modal execution: the group's event loop, ending it, and running another
// view modally with everything the run changes saved and restored.
#include "views/view_group.h"

namespace corvane {

uint16_t ViewGroup::execute()
{
    do {
        end_state = 0;
        do {
            Event e;
            get_event(e);
            handle_event(e);
            if (e.what != EVT_NOTHING)
                unhandled_event(e);
        } while (end_state == 0);
    } while (!valid(end_state));
    return end_state;
}

void ViewGroup::end_modal(uint16_t command)
{
    if (state & STATE_MODAL)
        end_state = command;
    else
        View::end_modal(command);
}

uint16_t ViewGroup::exec_view(View* v)
{
    if (!v)
        return CMD_CANCEL;
    uint16_t saved_options = v->options;
    ViewGroup* saved_owner = v->owner;
    View* saved_top = modal_top;
    View* saved_current = current;
    CommandSet saved_commands = get_commands();

    modal_top = v;
    v->options = static_cast<uint16_t>(v->options & ~OPT_SELECTABLE);
    v->set_state(STATE_MODAL, true);
    set_current(v, SELECT_ENTER);
    if (!saved_owner)
        insert(v);
    // Every key of the run goes to v, so v has the focus for it even when
    // this group is off the focus chain: a message box that the desktop
    // runs while a menu holds the focus still answers Enter and Space.
    bool lend_focus = !(state & STATE_FOCUSED) && !(v->state & STATE_FOCUSED);
    if (lend_focus)
        v->set_state(STATE_FOCUSED, true);

    uint16_t result = v->execute();

    if (lend_focus && !(state & STATE_FOCUSED) && (v->state & STATE_FOCUSED))
        v->set_state(STATE_FOCUSED, false);
    if (!saved_owner)
        remove(v);
    set_current(saved_current, SELECT_LEAVE);
    v->set_state(STATE_MODAL, false);
    v->options = saved_options;
    modal_top = saved_top;
    set_commands(saved_commands);
    return result;
}

} // namespace corvane
