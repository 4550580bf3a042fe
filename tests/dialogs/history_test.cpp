// The history picker: the button beside an input line, what it records and
// when, the pick window it opens under the line (by the mouse, by Down on
// the line) with the channel's entries newest first, and what choosing,
// giving up and a picked entry too long for the line do to the line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/history.h"
#include "core/keys.h"
#include "dialogs/button.h"
#include "dialogs/history_button.h"
#include "dialogs/history_list.h"
#include "dialogs/history_window.h"
#include "dialogs/input_line.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/scroll_bar.h"

namespace corvane::testing {
namespace {

constexpr uint16_t CHANNEL = 100;
constexpr uint16_t KEY_CTRL_X = 0x2D18;
constexpr uint16_t KEY_TAB_KEY = KEY_TAB;

constexpr uint8_t ATTR_ARROW = 0x20;
constexpr uint8_t ATTR_SIDES = 0x72;
constexpr uint8_t ATTR_PICK_FRAME = 0x1F;
constexpr uint8_t ATTR_PICK_ICONS = 0x1A;
constexpr uint8_t ATTR_PICK_TEXT = 0x1F;
constexpr uint8_t ATTR_PICK_FOCUSED = 0x2F;

// A 60 × 20 dialog whose cell (x, y) is screen (5 + x, 2 + y), with a line
// of at most 30 characters at row 3, columns 10-29, its history button
// right of it, a second line below and an OK button.
class HistoryPickerTest : public DialogTest {
protected:
    HistoryPickerTest()
    {
        start_history();
        dialog = new RecordingDialog(Rect(5, 1, 65, 21), "Find");
        line = new InputLine(Rect(10, 3, 30, 4), 30);
        dialog->insert(line);
        button = new HistoryButton(Rect(30, 3, 33, 4), line, CHANNEL);
        dialog->insert(button);
        other = new InputLine(Rect(10, 5, 30, 6), 30);
        dialog->insert(other);
        ok = new Button(Rect(10, 15, 20, 17), "O~K~", CMD_OK, BUTTON_DEFAULT);
        dialog->insert(ok);
        desktop->insert(dialog);
        line->select();
    }
    ~HistoryPickerTest() override { stop_history(); }

    static void set_text(InputLine* l, const std::string& s)
    {
        std::vector<uint8_t> record(l->data_size());
        record[0] = static_cast<uint8_t>(s.size());
        std::memcpy(record.data() + 1, s.data(), s.size());
        l->set_data(record.data());
    }
    static std::vector<std::string> channel_entries(uint8_t channel = CHANNEL)
    {
        std::vector<std::string> e;
        for (uint16_t i = 0; i < history_entry_count(channel); ++i)
            e.push_back(history_entry(channel, i));
        return e;
    }
    static void add_entries(const std::vector<std::string>& oldest_first)
    {
        for (const std::string& s : oldest_first)
            add_history_entry(CHANNEL, s);
    }

    // The pick window while it runs.
    static HistoryWindow* picker() { return dynamic_cast<HistoryWindow*>(modal_top); }
    // A step that looks at the open picker; the test fails if none is open.
    void picker_step(std::function<void(HistoryWindow&)> look)
    {
        step([look] {
            HistoryWindow* w = picker();
            ASSERT_NE(w, nullptr) << "no pick window is open";
            look(*w);
        });
    }
    void no_picker_step()
    {
        step([] { EXPECT_EQ(picker(), nullptr) << "a pick window opened"; });
    }
    // The dialog runs, the steps act, then it ends.
    void run_dialog()
    {
        end_step();
        EXPECT_EQ(run(dialog), CMD_TEST_END);
    }

