// Options › Save desktop and Retrieve desktop in the running demo, with its
// own folder as the current directory: the windows come back in their
// places, order and state; damaged, crafted and cut files keep what was
// whole and say so; a save that cannot be written says so and keeps the
// desktop file saved before.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/desktop.h"
#include "app/menu_bar.h"
#include "core/heap.h"
#include "core/keys.h"
#include "core/memory.h"
#include "demo/ascii_table.h"
#include "demo/ascii_table_window.h"
#include "demo/calculator.h"
#include "demo/calculator_display.h"
#include "demo/calendar_view.h"
#include "demo/calendar_window.h"
#include "demo/demo_app.h"
#include "demo/demo_commands.h"
#include "demo/desktop_file.h"
#include "demo/file_viewer.h"
#include "demo/file_window.h"
#include "demo/puzzle_view.h"
#include "demo/puzzle_window.h"
#include "demo/styx_window.h"
#include "objects/collection.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/globals.h"
#include "views/window.h"

namespace codemo::demo_test {
namespace {

using namespace corvane;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// The process id keeps test processes running at the same time apart, and the counter keeps the
// tests within one process apart. An earlier process may have had the same id, so whatever stands
// under the name is removed first and each test starts with an empty folder.
fs::path new_folder()
{
    static int counter = 0;
    fs::path folder =
        fs::temp_directory_path() / ("corvane-desktop-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Mounts the host folder as C:, so that a name like C:\GONE.TXT inside the demo and folder_ /
// "GONE.TXT" in a test are the same file.
pc::MachineConfig config_on(const fs::path& folder)
{
    pc::MachineConfig config = support::test_config();
    config.mounts = {pc::Mount{'C', folder.string()}};
    return config;
}

// A window of a class nobody registered.
class Unregistered : public Window {
public:
    // Two tests insert one of these to make the next save fail while it is writing the windows.
    Unregistered() : Window(Rect(0, 0, 20, 6), "Odd", 0) {}
};

class DesktopFileTest : public DemoAppFixture {
protected:
    // The folder arrives as a parameter because the base class is constructed before folder_:
    // config_on could not read the member yet. The default argument creates the folder early
    // enough for the machine to mount it.
    explicit DesktopFileTest(fs::path folder = new_folder()) : DemoAppFixture(config_on(folder)), folder_(folder) {}
    ~DesktopFileTest() override
    {
        std::error_code ec;
        // One test takes the write permission from the folder, and without it the entries could
        // not be removed. The error_code overloads keep a failed clean-up from throwing out of the
        // destructor.
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }

    // The command; what the boxes it shows say is the answer ("" for none).
    std::string command_telling(uint16_t cmd)
    {
        // Three steps are queued before the command runs, so up to three boxes in a row are
        // answered and their texts joined. Tests search the joined text instead of asking which
        // box said what.
        std::string seen[3];
        for (std::string& box : seen)
            host_.steps.push_back(read_and_close(box));
        command(cmd);
        // Steps no box used up must go: they refer to the local strings here and would otherwise
        // act during a later command.
        host_.steps.clear();
        return seen[0] + seen[1] + seen[2];
    }
    std::string save() { return command_telling(CMD_SAVE_DESKTOP); }
    std::string retrieve() { return command_telling(CMD_RETRIEVE_DESKTOP); }

    // The desktop's windows, front to back.
    static std::vector<Window*> windows()
    {
        std::vector<Window*> found;
        // The cast passes over the backdrop, which is a view on the desktop but not a window, so
        // an empty desktop gives an empty list.
        desktop->for_each([&found](View* v) {
            if (auto* w = dynamic_cast<Window*>(v))
                found.push_back(w);
        });
        return found;
    }

    // Walks the list that windows() copied out, so the desktop's own chain is not being iterated
    // while its members are destroyed.
    static void close_all()
    {
        for (Window* w : windows())
            w->destroy();
    }

    // Relies on a new window going in at the front. The result is null when the front view is not
    // a window; a command that opens nothing would give back the window that was in front already.
    Window* open(uint16_t cmd)
    {
        command(cmd);
        return dynamic_cast<Window*>(desktop->first());
    }

    // A viewer window on a file of `lines` numbered lines in the folder,
    // each wider than the screen.
    Window* viewer_on(const std::string& name, int lines)
    {
        std::ofstream out(folder_ / name);
        for (int i = 1; i <= lines; ++i)
            out << "Line " << i << " of " << name << std::string(100, '.') << "\n";
        // FileWindow reads the file in its constructor, so the text must have left the stream's
        // buffer before the window is made.
        out.close();
        auto* w = new FileWindow("C:\\" + name);
        desktop->insert(app_->valid_view(w));
        return w;
    }

    // The new window lands in front of those already open, so calls in the order "Back", "Front"
    // list as Front, Back in windows().
    static Window* plain_window(const Rect& r, const char* title, uint16_t number)
    {
        auto* w = new Window(r, title, number);
        desktop->insert(w);
        return w;
    }

    // What a window writes in its type envelope: every stored field of it
    // and of everything inside it.
    static Bytes stored(const View* v)
    {
        // The bytes serve in two ways: compared before and after a load they show whether any
        // stored state was lost, and with two zero bytes appended they make a desktop file by
        // hand, since a save writes these envelopes one after another.
        corvane::testing::MemoryStream s;
        s.put(v);
        EXPECT_EQ(s.status, STREAM_OK);
        return s.bytes;
    }

    std::string screen_rows()
    {
        std::string text = screen_text(machine_);
        return text;
    }

    // A file that is missing reads as no bytes, just like an empty one; tests that care about the
    // difference ask exists() too.
    Bytes file(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void write_file(const std::string& name, const Bytes& bytes) const
    {
        // Opening for output truncates the old content, and the temporary stream closes at the end
        // of the statement, so the file is complete before the next command reads it.
        std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    }
    bool exists(const std::string& name) const { return fs::exists(folder_ / name); }

    static bool says(const std::string& seen, std::string_view text) { return seen.find(text) != std::string::npos; }

    fs::path folder_;
};

// Looks through the direct subviews of the window, front to back, and keeps the first of class T;
// null when there is none.
template <class T>
T* interior(Window* w)
{
    T* found = nullptr;
    w->for_each([&found](View* v) {
        if (!found)
            found = dynamic_cast<T*>(v);
    });
    return found;
}

// Hands the key straight to the view, past the keyboard and the focus, so it works whichever
// window is current.
void press(View* v, uint16_t key_code)
{
    Event e;
    e.what = EVT_KEY_DOWN;
    e.key.key_code = key_code;
    v->handle_event(e);
}

// A desktop file is the windows' envelopes, front window first, followed by two zero bytes as the
// end mark. Without windows the mark is all that is left, and it loads as a sound, empty desktop.
TEST_F(DesktopFileTest, AnEmptyDesktopIsTheEndMarkAlone)
{
    EXPECT_EQ(save(), "");
    EXPECT_EQ(file("CODEMO.DSK"), (Bytes{0, 0}));
    EXPECT_FALSE(exists("CODEMO.$$$"));

    open(CMD_PUZZLE);
    EXPECT_EQ(retrieve(), "");
    EXPECT_TRUE(windows().empty()) << "the open window closed, and nothing came back";
    EXPECT_EQ(desktop->count(), 1) << "the backdrop alone";
}

// The windows are opened back to front, while windows() lists them front to back. So the last one
// made, "Notes", has index 0, and the first, the Styx window, has index 7; the viewers are 5
// (SECOND.TXT) and 6 (FIRST.TXT).
TEST_F(DesktopFileTest, WindowsComeBackInTheirPlacesOrderAndState)
{
    Window* styx = open(CMD_STYX);
    styx->zoom();
    Window* first_viewer = viewer_on("FIRST.TXT", 200);
    interior<FileViewer>(first_viewer)->scroll_to(4, 120);
    Window* second_viewer = viewer_on("SECOND.TXT", 50);
    second_viewer->place(Rect(10, 4, 70, 20));
    // The two viewers get different offsets, (4, 120) and (0, 17), so a load that mixed up their
    // states would show.
    interior<FileViewer>(second_viewer)->scroll_to(0, 17);
    Window* puzzle = open(CMD_PUZZLE);
    puzzle->move_to(40, 2);
    auto* board = interior<PuzzleView>(puzzle);
    // A key may do nothing when the gap is at an edge of the board, so the test takes the move
    // count as it finds it and just requires that some tile moved.
    for (uint16_t key : {KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT, KEY_UP})
        press(board, key);
    const uint16_t moves = board->moves;
    ASSERT_GT(moves, 0) << "a game under way";
    Window* calendar = open(CMD_CALENDAR);
    calendar->move_to(2, 12);
    press(interior<CalendarView>(calendar), KEY_DOWN);
    press(interior<CalendarView>(calendar), KEY_DOWN);
    Window* chart = open(CMD_ASCII_TABLE);
    chart->move_to(44, 12);
    auto* table = interior<AsciiTable>(chart);
    press(table, KEY_RIGHT);
    press(table, KEY_DOWN);
    Window* calculator = open(CMD_CALCULATOR);
    // Ends on an operator: the display still shows 12.5 while a multiplication is pending, so more
    // than the visible number has to survive the load.
    for (uint8_t key : {'1', '2', '.', '5', '*'})
        interior<CalculatorDisplay>(calculator)->calc_key(key);
    plain_window(Rect(5, 3, 35, 10), "Notes", 3);

    const std::vector<Window*> before = windows();
    ASSERT_EQ(before.size(), 8u);
    std::vector<Bytes> stored_before;
    for (Window* w : before)
        stored_before.push_back(stored(w));
    const std::string screen_before = screen_rows();

    EXPECT_EQ(save(), "");
    close_all();
    // Makes sure that closing the windows changed the screen; otherwise the comparison at the end
    // would prove nothing.
    ASSERT_NE(screen_rows(), screen_before);
    EXPECT_EQ(retrieve(), "");

    const std::vector<Window*> after = windows();
    ASSERT_EQ(after.size(), before.size());
    const std::vector<const std::type_info*> classes = {
        &typeid(Window),       &typeid(Calculator), &typeid(AsciiTableWindow), &typeid(CalendarWindow),
        &typeid(PuzzleWindow), &typeid(FileWindow), &typeid(FileWindow),       &typeid(StyxWindow)};
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(typeid(*after[i]), *classes[i]) << "the class, not its base, and in the stored order";
        EXPECT_EQ(stored(after[i]), stored_before[i]) << "every stored field, inside and out";
    }
    EXPECT_EQ(after[0]->number, 3);
    EXPECT_EQ(after[7]->bounds(), desktop->extent()) << "still zoomed";
    EXPECT_EQ(interior<PuzzleView>(after[4])->moves, moves);
    EXPECT_EQ(interior<FileViewer>(after[5])->delta, Point(0, 17));
    EXPECT_EQ(interior<FileViewer>(after[6])->delta, Point(4, 120));
    EXPECT_EQ(interior<CalculatorDisplay>(after[1])->number_text(), "12.5");
    // The front window comes first in the file and is loaded first, yet it must still be in front
    // and current once the others have followed it.
    EXPECT_EQ(desktop->current, after[0]);
    EXPECT_EQ(screen_rows(), screen_before);
}

// The counter becomes the larger of its old value and the highest restored number plus one. The
// highest here is 9, so 1 rises to 10, while 10 and 20 stay as they are: a load never lowers the
// counter.
TEST_F(DesktopFileTest, NewWindowNumbersGoOnAboveTheHighestRestored)
{
    plain_window(Rect(0, 0, 30, 8), "A", 3);
    plain_window(Rect(5, 5, 35, 13), "B", 9);
    EXPECT_EQ(save(), "");
    const struct {
        uint16_t counter_before;
        uint16_t counter_after;
    } cases[] = {{1, 10}, {10, 10}, {20, 20}};
    for (const auto& c : cases) {
        window_counter = c.counter_before;
        EXPECT_EQ(retrieve(), "");
        // Each round loads the same file over the windows of the round before; 2 and not 4 shows
        // that the old ones were closed first.
        EXPECT_EQ(windows().size(), 2u);
        EXPECT_EQ(window_counter, c.counter_after) << "from " << c.counter_before;
    }
}

// The viewer sits between two plain windows, so the test also shows that reading goes on behind
// the dropped one and that the order of the others holds. The desktop file itself is sound, hence
// no message about reading it.
TEST_F(DesktopFileTest, AViewerWhoseFileIsGoneIsDroppedAndTheRestComesBack)
{
    plain_window(Rect(0, 0, 30, 8), "Back", 1);
    viewer_on("GONE.TXT", 10);
    plain_window(Rect(5, 5, 35, 13), "Front", 2);
    EXPECT_EQ(save(), "");
    fs::remove(folder_ / "GONE.TXT");
    std::string seen = retrieve();
    EXPECT_TRUE(says(seen, "GONE.TXT")) << "the viewer's own message: " << seen;
    EXPECT_FALSE(says(seen, DESKTOP_READ_FAILED_TEXT)) << seen;
    const std::vector<Window*> restored = windows();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->title(80), "Front");
    EXPECT_EQ(restored[1]->title(80), "Back");
}

TEST_F(DesktopFileTest, AWindowThatWillNotCloseKeepsTheDesktopAsItIs)
{
    // Refuses to close, as a window with unsaved work may.
    class Stubborn : public Window {
    public:
        Stubborn() : Window(Rect(0, 0, 20, 6), "Busy", 0) {}
        // Refuses the close command alone; other questions go to Window, so this behaves as an
        // ordinary window until it is asked to close.
        bool valid(uint16_t command) override { return command != CMD_CLOSE && Window::valid(command); }
    };
    plain_window(Rect(5, 3, 35, 10), "Saved", 1);
    EXPECT_EQ(save(), "");
    close_all();
    Window* puzzle = open(CMD_PUZZLE);
    auto* busy = new Stubborn;
    desktop->insert(busy);
    EXPECT_EQ(retrieve(), "") << "no message: the file was sound";
    // The puzzle behind would have agreed to close. It must stay as well, so one refusal has to
    // stop the whole retrieve before the first window goes.
    EXPECT_EQ(windows(), (std::vector<Window*>{busy, puzzle})) << "nothing closed, nothing loaded";
}

TEST_F(DesktopFileTest, WithoutAFileNothingIsClosed)
{
    Window* puzzle = open(CMD_PUZZLE);
    // The missing file has to be noticed before the windows are closed, or the user would lose the
    // desktop for nothing.
    std::string seen = retrieve();
    EXPECT_TRUE(says(seen, DESKTOP_OPEN_FAILED_TEXT)) << seen;
    EXPECT_EQ(windows(), std::vector<Window*>{puzzle});
}

// Every cut of a saved desktop, at every byte: the windows stored whole
// before the cut come back, the one cut through does not, the user is
// told, and nothing stays behind on the heap.
TEST_F(DesktopFileTest, EveryCutKeepsTheWholeWindowsBeforeItAndSaysSo)
{
    open(CMD_PUZZLE);
    open(CMD_CALENDAR);
    plain_window(Rect(5, 3, 35, 10), "Notes", 3);
    std::vector<size_t> ends;   // where each window's envelope ends, front first
    // Running totals of the envelope sizes. Windows of 100, 150 and 80 bytes would give ends of
    // 100, 250 and 330, and a file of 332 bytes with the end mark.
    for (Window* w : windows())
        ends.push_back((ends.empty() ? 0 : ends.back()) + stored(w).size());
    EXPECT_EQ(save(), "");
    const Bytes whole = file("CODEMO.DSK");
    ASSERT_EQ(whole.size(), ends.back() + 2);
    close_all();
    // Cache buffers take heap memory too. They are released before each measurement so that the
    // free bytes can be compared exactly.
    release_all_cache_buffers();
    const size_t heap_before = heap_free_bytes();

    // Cut 0 is an empty file, which counts as damaged because even the end mark is missing. The
    // last two cuts keep all three windows and lose one or both bytes of the mark: everything
    // comes back, and the user is told all the same.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        write_file("CODEMO.DSK", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        std::string seen = retrieve();
        EXPECT_TRUE(says(seen, DESKTOP_READ_FAILED_TEXT)) << seen;
        size_t expected = 0;
        // Counts the envelopes that end at or before the cut: a cut exactly at ends[0] gives one
        // window, one byte less gives none.
        while (expected < ends.size() && ends[expected] <= cut)
            ++expected;
        EXPECT_EQ(windows().size(), expected);
        close_all();
        release_all_cache_buffers();
        EXPECT_EQ(heap_free_bytes(), heap_before);
    }
    write_file("CODEMO.DSK", whole);
    EXPECT_EQ(retrieve(), "");
    EXPECT_EQ(windows().size(), 3u);
}

TEST_F(DesktopFileTest, WhatIsNotAWindowIsRefusedAfterTheWindowsBeforeIt)
{
    plain_window(Rect(5, 3, 35, 10), "Good", 1);
    const Bytes good = stored(desktop->first());
    close_all();
    // A plain view is a class the stream can store and read without complaint, so its refusal has
    // to come from a check that the loaded object is a window.
    auto* plain_view = new View(Rect(0, 0, 4, 4));
    Collection* collection = new Collection(0, 0);
    const struct {
        const char* what;
        Bytes object;
    } cases[] = {
        {"an unknown type id", {0x92, 0x10, 1, 2, 3, 4}},
        {"a plain view", stored(plain_view)},
        {"a collection", [&] {
             corvane::testing::MemoryStream s;
             s.put(collection);
             return s.bytes;
         }()},
        {"a window whose subview has an unknown id", [&] {
             Bytes b = good;
             // The first subview's type id follows the window's 22 view
             // bytes and its count.
             b[2 + 22 + 2] = 0x92;
             // Counted from the start of the envelope these are offsets 26 and 27; they get the
             // same unknown id as the first case.
             b[2 + 22 + 3] = 0x10;
             return b;
         }()},
    };
    // The cases hold copies of the stored bytes, so the two objects are no longer needed. Neither
    // was inserted anywhere, so the test frees them itself.
    plain_view->destroy();
    delete collection;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The good window goes first and the end mark last: the object between them is then the
        // sole damage, and the window before it must survive.
        Bytes bytes = good;
        bytes.insert(bytes.end(), c.object.begin(), c.object.end());
        bytes.insert(bytes.end(), {0, 0});
        write_file("CODEMO.DSK", bytes);
        std::string seen = retrieve();
        EXPECT_TRUE(says(seen, DESKTOP_READ_FAILED_TEXT)) << seen;
        ASSERT_EQ(windows().size(), 1u);
        EXPECT_EQ(windows()[0]->title(80), "Good");
        close_all();
    }
}

// Stored counts and depths that would take more memory or stack than the
// program has: refused as damage, and the memory the load took is back.
TEST_F(DesktopFileTest, CountsAndDepthsBeyondReasonAreRefused)
{
    // Measured before any window is made, so after the failed loads below the heap has to be back
    // at exactly this figure.
    release_all_cache_buffers();
    const size_t heap_before = heap_free_bytes();

    // A menu bar inside a window, with far more separator lines (items
    // without text) than memory holds.
    Window* w = plain_window(Rect(0, 0, 30, 8), "Menus", 1);
    w->insert(new MenuBar(Rect(1, 1, 29, 2), nullptr));
    Bytes many_items = stored(w);
    // The bar is the front subview: its end-of-menu byte follows the
    // window's type id, 22 bytes and count, and its own id and 22 bytes.
    const size_t menu_end = 2 + 22 + 2 + 2 + 22;
    // The sum is 50. The assert stops the test if the stored layout has changed and the offset no
    // longer points at the end-of-menu byte.
    ASSERT_EQ(many_items[menu_end], 0);
    Bytes items;
    // Nine bytes an item, 900,000 in all, go in before the end-of-menu byte. The menu stays well
    // formed, and its length is the one thing wrong with it.
    for (int i = 0; i < 100000; ++i)
        items.insert(items.end(), {0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    many_items.insert(many_items.begin() + static_cast<std::ptrdiff_t>(menu_end), items.begin(), items.end());
    close_all();

    // Groups inside groups, deeper than any window is built.
    ViewGroup* inner = new ViewGroup(Rect(0, 0, 10, 5));
    // Wraps the innermost group 40 times, 41 groups in all. The window then owns the whole chain,
    // so closing it frees every level.
    for (int depth = 0; depth < 40; ++depth) {
        auto* outer = new ViewGroup(Rect(0, 0, 10, 5));
        outer->insert(inner);
        inner = outer;
    }
    Window* deep = plain_window(Rect(0, 0, 30, 8), "Deep", 2);
    deep->insert(inner);
    // Storing at this depth succeeds, as stored() checks; the refusal belongs to the loading side.
    Bytes deep_groups = stored(deep);
    close_all();

    for (Bytes* bytes : {&many_items, &deep_groups}) {
        bytes->insert(bytes->end(), {0, 0});
        write_file("CODEMO.DSK", *bytes);
        std::string seen = retrieve();
        EXPECT_TRUE(says(seen, DESKTOP_READ_FAILED_TEXT)) << seen;
        EXPECT_TRUE(windows().empty());
        release_all_cache_buffers();
        EXPECT_EQ(heap_free_bytes(), heap_before);
    }
}

// The size is brought between the smallest window and the desktop's, then a window wholly outside
// is moved to the nearest place inside. In the third case the width of 30 and height of 10 stay, x
// becomes 0 and the bottom edge lands on room.y. A window partly outside is left alone.
TEST_F(DesktopFileTest, ImpossibleGeometryIsFittedToTheDesktop)
{
    const Point room = desktop->size;
    const struct {
        const char* what;
        Rect stored;
        Rect restored;
    } cases[] = {
        {"wider and taller than the desktop", Rect(2, 1, 30002, 20001), Rect(2, 1, 2 + room.x, 1 + room.y)},
        {"of negative size", Rect(10, 5, 0, 0), Rect(10, 5, 10 + min_window_size.x, 5 + min_window_size.y)},
        {"far off to the left and below", Rect(-20000, 900, -19970, 910), Rect(0, room.y - 10, 30, room.y)},
        {"partly outside, as dragged", Rect(-5, 20, 25, 30), Rect(-5, 20, 25, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window* w = plain_window(Rect(0, 0, 30, 10), "W", 1);
        // Writes the fields directly, to get values into the stored form that no ordinary placing
        // has adjusted. The second case becomes a size of (-10, -5).
        w->origin = c.stored.a;
        w->size = c.stored.b - c.stored.a;
        Bytes bytes = stored(w);
        close_all();
        bytes.insert(bytes.end(), {0, 0});
        write_file("CODEMO.DSK", bytes);
        // Geometry is mended silently: it does not count as damage to the file.
        EXPECT_EQ(retrieve(), "");
        ASSERT_EQ(windows().size(), 1u);
        EXPECT_EQ(windows()[0]->bounds(), c.restored);
        close_all();
    }
}

TEST_F(DesktopFileTest, AFailedSaveSaysSoAndKeepsTheDesktopSavedBefore)
{
    // The save does not depend on what the old file holds; these bytes just make any change to it
    // visible.
    const Bytes old_file = {0x07, 0x00, 0xAA};
    struct Case {
        const char* what;
        void (*arrange)(const fs::path& folder);
        void (*restore)(const fs::path& folder);
    };
    const Case cases[] = {
        {"the old file is read-only",
         [](const fs::path& folder) { chmod((folder / "CODEMO.DSK").c_str(), 0444); },
         [](const fs::path& folder) { chmod((folder / "CODEMO.DSK").c_str(), 0644); }},
        {"a window of a class nobody registered",
         [](const fs::path&) { desktop->insert(new Unregistered); }, [](const fs::path&) {}},
        {"the disk fills up",
         [](const fs::path&) {
             // By default this signal ends the process when a write passes the size limit.
             // Ignored, the write fails with an error the program can handle.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small{};
             getrlimit(RLIMIT_FSIZE, &small);
             // Lowers the soft limit and leaves the hard one, because a process without privileges
             // could not raise the hard limit again.
             small.rlim_cur = 100;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [](const fs::path&) {
             rlimit back{};
             getrlimit(RLIMIT_FSIZE, &back);
             back.rlim_cur = back.rlim_max;
             setrlimit(RLIMIT_FSIZE, &back);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    open(CMD_PUZZLE);
    open(CMD_CALENDAR);
    open(CMD_ASCII_TABLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("CODEMO.DSK", old_file);
        c.arrange(folder_);
        std::string seen = save();
        // Undone before the checks, since the next round's write_file needs a writable file and no
        // size limit.
        c.restore(folder_);
        EXPECT_TRUE(says(seen, DESKTOP_SAVE_FAILED_TEXT)) << seen;
        EXPECT_EQ(file("CODEMO.DSK"), old_file);
        EXPECT_FALSE(exists("CODEMO.$$$")) << "the partial file is erased";
    }
}

// Temporary names already in use are passed over: with $$$ and $01 taken, the save goes on to $02
// and renames that to CODEMO.DSK once it is written.
TEST_F(DesktopFileTest, TheUsersOwnFilesUnderTheTemporaryNamesAreNeverTouched)
{
    const Bytes mine = {'m', 'i', 'n', 'e'};
    write_file("CODEMO.$$$", mine);
    write_file("CODEMO.$01", mine);
    open(CMD_PUZZLE);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(file("CODEMO.$$$"), mine);
    EXPECT_EQ(file("CODEMO.$01"), mine);
    EXPECT_FALSE(exists("CODEMO.$02")) << "the save's own temporary file took the name CODEMO.DSK";
    ASSERT_TRUE(exists("CODEMO.DSK"));

    // A failed save erases its own temporary file, never the user's.
    desktop->insert(new Unregistered);
    EXPECT_TRUE(says(save(), DESKTOP_SAVE_FAILED_TEXT));
    EXPECT_EQ(file("CODEMO.$$$"), mine);
    EXPECT_EQ(file("CODEMO.$01"), mine);
    EXPECT_FALSE(exists("CODEMO.$02"));
}

TEST_F(DesktopFileTest, ASaveIntoAReadOnlyFolderSaysSo)
{
    open(CMD_PUZZLE);
    chmod(folder_.c_str(), 0555);
    // The folder must refuse this process, which a superuser it would not.
    auto save_as_nobody = [this] {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. Exit code 3 sets a failure to drop the rights apart from a failed check,
        // which gives 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            std::_Exit(3);
        std::string seen = save();
        // _Exit skips destructors and exit handlers, so the child does not clean away the folder
        // the test still uses.
        std::_Exit(says(seen, DESKTOP_SAVE_FAILED_TEXT) && !exists("CODEMO.DSK") ? 0 : 1);
    };
    // The statement runs in a child process, so the changed user id and whatever the save did in
    // memory end with it.
    EXPECT_EXIT(save_as_nobody(), ::testing::ExitedWithCode(0), "");
}

TEST_F(DesktopFileTest, LowMemoryIsReportedAndNothingIsTouched)
{
    Window* puzzle = open(CMD_PUZZLE);
    // A sound, empty desktop: had the retrieve gone ahead, it would have closed the puzzle without
    // a word, and a save that went ahead would have changed these two bytes.
    write_file("CODEMO.DSK", {0, 0});
    // Low, but with room left for the boxes that say so. The cache buffers
    // sit at the end, which moves: they go first, as before any resize.
    release_all_cache_buffers();
    pc::FarPtr end = heap_end();
    // Leaves 200 paragraphs of 16 bytes, 3,200 bytes, above what the heap has in use.
    set_heap_end(pc::FarPtr{0, static_cast<uint16_t>(heap_top().seg + 200)});
    ASSERT_TRUE(memory_is_low());
    std::string saved = save();
    std::string retrieved = retrieve();
    // The full heap has to be back before the checks and the end of the test, which work with the
    // desktop again.
    set_heap_end(end);
    EXPECT_TRUE(says(saved, "Not enough memory")) << saved;
    EXPECT_TRUE(says(retrieved, "Not enough memory")) << retrieved;
    EXPECT_EQ(file("CODEMO.DSK"), (Bytes{0, 0}));
    EXPECT_EQ(windows(), std::vector<Window*>{puzzle});
}

// Bytes of a saved desktop changed at random: whatever the loader makes of
// them, the program neither stops nor leaves the desktop unusable.
TEST_F(DesktopFileTest, RandomlyDamagedFilesNeverBreakTheProgram)
{
    open(CMD_PUZZLE);
    open(CMD_CALENDAR);
    open(CMD_ASCII_TABLE);
    open(CMD_CALCULATOR);
    open(CMD_STYX);
    viewer_on("VIEWED.TXT", 30);
    EXPECT_EQ(save(), "");
    const Bytes whole = file("CODEMO.DSK");
    close_all();
    release_all_cache_buffers();
    const size_t heap_before = heap_free_bytes();
    // The fixed seed gives the same damage on each execution, so a failure can be repeated from
    // the run number it reports.
    std::mt19937 random(26);
    for (int run = 0; run < 100; ++run) {
        Bytes bytes = whole;
        int changes = 1 + static_cast<int>(random() % 8);
        // Between 1 and 8 changes; two may hit the same byte, or write the value already there, so
        // a file can come out undamaged. That is why the answer of retrieve() is not checked.
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        write_file("CODEMO.DSK", bytes);
        retrieve();
        // Drawing and idle work make the restored windows use whatever the damaged fields put into
        // them, which loading alone would not show.
        desktop->redraw();
        app_->idle();
        close_all();
        release_all_cache_buffers();
        EXPECT_EQ(heap_free_bytes(), heap_before) << "run " << run;
    }
    write_file("CODEMO.DSK", whole);
    // After a hundred damaged loads the sound file still brings back all six windows, so nothing
    // of the failures lingers in the loader.
    EXPECT_EQ(retrieve(), "");
    EXPECT_EQ(windows().size(), 6u);
}

} // namespace
} // namespace codemo::demo_test
