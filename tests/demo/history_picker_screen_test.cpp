// The history picker and the list box on the demo's own screen, in its
// colours, run through the program's event loop as a user would: a dialog
// with a name line and its history button, run three times with a
// different name typed each time, then opened by the button and by Down to
// pick the second entry; and a list box of two hundred names in two
// columns under the keys and the mouse. The screens are compared with the
// dumps in tests/demo/expected (CORVANE_UPDATE_EXPECTED=1 writes them);
// the pictures go to PNG files in the build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "core/history.h"
#include "core/keys.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/history_button.h"
#include "dialogs/history_window.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/list_box.h"
#include "hosts/common/key_names.h"
#include "hosts/common/screen_text.h"
#include "objects/string_collection.h"
#include "platform/png_writer.h"
#include "tests/demo/demo_fixture.h"
#include "views/scroll_bar.h"

namespace codemo {
namespace {

using namespace corvane;
using demo_test::Step;

constexpr uint16_t NAME_CHANNEL = 100;
constexpr int NAME_LENGTH = 40;
constexpr uint16_t SCAN_ESC = 0x01;
constexpr uint16_t SCAN_DOWN = 0xE050;
constexpr uint16_t SCAN_UP = 0xE048;
constexpr uint16_t SCAN_RIGHT = 0xE04D;
constexpr uint16_t SCAN_PAGE_DOWN = 0xE051;

class HistoryPickerScreenTest : public demo_test::DemoAppFixture {
protected:
    void step(Step s) { host_.steps.push_back(std::move(s)); }
    void tap(uint16_t scan)
    {
        step([scan](pc::Machine& m) { support::tap_key(m, scan); });
    }
    void type(const std::string& text)
    {
        for (char c : text) {
            hosts::KeyStroke k;
            ASSERT_TRUE(hosts::key_for_char(c, k) && k.modifiers.empty()) << c;
            tap(k.scan);
        }
    }
    void click(int x, int y)
    {
        step([x, y](pc::Machine& m) {
            support::mouse_to_text_cell(m, x, y);
            support::mouse_button(m, 0, true);
        });
        step([](pc::Machine& m) {
            support::mouse_button(m, 0, false);
            // Later presses on the same cell are clicks of their own.
            support::advance_ticks(m, 20);
        });
    }
    void double_click(int x, int y)
    {
        step([x, y](pc::Machine& m) {
            support::mouse_to_text_cell(m, x, y);
            support::mouse_button(m, 0, true);
        });
        step([](pc::Machine& m) { support::mouse_button(m, 0, false); });
        step([](pc::Machine& m) { support::mouse_button(m, 0, true); });
        step([](pc::Machine& m) { support::mouse_button(m, 0, false); });
    }
    // A step that compares the screen with a committed dump.
    void dump_step(const std::string& name)
    {
        step([this, name](pc::Machine&) { expect_dump(name); });
    }
    void expect_dump(const std::string& name)
    {
        const std::string dump = hosts::format_dump(screen());
        const std::string path = std::string(CORVANE_SOURCE_DIR) + "/tests/demo/expected/" + name;
        const char* update = std::getenv("CORVANE_UPDATE_EXPECTED");
        if (update && std::string(update) == "1") {
            std::ofstream(path, std::ios::binary) << dump;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no expected dump " << path;
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_EQ(dump, expected.str()) << "the screen differs from " << name;
    }
    std::string row(int y) { return hosts::screen_row_utf8(screen(), y); }
    void screenshot(const std::string& name)
    {
        step([name](pc::Machine& m) { EXPECT_TRUE(pc::write_png(m, std::string(CORVANE_BINARY_DIR) + "/" + name)); });
    }

    // The dialog a program would build for each run: a name line with its
    // label and history button, OK and Cancel. Desktop (15, 3) is screen
    // (15, 4); the line is screen row 7, columns 18-47.
    struct NameDialog {
        Dialog* dialog;
        InputLine* line;
        HistoryButton* button;
    };
    static NameDialog make_dialog()
    {
        auto* d = new Dialog(Rect(15, 3, 65, 16), "Find a Name");
        auto* line = new InputLine(Rect(3, 3, 33, 4), NAME_LENGTH);
        d->insert(line);
        d->insert(new Label(Rect(2, 2, 12, 3), "~N~ame", line));
        auto* button = new HistoryButton(Rect(33, 3, 36, 4), line, NAME_CHANNEL);
        d->insert(button);
        d->insert(new Button(Rect(26, 10, 36, 12), "O~K~", CMD_OK, BUTTON_DEFAULT));
        d->insert(new Button(Rect(37, 10, 47, 12), "Cancel", CMD_CANCEL, BUTTON_NORMAL));
        line->select();
        return {d, line, button};
    }
    // Runs the dialog through the queued steps; answers how it ended and
    // the text of its line.
    std::pair<uint16_t, std::string> run(const NameDialog& n)
    {
        const uint16_t result = desktop->exec_view(n.dialog);
        std::vector<uint8_t> record(n.dialog->data_size());
        n.dialog->get_data(record.data());
        const std::string text(reinterpret_cast<const char*>(record.data() + 1), record[0]);
        n.dialog->destroy();
        EXPECT_TRUE(host_.steps.empty()) << host_.steps.size() << " steps were left over";
        return {result, text};
    }
};

TEST_F(HistoryPickerScreenTest, ThreeNamesTypedOverThreeRunsArePickedBackByButtonAndKey)
{
    clear_history();
    for (const std::string name : {"alpha", "beta", "gamma"}) {
        type(name);
        tap(demo_test::SCAN_ENTER);  // OK, the default button
        EXPECT_EQ(run(make_dialog()), (std::pair<uint16_t, std::string>{CMD_OK, name}));
    }
    std::vector<std::string> stored;
    for (uint16_t i = 0; i < history_entry_count(NAME_CHANNEL); ++i)
        stored.push_back(history_entry(NAME_CHANNEL, i));
    EXPECT_EQ(stored, (std::vector<std::string>{"gamma", "beta", "alpha"}));

    // The fourth run: the arrow opens the picker under the empty line, newest
    // first with the focus on the second; Esc gives up.
    const NameDialog n = make_dialog();
    click(49, 7);
    dump_step("history_by_button.txt");
    step([this](pc::Machine&) {
        EXPECT_NE(row(7).find("║ gamma"), std::string::npos) << row(7);
        EXPECT_NE(row(8).find("║ beta"), std::string::npos) << row(8);
        EXPECT_NE(row(9).find("║ alpha"), std::string::npos) << row(9);
    });
    tap(SCAN_ESC);
    step([n](pc::Machine&) { EXPECT_EQ(n.line->text_view(), ""); });
    // Down on the line opens it again; down to alpha, back up to beta, Enter.
    tap(SCAN_DOWN);
    dump_step("history_by_key.txt");
    screenshot("history_picker_screen.png");
    tap(SCAN_DOWN);
    tap(SCAN_UP);
    tap(demo_test::SCAN_ENTER);
    dump_step("history_chosen.txt");
    step([this](pc::Machine&) { EXPECT_NE(row(7).find("beta"), std::string::npos) << row(7); });
    tap(demo_test::SCAN_ENTER);
    EXPECT_EQ(run(n), (std::pair<uint16_t, std::string>{CMD_OK, "beta"}));
}

TEST_F(HistoryPickerScreenTest, TwoHundredNamesInTwoColumnsUnderKeysAndMouse)
{
    // Desktop (10, 2) is screen (10, 3): the list's first cell is screen
    // (12, 5), its second column starts at 34, the bar is row 15.
    auto* d = new Dialog(Rect(10, 2, 56, 19), "Names");
    auto* bar = new ScrollBar(Rect(2, 12, 44, 13));
    d->insert(bar);
    auto* box = new ListBox(Rect(2, 2, 44, 12), 2, bar);
    d->insert(box);
    d->insert(new Button(Rect(33, 14, 43, 16), "O~K~", CMD_OK, BUTTON_DEFAULT));
    auto* names = new StringCollection(200, 10);
    for (int i = 0; i < 200; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "NAME%03d.TXT", i % 1000);
        names->insert(own_string(name));
    }
    const ListBoxRecord given{names, 0};
    d->set_data(&given);
    box->select();

    tap(SCAN_DOWN);
    tap(SCAN_RIGHT);        // item 11
    tap(SCAN_PAGE_DOWN);    // item 31: its column is now the last shown
    click(53, 15);          // the bar's forward arrow: one column on, item 41
    click(20, 8);           // first column, fourth row: item 33
    dump_step("list_box_200.txt");
    screenshot("list_box_screen.png");
    double_click(36, 5);    // second column, first row: item 40
    tap(demo_test::SCAN_ENTER);
    const uint16_t result = desktop->exec_view(d);
    EXPECT_EQ(result, CMD_OK);
    EXPECT_EQ(box->top_item, 30);
    EXPECT_EQ(box->focused, 40);
    ListBoxRecord got{};
    d->get_data(&got);
    EXPECT_EQ(got.list, names);
    EXPECT_EQ(got.focused, 40);
    d->destroy();
    names->destroy();
}

} // namespace
} // namespace codemo
