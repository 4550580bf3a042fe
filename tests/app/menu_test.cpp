// Menus: the records and their builders, lookups by letter and hot key, the
// drop-down box's size and place, the stored form, and the menu loop driven
// by keys and the mouse on the emulated PC, checked on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_types.h"
#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/menu_popup.h"
#include "app/status_line.h"
#include "objects/type_registry.h"
#include "core/heap.h"
#include "core/keys.h"
#include "tests/app/app_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

constexpr uint16_t CMD_OPEN = 101;
constexpr uint16_t CMD_SAVE = 102;
constexpr uint16_t CMD_TILE = 110;
constexpr uint16_t CMD_DEEP = 120;
constexpr uint16_t CMD_DEEPER = 121;
constexpr uint16_t CMD_ABOUT = 130;

constexpr uint16_t KEY_ALT_F = 0x2100;
constexpr uint16_t KEY_ALT_W = 0x1100;
constexpr uint16_t KEY_ALT_H = 0x2300;
constexpr uint16_t KEY_N = 0x316E;
constexpr uint16_t KEY_Z = 0x2C7A;
constexpr uint16_t KEY_CTRL_X = 0x2D18;

// Attributes of the base application's colour palette, entries 2-7.
constexpr uint8_t ATTR_NORMAL = 0x70;
constexpr uint8_t ATTR_DISABLED = 0x78;
constexpr uint8_t ATTR_HOT = 0x74;
constexpr uint8_t ATTR_SELECTED = 0x20;
constexpr uint8_t ATTR_SELECTED_DISABLED = 0x28;
constexpr uint8_t ATTR_SELECTED_HOT = 0x24;

// The bar:   File (columns 1-6), Windows (7-15), Help (16-21).
// File:      a box of 17 x 5 at (0, 1): Open... F3, Save, Nested >.
// Nested:    a box of 12 x 4 at (2, 5): Deep, Deeper.
// Windows:   a box of 19 x 6 at (6, 1): Zoom F5 (disabled at start),
//            a separator, Tile, Close Alt-F3 (disabled at start).
Menu* test_menu()
{
    Menu* nested = new_menu(new_menu_item("~D~eep", "", 0, CMD_DEEP, 17,
                                          new_menu_item("D~e~eper", "", 0, CMD_DEEPER, 0, nullptr)));
    Menu* file = new_menu(new_menu_item("~O~pen...", "F3", KEY_F3, CMD_OPEN, 14,
                                        new_menu_item("~S~ave", "", 0, CMD_SAVE, 15,
                                                      new_submenu_item("~N~ested", 16, nested, nullptr))));
    Menu* windows = new_menu(new_menu_item(
        "~Z~oom", "F5", KEY_F5, CMD_ZOOM, 20,
        new_menu_separator(new_menu_item("~T~ile", "", 0, CMD_TILE, 21,
                                         new_menu_item("~C~lose", "Alt-F3", KEY_ALT_F3, CMD_CLOSE, 25, nullptr)))));
    return new_menu(new_submenu_item(
        "~F~ile", 13, file,
        new_submenu_item("~W~indows", 18, windows, new_menu_item("~H~elp", "", 0, CMD_ABOUT, 0, nullptr))));
}

// The application with the test menus, recording every command that the
// main loop routes, and a status line whose only entry is F10.
class MenuApp : public TestApp {
public:
    void make_menu_bar() override
    {
        Rect r = extent();
        r.b.y = static_cast<int16_t>(r.a.y + 1);
        menu_bar = new MenuBar(r, test_menu());
    }
    void make_status_line() override
    {
        Rect r = extent();
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        status_line = new StatusLine(r, new_status_def(0, 0xFFFF, new_status_key("", KEY_F10, CMD_MENU, nullptr),
                                                       nullptr));
    }
    void handle_event(Event& event) override
    {
        if (event.what == EVT_COMMAND && event.message.command != CMD_QUIT && event.message.command != CMD_MENU)
            commands.push_back(event.message.command);
        TestApp::handle_event(event);
    }

    std::vector<uint16_t> commands;
};

std::string frame_row(char left, char fill, char right, int width)
{
    return std::string(" ") + left + std::string(static_cast<size_t>(width - 4), fill) + right + " ";
}

std::string item_row(const std::string& inner)
{
    return " \xB3" + inner + "\xB3 ";
}

