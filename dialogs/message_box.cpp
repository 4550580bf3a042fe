#include "dialogs/message_box.h"

#include <array>

#include "app/app_base.h"
#include "app/desktop.h"
#include "core/format_text.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"

namespace corvane {

namespace {

constexpr std::array<std::string_view, 4> BOX_TITLES = {"Warning", "Error", "Information", "Confirm"};
constexpr std::array<std::string_view, 4> BOX_CAPTIONS = {"~Y~es", "~N~o", "O~K~", "Cancel"};
constexpr std::array<uint16_t, 4> BOX_COMMANDS = {CMD_YES, CMD_NO, CMD_OK, CMD_CANCEL};

constexpr uint16_t BOX_TITLE_MASK = 0x0003;
constexpr int BUTTON_WIDTH = 10;
constexpr int BUTTON_HEIGHT = 2;
constexpr int BUTTON_GAP = 2;

} // namespace

uint16_t message_box(std::string_view text, const void* params, uint16_t options)
{
    if (!desktop)
        return CMD_CANCEL;
    Rect r(0, 0, MESSAGE_BOX_WIDTH, MESSAGE_BOX_HEIGHT);
    r.move((desktop->size.x - MESSAGE_BOX_WIDTH) / 2, (desktop->size.y - MESSAGE_BOX_HEIGHT) / 2);
    return message_box_rect(r, text, params, options);
}

uint16_t message_box_rect(const Rect& bounds, std::string_view text, const void* params, uint16_t options)
{
    // Without a desktop there is nowhere to ask, and a box the heap refuses
    // cannot be answered: both count as cancelled.
    if (!desktop)
        return CMD_CANCEL;
    auto* dialog = new Dialog(bounds, BOX_TITLES[options & BOX_TITLE_MASK]);
    if (!dialog)
        return CMD_CANCEL;
    const int width = dialog->size.x;
    const int height = dialog->size.y;

    if (auto* message = new FixedText(Rect(3, 2, width - 2, height - 3), format_text(text, params)))
        dialog->insert(message);

    std::array<Button*, 4> buttons{};
    int count = 0;
    int row_width = -BUTTON_GAP;
    for (int i = 0; i < 4; ++i) {
        if (!(options & (BOX_YES_BUTTON << i)))
            continue;
        auto* b = new Button(Rect(0, 0, BUTTON_WIDTH, BUTTON_HEIGHT), BOX_CAPTIONS[i], BOX_COMMANDS[i], BUTTON_NORMAL);
        if (!b)
            continue;
        row_width += b->size.x + BUTTON_GAP;
        buttons[count++] = b;
    }

    // A row wider than the box (all four buttons in the standard box) has
    // no centre; it then starts just inside the frame and runs off the right.
    int x = row_width <= width ? static_cast<uint16_t>(width - row_width) >> 1 : 1;
    for (int i = 0; i < count; ++i) {
        dialog->insert(buttons[i]);
        buttons[i]->move_to(x, height - 3);
        x += buttons[i]->size.x + BUTTON_GAP;
    }
    // Each insertion made the newest button current; stepping backwards
    // from it wraps round to the first one inserted.
    dialog->select_next(false);

    uint16_t result = desktop->exec_view(dialog);
    dialog->destroy();
    return result;
}

} // namespace corvane
