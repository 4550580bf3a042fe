#include "tests/monkey/monkey_script.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace monkey {

namespace {

// The generator is spelled out rather than taken from <random>'s
// distributions, whose results may differ between library versions: a
// seed must give the same script everywhere.
class Dice {
public:
    // The seed is mixed first, so that neighbouring seeds do not give
    // the same sequence one step apart.
    explicit Dice(uint64_t seed) : state_(mix(seed ^ 0x2545F4914F6CDD1Dull)) {}

    uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ull); }
    // 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    template <class T, size_t N>
    const T& pick(const std::array<T, N>& items)
    {
        return items[static_cast<size_t>(below(static_cast<int>(N)))];
    }

private:
    // splitmix64's finaliser.
    static uint64_t mix(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t state_;
};

// Keys that move around and answer: cursor keys, the function keys the
// demo binds, Enter and Esc, editing keys.
constexpr std::array<std::string_view, 40> PLAIN_KEYS = {
    "Enter", "Enter", "Esc", "Esc", "Tab", "Shift+Tab", "Up", "Down", "Left", "Right",
    "Home", "End", "PgUp", "PgDn", "Ins", "Del", "Backspace", "Space", "F1", "F3",
    "F5", "F6", "F10", "F10", "Alt+F3", "Ctrl+F5", "Shift+Left", "Shift+Right", "Shift+Up", "Shift+Down",
    "Ctrl+Left", "Ctrl+Right", "Ctrl+PgUp", "Ctrl+PgDn", "KP+", "KP-", "KP*", "KP/", "KPEnter", "Shift+F6",
};

// The menus' and dialogs' hot keys, and the window numbers. Alt+X is not
// among them: it ends the program.
constexpr std::array<std::string_view, 24> ALT_KEYS = {
    "Alt+Space", "Alt+F", "Alt+W", "Alt+O", "Alt+F", "Alt+W", "Alt+O", "Alt+N", "Alt+C", "Alt+H",
    "Alt+O", "Alt+T", "Alt+A", "Alt+R", "Alt+S", "Alt+L", "Alt+1", "Alt+2", "Alt+3", "Alt+4",
    "Alt+5", "Alt+9", "Alt+F1", "Alt+F10",
};

// Rarely: keys that break in, and odd chords.
constexpr std::array<std::string_view, 8> RARE_KEYS = {
    "Ctrl+Break", "Ctrl+C", "Break", "Ctrl+Enter", "Alt+Enter", "Ctrl+Ins", "Shift+Del", "Shift+Ins",
};

// What a dialog's input line or the calculator may be given.
constexpr std::string_view TYPED = "abcxyzABC0123456789.+-*/=%C*?\\:;, ";

// The columns of the menu bar's titles (the system menu, File, Windows, Options).
constexpr std::array<int, 4> MENU_TITLE_COLUMNS = {2, 6, 13, 22};

std::string cell(int col, int row)
{
    return std::to_string(col) + " " + std::to_string(row);
}

std::string typed_text(Dice& dice)
{
    std::string text;
    int length = 1 + dice.below(6);
    for (int i = 0; i < length; ++i)
        text += TYPED[static_cast<size_t>(dice.below(static_cast<int>(TYPED.size())))];
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A cell anywhere, or on the menu bar or the status line a little more often.
std::pair<int, int> random_cell(Dice& dice, const ScreenSize& screen)
{
    int col = dice.below(screen.columns);
    int row = dice.below(screen.rows);
    if (dice.chance(10))
        row = 0;
    else if (dice.chance(6))
        row = screen.rows - 1;
    return {col, row};
}

std::string next_step(Dice& dice, const ScreenSize& screen)
{
    int roll = dice.below(100);
    if (roll < 28)
        return "key " + std::string(dice.pick(PLAIN_KEYS));
    if (roll < 36)
        return "key " + std::string(dice.pick(ALT_KEYS));
    if (roll < 37)
        return "key " + std::string(dice.pick(RARE_KEYS));
    if (roll < 45)
        return "type " + typed_text(dice);
    if (roll < 52) {
        // A menu title and then, usually, somewhere in the box below it.
        int col = dice.pick(MENU_TITLE_COLUMNS);
        std::string step = "click " + cell(col, 0);
        return step;
    }
    if (roll < 60) {
        // Inside a menu box that may be open: a few columns either way of
        // a title, on the rows of its items.
        int col = dice.pick(MENU_TITLE_COLUMNS) + dice.below(20);
        int row = 1 + dice.below(10);
        return "click " + cell(col, row);
    }
    if (roll < 76) {
        auto [col, row] = random_cell(dice, screen);
        return "click " + cell(col, row);
    }
    if (roll < 79) {
        auto [col, row] = random_cell(dice, screen);
        return "click " + cell(col, row) + " right";
    }
    if (roll < 85) {
        auto [col, row] = random_cell(dice, screen);
        return "double-click " + cell(col, row);
    }
    if (roll < 93) {
        auto [col, row] = random_cell(dice, screen);
        // Mostly short drags, as a window's frame or a scroll bar's thumb
        // is moved; sometimes across the screen.
        int col2 = col + dice.below(21) - 10;
        int row2 = row + dice.below(11) - 5;
        if (dice.chance(20)) {
            col2 = dice.below(screen.columns);
            row2 = dice.below(screen.rows);
        }
        col2 = std::max(0, std::min(screen.columns - 1, col2));
        row2 = std::max(0, std::min(screen.rows - 1, row2));
        return "drag " + cell(col, row) + " " + cell(col2, row2);
    }
    if (roll < 98)
        return "wait " + std::to_string(1 + dice.below(30));
    return "idle";
}

} // namespace

std::vector<std::string> make_steps(uint64_t seed, size_t steps, ScreenSize screen)
{
    Dice dice(seed);
    std::vector<std::string> out;
    out.reserve(steps + 1);
    out.push_back("key Enter");  // the banner
    for (size_t i = 0; i < steps; ++i)
        out.push_back(next_step(dice, screen));
    return out;
}

std::string script_text(uint64_t seed, const std::vector<std::string>& steps, size_t count)
{
    std::string text = "# codemo monkey, seed " + std::to_string(seed) + ", " + std::to_string(count) + " steps\n";
    for (size_t i = 0; i < count && i < steps.size(); ++i)
        text += steps[i] + "\n";
    return text;
}

} // namespace monkey
