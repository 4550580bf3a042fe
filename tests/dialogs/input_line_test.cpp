// The input line: the editing keys pressed on the keyboard, the scrolled and
// selected drawing with its arrows, the cursor's place and shape, the mouse
// (scrolling at the edges, dragging a selection, a double click), the focus
// selecting all, and the record it exchanges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "core/screen.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/input_line.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

// Make codes of a US keyboard; 0xE0 in the high byte for the grey keys.
constexpr uint16_t SC_LEFT = 0xE04B;
constexpr uint16_t SC_RIGHT = 0xE04D;
constexpr uint16_t SC_HOME = 0xE047;
constexpr uint16_t SC_END = 0xE04F;
constexpr uint16_t SC_INS = 0xE052;
constexpr uint16_t SC_DEL = 0xE053;
constexpr uint16_t SC_BACKSPACE = 0x0E;
constexpr uint16_t SC_ENTER = 0x1C;
constexpr uint16_t SC_SHIFT = 0x2A;
constexpr uint16_t SC_CTRL = 0x1D;

constexpr uint16_t letter_scan(char c)
{
    // The letter rows from make code 0x10 on, with the keys between them as '.'.
    constexpr std::string_view ROWS = "qwertyuiop....asdfghjkl.....zxcvbnm";
    for (uint16_t i = 0; i < ROWS.size(); ++i)
        if (ROWS[i] == c)
            return static_cast<uint16_t>(0x10 + i);
    return 0;
}
static_assert(letter_scan('q') == 0x10 && letter_scan('a') == 0x1E && letter_scan('z') == 0x2C &&
              letter_scan('m') == 0x32);

// One key press, with the modifier held around it (0 for none).
struct Stroke {
    uint16_t scan;
    uint16_t modifier = 0;
};

constexpr Stroke letter(char c) { return Stroke{letter_scan(c)}; }
constexpr Stroke ctrl(char c) { return Stroke{letter_scan(c), SC_CTRL}; }
constexpr Stroke LEFT{SC_LEFT};
constexpr Stroke RIGHT{SC_RIGHT};
constexpr Stroke HOME{SC_HOME};
constexpr Stroke END{SC_END};
constexpr Stroke INS{SC_INS};
constexpr Stroke DEL{SC_DEL};
constexpr Stroke BACKSPACE{SC_BACKSPACE};
constexpr Stroke SHIFT_RIGHT{SC_RIGHT, SC_SHIFT};
constexpr Stroke SHIFT_LEFT{SC_LEFT, SC_SHIFT};

constexpr uint8_t ATTR_TEXT = 0x1F;
constexpr uint8_t ATTR_SELECTION = 0x2F;
constexpr uint8_t ATTR_ARROWS = 0x1A;

const std::string TWENTY = "abcdefghijklmnopqrst";

// A dialog whose inside starts at screen column 11, row 3, with a 12-column
// line of at most 20 characters at (2, 1) and a button to take the focus.
class InputLineTest : public DialogTest {
protected:
    InputLineTest()
    {
        dialog = new RecordingDialog(Rect(10, 2, 50, 12), "Input");
        line = new InputLine(Rect(2, 1, 14, 2), 20);
        dialog->insert(line);
        ok = new Button(Rect(2, 4, 12, 6), "O~K~", CMD_OK, BUTTON_DEFAULT);
        dialog->insert(ok);
        desktop->insert(dialog);
        line->select();
    }

    // The text, then the cursor and the selection, as a test states them.
    void start(const std::string& s, int cursor, int sel_start, int sel_end)
    {
        set_text(s);
        line->set_state(STATE_CURSOR_INSERT, false);
        line->cursor_pos = static_cast<int16_t>(cursor);
        line->sel_start = static_cast<int16_t>(sel_start);
        line->sel_end = static_cast<int16_t>(sel_end);
    }
    void set_text(const std::string& s)
    {
        std::vector<uint8_t> record(line->data_size());
        record[0] = static_cast<uint8_t>(s.size());
        std::memcpy(record.data() + 1, s.data(), s.size());
        line->set_data(record.data());
    }