const std::string FILE_BOX[] = {
    frame_row('\xDA', '\xC4', '\xBF', 17),
    item_row(" Open...  F3 "),
    item_row(" Save        "),
    item_row(" Nested    \x10 "),
    frame_row('\xC0', '\xC4', '\xD9', 17),
};

const std::string WINDOWS_BOX[] = {
    frame_row('\xDA', '\xC4', '\xBF', 19),
    item_row(" Zoom       F5 "),
    frame_row('\xC3', '\xC4', '\xB4', 19),
    item_row(" Tile          "),
    item_row(" Close  Alt-F3 "),
    frame_row('\xC0', '\xC4', '\xD9', 19),
};

const std::string NESTED_BOX[] = {
    frame_row('\xDA', '\xC4', '\xBF', 12),
    item_row(" Deep   "),
    item_row(" Deeper "),
    frame_row('\xC0', '\xC4', '\xD9', 12),
};

const std::string BAR = "  File  Windows  Help ";

class MenuTest : public AppTest {
protected:
    void start()
    {
        menu_app = new MenuApp();
        start_app(menu_app);
    }

    static uint8_t attr(int x, int y) { return static_cast<uint8_t>(cell(x, y) >> 8); }

    // Input, then two idle passes so that whatever it opens is drawn.
    void key(uint16_t key_code)
    {
        script([key_code] { push_key(key_code); });
        settle();
    }
    void mouse_at(int x, int y)
    {
        script([this, x, y] { mouse_to_cell(x, y); });
        settle();
    }
    void button(bool down)
    {
        script([this, down] { mouse_press(down); });
        settle();
    }
    void click(int x, int y)
    {
        mouse_at(x, y);
        button(true);
        button(false);
    }
    void settle()
    {
        script([] {});
        script([] {});
    }
    void check(std::function<void()> f) { script(std::move(f)); }
    // The script ends by quitting; the main loop runs it.
    void run()
    {
        script([this] { app->put_event(command_event(CMD_QUIT)); });
        app->run();
    }

    // The rows of a box on the screen, or of the backdrop where it was.
    template <size_t N>
    void expect_box(const std::string (&rows)[N], int x, int y, size_t count = N)
    {
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(text(x, y + static_cast<int>(i), static_cast<int>(rows[i].size())), rows[i]) << "row " << i;
    }
    static bool box_gone(int x, int y, int width)
    {
        return text(x, y, width) == std::string(static_cast<size_t>(width), '\xB0');
    }
    // The highlighted entry of the bar, by its first column; 0 for none.
    static int bar_highlight()
    {
        for (int x = 0; x < 30; ++x)
            if (attr(x, 0) == ATTR_SELECTED || attr(x, 0) == ATTR_SELECTED_DISABLED)
                return x;
        return 0;
    }
    // The highlighted line of a box at (x, y), counting its first item as 1.
    static int box_highlight(int x, int y, int lines)
    {
        for (int k = 1; k <= lines; ++k)
            if (attr(x + 2, y + k) == ATTR_SELECTED || attr(x + 2, y + k) == ATTR_SELECTED_DISABLED)
                return k;
        return 0;
    }

    Menu* bar_menu() const { return menu_bar->menu; }
    MenuItem* file_item() const { return bar_menu()->items; }
    MenuItem* windows_item() const { return bar_menu()->items->next; }

    MenuApp* menu_app = nullptr;
};

// ---- records and builders ----------------------------------------------------

