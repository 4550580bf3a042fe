// The colour dialog as a whole: its parts and where they stand, the chain
// of announcements from the group list to the sample, editing the palette
// copy that is its record, entries that name nothing, monochrome screens,
// the records it frees with itself, and no stored form.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/desktop.h"
#include "core/heap.h"
#include "core/keys.h"
#include "dialogs/color_dialog.h"
#include "dialogs/dialog_types.h"
#include "dialogs/color_group_list.h"
#include "dialogs/color_item_list.h"
#include "dialogs/color_sample.h"
#include "dialogs/color_selector.h"
#include "dialogs/label.h"
#include "dialogs/mono_selector.h"
#include "objects/type_registry.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

constexpr uint16_t KEY_ALT_B = 0x3000;
constexpr uint16_t KEY_ALT_C = 0x2E00;
constexpr uint16_t KEY_ALT_F = 0x2100;
constexpr uint16_t KEY_ALT_I = 0x1700;

// Five entries; entry 3 is unset.
constexpr std::array<uint8_t, 6> PALETTE = {5, 0x71, 0x70, 0x00, 0x74, 0x20};

ColorGroup* test_groups()
{
    return color_group("Backdrop", color_item("Color", 1, nullptr),
                       color_group("Menus", color_item("Normal", 2, color_item("Selected", 5, nullptr)),
                                   color_group("Odd", color_item("Unset", 3, color_item("Beyond", 9, nullptr)),
                                               color_group("Empty", nullptr, nullptr))));
}

class ColorDialogTest : public DialogTest {
protected:
    ColorDialogTest() : dialog(new ColorDialog(Palette(PALETTE.data()), test_groups()))
    {
        desktop->insert(dialog);
        dialog->set_data(PALETTE.data());
        items = dynamic_cast<ColorItemList*>(
            dialog->first_that([](const View* v) { return dynamic_cast<const ColorItemList*>(v) != nullptr; }));
    }

    // A subview's row as the screen shows it.
    static std::string row_of(View* v, int y) { return text_at(v, 0, y, v->size.x); }
    static std::string text_at(View* v, int x, int y, int width)
    {
        Point p = v->to_global(Point{int16_t(x), int16_t(y)});
        return text(p.x, p.y, width);
    }
    static uint8_t attr_of(View* v, int x, int y)
    {
        Point p = v->to_global(Point{int16_t(x), int16_t(y)});
        return attr_at(p.x, p.y);
    }
    PaletteRecord record()
    {
        PaletteRecord r{};
        dialog->get_data(r.data());
        return r;
    }
    // Down the group list to a group, then the item list to an item.
    void pick(int group, int item)
    {
        dialog->group_list->select();
        Event home = key_event(KEY_CTRL_PAGE_UP);
        dialog->handle_event(home);
        for (int i = 0; i < group; ++i) {
            Event down = key_event(KEY_DOWN);
            dialog->handle_event(down);
        }
        items->select();
        for (int i = 0; i < item; ++i) {
            Event down = key_event(KEY_DOWN);
            dialog->handle_event(down);
        }
    }
    void press(uint16_t key_code)
    {
        Event e = key_event(key_code);
        dialog->handle_event(e);
    }

    ColorDialog* dialog;
    ColorItemList* items = nullptr;
};

TEST_F(ColorDialogTest, OpensOnTheFirstGroupWithItsFirstItemInTheSample)
{
    EXPECT_EQ(dialog->size, (Point{61, 18}));
    EXPECT_EQ(dialog->origin, (Point{9, 2}));  // centred on the desktop
    EXPECT_EQ(dialog->data_size(), 256);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(dialog->current, dialog->group_list);
    EXPECT_EQ(row_of(dialog, 0).substr(26, 8), " Colors ");
    EXPECT_EQ(text_at(dialog, 2, 2, 7), " Group ");
    EXPECT_EQ(text_at(dialog, 20, 2, 6), " Item ");
    EXPECT_EQ(row_of(dialog->group_list, 0), " Backdrop      ");
    EXPECT_EQ(row_of(dialog->group_list, 3), " Empty         ");
    EXPECT_EQ(row_of(dialog->group_list, 4), std::string(15, ' '));
    EXPECT_EQ(row_of(items, 0), " Color              ");
    EXPECT_EQ(row_of(items, 1), std::string(20, ' '));
    // The sample repeats its text in entry 1, the choosers show its nibbles.
    EXPECT_EQ(row_of(dialog->sample, 0), "Text Text Text");
    EXPECT_EQ(row_of(dialog->sample, 1), "Text Text Text");
    EXPECT_EQ(attr_of(dialog->sample, 13, 1), 0x71);
    EXPECT_EQ(dialog->fore_selector->color, 1);
    EXPECT_EQ(dialog->back_selector->color, 7);
    // The monochrome chooser and its label stay out of sight on colour screens.
    EXPECT_FALSE(dialog->mono_selector->state & STATE_VISIBLE);
    EXPECT_FALSE(dialog->mono_label->state & STATE_VISIBLE);
    EXPECT_TRUE(dialog->fore_selector->state & STATE_VISIBLE);
    // The chooser is framed, its label over the top line of the frame.
    EXPECT_EQ(text_at(dialog, 44, 2, 14), "\xDA Foreground \xBF");
}

