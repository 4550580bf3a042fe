/*
 * Checks how command lines become LaunchOptions, without starting a machine. The parse helper adds
 * the program name and calls parse_command_line, which fills the options it is handed and returns
 * a ParseOutcome. That outcome says whether to go on; if not, it carries the exit code and the
 * message. Accepted lines are judged by the options they leave, refused ones by EXIT_USAGE and a
 * piece of the message, and --help and --version by code 0 and their text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <vector>

#include "hosts/common/launcher.h"

namespace {

using hosts::HostKind;
using hosts::LaunchOptions;
using hosts::ParseOutcome;

// The caller lists the arguments alone; "codemo" takes the place of argv[0] and is counted in
// argc. The options are an out parameter, so a test can look at them after the call.
ParseOutcome parse(std::initializer_list<const char*> args, LaunchOptions& options, bool sdl_by_default = false)
{
    std::vector<const char*> argv = {"codemo"};
    argv.insert(argv.end(), args.begin(), args.end());
    return hosts::parse_command_line(static_cast<int>(argv.size()), argv.data(), sdl_by_default, options);
}

TEST(Launcher, DefaultsDependOnTheHost)
{
    LaunchOptions o;
    ASSERT_TRUE(parse({}, o).run);
    EXPECT_EQ(o.host, HostKind::TERMINAL);
    EXPECT_EQ(o.config.clock, pc::ClockKind::REAL);
    EXPECT_EQ(o.config.adapter, pc::AdapterKind::VGA);
    EXPECT_TRUE(o.config.mouse_present);
    EXPECT_EQ(o.config.memory_kb, 640);
    EXPECT_EQ(o.config.floppy_drives, 2);
    EXPECT_EQ(o.config.dos_version_major, 5);
    EXPECT_TRUE(o.script_path.empty());
    // The program was named as plain "codemo", so the parser has to complete the path itself.
    EXPECT_EQ(o.config.program_path.front(), '/') << "an absolute path";
    EXPECT_FALSE(o.host_chosen);
    EXPECT_EQ(o.window.scaling, hosts::Scaling::FIT);
    // 0 is a value --scale refuses, so it can stand for no scale asked for.
    EXPECT_EQ(o.window.scale, 0);
    EXPECT_FALSE(o.window.fullscreen);

    // With sdl_by_default set, the window host is taken when no --host is given; an explicit
    // --host still wins.
    ASSERT_TRUE(parse({}, o, true).run);
    EXPECT_EQ(o.host, HostKind::SDL);
    ASSERT_TRUE(parse({"--host=headless"}, o, true).run);
    EXPECT_EQ(o.host, HostKind::HEADLESS);
    EXPECT_TRUE(o.host_chosen) << "no other host may stand in";
    EXPECT_EQ(o.config.clock, pc::ClockKind::VIRTUAL);
    // --clock comes before --host here. The virtual clock that headless brings is a default, so it
    // must not replace a clock already chosen.
    ASSERT_TRUE(parse({"--clock=real", "--host=headless"}, o).run);
    EXPECT_EQ(o.config.clock, pc::ClockKind::REAL);
    ASSERT_TRUE(parse({"--clock=virtual", "--host=sdl"}, o).run);
    EXPECT_EQ(o.config.clock, pc::ClockKind::VIRTUAL);
}

TEST(Launcher, OptionsFillTheMachineConfiguration)
{
    LaunchOptions o;
    std::string here = testing::TempDir();
    std::string mount = "--mount=d:" + here;
    // Everything after "--" is a file name, so "--odd-name" is not looked up as an option. The
    // pattern "*.PAS" is passed on unexpanded.
    ASSERT_TRUE(parse({"--adapter=hercules", "--mouse=none", "--memory=128", "--floppies=1", "--dos-version=2",
                       "--script=demo.script", mount.c_str(), "README.TXT", "--", "--odd-name", "*.PAS"},
                      o)
                    .run);
    EXPECT_EQ(o.config.adapter, pc::AdapterKind::HERCULES);
    EXPECT_FALSE(o.config.mouse_present);
    EXPECT_EQ(o.config.memory_kb, 128);
    EXPECT_EQ(o.config.floppy_drives, 1);
    EXPECT_EQ(o.config.dos_version_major, 2);
    EXPECT_EQ(o.script_path.front(), '/');
    // "/demo.script" is 12 characters long. The relative name has become an absolute path that
    // ends in it.
    EXPECT_EQ(o.script_path.substr(o.script_path.size() - 12), "/demo.script");
    ASSERT_EQ(o.config.mounts.size(), 1u);
    // The drive was given as "d:" and is stored in upper case.
    EXPECT_EQ(o.config.mounts[0].drive, 'D');
    EXPECT_EQ(o.config.arguments, (std::vector<std::string>{"README.TXT", "--odd-name", "*.PAS"}));

    // The first entry alone names std::pair. The element type is deduced from it and the other
    // braces convert to it.
    for (auto [arg, kind] : {std::pair{"--adapter=vga", pc::AdapterKind::VGA}, {"--adapter=ega", pc::AdapterKind::EGA},
                             {"--adapter=cga", pc::AdapterKind::CGA}, {"--adapter=mda", pc::AdapterKind::MDA}}) {
        ASSERT_TRUE(parse({arg}, o).run);
        EXPECT_EQ(o.config.adapter, kind) << arg;
    }
}

TEST(Launcher, BadOptionsStopWithExitCodeTwoAndSayWhy)
{
    struct Case {
        const char* arg;
        const char* says;
    };
    // 127 and 641 lie just outside the memory range, as 0 and 9 do for --scale. "2x" shows that
    // characters after a number are not ignored, and --help=me that an option without a value is
    // unknown when it is given one.
    const Case cases[] = {
        {"--memory=127", "between 128 and 640"},
        {"--memory=641", "between 128 and 640"},
        {"--memory=lots", "bad value for --memory"},
        {"--host=x11", "bad value for --host"},
        {"--adapter=svga", "bad value for --adapter"},
        {"--mouse=yes", "bad value for --mouse"},
        {"--floppies=3", "bad value for --floppies"},
        {"--dos-version=3", "bad value for --dos-version"},
        {"--clock=fast", "bad value for --clock"},
        {"--script=", "bad value for --script"},
        {"--mount=C", "bad value for --mount"},
        {"--mount=1:/tmp", "bad value for --mount"},
        {"--mount=E:/no/such/folder/here", "is not a folder"},
        {"--mount=a:/tmp", "A: is a diskette drive"},
        {"--mount=B:/tmp", "B: is a diskette drive"},
        {"--frobnicate", "unknown option --frobnicate"},
        {"--help=me", "unknown option --help=me"},
        {"--scaling=smooth", "bad value for --scaling"},
        {"--scale=0", "bad value for --scale"},
        {"--scale=9", "bad value for --scale"},
        {"--scale=2x", "bad value for --scale"},
        {"--fullscreen=yes", "unknown option --fullscreen=yes"},
        {"--shell=bash", "bad value for --shell"},
        {"--mount=Z:/tmp", "Z: is the PC's own drive"},
    };
    for (const Case& c : cases) {
        // New options for each case, so that nothing one refused line left behind can affect the
        // next.
        LaunchOptions o;
        ParseOutcome outcome = parse({c.arg}, o);
        EXPECT_FALSE(outcome.run) << c.arg;
        EXPECT_EQ(outcome.exit_code, hosts::EXIT_USAGE) << c.arg;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
    }
    LaunchOptions o;
    std::string mount = "--mount=C:" + testing::TempDir();
    // The drive letter alone decides: even the same folder given twice is refused.
    ParseOutcome twice = parse({mount.c_str(), mount.c_str()}, o);
    EXPECT_EQ(twice.exit_code, hosts::EXIT_USAGE);
    EXPECT_NE(twice.message.find("mounted twice"), std::string::npos);
}

TEST(Launcher, TheShellIsThePcsOwnUnlessTheHostsIsAskedFor)
{
    LaunchOptions o;
    ASSERT_TRUE(parse({}, o).run);
    EXPECT_EQ(o.config.shell, pc::ShellKind::BUILT_IN);
    // When an option is repeated, the last one counts.
    ASSERT_TRUE(parse({"--shell=host", "--shell=builtin"}, o).run);
    EXPECT_EQ(o.config.shell, pc::ShellKind::BUILT_IN);
    ASSERT_TRUE(parse({"--shell=host"}, o).run);
    EXPECT_EQ(o.config.shell, pc::ShellKind::HOST);
    // Headless may use the host's shell, even where the window would have been the default.
    ASSERT_TRUE(parse({"--shell=host", "--host=headless"}, o, true).run);

    // A window has no terminal to lend the host's shell: refused, whether
    // the window was asked for or is the default here.
    for (bool sdl_by_default : {false, true}) {
        // With true the window comes from the default and no --host is given; with false it is
        // asked for by name.
        ParseOutcome window = sdl_by_default ? parse({"--shell=host"}, o, true) : parse({"--host=sdl", "--shell=host"}, o);
        EXPECT_FALSE(window.run);
        EXPECT_EQ(window.exit_code, hosts::EXIT_USAGE);
        // The message must name a host with which --shell=host does work.
        EXPECT_NE(window.message.find("--host=terminal"), std::string::npos) << window.message;
    }
}

TEST(Launcher, DateSetsThePowerOnMomentOrIsRefused)
{
    struct Good {
        const char* arg;
        pc::DateTime date;
    };
    // A leap day and both ends of the range from 1980 to 2099. A missing time means midnight and
    // missing seconds mean 0.
    const Good good[] = {
        {"--date=2024-02-29", {2024, 2, 29, 0, 0, 0, 0}},
        {"--date=1980-01-01T00:00", {1980, 1, 1, 0, 0, 0, 0}},
        {"--date=2099-12-31T23:59:59", {2099, 12, 31, 23, 59, 59, 0}},
        {"--date=2000-06-15T08:05", {2000, 6, 15, 8, 5, 0, 0}},
    };
    for (const Good& g : good) {
        LaunchOptions o;
        ASSERT_TRUE(parse({g.arg}, o).run) << g.arg;
        ASSERT_TRUE(o.config.date.has_value()) << g.arg;
        EXPECT_EQ(*o.config.date, g.date) << g.arg;
    }
    // Without --date the optional stays empty, so a date that was asked for can be told from none.
    LaunchOptions plain;
    ASSERT_TRUE(parse({}, plain).run);
    EXPECT_FALSE(plain.config.date.has_value());

    // Fields need their full number of digits and must exist in the calendar: 2023 has no February
    // 29, and hour 24 or second 60 is out of range. A bare --date is reported as a bad value, not
    // as an unknown option.
    const char* bad[] = {
        "--date=",           "--date=2024-2-29",         "--date=2023-02-29",       "--date=2100-02-28",
        "--date=1979-12-31", "--date=2024-02-29T",       "--date=2024-02-29T24:00", "--date=2024-02-29T12:60",
        "--date=2024-02-29T12:00:60", "--date=2024-02-29T12:00:5", "--date=2024-02-29 12:00",
        "--date=2024-13-01", "--date=2024-00-10",        "--date=20240229",         "--date=2024-02-29T12:00:00Z",
        "--date",
    };
    for (const char* arg : bad) {
        LaunchOptions o;
        ParseOutcome outcome = parse({arg}, o);
        EXPECT_FALSE(outcome.run) << arg;
        EXPECT_EQ(outcome.exit_code, hosts::EXIT_USAGE) << arg;
        EXPECT_NE(outcome.message.find("bad value for --date"), std::string::npos) << outcome.message;
    }
}

TEST(Launcher, WindowOptionsAreKeptForTheWindowHost)
{
    // The host is the terminal here, yet the window options are accepted and kept.
    LaunchOptions o;
    ASSERT_TRUE(parse({"--scaling=integer", "--scale=3", "--fullscreen"}, o).run);
    EXPECT_EQ(o.window.scaling, hosts::Scaling::INTEGER);
    EXPECT_EQ(o.window.scale, 3);
    EXPECT_TRUE(o.window.fullscreen);
    ASSERT_TRUE(parse({"--scaling=fit", "--scale=1"}, o).run);
    EXPECT_EQ(o.window.scaling, hosts::Scaling::FIT);
    EXPECT_EQ(o.window.scale, 1);
}

TEST(Launcher, DotDotIsResolvedByTheFileSystemAfterLinks)
{
    // base/link points into base/real/deep: "link/.." is base/real, not base.
    namespace fs = std::filesystem;
    // The temporary folder may itself be reached through a link. Resolving it first lets the
    // expected paths be compared as plain strings.
    fs::path base = fs::canonical(testing::TempDir()) / "launcher_links";
    // Leftovers of an interrupted run would make creating the link fail.
    fs::remove_all(base);
    fs::create_directories(base / "real" / "deep");
    fs::create_directory_symlink(base / "real" / "deep", base / "link");
    // The ".." stays in the argument as written. Shortening the path as text would give
    // base/x.script; following the link first gives base/real/x.script. The script file need not
    // exist for this.
    std::string script = "--script=" + (base / "link" / ".." / "x.script").string();
    std::string mount = "--mount=D:" + (base / "link" / "..").string();
    LaunchOptions o;
    ParseOutcome outcome = parse({script.c_str(), mount.c_str()}, o);
    ASSERT_TRUE(outcome.run) << outcome.message;
    EXPECT_EQ(o.script_path, (base / "real" / "x.script").string());
    ASSERT_EQ(o.config.mounts.size(), 1u);
    EXPECT_EQ(o.config.mounts[0].host_dir, (base / "real").string());
    fs::remove_all(base);
}

TEST(Launcher, HelpListsEveryOptionAndVersionNamesTheProgram)
{
    LaunchOptions o;
    // Both options stop the parse, and the first one on the line decides the answer.
    ParseOutcome help = parse({"--version", "--help"}, o);
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.message.rfind("codemo ", 0), 0u);

    help = parse({"--help"}, o);
    EXPECT_EQ(help.exit_code, 0);
    for (const char* option : {"--host=", "--adapter=", "--mouse=none", "--script=", "--clock=", "--memory=",
                               "--mount=", "--floppies=", "--dos-version=", "--date=", "--scaling=", "--scale=",
                               "--fullscreen", "--shell=", "-h, --help", "-V, --version"})
        EXPECT_NE(help.message.find(option), std::string::npos) << option;

    // The short forms; after "--" they are file names like any other.
    ParseOutcome short_help = parse({"-h"}, o);
    EXPECT_FALSE(short_help.run);
    EXPECT_EQ(short_help.exit_code, 0);
    EXPECT_EQ(short_help.message, help.message);
    ParseOutcome short_version = parse({"-V"}, o);
    EXPECT_FALSE(short_version.run);
    EXPECT_EQ(short_version.message.rfind("codemo ", 0), 0u);
    // Here the parse goes on to run, with both words among the program's arguments.
    ASSERT_TRUE(parse({"--", "-h", "-V"}, o).run);
    EXPECT_EQ(o.config.arguments, (std::vector<std::string>{"-h", "-V"}));
}

} // namespace
