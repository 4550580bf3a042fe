// The program's enabled commands, colours through the palettes of the owner
// chain, and the event helpers every view shares.
#include "views/view.h"

#include "views/view_group.h"

namespace corvane {

// ---- commands --------------------------------------------------------------

bool View::is_command_enabled(uint16_t command)
{
    // Commands above 255 are not looked up in the set, so they cannot be disabled.
    return command > 255 || current_commands.has(command);
}

void View::enable_commands(const CommandSet& set)
{
    // The comparison must come before the update; enabling commands that are all enabled already
    // does not raise the flag.
    if (!current_commands.contains_all(set))
        commands_changed = true;
    current_commands.enable_cmd(set);
}

void View::disable_commands(const CommandSet& set)
{
    if (current_commands.intersects(set))
        commands_changed = true;
    current_commands.disable_cmd(set);
}

void View::set_commands(const CommandSet& set)
{
    if (!(set == current_commands))
        commands_changed = true;
    current_commands = set;
}

CommandSet View::get_commands()
{
    return current_commands;
}

// ---- colours ---------------------------------------------------------------

uint16_t View::map_color(uint16_t color)
{
    auto map_one = [this](uint8_t index) -> uint8_t {
        if (index == 0)
            return error_attr;
        // Each palette turns the index into one for the next palette up the chain, and views
        // without a palette pass it on unchanged. The value left after the outermost view is the
        // attribute.
        for (View* v = this; v; v = v->owner) {
            Palette p = v->palette();
            if (!p.is_present())
                continue;
            if (index > p.length())
                return error_attr;
            index = p.at(index);
            if (index == 0)
                return error_attr;
        }
        return index;
    };
    // Two colours can travel in one word: 0x0201 maps 2 and 1 separately. A high byte of 0 means
    // there is no second colour and stays 0.
    uint8_t high = static_cast<uint8_t>(color >> 8);
    uint8_t low = map_one(static_cast<uint8_t>(color));
    if (high != 0)
        high = map_one(high);
    return static_cast<uint16_t>((high << 8) | low);
}

// ---- events ----------------------------------------------------------------

void View::consume_event(Event& event)
{
    event.what = EVT_NOTHING;
    event.message.info = this;
}

void View::wait_key_event(Event& event)
{
    // Events of other kinds are fetched and dropped. The default get_event asks the owner, so a
    // plain view needs one here.
    do {
        get_event(event);
    } while (event.what != EVT_KEY_DOWN);
}

bool View::wait_mouse_event(Event& event, uint16_t mask)
{
    // The release of the button ends the wait whatever the mask, and the false answer ends the
    // caller's drag loop.
    do {
        get_event(event);
    } while (!(event.what & (mask | EVT_MOUSE_UP)));
    return event.what != EVT_MOUSE_UP;
}

View* message(View* receiver, uint16_t what, uint16_t command, void* info)
{
    if (!receiver)
        return nullptr;
    Event e;
    e.what = what;
    e.message.command = command;
    e.message.info = info;
    receiver->handle_event(e);
    // The cast relies on consume_event having stored the consuming view in info; a handler that
    // clears the event in another way must store a View pointer there too.
    if (e.what == EVT_NOTHING)
        return static_cast<View*>(e.message.info);
    return nullptr;
}

} // namespace corvane