TEST_F(ColorDialogTest, GroupsAndItemsPointTheSampleAtTheirEntry)
{
    pick(1, 0);
    EXPECT_EQ(row_of(items, 0), " Normal             ");
    EXPECT_EQ(row_of(items, 1), " Selected           ");
    EXPECT_EQ(attr_of(dialog->sample, 0, 0), 0x70);
    EXPECT_EQ(dialog->fore_selector->color, 0);
    EXPECT_EQ(dialog->back_selector->color, 7);
    press(KEY_DOWN);
    EXPECT_EQ(attr_of(dialog->sample, 0, 0), 0x20);
    EXPECT_EQ(dialog->fore_selector->color, 0);
    EXPECT_EQ(dialog->back_selector->color, 2);
    // Back to the first group: its one item again.
    pick(0, 0);
    EXPECT_EQ(row_of(items, 0), " Color              ");
    EXPECT_EQ(row_of(items, 1), std::string(20, ' '));
    EXPECT_EQ(attr_of(dialog->sample, 0, 0), 0x71);
}

TEST_F(ColorDialogTest, ChoosersWriteIntoTheCopyAndTheRecordNeverIntoTheCaller)
{
    std::array<uint8_t, 6> caller = PALETTE;
    dialog->set_data(caller.data());
    pick(1, 1);  // "Menus" > "Selected", entry 5: 0x20
    press(KEY_ALT_F);
    EXPECT_EQ(dialog->current, dialog->fore_selector);
    press(KEY_RIGHT);
    EXPECT_EQ(attr_of(dialog->sample, 0, 0), 0x21);
    press(KEY_ALT_B);
    press(KEY_DOWN);  // 2 + 4
    EXPECT_EQ(attr_of(dialog->sample, 0, 0), 0x61);
    pick(0, 0);  // the backdrop, entry 1: 0x71
    press(KEY_ALT_B);
    press(KEY_LEFT);
    const PaletteRecord r = record();
    EXPECT_EQ((std::array<uint8_t, 7>{r[0], r[1], r[2], r[3], r[4], r[5], r[6]}),
              (std::array<uint8_t, 7>{5, 0x61, 0x70, 0x00, 0x74, 0x61, 0x00}));
    EXPECT_EQ(caller, PALETTE);
}

TEST_F(ColorDialogTest, RecordIsReadAsAPaletteStringAndGivenBackWhole)
{
    // Bytes past the length are not part of the palette.
    PaletteRecord given{};
    given.fill(0xEE);
    given[0] = 2;
    given[1] = 0x1F;
    given[2] = 0x4E;
    dialog->set_data(given.data());
    PaletteRecord expected{};
    expected[0] = 2;
    expected[1] = 0x1F;
    expected[2] = 0x4E;
    EXPECT_EQ(record(), expected);
    // The sample went back to the first group's item.
    EXPECT_EQ(attr_of(dialog->sample, 0, 0), 0x1F);
    EXPECT_EQ(dialog->current, dialog->group_list);
}

