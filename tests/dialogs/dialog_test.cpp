// The dialog: its construction, Esc and Enter, the four answer commands with
// and without a modal run, and why cancelling needs no valid controls.
#include <gtest/gtest.h>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

TEST_F(DialogTest, ConstructionKeepsPlaceAndSizeAndAllowsOnlyMoveAndClose)
{
    auto* d = new Dialog(Rect(5, 5, 45, 15), std::string(90, 't'));
    EXPECT_EQ(d->grow_mode, 0);
    EXPECT_EQ(d->flags, WINDOW_MOVE | WINDOW_CLOSE);
    EXPECT_EQ(d->number, 0);
    EXPECT_EQ(length_of(d->title_text), MAX_TITLE_LENGTH);
    // Palette entry n is application entry 31 + n.
    Palette p = d->palette();
    ASSERT_EQ(p.length(), 32);
    for (int n = 1; n <= 32; ++n)
        EXPECT_EQ(p.at(n), 31 + n);
    d->destroy();
}

TEST_F(DialogTest, AnswerCommandsEndTheModalRun)
{
    for (uint16_t command : {CMD_OK, CMD_CANCEL, CMD_YES, CMD_NO}) {
        auto* d = new Dialog(Rect(5, 5, 45, 15), "Answer");
        step([&, command] {
            Event e;
            e.what = EVT_COMMAND;
            e.message.command = command;
            app->put_event(e);
        });
        EXPECT_EQ(run(d), command);
    }
}

TEST_F(DialogTest, NonModalDialogLetsAnswersAndKeysBecomeEvents)
{
    auto* d = new Dialog(Rect(5, 5, 45, 15), "Modeless");
    desktop->insert(d);
    Event ok;
    ok.what = EVT_COMMAND;
    ok.message.command = CMD_OK;
    d->handle_event(ok);
    EXPECT_EQ(ok.what, EVT_COMMAND);
    EXPECT_EQ(d->end_state, 0);

    // Esc is still turned into a posted cancel, Enter into a posted broadcast.
    Event esc = key_event(KEY_ESC);
    d->handle_event(esc);
    EXPECT_EQ(esc.what, EVT_NOTHING);
    Event posted;
    app->get_event(posted);
    EXPECT_EQ(posted.what, EVT_COMMAND);
    EXPECT_EQ(posted.message.command, CMD_CANCEL);
    EXPECT_EQ(posted.message.info, nullptr);

    Event enter = key_event(KEY_ENTER);
    d->handle_event(enter);
    EXPECT_EQ(enter.what, EVT_NOTHING);
    app->get_event(posted);
    EXPECT_EQ(posted.what, EVT_BROADCAST);
    EXPECT_EQ(posted.message.command, CMD_DEFAULT);
}

TEST_F(DialogTest, EscCancelsEvenWhenAControlIsNotValid)
{
    auto* d = new RecordingDialog(Rect(5, 5, 45, 15), "Invalid");
    d->insert(new TypingView(Rect(2, 2, 20, 3), false));
    d->insert(new Button(Rect(2, 4, 12, 6), "O~K~", CMD_OK, BUTTON_DEFAULT));
    // OK is refused by the control, so the run goes on; Esc is not.
    key_step(KEY_ENTER);
    step([&] { EXPECT_TRUE(d->received(CMD_OK)); });
    key_step(KEY_ESC);
    EXPECT_EQ(run(d), CMD_CANCEL);
}

TEST_F(DialogTest, ValidAsksTheControlsForEverythingButCancel)
{
    auto* d = new Dialog(Rect(5, 5, 45, 15), "Valid");
    auto* t = new TypingView(Rect(2, 2, 20, 3), false);
    d->insert(t);
    EXPECT_TRUE(d->valid(CMD_CANCEL));
    EXPECT_FALSE(d->valid(CMD_OK));
    EXPECT_FALSE(d->valid(CMD_CLOSE));
    t->answer = true;
    EXPECT_TRUE(d->valid(CMD_OK));
    d->destroy();
}

TEST_F(DialogTest, TheCloseIconCancelsAModalDialog)
{
    auto* d = new Dialog(Rect(5, 5, 45, 15), "Close me");
    desktop->insert(d);
    // The close icon sits in columns 2-4 of the top frame row.
    // It acts on the press, so the release comes after the run.
    Point icon = d->to_global(Point{3, 0});
    mouse_step(icon.x, icon.y);
    press_step(true);
    EXPECT_EQ(run(d), CMD_CANCEL);
    mouse_press(false);
}

} // namespace
} // namespace corvane::testing
