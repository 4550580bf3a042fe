// The stored forms of the list box and the history button: a dialog with a
// list of strings under its bar and a name line with its history button
// comes back whole, links included; a stored list that is not of strings,
// a stored range the strings do not fill, and a history button whose
// stored link names something other than an input line are taken safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/desktop.h"
#include "core/heap.h"
#include "core/history.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_types.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/list_box.h"
#include "objects/collection.h"
#include "objects/collection_types.h"
#include "objects/string_collection.h"
#include "objects/type_registry.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/scroll_bar.h"
#include "views/view_types.h"

namespace corvane::testing {
namespace {

constexpr size_t LIST_VIEW_BYTES = 22 + 4 + 8;
constexpr uint16_t ODD_HISTORY_ID = 0x4D7A;

StringCollection* strings(std::initializer_list<const char*> texts)
{
    auto* c = new StringCollection(4, 4);
    for (const char* t : texts)
        c->insert(own_string(t));
    return c;
}

class ListBoxStreamTest : public DialogTest {
protected:
    ListBoxStreamTest()
    {
        reset_type_registry();
        register_collection_types();
        register_view_types();
        register_dialog_types();
    }
    ~ListBoxStreamTest() override { reset_type_registry(); }

    // Front to back once inserted: OK, the history button, the line, the
    // list, its bar, then the frame.
    Dialog* make_dialog()
    {
        auto* d = new Dialog(Rect(4, 2, 54, 18), "Stored");
        bar = new ScrollBar(Rect(2, 8, 32, 9));
        d->insert(bar);
        box = new ListBox(Rect(2, 2, 32, 8), 2, bar);
        d->insert(box);
        line = new InputLine(Rect(2, 10, 22, 11), 20);
        d->insert(line);
        d->insert(new HistoryButton(Rect(22, 10, 25, 11), line, ODD_HISTORY_ID));
        d->insert(new Button(Rect(36, 12, 46, 14), "O~K~", CMD_OK, BUTTON_DEFAULT));
        return d;
    }

