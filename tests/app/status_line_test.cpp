// The status line: drawing its entries and hint, clicks tracked to the
// release, keys turned into commands in place, the entries following the
// modal view's help context, redrawing when the command set changes, and
// the stored form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/status_line.h"
#include "core/heap.h"
#include "core/keys.h"
#include "tests/app/app_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/window.h"

namespace corvane::testing {
namespace {

constexpr uint16_t KEY_F2 = 0x3C00;
constexpr uint16_t CMD_SAVE = 200;
constexpr uint16_t CMD_LONG = 300;
constexpr int ROW = SCREEN_ROWS - 1;

constexpr uint8_t ATTR_NORMAL = 0x70;
constexpr uint8_t ATTR_DISABLED = 0x78;
constexpr uint8_t ATTR_HOT = 0x74;
constexpr uint8_t ATTR_PRESSED = 0x20;
constexpr uint8_t ATTR_PRESSED_DISABLED = 0x28;
constexpr uint8_t ATTR_PRESSED_HOT = 0x24;

// Help (columns 0-8), Close (9-22, disabled at start), Zoom (23-31,
// disabled at start), and F10 without text.
StatusDef* demo_like_defs()
{
    return new_status_def(0, 0xFFFF,
                          new_status_key("~F1~ Help", KEY_F1, CMD_HELP,
                                         new_status_key("~Alt-F3~ Close", KEY_ALT_F3, CMD_CLOSE,
                                                        new_status_key("~F5~ Zoom", KEY_F5, CMD_ZOOM,
                                                                       new_status_key("", KEY_F10, CMD_MENU, nullptr)))),
                          nullptr);
}

// A line with a hint for help context 0.
class HintLine : public StatusLine {
public:
    HintLine(const Rect& r, StatusDef* d, std::string h) : StatusLine(r, d), text(std::move(h)) {}
    std::string hint(uint16_t context) override { return context == 0 ? text : std::string(); }
    std::string text;
};

// An application whose status line is `width` columns wide, recording the
// commands that the main loop routes.
class StatusApp : public TestApp {
public:
    StatusApp(int w, std::function<StatusDef*()> d, std::string h = {}) : width(w), defs(std::move(d)), hint(h) {}
    void make_status_line() override
    {
        Rect r = extent();
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        r.b.x = static_cast<int16_t>(width);
        status_line = new HintLine(r, defs(), hint);
    }
    void handle_event(Event& event) override
    {
        if (event.what == EVT_COMMAND && event.message.command != CMD_QUIT)
            commands.push_back(event.message.command);
        TestApp::handle_event(event);
    }

    int width;
    std::function<StatusDef*()> defs;
    std::string hint;
    std::vector<uint16_t> commands;
};

class StatusLineTest : public AppTest {
protected:
    void start(int width = SCREEN_COLUMNS, std::function<StatusDef*()> defs = demo_like_defs, std::string hint = {})
    {
        status_app = new StatusApp(width, std::move(defs), std::move(hint));
        start_app(status_app);
    }

    static uint8_t attr(int x) { return static_cast<uint8_t>(cell(x, ROW) >> 8); }
    static std::string line(int width = 34) { return text(0, ROW, width); }

    void step(std::function<void()> f)
    {
        script(std::move(f));
        script([] {});
        script([] {});
    }
    void mouse_at(int x) { step([this, x] { mouse_to_cell(x, ROW); }); }
    void button(bool down) { step([this, down] { mouse_press(down); }); }
    void run()
    {
        script([this] { app->put_event(command_event(CMD_QUIT)); });
        app->run();
    }
    // The next event the application fetches, with the status line's look.
    Event fetch()
    {
        Event e;
        app->get_event(e);
        return e;
    }

