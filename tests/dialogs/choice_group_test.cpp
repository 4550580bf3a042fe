// Radio and check groups: the column layout, the boxes and marks drawn, the
// arrow keys moving between rows and columns, Space and the hot keys, the
// mouse press and release, the value record and the help context.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/button.h"
#include "dialogs/check_group.h"
#include "dialogs/dialog.h"
#include "dialogs/input_line.h"
#include "dialogs/radio_group.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

constexpr uint16_t KEY_SPACE = 0x3920;
constexpr uint16_t KEY_H = 0x2368;
constexpr uint16_t KEY_Q = 0x1071;
constexpr uint16_t KEY_ALT_F = 0x2100;
constexpr uint16_t KEY_ALT_B = 0x3000;
constexpr uint16_t KEY_B = 0x3062;
constexpr uint16_t KEY_CTRL_E = 0x1205;  // stands for Up

constexpr uint8_t ATTR_NORMAL = 0x30;
constexpr uint8_t ATTR_CURRENT = 0x3F;
constexpr uint8_t ATTR_SHORTCUT = 0x3E;

ChoiceItem* six_items()
{
    return choice_item("~O~ne", choice_item("~T~wo", choice_item("T~h~ree",
           choice_item("~F~our", choice_item("F~i~ve", choice_item("Si~x~", nullptr))))));
}

// The dialog's inside starts at screen column 11, row 3. A radio group of
// six items in three rows, a check group of three, an input line and a
// button.
class ChoiceGroupTest : public DialogTest {
protected:
    ChoiceGroupTest()
    {
        dialog = new RecordingDialog(Rect(10, 2, 70, 16), "Choices");
        radio = new RadioGroup(Rect(2, 1, 32, 4), six_items());
        dialog->insert(radio);
        check = new CheckGroup(Rect(34, 1, 54, 4),
                               choice_item("~B~old", choice_item("~U~nder", choice_item("~W~ide", nullptr))));
        dialog->insert(check);
        line = new InputLine(Rect(2, 6, 22, 7), 30);
        dialog->insert(line);
        ok = new Button(Rect(2, 9, 12, 11), "O~K~", CMD_OK, BUTTON_DEFAULT);
        dialog->insert(ok);
        desktop->insert(dialog);
    }

    // Through the BIOS and the event manager, from the application down.
    uint16_t route(uint16_t key_code)
    {
        key(key_code);
        Event e;
        app->get_event(e);
        app->handle_event(e);
        return e.what;
    }

