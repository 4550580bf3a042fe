// Scroll bars and lists on the demo's own screen, in its colours: a window
// with its standard bars around a scrolling view of text lines, and a
// dialog with a list of three columns whose bar runs under it, both used
// through the program's event loop; the pictures go to PNG files in the
// build folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/desktop.h"
#include "core/keys.h"
#include "dialogs/dialog.h"
#include "hosts/common/screen_text.h"
#include "platform/machine.h"
#include "platform/png_writer.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/machine_fixture.h"
#include "views/list_view.h"
#include "views/scroll_bar.h"
#include "views/scroll_view.h"
#include "views/window.h"

namespace codemo {
namespace {

using namespace corvane;
using demo_test::Step;

// Numbered lines of text, shifted by the view's offset.
class TextLines : public ScrollView {
public:
    using ScrollView::ScrollView;
    void draw() override
    {
        const uint8_t attr = static_cast<uint8_t>(map_color(1));
        for (int y = 0; y < size.y; ++y) {
            const int line = y + delta.y;
            std::string text = line < limit.y ? "Line " + std::to_string(line + 1) + ": the quick brown fox "
                                                    "jumps over the lazy dog"
                                              : "";
            text = text.size() > static_cast<size_t>(delta.x) ? text.substr(static_cast<size_t>(delta.x)) : "";
            DrawBuffer b;
            b.fill(make_cell(' ', attr));
            for (size_t i = 0; i < text.size() && i < static_cast<size_t>(size.x); ++i)
                b[i] = make_cell(static_cast<uint8_t>(text[i]), attr);
            write_row(0, y, size.x, 1, b);
        }
    }
};

class FileNames : public ListView {
public:
    using ListView::ListView;
    std::string item_text(int item, int) override
    {
        static const char* const stems[] = {"REPORT", "NOTES", "BUDGET", "LETTER", "README", "SCORES"};
        return std::string(stems[item % 6]) + std::to_string(item / 6 + 1) + ".TXT";
    }
};

class ScrollListScreenTest : public ::testing::Test {
protected:
    ScrollListScreenTest() : machine_(support::test_config(), &host_) { app_ = demo_test::start_demo(host_); }
    ~ScrollListScreenTest() override { demo_test::stop_demo(app_); }

    void step(Step s) { host_.steps.push_back(std::move(s)); }
    void click(int x, int y)
    {
        step([x, y](pc::Machine& m) {
            support::mouse_to_text_cell(m, x, y);
            support::mouse_button(m, 0, true);
        });
        step([](pc::Machine& m) { support::mouse_button(m, 0, false); });
    }
    void key(uint16_t key_code)
    {
        step([key_code](pc::Machine&) { support::push_key_code(key_code); });
    }

    // The program's own loop: fetch through the application, route, repeat
    // until the steps have run and it has idled a while.
    void run()
    {
        for (int quiet = 0; quiet < 5;) {
            Event e;
            app_->get_event(e);
            if (e.what != EVT_NOTHING)
                app_->handle_event(e);
            else if (host_.steps.empty())
                ++quiet;
        }
    }

    std::string row(int y)
    {
        return hosts::screen_row_utf8(hosts::capture_screen(machine_), y);
    }

    demo_test::StepHost host_;
    pc::Machine machine_;
    DemoApp* app_ = nullptr;
};

TEST_F(ScrollListScreenTest, BarsAndAListOnTheDemoDesktop)
{
    // Desktop row 0 is screen row 1.
    auto* text_window = new Window(Rect(1, 1, 38, 17), "Lines", 1);  // screen (1, 2)-(38, 18)
    ScrollBar* h_bar = text_window->standard_scroll_bar(BAR_HORIZONTAL | BAR_HANDLE_KEYBOARD);
    ScrollBar* v_bar = text_window->standard_scroll_bar(BAR_VERTICAL | BAR_HANDLE_KEYBOARD);
    auto* lines = new TextLines(Rect(1, 1, 36, 15), h_bar, v_bar);
    text_window->insert(lines);
    lines->set_limit(60, 40);
    desktop->insert(text_window);

    auto* dialog = new Dialog(Rect(40, 3, 78, 17), "Files");  // screen (40, 4)-(78, 18)
    auto* list_bar = new ScrollBar(Rect(1, 10, 37, 11));
    dialog->insert(list_bar);
    auto* list = new FileNames(Rect(1, 2, 37, 10), 3, nullptr, list_bar);  // screen (41, 6)-(77, 14)
    dialog->insert(list);
    list->set_range(40);
    desktop->insert(dialog);

    // The text: its window to the front, the vertical bar paged, the
    // horizontal bar stepped twice, one line down by key.
    click(20, 2);
    click(37, 12);
    click(35, 17);
    click(35, 17);
    key(KEY_DOWN);
    run();
    EXPECT_EQ(lines->delta, (Point{2, 14}));
    EXPECT_NE(row(3).find("ne 15: the quick brown fox"), std::string::npos) << row(3);
    EXPECT_NE(row(3).find("▲"), std::string::npos) << "the vertical bar: " << row(3);
    EXPECT_NE(row(16).find("▼"), std::string::npos) << row(16);
    EXPECT_NE(row(17).find("◄"), std::string::npos) << "the horizontal bar: " << row(17);
    EXPECT_EQ(row(14).find("◄"), std::string::npos) << "the passive dialog's bar is hidden: " << row(14);
    const std::string dir = CORVANE_BINARY_DIR;
    EXPECT_TRUE(pc::write_png(machine_, dir + "/scroll_view_screen.png"));

    // The list: its dialog to the front (the first click only does that),
    // a click on an item, then keys across the columns.
    click(58, 8);
    step([](pc::Machine& m) { support::advance_ticks(m, 10); });  // not a double click
    click(58, 8);  // second column, third row: item 10
    key(KEY_RIGHT);
    key(KEY_DOWN);
    run();
    EXPECT_EQ(list->focused, 19);
    EXPECT_NE(row(6).find(" REPORT1.TXT│ BUDGET2.TXT│ README3.T"), std::string::npos) << row(6);
    EXPECT_NE(row(14).find("◄"), std::string::npos) << "the list's bar under it: " << row(14);
    EXPECT_EQ(row(17).find("◄"), std::string::npos) << "the passive window's bars are hidden: " << row(17);
    EXPECT_TRUE(pc::write_png(machine_, dir + "/list_view_screen.png"));
}

} // namespace
} // namespace codemo
