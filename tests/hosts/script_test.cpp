/*
 * Drives the script runner against the fixture's machine and checks what a program on it would
 * see. A test loads script text, then run() alternates one step of the runner with delivery of
 * interrupts and an optional callback that samples keys, shift flags, ticks or the mouse. Errors
 * in the text are returned by loading; failures found while running go to stderr with file and
 * line, or are held on request, and show in the exit code. The output tests write real files in
 * the temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/common/script.h"
#include "platform/bios_data.h"
#include "platform/keyboard_layout.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using hosts::ScriptProgress;
using hosts::ScriptRunner;

class ScriptTest : public support::MachineFixture {
protected:
    // Loads the text under the name test.script, which is why the expected messages start with it.
    // A failed assertion here leaves only this helper, not the calling test.
    void load(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(runner.load_text(text, "test.script", error)) << error;
    }

    // Steps the script until it stops, letting the "program" run between
    // steps: interrupts are delivered and `program` looks at the machine.
    int run(const std::function<void()>& program = {})
    {
        int steps = 0;
        for (;;) {
            ScriptProgress p = runner.step(machine());
            if (p == ScriptProgress::FINISHED || p == ScriptProgress::QUIT)
                return steps;
            ++steps;
            deliver();
            if (program)
                program();
            // A script that never finishes must fail the test instead of hanging it. The ASSERT
            // macros need a void function, so the failure is added by hand.
            if (steps > 10000) {
                ADD_FAILURE() << "the script never ends";
                return steps;
            }
        }
    }

    void put_text(int row, const std::string& text, uint8_t attr = 0x07)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            // Text memory holds two bytes per cell, character then attribute, so a row of 80 takes
            // 160 bytes: row 24 starts at 0xB8000 + 3840 = 0xB8F00.
            pc::poke8(0xB8000 + uint32_t(row * 160 + int(i) * 2), static_cast<uint8_t>(text[i]));
            pc::poke8(0xB8000 + uint32_t(row * 160 + int(i) * 2 + 1), attr);
        }
    }

    void clear_screen()
    {
        for (uint32_t i = 0; i < 80 * 25; ++i)
            pc::poke16(0xB8000 + i * 2, 0x0720);
    }

    ScriptRunner runner;
};

TEST_F(ScriptTest, MalformedLinesNameTheFileAndLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"key F3\nkey Alt+Q+\n", "test.script:2: unknown key \"Alt+Q+\""},
        {"# comment\n\nfrobnicate 3\n", "test.script:3: unknown command \"frobnicate\""},
        {"type hello\n", "test.script:1: usage: type \"TEXT\""},
        {"type \"open\n", "test.script:1: unterminated string"},
        {"type \"caf\xC3\xA9\"\n", "test.script:1: no key types the character 195"},
        {"move 3\n", "test.script:1: usage: move COL ROW"},
        {"move -1 2\n", "test.script:1: usage: move COL ROW"},
        {"click 1 2 middle\n", "test.script:1: usage: click COL ROW [left|right]"},
        {"wait soon\n", "test.script:1: usage: wait TICKS"},
        {"expect 3 Hello\n", "test.script:1: usage: expect ROW \"TEXT\""},
        {"idle now\n", "test.script:1: usage: idle"},
        {"key\n", "test.script:1: usage: key NAME ..."},
        {"\"key\" F1\n", "test.script:1: a command must come first"},
    };
    for (const Case& c : cases) {
        ScriptRunner r;
        std::string error;
        EXPECT_FALSE(r.load_text(c.text, "test.script", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScriptTest, CommentsQuotesAndEscapesParse)
{
    // A # starts a comment only outside quotes, a backslash lets a quote or another backslash
    // stand inside them, and the CRLF that ends the third line must not spoil it.
    load("key F1   # help\n"
         "type \"a # b \\\"c\\\" \\\\\"  # typed text keeps its hash\n"
         "expect 0 \"x\"\r\n");
    ASSERT_EQ(runner.commands().size(), 3u);
    EXPECT_EQ(runner.commands()[1].text, "a # b \"c\" \\");
    EXPECT_EQ(runner.commands()[2].line, 3);
}

TEST_F(ScriptTest, KeysReachTheProgramAsBiosCodesOneKeyPerStep)
{
    load("key F3 Alt+X Ctrl+F5 Shift+Tab Alt+Space Enter Esc Up a A Ctrl+Ins\n"
         "type \"Hi, 2!\"\n");
    std::vector<std::vector<uint16_t>> per_step;
    run([&] { per_step.push_back(drain_keys()); });
    // For a character key the high byte is the scan code and the low byte the character: a is
    // 0x1E61, and A, the same key with Shift, is 0x1E41.
    const std::vector<uint16_t> expected = {0x3D00, 0x2D00, 0x6200, 0x0F00, 0x3920, 0x1C0D, 0x011B, 0x4800,
                                            0x1E61, 0x1E41, 0x2348, 0x1769, 0x332C, 0x3920, 0x0332, 0x0221};
    std::vector<uint16_t> all;
    for (const auto& keys : per_step) {
        EXPECT_LE(keys.size(), 1u) << "one key at a time";
        all.insert(all.end(), keys.begin(), keys.end());
    }
    EXPECT_EQ(all, expected) << "Ctrl+Ins stores nothing in the BIOS";
    EXPECT_EQ(shift_flags(), 0) << "every modifier was released";
}

TEST_F(ScriptTest, ModifiersAreStillDownWhenTheProgramReadsTheKey)
{
    // A program that reads a key and then looks at the shift flags (Shift
    // and an arrow resizing a window) must find the key's own modifiers
    // there, and none of the key before.
    load("key Shift+Left Alt+X Right Ctrl+F5\ntype \"Ab\"\nidle\n");
    std::vector<uint8_t> flags_with_key;
    run([&] {
        // Steps that bring no key record nothing, so the list has one entry per key read. The mask
        // keeps only Shift, Ctrl and Alt.
        if (!drain_keys().empty())
            flags_with_key.push_back(shift_flags() & (pc::SHIFT_EITHER_SHIFT | pc::SHIFT_CTRL | pc::SHIFT_ALT));
    });
    const std::vector<uint8_t> expected = {pc::SHIFT_LEFT_SHIFT, pc::SHIFT_ALT, 0,
                                           pc::SHIFT_CTRL, pc::SHIFT_LEFT_SHIFT, 0};
    EXPECT_EQ(flags_with_key, expected);
    EXPECT_EQ(shift_flags(), 0) << "every modifier was released";
}

TEST_F(ScriptTest, TypedTextAllowsForCapsLock)
{
    // With CapsLock on, the typed a needs Shift and the B does not, the reverse of the usual. The
    // x pressed while Shift is held comes out small, 0x2D78, because Shift and CapsLock cancel.
    load("key CapsLock\ntype \"aB\"\ndown Shift\nkey x\nup Shift\n");
    std::vector<uint16_t> keys;
    run([&] {
        auto k = drain_keys();
        keys.insert(keys.end(), k.begin(), k.end());
    });
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61, 0x3042, 0x2D78}));
}

TEST_F(ScriptTest, WaitPassesOneTickPerStepOnTheVirtualClock)
{
    load("wait 3\nidle\nwait 0\n");
    std::vector<uint32_t> ticks;
    int steps = run([&] { ticks.push_back(pc::peek32(pc::BDA_TICK_COUNTER)); });
    // "wait 3" takes three steps, idle one and "wait 0" none; idle leaves the tick count at 3.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{1, 2, 3, 3}));
}

// One button event as the mouse routine received it: the condition bits, the position in mouse
// units, and the tick count at that moment. Releases are recorded too.
struct Press {
    uint16_t condition, x, y;
    uint32_t tick;
};

class ScriptMouseTest : public ScriptTest {
protected:
    void SetUp() override
    {
        pc::FarPtr routine = pc::register_handler("test.mouse", [this](pc::Regs& r) {
            // Bits 1 to 4 are left press, left release, right press and right release; plain
            // movement, bit 0, is left out so that the indexes count button events only.
            if (r.ax & 0x1E)
                presses.push_back({r.ax, r.cx, r.dx, pc::peek32(pc::BDA_TICK_COUNTER)});
        });
        pc::Regs r;
        // Function 0Ch of interrupt 33h installs the routine at ES:DX, called for the events whose
        // bits are set in CX; here all of them.
        r.ax = 0x0C;
        r.cx = 0xFFFF;
        r.es = routine.seg;
        r.dx = routine.off;
        pc::int86(0x33, r);
    }

    std::vector<Press> presses;
};

TEST_F(ScriptMouseTest, ClicksLandOnCellCentresAndNeverLookDouble)
{
    load("click 10 5\nclick 10 5\nclick 10 5 right\ndouble-click 3 2\n");
    run();
    // Three clicks and a double click make five presses and five releases, in turn, so the presses
    // stand at even indexes.
    ASSERT_EQ(presses.size(), 10u);
    // Text mode: 8 units per cell, the centre pixel (84, 88) is unit (84, 44).
    EXPECT_EQ(presses[0].condition, 0x02);
    EXPECT_EQ(presses[0].x, 84);
    EXPECT_EQ(presses[0].y, 44);
    EXPECT_EQ(presses[2].condition, 0x02);
    EXPECT_GE(presses[2].tick - presses[0].tick, 21u) << "the same button in the same cell waits";
    EXPECT_EQ(presses[4].condition, 0x08);
    EXPECT_EQ(presses[4].tick, presses[2].tick) << "another button is no double click: no wait";
    EXPECT_EQ(presses[6].x / 8, 3);
    EXPECT_EQ(presses[6].y / 8, 2);
    EXPECT_EQ(presses[8].condition, 0x02);
    EXPECT_EQ(presses[8].tick, presses[6].tick) << "a double click's presses come together";
}

TEST_F(ScriptMouseTest, DragPressesAtTheStartAndReleasesAtTheEnd)
{
    load("drag 1 1 20 10\n");
    std::vector<int> cells_seen;
    run([&] { cells_seen.push_back(machine().mouse().x() / 8); });
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].condition, 0x02);
    EXPECT_EQ(presses[0].x / 8, 1);
    EXPECT_EQ(presses[1].condition, 0x04);
    EXPECT_EQ(presses[1].x / 8, 20);
    EXPECT_EQ(presses[1].y / 8, 10);
    EXPECT_EQ(cells_seen, (std::vector<int>{1, 1, 20, 20})) << "the program runs between move, press, move, release";
}

TEST_F(ScriptMouseTest, GraphicsModesAimAtTheCellCentrePixel)
{
    // Only the BIOS data area is changed, with no mode set, so the aim must follow from these
    // fields. The rows byte holds the last row, so 29 means 30 rows.
    pc::poke8(pc::BDA_VIDEO_MODE, 0x12);
    pc::poke8(pc::BDA_VIDEO_ROWS, 29);
    pc::poke16(pc::BDA_CHAR_HEIGHT, 16);
    load("click 40 15\n");
    run();
    ASSERT_FALSE(presses.empty());
    // 40 * 8 + 4 = 324 and 15 * 16 + 8 = 248: here a mouse unit is one pixel both ways, unlike
    // text mode, where y is halved.
    EXPECT_EQ(presses[0].x, 324);
    EXPECT_EQ(presses[0].y, 248);
}

TEST_F(ScriptTest, ExpectChecksRowsAndCountsFailures)
{
    clear_screen();
    put_text(0, "Hello, world");
    load("expect 0 \"world\"\n");
    run();
    EXPECT_FALSE(runner.has_failures());
    EXPECT_EQ(runner.exit_code(), 0);

    // A failed expect does not stop the script; the later lines still run. World fails on its
    // capital, Hello because it is on row 0 and not row 1, and 99 lies past the last row. The last
    // line matches and must stay silent.
    load("expect 0 \"World\"\nexpect 1 \"Hello\"\nexpect 99 \"x\"\nexpect 0 \"Hello\"\n");
    testing::internal::CaptureStderr();
    run();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runner.exit_code(), 1);
    EXPECT_NE(messages.find("test.script:1: expect failed: row 0 has no \"World\""), std::string::npos) << messages;
    EXPECT_NE(messages.find("test.script:3: expect failed: the screen has only 25 rows"), std::string::npos);
    EXPECT_EQ(messages.find("test.script:4"), std::string::npos);
}

TEST_F(ScriptTest, DumpWritesTheRowsThenTheAttributes)
{
    clear_screen();
    put_text(0, "A\x01\xC4", 0x1F);
    put_text(24, "end", 0x70);
    std::string path = testing::TempDir() + "script_test_dump.txt";
    load("dump " + path + "\n");
    run();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // 25 rows of text, one empty line and 25 rows of attributes make 51, so the attributes of row
    // 0 are at index 26 and those of row 24 at 50.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "A\u263A\u2500" + std::string(77, ' '));
    EXPECT_EQ(lines[24].substr(0, 4), "end ");
    EXPECT_EQ(lines[25], "");
    EXPECT_EQ(lines[26].substr(0, 8), "1F1F1F07");
    EXPECT_EQ(lines[26].size(), 160u);
    EXPECT_EQ(lines[50].substr(0, 6), "707070");
}

TEST_F(ScriptTest, ScreenshotWritesAPngAndAnUnwritablePathFails)
{
    std::string path = testing::TempDir() + "script_test_shot.png";
    std::remove(path.c_str());
    load("screenshot " + path + "\n");
    run();
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so that a missing file leaves zeros to compare instead of stray bytes. The letters
    // PNG are bytes 1 to 3 of the signature.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(runner.has_failures());

    load("screenshot /no/such/folder/shot.png\ndump /no/such/folder/screen.txt\n");
    testing::internal::CaptureStderr();
    run();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runner.exit_code(), 1);
    EXPECT_NE(messages.find("test.script:1: cannot write the screenshot /no/such/folder/shot.png: the folder "
                            "/no/such/folder does not exist"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("test.script:2: cannot write the dump /no/such/folder/screen.txt: the folder "
                            "/no/such/folder does not exist"),
              std::string::npos)
        << messages;

    // A file where the folder should be, and a folder where the file should be.
    std::string file = testing::TempDir() + "script_test_plain_file";
    std::ofstream(file) << "x";
    std::string folder = testing::TempDir() + "script_test_folder";
    std::filesystem::create_directories(folder);
    load("dump " + file + "/screen.txt\ndump " + folder + "\n");
    testing::internal::CaptureStderr();
    run();
    messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("test.script:1: cannot write the dump " + file + "/screen.txt: " + file
                            + " is not a folder"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("test.script:2: cannot write the dump " + folder + ": it is a folder"), std::string::npos)
        << messages;
}

TEST_F(ScriptTest, OutputFilesReplaceOnlyRegularFilesAndNothingBesideThem)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "script_test_outputs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "elsewhere.txt") << "keep";
    fs::create_symlink(dir / "elsewhere.txt", dir / "link.png");
    fs::create_symlink(dir / "elsewhere.txt", dir / "link.txt");
    // Opening a pipe for writing normally blocks until a reader comes, so the file type must be
    // checked before such an open, or this test would hang.
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    std::ofstream(dir / "old.png") << "old";
    std::ofstream(dir / "old.png.part") << "someone else's";
    clear_screen();

    load("screenshot " + (dir / "link.png").string() + "\n" + "dump " + (dir / "link.txt").string() + "\n" +
         "screenshot " + (dir / "pipe.png").string() + "\n" + "dump " + (dir / "pipe.txt").string() + "\n" +
         "screenshot " + (dir / "old.png").string() + "\n");
    testing::internal::CaptureStderr();
    run();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runner.exit_code(), 1);
    for (const char* line : {"1: cannot write the screenshot", "2: cannot write the dump"})
        EXPECT_NE(messages.find("test.script:" + std::string(line)), std::string::npos) << messages;
    EXPECT_NE(messages.find("link.png: it is a link, which is never written through"), std::string::npos) << messages;
    EXPECT_NE(messages.find("pipe.txt: it is not a regular file"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("test.script:5"), std::string::npos) << "a regular file is replaced";

    // The links and pipes are as they were, the file they lead to untouched;
    // the regular file holds the picture, and its neighbour is left alone.
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.txt"));
    std::ifstream kept(dir / "elsewhere.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    std::ifstream shot(dir / "old.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shot), {}).substr(1, 3), "PNG");
    std::ifstream part(dir / "old.png.part");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(part), {}), "someone else's");
    size_t entries = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 7u) << "no temporary file is left behind";
    fs::remove_all(dir);
}

TEST_F(ScriptTest, HeldReportsWaitUntilTheHostAsksForThem)
{
    clear_screen();
    runner.hold_reports();
    load("expect 0 \"nowhere\"\n");
    testing::internal::CaptureStderr();
    run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(runner.exit_code(), 1);
    std::string held = runner.take_held_reports();
    EXPECT_EQ(held.rfind("test.script:1: expect failed: row 0 has no \"nowhere\"", 0), 0u) << held;
    // Taking the reports empties the store, so a host that asks twice does not print them twice.
    EXPECT_EQ(runner.take_held_reports(), "");
}

TEST_F(ScriptTest, QuitStopsTheScriptWhereItIs)
{
    load("key a\nquit\nkey b\n");
    EXPECT_EQ(runner.step(machine()), ScriptProgress::RUN_PROGRAM);
    // The key from the first step has not been delivered yet; quitting must not lose it, as the
    // check after deliver() shows.
    EXPECT_EQ(runner.step(machine()), ScriptProgress::QUIT);
    EXPECT_EQ(runner.position(), "test.script:3");
    deliver();
    EXPECT_EQ(drain_keys(), std::vector<uint16_t>{0x1E61});
}

TEST_F(ScriptTest, RealClockWaitsAreWatchedNotMade)
{
    pc::MachineConfig config = support::test_config();
    config.clock = pc::ClockKind::REAL;
    restart(config);
    load("wait 1000\n");
    // On the real clock the steps do not move time forward themselves. 1000 ticks is about 55
    // seconds, far longer than two calls take, so both must report WAITING.
    EXPECT_EQ(runner.step(machine()), ScriptProgress::WAITING);
    EXPECT_EQ(runner.step(machine()), ScriptProgress::WAITING);
}

} // namespace