    // Pressed on the keyboard and routed from the application down.
    void press(const Stroke& k)
    {
        if (k.modifier)
            tap_with({k.modifier}, k.scan);
        else
            tap_key(k.scan);
        Event e;
        app->get_event(e);
        ASSERT_EQ(e.what, EVT_KEY_DOWN);
        app->handle_event(e);
        EXPECT_EQ(e.what, EVT_NOTHING) << "the line left key " << std::hex << e.key.key_code;
    }

    std::string line_row() const
    {
        Point p = line->to_global(Point{0, 0});
        return text(p.x, p.y, line->size.x);
    }
    std::vector<uint8_t> line_attrs() const
    {
        Point p = line->to_global(Point{0, 0});
        return attrs(p.x, p.y, line->size.x);
    }
    Point screen_of(int x) const { return line->to_global(Point{static_cast<int16_t>(x), 0}); }

    RecordingDialog* dialog = nullptr;
    InputLine* line = nullptr;
    Button* ok = nullptr;
};

struct EditCase {
    const char* what;
    std::string start;
    int cursor, sel_start, sel_end;
    std::vector<Stroke> keys;
    std::string end;
    int end_cursor, end_first;
};

TEST_F(InputLineTest, EditingKeys)
{
    const EditCase cases[] = {
        {"typing at the end", "abc", 3, 0, 0, {letter('d')}, "abcd", 4, 0},
        {"typing at the start", "abc", 0, 0, 0, {letter('x')}, "xabc", 1, 0},
        {"typing replaces the whole selection", "abcdef", 0, 0, 6, {letter('x')}, "x", 1, 0},
        {"typing replaces part of it", "abcdef", 4, 1, 4, {letter('x')}, "axef", 2, 0},
        {"left", "abc", 2, 0, 0, {LEFT}, "abc", 1, 0},
        {"left at the start drops the selection", "abc", 0, 0, 3, {LEFT}, "abc", 0, 0},
        {"right at the end", "abc", 3, 0, 0, {RIGHT}, "abc", 3, 0},
        {"home and end", "abcdef", 3, 0, 0, {HOME}, "abcdef", 0, 0},
        {"end", "abcdef", 3, 0, 0, {END}, "abcdef", 6, 0},
        {"backspace", "abc", 2, 0, 0, {BACKSPACE}, "ac", 1, 0},
        {"backspace at the start", "abc", 0, 0, 0, {BACKSPACE}, "abc", 0, 0},
        {"backspace leaves the selection's text", "abcdef", 4, 0, 6, {BACKSPACE}, "abcef", 3, 0},
        {"del takes the character under the cursor", "abc", 1, 0, 0, {DEL}, "ac", 1, 0},
        {"del at the end", "abc", 3, 0, 0, {DEL}, "abc", 3, 0},
        {"del takes the selection", "abcdef", 5, 1, 4, {DEL}, "aef", 1, 0},
        {"ins, then typing overwrites", "abc", 1, 0, 0, {INS, letter('x')}, "axc", 2, 0},
        {"overwriting at the end appends", "abc", 3, 0, 0, {INS, letter('x')}, "abcx", 4, 0},
        {"ins twice inserts again", "abc", 1, 0, 0, {INS, INS, letter('x')}, "axbc", 2, 0},
        {"ctrl+y, then a fresh text", "abcdef", 4, 0, 0, {ctrl('y'), letter('q')}, "q", 1, 0},
        {"ctrl+d and ctrl+s move right and left", "abcd", 1, 0, 0, {ctrl('d'), ctrl('d'), ctrl('s')}, "abcd", 2, 0},
        {"ctrl+f and ctrl+a go to the end and the start", "abcd", 1, 0, 0, {ctrl('f')}, "abcd", 4, 0},
        {"ctrl+a", "abcd", 3, 0, 0, {ctrl('a')}, "abcd", 0, 0},
        {"ctrl+g deletes", "abcd", 0, 0, 0, {ctrl('g')}, "bcd", 0, 0},
        {"ctrl+v overwrites", "abcd", 0, 0, 0, {ctrl('v'), letter('x')}, "xbcd", 1, 0},
        {"a full field drops the character", TWENTY, 20, 0, 0, {letter('u')}, TWENTY, 20, 10},
        {"a full field takes it over a selection", TWENTY, 0, 0, 20, {letter('u')}, "u", 1, 0},
        {"a full field takes it in overwrite mode", TWENTY, 0, 0, 0, {INS, letter('u')}, "ubcdefghijklmnopqrst", 1, 0},
        {"end scrolls the text", TWENTY, 0, 0, 0, {END}, TWENTY, 20, 10},
        {"home scrolls it back", TWENTY, 0, 0, 0, {END, HOME}, TWENTY, 0, 0},
        {"backspace scrolls with the text", TWENTY, 0, 0, 0, {END, BACKSPACE}, TWENTY.substr(0, 19), 19, 9},
        {"typing at the right edge scrolls", "abcdefghij", 10, 0, 0, {letter('k')}, "abcdefghijk", 11, 1},
        {"shift+right moves and drops the selection", "abc", 0, 0, 3, {SHIFT_RIGHT, SHIFT_RIGHT}, "abc", 2, 0},
        {"shift+left too", "abc", 3, 1, 3, {SHIFT_LEFT}, "abc", 2, 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.start, c.cursor, c.sel_start, c.sel_end);
        for (const Stroke& k : c.keys)
            press(k);
        EXPECT_EQ(line->text_view(), c.end);
        EXPECT_EQ(line->cursor_pos, c.end_cursor);
        EXPECT_EQ(line->first_pos, c.end_first);
        EXPECT_EQ(line->sel_start, 0);
        EXPECT_EQ(line->sel_end, 0);
    }
}