TEST_F(MenuTest, BuildersCopyCutAndSkip)
{
    MenuItem* tail = new_menu_separator(nullptr);
    EXPECT_EQ(new_menu_item("", "F3", KEY_F3, CMD_OPEN, 1, tail), tail);
    EXPECT_EQ(new_menu_item("~O~pen", "F3", KEY_F3, 0, 1, tail), tail);
    EXPECT_EQ(new_submenu_item("", 1, new_menu(nullptr), tail), tail);
    EXPECT_EQ(new_submenu_item("~S~ub", 1, nullptr, tail), tail);

    MenuItem* item = new_menu_item(std::string(40, 'a'), std::string(35, 'b'), KEY_F3, CMD_OPEN, 14, tail);
    ASSERT_NE(item, tail);
    EXPECT_EQ(item->next, tail);
    EXPECT_EQ(text_of(item->name), std::string(31, 'a'));
    EXPECT_EQ(text_of(item->param), std::string(31, 'b'));
    EXPECT_FALSE(item->disabled);
    EXPECT_EQ(item->key_code, KEY_F3);
    EXPECT_EQ(item->help_ctx, 14);

    // The disabled flag follows the command set; commands above 255 are
    // always enabled.
    MenuItem* zoom = new_menu_item("~Z~oom", "", 0, CMD_ZOOM, 0, nullptr);
    MenuItem* high = new_menu_item("~H~igh", "", 0, 300, 0, nullptr);
    EXPECT_TRUE(zoom->disabled);
    EXPECT_EQ(zoom->param, nullptr);
    EXPECT_FALSE(high->disabled);
    EXPECT_TRUE(tail->is_separator());
    EXPECT_EQ(tail->help_ctx, 0);

    Menu* m = new_menu(item);
    EXPECT_EQ(m->default_item, item);
    dispose_menu(m);
    dispose_menu(new_menu(zoom));
    dispose_menu(new_menu(high));
    dispose_menu(nullptr);
}

TEST_F(MenuTest, DisposeMenuFreesTheWholeTree)
{
    size_t before = heap_free_bytes();
    Menu* m = test_menu();
    EXPECT_LT(heap_free_bytes(), before);
    dispose_menu(m);
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(MenuTest, ASubmenuItemThatCannotBeMadeFreesItsSubmenu)
{
    size_t before = heap_free_bytes();
    Menu* sub = new_menu(new_menu_item("~O~pen", "", 0, CMD_OK, HELP_NONE, nullptr));
    EXPECT_LT(heap_free_bytes(), before);
    EXPECT_EQ(new_submenu_item("", HELP_NONE, sub, nullptr), nullptr) << "no name: the item is not made";
    EXPECT_EQ(heap_free_bytes(), before) << "and the submenu it was given is not lost";
}

TEST_F(MenuTest, FindByLetterAndByKey)
{
    start();
    dispose_menu(menu_bar->menu);
    menu_bar->menu = new_menu(new_menu_item(
        "~z~oom", "", KEY_F5, CMD_ZOOM, 0,
        new_menu_separator(new_submenu_item(
            "~\xF0~", 0,
            new_menu(new_menu_item("~A~bout", "", KEY_F3, 200, 0, new_menu_item("Ca~l~c", "", KEY_F5, 201, 0, nullptr))),
            new_menu_item("~Z~ero", "", KEY_F3, 202, 0, new_menu_item("Clo~s~e", "", KEY_F5, 203, 0, nullptr))))));
    MenuItem* zoom = menu_bar->menu->items;
    MenuItem* system = zoom->next->next;
    MenuItem* zero = system->next;
    MenuItem* close = zero->next;
    MenuItem* about = system->submenu->items;
    MenuItem* calc = about->next;

    // Letters: case-blind, disabled items skipped, only this level.
    EXPECT_EQ(menu_bar->find_item_by_letter('z'), zero);
    EXPECT_EQ(menu_bar->find_item_by_letter('S'), close);
    EXPECT_EQ(menu_bar->find_item_by_letter('\xF0'), system);
    EXPECT_EQ(menu_bar->find_item_by_letter('A'), nullptr);
    EXPECT_EQ(menu_bar->find_item_by_letter(0), nullptr);

    // Keys: depth first through submenus, skipping disabled items and key 0.
    EXPECT_EQ(menu_bar->find_item_by_key(KEY_F3), about);
    EXPECT_EQ(menu_bar->find_item_by_key(KEY_F5), calc);
    EXPECT_EQ(menu_bar->find_item_by_key(0), nullptr);
    calc->disabled = true;
    EXPECT_EQ(menu_bar->find_item_by_key(KEY_F5), close);

    // The flags follow the command set; the answer says whether one changed.
    EXPECT_TRUE(menu_bar->update_disabled_flags());
    EXPECT_FALSE(calc->disabled);
    EXPECT_TRUE(zoom->disabled);
    EXPECT_FALSE(menu_bar->update_disabled_flags());
    View::enable_commands(CommandSet{CMD_ZOOM});
    EXPECT_TRUE(menu_bar->update_disabled_flags());
    EXPECT_FALSE(zoom->disabled);
    EXPECT_EQ(menu_bar->find_item_by_letter('Z'), zoom);
    EXPECT_EQ(menu_bar->find_item_by_key(KEY_F5), zoom);
}

TEST_F(MenuTest, HelpContextComesFromTheInnermostHighlightedItem)
{
    start();
    MenuItem* nested = file_item()->submenu->items->next->next;
    MenuItem* deeper = nested->submenu->items->next;
    auto* file_box = new MenuPopup(Rect(0, 1, 80, 24), file_item()->submenu, menu_bar);
    auto* nested_box = new MenuPopup(Rect(2, 5, 80, 24), nested->submenu, file_box);
    EXPECT_EQ(nested_box->help_context(), 0);
    menu_bar->current = file_item();
    EXPECT_EQ(nested_box->help_context(), 13);
    file_box->current = nested;
    nested_box->current = deeper;   // help context 0: the box behind answers
    EXPECT_EQ(nested_box->help_context(), 16);
    nested_box->current = nested->submenu->items;
    EXPECT_EQ(nested_box->help_context(), 17);
    menu_bar->current = nullptr;
    nested_box->destroy();
    file_box->destroy();
}

// ---- the drop-down box -------------------------------------------------------

struct PlaceCase {
    Rect bounds;
    Rect placed;
};

class PopupPlaceTest : public MenuTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PopupPlaceTest, TheBoxFitsItsMenuAndStaysWithinTheBounds)
{
    start();
    Menu* file = file_item()->submenu;
    EXPECT_EQ(MenuPopup::size_for(file), (Point{17, 5}));
    auto* box = new MenuPopup(GetParam().bounds, file, menu_bar);
    EXPECT_EQ(box->bounds(), GetParam().placed);
    EXPECT_TRUE(box->has_state(STATE_SHADOW));
    EXPECT_TRUE(box->options & OPT_PRE_PROCESS);
    EXPECT_EQ(box->item_rect(file->items->next), Rect(2, 2, 15, 3));
    box->destroy();
    EXPECT_NE(file->items, nullptr);  // the box does not free its menu
}

