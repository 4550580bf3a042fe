// Buttons: the face and shadow in each state, the pressed look, the mouse
// with its click and tracking areas, hot keys, Space and Enter, the default
// button's hand-over, the disabled state and what a press sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace corvane::testing {
namespace {

// Drives buttons inside a recording dialog and checks three things: the screen cells they draw,
// the states they hold and the commands the dialog receives. Drawing tests insert the dialog into
// the desktop and read characters and attributes back from the screen. Input tests first queue
// keys, mouse moves and callbacks, and nothing happens until run() plays them in order. A run ends
// either at the queued end step, giving CMD_TEST_END, or at a command such as CMD_OK that closes
// the dialog. The focus matters throughout: the view inserted last becomes current, so insertion
// order decides which view gets the keys.
constexpr uint16_t CMD_APPLY = 1001;
constexpr uint16_t CMD_RETRY = 1002;
constexpr uint16_t CMD_LOW = 100;  // low enough to be disabled
constexpr uint16_t KEY_ALT_A = 0x1E00;
constexpr uint16_t KEY_ALT_L = 0x2600;
// Shares its high byte with KEY_ALT_A but carries the character 'a' (0x61) in the low byte, which
// is what a focused input types.
constexpr uint16_t KEY_A = 0x1E61;
constexpr uint16_t KEY_SPACE = 0x3920;

// Single bytes, not UTF-8, so one char of a string is one screen cell and expected rows can be
// compared by length as well as content.
const std::string LOWER_HALF = "\xDC";
const std::string FULL_BLOCK = "\xDB";
const std::string UPPER_HALF = "\xDF";

std::string repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

class ButtonTest : public DialogTest {
protected:
    // The dialog's inside starts at screen column 10 + x, row 3 + y.
    RecordingDialog* make_dialog()
    {
        // Replaces the fixture's pointer, so a test may call this again for a fresh dialog; add()
        // and show() work on the latest one and need it to exist.
        dialog = new RecordingDialog(Rect(10, 2, 50, 12), "Buttons");
        return dialog;
    }
    // The inserted button becomes the dialog's current view until another selectable view is added
    // after it.
    Button* add(const Rect& r, std::string_view title, uint16_t command, uint8_t flags = BUTTON_NORMAL)
    {
        auto* b = new Button(r, title, command, flags);
        dialog->insert(b);
        return b;
    }
    // Puts the dialog on the screen without a modal loop. Cells read before run() need this; tests
    // that only look at commands go straight to run().
    void show() { desktop->insert(dialog); }

    // Row y of a view's cells on the screen.
    static std::string row(View* v, int y)
    {
        Point p = v->to_global(Point{0, static_cast<int16_t>(y)});
        return text(p.x, p.y, v->size.x);
    }
    static std::vector<uint8_t> row_attrs(View* v, int y)
    {
        Point p = v->to_global(Point{0, static_cast<int16_t>(y)});
        return attrs(p.x, p.y, v->size.x);
    }
    // Turns view-relative cells into the screen coordinates the mouse steps and attr_at() expect.
    // The casts are needed because braces refuse to narrow int to int16_t.
    static Point at(View* v, int x, int y) { return v->to_global(Point{static_cast<int16_t>(x), static_cast<int16_t>(y)}); }