    ScrollBar* bar = nullptr;
    ListBox* box = nullptr;
    InputLine* line = nullptr;
};

TEST_F(ListBoxStreamTest, ListBoxWritesTheListViewsFieldsThenItsStringsInTheirEnvelope)
{
    auto* b = new ListBox(Rect(0, 0, 20, 5), 1, nullptr);
    MemoryStream s;
    b->store(s);
    ASSERT_EQ(s.bytes.size(), LIST_VIEW_BYTES + 2);
    EXPECT_EQ(s.bytes[LIST_VIEW_BYTES], 0) << "no list: the null object";

    b->new_list(strings({"one", "two"}));
    MemoryStream t;
    b->store(t);
    ASSERT_GT(t.bytes.size(), LIST_VIEW_BYTES + 2);
    EXPECT_EQ(t.bytes[LIST_VIEW_BYTES], TYPE_ID_STRING_COLLECTION);
    EXPECT_EQ(t.bytes[LIST_VIEW_BYTES + 1], 0);
    b->list->destroy();
    b->list = nullptr;
    b->destroy();
}

TEST_F(ListBoxStreamTest, DialogComesBackWithItsListAndHistoryButtonLinked)
{
    Dialog* d = make_dialog();
    box->new_list(strings({"ALPHA", "BETA", "DELTA", "GAMMA"}));
    box->move_focus(2);
    MemoryStream s;
    s.put(d);
    ASSERT_EQ(s.status, STREAM_OK);
    s.position = 0;
    auto* loaded = s.get_as<Dialog>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(s.position, s.bytes.size());

    auto* ok = dynamic_cast<Button*>(loaded->at(1));
    auto* history = dynamic_cast<HistoryButton*>(loaded->at(2));
    auto* loaded_line = dynamic_cast<InputLine*>(loaded->at(3));
    auto* loaded_box = dynamic_cast<ListBox*>(loaded->at(4));
    auto* loaded_bar = dynamic_cast<ScrollBar*>(loaded->at(5));
    ASSERT_TRUE(ok && history && loaded_line && loaded_box && loaded_bar);
    EXPECT_EQ(history->link, loaded_line);
    EXPECT_EQ(history->history_id, ODD_HISTORY_ID);
    EXPECT_EQ(loaded_box->v_bar, loaded_bar);
    EXPECT_EQ(loaded_box->h_bar, nullptr);
    EXPECT_EQ(loaded_box->range, 4);
    EXPECT_EQ(loaded_box->focused, 2);
    EXPECT_EQ(loaded_box->num_cols, 2);
    ASSERT_NE(dynamic_cast<StringCollection*>(loaded_box->list), nullptr);
    EXPECT_NE(loaded_box->list, box->list);
    EXPECT_EQ(loaded_box->item_text(3, 255), "GAMMA");

    ListBoxRecord record{};
    loaded_box->get_data(&record);
    EXPECT_EQ(record.list, loaded_box->list);
    EXPECT_EQ(record.focused, 2);
    loaded_box->list->destroy();
    box->list->destroy();
    loaded->destroy();
    d->destroy();
}

TEST_F(ListBoxStreamTest, StoredRangeAndFocusFollowTheStringsLoaded)
{
    auto* b = new ListBox(Rect(0, 0, 20, 5), 1, nullptr);
    b->new_list(strings({"a", "b", "c"}));
    // As a damaged file might have them: more items and a focus beyond.
    b->range = 9;
    b->top_item = 7;
    b->focused = 8;
    MemoryStream s;
    b->store(s);
    s.position = 0;
    auto* loaded = new ListBox(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->range, 3);
    EXPECT_EQ(loaded->focused, 2);
    EXPECT_EQ(loaded->top_item, 2);
    loaded->list->destroy();
    loaded->list = nullptr;
    b->list->destroy();
    b->list = nullptr;
    loaded->destroy();
    b->destroy();
}

TEST_F(ListBoxStreamTest, AListReadWithItsListBoxGoesWithItUnlessHandedOut)
{
    auto* b = new ListBox(Rect(0, 0, 20, 5), 1, nullptr);
    b->new_list(strings({"one", "two", "three"}));
    MemoryStream s;
    b->store(s);
    b->list->destroy();
    b->list = nullptr;
    b->destroy();

    // Nobody ran a dialog to fetch it, so nothing else could free it.
    const size_t used = heap_census().used_bytes;
    s.position = 0;
    (new ListBox(s))->destroy();
    EXPECT_EQ(heap_census().used_bytes, used);

    // Handed out by get_data, it is the dialog's owner's to dispose of.
    s.position = 0;
    auto* loaded = new ListBox(s);
    ListBoxRecord record{};
    loaded->get_data(&record);
    loaded->destroy();
    ASSERT_NE(record.list, nullptr);
    EXPECT_EQ(record.list->count, 3);
    record.list->destroy();
    EXPECT_EQ(heap_census().used_bytes, used);
}

TEST_F(ListBoxStreamTest, StoredListOfAnythingButStringsIsRefused)
{
    auto* b = new ListBox(Rect(0, 0, 20, 5), 1, nullptr);
    MemoryStream s;
    b->ListView::store(s);
    auto* plain = new Collection(2, 2);
    s.put(plain);
    plain->destroy();
    s.position = 0;
    auto* loaded = new ListBox(s);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    EXPECT_EQ(loaded->list, nullptr);
    EXPECT_EQ(loaded->range, 0);
    loaded->destroy();
    b->destroy();

    // Through the registry the whole list box is refused.
    MemoryStream t;
    t.write16(TYPE_ID_LIST_BOX);
    t.bytes.insert(t.bytes.end(), s.bytes.begin(), s.bytes.end());
    t.position = 0;
    EXPECT_EQ(t.get(), nullptr);
    EXPECT_NE(t.status, STREAM_OK);
}

TEST_F(ListBoxStreamTest, StoredLinkToAnythingButAnInputLineIsDroppedAndTheButtonDoesNothing)
{
    Dialog* d = make_dialog();
    const uint8_t typed[21] = {5, 't', 'y', 'p', 'e', 'd'};
    line->set_data(typed);
    MemoryStream s;
    s.put(d);
    d->destroy();
    ASSERT_EQ(s.status, STREAM_OK);
    // The button's link is the line at position 3 just before its id;
    // make it name the OK button at position 1.
    const std::vector<uint8_t> link_and_id = {3, 0, ODD_HISTORY_ID & 0xFF, ODD_HISTORY_ID >> 8};
    auto at = std::search(s.bytes.begin(), s.bytes.end(), link_and_id.begin(), link_and_id.end());
    ASSERT_NE(at, s.bytes.end());
    ASSERT_EQ(std::search(at + 1, s.bytes.end(), link_and_id.begin(), link_and_id.end()), s.bytes.end());
    *at = 1;

    s.position = 0;
    auto* loaded = s.get_as<Dialog>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(s.status, STREAM_OK);
    auto* history = dynamic_cast<HistoryButton*>(loaded->at(2));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->link, nullptr);

    // A press on it opens nothing and records nothing.
    desktop->insert(loaded);
    start_history();
    Event press;
    press.what = EVT_MOUSE_DOWN;
    press.mouse.where = history->to_global(Point{1, 0});
    history->handle_event(press);
    EXPECT_EQ(press.what, EVT_MOUSE_DOWN) << "the press was left alone";
    message(loaded, EVT_BROADCAST, CMD_RECORD_HISTORY, nullptr);
    EXPECT_EQ(history_entry_count(ODD_HISTORY_ID & 0xFF), 0);
    stop_history();
}

} // namespace
} // namespace corvane::testing