TEST_F(ColorDialogTest, EntriesThatAreUnsetOrMissingShowTheErrorColour)
{
    pick(2, 0);  // "Odd" > "Unset": entry 3 is 0
    EXPECT_EQ(attr_of(dialog->sample, 5, 1), error_attr);
    EXPECT_EQ(dialog->fore_selector->color, 0);
    EXPECT_EQ(dialog->back_selector->color, 0);
    // Past the palette's end there is nothing to edit: the choosers change
    // only themselves.
    press(KEY_DOWN);
    EXPECT_EQ(dialog->sample->color, nullptr);
    EXPECT_EQ(attr_of(dialog->sample, 0, 0), error_attr);
    const PaletteRecord before = record();
    press(KEY_ALT_F);
    press(KEY_RIGHT);
    EXPECT_EQ(record(), before);
    // A group without items leaves nothing to edit either.
    pick(3, 0);
    EXPECT_EQ(row_of(items, 0), std::string(20, ' '));
    EXPECT_EQ(dialog->sample->color, nullptr);
}

TEST_F(ColorDialogTest, HiddenMonochromeLabelLeavesAltCAlone)
{
    Event alt_c = key_event(KEY_ALT_C);
    dialog->handle_event(alt_c);
    EXPECT_EQ(alt_c.what, EVT_KEY_DOWN);
    EXPECT_EQ(dialog->current, dialog->group_list);
    // Nor can Tab reach the hidden chooser.
    for (int i = 0; i < 12; ++i) {
        press(KEY_TAB);
        EXPECT_NE(dialog->current, dialog->mono_selector);
    }
}

TEST_F(ColorDialogTest, MonochromeScreensChooseAmongFourAttributes)
{
    show_markers = true;
    dialog->set_data(PALETTE.data());
    EXPECT_FALSE(dialog->fore_selector->state & STATE_VISIBLE);
    EXPECT_FALSE(dialog->back_selector->state & STATE_VISIBLE);
    EXPECT_FALSE(dialog->fore_label->state & STATE_VISIBLE);
    EXPECT_FALSE(dialog->back_label->state & STATE_VISIBLE);
    EXPECT_TRUE(dialog->mono_selector->state & STATE_VISIBLE);
    EXPECT_TRUE(dialog->mono_label->state & STATE_VISIBLE);
    EXPECT_EQ(text_at(dialog->mono_selector, 5, 3, 7), "Inverse");

    pick(1, 0);  // "Menus" > "Normal", entry 2: 0x70 is Inverse
    EXPECT_EQ(text_at(dialog->mono_selector, 2, 3, 1), "\x07");
    pick(0, 0);  // the backdrop, 0x71: none of the four
    press(KEY_ALT_C);
    EXPECT_EQ(dialog->current, dialog->mono_selector);
    // The arrows choose as they move: Up from the first item wraps to Inverse.
    press(KEY_UP);
    EXPECT_EQ(dialog->mono_selector->value, 0x70);
    EXPECT_EQ(record()[1], 0x70);
    press(KEY_UP);
    EXPECT_EQ(record()[1], 0x01);
}

TEST_F(ColorDialogTest, RunsModallyWithTheKeysAndTheMouse)
{
    // Click "Menus", then "Selected", then a background swatch; Enter is OK.
    Point menus = dialog->group_list->to_global(Point{2, 1});
    click_step(menus.x, menus.y);
    step([&] { EXPECT_EQ(row_of(items, 1), " Selected           "); });
    Point selected = items->to_global(Point{2, 1});
    click_step(selected.x, selected.y);
    Point cyan = dialog->back_selector->to_global(Point{10, 0});
    click_step(cyan.x, cyan.y);
    step([&] {
        EXPECT_EQ(dialog->current, dialog->back_selector);
        EXPECT_EQ(attr_of(dialog->sample, 0, 0), 0x30);
    });
    key_step(KEY_ENTER);
    EXPECT_EQ(run(dialog), CMD_OK);
    EXPECT_EQ(record()[5], 0x30);
}

TEST_F(ColorDialogTest, DestroyedDialogGivesBackEveryRecordAndName)
{
    const size_t before = heap_free_bytes();
    auto* d = new ColorDialog(Palette(PALETTE.data()), test_groups());
    desktop->insert(d);
    d->set_data(PALETTE.data());
    d->destroy();
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(ColorDialogTest, HasNoStoredFormAndIsNeverWrittenAsAPlainDialog)
{
    // Run modally and never left on a desktop, it has no type id of its
    // own; a stream refuses it rather than write a dialog without its parts.
    reset_type_registry();
    register_dialog_types();
    MemoryStream s;
    s.put(dialog);
    EXPECT_EQ(s.status, STREAM_PUT_ERROR);
    EXPECT_TRUE(s.bytes.empty());
    reset_type_registry();
}

} // namespace
} // namespace corvane::testing
