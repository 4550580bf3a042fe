// The character chart: the window and its two views, the grid as drawn,
// the cursor moved by keys and by the mouse with the report line following,
// and the stored forms with a cursor a damaged stream puts off the grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "demo/ascii_table.h"
#include "demo/ascii_table_report.h"
#include "demo/ascii_table_window.h"
#include "objects/stream.h"
#include "objects/type_registry.h"
#include "tests/demo/accessory_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/view_group.h"
#include "views/view_types.h"
#include "views/window_frame.h"

namespace codemo::testing {
namespace {

using namespace corvane;
using corvane::testing::MemoryStream;

// The window at the desktop's top left, on screen row 1.
constexpr int TABLE_X = 1;
// The desktop begins on screen row 1 and the frame takes the window's first row, so the grid
// starts on row 2. The report, at row 10 of the window, lands on row 11 in the same way.
constexpr int TABLE_Y = 2;
constexpr int REPORT_Y = 11;
constexpr int REPORT_WIDTH = 32;
constexpr uint8_t ATTR_TEXT = 0x70;   // the grey window's text

// The stored size of a view without data of its own; the table adds nothing to it, as its selected
// character follows from the cursor.
constexpr size_t VIEW_BYTES = 22;

// The character is added separately because code 0 inside a literal would end the text there. The
// result is 8 + 1 + 23 = 32 characters, the full width of the report line.
std::string report_of(char c, const char* numbers)
{
    return std::string("  Char: ") + c + numbers;
}

class AsciiTableTest : public AccessoryTest {
protected:
    AsciiTableTest()
    {
        window = new AsciiTableWindow();
        desktop->insert(window);
        // The grid is expected to be the window's current view, since it receives the keys. The
        // report is never current, so it is found by its type among the window's views.
        table = dynamic_cast<AsciiTable*>(window->current);
        window->for_each([this](View* v) {
            if (auto* r = dynamic_cast<AsciiReport*>(v))
                report = r;
        });
    }

    std::string report_line() const { return text(TABLE_X, REPORT_Y, REPORT_WIDTH); }