    RecordingDialog* dialog = nullptr;
};

// One letter per cell lets an expected attribute vector be read column by column against the row's
// text.
constexpr uint8_t N = ATTR_BUTTON;
constexpr uint8_t S = ATTR_BUTTON_SHADOW;
constexpr uint8_t K = ATTR_BUTTON_SHORTCUT;
constexpr uint8_t F = ATTR_BUTTON_SELECTED;

TEST_F(ButtonTest, TwoRowButtonHasItsCaptionOnRowZeroAndItsShadowOnRowOne)
{
    make_dialog();
    auto* b = add(Rect(2, 2, 12, 4), "~Y~es", CMD_YES);
    show();
    // The expected colours below are those of a focused button, so the test stops here if the only
    // button did not get the focus.
    ASSERT_TRUE(b->has_state(STATE_FOCUSED | STATE_SELECTED | STATE_ACTIVE));

    // S = 9, T = 0; the caption of visible length 3 starts at 1 + (9 - 3 - 1) / 2.
    EXPECT_EQ(row(b, 0), "   Yes   " + LOWER_HALF);
    // The caption starts at cell 3, so the shortcut colour falls on cell 3, the Y. Cells 0 and 9
    // belong to the shadow.
    EXPECT_EQ(row_attrs(b, 0), (std::vector<uint8_t>{S, F, F, K, F, F, F, F, F, S}));
    EXPECT_EQ(row(b, 1), "  " + repeat(UPPER_HALF, 8));
    EXPECT_EQ(row_attrs(b, 1), std::vector<uint8_t>(10, S));

    // Pressed, the face moves one column right into the shadow.
    b->draw_state(true);
    // The Y moves from cell 3 to cell 4 and the face now fills cell 9, so the half block on the
    // right and the shadow row's blocks both vanish.
    EXPECT_EQ(row(b, 0), "    Yes   ");
    EXPECT_EQ(row_attrs(b, 0), (std::vector<uint8_t>{S, S, F, F, K, F, F, F, F, F}));
    EXPECT_EQ(row(b, 1), std::string(10, ' '));
    EXPECT_EQ(row_attrs(b, 1), std::vector<uint8_t>(10, S));
}

TEST_F(ButtonTest, TallerButtonsCentreTheCaptionRowAndFillTheirRightEdge)
{
    make_dialog();
    // Centred, this caption would start at 1 + (9 - 2 - 1) / 2 = 4, so finding it at cell 2 shows
    // that the flag took effect.
    auto* b = add(Rect(2, 1, 12, 5), "Go", CMD_YES, BUTTON_LEFT_ALIGN);
    show();
    // Height 4: T = 1; a left-aligned caption starts at cell 1 + 1.
    EXPECT_EQ(row(b, 0), std::string(9, ' ') + LOWER_HALF);
    EXPECT_EQ(row(b, 1), "  Go     " + FULL_BLOCK);
    EXPECT_EQ(row(b, 2), std::string(9, ' ') + FULL_BLOCK);
    EXPECT_EQ(row(b, 3), "  " + repeat(UPPER_HALF, 8));
}

TEST_F(ButtonTest, ColoursFollowFocusDefaultAndDisabledStates)
{
    // Done before the button is created, so that it is disabled from its first drawing; a later
    // change reaches buttons only through a broadcast.
    View::disable_commands(CommandSet{CMD_LOW});
    make_dialog();
    auto* ok = add(Rect(2, 1, 12, 3), "O~K~", CMD_OK, BUTTON_DEFAULT);
    auto* other = add(Rect(14, 1, 24, 3), "Other", CMD_APPLY);
    auto* off = add(Rect(26, 1, 36, 3), "~O~ff", CMD_LOW);
    // Added last to take the focus away from the buttons, which would otherwise show the selected
    // colour.
    auto* typing = new TypingView(Rect(2, 5, 20, 6));
    dialog->insert(typing);
    show();
    ASSERT_EQ(dialog->current, typing);

    // The flagged button answers Enter while no button has the focus.
    EXPECT_TRUE(ok->is_default);
    // Cell 1 is the first cell of the face: cell 0 has the shadow colour, and the caption starts
    // further right, so no shortcut colour interferes.
    EXPECT_EQ(attr_at(at(ok, 1, 0).x, at(ok, 1, 0).y), ATTR_BUTTON_DEFAULT);
    EXPECT_EQ(attr_at(at(other, 1, 0).x, at(other, 1, 0).y), ATTR_BUTTON);
    // Disabled: one colour for text and shortcut alike.
    EXPECT_EQ(row(off, 0), "   Off   " + LOWER_HALF);
    EXPECT_EQ(row_attrs(off, 0), (std::vector<uint8_t>{S, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, S}));
}

TEST_F(ButtonTest, MarkersOnMonochromeScreensReplaceTheBlocks)
{
    show_markers = true;
    make_dialog();
    // Twelve columns wide, so S = 11 and "OK" starts at 1 + (11 - 2 - 1) / 2 = 5; "Other" starts
    // at 1 + (11 - 5 - 1) / 2 = 3. The markers leave these positions unchanged.
    auto* ok = add(Rect(2, 1, 14, 3), "O~K~", CMD_OK, BUTTON_DEFAULT);
    auto* other = add(Rect(16, 1, 28, 3), "Other", CMD_APPLY);
    auto* typing = new TypingView(Rect(2, 5, 20, 6));
    dialog->insert(typing);
    show();

    // Default: arrows; neither selected nor default: spaces; the brackets
    // stand inside the edges, and the shadow row holds only spaces.
    EXPECT_EQ(row(ok, 0), "\x1A[   OK   ]\x1B");
    EXPECT_EQ(row(ok, 1), std::string(12, ' '));
    EXPECT_EQ(row(other, 0), " [ Other  ] ");
    other->select();
    EXPECT_EQ(row(other, 0), "\xAF[ Other  ]\xAE");
    // Pressed buttons show no markers.
    other->draw_state(true);
    EXPECT_EQ(row(other, 0), "    Other   ");
}

TEST_F(ButtonTest, PressDragOutAndReleaseSendsNothingDragBackRedrawsPressed)
{
    make_dialog();
    auto* b = add(Rect(4, 3, 14, 5), "O~K~", CMD_OK);
    auto* typing = new TypingView(Rect(2, 6, 20, 7));
    dialog->insert(typing);
    show();
    const Point inside = at(b, 4, 0);
    const Point outside = at(b, 20, 0);
    std::vector<std::string> looks;
    // Queues a snapshot rather than taking one: the row is read when run() reaches the step. The
    // captured locals must therefore outlive the run.
    auto look = [&] { step([&] { looks.push_back(row(b, 0)); }); };

    mouse_step(inside.x, inside.y);
    press_step(true);
    look();
    mouse_step(outside.x, outside.y);
    look();
    mouse_step(inside.x, inside.y);
    look();
    mouse_step(outside.x, outside.y);
    // The release comes while the pointer is outside, so the press is dropped although the button
    // looked pressed a moment earlier.
    press_step(false);
    look();
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);

