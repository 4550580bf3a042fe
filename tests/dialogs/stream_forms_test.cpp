// The stored forms of the dialog and its controls: what each writes after
// the view's fields, what a load gives back, and the label's link to its
// control travelling as a position inside the dialog.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop.h"
#include "dialogs/button.h"
#include "dialogs/dialog_types.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"
#include "dialogs/format_text_view.h"
#include "dialogs/label.h"
#include "objects/stream.h"
#include "objects/type_registry.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/view_types.h"
#include "views/window_frame.h"

namespace corvane::testing {
namespace {

// The view's own fields take this many bytes at the front of each control stored here. The size
// checks count from it, so a change to what View::store writes breaks them all.
constexpr size_t VIEW_BYTES = 22;
constexpr uint16_t CMD_LOW = 100;


// The type registry outlives a single test, so it is emptied before the types are registered and
// again afterwards. Without that, one test's registrations would still be there for the next.
class StreamFormTest : public DialogTest {
protected:
    StreamFormTest()
    {
        reset_type_registry();
        register_view_types();
        register_dialog_types();
    }
    ~StreamFormTest() override { reset_type_registry(); }
};

// The caption is a length byte of 4 and four characters, so the whole form is 22 + 5 + 4 = 31
// bytes. In the last four, 0x34 0x12 is the command 0x1234 with its low byte first, 0x05 is the
// two flags together, and 0x01 goes with is_default.
TEST_F(StreamFormTest, ButtonWritesItsCaptionThenFourBytesInOneBlock)
{
    auto* b = new Button(Rect(1, 2, 11, 4), "O~K~", 0x1234, BUTTON_DEFAULT | BUTTON_BROADCAST);
    MemoryStream s;
    b->store(s);
    ASSERT_EQ(s.bytes.size(), VIEW_BYTES + 5 + 4);
    EXPECT_EQ(s.bytes[VIEW_BYTES], 4);
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.end() - 4, s.bytes.end()), (std::vector<uint8_t>{0x34, 0x12, 0x05, 0x01}));
    // The bytes alone could not show that the tail went out in a single write.
    EXPECT_EQ(s.write_sizes.back(), 4);

