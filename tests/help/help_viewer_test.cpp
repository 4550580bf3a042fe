// The help window and its viewer on the text screen: keywords coloured and
// selected, Tab and Shift+Tab, Enter and the mouse following them, the
// text re-wrapped when the window changes size, and Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/desktop.h"
#include "core/event_manager.h"
#include "core/keys.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "help/help_types.h"
#include "help/help_viewer.h"
#include "help/help_window.h"
#include "objects/type_registry.h"
#include "platform/pc.h"
#include "tests/support/framework_start.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/memory_stream.h"

namespace corvane::testing {
namespace {

constexpr uint32_t TEXT_BUFFER = 0xB8000;
constexpr int COLUMNS = 80;

// The help window's colours at the end of the application palette.
constexpr uint8_t ATTR_TEXT = 0x30;
constexpr uint8_t ATTR_KEYWORD = 0x3E;
constexpr uint8_t ATTR_SELECTED = 0x1E;

class HelpApp : public AppBase {
public:
    HelpApp()
    {
        palette_bytes_.fill(0x07);
        palette_bytes_[0] = 71;
        const uint8_t help[] = {0x37, 0x3F, 0x3A, 0x13, 0x13, ATTR_TEXT, ATTR_KEYWORD, ATTR_SELECTED};
        std::copy(std::begin(help), std::end(help), palette_bytes_.begin() + 64);
    }
    Palette palette() override { return Palette(palette_bytes_.data()); }

private:
    std::array<uint8_t, 72> palette_bytes_{};
};

// Topic 1: a wrapped line with two keywords, kept lines reaching past the
// view's right edge with keywords on them, and a keyword far down.
// Topics 2 and 3 lead nowhere and back to 1.
const std::string WRAPPED = "See one and two here, and some more words to wrap around.\r";
const std::string KEPT = std::string(5, ' ') + "off" + std::string(22, ' ') + "farther" + std::string(43, ' ') + "end\r";

std::vector<uint8_t> sample_file()
{
    // A memory stream cannot seek past its end: room for the header first.
    auto* out = new MemoryStream(std::vector<uint8_t>(HELPFILE_HEADER_SIZE, 0));
    auto* file = new HelpFile(out);
    auto offset = [](const std::string& text, const std::string& word, int base) {
        return static_cast<uint16_t>(base + static_cast<int>(text.find(word)) + 1);
    };
    auto* one = new HelpTopic;
    one->add_paragraph(WRAPPED, true);
    one->add_paragraph(KEPT, false);
    std::string filler;
    for (int i = 3; i <= 40; ++i)
        filler += "line " + std::to_string(i) + "\r";
    filler += "last\r";
    one->add_paragraph(filler, false);
    const int kept_at = static_cast<int>(WRAPPED.size());
    const int filler_at = kept_at + static_cast<int>(KEPT.size());
    one->add_cross_ref(2, offset(WRAPPED, "one", 0), 3);
    one->add_cross_ref(3, offset(WRAPPED, "two", 0), 3);
    one->add_cross_ref(2, offset(KEPT, "off", kept_at), 3);
    one->add_cross_ref(2, offset(KEPT, "farther", kept_at), 7);
    one->add_cross_ref(2, offset(KEPT, "end", kept_at), 3);
    one->add_cross_ref(3, offset(filler, "last", filler_at), 4);
    file->record_position(1);
    file->put_topic(one);
    one->destroy();

    auto* two = new HelpTopic;
    two->add_paragraph("Topic two, without keywords.\r", true);
    file->record_position(2);
    file->put_topic(two);
    two->destroy();

    auto* three = new HelpTopic;
    three->add_paragraph("Topic three\rback to one\r", false);
    three->add_cross_ref(1, 21, 3);   // "one"
    file->record_position(3);
    file->put_topic(three);
    three->destroy();

    file->write_index();
    std::vector<uint8_t> bytes = out->bytes;
    file->destroy();
    return bytes;
}

class HelpViewerTest : public support::MachineFixture {
protected:
    HelpViewerTest()
    {
        support::start_framework_on_text_screen();
        reset_type_registry();
        register_help_types();
        app_ = new HelpApp;
        app_->make_views();
        bytes_ = sample_file();
    }
    ~HelpViewerTest() override
    {
        delete app_;
        stop_events();
        modal_top = nullptr;
        reset_type_registry();
    }

    // The help window on topic `context`, on the desktop.
    void open(uint16_t context)
    {
        window_ = new HelpWindow(new HelpFile(new MemoryStream(bytes_)), context);
        desktop->insert(window_);
        viewer_ = dynamic_cast<HelpViewer*>(window_->first_that([](const View* v) {
            return dynamic_cast<const HelpViewer*>(v) != nullptr;
        }));
        ASSERT_NE(viewer_, nullptr);
        at_ = viewer_->to_global(Point{0, 0});
    }

