// The choice groups' stored form: value and current in one block, then the
// captions as a string collection in their own order, and what a load makes
// of a damaged one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/check_group.h"
#include "dialogs/dialog.h"
#include "dialogs/radio_group.h"
#include "objects/stream.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

constexpr size_t VIEW_BYTES = 22;

using ChoiceGroupStreamTest = DialogTest;

TEST_F(ChoiceGroupStreamTest, StoresValueAndCurrentThenTheCaptionsInTheirOrder)
{
    auto* g = new RadioGroup(Rect(2, 3, 22, 5), choice_item("~Z~ebra", choice_item("~A~pe", nullptr)));
    g->value = 0x0201;
    g->current = 1;
    MemoryStream s;
    g->store(s);
    ASSERT_EQ(s.bytes.size(), VIEW_BYTES + 4 + 6 + 8 + 6 + 1);
    std::vector<uint8_t> got(s.bytes.begin() + VIEW_BYTES, s.bytes.end());
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 10),
              (std::vector<uint8_t>{0x01, 0x02, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 10, got.end()),
              (std::vector<uint8_t>{7, '~', 'Z', '~', 'e', 'b', 'r', 'a', 5, '~', 'A', '~', 'p', 'e', 0}));
    ASSERT_GT(s.write_sizes.size(), 12u);
    EXPECT_EQ(s.write_sizes[12], 4);  // the view's twelve fields, then the block

    s.position = 0;
    auto* loaded = new RadioGroup(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->value, 0x0201);
    EXPECT_EQ(loaded->current, 1);
    ASSERT_EQ(loaded->item_count(), 2);
    // Never sorted: the order given is the order shown.
    EXPECT_EQ(loaded->caption(0), "~Z~ebra");
    EXPECT_EQ(loaded->caption(1), "~A~pe");
    MemoryStream again;
    loaded->store(again);
    EXPECT_EQ(again.bytes, s.bytes);
    g->destroy();
    loaded->destroy();
}

// The stored bytes of a check group of `height` rows holding `captions`,
// with `current` written in.
std::vector<uint8_t> stored_group(int height, int16_t current, const std::vector<std::string>& captions)
{
    ChoiceItem* items = nullptr;
    for (auto it = captions.rbegin(); it != captions.rend(); ++it)
        items = choice_item(*it, items);
    auto* g = new CheckGroup(Rect(0, 0, 30, height), items);
    g->current = current;
    MemoryStream s;
    g->store(s);
    g->destroy();
    s.write16(0xBEEF);
    return s.bytes;
}

TEST_F(ChoiceGroupStreamTest, DamagedFormsAreRefusedOrBroughtBackToTheItems)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int16_t status;
        int current;
    };
    const Case cases[] = {
        {"a sound form", stored_group(3, 2, {"a", "b", "c"}), STREAM_OK, 2},
        {"a current item past the last", stored_group(3, 7, {"a", "b", "c"}), STREAM_OK, 2},
        {"a negative current item", stored_group(3, -4, {"a", "b", "c"}), STREAM_OK, 0},
        {"no items", stored_group(3, 0, {}), STREAM_READ_ERROR, 0},
        {"no rows", stored_group(0, 0, {"a", "b"}), STREAM_READ_ERROR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream s(c.bytes);
        auto* g = new CheckGroup(s);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(g->current, c.current);
        if (c.status == STREAM_OK) {
            EXPECT_EQ(s.read16(), 0xBEEF);
        }
        g->destroy();
    }

    // A count no collection can hold is the collection's own refusal.
    std::vector<uint8_t> bytes = stored_group(3, 0, {"a"});
    bytes[VIEW_BYTES + 4] = 0xFF;
    bytes[VIEW_BYTES + 5] = 0xFF;
    MemoryStream s(bytes);
    auto* g = new CheckGroup(s);
    EXPECT_EQ(s.status, STREAM_READ_ERROR);
    EXPECT_EQ(g->item_count(), 0);
    g->destroy();
}

TEST_F(ChoiceGroupStreamTest, RefusedGroupsStillDrawAndTakeKeysHarmlessly)
{
    auto* d = new Dialog(Rect(5, 3, 45, 15), "Loaded");
    desktop->insert(d);
    MemoryStream empty(stored_group(3, 0, {}));
    auto* none = new RadioGroup(empty);
    MemoryStream flat(stored_group(0, 5, {"~a~", "~b~", "~c~"}));
    auto* no_rows = new CheckGroup(flat);
    d->insert(none);
    d->insert(no_rows);
    for (ChoiceGroup* g : {static_cast<ChoiceGroup*>(none), static_cast<ChoiceGroup*>(no_rows)}) {
        g->select();
        g->draw();
        for (uint16_t k : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, uint16_t{0x3920}, uint16_t{0x3000}}) {
            Event e = key_event(k);
            g->handle_event(e);
        }
        // Neither has a cell that holds an item.
        EXPECT_EQ(g->item_at(Point{1, 0}), -1);
        EXPECT_GE(g->current, 0);
        EXPECT_LE(g->current, std::max(g->item_count() - 1, 0));
    }
    EXPECT_EQ(none->value, 0);
    // Without rows to show them the items are still pressed: the current
    // one (2, as loaded and clamped, moved by the arrows one to a column) by
    // Space, and item 1 by Alt+B.
    EXPECT_EQ(no_rows->value, 0x0006);
}

} // namespace
} // namespace corvane::testing