    // Loading reads from position, so it has to return to the first byte.
    s.position = 0;
    auto* loaded = new Button(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(text_of(loaded->title), "O~K~");
    EXPECT_EQ(loaded->command, 0x1234);
    EXPECT_EQ(loaded->flags, BUTTON_DEFAULT | BUTTON_BROADCAST);
    EXPECT_TRUE(loaded->is_default);
    EXPECT_EQ(loaded->origin, (Point{1, 2}));
    b->destroy();
    loaded->destroy();
}

TEST_F(StreamFormTest, LoadedButtonTakesItsDisabledStateFromTheCommandsOfNow)
{
    // The command is disabled before the buttons are built, because the constructor sets
    // STATE_DISABLED from the commands enabled at that moment.
    View::disable_commands(CommandSet{CMD_LOW});
    auto* off = new Button(Rect(0, 0, 10, 2), "Low", CMD_LOW, BUTTON_NORMAL);
    auto* on = new Button(Rect(0, 0, 10, 2), "Ok", CMD_OK, BUTTON_NORMAL);
    ASSERT_TRUE(off->has_state(STATE_DISABLED));
    MemoryStream s;
    off->store(s);
    on->store(s);

    // The state travels with the view's fields, but the load decides afresh.
    View::enable_commands(CommandSet{CMD_LOW});
    // The two commands have now swapped, so each button was stored with the opposite of the state
    // expected after loading. A load that kept the stored bit would fail both checks.
    View::disable_commands(CommandSet{CMD_OK});
    s.position = 0;
    // store called directly writes no type id, so the constructors must match the stored controls
    // in kind and in order.
    auto* off_loaded = new Button(s);
    auto* on_loaded = new Button(s);
    EXPECT_FALSE(off_loaded->has_state(STATE_DISABLED));
    EXPECT_TRUE(on_loaded->has_state(STATE_DISABLED));
    for (View* v : {static_cast<View*>(off), static_cast<View*>(on), static_cast<View*>(off_loaded),
                    static_cast<View*>(on_loaded)})
        v->destroy();
}

// The form is put together by hand, since a caption of 200 characters has to get into the stream
// without passing through a Button.
TEST_F(StreamFormTest, StoredCaptionLongerThanAButtonTakesIsCut)
{
    auto* b = new Button(Rect(0, 0, 10, 2), "", CMD_OK, BUTTON_NORMAL);
    MemoryStream s;
    // The qualified call skips Button's own store and writes just the view's fields.
    b->View::store(s);
    s.write_str(std::string(200, 'w'));
    const uint8_t tail[4] = {CMD_OK, 0, 0, 0};
    s.write(tail, 4);
    s.position = 0;
    auto* loaded = new Button(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(length_of(loaded->title), MAX_BUTTON_TITLE_LENGTH);
    // This also proves that the load consumed all 200 characters before cutting. Had it stopped at
    // the maximum length, the command would be read from leftover 'w' bytes as 0x7777.
    EXPECT_EQ(loaded->command, CMD_OK);
    b->destroy();
    loaded->destroy();
}

// Each text costs a length byte plus its characters: 6 for "Plain", 9 for "%d of %d" and 1 for the
// empty one. The formatted text adds two bytes for its count, so the running totals are 28, 61 and
// 84.
TEST_F(StreamFormTest, TextsWriteTheirTextAndTheFormattedOneItsCount)
{
    auto* fixed = new FixedText(Rect(0, 0, 20, 2), "Plain");
    auto* formatted = new FormatText(Rect(0, 0, 20, 2), "%d of %d", 2);
    auto* empty = new FixedText(Rect(0, 0, 20, 2), "");
    MemoryStream s;
    fixed->store(s);
    EXPECT_EQ(s.bytes.size(), VIEW_BYTES + 6);
    formatted->store(s);
    EXPECT_EQ(s.bytes.size(), VIEW_BYTES + 6 + VIEW_BYTES + 9 + 2);
    empty->store(s);
    EXPECT_EQ(s.bytes.size(), VIEW_BYTES + 6 + VIEW_BYTES + 9 + 2 + VIEW_BYTES + 1);

    s.position = 0;
    auto* fixed_loaded = new FixedText(s);
    auto* formatted_loaded = new FormatText(s);
    auto* empty_loaded = new FixedText(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(fixed_loaded->display_text(), "Plain");
    EXPECT_EQ(formatted_loaded->param_count, 2);
    // The parameter values are not part of the form. The count does come back, and data_size
    // follows from it: two parameters of four bytes give 8.
    EXPECT_EQ(formatted_loaded->params, nullptr);
    EXPECT_EQ(formatted_loaded->data_size(), 8);
    // An empty text loads as a null pointer, not as an empty string.
    EXPECT_EQ(empty_loaded->text, nullptr);
    for (View* v : {static_cast<View*>(fixed), static_cast<View*>(formatted), static_cast<View*>(empty),
                    static_cast<View*>(fixed_loaded), static_cast<View*>(formatted_loaded),
                    static_cast<View*>(empty_loaded)})
        v->destroy();
}

TEST_F(StreamFormTest, DialogComesBackWithItsControlsAndTheLabelsLink)
{
    auto* d = new Dialog(Rect(4, 2, 44, 12), "Stored");
    auto* ok = new Button(Rect(2, 5, 12, 7), "O~K~", CMD_OK, BUTTON_DEFAULT);
    d->insert(ok);
    d->insert(new Label(Rect(2, 2, 12, 3), "~O~kay", ok));
    d->insert(new Label(Rect(2, 3, 12, 4), "~N~obody", nullptr));
    d->insert(new FixedText(Rect(14, 2, 30, 4), "Some text"));

    MemoryStream s;
    // put writes the type id ahead of the dialog's form, and get_as uses it to find the registered
    // type, which is why the fixture registers the types first.
    s.put(d);
    ASSERT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(s.bytes[0], TYPE_ID_DIALOG);
    s.position = 0;
    auto* loaded = s.get_as<Dialog>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(s.status, STREAM_OK);
    // Nothing may be left over: a control that loads fewer or more bytes than it stored would
    // throw off everything after it.
    EXPECT_EQ(s.position, s.bytes.size());

    EXPECT_EQ(text_of(loaded->title_text), "Stored");
    EXPECT_EQ(loaded->flags, WINDOW_MOVE | WINDOW_CLOSE);
    // The four inserted controls and the frame. The last one inserted is at position 1, so the
    // positions below run against the order of the inserts.
    ASSERT_EQ(loaded->count(), 5);
    EXPECT_NE(loaded->frame, nullptr);
    auto* text = dynamic_cast<FixedText*>(loaded->at(1));
    auto* nobody = dynamic_cast<Label*>(loaded->at(2));
    auto* okay = dynamic_cast<Label*>(loaded->at(3));
    auto* button = dynamic_cast<Button*>(loaded->at(4));
    ASSERT_TRUE(text && nobody && okay && button);
    // The link must lead to the new dialog's button; the old pointer would still refer to the one
    // in d.
    EXPECT_EQ(okay->link, button);
    EXPECT_EQ(nobody->link, nullptr);
    EXPECT_FALSE(okay->highlighted);
    EXPECT_EQ(text->display_text(), "Some text");
    EXPECT_EQ(loaded->current, button);
    d->destroy();
    loaded->destroy();
}

TEST_F(StreamFormTest, LabelWhoseControlLeftStoresNoLink)
{
    auto* d = new Dialog(Rect(4, 2, 44, 12), "Stored");
    auto* ok = new Button(Rect(2, 5, 12, 7), "O~K~", CMD_OK, BUTTON_DEFAULT);
    d->insert(ok);
    auto* label = new Label(Rect(2, 2, 12, 3), "~O~kay", ok);
    d->insert(label);
    // The control goes while its label stays in the dialog, so by the time of the store there is
    // no position left to write for the link.
    ok->destroy();

    MemoryStream s;
    s.put(d);
    s.position = 0;
    auto* loaded = s.get_as<Dialog>();
    ASSERT_NE(loaded, nullptr);
    // With the button gone, the label is the last view inserted and so comes first.
    auto* loaded_label = dynamic_cast<Label*>(loaded->at(1));
    ASSERT_NE(loaded_label, nullptr);
    EXPECT_EQ(loaded_label->link, nullptr);
    d->destroy();
    loaded->destroy();
}

} // namespace
} // namespace corvane::testing
