// The dialogs' registrations: the classes their type ids stand for, and a
// control stored and loaded back in its type envelope.
#include <gtest/gtest.h>

#include <typeinfo>

#include "dialogs/button.h"
#include "dialogs/check_group.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_types.h"
#include "dialogs/fixed_text.h"
#include "dialogs/format_text_view.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/list_box.h"
#include "dialogs/radio_group.h"
#include "objects/type_registry.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

using DialogTypesTest = DialogTest;

// The registry is emptied on entry and again at the end, so the ids looked up are those that
// register_dialog_types makes, and none stay behind for a later test.
TEST_F(DialogTypesTest, EachIdStandsForItsClass)
{
    reset_type_registry();
    register_dialog_types();
    const struct {
        uint16_t id;
        const std::type_info& cls;
    } expected[] = {
        {10, typeid(Dialog)},      {11, typeid(InputLine)},  {12, typeid(Button)},
        {13, typeid(ChoiceGroup)}, {14, typeid(RadioGroup)}, {15, typeid(CheckGroup)},
        {16, typeid(ListBox)},     {17, typeid(FixedText)},  {18, typeid(Label)},
        {19, typeid(HistoryButton)}, {20, typeid(FormatText)},
    };
    for (const auto& e : expected) {
        // The lookup gives a pointer, and the null check has to be an ASSERT because the next
        // statement reads class_link through it.
        const StreamRegistration* r = find_registration(e.id);
        ASSERT_NE(r, nullptr) << e.id;
        EXPECT_EQ(*r->class_link, e.cls) << e.id;
    }

    // The kinds come back as themselves, with their value.
    auto* check = new CheckGroup(Rect(0, 0, 20, 2), choice_item("~A~", choice_item("~B~", nullptr)));
    // A check group holds one bit for each item: 2 is binary 10, so item 1 is marked and item 0 is
    // not.
    check->value = 2;
    MemoryStream s;
    s.put(check);
    EXPECT_EQ(s.bytes[0], TYPE_ID_CHECK_GROUP);
    // Writing left the position at the end; reading back through the same stream has to begin at
    // the type id.
    s.position = 0;
    auto* copy = s.get_as<CheckGroup>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 2);
    EXPECT_TRUE(copy->item_marked(1));
    check->destroy();
    copy->destroy();
    reset_type_registry();
}

} // namespace
} // namespace corvane::testing
