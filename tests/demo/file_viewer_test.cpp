// The file viewer on a fresh PC whose C: is a folder of the test's own: the
// lines as read from files of every shape, the names it refuses with its
// message, the windows the command line opens, the stored form, and the
// files that do not fit in memory or in a collection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/desktop.h"
#include "core/heap.h"
#include "core/memory.h"
#include "demo/demo_commands.h"
#include "demo/dos_paths.h"
#include "demo/file_viewer.h"
#include "demo/file_window.h"
#include "demo/line_collection.h"
#include "dialogs/message_box.h"
#include "hosts/common/screen_text.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/memory_stream.h"
#include "views/scroll_bar.h"
#include "views/view_flags.h"

namespace codemo {
namespace {

namespace fs = std::filesystem;
using namespace corvane;
using corvane::testing::MemoryStream;

// The constructor just prepares the folder and the configuration; the machine and the demo begin
// with start(). A test can therefore write files or add command-line arguments first, and one that
// needs no machine can leave it out.
class FileViewerTest : public ::testing::Test {
protected:
    FileViewerTest()
    {
        static int counter = 0;
        root_ = fs::temp_directory_path() / ("codemo-viewer-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Resolves symbolic links in the temporary path. The mount and the host paths given as
        // arguments are both built from this one spelling.
        root_ = fs::canonical(root_);
        config_ = support::test_config();
        config_.mounts = {pc::Mount{'C', root_.string()}};
    }

    ~FileViewerTest() override
    {
        // The demo runs on the machine, so it is stopped first, then the machine goes, and the
        // mounted folder last. Without start() app_ is still null and there is nothing to stop.
        if (app_)
            demo_test::stop_demo(app_);
        machine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void start()
    {
        // The machine takes its mounts and arguments from config_ here, so tests that change the
        // configuration do so before this point.
        machine_ = std::make_unique<pc::Machine>(config_, &host_);
        app_ = demo_test::start_demo(host_);
    }

    void write(const std::string& name, const std::string& bytes)
    {
        // Binary mode and a string of known length let line ends and zero bytes through unchanged.
        // The file is closed at the end of the statement, ready for the demo to read.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

    // A step for an error box to come: once it shows, its text goes to
    // `seen`, and Enter closes it.
    static demo_test::Step read_box(demo_test::StepHost& host, std::shared_ptr<std::string> seen)
    {
        // The step looks at the screen each time it is run. The text goes to a shared string, so
        // it outlives both the box and the step, while the host is held by reference and must
        // outlive the step.
        return [&host, seen](pc::Machine& m) {
            // Before the desktop there is no box, only the banner.
            std::string text = desktop ? box_text(hosts::capture_screen(m)) : "";
            if (text.rfind("Error", 0) != 0) {
                // Not the box yet: the step puts itself back at the front of the queue, so it
                // keeps waiting and steps behind it do not overtake it.
                host.steps.push_front(read_box(host, seen));
                return;
            }
            *seen = text.substr(text.find(' ') + 1);
            support::tap_key(m, demo_test::SCAN_ENTER);
        };
    }

    // Must be called before the action that raises the box, because the box waits for its key
    // inside that action. An empty step queue afterwards proves that the box came; if none did,
    // the string stays empty.
    std::shared_ptr<std::string> expect_box()
    {
        auto seen = std::make_shared<std::string>();
        host_.steps.push_back(read_box(host_, seen));
        return seen;
    }

    // The words of a message box centred on the desktop, its title first,
    // its rows trimmed and joined by one space.
    static std::string box_text(const hosts::ScreenText& screen)
    {
        // The position is worked out from the sizes, not searched for: on a desktop 80 wide, a box
        // of 40 would start 20 columns in.
        const int left = desktop->origin.x + (desktop->size.x - MESSAGE_BOX_WIDTH) / 2;
        const int top = desktop->origin.y + (desktop->size.y - MESSAGE_BOX_HEIGHT) / 2;
        std::string text;
        auto add = [&text](std::string row) {
            // Trims blanks and the byte 0xCD, which the loop below keeps for this purpose, from
            // both ends of a row. A row with nothing else in it adds nothing, not even a space.
            size_t first = row.find_first_not_of(" \xCD");
            if (first == std::string::npos)
                return;
            row = row.substr(first, row.find_last_not_of(" \xCD") - first + 1);
            text += (text.empty() ? "" : " ") + row;
        };
        // Stops before the last row, which is the bottom of the frame.
        for (int y = top; y < top + MESSAGE_BOX_HEIGHT - 1; ++y) {
            std::string row;
            // The title row without the close icon, the others inside the frame.
            for (int x = left + (y == top ? 5 : 1); x < left + MESSAGE_BOX_WIDTH - 1; ++x) {
                const uint8_t c = screen.char_at(x, y);
                // Printable ASCII passes, and other characters become spaces, so frame pieces and
                // symbols do not end up in the text.
                row += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : (c == 0xCD ? '\xCD' : ' ');
            }
            add(row);
        }
        return text;
    }

    // Null when the view is not a group or has no viewer directly inside it. The window need not
    // be on the desktop.
    static FileViewer* viewer_of(View* window)
    {
        auto* group = dynamic_cast<ViewGroup*>(window);
        if (!group)
            return nullptr;
        return dynamic_cast<FileViewer*>(group->first_that([](const View* v) {
            return dynamic_cast<const FileViewer*>(v) != nullptr;
        }));
    }

    // The lines as the viewer holds them; an absent item reads as "".
    static std::vector<std::string> lines_of(const FileViewer& viewer)
    {
        std::vector<std::string> lines;
        for (int16_t i = 0; i < viewer.file_lines->count; ++i)
            lines.emplace_back(text_of(viewer.file_lines->line_at(i)));
        return lines;
    }

    std::vector<FileWindow*> file_windows() const
    {
        std::vector<FileWindow*> windows;
        desktop->for_each([&](View* v) {
            if (auto* w = dynamic_cast<FileWindow*>(v))
                windows.push_back(w);
        });
        return windows;
    }

    fs::path root_;
    pc::MachineConfig config_;
    // Declared before machine_, and so destroyed after it: the machine holds a pointer to this
    // host.
    demo_test::StepHost host_;
    std::unique_ptr<pc::Machine> machine_;
    // Not owned through this pointer; stop_demo() ends the demo it points to.
    DemoApp* app_ = nullptr;
};

// ---- reading -------------------------------------------------------------------

TEST_F(FileViewerTest, EachLineEndsAtCrLfOrCrLfAndKeepsEveryOtherByte)
{
    start();
    // The longest line the viewer keeps. Characters past 255 are dropped up to the next line end,
    // and they do not start a line of their own.
    const std::string a255(255, 'a');
    // A break ends a line and does not begin another, so "ab\r\ncd\r\n" is two lines, not three.
    // In "ab\rc\r\n\r\nd" the CR ends "ab", the first pair ends "c", the second pair ends an empty
    // line, and "d" counts without a break: four lines, the widest 2.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
        int widest;
    } cases[] = {
        {"empty file", "", {}, 0},
        {"one line without a break", "only", {"only"}, 4},
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}, 2},
        {"LF alone", "ab\ncde", {"ab", "cde"}, 3},
        {"CR alone, and an empty line", "ab\rc\r\n\r\nd", {"ab", "c", "", "d"}, 2},
        {"only line ends", "\n\r\n", {"", ""}, 0},
        {"controls and high bytes kept", std::string("x\t\x01\0\x1A\xFFy", 7), {std::string("x\t\x01\0\x1A\xFFy", 7)}, 7},
        {"a long line keeps 255 characters", std::string(300, 'a') + "\nb", {a255, "b"}, 255},
        // The CR ends the first read of the file and its LF starts the next.
        {"CR LF across the read buffer", std::string(4095, 'a') + "\r\nb", {a255, "b"}, 255},
    };
    for (const auto& c : cases) {
        write("T.TXT", c.bytes);
        // The file is read during construction, so the window does not have to be inserted to be
        // examined. Since no desktop owns it, the test destroys it itself.
        auto* window = new FileWindow("C:\\T.TXT");
        FileViewer* viewer = viewer_of(window);
        ASSERT_NE(viewer, nullptr) << c.what;
        EXPECT_TRUE(viewer->valid(CMD_VALID)) << c.what;
        EXPECT_EQ(lines_of(*viewer), c.lines) << c.what;
        // The scroll limit is the length of the widest kept line by the number of lines; for the
        // line of 300 characters that is 255, not 300.
        EXPECT_EQ(viewer->limit, (Point{static_cast<int16_t>(c.widest), static_cast<int16_t>(c.lines.size())}))
            << c.what;
        for (int16_t i = 0; i < viewer->file_lines->count; ++i) {
            if (c.lines[static_cast<size_t>(i)].empty()) {
                EXPECT_EQ(viewer->file_lines->at(i), nullptr) << c.what << ": an empty line takes no string";
            }
        }
        window->destroy();
    }
}

TEST_F(FileViewerTest, TheWindowFillsTheDesktopAndTheBarsFollowTheContent)
{
    start();
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + std::string(static_cast<size_t>(i) * 3, '.') + "\r\n";
    write("T.TXT", text);
    // A new window takes the counter's value as its number and then moves the counter on by one.
    window_counter = 7;
    auto* window = new FileWindow("C:\\T.TXT");
    EXPECT_EQ(window_counter, 8);
    EXPECT_EQ(window->number, 7);
    EXPECT_EQ(window->title(80), "C:\\T.TXT");
    EXPECT_EQ(window->origin, (Point{0, 0}));
    EXPECT_EQ(window->size, desktop->size);
    EXPECT_NE(window->options & OPT_TILEABLE, 0);

    FileViewer* viewer = viewer_of(window);
    ASSERT_NE(viewer, nullptr);
    // The viewer leaves one cell on each side for the window's frame, hence the origin (1, 1) and
    // a size smaller by 2 in both directions.
    EXPECT_EQ(viewer->origin, (Point{1, 1}));
    EXPECT_EQ(viewer->size, (Point{static_cast<int16_t>(desktop->size.x - 2), static_cast<int16_t>(desktop->size.y - 2)}));
    // Both far edges follow the window, so the viewer keeps filling the frame when the window is
    // resized.
    EXPECT_EQ(viewer->grow_mode, GROW_HI_X | GROW_HI_Y);
    ASSERT_NE(viewer->h_bar, nullptr);
    ASSERT_NE(viewer->v_bar, nullptr);
    EXPECT_EQ(viewer->h_bar->owner, window);
    EXPECT_NE(viewer->v_bar->options & OPT_POST_PROCESS, 0) << "the bars take the keys the viewer leaves";
    // "line 40" and 120 dots are the widest; 40 lines.
    EXPECT_EQ(viewer->limit, (Point{127, 40}));
    // The largest offset is the one that shows the last line in the last row: with 21 rows for the
    // 40 lines it would be 19. The horizontal bar follows the same rule with the width.
    EXPECT_EQ(viewer->v_bar->max, 40 - viewer->size.y);
    EXPECT_EQ(viewer->h_bar->max, 127 - viewer->size.x);
    window->destroy();
}

TEST_F(FileViewerTest, BarsThatGoBeforeTheTextShowBlankRowsAndColumnsThere)
{
    // A damaged desktop file can give the bars ranges below 0; the offsets
    // they lead to are before the first line and column.
    write("T.TXT", "one\ntwo\n");
    start();
    auto* window = new FileWindow("C:\\T.TXT");
    // Inserted this time, because the test looks at what is drawn on the screen.
    desktop->insert(window);
    FileViewer* viewer = viewer_of(window);
    ASSERT_NE(viewer, nullptr);
    // Sets a value of -3 in a range that starts at -5, and the next line sets -2 in the other
    // direction. The viewer's delta follows its bars, as the assert confirms.
    viewer->h_bar->set_params(-3, -5, 10, 1, 1);
    viewer->v_bar->set_params(-2, -5, 10, 1, 1);
    ASSERT_EQ(viewer->delta, (Point{-3, -2}));
    viewer->refresh();
    const hosts::ScreenText screen = hosts::capture_screen(*machine_);
    // Reads nine columns from column 1, just inside the frame. With a delta of (-3, -2) the first
    // two rows lie before the text, and in the next ones three blank columns stand before "one"
    // and "two".
    auto row = [&](int y) {
        std::string text;
        for (int x = 1; x < 10; ++x)
            text += static_cast<char>(screen.char_at(x, y));
        return text;
    };
    // The viewer's first row is the screen's third (menu bar, frame).
    EXPECT_EQ(row(2), "         ");
    EXPECT_EQ(row(3), "         ");
    EXPECT_EQ(row(4), "   one   ");
    EXPECT_EQ(row(5), "   two   ");
    window->destroy();
}

// ---- refusals --------------------------------------------------------------------

TEST_F(FileViewerTest, NamesThatCannotBeReadAreRefusedWithTheMessage)
{
    // These two exist on the host, so their refusal has to come from the name and not from a
    // missing file.
    write("NUL", "a file DOS could never reach");
    write("CON.TXT", "nor this one");
    fs::create_directories(root_ / "SUB");
    start();
    // 3 characters for the drive, 73 for the directory and 6 for the file name: 82, more than the
    // 79 a path may have.
    const std::string too_long = "C:\\" + std::string(73, 'D') + "\\A.TXT";
    ASSERT_EQ(too_long.size(), 82u);
    const struct {
        std::string name;
        std::string message_line;
    } cases[] = {
        {"C:\\NOPE.TXT", "Cannot open file C:\\NOPE.TXT."},
        {"C:\\SUB", "Cannot open file C:\\SUB."},
        // Character devices would wait for input, or never end.
        {"C:\\NUL", "Cannot open file C:\\NUL."},
        {"C:\\CON.TXT", "Cannot open file C:\\CON.TXT."},
        {"AUX", "Cannot open file AUX."},
        {too_long, "Cannot open file"},
    };
    for (const auto& c : cases) {
        auto seen = expect_box();
        auto* window = new FileWindow(c.name);
        // The queue empties once the step has seen its box and closed it, so a step left over
        // means that no message came.
        EXPECT_TRUE(host_.steps.empty()) << c.name << ": no message";
        // box_text() joins rows with a space, so a name broken over two rows would not be found in
        // one piece. For the long name the start of the message has to do.
        EXPECT_NE(seen->find(c.message_line), std::string::npos) << *seen;
        FileViewer* viewer = viewer_of(window);
        ASSERT_NE(viewer, nullptr);
        EXPECT_FALSE(viewer->valid(CMD_VALID)) << c.name;
        // The window is invalid because the viewer inside it is, and that is what lets the
        // application drop a window whose file was refused.
        EXPECT_FALSE(window->valid(CMD_VALID)) << c.name;
        EXPECT_EQ(viewer->limit, (Point{0, 0}));
        // The viewer keeps the name as it was given, even one that is too long to open.
        EXPECT_EQ(text_of(viewer->file_name), c.name);
        window->destroy();
    }
}

TEST_F(FileViewerTest, DeviceNamesWithAnyExtensionAndInAnyDirectory)
{
    // The last part of the path decides, without its extension and whatever its case:
    // "c:\dir\nul.txt" comes down to "nul" and is a device, while in "C:\CON\A.TXT" the device
    // name is just a directory. The whole name has to match, so CONFIG and NULL are ordinary
    // files.
    const struct {
        const char* path;
        bool device;
    } cases[] = {
        {"CON", true},          {"c:\\dir\\nul.txt", true}, {"LPT1", true}, {"COM4.DAT", true}, {"CLOCK$", true},
        {"A:PRN", true},        {"CONFIG.SYS", false},      {"NULL", false}, {"COM5", false},   {"C:\\CON\\A.TXT", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_device_name(c.path), c.device) << c.path;
}

// ---- through the demo ----------------------------------------------------------

TEST_F(FileViewerTest, CommandLineFilesOpenInOrderAndARefusedOneIsDropped)
{
    write("A.TXT", "first\n");
    write("B.TXT", "second\n");
    // The arguments are host paths, while titles and messages show them as names on C:.
    config_.arguments = {(root_ / "A.TXT").string(), (root_ / "MISSING.TXT").string(), (root_ / "B.TXT").string()};
    machine_ = std::make_unique<pc::Machine>(config_, &host_);
    auto seen = std::make_shared<std::string>();
    // Does by hand what start() does, because the box comes up while the demo is starting: its
    // step has to be handed over with the start and could not be queued afterwards.
    app_ = demo_test::start_demo(host_, {read_box(host_, seen)});
    EXPECT_EQ(*seen, "Cannot open file C:\\MISSING.TXT. OK");

    std::vector<FileWindow*> windows = file_windows();
    ASSERT_EQ(windows.size(), 2u);
    // Front to back: the last one opened is in front. The refused window
    // had taken number 2.
    EXPECT_EQ(windows[0]->title(80), "C:\\B.TXT");
    EXPECT_EQ(windows[0]->number, 3);
    EXPECT_EQ(windows[1]->title(80), "C:\\A.TXT");
    EXPECT_EQ(windows[1]->number, 1);
    for (FileWindow* w : windows)
        EXPECT_EQ(w->help_ctx, HELP_VIEWER);
    EXPECT_EQ(window_counter, 4);
    // The viewer is the current view of its window, so keys reach it without a click first.
    EXPECT_EQ(viewer_of(windows[0])->owner->current, viewer_of(windows[0]));

    // Closing a window gives its number to nobody.
    Event close;
    close.what = EVT_COMMAND;
    close.message.command = CMD_CLOSE;
    // The command goes through the application to the front window, B.TXT with number 3. Its file
    // is then opened again and gets 4, not the number just freed.
    app_->handle_event(close);
    ASSERT_EQ(file_windows().size(), 1u);
    auto* again = new FileWindow("C:\\B.TXT");
    EXPECT_EQ(again->number, 4);
    again->destroy();
}

// ---- stored form -----------------------------------------------------------------

TEST_F(FileViewerTest, TheStoredFormHoldsOnlyTheNameAndLoadingReadsTheFileAgain)
{
    write("T.TXT", "one\ntwo\n");
    start();
    auto* window = new FileWindow("C:\\T.TXT");
    FileViewer* viewer = viewer_of(window);
    ASSERT_NE(viewer, nullptr);
    MemoryStream stored;
    // Calls store() directly instead of putting the object, so no type id comes first and the
    // stream constructor below can read the bytes as they are.
    viewer->store(stored);
    window->destroy();
    // The scroll view's 22 + 12 bytes, then the name as a stream string.
    ASSERT_EQ(stored.bytes.size(), 34u + 1 + 8);
    // The string is split after \x08 because a hex escape takes in every hex digit that follows,
    // and the C of the path is one.
    EXPECT_EQ(std::string(stored.bytes.begin() + 34, stored.bytes.end()), "\x08" "C:\\T.TXT");

    // The file grows after the viewer was stored, so a third line after loading shows that the
    // text came from the disk and not from the stream.
    write("T.TXT", "one\ntwo\nthree\n");
    {
        MemoryStream s(stored.bytes);
        auto* loaded = new FileViewer(s);
        EXPECT_TRUE(loaded->valid(CMD_VALID));
        EXPECT_EQ(lines_of(*loaded), (std::vector<std::string>{"one", "two", "three"}));
        EXPECT_EQ(loaded->limit, (Point{5, 3}));
        loaded->destroy();
    }
    fs::remove(root_ / "T.TXT");
    {
        MemoryStream s(stored.bytes);
        auto seen = expect_box();
        auto* loaded = new FileViewer(s);
        EXPECT_NE(seen->find("Cannot open file C:\\T.TXT."), std::string::npos) << *seen;
        EXPECT_FALSE(loaded->valid(CMD_VALID));
        loaded->destroy();
    }
    {
        // Cut short inside the name: nothing is opened and nothing is said.
        MemoryStream s(std::vector<uint8_t>(stored.bytes.begin(), stored.bytes.end() - 3));
        auto* loaded = new FileViewer(s);
        EXPECT_TRUE(host_.steps.empty());
        EXPECT_FALSE(loaded->valid(CMD_VALID));
        loaded->destroy();
    }
}

TEST_F(FileViewerTest, AStoredWindowComesBackWithItsViewerAndBarsOnTheFileAsItIsNow)
{
    write("T.TXT", "one\ntwo\n");
    start();
    auto* window = new FileWindow("C:\\T.TXT");
    MemoryStream s;
    // put() writes the object with its type id, which get_as() needs to find the class to build;
    // store() alone would not be enough here.
    s.put(window);
    window->destroy();
    ASSERT_EQ(s.status, STREAM_OK);

    write("T.TXT", "one\ntwo\nthree and more\n");
    // After writing, the stream stands at its end, so it goes back to the start before it is read.
    s.seek(0);
    auto* loaded = s.get_as<FileWindow>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->title(80), "C:\\T.TXT");
    EXPECT_NE(loaded->options & OPT_TILEABLE, 0);
    FileViewer* viewer = viewer_of(loaded);
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->h_bar, nullptr);
    ASSERT_NE(viewer->v_bar, nullptr);
    // The viewer's links to its bars have to lead to the loaded window's own bars, not to those of
    // the window destroyed above.
    EXPECT_EQ(viewer->h_bar->owner, loaded);
    EXPECT_EQ(lines_of(*viewer), (std::vector<std::string>{"one", "two", "three and more"}));
    EXPECT_EQ(viewer->limit, (Point{14, 3}));
    loaded->destroy();
}

TEST_F(FileViewerTest, AStoredWindowsBarsTakeTheFileAsItIsNowWhenItShrank)
{
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + std::string(100, '.') + "\n";
    write("T.TXT", text);
    start();
    auto* window = new FileWindow("C:\\T.TXT");
    FileViewer* viewer = viewer_of(window);
    ASSERT_NE(viewer, nullptr);
    // Stores the bars away from 0, with a range meant for 60 long lines, so there is something
    // stale to correct when the file has shrunk to three short ones.
    viewer->scroll_to(20, 30);
    ASSERT_EQ(viewer->delta, (Point{20, 30}));
    MemoryStream s;
    s.put(window);
    window->destroy();

    write("T.TXT", "one\ntwo\nthree\n");
    s.seek(0);
    auto* loaded = s.get_as<FileWindow>();
    ASSERT_NE(loaded, nullptr);
    FileViewer* again = viewer_of(loaded);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->limit, (Point{5, 3}));
    // Nothing to scroll to: the bars say so, and a step of theirs stays put.
    EXPECT_EQ(again->v_bar->max, 0);
    EXPECT_EQ(again->h_bar->max, 0);
    EXPECT_EQ(again->v_bar->value, 0);
    EXPECT_EQ(again->h_bar->value, 0);
    // With a range of 0 to 0 the bar cannot take the step. Had it kept its old range, the viewer
    // would scroll past the end of the text.
    again->v_bar->set_value(again->v_bar->value + 1);
    EXPECT_EQ(again->delta, (Point{0, 0}));
    loaded->destroy();
}

