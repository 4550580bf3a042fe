// An application on a fresh PC in colour text mode, for the dialog tests:
// the desktop is rows 1-23 of the 80 × 25 screen, the cells are read back
// from the text buffer, and a script of steps runs, one each, whenever the
// program idles for input (inside a modal dialog as well).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_base.h"
#include "dialogs/dialog.h"
#include "tests/support/machine_fixture.h"

namespace corvane::testing {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

// Colours of the dialog palette in the application's colour palette.
inline constexpr uint8_t ATTR_STATIC_TEXT = 0x70;
inline constexpr uint8_t ATTR_LABEL = 0x70;
inline constexpr uint8_t ATTR_LABEL_HIGHLIGHTED = 0x7F;
inline constexpr uint8_t ATTR_LABEL_SHORTCUT = 0x7E;
inline constexpr uint8_t ATTR_BUTTON = 0x20;
inline constexpr uint8_t ATTR_BUTTON_DEFAULT = 0x2B;
inline constexpr uint8_t ATTR_BUTTON_SELECTED = 0x2F;
inline constexpr uint8_t ATTR_BUTTON_DISABLED = 0x78;
inline constexpr uint8_t ATTR_BUTTON_SHORTCUT = 0x2E;
inline constexpr uint8_t ATTR_BUTTON_SHADOW = 0x70;

class TestApp : public AppBase {
public:
    void idle() override
    {
        ++idles;
        AppBase::idle();
    }
    int idles = 0;
};

// A command or broadcast as it reached a dialog.
struct Message {
    uint16_t what;
    uint16_t command;
    void* info;
    bool operator==(const Message&) const = default;
};

// A dialog that notes every command and broadcast reaching it, in order and
// before its controls see them, and ends its modal run on CMD_TEST_END.
class RecordingDialog : public Dialog {
public:
    RecordingDialog(const Rect& bounds, std::string_view title) : Dialog(bounds, title) {}
    void handle_event(Event& event) override;

    // The commands (only) that reached it.
    std::vector<uint16_t> commands() const;
    bool received(uint16_t command) const;

    std::vector<Message> messages;
};

// A stand-in for an input line: selectable, it takes every printable
// character typed while it has the focus, and may refuse to be valid.
class TypingView : public View {
public:
    explicit TypingView(const Rect& bounds, bool is_valid = true) : View(bounds), answer(is_valid)
    {
        options |= OPT_SELECTABLE;
    }
    void handle_event(Event& event) override
    {
        View::handle_event(event);
        if (event.what == EVT_KEY_DOWN && event.key.char_code() >= 0x20) {
            typed += static_cast<char>(event.key.char_code());
            consume_event(event);
        }
    }
    bool valid(uint16_t) override { return answer; }

    std::string typed;
    bool answer;
};

class DialogTest : public support::MachineFixture {
protected:
    DialogTest();
    ~DialogTest() override;

    static uint16_t cell(int x, int y);
    static uint8_t attr_at(int x, int y) { return static_cast<uint8_t>(cell(x, y) >> 8); }
    // The characters of a run of cells.
    static std::string text(int x, int y, int width);
    // The attributes of a run of cells.
    static std::vector<uint8_t> attrs(int x, int y, int width);

    // A key code in the BIOS buffer, as the keyboard interrupt leaves it.
    void key(uint16_t key_code);
    void mouse_to_cell(int x, int y);
    void mouse_press(bool down);

    // Steps of the script; each runs at one idle of the program.
    void step(std::function<void()> s) { steps_.add(std::move(s)); }
    void key_step(uint16_t key_code)
    {
        step([this, key_code] { key(key_code); });
    }
    void mouse_step(int x, int y)
    {
        step([this, x, y] { mouse_to_cell(x, y); });
    }
    void press_step(bool down)
    {
        step([this, down] { mouse_press(down); });
    }
    void click_step(int x, int y)
    {
        mouse_step(x, y);
        press_step(true);
        press_step(false);
    }
    // Ends the modal dialog with a command nothing else uses.
    void end_step();
    // All of the heap's free memory but `keep` bytes, taken in blocks;
    // give_back frees them again.
    using TakenBlocks = std::vector<std::pair<void*, size_t>>;
    static TakenBlocks take_heap_leaving(size_t keep);
    static void give_back(TakenBlocks& taken);
    // Steps for `n` message boxes to come: the text of each goes into the
    // answered list, and Enter answers it.
    std::shared_ptr<std::vector<std::string>> expect_boxes(int n);
    // Runs `d` modally on the desktop through the script. It stays on the
    // desktop for the test to look at, and goes with the application.
    uint16_t run(Dialog* d);
    // Routes the application's events until the script is done.
    void run_script();

    TestApp* app = nullptr;

private:
    support::StepScript steps_;
};

// The command that end_step ends a dialog with.
inline constexpr uint16_t CMD_TEST_END = 1999;

Event key_event(uint16_t key_code);

// Makes the DOS path the current directory of its drive; the test fails
// when DOS refuses it.
void change_dir(const char* path);

} // namespace corvane::testing
