// The list box: lists of no, one and two hundred strings in two columns
// with the bar under them, moved by keys, clicks on the items and on the
// bar, and double clicks; the record it exchanges, with the collection it
// takes over and frees, and the texts it answers for items it lacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/list_box.h"
#include "objects/string_collection.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "views/scroll_bar.h"

namespace corvane::testing {
namespace {

constexpr uint8_t ATTR_LIST = 0x30;
constexpr uint8_t ATTR_LIST_FOCUSED = 0x2F;
constexpr uint8_t ATTR_LIST_DIVIDER = 0x31;

// A string collection that counts how many of its kind were destroyed.
class CountedStrings : public StringCollection {
public:
    CountedStrings() : StringCollection(10, 10) {}
    ~CountedStrings() override { ++destroyed; }
    static inline int destroyed = 0;
};

std::string entry_name(int i)
{
    char name[24];
    std::snprintf(name, sizeof name, "Entry %03d", i);
    return name;
}

CountedStrings* entries(int n)
{
    auto* c = new CountedStrings;
    for (int i = 0; i < n; ++i)
        c->insert_at(c->count, own_string(entry_name(i)));
    return c;
}

// Two columns of 15 cells and a divider, six rows, the bar under them.
// The dialog's inside starts at screen (11, 4): the list's first cell is
// (12, 5), its second column starts at 28 and the bar is row 11.
class ListBoxTest : public DialogTest {
protected:
    ListBoxTest()
    {
        CountedStrings::destroyed = 0;
        dialog = new RecordingDialog(Rect(10, 2, 60, 20), "Files");
        bar = new ScrollBar(Rect(2, 8, 32, 9));
        dialog->insert(bar);
        box = new ListBox(Rect(2, 2, 32, 8), 2, bar);
        dialog->insert(box);
        desktop->insert(dialog);
    }
    ~ListBoxTest() override
    {
        if (box) {
            if (box->list)
                box->list->destroy();
            box->list = nullptr;
        }
    }

    void show(int n)
    {
        box->new_list(entries(n));
        box->select();
    }

    std::string row(int i) { return text(12, 5 + i, 30); }
    // The screen row of the focus highlight, or -1.
    int focus_row()
    {
        for (int i = 0; i < 6; ++i)
            for (int x : {13, 29})
                if (attr_at(x, 5 + i) == ATTR_LIST_FOCUSED)
                    return i;
        return -1;
    }
    int chosen() const
    {
        int n = 0;
        for (const Message& m : dialog->messages)
            n += m.what == EVT_BROADCAST && m.command == CMD_LIST_ITEM_CHOSEN && m.info == box;
        return n;
    }
    void press(uint16_t key_code)
    {
        key(key_code);
        Event e;
        app->get_event(e);
        app->handle_event(e);
    }
    void double_click_step(int x, int y)
    {
        click_step(x, y);
        click_step(x, y);
    }

