// The colour choosers and the monochrome selector: the swatch grid and its
// mark, arrow keys through rows and columns, the mouse with its way back,
// and what each announces to the dialog or takes from the sample.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/color_commands.h"
#include "dialogs/color_selector.h"
#include "dialogs/mono_selector.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

constexpr uint8_t FULL_BLOCK = 0xDB;
constexpr uint8_t MARK = 0x08;
constexpr uint8_t BULLET = 0x07;

// (command, colour) of every choice announced to the dialog, in order.
using Announcements = std::vector<std::pair<uint16_t, uint16_t>>;
constexpr uint16_t FG = CMD_FOREGROUND_CHANGED;
constexpr uint16_t BG = CMD_BACKGROUND_CHANGED;

class ColorSelectorTest : public DialogTest {
protected:
    ColorSelectorTest()
    {
        dialog = new RecordingDialog(Rect(5, 3, 45, 17), "Choosers");
        fore = new ColorSelector(Rect(2, 2, 14, 6), ColorKind::FOREGROUND);
        dialog->insert(fore);
        back = new ColorSelector(Rect(2, 8, 14, 10), ColorKind::BACKGROUND);
        dialog->insert(back);
        mono = new MonoSelector(Rect(20, 2, 36, 7));
        dialog->insert(mono);
        desktop->insert(dialog);
    }

    Announcements announced() const
    {
        Announcements a;
        for (const Message& m : dialog->messages)
            if (m.what == EVT_BROADCAST && (m.command == FG || m.command == BG))
                a.emplace_back(m.command, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(m.info)));
        return a;
    }

    static Point screen_of(View* v, int x, int y) { return v->to_global(Point{int16_t(x), int16_t(y)}); }
    static uint16_t cell_of(View* v, int x, int y)
    {
        Point p = screen_of(v, x, y);
        return cell(p.x, p.y);
    }

    RecordingDialog* dialog = nullptr;
    ColorSelector* fore = nullptr;
    ColorSelector* back = nullptr;
    MonoSelector* mono = nullptr;
};

TEST_F(ColorSelectorTest, SwatchesShowEachColourWithTheMarkOnTheChosenOne)
{
    fore->color = 6;
    fore->refresh();
    // Colour k is three full blocks in attribute k; the chosen one's middle
    // cell holds the mark in its own colour.
    for (int k = 0; k < 16; ++k) {
        const int x = (k % 4) * 3;
        const int y = k / 4;
        const uint16_t block = make_cell(FULL_BLOCK, static_cast<uint8_t>(k));
        EXPECT_EQ(cell_of(fore, x, y), block) << "colour " << k;
        EXPECT_EQ(cell_of(fore, x + 1, y), k == 6 ? make_cell(MARK, 0x06) : block) << "colour " << k;
        EXPECT_EQ(cell_of(fore, x + 2, y), block) << "colour " << k;
    }
    // Colour 0's mark is on light grey, or it would be black on black.
    fore->color = 0;
    fore->refresh();
    EXPECT_EQ(cell_of(fore, 0, 0), make_cell(FULL_BLOCK, 0x00));
    EXPECT_EQ(cell_of(fore, 1, 0), make_cell(MARK, 0x70));
    EXPECT_EQ(cell_of(fore, 7, 1), make_cell(FULL_BLOCK, 0x06));

    // The background grid has only the eight background colours.
    back->color = 7;
    back->refresh();
    EXPECT_EQ(cell_of(back, 10, 1), make_cell(MARK, 0x07));
    EXPECT_EQ(cell_of(back, 9, 1), make_cell(FULL_BLOCK, 0x07));
}

TEST_F(ColorSelectorTest, ArrowKeysRunThroughRowsAndOnIntoTheNextColumn)
{
    struct Case {
        ColorKind kind;
        uint8_t from;
        uint16_t key;
        uint8_t to;
    };
    constexpr ColorKind F = ColorKind::FOREGROUND;
    constexpr ColorKind B = ColorKind::BACKGROUND;
    const Case cases[] = {
        {F, 5, KEY_LEFT, 4},   {F, 0, KEY_LEFT, 15},  {F, 14, KEY_RIGHT, 15}, {F, 15, KEY_RIGHT, 0},
        {F, 9, KEY_UP, 5},     {F, 0, KEY_UP, 15},    {F, 2, KEY_UP, 13},     {F, 11, KEY_DOWN, 15},
        {F, 14, KEY_DOWN, 3},  {F, 15, KEY_DOWN, 0},  {F, 12, KEY_DOWN, 1},
        {B, 1, KEY_UP, 4},     {B, 0, KEY_UP, 7},     {B, 6, KEY_UP, 2},      {B, 5, KEY_DOWN, 2},
        {B, 3, KEY_DOWN, 7},   {B, 7, KEY_DOWN, 0},   {B, 7, KEY_RIGHT, 0},   {B, 0, KEY_LEFT, 7},
        // The control-letter arrows too: Ctrl+D is right, Ctrl+E up.
        {F, 3, 0x2004, 4},     {B, 6, 0x1205, 2},
    };
    for (const Case& c : cases) {
        ColorSelector* s = c.kind == F ? fore : back;
        s->color = c.from;
        dialog->messages.clear();
        Event e = key_event(c.key);
        s->handle_event(e);
        EXPECT_EQ(s->color, c.to) << int(c.from) << " key " << std::hex << c.key;
        EXPECT_EQ(e.what, EVT_NOTHING);
        EXPECT_EQ(announced(), (Announcements{{c.kind == F ? FG : BG, c.to}}));
    }
    // Anything else is left for others.
    Event other = key_event(0x1E61);
    fore->handle_event(other);
    EXPECT_EQ(other.what, EVT_KEY_DOWN);
}