    RecordingDialog* dialog = nullptr;
    InputLine* line = nullptr;
    HistoryButton* button = nullptr;
    InputLine* other = nullptr;
    Button* ok = nullptr;
};

TEST_F(HistoryPickerTest, ButtonDrawsItsArrowBetweenHalfBlocksOnEveryRow)
{
    EXPECT_EQ(text(35, 5, 3), "\xDE\x19\xDD");
    EXPECT_EQ(attrs(35, 5, 3), (std::vector<uint8_t>{ATTR_SIDES, ATTR_ARROW, ATTR_SIDES}));
    auto* tall = new HistoryButton(Rect(40, 8, 43, 10), line, CHANNEL);
    dialog->insert(tall);
    EXPECT_EQ(text(45, 10, 3), "\xDE\x19\xDD");
    EXPECT_EQ(text(45, 11, 3), "\xDE\x19\xDD");
    EXPECT_FALSE(tall->options & OPT_SELECTABLE);
    EXPECT_TRUE(tall->options & OPT_POST_PROCESS);
}

TEST_F(HistoryPickerTest, PickerOpensUnderTheLineAndIsCutToTheDialog)
{
    add_entries({"first", "second"});
    const struct {
        int line_row;
        Rect window;
        Rect list;
    } cases[] = {
        {3, Rect(9, 2, 31, 10), Rect(1, 1, 21, 7)},    // list: dialog columns 10-29, rows 3-8
        {17, Rect(9, 16, 31, 19), Rect(1, 1, 21, 2)},  // rows 16-18, one row of list
    };
    for (const auto& c : cases) {
        line->change_bounds(Rect(10, c.line_row, 30, c.line_row + 1));
        button->change_bounds(Rect(30, c.line_row, 33, c.line_row + 1));
        click_step(5 + 31, 2 + c.line_row);
        picker_step([&c](HistoryWindow& w) {
            EXPECT_EQ(w.bounds(), c.window) << "line at row " << c.line_row;
            ASSERT_NE(w.list, nullptr);
            EXPECT_EQ(w.list->bounds(), c.list);
            EXPECT_EQ(w.flags, WINDOW_CLOSE);
            EXPECT_EQ(w.number, 0);
            EXPECT_EQ(w.title(80), "");
        });
        key_step(KEY_ESC);
        no_picker_step();
        run_dialog();
    }
}

TEST_F(HistoryPickerTest, PickerShowsTheChannelNewestFirstWithItsTextWhole)
{
    add_history_entry(CHANNEL + 1, "elsewhere");
    add_entries({"*.*", "*.TXT", "README"});
    set_text(line, "NOTES.DOC");
    key_step(KEY_DOWN);
    picker_step([this](HistoryWindow& w) {
        // The line's text was recorded first, so the entry before it has the focus.
        EXPECT_EQ(w.list->range, 4);
        EXPECT_EQ(w.list->focused, 1);
        // The frame at screen columns 14-35, its close icon, the list inside.
        EXPECT_EQ(text(14, 4, 22), "\xC9\xCD[\xFE]" + std::string(16, '\xCD') + "\xBB");
        EXPECT_EQ(attr_at(14, 4), ATTR_PICK_FRAME);
        EXPECT_EQ(attr_at(17, 4), ATTR_PICK_ICONS);
        EXPECT_EQ(text(15, 5, 20), " NOTES.DOC          ");
        EXPECT_EQ(text(15, 6, 20), " README             ");
        EXPECT_EQ(text(15, 7, 20), " *.TXT              ");
        EXPECT_EQ(text(15, 8, 20), " *.*                ");
        EXPECT_EQ(text(15, 9, 20), std::string(20, ' '));
        EXPECT_EQ(attr_at(17, 5), ATTR_PICK_TEXT);
        EXPECT_EQ(attr_at(17, 6), ATTR_PICK_FOCUSED);
        // Scrolled sideways from the first character on, to the end of the
        // longest entry with two cells to spare.
        ASSERT_NE(w.list->h_bar, nullptr);
        EXPECT_EQ(w.list->h_bar->value, 0);
        EXPECT_EQ(w.list->h_bar->min, 0);
        EXPECT_EQ(w.list->h_bar->max, 0);
        EXPECT_EQ(w.list->v_bar->max, 3);
    });
    key_step(KEY_ESC);
    run_dialog();
    EXPECT_EQ(channel_entries(), (std::vector<std::string>{"NOTES.DOC", "README", "*.TXT", "*.*"}));
}

TEST_F(HistoryPickerTest, LongEntriesScrollSidewaysToTheirEnd)
{
    const std::string longest = "C:\\PROJECTS\\CORVANE\\DIALOGS\\HISTORY.CPP";  // 39 characters
    add_entries({longest, "short"});
    click_step(36, 5);
    picker_step([&](HistoryWindow& w) {
        EXPECT_EQ(w.list->h_bar->max, 39 - 20 + 3);
        EXPECT_EQ(text(15, 6, 20), " C:\\PROJECTS\\CORVANE");
        w.list->h_bar->set_value(22);
        EXPECT_EQ(text(15, 6, 20), " ALOGS\\HISTORY.CPP  ");
    });
    key_step(KEY_ENTER);
    run_dialog();
    EXPECT_EQ(line->text_view(), "C:\\PROJECTS\\CORVANE\\DIALOGS\\HI") << "cut to the line's 30 characters";
}

TEST_F(HistoryPickerTest, ChoosingCopiesTheEntryIntoTheLineAndSelectsIt)
{
    add_entries({"alpha", "beta", "gamma"});
    other->select();
    set_text(line, "gamma");
    // Enter on the focused entry, a double click on another, Down then Enter.
    click_step(36, 5);
    picker_step([](HistoryWindow& w) { EXPECT_EQ(w.list->focused, 1); });
    key_step(KEY_ENTER);
    step([this] {
        EXPECT_EQ(line->text_view(), "beta");
        EXPECT_TRUE(line->has_state(STATE_FOCUSED)) << "the line was selected first";
        EXPECT_EQ(line->sel_start, 0);
        EXPECT_EQ(line->sel_end, 4);
        EXPECT_EQ(text(16, 5, 4), "beta");
        advance_ticks(20);
    });
    key_step(KEY_DOWN);
    // Entries are now beta, gamma, alpha: the focus is on gamma.
    step([this] { mouse_to_cell(17, 7); });
    press_step(true);
    press_step(false);
    press_step(true);
    press_step(false);
    step([this] {
        EXPECT_EQ(line->text_view(), "alpha");
        advance_ticks(20);
    });
    key_step(KEY_CTRL_X);  // Down in its control-key form: alpha, beta, gamma
    key_step(KEY_DOWN);
    key_step(KEY_ENTER);
    run_dialog();
    EXPECT_EQ(line->text_view(), "gamma");
    EXPECT_EQ(channel_entries(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

TEST_F(HistoryPickerTest, GivingUpLeavesTheLineAndTheDialogAsTheyWere)
{
    add_entries({"alpha", "beta"});
    set_text(line, "typed");
    // Esc, the frame's close icon, and a cancel command.
    key_step(KEY_DOWN);
    picker_step([](HistoryWindow&) {});
    key_step(KEY_ESC);
    step([this] { advance_ticks(20); });
    key_step(KEY_DOWN);
    click_step(5 + 9 + 3, 2 + 2);  // the close icon at the frame's columns 2-4
    step([this] { advance_ticks(20); });
    key_step(KEY_DOWN);
    step([this] {
        Event e;
        e.what = EVT_COMMAND;
        e.message.command = CMD_CANCEL;
        app->put_event(e);
    });
    no_picker_step();
    run_dialog();
    EXPECT_EQ(line->text_view(), "typed");
    EXPECT_EQ(channel_entries(), (std::vector<std::string>{"typed", "beta", "alpha"}));
    EXPECT_FALSE(dialog->received(CMD_CANCEL)) << "the dialog never saw the picker's cancel";
}

TEST_F(HistoryPickerTest, DownOpensThePickerOnlyFromItsOwnLine)
{
    const struct {
        View* focus;
        uint16_t key;
        bool opens;
    } cases[] = {
        {line, KEY_DOWN, true},
        {line, KEY_CTRL_X, true},
        {line, KEY_UP, false},
        {other, KEY_DOWN, false},
        {ok, KEY_DOWN, false},
    };
    for (const auto& c : cases) {
        c.focus->select();
        bool opened = false;
        key_step(c.key);
        step([&] {
            opened = picker() != nullptr;
            if (opened)
                key(KEY_ESC);
        });
        run_dialog();
        EXPECT_EQ(opened, c.opens) << "key " << std::hex << c.key;
    }
}

TEST_F(HistoryPickerTest, RecordsTheLineWhenAButtonIsPressedOrTheLineLosesTheFocus)
{
    // Tab away from the line, a button press, and the picker opening: the
    // same text three times is one entry; an empty line records nothing.
    set_text(line, "kept");
    key_step(KEY_TAB_KEY);
    step([] { EXPECT_EQ(channel_entries(), (std::vector<std::string>{"kept"})); });
    step([this] { message(dialog, EVT_BROADCAST, CMD_RECORD_HISTORY, nullptr); });
    step([this] { line->select(); });
    key_step(KEY_DOWN);
    key_step(KEY_ESC);
    step([this] {
        EXPECT_EQ(channel_entries(), (std::vector<std::string>{"kept"}));
        set_text(line, "");
        message(dialog, EVT_BROADCAST, CMD_RECORD_HISTORY, nullptr);
        EXPECT_EQ(channel_entries(), (std::vector<std::string>{"kept"}));
    });
    // Leaving the other line records nothing for this button.
    step([this] {
        other->select();
        set_text(line, "next");
        set_text(other, "not mine");
    });
    step([this] { ok->select(); });
    step([] { EXPECT_EQ(channel_entries(), (std::vector<std::string>{"kept"})); });
    key_step(KEY_ENTER);  // OK: the press broadcasts first, then ends the dialog
    EXPECT_EQ(run(dialog), CMD_OK);
    EXPECT_EQ(channel_entries(), (std::vector<std::string>{"next", "kept"}));
}

TEST_F(HistoryPickerTest, AnEmptyChannelOffersNothingToPick)
{
    // Channel 0 is never stored, so its picker is always empty.
    button->history_id = 0x0100;
    set_text(line, "typed");
    key_step(KEY_DOWN);
    picker_step([](HistoryWindow& w) {
        EXPECT_EQ(w.list->range, 0);
        EXPECT_EQ(w.selected_text(), "");
    });
    key_step(KEY_ENTER);
    run_dialog();
    EXPECT_EQ(line->text_view(), "typed") << "nothing picked replaces nothing";
}

TEST_F(HistoryPickerTest, APickerWithNoRoomForAnEntryDoesNotOpen)
{
    // Two rows from the line to the dialog's bottom: the frame and no more.
    line->change_bounds(Rect(10, 18, 30, 19));
    add_entries({"alpha"});
    click_step(36, 5);
    no_picker_step();
    run_dialog();
    EXPECT_EQ(line->text_view(), "");
    EXPECT_TRUE(line->has_state(STATE_FOCUSED));
}

TEST_F(HistoryPickerTest, AButtonWithoutItsLineIgnoresEvents)
{
    add_entries({"alpha"});
    other->select();
    set_text(line, "typed");
    dialog->remove(line);
    EXPECT_EQ(button->link, nullptr) << "the link goes with the line";
    click_step(36, 5);
    no_picker_step();
    step([this] { message(dialog, EVT_BROADCAST, CMD_RECORD_HISTORY, nullptr); });
    run_dialog();
    EXPECT_EQ(button->linked_line(), nullptr);
    EXPECT_EQ(channel_entries(), (std::vector<std::string>{"alpha"}));
    line->destroy();
}

TEST_F(HistoryPickerTest, PickerTakesTheLinesHelpContext)
{
    line->help_ctx = 1234;
    HistoryWindow* w = button->make_history_window(Rect(0, 0, 20, 8));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->help_ctx, 1234);
    w->destroy();
}

TEST_F(HistoryPickerTest, StoredButtonKeepsItsLinkAsAPositionAndItsId)
{
    MemoryStream s;
    button->store(s);
    // The view's 22 bytes, the link (no position outside a group's store), the id.
    ASSERT_EQ(s.bytes.size(), 22u + 4);
    EXPECT_EQ(std::vector<uint8_t>(s.bytes.end() - 4, s.bytes.end()), (std::vector<uint8_t>{0, 0, 100, 0}));
    s.position = 0;
    auto* loaded = new HistoryButton(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->history_id, CHANNEL);
    EXPECT_EQ(loaded->link, nullptr) << "outside a group's load no sibling is found";
    EXPECT_EQ(loaded->bounds(), Rect(30, 3, 33, 4));
    loaded->destroy();
}

} // namespace
} // namespace corvane::testing