TEST_F(FileViewerTest, AStoredNameLongerThanAPathIsRefusedNotCut)
{
    // A path of exactly 79 characters to a file that exists; the stored
    // name goes one character further, so cutting it would open that file.
    std::string dirs;
    // Seven directories of 8 letters with their separators make 63 characters and the last one
    // adds 7, so dirs is 70 long. With "C:\" and "\A.TXT" that gives 3 + 70 + 6 = 79.
    for (char c = 'A'; c < 'H'; ++c)
        dirs += std::string(8, c) + "\\";
    dirs += std::string(7, 'H');
    const std::string path = "C:\\" + dirs + "\\A.TXT";
    ASSERT_EQ(path.size(), 79u);
    std::string host_dirs = dirs;
    // The host separates directories with slashes; the DOS path keeps its backslashes.
    std::replace(host_dirs.begin(), host_dirs.end(), '\\', '/');
    fs::create_directories(root_ / host_dirs);
    write(host_dirs + "/A.TXT", "the wrong file\n");
    start();
    auto* window = new FileWindow(path);
    FileViewer* viewer = viewer_of(window);
    ASSERT_NE(viewer, nullptr);
    // Shows first that the name of 79 characters does open, so the refusal further down comes from
    // the one character more.
    ASSERT_EQ(lines_of(*viewer), std::vector<std::string>{"the wrong file"});
    MemoryStream stored;
    viewer->store(stored);
    window->destroy();
    const std::string long_name = path + "X";
    // Keeps the 34 bytes of the scroll view and replaces what follows: a length byte of 80, then
    // the longer name.
    stored.bytes.resize(34);
    stored.bytes.push_back(static_cast<uint8_t>(long_name.size()));
    stored.bytes.insert(stored.bytes.end(), long_name.begin(), long_name.end());

    MemoryStream s(stored.bytes);
    auto seen = expect_box();
    auto* loaded = new FileViewer(s);
    EXPECT_EQ(seen->find("Cannot open file C:\\AAAAAAAA"), 0u) << *seen;
    // The end of the name is looked for separately from its start, since the box may break it over
    // several rows. The final X shows that the name was reported in full.
    EXPECT_NE(seen->find("A.TXTX."), std::string::npos) << *seen;
    EXPECT_FALSE(loaded->valid(CMD_VALID));
    EXPECT_EQ(loaded->file_lines->count, 0);
    loaded->destroy();
}