    static std::string row(View* v, int y)
    {
        Point p = v->to_global(Point{0, static_cast<int16_t>(y)});
        return text(p.x, p.y, v->size.x);
    }
    static std::vector<uint8_t> row_attrs(View* v, int y, int from, int count)
    {
        Point p = v->to_global(Point{static_cast<int16_t>(from), static_cast<int16_t>(y)});
        return attrs(p.x, p.y, count);
    }
    static Point screen_of(View* v, int x, int y)
    {
        return v->to_global(Point{static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }

    RecordingDialog* dialog = nullptr;
    RadioGroup* radio = nullptr;
    CheckGroup* check = nullptr;
    InputLine* line = nullptr;
    Button* ok = nullptr;
};

TEST_F(ChoiceGroupTest, ItemsFillColumnGroupsAsWideAsTheirLongestCaptionWithTildes)
{
    EXPECT_EQ(radio->item_count(), 6);
    EXPECT_EQ(radio->caption(2), "T~h~ree");
    const int columns[] = {0, 0, 0, 13, 13, 13};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(radio->column_of(i), columns[i]) << i;
        EXPECT_EQ(radio->row_of(i), i % 3) << i;
    }
    // The next column group would start after "F~i~ve" and the gap.
    EXPECT_EQ(radio->column_of(6), 13 + 6 + 6);

    struct Hit {
        int16_t x, y;
        int item;
    };
    const Hit hits[] = {{0, 0, 0}, {12, 2, 2}, {13, 0, 3}, {20, 1, 4}, {24, 2, 5}, {25, 2, -1}, {-1, 0, -1}, {0, 3, -1}, {30, 0, -1}};
    for (const Hit& h : hits)
        EXPECT_EQ(radio->item_at(Point{h.x, h.y}), h.item) << h.x << "," << h.y;

    // Past the last item of a short column there is nothing.
    auto* four = new CheckGroup(Rect(0, 0, 30, 3),
                                choice_item("a", choice_item("b", choice_item("c", choice_item("d", nullptr)))));
    EXPECT_EQ(four->item_at(Point{7, 0}), 3);
    EXPECT_EQ(four->item_at(Point{7, 1}), -1);
    four->destroy();
}

TEST_F(ChoiceGroupTest, BoxesMarksAndTheCurrentItemsColours)
{
    radio->select();
    EXPECT_EQ(row(radio, 0), " (\x07) One      ( ) Four        ");
    EXPECT_EQ(row(radio, 1), " ( ) Two      ( ) Five        ");
    EXPECT_EQ(row(radio, 2), " ( ) Three    ( ) Six         ");
    // The current item, only while the group is selected: box and caption in
    // the current colour, its hot key in the current shortcut colour.
    EXPECT_EQ(row_attrs(radio, 0, 0, 8), (std::vector<uint8_t>{ATTR_CURRENT, ATTR_CURRENT, ATTR_CURRENT, ATTR_CURRENT,
                                                               ATTR_CURRENT, ATTR_SHORTCUT, ATTR_CURRENT, ATTR_CURRENT}));
    EXPECT_EQ(row_attrs(radio, 1, 0, 7), (std::vector<uint8_t>{ATTR_NORMAL, ATTR_NORMAL, ATTR_NORMAL, ATTR_NORMAL,
                                                               ATTR_NORMAL, ATTR_SHORTCUT, ATTR_NORMAL}));
    EXPECT_EQ(radio->cursor, (Point{2, 0}));

    uint16_t bits = 0x0005;
    check->set_data(&bits);
    EXPECT_EQ(row(check, 0), " [X] Bold           ");
    EXPECT_EQ(row(check, 1), " [ ] Under          ");
    EXPECT_EQ(row(check, 2), " [X] Wide           ");
    EXPECT_EQ(row_attrs(check, 0, 0, 1)[0], ATTR_NORMAL);

    ok->select();
    EXPECT_EQ(row_attrs(radio, 0, 0, 1)[0], ATTR_NORMAL);
}

TEST_F(ChoiceGroupTest, MonochromeMarkersBracketTheCurrentItemsColumn)
{
    show_markers = true;
    radio->current = 4;
    radio->select();
    // Column group 1 starts at 13 and the next one at 25.
    EXPECT_EQ(row(radio, 1), " ( ) Two     \xAF( ) Five  \xAE     ");
}

struct ArrowCase {
    int from;
    uint16_t key;
    int to;
};

TEST_F(ChoiceGroupTest, ArrowsMoveBetweenRowsAndColumnsAndARadioGroupChooses)
{
    const ArrowCase cases[] = {
        {0, KEY_DOWN, 1}, {5, KEY_DOWN, 0},  {0, KEY_UP, 5},   {2, KEY_UP, 1},    {0, KEY_RIGHT, 3},
        {4, KEY_RIGHT, 2}, {3, KEY_RIGHT, 1}, {1, KEY_LEFT, 3}, {0, KEY_LEFT, 5}, {4, KEY_LEFT, 1},
        {2, KEY_CTRL_E, 1},
    };
    radio->select();
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " key " << std::hex << c.key);
        radio->current = static_cast<int16_t>(c.from);
        EXPECT_EQ(route(c.key), EVT_NOTHING);
        EXPECT_EQ(radio->current, c.to);
        EXPECT_EQ(radio->value, c.to);
    }
    EXPECT_EQ(radio->cursor, (Point{2, 1}));

    // In a check group the arrows move only the highlight.
    check->select();
    EXPECT_EQ(route(KEY_DOWN), EVT_NOTHING);
    EXPECT_EQ(check->current, 1);
    EXPECT_EQ(check->value, 0);
    EXPECT_EQ(check->cursor, (Point{2, 1}));
}

TEST_F(ChoiceGroupTest, ArrowsAreLeftAloneWhenTheGroupHasNoFocus)
{
    line->select();
    Event down = key_event(KEY_DOWN);
    radio->handle_event(down);
    EXPECT_EQ(down.what, EVT_KEY_DOWN);
    EXPECT_EQ(radio->current, 0);
}

TEST_F(ChoiceGroupTest, SpacePressesTheCurrentItem)
{
    check->select();
    check->current = 1;
    EXPECT_EQ(route(KEY_SPACE), EVT_NOTHING);
    EXPECT_EQ(check->value, 0x0002);
    EXPECT_EQ(row(check, 1), " [X] Under          ");
    route(KEY_SPACE);
    EXPECT_EQ(check->value, 0);

    radio->select();
    radio->current = 3;
    radio->value = 0;
    route(KEY_SPACE);
    EXPECT_EQ(radio->value, 3);
}