INSTANTIATE_TEST_SUITE_P(Placement, PopupPlaceTest,
                         ::testing::Values(PlaceCase{Rect(0, 1, 80, 24), Rect(0, 1, 17, 6)},
                                           // Too far right: shifted to end at the right edge.
                                           PlaceCase{Rect(70, 1, 80, 24), Rect(63, 1, 80, 6)},
                                           // Exactly the width left is not enough either.
                                           PlaceCase{Rect(63, 1, 80, 24), Rect(63, 1, 80, 6)},
                                           // Too low: shifted up to end at the bottom.
                                           PlaceCase{Rect(5, 21, 80, 24), Rect(5, 19, 22, 24)}));

TEST_F(MenuTest, SizeCountsSeparatorsSubmenuMarksAndHints)
{
    Menu* m = new_menu(new_menu_item("~A~", "", 0, 200, 0, new_menu_separator(nullptr)));
    EXPECT_EQ(MenuPopup::size_for(m), (Point{10, 4}));
    dispose_menu(m);
    m = new_menu(new_submenu_item("A very long name", 0, new_menu(nullptr), nullptr));
    EXPECT_EQ(MenuPopup::size_for(m), (Point{16 + 6 + 3, 3}));
    dispose_menu(m);
    m = new_menu(new_menu_item("Name", "~Ctrl~-Q", 0, 200, 0, nullptr));
    EXPECT_EQ(MenuPopup::size_for(m), (Point{4 + 6 + 6 + 2, 3}));
    dispose_menu(m);
}

// ---- the stored form ---------------------------------------------------------