    static uint16_t cell(int x, int y) { return pc::peek16(TEXT_BUFFER + 2u * static_cast<uint32_t>(y * COLUMNS + x)); }

    // Row `row` of the viewer: its characters, and its attributes as one
    // letter per cell (. text, k keyword, S selected keyword, ? other).
    std::string text(int row) const
    {
        std::string s;
        for (int x = 0; x < viewer_->size.x; ++x)
            s += static_cast<char>(cell(at_.x + x, at_.y + row) & 0xFF);
        return s;
    }
    std::string colours(int row) const
    {
        std::string s;
        for (int x = 0; x < viewer_->size.x; ++x) {
            const uint8_t a = static_cast<uint8_t>(cell(at_.x + x, at_.y + row) >> 8);
            s += a == ATTR_TEXT ? '.' : a == ATTR_KEYWORD ? 'k' : a == ATTR_SELECTED ? 'S' : '?';
        }
        return s;
    }
    // The colours a row should have: text everywhere but the runs given.
    std::string expected_colours(std::initializer_list<std::tuple<int, int, char>> runs) const
    {
        std::string s(static_cast<size_t>(viewer_->size.x), '.');
        for (auto [from, length, c] : runs)
            s.replace(static_cast<size_t>(from), static_cast<size_t>(length), static_cast<size_t>(length), c);
        return s;
    }

    Event key(uint16_t key_code)
    {
        Event e;
        e.what = EVT_KEY_DOWN;
        e.key.key_code = key_code;
        viewer_->handle_event(e);
        return e;
    }
    Event press(int x, int y, bool double_click = false)
    {
        Event e;
        e.what = EVT_MOUSE_DOWN;
        e.mouse.buttons = MOUSE_LEFT_BUTTON;
        e.mouse.double_click = double_click ? 1 : 0;
        e.mouse.where = Point{static_cast<int16_t>(at_.x + x), static_cast<int16_t>(at_.y + y)};
        viewer_->handle_event(e);
        return e;
    }

