// The calculator: sequences of keys and what the display then shows, the
// same engine driven by typed keys and by clicks on the buttons, the
// dialog's layout, and the display's stored form with the damaged forms
// that a load must not take.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "demo/calculator.h"
#include "demo/calculator_display.h"
#include "dialogs/button.h"
#include "objects/stream.h"
#include "tests/demo/accessory_fixture.h"
#include "tests/support/memory_stream.h"

namespace codemo::testing {
namespace {

using namespace corvane;

// The dialog at (5, 3) of the desktop, which starts on screen row 1.
constexpr int DIALOG_X = 5;
constexpr int DIALOG_Y = 4;
constexpr int DISPLAY_X = DIALOG_X + 3;
constexpr int DISPLAY_Y = DIALOG_Y + 2;
constexpr int DISPLAY_WIDTH = 18;
constexpr uint8_t ATTR_INPUT_NORMAL = 0x1F;

constexpr size_t VIEW_BYTES = 22;
constexpr size_t BLOCK_BYTES = 25;

class CalculatorTest : public AccessoryTest {
protected:
    CalculatorTest()
    {
        calc = new Calculator();
        desktop->insert(calc);
        display = dynamic_cast<CalculatorDisplay*>(calc->current);
    }

    // What the display shows: the sign cell and the number.
    std::string shown() const { return std::string(1, display->sign) + std::string(display->number_text()); }

    void keys(const std::string& sequence)
    {
        for (char c : sequence)
            display->calc_key(static_cast<uint8_t>(c));
    }

    // The screen cell of button `index` that a click presses.
    static std::pair<int, int> button_cell(int index)
    {
        return {DIALOG_X + 5 * (index % 4) + 2 + 2, DIALOG_Y + 2 * (index / 4) + 4};
    }

    Calculator* calc = nullptr;
    CalculatorDisplay* display = nullptr;
};

TEST_F(CalculatorTest, SequencesOfKeysShowTheirResults)
{
    // "\b" is backspace, "\x1B" the left-arrow key (and Esc), "\xF1" the
    // sign key, "\r" Enter.
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"", " 0"},
        {"2+3=", " 5"},
        {"1-3=", "-2"},
        {"9*9=", " 81"},
        {"10/4=", " 2.5"},
        {"1+2*3=", " 9"},                    // left to right
        {"1.5*2\r", " 3"},
        // Division by zero; afterwards only C is heard.
        {"7/0=", " Error"},
        {"7/0=5+1=", " Error"},
        {"7/0=c5", " 5"},
        // Percent: of the left operand after + and -, of 100 after * and /.
        {"200+10%", " 220"},
        {"200+10%=", " 220"},
        {"100-1%", " 99"},
        {"50*10%", " 5"},
        {"50*10%=", " 5"},
        {"1/3%", " 33.3333333333"},
        {"10%", " 10"},
        // Ten decimals at most, trailing zeros dropped.
        {"1/3=", " 0.3333333333"},
        {"2/3=", " 0.6666666667"},
        {"1/3*3=", " 0.9999999999"},
        {"1/8=", " 0.125"},
        {"0.1+0.2=", " 0.3"},
        {"0.0000000001/3=", " 0"},
        {"0.5-0.5=", " 0"},
        // The digits are the six-byte real's, not those of exact arithmetic.
        {"1.23456789012*1000=", " 1234.5678901207"},
        {"9999999999*99999=", " 999989999899648"},
        {"123456789012345+0=", " 123456789012352"},
        // Fifteen places: a sixteenth character is dropped, and a result of
        // fifteen integer digits keeps its zeros.
        {"123456789012345", " 123456789012345"},
        {"1234567890123456789", " 123456789012345"},
        {"0.12345678901234567", " 0.1234567890123"},
        {"99999999999999+1=", " 100000000000000"},
        // Too large to show: 10^15 and more is an error, whatever its size.
        {"100000000000000*10=", " Error"},
        {"999999999999999*999999999999999=", " Error"},
        {"999999999999999+0=", " Error"},     // the real nearest is 10^15
        // The sign key turns the shown number, zero too; a digit after a
        // result starts a new number without it.
        {"\xF1", "-0"},
        {"0_", "-0"},
        {"5_", "-5"},
        {"5__", " 5"},
        {"5_=", "-5"},
        {"3-5=_", " 2"},
        {"_5", " 5"},
        // "=" again changes nothing; a second operator replaces the first.
        {"2+3==", " 5"},
        {"2+3===", " 5"},
        {"2++3=", " 5"},
        {"2+*3=", " 6"},
        {"2+3=4", " 4"},
        // Entry: one point, backspace down to "0", Esc as backspace.
        {"1.5.5", " 1.55"},
        {"12.", " 12."},
        {"12.+0=", " 12"},
        {"5\b", " 0"},
        {"12\b", " 1"},
        {"12\x1B\x1B\x1B", " 0"},
        {"7/2=\b", " 0"},
        {"12+3C", " 0"},
        {"1e", " 1"},
    };
    for (const Case& c : cases) {
        display->clear();
        keys(c.keys);
        EXPECT_EQ(shown(), c.shown) << '"' << c.keys << '"';
    }
}