    StatusApp* status_app = nullptr;
};

// ---- drawing -------------------------------------------------------------------

TEST_F(StatusLineTest, EntriesAreDrawnInTheirColoursAndTextlessOnesTakeNoRoom)
{
    start();
    EXPECT_EQ(line(), " F1 Help  Alt-F3 Close  F5 Zoom   ");
    EXPECT_EQ(attr(0), ATTR_NORMAL);
    EXPECT_EQ(attr(1), ATTR_HOT);
    EXPECT_EQ(attr(2), ATTR_HOT);
    EXPECT_EQ(attr(4), ATTR_NORMAL);
    for (int x : {9, 10, 16, 22, 24, 31})
        EXPECT_EQ(attr(x), ATTR_DISABLED) << "column " << x;
    EXPECT_EQ(attr(32), ATTR_NORMAL);
    EXPECT_EQ(attr(79), ATTR_NORMAL);
}

TEST_F(StatusLineTest, HintFollowsTheEntriesAfterABarAndIsCutToTheLine)
{
    start(30, [] { return new_status_def(0, 0, new_status_key("~F1~ Help", KEY_F1, CMD_HELP, nullptr), nullptr); },
          "Open the file you want to read");
    EXPECT_EQ(text(0, ROW, 30), " F1 Help \xB3 Open the file you w");
    EXPECT_EQ(attr(9), ATTR_NORMAL);
    EXPECT_EQ(attr(29), ATTR_NORMAL);
    EXPECT_EQ(cell(30, ROW), 0x0720);   // nothing beyond the line
}

TEST_F(StatusLineTest, EntryThatDoesNotFitStillTakesItsPlace)
{
    start(
        30,
        [] {
            return new_status_def(
                0, 0,
                new_status_key("~F1~ Help", KEY_F1, CMD_HELP,
                               new_status_key("~F2~ Save it all right now", KEY_F2, CMD_LONG,
                                              new_status_key("~X~", 0, CMD_SAVE, nullptr))),
                nullptr);
        },
        "A hint");
    // Save needs columns 9-34: not drawn, and neither the short entry nor
    // the hint after it finds room.
    EXPECT_EQ(text(0, ROW, 30), " F1 Help" + std::string(22, ' '));
    // Its span still answers the mouse.
    mouse_at(20);
    button(true);
    step([&] { EXPECT_EQ(attr(20), ATTR_NORMAL); });
    button(false);
    run();
    EXPECT_EQ(status_app->commands, std::vector<uint16_t>{CMD_LONG});
}

// ---- the mouse -----------------------------------------------------------------

TEST_F(StatusLineTest, PressedEntryIsSentOnlyWhenReleasedOnItAndEnabled)
{
    start();
    View::enable_commands(CommandSet{CMD_CLOSE});
    status_line->draw();

    // Pressed on Close, released on the empty part of the line: nothing.
    mouse_at(12);
    button(true);
    step([&] {
        EXPECT_EQ(attr(9), ATTR_PRESSED);
        EXPECT_EQ(attr(10), ATTR_PRESSED_HOT);
        EXPECT_EQ(attr(17), ATTR_PRESSED);
        EXPECT_EQ(attr(1), ATTR_HOT);
    });
    mouse_at(50);
    step([&] { EXPECT_EQ(attr(10), ATTR_HOT); });
    button(false);
    step([&] {
        EXPECT_TRUE(status_app->commands.empty());
        EXPECT_EQ(attr(17), ATTR_NORMAL);
    });

    // Pressed and released on it: its command.
    mouse_at(12);
    button(true);
    button(false);
    step([&] {
        EXPECT_EQ(status_app->commands, std::vector<uint16_t>{CMD_CLOSE});
        EXPECT_EQ(attr(17), ATTR_NORMAL);
    });

    // Pressed on Close, dragged onto Help: Help decides.
    mouse_at(12);
    button(true);
    mouse_at(3);
    step([&] { EXPECT_EQ(attr(4), ATTR_PRESSED); });
    button(false);

    // A disabled entry is drawn pressed in the disabled pair and sends nothing.
    mouse_at(26);
    button(true);
    step([&] { EXPECT_EQ(attr(26), ATTR_PRESSED_DISABLED); });
    button(false);
    run();
    EXPECT_EQ(status_app->commands, (std::vector<uint16_t>{CMD_CLOSE, CMD_HELP}));
    EXPECT_EQ(attr(26), ATTR_DISABLED);
}

// ---- keys ----------------------------------------------------------------------

TEST_F(StatusLineTest, KeysOfEnabledEntriesBecomeCommandsInPlace)
{
    start();
    push_key(KEY_ALT_F3);   // Close is disabled: the key stays a key
    push_key(KEY_F10);      // an entry without text
    push_key(KEY_F1);
    Event e = fetch();
    EXPECT_EQ(e.what, EVT_KEY_DOWN);
    EXPECT_EQ(e.key.key_code, KEY_ALT_F3);
    e = fetch();
    EXPECT_EQ(e.what, EVT_COMMAND);
    EXPECT_EQ(e.message.command, CMD_MENU);
    EXPECT_EQ(e.message.info, nullptr);
    EXPECT_EQ(fetch().message.command, CMD_HELP);

    View::enable_commands(CommandSet{CMD_CLOSE});
    push_key(KEY_ALT_F3);
    e = fetch();
    EXPECT_EQ(e.what, EVT_COMMAND);
    EXPECT_EQ(e.message.command, CMD_CLOSE);
}

// ---- help contexts and the command set -------------------------------------------

TEST_F(StatusLineTest, EntriesFollowTheHelpContextOfTheModalView)
{
    start(SCREEN_COLUMNS, [] {
        return new_status_def(0, 0, new_status_key("~F1~ Help", KEY_F1, CMD_HELP, nullptr),
                              new_status_def(10, 20, new_status_key("~F2~ Save", KEY_F2, CMD_SAVE, nullptr), nullptr));
    });
    StatusDef* second = status_line->defs->next;
    auto* w = new Window(Rect(0, 0, 30, 10), "W", 1);
    w->help_ctx = 20;
    desktop->insert(w);
    app->idle();
    EXPECT_EQ(status_line->help_ctx, 20);
    EXPECT_EQ(status_line->items, second->items);
    EXPECT_EQ(text(0, ROW, 10), " F2 Save  ");
    push_key(KEY_F1);
    EXPECT_EQ(fetch().what, EVT_KEY_DOWN);
    push_key(KEY_F2);
    EXPECT_EQ(fetch().message.command, CMD_SAVE);

    // No definition covers 5: no entries, and no key is translated.
    w->help_ctx = 5;
    app->idle();
    EXPECT_EQ(status_line->items, nullptr);
    EXPECT_EQ(text(0, ROW, 10), std::string(10, ' '));
    push_key(KEY_F2);
    EXPECT_EQ(fetch().what, EVT_KEY_DOWN);

    // A view running modally decides, whatever the desktop shows.
    auto* modal_view = new View(Rect(0, 0, 1, 1));
    modal_top = modal_view;
    app->idle();
    modal_top = nullptr;
    modal_view->destroy();
    EXPECT_EQ(status_line->help_ctx, 0);
    EXPECT_EQ(text(0, ROW, 10), " F1 Help  ");
}

TEST_F(StatusLineTest, ChangedCommandSetRedrawsTheLine)
{
    start();
    View::enable_commands(CommandSet{CMD_CLOSE});
    EXPECT_EQ(attr(9), ATTR_DISABLED);   // not yet: the broadcast redraws
    app->idle();
    EXPECT_EQ(attr(9), ATTR_NORMAL);
    EXPECT_EQ(attr(10), ATTR_HOT);
    EXPECT_EQ(attr(24), ATTR_DISABLED);
    View::disable_commands(CommandSet{CMD_CLOSE});
    app->idle();
    EXPECT_EQ(attr(10), ATTR_DISABLED);
}

// ---- builders and the stored form -----------------------------------------------

TEST_F(StatusLineTest, BuildersCopyTextsAndDisposeFreesEverything)
{
    size_t before = heap_free_bytes();
    StatusItem* keys = new_status_key("", KEY_F10, CMD_MENU, nullptr);
    EXPECT_EQ(keys->text, nullptr);
    keys = new_status_key("~F1~ Help", KEY_F1, CMD_HELP, keys);
    EXPECT_EQ(text_of(keys->text), "~F1~ Help");
    EXPECT_EQ(keys->key_code, KEY_F1);
    EXPECT_EQ(keys->command, CMD_HELP);
    StatusDef* d = new_status_def(3, 9, keys, new_status_def(10, 10, nullptr, nullptr));
    EXPECT_EQ(d->min, 3);
    EXPECT_EQ(d->max, 9);
    EXPECT_EQ(d->items, keys);
    dispose_status_defs(d);
    EXPECT_EQ(heap_free_bytes(), before);
}

TEST_F(StatusLineTest, StoredFormIsByteExactAndLoadsBack)
{
    start(SCREEN_COLUMNS, [] {
        return new_status_def(0, 5,
                              new_status_key("~F1~ Help", KEY_F1, CMD_HELP,
                                             new_status_key("", KEY_F10, CMD_MENU, nullptr)),
                              new_status_def(6, 9, nullptr, nullptr));
    });
    status_line->help_ctx = 3;
    MemoryStream s;
    status_line->store(s);
    std::vector<uint8_t> tail(s.bytes.begin() + 22, s.bytes.end());
    std::vector<uint8_t> expected = {2, 0, 0, 0, 5, 0, 2, 0, 9};
    for (char c : std::string("~F1~ Help"))
        expected.push_back(static_cast<uint8_t>(c));
    expected.insert(expected.end(), {0x00, 0x3B, 9, 0, 0, 0x00, 0x44, 3, 0, 6, 0, 9, 0, 0, 0});
    EXPECT_EQ(tail, expected);

    s.position = 0;
    auto* loaded = new StatusLine(s);
    EXPECT_EQ(s.status, STREAM_OK);
    EXPECT_EQ(loaded->help_ctx, 3);
    ASSERT_NE(loaded->items, nullptr);
    EXPECT_EQ(loaded->items, loaded->defs->items);
    EXPECT_EQ(text_of(loaded->items->next->text), "");
    EXPECT_EQ(loaded->items->next->key_code, KEY_F10);
    MemoryStream again;
    loaded->store(again);
    EXPECT_EQ(again.bytes, s.bytes);
    loaded->destroy();

    // A count far beyond the data stops at the end of the stream.
    size_t before = heap_free_bytes();
    std::vector<uint8_t> damaged(s.bytes.begin(), s.bytes.begin() + 22);
    damaged.insert(damaged.end(), {0xFF, 0xFF, 0, 0, 9, 0, 0xFF, 0xFF, 3, 'a', 'b'});
    MemoryStream bad(damaged);
    auto* partial = new StatusLine(bad);
    EXPECT_NE(bad.status, STREAM_OK);
    partial->destroy();
    EXPECT_EQ(heap_free_bytes(), before);
}

} // namespace
} // namespace corvane::testing