TEST_F(InputLineTest, KeysItDoesNotTakeGoOnToTheDialog)
{
    start("abc", 1, 0, 3);
    // Enter reaches the default button through the dialog.
    tap_key(SC_ENTER);
    Event e;
    app->get_event(e);
    app->handle_event(e);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(line->text_view(), "abc");
    EXPECT_EQ(line->sel_end, 3);
    app->get_event(e);
    EXPECT_EQ(e.what, EVT_BROADCAST);
    EXPECT_EQ(e.message.command, CMD_DEFAULT);

    // An unfocused line takes nothing.
    ok->select();
    Event letter = key_event(0x2D78);
    line->handle_event(letter);
    EXPECT_EQ(letter.what, EVT_KEY_DOWN);
    EXPECT_EQ(line->text_view(), "abc");
}

TEST_F(InputLineTest, LongTextScrolledToItsEndShowsTheLeftArrowOnly)
{
    // A 10-column line of 20 characters with the cursor at the end.
    auto* narrow = new InputLine(Rect(2, 2, 12, 3), 30);
    dialog->insert(narrow);
    narrow->select();
    std::vector<uint8_t> record(31);
    record[0] = 20;
    std::memcpy(record.data() + 1, TWENTY.data(), 20);
    narrow->set_data(record.data());
    Event end = key_event(KEY_END);
    narrow->handle_event(end);
    EXPECT_EQ(narrow->first_pos, 12);
    Point p = narrow->to_global(Point{0, 0});
    EXPECT_EQ(text(p.x, p.y, 10), "\x11mnopqrst ");
    EXPECT_EQ(attrs(p.x, p.y, 10), (std::vector<uint8_t>{ATTR_ARROWS, ATTR_TEXT, ATTR_TEXT, ATTR_TEXT, ATTR_TEXT,
                                                         ATTR_TEXT, ATTR_TEXT, ATTR_TEXT, ATTR_TEXT, ATTR_TEXT}));
    EXPECT_EQ(narrow->cursor, (Point{9, 0}));

    // Back at the start only the right arrow shows; the whole text is
    // selected, but only its shown part takes the selection colour.
    narrow->select_all(true);
    EXPECT_EQ(text(p.x, p.y, 10), " abcdefgh\x10");
    std::vector<uint8_t> expected(10, ATTR_SELECTION);
    expected[0] = ATTR_TEXT;
    expected[9] = ATTR_ARROWS;
    EXPECT_EQ(attrs(p.x, p.y, 10), expected);

    // Without the selected state neither the left arrow nor the selection shows.
    narrow->first_pos = 5;
    narrow->sel_start = 6;
    narrow->sel_end = 8;
    narrow->set_state(STATE_SELECTED, false);
    narrow->first_pos = 5;
    narrow->draw();
    EXPECT_EQ(text(p.x, p.y, 10), " fghijklm\x10");
    EXPECT_EQ(attrs(p.x, p.y, 10)[2], ATTR_TEXT);
}

