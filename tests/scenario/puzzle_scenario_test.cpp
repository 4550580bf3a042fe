// The puzzle as a person plays it, on the headless host with the PC's clock
// set by --date, so every run scrambles the same way: opened from the system
// menu by key and by mouse, tiles moved by the arrows and by clicks, a board
// solved and shown in its plain colours, and the counter at its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/scenario/scenario_run.h"

namespace scenario {
namespace {

constexpr const char* DATE = "--date=2024-06-15T10:30";
constexpr const char* TO_DESKTOP = "key Enter\nidle\n";
constexpr const char* OPEN_BY_KEY = "key Alt+Space\nkey p\nidle\n";
constexpr const char* OPEN_BY_MOUSE = "click 2 0\nidle\nkey p\nidle\n";

// The window opens at the desktop's (1, 1): field place (r, c), 1 to 4, has
// its letter in screen column 3c of row 2 + r; the count stands in columns
// 15 to 18 of row 5.
constexpr int COUNT_ROW = 5;
int letter_column(int c) { return 3 * c; }
int letter_row(int r) { return 2 + r; }

// Field places 0 to 15 row by row, the gap a blank.
using Field = std::array<char, 16>;

Field field_of(const CodemoRun& run, const std::string& dump)
{
    std::vector<std::string> rows = run.text_rows(dump);
    Field f{};
    for (int r = 1; r <= 4; ++r) {
        std::vector<std::string> cells = cells_of(rows.at(size_t(letter_row(r))));
        for (int c = 1; c <= 4; ++c)
            f[size_t((r - 1) * 4 + c - 1)] = cells.at(size_t(letter_column(c)))[0];
    }
    return f;
}

std::string count_of(const CodemoRun& run, const std::string& dump)
{
    std::vector<std::string> cells = cells_of(run.text_rows(dump).at(COUNT_ROW));
    std::string count;
    for (int x = 15; x <= 18; ++x)
        count += cells.at(size_t(x));
    return count;
}

// The attribute of field place (r, c)'s letter.
std::string colour_of(const CodemoRun& run, const std::string& dump, int r, int c)
{
    return run.attr_rows(dump).at(size_t(letter_row(r))).substr(size_t(2 * letter_column(c)), 2);
}

int gap_of(const Field& f)
{
    for (int i = 0; i < 16; ++i)
        if (f[size_t(i)] == ' ')
            return i;
    return -1;
}

// The arrow keys as the gap sees them: Up lifts the tile below into it, so
// the gap goes down one row, and so on.
struct Arrow {
    const char* key;
    int dr, dc;   // where the gap goes
};
constexpr Arrow ARROWS[] = {{"Up", 1, 0}, {"Down", -1, 0}, {"Right", 0, -1}, {"Left", 0, 1}};

bool press(Field& f, const Arrow& a)
{
    int g = gap_of(f);
    int r = g / 4 + a.dr;
    int c = g % 4 + a.dc;
    if (r < 0 || r > 3 || c < 0 || c > 3)
        return false;
    std::swap(f[size_t(g)], f[size_t(r * 4 + c)]);
    return true;
}

const Field HOME = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', ' '};

// A short way home for the board, by a best-first search weighted towards
// the tiles' distance from home; empty if none is found.
std::vector<const char*> solve(const Field& start)
{
    auto key = [](const Field& f) { return std::string(f.begin(), f.end()); };
    auto distance = [](const Field& f) {
        int d = 0;
        for (int i = 0; i < 16; ++i) {
            if (f[size_t(i)] == ' ')
                continue;
            int home = f[size_t(i)] - 'A';
            d += std::abs(i / 4 - home / 4) + std::abs(i % 4 - home % 4);
        }
        return d;
    };
    struct Node {
        int priority;
        int steps;
        Field f;
        bool operator<(const Node& o) const { return priority > o.priority; }
    };
    struct Came {
        std::string from;
        const char* key;
    };
    std::unordered_map<std::string, Came> came;
    std::priority_queue<Node> open;
    came[key(start)] = {"", nullptr};
    open.push({3 * distance(start), 0, start});
    while (!open.empty() && came.size() < 2000000) {
        Node n = open.top();
        open.pop();
        if (n.f == HOME) {
            std::vector<const char*> keys;
            for (std::string at = key(n.f); came[at].key; at = came[at].from)
                keys.insert(keys.begin(), came[at].key);
            return keys;
        }
        for (const Arrow& a : ARROWS) {
            Field next = n.f;
            if (!press(next, a) || came.count(key(next)))
                continue;
            came[key(next)] = {key(n.f), a.key};
            open.push({n.steps + 1 + 3 * distance(next), n.steps + 1, next});
        }
    }
    return {};
}

std::string keys_line(const std::vector<const char*>& keys)
{
    std::string line;
    for (size_t i = 0; i < keys.size(); i += 20) {
        line += "key";
        for (size_t j = i; j < keys.size() && j < i + 20; ++j)
            line += std::string(" ") + keys[j];
        line += "\n";
    }
    return line;
}

TEST(PuzzleScenario, OpensScrambledFromTheSystemMenuByKeyAndByMouse)
{
    CodemoRun run;
    int code = run.run(std::string(TO_DESKTOP) + OPEN_BY_KEY + "dump by_key.txt\nkey Alt+F3\nidle\n" + OPEN_BY_MOUSE +
                           "dump by_mouse.txt\nkey Alt+F3\nwait 18\n" + OPEN_BY_KEY + "dump later.txt\nkey Alt+X\n",
                       "", DATE);
    ASSERT_EQ(code, 0) << run.errors();
    run.expect_dump("by_key.txt", "puzzle_open.txt");
    for (const char* dump : {"by_key.txt", "by_mouse.txt", "later.txt"}) {
        std::vector<std::string> rows = run.text_rows(dump);
        EXPECT_NE(rows.at(2).find(" Puzzle "), std::string::npos) << dump;
        EXPECT_EQ(count_of(run, dump), "   0") << dump;
        Field f = field_of(run, dump);
        std::string sorted(f.begin(), f.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, " ABCDEFGHIJKLMNO") << dump;
        EXPECT_NE(f, HOME) << dump;
    }
    // The virtual clock stood still between the first two, so the clock gave
    // the same seed; a second later it gives another.
    EXPECT_EQ(field_of(run, "by_key.txt"), field_of(run, "by_mouse.txt"));
    EXPECT_NE(field_of(run, "by_key.txt"), field_of(run, "later.txt"));
}

TEST(PuzzleScenario, ArrowsAndClicksMoveTheTileBesideTheGapAndNothingElse)
{
    CodemoRun first;
    ASSERT_EQ(first.run(std::string(TO_DESKTOP) + OPEN_BY_KEY + "dump start.txt\nkey Alt+X\n", "", DATE), 0);
    Field f = field_of(first, "start.txt");
    int gap_row = gap_of(f) / 4;   // 0 to 3

    // Up until the gap is on the bottom row, then once more for nothing;
    // then a click on the tile above the gap, one on a tile two rows away
    // from it, and one on the counter.
    Field down = f;
    while (press(down, ARROWS[0])) {}
    int column = gap_of(down) % 4 + 1;
    Field clicked = down;
    press(clicked, ARROWS[1]);
    std::string script = std::string(TO_DESKTOP) + OPEN_BY_KEY;
    for (int i = gap_row; i < 3; ++i)
        script += "key Up\n";
    script += "idle\ndump bottom.txt\nkey Up\nidle\ndump again.txt\n";
    script += "click " + std::to_string(letter_column(column)) + " " + std::to_string(letter_row(3)) + "\nidle\n";
    script += "dump clicked.txt\n";
    script += "click " + std::to_string(letter_column(column)) + " " + std::to_string(letter_row(1)) + "\nidle\n";
    script += "click 17 5\nidle\nclick 19 4\nidle\ndump unmoved.txt\nkey Alt+X\n";

    CodemoRun run;
    ASSERT_EQ(run.run(script, "", DATE), 0) << run.errors();
    EXPECT_EQ(field_of(run, "bottom.txt"), down);
    std::string moved = std::to_string(3 - gap_row);
    EXPECT_EQ(count_of(run, "bottom.txt"), "   " + moved);
    EXPECT_EQ(run.read("again.txt"), run.read("bottom.txt")) << "an arrow with no tile to move changes nothing";
    EXPECT_EQ(field_of(run, "clicked.txt"), clicked);
    EXPECT_EQ(count_of(run, "clicked.txt"), "   " + std::to_string(4 - gap_row));
    EXPECT_EQ(run.read("unmoved.txt"), run.read("clicked.txt")) << "clicks beside no gap move nothing";
}

TEST(PuzzleScenario, ASolvedBoardShowsPlainTilesAndTheNextKeyScramblesIt)
{
    CodemoRun first;
    ASSERT_EQ(first.run(std::string(TO_DESKTOP) + OPEN_BY_KEY + "dump start.txt\nkey Alt+X\n", "", DATE), 0);
    Field start = field_of(first, "start.txt");
    // The checkerboard of the letters' home places, wherever they are now.
    const std::string lit_letters = "BDEGJLMO";
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            char letter = start[size_t((r - 1) * 4 + c - 1)];
            if (letter == ' ')
                continue;
            bool lit = lit_letters.find(letter) != std::string::npos;
            EXPECT_EQ(colour_of(first, "start.txt", r, c), lit ? "71" : "1E") << letter;
        }
    }