    AsciiTableWindow* window = nullptr;
    AsciiTable* table = nullptr;
    AsciiReport* report = nullptr;
};

TEST_F(AsciiTableTest, TheWindowHoldsTheGridOverTheReportLine)
{
    EXPECT_EQ(window->bounds(), Rect(0, 0, 34, 12));
    EXPECT_EQ(window->title(80), "ASCII Chart");
    EXPECT_EQ(window->number, 0);
    EXPECT_EQ(window->flags, WINDOW_MOVE | WINDOW_CLOSE);
    EXPECT_EQ(window->window_palette, WINDOW_GRAY);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(report, nullptr);
    // The right and bottom edges are exclusive, so this is 32 columns by 8 rows, one cell for each
    // of the 256 codes. Row 9 is left free between the grid and the report.
    EXPECT_EQ(table->bounds(), Rect(1, 1, 33, 9));
    EXPECT_EQ(report->bounds(), Rect(1, 10, 33, 11));
    EXPECT_TRUE(table->options & OPT_FRAMED);
    EXPECT_TRUE(report->options & OPT_FRAMED);
    EXPECT_TRUE(report->event_mask & EVT_BROADCAST);
    EXPECT_TRUE(table->has_state(STATE_FOCUSED | STATE_CURSOR_VISIBLE | STATE_CURSOR_INSERT));
}

TEST_F(AsciiTableTest, TheGridShowsEveryCodeAndTheReportStartsOnZero)
{
    for (int row = 0; row < ASCII_TABLE_ROWS; ++row) {
        std::string expected;
        // A code's place is its row times 32 plus its column: "A", 65, stands in row 2, column 1.
        for (int column = 0; column < ASCII_TABLE_COLUMNS; ++column)
            expected += static_cast<char>(32 * row + column);
        EXPECT_EQ(text(TABLE_X, TABLE_Y + row, ASCII_TABLE_COLUMNS), expected) << "row " << row;
    }
    EXPECT_EQ(attr_at(TABLE_X, TABLE_Y), ATTR_TEXT);
    EXPECT_EQ(attr_at(TABLE_X + 31, TABLE_Y + 7), ATTR_TEXT);
    EXPECT_EQ(report_line(), report_of('\0', " Decimal:   0 Hex: 00  "));
    EXPECT_EQ(attr_at(TABLE_X, REPORT_Y), ATTR_TEXT);
}

TEST_F(AsciiTableTest, KeysMoveTheCursorAndTheReportFollows)
{
    struct Case {
        uint16_t key_code;
        Point cursor;    // after the key
        const char* report;
    };
    // The cases build on each other, each starting where the last one left the cursor. A key with
    // a character jumps to the cell of its low byte: 0x00E1 is 225 = 7 * 32 + 1, so column 1 of
    // row 7. Tab, Esc and Enter count as the characters 9, 27 and 13. Where the report is null,
    // the cursor and the code are still compared.
    const Case cases[] = {
        {0x1E41, {1, 2}, "  Char: A Decimal:  65 Hex: 41  "},   // "A"
        {KEY_RIGHT, {2, 2}, "  Char: B Decimal:  66 Hex: 42  "},
        {KEY_DOWN, {2, 3}, "  Char: b Decimal:  98 Hex: 62  "},
        {KEY_END, {31, 7}, "  Char: \xFF Decimal: 255 Hex: FF  "},
        {KEY_RIGHT, {31, 7}, nullptr},                             // no wrap at the edges
        {KEY_DOWN, {31, 7}, nullptr},
        {KEY_HOME, {0, 0}, nullptr},
        {KEY_LEFT, {0, 0}, nullptr},
        {KEY_UP, {0, 0}, nullptr},
        {KEY_TAB, {9, 0}, "  Char: \t Decimal:   9 Hex: 09  "},
        {KEY_ESC, {27, 0}, nullptr},
        {KEY_ENTER, {13, 0}, nullptr},
        {0x00E1, {1, 7}, "  Char: \xE1 Decimal: 225 Hex: E1  "},  // typed on the keypad with Alt
        // Keys without a character, F1 among them, go to code 0.
        {KEY_F1, {0, 0}, nullptr},
        {0x5200, {0, 0}, nullptr},                                 // Ins
    };
    for (const Case& c : cases) {
        Event e = key_event(c.key_code);
        // The event is passed by hand instead of through press, which keeps its event to itself;
        // here the test has to see that the table consumed it, even when the cursor could not
        // move.
        app->handle_event(e);
        EXPECT_EQ(e.what, EVT_NOTHING) << std::hex << c.key_code;
        EXPECT_EQ(table->cursor, c.cursor) << std::hex << c.key_code;
        const auto code = static_cast<uint32_t>(32 * c.cursor.y + c.cursor.x);
        EXPECT_EQ(report->ascii_char, code) << std::hex << c.key_code;
        if (c.report) {
            EXPECT_EQ(report_line(), c.report) << std::hex << c.key_code;
        }
    }
}

TEST_F(AsciiTableTest, TheMouseDragsTheCursorAndLeavesItOnTheLastCellInside)
{
    // Press on "A", drag over "z", out of the grid to the right, and let go.
    mouse_step(TABLE_X + 1, TABLE_Y + 2);
    button_step(true);
    // This step runs while the drag waits for more mouse input, so it sees the cursor already
    // moved by the press, with the button still down.
    step([this] {
        EXPECT_EQ(table->cursor, Point(1, 2));
        EXPECT_EQ(report_line(), report_of('A', " Decimal:  65 Hex: 41  "));
        support::mouse_to_text_cell(machine(), TABLE_X + 26, TABLE_Y + 3);
    });
    // Column 40 lies outside the 32 columns of the grid, so the cursor has to stay at column 26 of
    // row 3, which is 3 * 32 + 26 = 122, "z".
    mouse_step(TABLE_X + 40, TABLE_Y + 5);
    step([this] {
        EXPECT_EQ(table->cursor, Point(26, 3));
        support::mouse_button(machine(), 0, false);
    });
    run_script();
    EXPECT_EQ(table->cursor, Point(26, 3));
    EXPECT_EQ(report_line(), report_of('z', " Decimal: 122 Hex: 7A  "));

    // A later click elsewhere moves it again.
    click_steps(TABLE_X + 16, TABLE_Y + 1);
    run_script();
    EXPECT_EQ(table->cursor, Point(16, 1));
    EXPECT_EQ(report_line(), report_of('0', " Decimal:  48 Hex: 30  "));
}

TEST_F(AsciiTableTest, TheStoredFormsAreTheViewsAndTheReportsFourBytes)
{
    // Moves off code 0 first, so that the stored cursor and the report's number differ from the
    // values of a new chart.
    press(0x1E41);   // "A"
    MemoryStream s;
    table->store(s);
    EXPECT_EQ(s.bytes.size(), VIEW_BYTES);
    report->store(s);
    ASSERT_EQ(s.bytes.size(), 2 * VIEW_BYTES + 4);
    // The code is stored as a 32-bit number with its low byte first, so 65 becomes 65, 0, 0, 0.
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.end() - 4, s.bytes.end()), (std::vector<uint8_t>{65, 0, 0, 0}));