TEST_F(InputLineTest, SelectionColoursOnlyItsOwnColumns)
{
    start("abcdef", 0, 0, 0);
    line->sel_start = 2;
    line->sel_end = 4;
    line->draw();
    EXPECT_EQ(line_row(), " abcdef     ");
    std::vector<uint8_t> expected(12, ATTR_TEXT);
    expected[3] = expected[4] = ATTR_SELECTION;
    EXPECT_EQ(line_attrs(), expected);
}

TEST_F(InputLineTest, CursorFollowsTheEditingPositionAndShowsTheMode)
{
    start("abcdef", 0, 0, 0);
    press(RIGHT);
    press(RIGHT);
    EXPECT_EQ(line->cursor, (Point{3, 0}));
    const uint16_t underline = bios_cursor_shape();
    EXPECT_EQ(underline, default_cursor_shape);
    press(INS);
    EXPECT_TRUE(line->has_state(STATE_CURSOR_INSERT));
    // Overwriting shows the block: from the top line to the underline's end.
    EXPECT_EQ(bios_cursor_shape(), underline & 0x00FF);
    press(INS);
    EXPECT_EQ(bios_cursor_shape(), underline);
}

TEST_F(InputLineTest, FocusSelectsAllAndLeavingDropsTheSelection)
{
    set_text("hello");
    press(END);
    ok->select();
    EXPECT_EQ(line->sel_end, 0);
    EXPECT_EQ(line->cursor_pos, 0);
    EXPECT_EQ(line->first_pos, 0);
    line->select();
    EXPECT_EQ(line->sel_start, 0);
    EXPECT_EQ(line->sel_end, 5);
    EXPECT_EQ(line->cursor_pos, 0);
    EXPECT_EQ(line->text_view(), "hello");
    std::vector<uint8_t> expected(12, ATTR_TEXT);
    for (int i = 1; i <= 5; ++i)
        expected[static_cast<size_t>(i)] = ATTR_SELECTION;
    EXPECT_EQ(line_attrs(), expected);
}