    const std::string up = "    OK   " + LOWER_HALF;
    const std::string down = "     OK   ";
    EXPECT_EQ(looks, (std::vector<std::string>{down, up, down, up}));
    EXPECT_FALSE(dialog->received(CMD_OK));
}

TEST_F(ButtonTest, ReleaseOnTheRightShadowColumnStillPresses)
{
    make_dialog();
    auto* b = add(Rect(4, 3, 14, 5), "O~K~", CMD_OK);
    show();
    // The tracking area reaches one column further right than the click area.
    const Point inside = at(b, 4, 0);
    // Column 9 is the last of the ten. A press must not begin there, but one begun inside may end
    // there.
    const Point edge = at(b, 9, 0);
    mouse_step(inside.x, inside.y);
    press_step(true);
    mouse_step(edge.x, edge.y);
    press_step(false);
    // No end step is queued, because the button's own CMD_OK ends the run.
    EXPECT_EQ(run(dialog), CMD_OK);
}

TEST_F(ButtonTest, ClicksOnTheShadowRowAndTheEndColumnsDoNothing)
{
    struct Case {
        const char* where;
        int x, y;
    } cases[] = {{"shadow row", 4, 1}, {"leftmost column", 0, 0}, {"rightmost column", 9, 0}};
    for (const Case& c : cases) {
        // Each case gets its own dialog, so received commands and focus from one case cannot leak
        // into the next.
        make_dialog();
        auto* b = add(Rect(4, 3, 14, 5), "O~K~", CMD_OK);
        auto* typing = new TypingView(Rect(2, 6, 20, 7));
        dialog->insert(typing);
        show();
        Point p = at(b, c.x, c.y);
        std::string face_while_held;
        mouse_step(p.x, p.y);
        press_step(true);
        // Read between press and release, since a button wrongly tracking the mouse would look
        // raised again after the release.
        step([&] { face_while_held = row(b, 0); });
        press_step(false);
        end_step();
        EXPECT_EQ(run(dialog), CMD_TEST_END) << c.where;
        EXPECT_EQ(face_while_held, "    OK   " + LOWER_HALF) << c.where;
        EXPECT_FALSE(dialog->received(CMD_OK)) << c.where;
        // The focus stayed where it was.
        EXPECT_FALSE(b->has_state(STATE_SELECTED)) << c.where;
    }
}

