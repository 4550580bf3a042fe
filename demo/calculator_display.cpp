#include "demo/calculator_display.h"

#include <algorithm>
#include <string>

#include "core/fills.h"
#include "core/upper_case.h"
#include "dialogs/button.h"
#include "objects/stream.h"

namespace codemo {

using namespace corvane;

namespace {

// The dialog's "Input normal" entry.
constexpr uint8_t DISPLAY_PALETTE[] = {1, 19};
constexpr uint16_t COLOR_NORMAL = 1;

constexpr int RESULT_DECIMALS = 10;
constexpr std::string_view ERROR_TEXT = "Error";

// status (1), number (16), sign (1), pending operation (1), operand (6).
constexpr uint16_t STORED_BLOCK_SIZE = 1 + (CALC_NUMBER_LENGTH + 1) + 1 + 1 + Real48::SIZE;
constexpr size_t AT_NUMBER = 1;
constexpr size_t AT_SIGN = AT_NUMBER + CALC_NUMBER_LENGTH + 1;
constexpr size_t AT_PENDING_OP = AT_SIGN + 1;
constexpr size_t AT_OPERAND = AT_PENDING_OP + 1;

// The smallest magnitude whose integer part no longer fits the display's
// fifteen places.
const Real48 DISPLAY_LIMIT = Real48::from_integer(1'000'000'000'000'000);
const Real48 HUNDRED = Real48::from_integer(100);

bool is_operation(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '=' || c == CALC_KEY_ENTER;
}

// Digits with at most one "." among them, and at least one digit.
bool is_numeral(std::string_view text)
{
    bool point = false;
    bool digit = false;
    for (char c : text) {
        if (c == '.') {
            if (point)
                return false;
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

CalculatorDisplay::CalculatorDisplay(const Rect& bounds) : View(bounds)
{
    options |= OPT_SELECTABLE;
    event_mask = EVT_KEY_DOWN | EVT_BROADCAST;
    clear();
}

CalculatorDisplay::CalculatorDisplay(Stream& s) : View(s)
{
    uint8_t block[STORED_BLOCK_SIZE];
    s.read(block, STORED_BLOCK_SIZE);
    calc_status = block[0];
    const uint8_t length = block[AT_NUMBER];
    sign = static_cast<char>(block[AT_SIGN]);
    pending_op = static_cast<char>(block[AT_PENDING_OP]);
    Real48::Bytes bytes;
    std::copy_n(block + AT_OPERAND, Real48::SIZE, bytes.begin());
    operand = Real48::from_bytes(bytes);

    // A state this display could never have reached starts afresh.
    if (length > CALC_NUMBER_LENGTH || calc_status > CALC_ERROR || (sign != ' ' && sign != '-') ||
        !is_operation(pending_op)) {
        clear();
        return;
    }
    set_number(std::string_view(reinterpret_cast<const char*>(block + AT_NUMBER + 1), length));
    if (calc_status == CALC_ERROR ? number_text() != ERROR_TEXT : !is_numeral(number_text()))
        clear();
}

void CalculatorDisplay::store(Stream& s) const
{
    View::store(s);
    uint8_t block[STORED_BLOCK_SIZE] = {};
    block[0] = calc_status;
    std::copy(number.begin(), number.end(), block + AT_NUMBER);
    block[AT_SIGN] = static_cast<uint8_t>(sign);
    block[AT_PENDING_OP] = static_cast<uint8_t>(pending_op);
    std::copy(operand.bytes().begin(), operand.bytes().end(), block + AT_OPERAND);
    s.write(block, STORED_BLOCK_SIZE);
}

Palette CalculatorDisplay::palette()
{
    return Palette(DISPLAY_PALETTE);
}

void CalculatorDisplay::draw()
{
    const uint8_t color = static_cast<uint8_t>(map_color(COLOR_NORMAL));
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0 || size.y <= 0)
        return;
    const std::string_view text = number_text();
    // The number ends one cell before the right edge, its sign just in front.
    const int x = width - static_cast<int>(text.size()) - 2;
    DrawBuffer b;
    fill_cells(b, 0, ' ', color, width);
    move_text_to_cells(b, x, std::string_view(&sign, 1), color);
    move_text_to_cells(b, x + 1, text, color);
    write_row(0, 0, width, 1, b);
}

void CalculatorDisplay::handle_event(Event& event)
{
    View::handle_event(event);
    if (event.what == EVT_KEY_DOWN) {
        calc_key(event.key.char_code());
        consume_event(event);
    } else if (event.what == EVT_BROADCAST && event.message.command == CMD_CALC_BUTTON) {
        // A button without a caption (a damaged stream may give one) has no key.
        auto* button = dynamic_cast<Button*>(static_cast<View*>(event.message.info));
        if (button && length_of(button->title) > 0) {
            calc_key(static_cast<uint8_t>(text_of(button->title).front()));
            consume_event(event);
        }
    }
}

// ---- the engine --------------------------------------------------------------

std::string_view CalculatorDisplay::number_text() const
{
    return std::string_view(number.data() + 1, static_cast<uint8_t>(number[0]));
}

void CalculatorDisplay::set_number(std::string_view text)
{
    // Built aside, since the text may be a piece of the number itself.
    std::array<char, CALC_NUMBER_LENGTH + 1> n{};
    const size_t length = std::min<size_t>(text.size(), CALC_NUMBER_LENGTH);
    n[0] = static_cast<char>(length);
    std::copy_n(text.begin(), length, n.begin() + 1);
    number = n;
}

void CalculatorDisplay::append(char c)
{
    const auto length = static_cast<uint8_t>(number[0]);
    if (length >= CALC_NUMBER_LENGTH)
        return;
    number[length + 1u] = c;
    number[0] = static_cast<char>(length + 1);
}

void CalculatorDisplay::clear()
{
    calc_status = CALC_FIRST;
    set_number("0");
    sign = ' ';
    pending_op = '=';
}

void CalculatorDisplay::start_number()
{
    if (calc_status != CALC_FIRST)
        return;
    calc_status = CALC_VALID;
    set_number("0");
    sign = ' ';
}

Real48 CalculatorDisplay::current_value() const
{
    // "Error" has no value; it counts as 0.
    Real48 value = Real48::from_decimal(number_text()).value_or(Real48{});
    return sign == '-' ? value.negated() : value;
}

void CalculatorDisplay::show_error()
{
    calc_status = CALC_ERROR;
    set_number(ERROR_TEXT);
    sign = ' ';
}

void CalculatorDisplay::show_result(const std::optional<Real48>& result)
{
    // Decided on the magnitude first: the text of a larger number would
    // not fit the display's places, and no real beyond the largest has one.
    std::optional<std::string> fixed;
    if (result && Real48::compare_magnitude(*result, DISPLAY_LIMIT) < 0)
        fixed = result->to_fixed(RESULT_DECIMALS);
    if (!fixed) {
        show_error();
        return;
    }
    std::string_view text = *fixed;
    sign = ' ';
    if (text.starts_with('-')) {
        sign = '-';
        text.remove_prefix(1);
    }
    // Cut to the display's places first; only then do zeros after the
    // point, and a point left bare, go. The zeros of an integer stay.
    text = text.substr(0, std::min<size_t>(text.size(), CALC_NUMBER_LENGTH));
    if (text.find('.') != std::string_view::npos) {
        while (text.ends_with('0'))
            text.remove_suffix(1);
        if (text.ends_with('.'))
            text.remove_suffix(1);
    }
    set_number(text);
}

void CalculatorDisplay::operate(char op)
{
    if (calc_status == CALC_VALID) {
        calc_status = CALC_FIRST;
        std::optional<Real48> r = current_value();
        if (op == '%') {
            if (pending_op == '+' || pending_op == '-') {
                // That percentage of the left operand.
                r = Real48::multiply(operand, *r);
                if (r)
                    r = Real48::divide(*r, HUNDRED);
            } else if (pending_op == '*' || pending_op == '/') {
                r = Real48::divide(*r, HUNDRED);
            }
        }
        // An overflow, and a division by zero, come back empty and show
        // as an error.
        auto with_r = [&](auto operation) { return r ? operation(operand, *r) : std::nullopt; };
        switch (pending_op) {
        case '+':
            show_result(with_r(Real48::add));
            break;
        case '-':
            show_result(with_r(Real48::subtract));
            break;
        case '*':
            show_result(with_r(Real48::multiply));
            break;
        case '/':
            show_result(with_r(Real48::divide));
            break;
        default:
            break;
        }
    }
    pending_op = op;
    operand = current_value();
}

void CalculatorDisplay::calc_key(uint8_t key)
{
    const char k = upper_case(static_cast<char>(key));
    if (calc_status == CALC_ERROR && k != 'C') {
        refresh();
        return;
    }
    const auto byte = static_cast<uint8_t>(k);
    if (k >= '0' && k <= '9') {
        start_number();
        if (number_text() == "0")
            set_number("");
        append(k);
    } else if (k == '.') {
        start_number();
        if (number_text().find('.') == std::string_view::npos)
            append(k);
    } else if (byte == CALC_KEY_BACKSPACE || byte == CALC_KEY_LEFT_ARROW) {
        start_number();
        if (number_text().size() <= 1)
            set_number("0");
        else
            set_number(number_text().substr(0, number_text().size() - 1));
    } else if (k == '_' || byte == CALC_KEY_PLUS_MINUS) {
        sign = sign == ' ' ? '-' : ' ';
    } else if (is_operation(k)) {
        operate(k);
    } else if (k == 'C') {
        clear();
    }
    refresh();
}

} // namespace codemo
