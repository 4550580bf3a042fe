#include "demo/calculator.h"

#include <array>
#include <string_view>

#include "demo/calculator_display.h"
#include "dialogs/button.h"
#include "objects/type_registry.h"

namespace codemo {

using namespace corvane;

namespace {

constexpr Rect DIALOG_BOUNDS{5, 3, 29, 18};
constexpr std::string_view DIALOG_TITLE = "Calculator";
constexpr Rect DISPLAY_BOUNDS{3, 2, 21, 3};

// Four to a row, in rows of two lines from line 4 on.
constexpr int BUTTON_COLUMNS = 4;
constexpr int BUTTON_WIDTH = 5;
constexpr int BUTTON_HEIGHT = 2;
constexpr int FIRST_BUTTON_X = 2;
constexpr int FIRST_BUTTON_Y = 4;

// One character each: clear, backspace (a left arrow), percent, the sign
// (plus-minus), the digits, the point and the operations.
constexpr std::array<char, 20> BUTTON_KEYS = {
    'C', static_cast<char>(CALC_KEY_LEFT_ARROW), '%', static_cast<char>(CALC_KEY_PLUS_MINUS),
    '7', '8', '9', '/',
    '4', '5', '6', '*',
    '1', '2', '3', '-',
    '0', '.', '=', '+',
};

} // namespace

Calculator::Calculator() : Dialog(DIALOG_BOUNDS, DIALOG_TITLE)
{
    // A click that brings the calculator to the front presses its button too.
    options |= OPT_FIRST_CLICK;
    for (size_t i = 0; i < BUTTON_KEYS.size(); ++i) {
        const int x = BUTTON_WIDTH * static_cast<int>(i % BUTTON_COLUMNS) + FIRST_BUTTON_X;
        const int y = BUTTON_HEIGHT * static_cast<int>(i / BUTTON_COLUMNS) + FIRST_BUTTON_Y;
        auto* button = new Button(Rect(x, y, x + BUTTON_WIDTH, y + BUTTON_HEIGHT), std::string_view(&BUTTON_KEYS[i], 1),
                                  CMD_CALC_BUTTON, BUTTON_BROADCAST);
        if (!button)
            continue;
        // The display keeps the focus whatever is pressed.
        button->options = static_cast<uint16_t>(button->options & ~OPT_SELECTABLE);
        insert(button);
    }
    insert(new CalculatorDisplay(DISPLAY_BOUNDS));
}

Calculator::Calculator(Stream& s) : Dialog(s) {}

void register_calculator_types()
{
    register_class<CalculatorDisplay, TYPE_ID_CALCULATOR_DISPLAY>();
    register_class<Calculator, TYPE_ID_CALCULATOR>();
}

} // namespace codemo
