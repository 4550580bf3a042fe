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

void PrintTo(const OpenRequest& r, std::ostream* os)
{
    *os << (r.kind == OpenRequest::Kind::FILE_DIALOG ? "dialog " : "viewer ") << r.path;
}

namespace {

// A PC whose C: is a fresh folder, with the program file somewhere in it.
class DemoShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        root_ = fs::temp_directory_path() / ("codemo-shell-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(root_);
        fs::create_directories(root_ / "BIN");
        root_ = fs::canonical(root_);
        touch("BIN/CODEMO.EXE");
        config_.clock = pc::ClockKind::VIRTUAL;
        config_.mounts = {pc::Mount{'C', root_.string()}};
        config_.program_path = (root_ / "BIN" / "CODEMO.EXE").string();
    }

    void TearDown() override
    {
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
    uint32_t tail = pc::linear(0x0700, 0x80);
    std::string before;
    for (uint32_t i = 0; i < 16; ++i)
        before += static_cast<char>(pc::peek8(tail + i));

    EXPECT_TRUE(file_exists("C:\\DOCS\\A.TXT"));
    EXPECT_FALSE(file_exists("C:\\DOCS"));
    EXPECT_FALSE(file_exists("C:\\DOCS\\NONE.TXT"));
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
    save_startup_vectors();
    pc::FarPtr hook{0x1234, 0xF000};
    pc::set_vector(0x21, hook);
    pc::set_vector(0x10, hook);

    swap_vectors();
    EXPECT_EQ(pc::get_vector(0x21), dos_at_start);
    // Not one of the runtime's: the video hook stays for the child.
    EXPECT_EQ(pc::get_vector(0x10), hook);
    swap_vectors();
    EXPECT_EQ(pc::get_vector(0x21), hook);
    (void)video_at_start;
}

// ---- menus, status line, palettes ------------------------------------------------

TEST_F(DemoShellTest, TheBuiltMenuTreeHoldsEveryLineOfTheTable)
{
    boot();
    corvane::Menu* bar = build_demo_menu();
    ASSERT_NE(bar, nullptr);
    const corvane::MenuItem* column = bar->items;
    for (const MenuColumn& expected : demo_menu_table()) {
        ASSERT_NE(column, nullptr);
        EXPECT_TRUE(column->is_submenu());
        EXPECT_EQ(corvane::text_of(column->name), expected.title);
        EXPECT_EQ(column->help_ctx, expected.help_ctx);
        const corvane::MenuItem* item = column->submenu->items;
        EXPECT_EQ(column->submenu->default_item, item);
        for (const MenuLine& line : expected.lines) {
            ASSERT_NE(item, nullptr) << expected.title;
            EXPECT_EQ(corvane::text_of(item->name), line.name);
            EXPECT_EQ(corvane::text_of(item->param), line.key_text);
            if (!item->is_separator()) {
                EXPECT_EQ(item->key_code, line.key_code) << line.name;
                EXPECT_EQ(item->command, line.command) << line.name;
                EXPECT_EQ(item->help_ctx, line.help_ctx) << line.name;
            }
            item = item->next;
        }
        EXPECT_EQ(item, nullptr) << expected.title;
        column = column->next;
    }
    EXPECT_EQ(column, nullptr);
    EXPECT_EQ(corvane::text_of(bar->items->name), "~\xF0~");
    EXPECT_EQ(corvane::hot_letter(bar->items->name), '\xF0');
    corvane::dispose_menu(bar);
}

TEST_F(DemoShellTest, TileAndCascadeStartDisabledWhenTheirCommandsAre)
{
    boot();
    corvane::View::set_commands(corvane::CommandSet::all());
    corvane::View::disable_commands({CMD_TILE, CMD_CASCADE});
    corvane::Menu* bar = build_demo_menu();
    ASSERT_NE(bar, nullptr);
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
    EXPECT_EQ(defs->min, 0);
    EXPECT_EQ(defs->max, 0xFFFF);
    EXPECT_EQ(defs->next, nullptr);
    const corvane::StatusItem* item = defs->items;
    for (const StatusEntry& entry : demo_status_table()) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(corvane::text_of(item->text), entry.text);
        EXPECT_EQ(item->key_code, entry.key_code);
        EXPECT_EQ(item->command, entry.command);
        item = item->next;
    }
    EXPECT_EQ(item, nullptr);
    corvane::dispose_status_defs(defs);
}

TEST(DemoPalettes, TheChoiceOfTheScreenSetupPicksThePalette)
{
    reset_demo_palettes();
    for (uint16_t choice = 0; choice < 3; ++choice) {
        corvane::Palette p = demo_palette(choice);
        EXPECT_EQ(p.data(), demo_palettes[choice].data());
        EXPECT_EQ(p.length(), DEMO_PALETTE_SIZE);
    }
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