TEST_F(MenuTest, StoredTreeIsByteExactAndLoadsBack)
{
    start();
    Menu* sub = new_menu(new_menu_item("~B~", "F2", 0x3C00, 200, 7, new_menu_separator(nullptr)));
    Menu* old = menu_bar->menu;
    menu_bar->menu = new_menu(new_submenu_item("~A~", 0x0102, sub, nullptr));
    MemoryStream s;
    menu_bar->store(s);
    std::vector<uint8_t> tree(s.bytes.begin() + 22, s.bytes.end());
    const std::vector<uint8_t> expected = {
        0xFF, 3, '~', 'A', '~', 0, 0, 0, 0, 0, 0x02, 0x01,                  // "~A~", a submenu
        0xFF, 3, '~', 'B', '~', 200, 0, 0, 0x00, 0x3C, 7, 0, 2, 'F', '2',   // "~B~" with its hint
        0xFF, 0, 0, 0, 0, 0, 0, 0, 0,                                       // the separator
        0x00,                                                               // end of the submenu
        0x00,                                                               // end of the bar's menu
    };
    EXPECT_EQ(tree, expected);

    s.position = 0;
    auto* loaded = new MenuBar(s);
    EXPECT_EQ(s.status, STREAM_OK);
    ASSERT_NE(loaded->menu, nullptr);
    MenuItem* a = loaded->menu->items;
    EXPECT_EQ(loaded->menu->default_item, a);
    EXPECT_EQ(loaded->bounds(), menu_bar->bounds());
    EXPECT_EQ(loaded->parent_menu, nullptr);
    EXPECT_EQ(loaded->current, nullptr);
    ASSERT_TRUE(a->is_submenu());
    EXPECT_EQ(a->help_ctx, 0x0102);
    MenuItem* b = a->submenu->items;
    EXPECT_EQ(text_of(b->name), "~B~");
    EXPECT_EQ(text_of(b->param), "F2");
    EXPECT_EQ(b->key_code, 0x3C00);
    EXPECT_EQ(b->command, 200);
    EXPECT_TRUE(b->next->is_separator());

    MemoryStream again;
    loaded->store(again);
    EXPECT_EQ(again.bytes, s.bytes);
    loaded->destroy();
    dispose_menu(menu_bar->menu);
    menu_bar->menu = old;
}

TEST_F(MenuTest, RegisteredRecordsStoreAndLoadTheBarAndTheStatusLine)
{
    start();
    reset_type_registry();
    register_menu_types();
    const struct {
        uint16_t id;
        const std::type_info& cls;
    } expected[] = {{40, typeid(MenuBar)}, {41, typeid(MenuPopup)}, {42, typeid(StatusLine)}};
    for (const auto& e : expected) {
        const StreamRegistration* r = find_registration(e.id);
        ASSERT_NE(r, nullptr) << e.id;
        EXPECT_EQ(*r->class_link, e.cls) << e.id;
    }

    View* originals[] = {menu_bar, status_line};
    for (View* original : originals) {
        MemoryStream s;
        s.put(original);
        s.position = 0;
        auto* copy = s.get_as<View>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*original));
        MemoryStream again;
        again.put(copy);
        EXPECT_EQ(again.bytes, s.bytes);
        copy->destroy();
    }
    reset_type_registry();
}

TEST_F(MenuTest, DamagedStoredTreesLoadWithoutHarm)
{
    size_t before = heap_free_bytes();
    // Cut short in the middle of an item.
    {
        MemoryStream s({0xFF, 3, '~', 'A', '~', 5, 0});
        Menu* m = read_menu(s);
        EXPECT_NE(s.status, STREAM_OK);
        dispose_menu(m);
    }
    // Nested far deeper than any menu is built: refused, not followed.
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 5000; ++i)
            bytes.insert(bytes.end(), {0xFF, 1, 'x', 0, 0, 0, 0, 0, 0, 0});
        MemoryStream s(bytes);
        Menu* m = read_menu(s);
        EXPECT_NE(s.status, STREAM_OK);
        dispose_menu(m);
    }
    // Overlong texts are cut as the builders cut them; any non-zero
    // introducer continues the list.
    {
        std::vector<uint8_t> bytes = {0x01, 40};
        bytes.insert(bytes.end(), 40, 'n');
        bytes.insert(bytes.end(), {1, 0, 0, 0, 0, 0, 0, 0, 0});
        MemoryStream s(bytes);
        Menu* m = read_menu(s);
        EXPECT_EQ(s.status, STREAM_OK);
        ASSERT_NE(m->items, nullptr);
        EXPECT_EQ(length_of(m->items->name), 31);
        EXPECT_EQ(m->items->param, nullptr);
        dispose_menu(m);
    }
    EXPECT_EQ(heap_free_bytes(), before);
}

// ---- the menu loop: keys -------------------------------------------------------

