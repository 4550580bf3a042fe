// The demo shell's own services on a fresh PC: paths and the environment
// through DOS, where the help file is found, what the command-line
// arguments ask for, the swapped vectors, and the menu and status tables as
// the builders turn them into records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/status_def.h"
#include "core/heap.h"
#include "core/keys.h"
#include "demo/command_line.h"
#include "demo/demo_commands.h"
#include "demo/demo_menus.h"
#include "demo/demo_palettes.h"
#include "demo/dos_paths.h"
#include "demo/help_file_name.h"
#include "demo/saved_vectors.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "views/globals.h"
#include "views/view.h"

namespace codemo {
namespace {

namespace fs = std::filesystem;

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, which looks in OpenRequest's own
// namespace and not in the unnamed one inside it. That is why the unnamed namespace is closed
// before it and opened again after it.
void PrintTo(const OpenRequest& r, std::ostream* os)
{
    *os << (r.kind == OpenRequest::Kind::FILE_DIALOG ? "dialog " : "viewer ") << r.path;
}

namespace {

// A PC whose C: is a fresh folder, with the program file somewhere in it.
class DemoShellTest : public ::testing::Test {
protected:
    // Only the folder and the configuration are made here. The machine waits for boot(), so a test
    // can first add files, arguments, mounts or another DOS version.
    void SetUp() override
    {
        static int counter = 0;
        // The process id separates test programs running at once and the counter separates tests
        // within one; remove_all clears a folder left by an earlier process with the same id.
        root_ = fs::temp_directory_path() / ("codemo-shell-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(root_);
        fs::create_directories(root_ / "BIN");
        // canonical needs an existing path, so it comes after the folders are made. The mount, the
        // program path and host paths given as arguments are then all built from one resolved
        // spelling.
        root_ = fs::canonical(root_);
        touch("BIN/CODEMO.EXE");
        config_.clock = pc::ClockKind::VIRTUAL;
        config_.mounts = {pc::Mount{'C', root_.string()}};
        config_.program_path = (root_ / "BIN" / "CODEMO.EXE").string();
    }

    void TearDown() override
    {
        // The machine goes before the folder that its C: is mounted on. The error_code overload
        // keeps a failed clean-up from throwing out of TearDown.
        machine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void boot()
    {
        machine_ = std::make_unique<pc::Machine>(config_, &host_);
        corvane::init_heap();
        corvane::reset_view_globals();
    }

    void touch(const std::string& relative)
    {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }

    static void change_dir(const char* path)
    {
        pc::Regs r;
        r.ax = 0x3B00;
        r.host_buffer = const_cast<char*>(path);
        pc::int86(0x21, r);
        ASSERT_FALSE(r.carry()) << path;
    }

    fs::path root_;
    pc::MachineConfig config_;
    pc::NullHost host_;
    std::unique_ptr<pc::Machine> machine_;
};

// ---- paths ---------------------------------------------------------------------

TEST(DemoPaths, SplitPathKeepsTheSeparatorsWithTheirParts)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"C:\\BIN\\CODEMO.EXE", "C:\\BIN\\", "CODEMO", ".EXE"},
        {"C:CODEMO.EXE", "C:", "CODEMO", ".EXE"},
        {"README", "", "README", ""},
        {"C:\\", "C:\\", "", ""},
        {"\\A.B\\LONGNAME12.TEXT", "\\A.B\\", "LONGNAME", ".TEX"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        PathParts parts = split_path(c.path);
        EXPECT_EQ(parts.dir, c.dir) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.ext, c.ext) << c.path;
    }
}

std::string fake_current_dir(char drive)
{
    return drive == 'C' ? "WORK\\SUB" : "";
}

TEST(DemoPaths, ExpandingMakesAFullUpperCasePath)
{
    struct Case {
        const char* path;
        const char* full;
    };
    // With C:\WORK\SUB current, one .. reaches C:\WORK; three of them exceed the two levels and
    // stop at the root, giving C:\X. A path on another drive is resolved on that drive: d:file
    // becomes D:\FILE. A trailing backslash is kept.
    const Case cases[] = {
        {"readme.txt", "C:\\WORK\\SUB\\README.TXT"},
        {"..\\notes.txt", "C:\\WORK\\NOTES.TXT"},
        {"..\\..\\..\\x", "C:\\X"},
        {".\\a\\.\\b", "C:\\WORK\\SUB\\A\\B"},
        {"\\top.txt", "C:\\TOP.TXT"},
        {"d:file", "D:\\FILE"},
        {"D:\\DIR\\", "D:\\DIR\\"},
        {"", "C:\\WORK\\SUB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand_path_with(c.path, 'C', fake_current_dir), c.full) << c.path;
}

TEST_F(DemoShellTest, PathsAndTheEnvironmentThroughDos)
{
    touch("DOCS/A.TXT");
    boot();
    change_dir("C:\\DOCS");
    EXPECT_EQ(expand_path("a.txt"), "C:\\DOCS\\A.TXT");
    EXPECT_EQ(get_env("path"), "C:\\BIN");
    EXPECT_FALSE(get_env("COMSPEC").empty());
    EXPECT_EQ(get_env("NOSUCH"), "");
    EXPECT_EQ(dos_version_major(), 5);
}

TEST_F(DemoShellTest, FileSearchFindsFilesButNotDirectoriesAndLeavesTheCommandTail)
{
    config_.arguments = {"one", "two"};
    touch("DOCS/A.TXT");
    touch("OTHER/B.TXT");
    boot();
    // Offset 80h of the program's prefix segment holds the command tail, and it is also where DOS
    // puts directory search results by default. A search that does not set its own transfer area
    // would overwrite the arguments, so the bytes are compared before and after.
    uint32_t tail = pc::linear(0x0700, 0x80);
    std::string before;
    for (uint32_t i = 0; i < 16; ++i)
        before += static_cast<char>(pc::peek8(tail + i));

    EXPECT_TRUE(file_exists("C:\\DOCS\\A.TXT"));
    EXPECT_FALSE(file_exists("C:\\DOCS"));
    EXPECT_FALSE(file_exists("C:\\DOCS\\NONE.TXT"));
    // The empty entry between the two semicolons is passed over and the search goes on to the next
    // directory.
    EXPECT_EQ(file_search("B.TXT", "C:\\DOCS;;C:\\OTHER"), "C:\\OTHER\\B.TXT");
    EXPECT_EQ(file_search("A.TXT", "C:\\DOCS;C:\\OTHER"), "C:\\DOCS\\A.TXT");
    EXPECT_EQ(file_search("C.TXT", "C:\\DOCS;C:\\OTHER"), "");

    std::string after;
    for (uint32_t i = 0; i < 16; ++i)
        after += static_cast<char>(pc::peek8(tail + i));
    EXPECT_EQ(after, before);
}

// ---- the help file -------------------------------------------------------------

TEST_F(DemoShellTest, HelpFileInTheCurrentDirectoryComesFirst)
{
    touch("BIN/DEMOHELP.HLP");
    touch("DEMOHELP.HLP");
    boot();
    EXPECT_EQ(help_file_name(), "DEMOHELP.HLP");
}

TEST_F(DemoShellTest, HelpFileBesideTheProgram)
{
    touch("BIN/DEMOHELP.HLP");
    boot();
    EXPECT_EQ(program_path(), "C:\\BIN\\CODEMO.EXE");
    EXPECT_EQ(help_file_name(), "C:\\BIN\\DEMOHELP.HLP");
}

TEST_F(DemoShellTest, HelpFileBesideAProgramInTheRootOfADrive)
{
    fs::create_directories(root_ / "ROOT");
    // D: is a folder inside the one mounted as C:, so touch can fill it. The program then lies in
    // the root of D:, where its directory already ends in a backslash, and joining must not add a
    // second one.
    config_.mounts.push_back(pc::Mount{'D', (root_ / "ROOT").string()});
    config_.program_path = (root_ / "ROOT" / "CODEMO.EXE").string();
    touch("ROOT/CODEMO.EXE");
    touch("ROOT/DEMOHELP.HLP");
    boot();
    EXPECT_EQ(help_file_name(), "D:\\DEMOHELP.HLP");
}

TEST_F(DemoShellTest, NoHelpFileAnywhereGivesAnEmptyName)
{
    boot();
    EXPECT_EQ(help_file_name(), "");
}

TEST_F(DemoShellTest, OldDosFindsTheProgramAlongThePath)
{
    // DOS before version 3 does not give a program its own path, so it has to be looked for in the
    // directories of PATH. Here that is C:\BIN, and the help file is then found beside it as
    // before.
    config_.dos_version_major = 2;
    touch("BIN/DEMOHELP.HLP");
    boot();
    EXPECT_EQ(program_path(), "C:\\BIN\\CODEMO.EXE");
    EXPECT_EQ(help_file_name(), "C:\\BIN\\DEMOHELP.HLP");
}

// ---- command-line arguments ------------------------------------------------------

std::string fake_expand(std::string_view path)
{
    return "C:\\HERE\\" + std::string(path);
}

TEST(DemoCommandLine, EachArgumentOpensADialogOrAViewer)
{
    using Kind = OpenRequest::Kind;
    struct Case {
        std::string argument;
        OpenRequest request;
    };
    const std::string long_name(100, 'N');
    // A trailing backslash gets *.* added and a wildcard is kept as it is, both for the dialog; a
    // plain name goes expanded to the viewer. The cut comes first: 78 letters plus \X are 80
    // characters, so the X is lost, the rest ends in a backslash and becomes a dialog. The
    // 100-letter name keeps 79 letters and grows to 87 with the 8 characters of C:\HERE\.
    const Case cases[] = {
        {"C:\\DOCS\\", {Kind::FILE_DIALOG, "C:\\DOCS\\*.*"}},
        {"*.TXT", {Kind::FILE_DIALOG, "*.TXT"}},
        {"REPORT?.DOC", {Kind::FILE_DIALOG, "REPORT?.DOC"}},
        {"README.TXT", {Kind::FILE_VIEWER, "C:\\HERE\\README.TXT"}},
        // Cut to 79 characters before anything else, but not once expanded.
        {long_name, {Kind::FILE_VIEWER, "C:\\HERE\\" + long_name.substr(0, 79)}},
        {std::string(78, 'D') + "\\X", {Kind::FILE_DIALOG, std::string(78, 'D') + "\\*.*"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(open_request_for(c.argument, fake_expand), c.request) << c.argument;
}

TEST_F(DemoShellTest, CommandLineRequestsComeInOrder)
{
    touch("README.TXT");
    config_.arguments = {(root_ / "README.TXT").string(), "*.TXT"};
    boot();
    std::vector<OpenRequest> requests = command_line_requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (OpenRequest{OpenRequest::Kind::FILE_VIEWER, "C:\\README.TXT"}));
    // The host's working folder is a drive of its own for the program.
    EXPECT_EQ(requests[1].kind, OpenRequest::Kind::FILE_DIALOG);
    EXPECT_TRUE(requests[1].path.ends_with(":\\*.TXT")) << requests[1].path;
}

// ---- vectors ---------------------------------------------------------------------

TEST_F(DemoShellTest, SwappingPutsTheStartupVectorsInAndBackOut)
{
    boot();
    pc::FarPtr dos_at_start = pc::get_vector(0x21);
    pc::FarPtr video_at_start = pc::get_vector(0x10);
    // The snapshot must be taken before the hooks go in, or the swap would have nothing different
    // to bring back.
    save_startup_vectors();
    pc::FarPtr hook{0x1234, 0xF000};
    pc::set_vector(0x21, hook);
    pc::set_vector(0x10, hook);

    swap_vectors();
    EXPECT_EQ(pc::get_vector(0x21), dos_at_start);
    // Not one of the runtime's: the video hook stays for the child.
    EXPECT_EQ(pc::get_vector(0x10), hook);
    // Swapping exchanges the saved and the current vectors, so a second call undoes the first and
    // the hook is back.
    swap_vectors();
    EXPECT_EQ(pc::get_vector(0x21), hook);
    (void)video_at_start;
}

// ---- menus, status line, palettes ------------------------------------------------

// The demo's menu bar and status line as the program must offer them, written
// out with the numbers themselves so a wrong key code, command or help
// context in the program's tables shows here.
struct ExpectedLine {
    const char* name;   // null: a separator line
    const char* key_text;
    uint16_t key_code;
    uint16_t command;
    uint16_t help_ctx;
};

struct ExpectedColumn {
    const char* title;
    uint16_t help_ctx;
    std::vector<ExpectedLine> lines;
};

const ExpectedLine SEPARATOR_LINE = {nullptr, "", 0, 0, 0};

const std::vector<ExpectedColumn> EXPECTED_MENU = {
    {"~\xF0~", 7, {
        {"~A~bout", "", 0, 1002, 8},
        SEPARATOR_LINE,
        {"~P~uzzle", "", 0, 1003, 9},
        {"Ca~l~endar", "", 0, 1004, 10},
        {"Ascii ~t~able", "", 0, 1005, 11},
        {"~S~tyx", "", 0, 1012, 0},
        {"~C~alculator", "", 0, 1006, 4},
    }},
    {"~F~ile", 13, {
        {"~O~pen...", "F3", 0x3D00, 1000, 14},
        {"~C~hange dir...", "", 0, 1001, 15},
        SEPARATOR_LINE,
        {"~D~OS shell", "", 0, 1009, 16},
        {"E~x~it", "Alt-X", 0x2D00, 1, 17},
    }},
    {"~W~indows", 18, {
        {"~R~esize/move", "Ctrl-F5", 0x6200, 6, 19},
        {"~Z~oom", "F5", 0x3F00, 5, 20},
        {"~N~ext", "F6", 0x4000, 7, 23},
        {"~C~lose", "Alt-F3", 0x6A00, 4, 25},
        {"~T~ile", "", 0, 25, 21},
        {"C~a~scade", "", 0, 26, 22},
    }},
    {"~O~ptions", 26, {
        {"~M~ouse...", "", 0, 1007, 27},
        {"~C~olors...", "", 0, 1008, 28},
        SEPARATOR_LINE,
        {"~S~ave desktop", "", 0, 1010, 29},
        {"~R~etrieve desktop", "", 0, 1011, 30},
    }},
};

struct ExpectedKey {
    const char* text;
    uint16_t key_code;
    uint16_t command;
};

const std::vector<ExpectedKey> EXPECTED_STATUS = {
    {"~F1~ Help", 0x3B00, 9},
    {"~F3~ Open", 0x3D00, 1000},
    {"~Alt-F3~ Close", 0x6A00, 4},
    {"~F5~ Zoom", 0x3F00, 5},
    {"", 0x4400, 3},
    {"", 0x6200, 6},
};

TEST_F(DemoShellTest, TheBuiltMenuTreeHoldsEveryLineOfTheDemosMenus)
{
    boot();
    corvane::Menu* bar = build_demo_menu();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->default_item, bar->items);
    const corvane::MenuItem* column = bar->items;
    for (const ExpectedColumn& expected : EXPECTED_MENU) {
        // The ASSERTs stop the walk when the built tree is shorter than the table; the null checks
        // after each loop catch one that is longer.
        ASSERT_NE(column, nullptr);
        ASSERT_TRUE(column->is_submenu()) << expected.title;
        EXPECT_EQ(corvane::text_of(column->name), expected.title);
        EXPECT_EQ(column->help_ctx, expected.help_ctx) << expected.title;
        const corvane::MenuItem* item = column->submenu->items;
        EXPECT_EQ(column->submenu->default_item, item);
        for (const ExpectedLine& line : expected.lines) {
            ASSERT_NE(item, nullptr) << expected.title;
            const std::string name = line.name ? line.name : "(separator)";
            EXPECT_EQ(item->is_separator(), line.name == nullptr) << name;
            EXPECT_EQ(corvane::text_of(item->name), line.name ? line.name : "") << name;
            EXPECT_EQ(corvane::text_of(item->param), line.key_text) << name;
            EXPECT_EQ(item->key_code, line.key_code) << name;
            EXPECT_EQ(item->command, line.command) << name;
            EXPECT_EQ(item->help_ctx, line.help_ctx) << name;
            item = item->next;
        }
        EXPECT_EQ(item, nullptr) << expected.title;
        column = column->next;
    }
    EXPECT_EQ(column, nullptr);
    EXPECT_EQ(corvane::hot_letter(bar->items->name), '\xF0');
    corvane::dispose_menu(bar);
}

TEST_F(DemoShellTest, TileAndCascadeStartDisabledWhenTheirCommandsAre)
{
    boot();
    // The enabled commands are state shared by all views, so the set is filled first and then
    // loses just these two. This has to precede the build, which takes each item's disabled flag
    // from it.
    corvane::View::set_commands(corvane::CommandSet::all());
    corvane::View::disable_commands({CMD_TILE, CMD_CASCADE});
    corvane::Menu* bar = build_demo_menu();
    ASSERT_NE(bar, nullptr);
    // Two steps from the first column lead to the third, Windows. Comparing for equality checks
    // both directions: these two items are disabled and the others are not.
    const corvane::MenuItem* windows = bar->items->next->next;
    for (const corvane::MenuItem* item = windows->submenu->items; item; item = item->next)
        EXPECT_EQ(item->disabled, item->command == CMD_TILE || item->command == CMD_CASCADE)
            << corvane::text_of(item->name);
    corvane::dispose_menu(bar);
}

TEST_F(DemoShellTest, OneStatusDefinitionCoversEveryHelpContext)
{
    boot();
    corvane::StatusDef* defs = build_demo_status_defs();
    ASSERT_NE(defs, nullptr);
    // The range is inclusive at both ends and spans all values of a 16-bit help context, so no
    // second definition is needed.
    EXPECT_EQ(defs->min, 0);
    EXPECT_EQ(defs->max, 0xFFFF);
    EXPECT_EQ(defs->next, nullptr);
    const corvane::StatusItem* item = defs->items;
    for (const ExpectedKey& expected : EXPECTED_STATUS) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(corvane::text_of(item->text), expected.text);
        EXPECT_EQ(item->key_code, expected.key_code) << expected.text;
        EXPECT_EQ(item->command, expected.command) << expected.text;
        item = item->next;
    }
    EXPECT_EQ(item, nullptr);
    corvane::dispose_status_defs(defs);
}

// The heap runs out at the n-th request of a build, for every n: whatever
// part of the tree was made, each record is freed once, so disposing the
// result gives the heap back exactly as it was.
int g_requests_left = 0;

TEST_F(DemoShellTest, MenuAndStatusBuildsSurviveTheHeapRunningOutAtAnyRequest)
{
    boot();
    const size_t free_before = corvane::heap_free_bytes();
    const pc::FarPtr top_before = corvane::heap_top();
    const pc::FarPtr end = corvane::heap_end();
    // The hook is a plain function without captures, which is why the countdown is a global. A
    // zero size counts one request; on the chosen one the end of the heap drops to its top, so no
    // room is left above it. A nonzero size reports a request that could not be met.
    corvane::set_heap_hook([](uint16_t size) {
        if (size != 0)
            return 1;  // the request gives null
        if (--g_requests_left == 0)
            corvane::set_heap_end(corvane::heap_top());
        return 0;
    });
    int runs = 0;
    // Each run allows one more request than the last. If the builds made 3 requests, runs with 1,
    // 2 and 3 would move the heap's end and the fourth would not, which ends the loop with runs at
    // 4.
    for (bool ran_out = true; ran_out; ++runs) {
        ASSERT_LT(runs, 1000) << "the builds never finished";
        g_requests_left = runs + 1;
        corvane::Menu* bar = build_demo_menu();
        corvane::StatusDef* defs = build_demo_status_defs();
        ran_out = !(corvane::heap_end() == end);
        if (!ran_out) {
            ASSERT_NE(bar, nullptr);
            ASSERT_NE(defs, nullptr);
        }
        // Both results may be null or incomplete here, and disposing has to cope with either. The
        // end of the heap is put back afterwards because the free byte count depends on it.
        corvane::dispose_menu(bar);
        corvane::dispose_status_defs(defs);
        corvane::set_heap_end(end);
        ASSERT_EQ(corvane::heap_free_bytes(), free_before) << "out of memory at request " << runs + 1;
        ASSERT_EQ(corvane::heap_top(), top_before) << "out of memory at request " << runs + 1;
    }
    // A hook that was never called would end the loop after one run with nothing tested; the lower
    // bound rules that out.
    EXPECT_GT(runs, 60) << "every record of both builds had its turn";
}

TEST(DemoPalettes, TheChoiceOfTheScreenSetupPicksThePalette)
{
    reset_demo_palettes();
    for (uint16_t choice = 0; choice < 3; ++choice) {
        corvane::Palette p = demo_palette(choice);
        EXPECT_EQ(p.data(), demo_palettes[choice].data());
        EXPECT_EQ(p.length(), DEMO_PALETTE_SIZE);
    }
    // A choice outside 0 to 2 falls back to the first table.
    EXPECT_EQ(demo_palette(7).data(), demo_palettes[0].data());
    // Backdrop, the first menu colour and the help window's last entry.
    EXPECT_EQ(demo_palette(0).at(1), 0x71);
    EXPECT_EQ(demo_palette(0).at(2), 0x70);
    EXPECT_EQ(demo_palette(0).at(71), 0x1E);
    EXPECT_EQ(demo_palette(1).at(1), 0x70);
    EXPECT_EQ(demo_palette(2).at(2), 0x07);
}

} // namespace
} // namespace codemo
