// The dialogs' registration records: their type ids in order, the classes
// they stand for, and a control stored and loaded back through its record.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "app/app_types.h"
#include "dialogs/check_group.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_types.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/radio_group.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

using DialogTypesTest = DialogTest;

TEST_F(DialogTypesTest, RecordsFollowTheTypeIds)
{
    size_t before = registered_types().size();
    register_dialog_types();
    const std::vector<const TypeRecord*>& r = registered_types();
    ASSERT_EQ(r.size(), before + 10);
    std::vector<uint16_t> ids;
    for (size_t i = before; i < r.size(); ++i)
        ids.push_back(r[i]->type_id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{10, 11, 12, 13, 14, 15, 17, 18, 19, 20}));
    EXPECT_EQ(*r[before]->class_link, typeid(Dialog));
    EXPECT_EQ(*r[before + 1]->class_link, typeid(InputLine));
    EXPECT_EQ(*r[before + 3]->class_link, typeid(ChoiceGroup));
    EXPECT_EQ(*r[before + 4]->class_link, typeid(RadioGroup));
    EXPECT_EQ(*r[before + 5]->class_link, typeid(CheckGroup));
    EXPECT_EQ(*r[before + 7]->class_link, typeid(Label));
    EXPECT_EQ(*r[before + 8]->class_link, typeid(HistoryButton));

    // The kinds come back as themselves, with their value.
    auto* check = new CheckGroup(Rect(0, 0, 20, 2), choice_item("~A~", choice_item("~B~", nullptr)));
    check->value = 2;
    MemoryStream s;
    r[before + 5]->store(check, s);
    s.position = 0;
    BaseObject* loaded = r[before + 5]->load(s);
    auto* copy = dynamic_cast<CheckGroup*>(loaded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 2);
    EXPECT_TRUE(copy->item_marked(1));
    check->destroy();
    copy->destroy();
}

} // namespace
} // namespace corvane::testing