    s.position = 0;
    // The views are read in the order in which they were stored, since the stream here holds their
    // bare data with nothing to tell them apart. They are in no window, so the test destroys them
    // itself.
    auto* table_loaded = new AsciiTable(s);
    auto* report_loaded = new AsciiReport(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(table_loaded->cursor, Point(1, 2));
    EXPECT_EQ(table_loaded->current_char(), 'A');
    EXPECT_EQ(report_loaded->ascii_char, 65u);
    table_loaded->destroy();
    report_loaded->destroy();
}

TEST_F(AsciiTableTest, ALoadedCursorOffTheGridIsClamped)
{
    struct Case {
        Point stored;
        Point loaded;
    };
    const Case cases[] = {
        {{40, 3}, {31, 3}},
        {{5, 8}, {5, 7}},
        {{-1, -7}, {0, 0}},
        {{32767, -32768}, {31, 0}},
        {{31, 7}, {31, 7}},
    };
    for (const Case& c : cases) {
        // The cursor is set directly, past the limits that the keys and the mouse keep to, and
        // written as it is; the loading constructor has to bring it back. Each axis is clamped by
        // itself, so 40,3 becomes 31,3 and keeps its row.
        table->cursor = c.stored;
        MemoryStream s;
        table->store(s);
        s.position = 0;
        auto* loaded = new AsciiTable(s);
        EXPECT_EQ(loaded->cursor, c.loaded) << c.stored.x << "," << c.stored.y;
        loaded->destroy();
    }
}

TEST_F(AsciiTableTest, AReportWithUpperBytesShowsOnlyTheCode)
{
    // The low byte 0x41 is the code to show; the upper bytes must not leak into the decimal or
    // hexadecimal columns, which have room for three and two digits.
    report->ascii_char = 0x12345641;
    report->draw();
    EXPECT_EQ(report_line(), report_of('A', " Decimal:  65 Hex: 41  "));
}

// A whole window written and read back in its type envelope, as the
// desktop file does.
TEST_F(AsciiTableTest, TheWholeWindowTravelsThroughItsRegisteredTypes)
{
    // The types have to be registered before the window is written, since the stream marks an
    // object with its registered type number. The fixture empties the registry around each test.
    register_view_types();
    register_ascii_table_types();
    press(0x1E41);   // "A"

    MemoryStream s;
    s.put(window);
    ASSERT_EQ(s.status, STREAM_OK);
    // The type number comes first in the stream, low byte first.
    EXPECT_EQ(s.bytes[0] | (s.bytes[1] << 8), TYPE_ID_ASCII_TABLE_WINDOW);
    // The old window goes before the new one is loaded, so the report line read below can come
    // from the loaded window alone. The fixture's window pointer must not be used after this.
    window->destroy();

    s.position = 0;
    auto* loaded = s.get_as<AsciiTableWindow>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(s.status, STREAM_OK);
    desktop->insert(loaded);
    auto* loaded_table = dynamic_cast<AsciiTable*>(loaded->current);
    ASSERT_NE(loaded_table, nullptr);
    EXPECT_EQ(loaded_table->cursor, Point(1, 2));
    EXPECT_EQ(report_line(), report_of('A', " Decimal:  65 Hex: 41  "));
    // The loaded window is a working one: the key reaches its grid, and its report still follows
    // the cursor.
    press(KEY_RIGHT);
    EXPECT_EQ(report_line(), report_of('B', " Decimal:  66 Hex: 42  "));
}

} // namespace
} // namespace codemo::testing
