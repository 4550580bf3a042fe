// Message boxes: the centred 40 × 9 box, its title, text area and button
// row, the focus on the leftmost button, and the answers it returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/menu.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "core/format_text.h"
#include "core/keys.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"
#include "dialogs/message_box.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

constexpr uint16_t KEY_ALT_N = 0x3100;
constexpr uint16_t KEY_F2 = 0x3C00;

class MessageBoxTest : public DialogTest {
protected:
    static Dialog* box() { return dynamic_cast<Dialog*>(modal_top); }

    // The buttons of the running box, left to right, with their places.
    struct Placed {
        std::string caption;
        uint16_t command;
        Point origin;
        Point size;
    };
    static std::vector<Placed> buttons()
    {
        std::vector<Placed> found;
        for (int i = box()->count(); i >= 1; --i)
            if (auto* b = dynamic_cast<Button*>(box()->at(i)))
                found.push_back({std::string(text_of(b->title)), b->command, b->origin, b->size});
        return found;
    }
    static FixedText* message() { return dynamic_cast<FixedText*>(box()->first_that([](View* v) {
        return dynamic_cast<FixedText*>(v) != nullptr;
    })); }
};

TEST_F(MessageBoxTest, ErrorWithOkIsCentredOnTheDesktopWithItsButtonAtColumn15)
{
    ASSERT_EQ(desktop->size, (Point{80, 23}));
    const std::string words = "Every word of this message wraps inside the thirty-five columns of the box.";
    step([&] {
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->origin, (Point{20, 7}));
        EXPECT_EQ(box()->size, (Point{40, 9}));
        EXPECT_EQ(std::string(text_of(box()->title_text)), "Error");
        // The text fills rows 2-5, columns 3-37.
        ASSERT_NE(message(), nullptr);
        EXPECT_EQ(message()->origin, (Point{3, 2}));
        EXPECT_EQ(message()->size, (Point{35, 4}));
        auto b = buttons();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].caption, "O~K~");
        EXPECT_EQ(b[0].command, CMD_OK);
        EXPECT_EQ(b[0].origin, (Point{15, 6}));
        EXPECT_EQ(b[0].size, (Point{10, 2}));
        EXPECT_TRUE(box()->current->has_state(STATE_FOCUSED));

        // On the screen: the box's top-left corner is at (20, 8).
        EXPECT_NE(text(20, 8, 40).find(" Error "), std::string::npos);
        EXPECT_EQ(text(23, 10, 35), "Every word of this message wraps   ");
        EXPECT_EQ(text(23, 11, 35), "inside the thirty-five columns of  ");
        EXPECT_EQ(text(23, 12, 35), "the box.                           ");
        EXPECT_EQ(text(35, 14, 10), "    OK   \xDC");
    });
    key_step(KEY_ENTER);
    EXPECT_EQ(message_box(words, nullptr, BOX_ERROR | BOX_OK_BUTTON), CMD_OK);
    EXPECT_EQ(modal_top, nullptr);
}

TEST_F(MessageBoxTest, YesNoAndCancelStartAtColumn3AndTheFocusIsOnYes)
{
    step([&] {
        EXPECT_EQ(std::string(text_of(box()->title_text)), "Confirm");
        auto b = buttons();
        ASSERT_EQ(b.size(), 3u);
        EXPECT_EQ(b[0].caption, "~Y~es");
        EXPECT_EQ(b[1].caption, "~N~o");
        EXPECT_EQ(b[2].caption, "Cancel");
        EXPECT_EQ(b[0].origin, (Point{3, 6}));
        EXPECT_EQ(b[1].origin, (Point{15, 6}));
        EXPECT_EQ(b[2].origin, (Point{27, 6}));
        auto* yes = dynamic_cast<Button*>(box()->current);
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(yes->command, CMD_YES);
        EXPECT_TRUE(yes->is_default);
    });
    // Enter presses the focused button; none of them is the flagged default.
    key_step(KEY_ENTER);
    EXPECT_EQ(message_box("Save the changes?", nullptr,
                          BOX_CONFIRMATION | BOX_YES_BUTTON | BOX_NO_BUTTON | BOX_CANCEL_BUTTON),
              CMD_YES);
}

TEST_F(MessageBoxTest, AnswersComeFromTheButtonsEscAndTheCloseIcon)
{
    const uint16_t yes_no_cancel = BOX_CONFIRMATION | BOX_YES_BUTTON | BOX_NO_BUTTON | BOX_CANCEL_BUTTON;
    key_step(KEY_ALT_N);
    EXPECT_EQ(message_box("Again?", nullptr, yes_no_cancel), CMD_NO);

    // Tab moves right: Yes, No, Cancel.
    key_step(KEY_TAB);
    key_step(KEY_TAB);
    key_step(KEY_ENTER);
    EXPECT_EQ(message_box("Again?", nullptr, yes_no_cancel), CMD_CANCEL);

    // The box at (20, 8) on the screen: OK at column 15 of row 6.
    click_step(20 + 17, 8 + 6);
    EXPECT_EQ(message_box("Click it", nullptr, BOX_ERROR | BOX_OK_BUTTON), CMD_OK);

    key_step(KEY_ESC);
    EXPECT_EQ(message_box("Escape", nullptr, BOX_ERROR | BOX_OK_BUTTON), CMD_CANCEL);

    // Even a box without buttons can be dismissed.
    key_step(KEY_ESC);
    EXPECT_EQ(message_box("No buttons", nullptr, BOX_INFORMATION), CMD_CANCEL);

    // The close icon acts on the press.
    mouse_step(20 + 3, 8);
    press_step(true);
    EXPECT_EQ(message_box("Closed", nullptr, BOX_WARNING | BOX_OK_BUTTON), CMD_CANCEL);
    mouse_press(false);
}