TEST_F(ButtonTest, ClickInsidePressesAndSelects)
{
    make_dialog();
    auto* b = add(Rect(4, 3, 14, 5), "~R~etry", CMD_RETRY);
    auto* typing = new TypingView(Rect(2, 6, 20, 7));
    dialog->insert(typing);
    show();
    // Column 1 is the leftmost that accepts a click, next to the excluded column 0.
    Point p = at(b, 1, 0);
    click_step(p.x, p.y);
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
    EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_RETRY, CMD_TEST_END}));
}

TEST_F(ButtonTest, LettersGoToAFocusedInputAltLetterPressesTheButton)
{
    make_dialog();
    add(Rect(4, 3, 14, 5), "~A~pply", CMD_APPLY);
    auto* typing = new TypingView(Rect(2, 6, 20, 7));
    dialog->insert(typing);
    key_step(KEY_A);
    // Checked between the two keys, so that the single CMD_APPLY found at the end can be put down
    // to Alt+A alone.
    step([&] { EXPECT_FALSE(dialog->received(CMD_APPLY)); });
    key_step(KEY_ALT_A);
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
    EXPECT_EQ(typing->typed, "a");
    EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_APPLY, CMD_TEST_END}));
}

TEST_F(ButtonTest, LetterPressesTheButtonWhenTheFocusedControlPassesItOn)
{
    make_dialog();
    add(Rect(4, 3, 14, 5), "~A~pply", CMD_APPLY);
    // This button has the focus and does not use the letter, so the key travels on to the other
    // button, whose hot key matches without Alt.
    add(Rect(16, 3, 26, 5), "~R~etry", CMD_RETRY);
    key_step(KEY_A);
    end_step();
    EXPECT_EQ(run(dialog), CMD_TEST_END);
    EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_APPLY, CMD_TEST_END}));
}

TEST_F(ButtonTest, SpacePressesOnlyTheFocusedButton)
{
    make_dialog();
    add(Rect(4, 3, 14, 5), "~A~pply", CMD_APPLY);
    auto* retry = add(Rect(16, 3, 26, 5), "~R~etry", CMD_RETRY);
    // If Space acted on the first button or on both, the command list would contain CMD_APPLY.
    ASSERT_EQ(dialog->current, retry);
    key_step(KEY_SPACE);
    end_step();
    run(dialog);
    EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_RETRY, CMD_TEST_END}));
}

TEST_F(ButtonTest, EnterPressesTheFocusedButtonRatherThanTheFlaggedDefault)
{
    make_dialog();
    auto* ok = add(Rect(4, 3, 14, 5), "O~K~", CMD_OK, BUTTON_DEFAULT);
    auto* typing = new TypingView(Rect(2, 6, 20, 7));
    dialog->insert(typing);
    auto* retry = add(Rect(16, 3, 26, 5), "~R~etry", CMD_RETRY);
    ASSERT_EQ(dialog->current, retry);
    // Once the running dialog has the focus, the focused button has taken
    // the default over.
    step([&] {
        EXPECT_TRUE(retry->is_default);
        EXPECT_FALSE(ok->is_default);
    });
    // CMD_RETRY does not close the dialog, so the same run can go on to test the second Enter.
    key_step(KEY_ENTER);
    step([&] {
        EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_RETRY}));
        // Moving the focus off the button hands the default back.
        typing->select();
        EXPECT_TRUE(ok->is_default);
        EXPECT_FALSE(retry->is_default);
    });
    // The input has the focus now, so Enter falls to the flagged button and its CMD_OK ends the
    // run without an end step.
    key_step(KEY_ENTER);
    EXPECT_EQ(run(dialog), CMD_OK);
    EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_RETRY, CMD_OK}));
}

