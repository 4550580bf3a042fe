/*
 * Gives a window the keyboard and command behaviour of a dialog. Esc and Enter are not acted on
 * directly but posted as new events; the cancel command made from Esc then comes back through
 * handle_event() and ends the modal run as a pressed button's command would.
 */
#include "dialogs/dialog.h"

#include "core/keys.h"

namespace corvane {

namespace {

constexpr uint8_t DIALOG_PALETTE[DIALOG_PALETTE_SIZE + 1] = {
    DIALOG_PALETTE_SIZE,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

// Esc and Enter become events of their own, delivered by the modal loop
// once this key has finished its journey.
void post(Dialog& dialog, uint16_t what, uint16_t command)
{
    Event e;
    e.what = what;
    e.message.command = command;
    e.message.info = nullptr;
    dialog.put_event(e);
}

} // namespace

Dialog::Dialog(const Rect& bounds, std::string_view title) : Window(bounds, title, 0)
{
    // Set after the Window constructor has run and assigned whole, so they replace whatever it
    // chose.
    grow_mode = 0;
    flags = WINDOW_MOVE | WINDOW_CLOSE;
}

Dialog::Dialog(Stream& s) : Window(s) {}

Palette Dialog::palette()
{
    return Palette(DIALOG_PALETTE);
}

void Dialog::handle_event(Event& event)
{
    // The controls see every event before the dialog does.
    Window::handle_event(event);
    // A key that a control has consumed no longer reads as EVT_KEY_DOWN here, so a control can
    // keep Enter or Esc for itself.
    switch (event.what) {
    case EVT_KEY_DOWN:
        if (event.key.key_code == KEY_ESC) {
            post(*this, EVT_COMMAND, CMD_CANCEL);
            consume_event(event);
        } else if (event.key.key_code == KEY_ENTER) {
            post(*this, EVT_BROADCAST, CMD_DEFAULT);
            consume_event(event);
        }
        break;
    case EVT_COMMAND:
        switch (event.message.command) {
        case CMD_OK:
        case CMD_CANCEL:
        case CMD_YES:
        case CMD_NO:
            // Outside a modal run the command is left unconsumed, as there is no run to end.
            if (state & STATE_MODAL) {
                end_modal(event.message.command);
                consume_event(event);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool Dialog::valid(uint16_t command)
{
    return command == CMD_CANCEL || Window::valid(command);
}

} // namespace corvane