    std::vector<const char*> keys = solve(start);
    ASSERT_FALSE(keys.empty()) << "no way home from the scramble";
    // The last move is held back to look at the board one move from home.
    std::vector<const char*> all_but_last(keys.begin(), keys.end() - 1);
    CodemoRun run;
    std::string script = std::string(TO_DESKTOP) + OPEN_BY_KEY + keys_line(all_but_last) + "idle\ndump almost.txt\n" +
                         "key " + keys.back() + "\nidle\ndump solved.txt\nscreenshot solved.png\n" +
                         "key Left\nidle\ndump scrambled.txt\nkey Alt+X\n";
    ASSERT_EQ(run.run(script, "", DATE), 0) << run.errors();

    EXPECT_NE(field_of(run, "almost.txt"), HOME);
    EXPECT_EQ(field_of(run, "solved.txt"), HOME);
    run.expect_dump("solved.txt", "puzzle_solved.txt");
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            if (r < 4 || c < 4) {
                EXPECT_EQ(colour_of(run, "solved.txt", r, c), "1E") << "row " << r << " column " << c;
            }
        }
    }
    std::string steps = std::to_string(std::min<size_t>(keys.size(), 1000));
    EXPECT_EQ(count_of(run, "solved.txt"), std::string(4 - steps.size(), ' ') + steps);

    Field again = field_of(run, "scrambled.txt");
    EXPECT_NE(again, HOME);
    EXPECT_EQ(count_of(run, "scrambled.txt"), "   0");
    EXPECT_EQ(colour_of(run, "scrambled.txt", 1, 1), again[0] == ' ' ? "11"
                                                      : lit_letters.find(again[0]) != std::string::npos ? "71"
                                                                                                          : "1E");
}

