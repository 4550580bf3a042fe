/*
 * Runs a program in a temporary folder through the shell and hands back the files it leaves there.
 * The constructor makes the folder, run() puts the script in it and waits for the program to end,
 * and the other methods read the results from the same folder. A dump is split at its first blank
 * line into text rows and attribute rows, or compared whole with a stored expectation. run()
 * therefore has to come before any dump is read.
 */
#include "tests/scenario/scenario_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace scenario {

namespace fs = std::filesystem;

namespace {

std::string shell_quoted(const std::string& text)
{
    // Inside single quotes the shell takes everything literally except the quote itself, so each
    // one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// A final line break adds no empty line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

CodemoRun::CodemoRun()
{
    // The process id keeps parallel test processes apart, the counter several runs within one
    // process.
    static int counter = 0;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
    fs::path dir = fs::temp_directory_path() /
                   ("codemo-scenario-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + name);
    fs::remove_all(dir);
    // A parameterized test's name holds slashes, so the path can be several levels deep.
    fs::create_directories(dir);
    // canonical() needs an existing path, so it comes after the folder is made.
    dir_ = fs::canonical(dir).string();
}

CodemoRun::~CodemoRun()
{
    // A failed run keeps its folder for a look at the dumps.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test && test->result()->Failed()) {
        std::fprintf(stderr, "scenario files kept in %s\n", dir_.c_str());
        return;
    }
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

int CodemoRun::run(const std::string& script, const std::string& environment, const std::string& arguments)
{
    write("script.txt", script);
    // The folder and program are quoted as single words; environment and arguments are left bare
    // so that the shell splits them.
    std::string command = "cd " + shell_quoted(dir_) + " && " + environment + " " + shell_quoted(program_) +
                          " --host=headless --script=script.txt " + arguments + " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only once WIFEXITED holds.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A file that can't be opened reads as an empty string, which expect_dump takes as a missing dump.
std::string CodemoRun::read(const std::string& name) const
{
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void CodemoRun::write(const std::string& name, const std::string& content, bool executable) const
{
    std::ofstream(path(name), std::ios::binary) << content;
    if (executable)
        chmod(path(name).c_str(), 0755);
}

std::vector<std::string> CodemoRun::text_rows(const std::string& dump) const
{
    std::vector<std::string> lines = lines_of(read(dump));
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        if (line.empty())
            break;
        rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> CodemoRun::attr_rows(const std::string& dump) const
{
    std::vector<std::string> lines = lines_of(read(dump));
    std::vector<std::string> rows;
    bool past_text = false;
    for (const std::string& line : lines) {
        // The first blank line only separates the parts; later ones are kept as rows.
        if (past_text)
            rows.push_back(line);
        else if (line.empty())
            past_text = true;
    }
    return rows;
}

std::vector<std::string> cells_of(const std::string& row)
{
    std::vector<std::string> cells;
    for (size_t i = 0; i < row.size();) {
        // The lead byte says how many continuation bytes follow.
        auto lead = static_cast<unsigned char>(row[i]);
        // A lead of 0xE2 gives 3 bytes; a stray continuation byte counts as a cell of its own.
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        cells.push_back(row.substr(i, length));
        i += length;
    }
    return cells;
}

void CodemoRun::expect_dump(const std::string& dump, const std::string& expected) const
{
    std::string actual = read(dump);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_FALSE(actual.empty()) << "the script made no dump " << dump;
    std::string expected_path = std::string(CORVANE_SOURCE_DIR) + "/tests/scenario/expected/" + expected;
    const char* update = std::getenv("CORVANE_UPDATE_EXPECTED");
    if (update && std::string(update) == "1") {
        std::ofstream(expected_path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(expected_path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no expectation " << expected_path << " (CORVANE_UPDATE_EXPECTED=1 writes it)";
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> want = lines_of(s.str());
    std::vector<std::string> got = lines_of(actual);
    // Going to the longer length makes missing or extra lines at the end count as differences.
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        std::string w = i < want.size() ? want[i] : "<none>";
        std::string g = i < got.size() ? got[i] : "<none>";
        if (w != g) {
            ADD_FAILURE() << dump << " differs from " << expected << " first at line " << i + 1 << "\n  expected: " << w
                          << "\n  actual:   " << g;
            return;
        }
    }
}

} // namespace scenario