TEST_F(MenuTest, AltLetterOpensTheEntryAndAnotherAltLetterMovesToItsNeighbour)
{
    start();
    EXPECT_EQ(text(0, 0, static_cast<int>(BAR.size())), BAR);
    EXPECT_EQ(attr(2, 0), ATTR_HOT);
    EXPECT_EQ(attr(3, 0), ATTR_NORMAL);
    key(KEY_ALT_F);
    check([&] {
        EXPECT_EQ(bar_highlight(), 1);
        EXPECT_EQ(attr(2, 0), ATTR_SELECTED_HOT);
        expect_box(FILE_BOX, 0, 1);
        // The default item, the first, highlighted; the frame stays normal.
        EXPECT_EQ(box_highlight(0, 1, 3), 1);
        EXPECT_EQ(attr(3, 2), ATTR_SELECTED_HOT);
        EXPECT_EQ(attr(4, 2), ATTR_SELECTED);
        EXPECT_EQ(attr(14, 2), ATTR_SELECTED);
        EXPECT_EQ(attr(1, 2), ATTR_NORMAL);
        EXPECT_EQ(attr(15, 2), ATTR_NORMAL);
        EXPECT_EQ(attr(3, 3), ATTR_HOT);
        // The status line follows the highlighted item's help context.
        EXPECT_EQ(status_line->help_ctx, 14);
    });
    key(KEY_ALT_W);
    check([&] {
        EXPECT_EQ(bar_highlight(), 7);
        EXPECT_TRUE(box_gone(0, 3, 6));
        expect_box(WINDOWS_BOX, 6, 1);
    });
    // The letter of the entry already open changes nothing.
    key(KEY_ALT_W);
    check([&] { expect_box(WINDOWS_BOX, 6, 1); });
    key(KEY_ESC);
    check([&] {
        EXPECT_EQ(bar_highlight(), 0);
        EXPECT_TRUE(box_gone(6, 3, 19));
    });
    run();
    EXPECT_TRUE(menu_app->commands.empty());
    EXPECT_EQ(menu_bar->current, nullptr);
}

TEST_F(MenuTest, MenuCommandHighlightsWithoutOpeningThenDownOrEnterOpens)
{
    start();
    for (uint16_t opener : {KEY_DOWN, KEY_ENTER}) {
        key(KEY_F10);
        check([&] {
            EXPECT_EQ(bar_highlight(), 1);
            EXPECT_TRUE(box_gone(0, 1, 17));
        });
        key(opener);
        check([&] { expect_box(FILE_BOX, 0, 1); });
        key(KEY_ESC);
        check([&] { EXPECT_EQ(bar_highlight(), 0); });
    }
    // Ctrl+X stands for Down inside a box, but does not open one from the bar.
    key(KEY_F10);
    key(KEY_CTRL_X);
    check([&] { EXPECT_TRUE(box_gone(0, 1, 17)); });
    key(KEY_ESC);
    run();
    EXPECT_TRUE(menu_app->commands.empty());
}

TEST_F(MenuTest, EscClosesOnlyTheNestedBoxButEndsTheRunBelowTheBar)
{
    start();
    key(KEY_ALT_F);
    key(KEY_N);
    check([&] {
        // The nested box hangs over the bottom line of the first.
        expect_box(FILE_BOX, 0, 1, 4);
        expect_box(NESTED_BOX, 2, 5);
        EXPECT_EQ(box_highlight(2, 5, 2), 1);
    });
    key(KEY_ESC);
    check([&] {
        EXPECT_TRUE(box_gone(2, 7, 12));
        expect_box(FILE_BOX, 0, 1);
        EXPECT_EQ(box_highlight(0, 1, 3), 3);
        EXPECT_EQ(bar_highlight(), 1);
    });
    key(KEY_ESC);
    check([&] {
        EXPECT_TRUE(box_gone(0, 1, 17));
        EXPECT_EQ(bar_highlight(), 0);
    });
    run();
    EXPECT_TRUE(menu_app->commands.empty());
}

TEST_F(MenuTest, HotKeyWorksWithTheMenuClosedAndInsideAnOpenMenu)
{
    start();
    key(KEY_F3);
    check([&] { EXPECT_EQ(menu_app->commands, std::vector<uint16_t>{CMD_OPEN}); });
    key(KEY_ALT_F);
    key(KEY_N);
    key(KEY_F3);
    check([&] {
        EXPECT_TRUE(box_gone(0, 1, 17));
        EXPECT_EQ(bar_highlight(), 0);
    });
    run();
    EXPECT_EQ(menu_app->commands, (std::vector<uint16_t>{CMD_OPEN, CMD_OPEN}));
}