    RecordingDialog* dialog = nullptr;
    ScrollBar* bar = nullptr;
    ListBox* box = nullptr;
};

std::string columns(const std::string& left, const std::string& right)
{
    std::string l = " " + left;
    l.resize(15, ' ');
    std::string r = " " + right;
    r.resize(14, ' ');
    return l + "\xB3" + r;
}

TEST_F(ListBoxTest, DrawsNoOneOrTwoHundredStringsInTwoColumnsWithTheBar)
{
    const std::string empty_track = "\x11" + std::string(28, '\xB2') + "\x10";
    const struct {
        int count;
        std::vector<std::string> rows;
        int focus_row;
        int bar_max;
        std::string bar;
    } cases[] = {
        {0, {columns("", ""), columns("", ""), columns("", "")}, -1, 0, empty_track},
        {1, {columns("Entry 000", ""), columns("", ""), columns("", "")}, 0, 0, empty_track},
        {200, {columns("Entry 000", "Entry 006"), columns("Entry 001", "Entry 007"), columns("Entry 002", "Entry 008")},
         0, 199, "\x11\xFE" + std::string(27, '\xB1') + "\x10"},
    };
    for (const auto& c : cases) {
        show(c.count);
        EXPECT_EQ(box->range, c.count);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(row(i), c.rows[static_cast<size_t>(i)]) << c.count << " strings, row " << i;
        EXPECT_EQ(row(5), c.count == 200 ? columns("Entry 005", "Entry 011") : columns("", ""));
        EXPECT_EQ(focus_row(), c.focus_row) << c.count << " strings";
        EXPECT_EQ(bar->max, c.bar_max);
        EXPECT_EQ(text(12, 11, 30), c.bar) << c.count << " strings";
        EXPECT_EQ(attr_at(27, 6), ATTR_LIST_DIVIDER);
        EXPECT_EQ(attr_at(13, 6), ATTR_LIST);
        if (c.focus_row == 0) {
            std::vector<uint8_t> focused_column(15, ATTR_LIST_FOCUSED);
            focused_column.push_back(ATTR_LIST_DIVIDER);
            EXPECT_EQ(attrs(12, 5, 16), focused_column);
        }
    }
    // Each new list freed the one before it.
    EXPECT_EQ(CountedStrings::destroyed, 2);
}

TEST_F(ListBoxTest, KeysMoveTheFocusAcrossRowsColumnsAndPagesWithTheBarFollowing)
{
    show(200);
    const struct {
        uint16_t key;
        int focused;
        int top;
    } moves[] = {
        {KEY_UP, 0, 0},                // nothing above the first
        {KEY_DOWN, 1, 0},
        {KEY_RIGHT, 7, 0},             // the next column, same row
        {KEY_PAGE_DOWN, 19, 12},       // twelve on; its column becomes the last shown
        {KEY_CTRL_PAGE_DOWN, 199, 192},
        {KEY_END, 199, 192},           // past the last item is the last item
        {KEY_LEFT, 193, 192},
        {KEY_HOME, 192, 192},
        {KEY_CTRL_PAGE_UP, 0, 0},
    };
    for (const auto& m : moves) {
        press(m.key);
        EXPECT_EQ(box->focused, m.focused) << "key " << std::hex << m.key;
        EXPECT_EQ(box->top_item, m.top) << "key " << std::hex << m.key;
        EXPECT_EQ(bar->value, m.focused) << "key " << std::hex << m.key;
    }
    press(KEY_CTRL_PAGE_DOWN);
    EXPECT_EQ(row(0), columns("Entry 192", "Entry 198"));
    EXPECT_EQ(row(1), columns("Entry 193", "Entry 199"));
    EXPECT_EQ(row(2), columns("Entry 194", ""));
    EXPECT_EQ(attr_at(29, 6), ATTR_LIST_FOCUSED);
    EXPECT_EQ(text(12, 11, 30), "\x11" + std::string(27, '\xB1') + "\xFE\x10");
}

TEST_F(ListBoxTest, KeysOnNoOrOneStringChangeNothing)
{
    for (int n : {0, 1}) {
        show(n);
        for (uint16_t k : {KEY_DOWN, KEY_RIGHT, KEY_PAGE_DOWN, KEY_CTRL_PAGE_DOWN, KEY_END})
            press(k);
        EXPECT_EQ(box->focused, 0) << n << " strings";
        EXPECT_EQ(box->top_item, 0);
        EXPECT_EQ(focus_row(), n == 0 ? -1 : 0);
    }
}

TEST_F(ListBoxTest, ClicksFocusItemsAndTheBarAndDoubleClicksChoose)
{
    show(200);
    click_step(30, 8);   // second column, fourth row
    step([this] {
        EXPECT_EQ(box->focused, 9);
        EXPECT_EQ(bar->value, 9);
        advance_ticks(20);  // the next press is a click of its own
    });
    click_step(41, 11);  // the bar's forward arrow: one column on
    step([this] {
        EXPECT_EQ(box->focused, 15);
        EXPECT_EQ(box->top_item, 6);
        EXPECT_EQ(row(0), columns("Entry 006", "Entry 012"));
        EXPECT_EQ(chosen(), 0) << "single clicks only focus";
        advance_ticks(20);
    });
    double_click_step(13, 6);
    end_step();
    run(dialog);
    EXPECT_EQ(box->focused, 7);
    EXPECT_EQ(chosen(), 1);
}

TEST_F(ListBoxTest, ClicksOnNoOrOneStringFocusNothingNew)
{
    show(1);
    click_step(30, 8);
    step([this] {
        EXPECT_EQ(box->focused, 0) << "beyond the only item is the only item";
        advance_ticks(20);
    });
    double_click_step(13, 8);
    step([this] {
        EXPECT_EQ(chosen(), 1) << "a double click anywhere chooses the item it came to";
        box->new_list(entries(0));
        advance_ticks(20);
    });
    double_click_step(13, 5);
    end_step();
    run(dialog);
    EXPECT_EQ(chosen(), 1) << "nothing to choose in an empty list";
    EXPECT_EQ(box->focused, 0);
}

TEST_F(ListBoxTest, RecordHandsOverTheCollectionAndTheFocusedIndex)
{
    EXPECT_EQ(box->data_size(), sizeof(Collection*) + 2);
    show(20);
    box->move_focus(13);

    ListBoxRecord out{};
    box->get_data(&out);
    EXPECT_EQ(out.list, box->list);
    EXPECT_EQ(out.focused, 13);
    EXPECT_EQ(CountedStrings::destroyed, 0) << "the list box keeps owning it";

    const struct {
        int count;
        int16_t index;
        int focused;
        int top;
    } records[] = {
        {30, 25, 25, 18},
        {30, 40, 29, 18},   // an index past the end is the last item
        {30, -3, 0, 0},
        {0, 4, 0, 0},       // an empty collection: no focused item
    };
    int freed = 0;
    for (const auto& r : records) {
        CountedStrings* given = entries(r.count);
        const ListBoxRecord in{given, r.index};
        box->set_data(&in);
        EXPECT_EQ(CountedStrings::destroyed, ++freed) << "the collection before is freed";
        EXPECT_EQ(box->list, given);
        EXPECT_EQ(box->range, r.count);
        EXPECT_EQ(box->focused, r.focused) << "index " << r.index;
        EXPECT_EQ(box->top_item, r.top) << "index " << r.index;
        box->get_data(&out);
        EXPECT_EQ(out.focused, r.focused);
    }
    EXPECT_EQ(focus_row(), -1);
    EXPECT_EQ(bar->max, 0);
}

TEST_F(ListBoxTest, TheCollectionItHoldsAlreadyIsKeptAsItIs)
{
    show(20);
    Collection* held = box->list;
    box->move_focus(13);
    box->new_list(held);
    const ListBoxRecord again{held, 5};
    box->set_data(&again);
    EXPECT_EQ(CountedStrings::destroyed, 0);
    EXPECT_EQ(box->item_text(19, 255), "Entry 019") << "the strings are still there";
    EXPECT_EQ(box->focused, 5);

    box->new_list(nullptr);
    EXPECT_EQ(CountedStrings::destroyed, 1);
    EXPECT_EQ(box->range, 0);
    EXPECT_EQ(box->item_text(0, 255), "");
}

TEST_F(ListBoxTest, TextsAreCutAndItemsBeyondTheCollectionAreEmpty)
{
    show(3);
    EXPECT_EQ(box->item_text(1, 255), "Entry 001");
    EXPECT_EQ(box->item_text(1, 5), "Entry");
    EXPECT_EQ(box->item_text(1, 0), "");
    EXPECT_EQ(box->item_text(-1, 255), "");
    EXPECT_EQ(box->item_text(3, 255), "");

    // Strings taken out behind the list box's back leave a stale range;
    // the missing rows are drawn empty.
    box->list->dispose_at(2);
    box->refresh();
    EXPECT_EQ(box->range, 3);
    EXPECT_EQ(row(2), columns("", ""));
}

TEST_F(ListBoxTest, DestroyingTheListBoxLeavesItsCollection)
{
    show(5);
    Collection* kept = box->list;
    dialog->destroy();
    box = nullptr;
    EXPECT_EQ(CountedStrings::destroyed, 0);
    EXPECT_EQ(kept->count, 5);
    kept->destroy();
}

} // namespace
} // namespace corvane::testing