TEST_F(InputLineTest, RecordIsTheLengthByteTheCharactersAndZeros)
{
    auto* ten = new InputLine(Rect(2, 2, 12, 3), 10);
    dialog->insert(ten);
    EXPECT_EQ(ten->data_size(), 11);
    const uint8_t hello[11] = {5, 'h', 'e', 'l', 'l', 'o', 'X', 'X', 'X', 'X', 'X'};
    ten->set_data(hello);
    EXPECT_EQ(ten->text_view(), "hello");
    std::vector<uint8_t> out(12, 0xEE);
    ten->get_data(out.data());
    EXPECT_EQ(out, (std::vector<uint8_t>{5, 'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0xEE}));

    // A length byte beyond the field keeps only what fits, and nothing is
    // written past the record.
    const uint8_t too_long[11] = {200, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    ten->set_data(too_long);
    EXPECT_EQ(ten->text_view(), "0123456789");
    std::fill(out.begin(), out.end(), 0xEE);
    ten->get_data(out.data());
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[11], 0xEE);
}

TEST_F(InputLineTest, ConstructorKeepsTheMaximumWithinALengthByte)
{
    auto* huge = new InputLine(Rect(2, 2, 12, 3), 1000);
    auto* negative = new InputLine(Rect(2, 2, 12, 3), -4);
    EXPECT_EQ(huge->max_length, 255);
    EXPECT_EQ(huge->data_size(), 256);
    EXPECT_EQ(negative->max_length, 0);
    EXPECT_EQ(negative->data_size(), 1);
    // Nothing fits in an empty field.
    dialog->insert(negative);
    negative->select();
    Event x = key_event(0x2D78);
    negative->handle_event(x);
    EXPECT_EQ(negative->text_view(), "");
    huge->destroy();
}

// ---- the mouse, through the dialog's modal run ------------------------------

TEST_F(InputLineTest, ClickInTheRightColumnScrollsWhileTheButtonIsHeld)
{
    set_text(TWENTY);
    Point right = screen_of(11);
    mouse_step(right.x, right.y);
    press_step(true);
    step([&] { EXPECT_EQ(line->first_pos, 1); });
    // The auto-repeat starts after its delay and comes once a tick.
    step([&] { advance_ticks(9); });
    step([&] {
        EXPECT_EQ(line->first_pos, 2);
        advance_ticks(1);
    });
    // Held on, it stops where the end of the text reaches the arrow's column.
    for (int i = 0; i < 10; ++i)
        step([&] { advance_ticks(1); });
    step([&] {
        EXPECT_EQ(line->first_pos, 10);
        EXPECT_EQ(line_row(), "\x11klmnopqrst ");
        mouse_press(false);
    });
    // After the release, time passing scrolls nothing.
    step([&] { advance_ticks(20); });
    // A press in the left column scrolls back at once.
    step([&] {
        EXPECT_EQ(line->first_pos, 10);
        Point left = screen_of(0);
        mouse_to_cell(left.x, left.y);
        mouse_press(true);
    });
    step([&] {
        EXPECT_EQ(line->first_pos, 9);
        mouse_press(false);
    });
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
    EXPECT_EQ(line->first_pos, 9);
}

TEST_F(InputLineTest, DraggingSelectsAndADoubleClickSelectsAll)
{
    set_text("hello world");
    // From the 'e' (column 2) to the 'o' of "world" (column 9).
    Point from = screen_of(2);
    Point to = screen_of(9);
    mouse_step(from.x, from.y);
    press_step(true);
    step([&] {
        EXPECT_EQ(line->sel_start, 1);
        EXPECT_EQ(line->sel_end, 1);
        mouse_to_cell(to.x, to.y);
    });
    press_step(false);
    step([&] {
        EXPECT_EQ(line->sel_start, 1);
        EXPECT_EQ(line->sel_end, 8);
        EXPECT_EQ(line->cursor_pos, 8);
        // Dragging back past the anchor turns the selection round.
        Point back = screen_of(1);
        mouse_to_cell(back.x, back.y);
        mouse_press(true);
    });
    step([&] {
        EXPECT_EQ(line->sel_start, 0);
        EXPECT_EQ(line->sel_end, 0);
        mouse_to_cell(from.x, from.y);
    });
    step([&] {
        mouse_press(false);
        EXPECT_EQ(line->sel_start, 0);
        EXPECT_EQ(line->sel_end, 1);
        EXPECT_EQ(line->cursor_pos, 1);
    });
    // Far apart in time from the last click, then two at once.
    step([&] { advance_ticks(30); });
    step([&] {
        mouse_press(true);
        mouse_press(false);
        mouse_press(true);
    });
    press_step(false);
    step([&] {
        EXPECT_EQ(line->sel_start, 0);
        EXPECT_EQ(line->sel_end, 11);
        key(0x2D78);
    });
    step([&] { EXPECT_EQ(line->text_view(), "x"); });
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
}

TEST_F(InputLineTest, ClickOnAnUnselectedLineSelectsItAndPlacesTheCursor)
{
    set_text("hello");
    ok->select();
    Point p = screen_of(4);
    click_step(p.x, p.y);
    step([&] {
        EXPECT_EQ(dialog->current, line);
        EXPECT_EQ(line->cursor_pos, 3);
        EXPECT_EQ(line->sel_end, line->sel_start);
    });
    end_step();
    run(dialog);
}

} // namespace
} // namespace corvane::testing