    HelpApp* app_ = nullptr;
    std::vector<uint8_t> bytes_;
    HelpWindow* window_ = nullptr;
    HelpViewer* viewer_ = nullptr;
    Point at_;
};

TEST_F(HelpViewerTest, TheWindowIsCentredAndTheViewerInsideItsFrame)
{
    open(1);
    EXPECT_EQ(window_->size, (Point{50, 18}));
    EXPECT_EQ(window_->title(80), "Help");
    EXPECT_EQ(window_->number, 0);
    EXPECT_EQ(viewer_->origin, (Point{2, 1}));
    EXPECT_EQ(viewer_->size, (Point{46, 16}));
    EXPECT_EQ(viewer_->limit.x, HELP_SCROLL_WIDTH);
    EXPECT_EQ(viewer_->selected, 1);
    // Centred in the desktop, rows 1 to 23 of the screen.
    EXPECT_EQ(window_->origin, (Point{15, 2}));
}

TEST_F(HelpViewerTest, KeywordsAreColouredAndTheSelectedOneStandsOut)
{
    open(1);
    EXPECT_EQ(text(0).substr(0, 22), "See one and two here, ");
    EXPECT_EQ(colours(0), expected_colours({{4, 3, 'S'}, {12, 3, 'k'}}));
    key(KEY_TAB);
    EXPECT_EQ(viewer_->selected, 2);
    EXPECT_EQ(colours(0), expected_colours({{4, 3, 'k'}, {12, 3, 'S'}}));
    // The kept line: "off" at column 5, "farther" at 30 to 36, "end" past the edge.
    EXPECT_EQ(colours(2), expected_colours({{5, 3, 'k'}, {30, 7, 'k'}}));
}

TEST_F(HelpViewerTest, AKeywordScrolledOffToTheLeftIsColouredOnlyWhereItShows)
{
    open(1);
    viewer_->scroll_to(32, 0);
    EXPECT_EQ(viewer_->delta.x, 32);
    // "off" is gone, two letters of "farther" are left of the view, "end"
    // (columns 80 to 82) starts past its right edge.
    EXPECT_EQ(text(2).substr(0, 5), "rther");
    EXPECT_EQ(colours(2), expected_colours({{0, 5, 'k'}}));
    viewer_->scroll_to(3, 0);
    EXPECT_EQ(colours(2), expected_colours({{2, 3, 'k'}, {27, 7, 'k'}}));
}

TEST_F(HelpViewerTest, TabAndShiftTabGoRoundAndBringTheKeywordIntoView)
{
    open(1);
    // Shift+Tab from the first goes to the last, on line 42 of 42.
    key(KEY_SHIFT_TAB);
    EXPECT_EQ(viewer_->selected, 6);
    EXPECT_EQ(viewer_->delta.y, 42 - 16);
    EXPECT_EQ(text(15).substr(0, 4), "last");
    EXPECT_EQ(colours(15), expected_colours({{0, 4, 'S'}}));
    // Tab from the last goes to the first, and back up to it.
    key(KEY_TAB);
    EXPECT_EQ(viewer_->selected, 1);
    EXPECT_EQ(viewer_->delta, (Point{0, 0}));
    // A keyword past the right edge scrolls the text sideways until it shows whole.
    key(KEY_TAB);
    key(KEY_TAB);
    key(KEY_TAB);
    key(KEY_TAB);
    EXPECT_EQ(viewer_->selected, 5);
    // "end" (columns 80 to 82) is past the scroll range: as far as it goes.
    EXPECT_EQ(viewer_->delta.x, HELP_SCROLL_WIDTH - 46);
    const Event e = key(KEY_TAB);
    EXPECT_EQ(e.what, EVT_NOTHING);
}

TEST_F(HelpViewerTest, EnterAndADoubleClickFollowAKeywordAndAClickSelectsIt)
{
    open(1);
    // A single click selects.
    Event e = press(13, 0);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(viewer_->selected, 2);
    EXPECT_EQ(text(0).substr(0, 3), "See");
    // A click beside the keywords is left to others.
    e = press(8, 0);
    EXPECT_EQ(e.what, EVT_MOUSE_DOWN);
    EXPECT_EQ(viewer_->selected, 2);
    // A double click follows: topic 3 from its top, its first keyword selected.
    e = press(12, 0, true);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(text(0).substr(0, 11), "Topic three");
    EXPECT_EQ(viewer_->delta, (Point{0, 0}));
    EXPECT_EQ(viewer_->selected, 1);
    EXPECT_EQ(viewer_->limit, (Point{HELP_SCROLL_WIDTH, 2}));
    EXPECT_EQ(colours(1), expected_colours({{8, 3, 'S'}}));
    // Enter follows the selected one, back to topic 1.
    e = key(KEY_ENTER);
    EXPECT_EQ(e.what, EVT_NOTHING);
    EXPECT_EQ(text(0).substr(0, 7), "See one");
}

TEST_F(HelpViewerTest, WithoutKeywordsTabShiftTabAndEnterChangeNothing)
{
    open(2);
    const std::string before = text(0);
    for (uint16_t k : {KEY_TAB, KEY_SHIFT_TAB, KEY_ENTER}) {
        const Event e = key(k);
        EXPECT_EQ(e.what, EVT_NOTHING);
        EXPECT_EQ(text(0), before);
        EXPECT_EQ(colours(0), expected_colours({}));
        EXPECT_EQ(viewer_->selected, 1);
    }
    // An unknown context shows the no-help topic.
    window_->destroy();
    open(9);
    EXPECT_EQ(text(1).substr(0, 35), " No help available in this context.");
}

TEST_F(HelpViewerTest, ResizingReWrapsTheWrappedTextAndKeepsTheKeptLines)
{
    open(1);
    const int lines = viewer_->limit.y;
    EXPECT_EQ(text(0).substr(0, 45), "See one and two here, and some more words to ");
    EXPECT_EQ(text(1).substr(0, 13), "wrap around. ");
    const std::string kept = text(2);
    // Twenty columns narrower.
    Rect r = window_->bounds();
    r.b.x = static_cast<int16_t>(r.b.x - 20);
    window_->place(r);
    ASSERT_EQ(viewer_->size.x, 26);
    EXPECT_EQ(text(0), "See one and two here, and ");
    EXPECT_EQ(text(1).substr(0, 24), "some more words to wrap ");
    EXPECT_EQ(text(2), "around." + std::string(19, ' '));
    EXPECT_EQ(text(3), kept.substr(0, 26));
    EXPECT_EQ(viewer_->limit.y, lines + 1);
    EXPECT_EQ(viewer_->limit.x, HELP_SCROLL_WIDTH);
    EXPECT_EQ(colours(3), expected_colours({{5, 3, 'k'}}));
}

TEST_F(HelpViewerTest, EscPostsTheCloseCommand)
{
    open(1);
    const Event e = key(KEY_ESC);
    EXPECT_EQ(e.what, EVT_NOTHING);
    Event posted;
    app_->get_event(posted);
    EXPECT_EQ(posted.what, EVT_COMMAND);
    EXPECT_EQ(posted.message.command, CMD_CLOSE);
    // Other keys are left to the window.
    EXPECT_EQ(key('x').what, EVT_KEY_DOWN);
}

} // namespace
} // namespace corvane::testing