TEST_F(CalculatorTest, AfterClearingNothingIsPending)
{
    keys("2+3C4=");
    EXPECT_EQ(shown(), " 4");
    EXPECT_EQ(display->pending_op, '=');
    keys("+1=");
    EXPECT_EQ(shown(), " 5");
}

TEST_F(CalculatorTest, TheDisplayRightAlignsTheNumberBehindItsSign)
{
    keys("12_");
    EXPECT_EQ(text(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH), "              -12 ");
    for (int i = 0; i < DISPLAY_WIDTH; ++i)
        EXPECT_EQ(attr_at(DISPLAY_X + i, DISPLAY_Y), ATTR_INPUT_NORMAL) << i;
    display->clear();
    keys("123456789012345");
    EXPECT_EQ(text(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH), "  123456789012345 ");
    keys("/0=");
    EXPECT_EQ(text(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH), "            Error ");
}

TEST_F(CalculatorTest, TypedKeysReachTheDisplayThroughTheDialog)
{
    ASSERT_TRUE(display->has_state(STATE_FOCUSED));
    for (uint16_t code : {uint16_t{0x0337}, uint16_t{0x0C2D}, uint16_t{0x0332}, uint16_t{0x1C0D}})   // 7 - 2 Enter
        press(code);
    EXPECT_EQ(shown(), " 5");
    // Esc takes the last digit away and leaves the calculator open.
    press(0x0231);   // 1
    press(0x0332);   // 2
    press(KEY_ESC);
    EXPECT_EQ(shown(), " 1");
    EXPECT_EQ(calc->owner, desktop);
    press(0x2E63);   // c
    EXPECT_EQ(shown(), " 0");
    // Keys without a character are taken and do nothing.
    Event e = key_event(0x3C00);   // F2
    app->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(shown(), " 0");
}

TEST_F(CalculatorTest, ClickedButtonsDriveTheDisplayAndLeaveItTheFocus)
{
    // 9 * 8 = by the mouse, then the sign and the backspace buttons.
    for (int index : {6, 11, 5, 18, 3}) {
        auto [x, y] = button_cell(index);
        click_steps(x, y);
    }
    run_script();
    EXPECT_EQ(shown(), "-72");
    EXPECT_EQ(calc->current, display);
    EXPECT_TRUE(display->has_state(STATE_FOCUSED));

    auto [x, y] = button_cell(1);
    click_steps(x, y);
    run_script();
    EXPECT_EQ(shown(), " 0");
    EXPECT_EQ(text(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH), "                0 ");
}

TEST_F(CalculatorTest, TheDialogHoldsTwentyButtonsThatNeverTakeTheFocus)
{
    EXPECT_EQ(calc->bounds(), Rect(5, 3, 29, 18));
    EXPECT_EQ(calc->title(80), "Calculator");
    EXPECT_TRUE(calc->options & OPT_FIRST_CLICK);
    EXPECT_EQ(display->bounds(), Rect(3, 2, 21, 3));
    EXPECT_TRUE(display->options & OPT_SELECTABLE);
    EXPECT_EQ(display->event_mask, EVT_KEY_DOWN | EVT_BROADCAST);

    const std::string captions = "C\x1B%\xF1" "789/456*123-0.=+";
    std::vector<Button*> buttons;
    calc->for_each([&](View* v) {
        if (auto* b = dynamic_cast<Button*>(v))
            buttons.push_back(b);
    });
    ASSERT_EQ(buttons.size(), 20u);
    // Inserted first to last, so the ring holds them back to front.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button* b = buttons[buttons.size() - 1 - i];
        const int x = 5 * static_cast<int>(i % 4) + 2;
        const int y = 2 * static_cast<int>(i / 4) + 4;
        EXPECT_EQ(b->bounds(), Rect(x, y, x + 5, y + 2)) << i;
        EXPECT_EQ(text_of(b->title), captions.substr(i, 1)) << i;
        EXPECT_EQ(b->command, CMD_CALC_BUTTON);
        EXPECT_EQ(b->flags, BUTTON_BROADCAST);
        EXPECT_FALSE(b->options & OPT_SELECTABLE) << i;
    }
}