TEST_F(ColorSelectorTest, DraggingFollowsThePointerAndOutsideRestoresThePressedColour)
{
    fore->color = 2;
    fore->refresh();
    const Point five = screen_of(fore, 4, 1);     // colour 5
    const Point ten = screen_of(fore, 8, 2);      // colour 10
    const Point outside = screen_of(fore, 4, 6);  // below the grid
    mouse_step(five.x, five.y);
    press_step(true);
    step([&] {
        EXPECT_EQ(dialog->current, fore);
        EXPECT_EQ(fore->color, 5);
        EXPECT_EQ(cell_of(fore, 4, 1), make_cell(MARK, 0x05));
        mouse_to_cell(ten.x, ten.y);
    });
    step([&] {
        EXPECT_EQ(fore->color, 10);
        mouse_to_cell(outside.x, outside.y);
    });
    step([&] {
        EXPECT_EQ(fore->color, 2);
        mouse_press(false);
    });
    step([&] {
        // Every change was announced, and the last word is the colour kept.
        EXPECT_EQ(announced(), (Announcements{{FG, 5}, {FG, 10}, {FG, 2}, {FG, 2}}));
        EXPECT_EQ(cell_of(fore, 7, 0), make_cell(MARK, 0x02));
    });
    // A click on a background swatch chooses it.
    const Point four = screen_of(back, 1, 1);
    click_step(four.x, four.y);
    step([&] { EXPECT_EQ(back->color, 4); });
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
}

TEST_F(ColorSelectorTest, AnAttributeSetShowsItsNibblesWithoutAnnouncingThem)
{
    message(dialog, EVT_BROADCAST, CMD_COLOR_SET, info_from_word(0x4E));
    EXPECT_EQ(fore->color, 14);
    EXPECT_EQ(back->color, 4);
    EXPECT_EQ(mono->value, 0x4E);
    EXPECT_EQ(cell_of(fore, 7, 3), make_cell(MARK, 0x0E));
    EXPECT_EQ(cell_of(back, 1, 1), make_cell(MARK, 0x04));
    EXPECT_TRUE(announced().empty());
}

TEST_F(ColorSelectorTest, MonochromeItemsStandForTheirAttributes)
{
    EXPECT_EQ(mono->item_count(), 4);
    EXPECT_EQ(mono->caption(1), "Highlight");
    message(dialog, EVT_BROADCAST, CMD_COLOR_SET, info_from_word(0x01));
    // Only the item of exactly that attribute is marked: "Underline".
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(cell_of(mono, 2, row) & 0xFF, row == 2 ? BULLET : ' ') << "row " << row;
    Point underline = screen_of(mono, 5, 2);
    EXPECT_EQ(text(underline.x, underline.y, 9), "Underline");

    // Choosing announces the foreground nibble, then the background one.
    const Point inverse = screen_of(mono, 6, 3);
    click_step(inverse.x, inverse.y);
    step([&] {
        EXPECT_EQ(mono->value, 0x70);
        EXPECT_EQ(announced(), (Announcements{{FG, 0x0}, {BG, 0x7}}));
        dialog->messages.clear();
    });
    // Moving with the arrows chooses as well.
    key_step(KEY_UP);
    step([&] {
        EXPECT_EQ(mono->value, 0x01);
        EXPECT_EQ(announced(), (Announcements{{FG, 0x1}, {BG, 0x0}}));
    });
    // An attribute that is none of the four marks nothing.
    step([&] { message(dialog, EVT_BROADCAST, CMD_COLOR_SET, info_from_word(0x1E)); });
    step([&] {
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(cell_of(mono, 2, row) & 0xFF, ' ') << "row " << row;
    });
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
}

} // namespace
} // namespace corvane::testing