// ---- files too large ----------------------------------------------------------

TEST_F(FileViewerTest, RunningShortOfMemoryShowsTheLinesReadAndSaysTheFileWasCut)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + " of a file too long for the memory left\r\n";
    write("BIG.TXT", text);
    start();
    // Leave room for some 300 lines above the reserve.
    const uint16_t free_paragraphs = static_cast<uint16_t>(heap_end().seg - heap_top().seg);
    const uint16_t saved_reserve = low_memory_size;
    // Raises the reserve instead of shrinking the heap: memory now counts as low once about 1000
    // more paragraphs are in use. That is 16,000 bytes, and at some 50 bytes a line it makes the
    // 300 lines.
    low_memory_size = static_cast<uint16_t>(free_paragraphs - 1000);

    auto seen = expect_box();
    auto* window = new FileWindow("C:\\BIG.TXT");
    FileViewer* viewer = viewer_of(window);
    ASSERT_NE(viewer, nullptr);
    const int16_t read = viewer->file_lines->count;
    // The bounds are wide because the exact number depends on how the heap stores the lines; the
    // checks below use the count that was really read.
    EXPECT_GT(read, 100);
    EXPECT_LT(read, 2000);
    EXPECT_NE(seen->find("Not enough memory to show more than " + std::to_string(read) + " lines"), std::string::npos)
        << *seen;
    // What was read stays, and the window passes the view validation.
    EXPECT_TRUE(viewer->valid(CMD_VALID));
    // The reader has to stop early enough to leave the reserve whole: memory is not low
    // afterwards, and valid_view() hands back the same window.
    EXPECT_FALSE(memory_is_low());
    // Lines are numbered from 0 in the text, so the last of them carries read - 1, and it has to
    // be complete and not cut in the middle.
    EXPECT_EQ(text_of(viewer->file_lines->line_at(static_cast<int16_t>(read - 1))),
              "line " + std::to_string(read - 1) + " of a file too long for the memory left");
    EXPECT_EQ(viewer->limit.y, read);
    EXPECT_EQ(application->valid_view(window), window);
    window->destroy();
    // The reserve is a global that outlives this test, so it gets its old value back.
    low_memory_size = saved_reserve;
}