TEST_F(MenuTest, LettersInsideABoxChooseItsItems)
{
    start();
    key(KEY_ALT_F);
    key('s');
    key(KEY_ALT_H);   // a command entry of the bar itself
    key(KEY_ALT_F);
    key(KEY_N);
    key('E');
    run();
    EXPECT_EQ(menu_app->commands, (std::vector<uint16_t>{CMD_SAVE, CMD_ABOUT, CMD_DEEPER}));
}

TEST_F(MenuTest, ArrowsStepWrapSkipSeparatorsAndMoveAlongTheBar)
{
    start();
    key(KEY_ALT_W);
    // Windows lines: 1 Zoom, 2 separator, 3 Tile, 4 Close.
    const std::vector<std::pair<uint16_t, int>> steps = {
        {KEY_DOWN, 3}, {KEY_DOWN, 4}, {KEY_DOWN, 1}, {KEY_UP, 4}, {KEY_UP, 3},
        {KEY_UP, 1},   {KEY_END, 4},  {KEY_HOME, 1}, {0x1205, 4},  // Ctrl+E is Up
    };
    for (auto [k, line] : steps) {
        key(k);
        check([&, k, line] { EXPECT_EQ(box_highlight(6, 1, 4), line) << "after key " << std::hex << k; });
    }
    key(KEY_LEFT);
    check([&] {
        EXPECT_EQ(bar_highlight(), 1);
        expect_box(FILE_BOX, 0, 1);
    });
    // Left of the first entry is the last: a command entry, so no box.
    key(KEY_LEFT);
    check([&] {
        EXPECT_EQ(bar_highlight(), 16);
        EXPECT_TRUE(box_gone(0, 1, 17));
    });
    key(KEY_RIGHT);
    check([&] { expect_box(FILE_BOX, 0, 1); });
    key(KEY_ESC);
    run();
    EXPECT_TRUE(menu_app->commands.empty());
}

TEST_F(MenuTest, HighlightedItemBecomesTheDefault)
{
    start();
    key(KEY_ALT_F);
    key(KEY_DOWN);
    key(KEY_ESC);
    check([&] {
        EXPECT_EQ(file_item()->submenu->default_item, file_item()->submenu->items->next);
        EXPECT_EQ(bar_menu()->default_item, file_item());
    });
    key(KEY_ALT_F);
    check([&] { EXPECT_EQ(box_highlight(0, 1, 3), 2); });
    key(KEY_ESC);
    key(KEY_ALT_W);
    key(KEY_ESC);
    // F10 now starts on the entry used last.
    key(KEY_F10);
    check([&] { EXPECT_EQ(bar_highlight(), 7); });
    key(KEY_ESC);
    run();
}

TEST_F(MenuTest, DisabledItemIsDrawnDisabledAndIgnoredUntilTheCommandSetChanges)
{
    start();
    key(KEY_F5);
    key(KEY_ALT_W);
    check([&] {
        // Zoom is the default and disabled: highlighted in the disabled pair.
        EXPECT_EQ(attr(9, 2), ATTR_SELECTED_DISABLED);
        EXPECT_EQ(attr(8, 2), ATTR_SELECTED_DISABLED);
        EXPECT_EQ(attr(9, 5), ATTR_DISABLED);   // Close
        EXPECT_EQ(attr(9, 4), ATTR_HOT);        // Tile
    });
    // Its letter and its hot key do nothing; Enter on it keeps the menu open.
    key(KEY_Z);
    key(KEY_F5);
    key(KEY_ENTER);
    check([&] {
        expect_box(WINDOWS_BOX, 6, 1);
        EXPECT_EQ(box_highlight(6, 1, 4), 1);
        EXPECT_TRUE(menu_app->commands.empty());
    });
    key(KEY_ESC);
    // The command set changes: the next idle broadcast updates the flags.
    check([&] { View::enable_commands(CommandSet{CMD_ZOOM}); });
    settle();
    check([&] { EXPECT_FALSE(windows_item()->submenu->items->disabled); });
    key(KEY_ALT_W);
    check([&] {
        EXPECT_EQ(attr(9, 2), ATTR_SELECTED_HOT);
        EXPECT_EQ(attr(10, 2), ATTR_SELECTED);
    });
    key(KEY_Z);
    key(KEY_F5);
    run();
    EXPECT_EQ(menu_app->commands, (std::vector<uint16_t>{CMD_ZOOM, CMD_ZOOM}));
}

// ---- the menu loop: the mouse --------------------------------------------------

