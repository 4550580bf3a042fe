// The calculator's display, which is also its engine: it shows the number
// being entered or the last result, keeps the pending operation and its
// left operand, and applies every key, typed or sent by a button.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "demo/real48.h"
#include "views/view.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_CALCULATOR_DISPLAY = 10040;

// Broadcast by every calculator button, with the button as the info.
inline constexpr uint16_t CMD_CALC_BUTTON = 100;

// calc_status: the next digit starts a new number, a number is being
// entered, or the display shows "Error" until it is cleared.
inline constexpr uint8_t CALC_FIRST = 0;
inline constexpr uint8_t CALC_VALID = 1;
inline constexpr uint8_t CALC_ERROR = 2;

inline constexpr int CALC_NUMBER_LENGTH = 15;

// The keys that are not characters of their own.
inline constexpr uint8_t CALC_KEY_ENTER = 13;
inline constexpr uint8_t CALC_KEY_BACKSPACE = 8;
inline constexpr uint8_t CALC_KEY_LEFT_ARROW = 27;   // the "backspace" button, and Esc
inline constexpr uint8_t CALC_KEY_PLUS_MINUS = 241;  // the sign button

class CalculatorDisplay : public corvane::View {
public:
    explicit CalculatorDisplay(const corvane::Rect& bounds);
    // The view's fields, then the 25-byte block of the calculator's state.
    explicit CalculatorDisplay(corvane::Stream& s);

    void draw() override;
    corvane::Palette palette() override;
    void handle_event(corvane::Event& event) override;

    void store(corvane::Stream& s) const;

    // One key of the calculator, as typed or as a button's caption; the
    // display is redrawn.
    void calc_key(uint8_t key);
    // "0", no sign, nothing pending.
    void clear();

    std::string_view number_text() const;

    uint8_t calc_status = CALC_FIRST;
    // The shown digits with at most one ".": the length, then the characters.
    std::array<char, CALC_NUMBER_LENGTH + 1> number{};
    char sign = ' ';
    // "+", "-", "*", "/", "%", "=" or the Enter character.
    char pending_op = '=';
    // The left operand of the pending operation.
    Real48 operand;

protected:
    ~CalculatorDisplay() override = default;

private:
    void set_number(std::string_view text);
    void append(char c);
    void start_number();
    void operate(char op);
    void show_result(const std::optional<Real48>& result);
    void show_error();
    Real48 current_value() const;
};

} // namespace codemo