TEST_F(FileViewerTest, AFileOfMoreLinesThanACollectionHoldsStopsAtItsLimit)
{
    // The breaks before "last" make 16,379 empty lines, so "last" is number 16,380 and takes the
    // final place. "beyond" is the first line that does not fit, and FULL.TXT is the same file
    // without it.
    write("MANY.TXT", std::string(MAX_COLLECTION_SIZE - 1, '\n') + "last\nbeyond\n");
    write("FULL.TXT", std::string(MAX_COLLECTION_SIZE - 1, '\n') + "last\n");
    start();
    {
        auto seen = expect_box();
        auto* window = new FileWindow("C:\\MANY.TXT");
        FileViewer* viewer = viewer_of(window);
        ASSERT_NE(viewer, nullptr);
        EXPECT_NE(seen->find("Only the first 16380 lines"), std::string::npos) << *seen;
        EXPECT_TRUE(viewer->valid(CMD_VALID));
        EXPECT_EQ(viewer->file_lines->count, MAX_COLLECTION_SIZE);
        EXPECT_EQ(text_of(viewer->file_lines->line_at(MAX_COLLECTION_SIZE - 1)), "last");
        // The width is 4, from "last": the 6 characters of "beyond" do not count, as that line was
        // not kept.
        EXPECT_EQ(viewer->limit, (Point{4, MAX_COLLECTION_SIZE}));
        window->destroy();
    }
    {
        // Exactly as many lines as fit: the whole file, no message.
        auto* window = new FileWindow("C:\\FULL.TXT");
        EXPECT_TRUE(host_.steps.empty());
        FileViewer* viewer = viewer_of(window);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->file_lines->count, MAX_COLLECTION_SIZE);
        window->destroy();
    }
}

} // namespace
} // namespace codemo
