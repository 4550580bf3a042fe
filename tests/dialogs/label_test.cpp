// Labels: the highlight that follows the linked control's focus, clicks and
// hot keys that select it, and a label whose control is gone or absent.
#include <gtest/gtest.h>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/label.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

constexpr uint16_t KEY_ALT_N = 0x3100;
constexpr uint16_t KEY_C = 0x2E63;

class LabelTest : public DialogTest {
protected:
    LabelTest()
    {
        dialog = new RecordingDialog(Rect(5, 3, 45, 15), "Labels");
        name = new TypingView(Rect(10, 2, 30, 3));
        dialog->insert(name);
        name_label = new Label(Rect(2, 2, 9, 3), "~N~ame", name);
        dialog->insert(name_label);
        city = new TypingView(Rect(10, 4, 30, 5));
        dialog->insert(city);
        city_label = new Label(Rect(2, 4, 9, 5), "~C~ity", city);
        dialog->insert(city_label);
        ok = new Button(Rect(10, 7, 20, 9), "O~K~", CMD_OK, BUTTON_DEFAULT);
        dialog->insert(ok);
        desktop->insert(dialog);
    }

    static std::string label_row(View* v)
    {
        Point p = v->to_global(Point{0, 0});
        return text(p.x, p.y, v->size.x);
    }
    static std::vector<uint8_t> label_attrs(View* v)
    {
        Point p = v->to_global(Point{0, 0});
        return attrs(p.x, p.y, v->size.x);
    }

    RecordingDialog* dialog = nullptr;
    TypingView* name = nullptr;
    TypingView* city = nullptr;
    Label* name_label = nullptr;
    Label* city_label = nullptr;
    Button* ok = nullptr;
};

constexpr uint8_t L = ATTR_LABEL;
constexpr uint8_t H = ATTR_LABEL_HIGHLIGHTED;
constexpr uint8_t K = ATTR_LABEL_SHORTCUT;

TEST_F(LabelTest, HighlightFollowsTheLinkedControlsFocus)
{
    name->select();
    EXPECT_TRUE(name_label->highlighted);
    EXPECT_FALSE(city_label->highlighted);
    EXPECT_EQ(label_row(name_label), " Name  ");
    // Highlighted: the text in entry 2 and the shortcut in entry 4.
    EXPECT_EQ(label_attrs(name_label), (std::vector<uint8_t>{H, K, H, H, H, H, H}));
    EXPECT_EQ(label_attrs(city_label), (std::vector<uint8_t>{L, K, L, L, L, L, L}));

    city->select();
    EXPECT_FALSE(name_label->highlighted);
    EXPECT_TRUE(city_label->highlighted);
    EXPECT_EQ(label_attrs(name_label)[2], L);
    EXPECT_EQ(label_attrs(city_label)[2], H);

    ok->select();
    EXPECT_FALSE(city_label->highlighted);
}

TEST_F(LabelTest, MarkerShowsTheHighlightOnMonochromeScreens)
{
    show_markers = true;
    name->select();
    EXPECT_EQ(label_row(name_label), "\xAFName  ");
    EXPECT_EQ(label_row(city_label), " City  ");
}

TEST_F(LabelTest, ClickAndHotKeysSelectTheLinkedControl)
{
    ok->select();
    // Alt+N from anywhere; a plain C only once the focused button passed it on.
    key_step(KEY_ALT_N);
    step([&] { EXPECT_EQ(dialog->current, name); });
    key_step(KEY_C);
    step([&] {
        // The focused input took the letter.
        EXPECT_EQ(dialog->current, name);
        EXPECT_EQ(name->typed, "c");
        ok->select();
    });
    key_step(KEY_C);
    step([&] {
        EXPECT_EQ(dialog->current, city);
        EXPECT_EQ(city->typed, "");
    });
    Point p = name_label->to_global(Point{3, 0});
    click_step(p.x, p.y);
    step([&] { EXPECT_EQ(dialog->current, name); });
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
}

TEST_F(LabelTest, LabelWithoutALinkStillConsumesItsKeysAndClicks)
{
    auto* lone = new Label(Rect(2, 9, 9, 10), "~Z~one", nullptr);
    dialog->insert(lone);
    city->select();
    Event alt_z = key_event(0x2C00);
    dialog->handle_event(alt_z);
    EXPECT_EQ(alt_z.what, EVT_NOTHING);
    EXPECT_EQ(dialog->current, city);
    name->select();
    EXPECT_FALSE(lone->highlighted);
}

TEST_F(LabelTest, DisabledOrUnselectableLinksAreNotSelected)
{
    city->select();
    name->state |= STATE_DISABLED;
    Event alt_n = key_event(KEY_ALT_N);
    dialog->handle_event(alt_n);
    EXPECT_EQ(alt_n.what, EVT_NOTHING);
    EXPECT_EQ(dialog->current, city);
}

TEST_F(LabelTest, HiddenLabelOrHiddenControlLeavesKeysAndClicksAlone)
{
    city->select();
    // A hidden label: its hot key passes on and nothing moves.
    name_label->hide();
    Event alt_n = key_event(KEY_ALT_N);
    dialog->handle_event(alt_n);
    EXPECT_EQ(alt_n.what, EVT_KEY_DOWN);
    EXPECT_EQ(dialog->current, city);
    // A shown label naming a hidden control: neither the key nor a click
    // sends the focus into what cannot be seen.
    name_label->show();
    name->hide();
    city->select();
    dialog->handle_event(alt_n);
    EXPECT_EQ(alt_n.what, EVT_KEY_DOWN);
    Event click;
    click.what = EVT_MOUSE_DOWN;
    click.mouse.buttons = MOUSE_LEFT_BUTTON;
    click.mouse.where = name_label->to_global(Point{2, 0});
    name_label->handle_event(click);
    EXPECT_EQ(click.what, EVT_MOUSE_DOWN);
    EXPECT_EQ(dialog->current, city);
    // Shown again, both work as before.
    name->show();
    dialog->handle_event(alt_n);
    EXPECT_EQ(alt_n.what, EVT_NOTHING);
    EXPECT_EQ(dialog->current, name);
}

TEST_F(LabelTest, ControlRemovedFromTheDialogIsNoLongerTouched)
{
    name->select();
    // Leaving, the control loses the focus, and the label its highlight.
    name->destroy();
    EXPECT_EQ(name_label->linked_control(), nullptr);
    EXPECT_FALSE(name_label->highlighted);
    // Focus changes after the control is gone do not reach through the link.
    city->select();
    ok->select();
    EXPECT_FALSE(name_label->highlighted);
    EXPECT_EQ(label_row(name_label), " Name  ");
}

// A control taken out of the dialog is no longer the label's, even when
// a new control comes to stand where it was, in the memory it had.
TEST_F(LabelTest, ControlTakenOutIsForgottenAndNotMistakenForItsSuccessor)
{
    dialog->remove(name);
    EXPECT_EQ(name_label->link, nullptr);
    EXPECT_EQ(city_label->link, city);
    name->destroy();
    auto* successor = new TypingView(Rect(10, 2, 30, 3));
    dialog->insert(successor);
    ok->select();
    Event alt_n = key_event(KEY_ALT_N);
    dialog->handle_event(alt_n);
    EXPECT_EQ(alt_n.what, EVT_NOTHING);
    EXPECT_EQ(dialog->current, ok);
    successor->select();
    EXPECT_FALSE(name_label->highlighted);
}

} // namespace
} // namespace corvane::testing