TEST(PuzzleScenario, TheCounterStopsAtOneThousand)
{
    CodemoRun first;
    ASSERT_EQ(first.run(std::string(TO_DESKTOP) + OPEN_BY_KEY + "dump start.txt\nkey Alt+X\n", "", DATE), 0);
    Field start = field_of(first, "start.txt");
    // Back and forth along the gap's row, 1002 moves that end where they began.
    bool right_edge = gap_of(start) % 4 == 3;
    std::string there = right_edge ? "Right" : "Left";
    std::string back = right_edge ? "Left" : "Right";
    std::string script = std::string(TO_DESKTOP) + OPEN_BY_KEY;
    for (int i = 0; i < 499; ++i)
        script += "key " + there + " " + back + "\n";
    script += "idle\ndump 998.txt\n";
    script += "key " + there + " " + back + "\nidle\ndump 1000.txt\n";
    script += "key " + there + " " + back + "\nidle\ndump 1002.txt\nkey Alt+X\n";
    CodemoRun run;
    ASSERT_EQ(run.run(script, "", DATE), 0) << run.errors();
    EXPECT_EQ(count_of(run, "998.txt"), " 998");
    EXPECT_EQ(count_of(run, "1000.txt"), "1000");
    EXPECT_EQ(count_of(run, "1002.txt"), "1000");
    EXPECT_EQ(field_of(run, "1002.txt"), start);
    EXPECT_NE(run.text_rows("1002.txt").at(4).find("Move"), std::string::npos);
}

} // namespace
} // namespace scenario