TEST_F(MenuTest, ClickOnAnEntryOpensItAndAClickOnAnItemChoosesIt)
{
    start();
    click(10, 0);
    check([&] {
        expect_box(WINDOWS_BOX, 6, 1);
        // Released on the entry: the default item is highlighted.
        EXPECT_EQ(box_highlight(6, 1, 4), 1);
    });
    // A disabled item: the click leaves the menu open.
    click(10, 2);
    check([&] {
        expect_box(WINDOWS_BOX, 6, 1);
        EXPECT_TRUE(menu_app->commands.empty());
    });
    // A click on the separator chooses nothing and ends the run.
    click(10, 3);
    check([&] { EXPECT_TRUE(box_gone(6, 3, 19)); });
    click(10, 0);
    click(10, 4);
    check([&] { EXPECT_TRUE(box_gone(6, 3, 19)); });
    run();
    EXPECT_EQ(menu_app->commands, std::vector<uint16_t>{CMD_TILE});
}

TEST_F(MenuTest, DraggingAlongTheBarSwitchesBoxesAndReleaseOnAnItemChooses)
{
    start();
    mouse_at(3, 0);
    button(true);
    check([&] {
        expect_box(FILE_BOX, 0, 1);
        EXPECT_EQ(box_highlight(0, 1, 3), 0);   // the mouse is on the bar
    });
    mouse_at(10, 0);
    check([&] {
        EXPECT_TRUE(box_gone(0, 4, 6));
        expect_box(WINDOWS_BOX, 6, 1);
        EXPECT_EQ(bar_highlight(), 7);
    });
    mouse_at(10, 4);
    check([&] { EXPECT_EQ(box_highlight(6, 1, 4), 3); });
    button(false);
    run();
    EXPECT_EQ(menu_app->commands, std::vector<uint16_t>{CMD_TILE});
}

TEST_F(MenuTest, ClickOutsideEndsTheRunAndADragIntoANestedBoxChooses)
{
    start();
    key(KEY_ALT_F);
    click(40, 12);
    check([&] {
        EXPECT_TRUE(box_gone(0, 1, 17));
        EXPECT_EQ(bar_highlight(), 0);
    });
    // Open Nested by keys, then choose its second item with the mouse.
    key(KEY_ALT_F);
    key(KEY_N);
    click(5, 7);
    run();
    EXPECT_EQ(menu_app->commands, std::vector<uint16_t>{CMD_DEEPER});
}

// A program that, like the demo, ignores every press but the left
// button's. The rest of such a press (its drags and its release) still
// comes through and must not act on an open menu.
class LeftButtonApp : public MenuApp {
public:
    void get_event(Event& event) override
    {
        MenuApp::get_event(event);
        if (event.what == EVT_MOUSE_DOWN && event.mouse.buttons != MOUSE_LEFT_BUTTON)
            event.clear();
    }
};

TEST_F(MenuTest, ReleaseOfAPressTheMenuNeverSawChoosesAndClosesNothing)
{
    menu_app = new LeftButtonApp();
    start_app(menu_app);
    auto right_button = [this](bool down) {
        script([this, down] { support::mouse_button(machine(), 1, down); });
        settle();
    };
    key(KEY_ALT_F);
    // Right-clicked on "Save" (row 3) and dragged along the bar: ignored.
    mouse_at(5, 3);
    right_button(true);
    mouse_at(10, 0);
    mouse_at(5, 3);
    right_button(false);
    check([&] {
        expect_box(FILE_BOX, 0, 1);
        EXPECT_EQ(box_highlight(0, 1, 3), 1) << "the keyboard's highlight stays";
        EXPECT_EQ(bar_highlight(), 1);
    });
    // Right-clicked on the desktop: the box stays open.
    mouse_at(40, 12);
    right_button(true);
    right_button(false);
    check([&] { expect_box(FILE_BOX, 0, 1); });
    // A left press made before the menu opened by keyboard is not a click on it.
    key(KEY_ESC);
    button(true);
    key(KEY_ALT_F);
    mouse_at(5, 3);
    button(false);
    check([&] { expect_box(FILE_BOX, 0, 1); });
    // The left button itself still works.
    click(5, 3);
    run();
    EXPECT_EQ(menu_app->commands, std::vector<uint16_t>{CMD_SAVE});
}

} // namespace
} // namespace corvane::testing