TEST_F(ButtonTest, PressBroadcastsTheHistoryRecordBeforeSendingTheCommand)
{
    make_dialog();
    auto* posting = add(Rect(4, 3, 14, 5), "~P~ost", CMD_APPLY);
    auto* broadcasting = add(Rect(16, 3, 26, 5), "~B~roadcast", CMD_RETRY, BUTTON_BROADCAST);
    show();
    // Inserting and showing the dialog may already have logged messages; only those from the two
    // activations are to be compared.
    dialog->messages.clear();
    posting->activate();
    broadcasting->activate();
    Event posted;
    // No modal loop is running, so the test itself fetches the waiting command, which carries its
    // button as info.
    app->get_event(posted);
    // The broadcast button's command goes straight to the owner; only the
    // other one waits for the modal loop.
    EXPECT_EQ(dialog->messages, (std::vector<Message>{
                                    {EVT_BROADCAST, CMD_RECORD_HISTORY, nullptr},
                                    {EVT_BROADCAST, CMD_RECORD_HISTORY, nullptr},
                                    {EVT_BROADCAST, CMD_RETRY, broadcasting},
                                }));
    EXPECT_EQ(posted.what, EVT_COMMAND);
    EXPECT_EQ(posted.message.command, CMD_APPLY);
    EXPECT_EQ(posted.message.info, posting);
}

TEST_F(ButtonTest, DisabledStateFollowsTheCommandSet)
{
    View::disable_commands(CommandSet{CMD_LOW});
    make_dialog();
    auto* b = add(Rect(4, 3, 14, 5), "~L~ow", CMD_LOW);
    auto* typing = new TypingView(Rect(2, 6, 20, 7));
    dialog->insert(typing);
    EXPECT_TRUE(b->has_state(STATE_DISABLED));
    show();

    // Neither its hot key nor a click presses it while its command is off.
    key_step(KEY_ALT_L);
    Point p = at(b, 4, 0);
    click_step(p.x, p.y);
    step([&] {
        EXPECT_FALSE(dialog->received(CMD_LOW));
        EXPECT_EQ(attr_at(at(b, 1, 0).x, at(b, 1, 0).y), ATTR_BUTTON_DISABLED);
        // The button stays disabled for the rest of this step, since enabling changes the command
        // set and not the button directly.
        View::enable_commands(CommandSet{CMD_LOW});
    });
    // The next idle step broadcasts the change.
    step([&] {
        EXPECT_FALSE(b->has_state(STATE_DISABLED));
        EXPECT_EQ(attr_at(at(b, 1, 0).x, at(b, 1, 0).y), ATTR_BUTTON);
    });
    key_step(KEY_ALT_L);
    end_step();
    run(dialog);
    // One CMD_LOW only: the earlier hot key and click were dropped, not held back until the
    // command was enabled.
    EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_LOW, CMD_TEST_END}));
}

TEST_F(ButtonTest, DisabledDefaultButtonIgnoresEnter)
{
    View::disable_commands(CommandSet{CMD_LOW});
    make_dialog();
    add(Rect(4, 3, 14, 5), "~L~ow", CMD_LOW, BUTTON_DEFAULT);
    auto* typing = new TypingView(Rect(2, 6, 20, 7));
    dialog->insert(typing);
    // The focus is on the input, so Enter would press the flagged button if its command were
    // enabled.
    key_step(KEY_ENTER);
    end_step();
    run(dialog);
    EXPECT_EQ(dialog->commands(), (std::vector<uint16_t>{CMD_TEST_END}));
}

TEST_F(ButtonTest, LongCaptionsAreCutAndEmptyOnesAreAbsent)
{
    auto* empty = new Button(Rect(0, 0, 10, 2), "", CMD_OK, BUTTON_NORMAL);
    // An empty caption is stored as a null title, so code using the title must test for null
    // first.
    EXPECT_EQ(empty->title, nullptr);
    auto* wide = new Button(Rect(0, 0, 10, 2), std::string(100, 'x'), CMD_OK, BUTTON_NORMAL);
    ASSERT_NE(wide->title, nullptr);
    EXPECT_EQ(wide->title->length, MAX_BUTTON_TITLE_LENGTH);
    // Neither button was inserted into a dialog, so the test has to destroy both itself.
    empty->destroy();
    wide->destroy();
}

} // namespace
} // namespace corvane::testing