TEST_F(ChoiceGroupTest, HotKeys)
{
    // Alt+letter from anywhere moves the focus into the group and presses.
    line->select();
    EXPECT_EQ(route(KEY_ALT_F), EVT_NOTHING);
    EXPECT_EQ(dialog->current, radio);
    EXPECT_EQ(radio->current, 3);
    EXPECT_EQ(radio->value, 3);
    EXPECT_EQ(row(radio, 0).substr(13, 4), " (\x07)");

    // A plain letter typed into the focused line stays there.
    line->select();
    route(KEY_B);
    EXPECT_EQ(dialog->current, line);
    EXPECT_EQ(line->text_view(), "b");
    EXPECT_EQ(check->value, 0);

    // Passed on by a focused button, it reaches the group in the
    // post-process phase.
    ok->select();
    EXPECT_EQ(route(KEY_B), EVT_NOTHING);
    EXPECT_EQ(dialog->current, check);
    EXPECT_EQ(check->value, 0x0001);

    // And in the focused group itself; Alt works there too.
    EXPECT_EQ(route(KEY_B), EVT_NOTHING);
    EXPECT_EQ(check->value, 0);
    EXPECT_EQ(route(KEY_ALT_B), EVT_NOTHING);
    EXPECT_EQ(check->value, 0x0001);

    // A letter no item has passes on.
    radio->select();
    EXPECT_NE(route(KEY_Q), EVT_NOTHING);
    EXPECT_EQ(radio->value, 3);

    // Lower case matches the hot key, wherever it stands in the caption.
    EXPECT_EQ(route(KEY_H), EVT_NOTHING);
    EXPECT_EQ(radio->current, 2);
    EXPECT_EQ(radio->value, 2);
}

TEST_F(ChoiceGroupTest, MousePressesTheItemReleasedOverOnly)
{
    Point bold = screen_of(check, 2, 0);
    Point wide = screen_of(check, 7, 2);
    click_step(bold.x, bold.y);
    step([&] {
        EXPECT_EQ(dialog->current, check);
        EXPECT_EQ(check->value, 0x0001);
        mouse_to_cell(wide.x, wide.y);
        mouse_press(true);
    });
    step([&] {
        EXPECT_EQ(check->current, 2);
        EXPECT_TRUE(check->has_state(STATE_CURSOR_VISIBLE));
        mouse_to_cell(bold.x, bold.y);
    });
    step([&] {
        // Off the pressed item the cursor hides.
        EXPECT_FALSE(check->has_state(STATE_CURSOR_VISIBLE));
        mouse_press(false);
    });
    step([&] {
        // Released over another item: nothing pressed, the cursor back.
        EXPECT_EQ(check->value, 0x0001);
        EXPECT_EQ(check->current, 2);
        EXPECT_TRUE(check->has_state(STATE_CURSOR_VISIBLE));
    });
    // A radio item clicked is chosen.
    Point five = screen_of(radio, 15, 1);
    click_step(five.x, five.y);
    step([&] { EXPECT_EQ(radio->value, 4); });
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
}

TEST_F(ChoiceGroupTest, RecordIsTheSixteenBitValue)
{
    EXPECT_EQ(radio->data_size(), 2);
    uint16_t v = 4;
    radio->set_data(&v);
    EXPECT_EQ(radio->value, 4);
    EXPECT_EQ(radio->current, 4);
    // A value that names no item leaves the current item where it was.
    v = 9;
    radio->set_data(&v);
    EXPECT_EQ(radio->value, 9);
    EXPECT_EQ(radio->current, 4);
    EXPECT_EQ(row(radio, 1), " ( ) Two      ( ) Five        ");

    v = 0xA005;
    check->set_data(&v);
    EXPECT_EQ(check->current, 0);
    uint8_t out[3] = {0xEE, 0xEE, 0xEE};
    check->get_data(out);
    EXPECT_EQ(out[0], 0x05);
    EXPECT_EQ(out[1], 0xA0);
    EXPECT_EQ(out[2], 0xEE);

    // In a dialog the groups' records follow each other in insertion order.
    EXPECT_EQ(dialog->data_size(), 2 + 2 + 31);
}

TEST_F(ChoiceGroupTest, EachItemHasItsOwnHelpContext)
{
    radio->help_ctx = 100;
    radio->current = 2;
    EXPECT_EQ(radio->help_context(), 102);
}

TEST_F(ChoiceGroupTest, CheckGroupItemsPastTheSixteenBitsAreInert)
{
    ChoiceItem* items = nullptr;
    for (int i = 19; i >= 0; --i)
        items = choice_item(std::string(1, static_cast<char>('a' + i)), items);
    auto* many = new CheckGroup(Rect(0, 0, 60, 4), items);
    dialog->insert(many);
    EXPECT_EQ(many->item_count(), 20);
    many->item_pressed(15);
    EXPECT_EQ(many->value, 0x8000);
    EXPECT_TRUE(many->item_marked(15));
    many->item_pressed(17);
    EXPECT_EQ(many->value, 0x8000);
    EXPECT_FALSE(many->item_marked(17));
}

} // namespace
} // namespace corvane::testing