TEST_F(CalculatorTest, AButtonWithoutACaptionIsIgnored)
{
    keys("42");
    auto* blank = new Button(Rect(0, 0, 5, 2), "", CMD_CALC_BUTTON, BUTTON_BROADCAST);
    ASSERT_EQ(blank->title, nullptr);
    View* taker = message(calc, EVT_BROADCAST, CMD_CALC_BUTTON, blank);
    EXPECT_EQ(taker, nullptr);
    EXPECT_EQ(shown(), " 42");
    blank->destroy();
    // A broadcast with no button at all is ignored too.
    EXPECT_EQ(message(calc, EVT_BROADCAST, CMD_CALC_BUTTON, nullptr), nullptr);
    EXPECT_EQ(shown(), " 42");
}

TEST_F(CalculatorTest, TheStoredFormIsTheViewThenTwentyFiveBytes)
{
    keys("12+3.5");
    corvane::testing::MemoryStream s;
    display->store(s);
    ASSERT_EQ(s.bytes.size(), VIEW_BYTES + BLOCK_BYTES);
    const std::vector<uint8_t> block(s.bytes.begin() + VIEW_BYTES, s.bytes.end());
    const std::vector<uint8_t> expected = {
        CALC_VALID,
        3, '3', '.', '5', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        ' ', '+',
        0x84, 0, 0, 0, 0, 0x40,   // 12
    };
    EXPECT_EQ(block, expected);
    EXPECT_EQ(s.write_calls, 13);   // the view's twelve fields, then the block at once

    s.position = 0;
    auto* loaded = new CalculatorDisplay(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->calc_status, CALC_VALID);
    EXPECT_EQ(loaded->number_text(), "3.5");
    EXPECT_EQ(loaded->pending_op, '+');
    EXPECT_EQ(loaded->bounds(), Rect(3, 2, 21, 3));
    loaded->calc_key('=');
    EXPECT_EQ(loaded->number_text(), "15.5");
    loaded->destroy();
}

TEST_F(CalculatorTest, ADamagedStoredStateLoadsAsAClearedDisplay)
{
    keys("12+3");
    corvane::testing::MemoryStream good;
    display->store(good);
    const size_t at = VIEW_BYTES;
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a number longer than 15", at + 1, {16}},
        {"a status past error", at, {3}},
        {"a letter in the number", at + 2, {'a'}},
        {"no digit at all", at + 1, {1, '.'}},
        {"two points", at + 1, {3, '.', '1', '.'}},
        {"an empty number", at + 1, {0}},
        {"a sign that is neither blank nor minus", at + 17, {'x'}},
        {"an operation the calculator has not", at + 18, {'q'}},
        {"an error state showing a number", at, {CALC_ERROR}},
    };
    for (const Case& c : cases) {
        corvane::testing::MemoryStream s(good.bytes);
        std::copy(c.bytes.begin(), c.bytes.end(), s.bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        auto* loaded = new CalculatorDisplay(s);
        EXPECT_EQ(s.status, STREAM_OK) << c.what;
        EXPECT_EQ(loaded->calc_status, CALC_FIRST) << c.what;
        EXPECT_EQ(loaded->number_text(), "0") << c.what;
        EXPECT_EQ(loaded->sign, ' ') << c.what;
        EXPECT_EQ(loaded->pending_op, '=') << c.what;
        loaded->destroy();
    }

    // The error state itself survives, and still answers only to C.
    keys("/0=");
    corvane::testing::MemoryStream s;
    display->store(s);
    s.position = 0;
    auto* loaded = new CalculatorDisplay(s);
    EXPECT_EQ(loaded->calc_status, CALC_ERROR);
    EXPECT_EQ(loaded->number_text(), "Error");
    loaded->calc_key('5');
    EXPECT_EQ(loaded->number_text(), "Error");
    loaded->calc_key('C');
    EXPECT_EQ(loaded->number_text(), "0");
    loaded->destroy();

    // A stream that ends early gives zeros: an empty number, cleared.
    corvane::testing::MemoryStream cut(std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + VIEW_BYTES + 3));
    loaded = new CalculatorDisplay(cut);
    EXPECT_EQ(cut.status, STREAM_READ_ERROR);
    EXPECT_EQ(loaded->number_text(), "0");
    loaded->destroy();
}

TEST_F(CalculatorTest, AStoredOperandBeyondTheDisplayGivesAnErrorNotACrash)
{
    keys("5*2");
    corvane::testing::MemoryStream s;
    display->store(s);
    // The largest real as the left operand: the product overflows the real.
    const std::vector<uint8_t> largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    std::copy(largest.begin(), largest.end(), s.bytes.end() - 6);
    s.position = 0;
    auto* loaded = new CalculatorDisplay(s);
    loaded->calc_key('=');
    EXPECT_EQ(loaded->number_text(), "Error");
    loaded->destroy();
}

} // namespace
} // namespace codemo::testing
