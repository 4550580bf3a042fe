// "~C~olors..." in the demo: the groups and items it offers with the
// palette entries they edit, the dialog it runs and its help context, and
// what confirming and cancelling do to the palette in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_base.h"
#include "core/keys.h"
#include "demo/demo_colors.h"
#include "demo/demo_commands.h"
#include "demo/demo_palettes.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/machine_fixture.h"

namespace codemo {
namespace {

using namespace corvane;
using namespace demo_test;

constexpr uint16_t KEY_ALT_B = 0x3000;

// Each group as "Name: item index, item index, ...".
std::vector<std::string> describe(const ColorGroup* groups)
{
    std::vector<std::string> lines;
    for (const ColorGroup* g = groups; g; g = g->next) {
        std::string line = std::string(text_of(g->name)) + ":";
        for (const ColorItem* i = g->items; i; i = i->next)
            line += std::string(i == g->items ? " " : ", ") + std::string(text_of(i->name)) + " " +
                    std::to_string(i->index);
        lines.push_back(line);
    }
    return lines;
}

class DemoColorsTest : public DemoAppFixture {
protected:
    void key(uint16_t key_code)
    {
        host_.steps.push_back([key_code](pc::Machine&) { support::push_key_code(key_code); });
    }
};

TEST_F(DemoColorsTest, GroupsAndItemsWithTheEntriesTheyEdit)
{
    ColorGroup* groups = demo_color_groups();
    const std::vector<std::string> expected = {
        // The backdrop's entry, not the first of the dialogs'.
        "Desktop: Color 1",
        "Menus: Normal 2, Disabled 3, Shortcut 4, Selected 5, Selected disabled 6, Shortcut selected 7",
        "Dialogs/Calc: Frame/background 33, Frame icons 34, Scroll bar page 35, Scroll bar icons 36, "
        "Static text 37, Label normal 38, Label selected 39, Label shortcut 40, Button normal 41, "
        "Button default 42, Button selected 43, Button disabled 44, Button shortcut 45, Button shadow 46, "
        "Cluster normal 47, Cluster selected 48, Cluster shortcut 49, Input normal 50, Input selected 51, "
        "Input arrow 52, History button 53, History sides 54, History bar page 55, History bar icons 56, "
        "List normal 57, List focused 58, List selected 59, List divider 60, Information pane 61",
        "Viewer: Frame passive 8, Frame active 9, Frame icons 10, Scroll bar page 11, Scroll bar icons 12, Text 13",
        "Puzzle: Frame passive 8, Frame active 9, Frame icons 10, Scroll bar page 11, Scroll bar icons 12, "
        "Normal text 13, Highlighted text 14",
        "Calendar: Frame passive 16, Frame active 17, Frame icons 18, Scroll bar page 19, Scroll bar icons 20, "
        "Normal text 21, Current day 22",
        "Ascii table: Frame passive 24, Frame active 25, Frame icons 26, Scroll bar page 27, Scroll bar icons 28, "
        "Text 29",
    };
    EXPECT_EQ(describe(groups), expected);
    free_color_groups(groups);
}

TEST_F(DemoColorsTest, ConfirmingReplacesThePaletteInUseAndCancellingKeepsIt)
{
    const DemoPalette before = demo_palettes[PALETTE_COLOR];
    // A darker background for the backdrop, then Esc.
    key(KEY_ALT_B);
    key(KEY_LEFT);
    host_.steps.push_back([](pc::Machine&) {
        EXPECT_EQ(application->help_context(), HELP_COLOR_DIALOG);
        support::push_key_code(KEY_ESC);
    });
    command(CMD_COLORS);
    EXPECT_EQ(demo_palettes[PALETTE_COLOR], before);

    // The same, then Enter for OK.
    key(KEY_ALT_B);
    key(KEY_LEFT);
    key(KEY_ENTER);
    command(CMD_COLORS);
    DemoPalette expected = before;
    expected[1] = 0x61;
    EXPECT_EQ(demo_palettes[PALETTE_COLOR], expected);
    EXPECT_EQ(application->palette().at(1), 0x61);
    // The other palettes are not the one in use.
    EXPECT_EQ(demo_palettes[PALETTE_MONOCHROME][1], 0x70);
}

} // namespace
} // namespace codemo