TEST_F(MessageBoxTest, TitlesFollowTheLowTwoBits)
{
    const char* titles[] = {"Warning", "Error", "Information", "Confirm"};
    for (uint16_t kind = 0; kind < 4; ++kind) {
        std::string seen;
        step([&] { seen = std::string(text_of(box()->title_text)); });
        key_step(KEY_ESC);
        message_box("Title", nullptr, static_cast<uint16_t>(kind | BOX_OK_BUTTON));
        EXPECT_EQ(seen, titles[kind]);
    }
}

TEST_F(MessageBoxTest, TextIsFormattedAndCentredByItsCodes)
{
    const FormatSlot params[] = {format_int(3), format_char('A')};
    step([&] {
        EXPECT_EQ(text(23, 10, 35), "  3 files could not be read from   ");
        EXPECT_EQ(text(23, 11, 35), "             drive A:.             ");
    });
    key_step(KEY_ESC);
    message_box("\x03%d files could not be read from drive %c:.", params, BOX_ERROR | BOX_OK_BUTTON);
}

TEST_F(MessageBoxTest, RectangleVersionUsesTheGivenBounds)
{
    step([&] {
        EXPECT_EQ(box()->origin, (Point{2, 3}));
        EXPECT_EQ(box()->size, (Point{50, 10}));
        EXPECT_EQ(message()->origin, (Point{3, 2}));
        EXPECT_EQ(message()->size, (Point{45, 5}));
        auto b = buttons();
        ASSERT_EQ(b.size(), 2u);
        // Row width 22: start (50 - 22) / 2 = 14, on row height - 3.
        EXPECT_EQ(b[0].origin, (Point{14, 7}));
        EXPECT_EQ(b[1].origin, (Point{26, 7}));
    });
    key_step(KEY_ESC);
    EXPECT_EQ(message_box_rect(Rect(2, 3, 52, 13), "Bounds", nullptr, BOX_OK_BUTTON | BOX_CANCEL_BUTTON), CMD_CANCEL);
}

TEST_F(MessageBoxTest, FourButtonsInTheStandardBoxStartInsideTheFrame)
{
    step([&] {
        auto b = buttons();
        ASSERT_EQ(b.size(), 4u);
        EXPECT_EQ(b[0].origin, (Point{1, 6}));
        EXPECT_EQ(b[3].origin, (Point{37, 6}));
    });
    key_step(KEY_ESC);
    EXPECT_EQ(message_box("All four", nullptr, 0x0F00), CMD_CANCEL);
}

// A status line that, like a program's help key, puts up a message box on
// F2 wherever the user is, and notes the answer.
class BoxOnKeyLine : public StatusLine {
public:
    explicit BoxOnKeyLine(const Rect& bounds) : StatusLine(bounds, nullptr) {}
    void handle_event(Event& event) override
    {
        if (event.what == EVT_KEY_DOWN && event.key.key_code == KEY_F2) {
            consume_event(event);
            answers.push_back(message_box("From the menu", nullptr, BOX_ERROR | BOX_OK_BUTTON));
            return;
        }
        StatusLine::handle_event(event);
    }
    std::vector<uint16_t> answers;
};

TEST_F(MessageBoxTest, BoxShownWhileAMenuIsOpenAnswersEnterAndSpace)
{
    constexpr uint16_t KEY_ALT_F = 0x2100;
    constexpr uint16_t KEY_SPACE = 0x3920;
    constexpr uint16_t CMD_OPEN = 1500;
    menu_bar->menu = new_menu(
        new_submenu_item("~F~ile", 0, new_menu(new_menu_item("~O~pen", "", 0, CMD_OPEN, 0, nullptr)), nullptr));
    menu_bar->refresh();
    app->remove(status_line);
    status_line->destroy();
    auto* line = new BoxOnKeyLine(Rect(0, SCREEN_ROWS - 1, SCREEN_COLUMNS, SCREEN_ROWS));
    status_line = line;
    app->insert(line);

    // The menu run holds the focus, so the desktop that runs the boxes is
    // off the focus chain.
    key_step(KEY_ALT_F);
    key_step(KEY_F2);
    step([&] {
        ASSERT_NE(box(), nullptr);
        EXPECT_FALSE(desktop->has_state(STATE_FOCUSED));
        EXPECT_EQ(text(20 + 15 + 4, 8 + 6, 2), "OK");
    });
    key_step(KEY_ENTER);
    key_step(KEY_F2);
    key_step(KEY_SPACE);
    step([&] {
        // Both boxes are gone and the menu's box is still open below the bar.
        EXPECT_EQ(text(20, 8, 40), std::string(40, '\xB0'));
        EXPECT_EQ(text(0, 1, 3), " \xDA\xC4");
    });
    key_step(KEY_ESC);
    run_script();
    EXPECT_EQ(line->answers, (std::vector<uint16_t>{CMD_OK, CMD_OK}));
    EXPECT_EQ(text(0, 1, 3), std::string(3, '\xB0')) << "Esc closed the menu";
}

} // namespace
} // namespace corvane::testing
