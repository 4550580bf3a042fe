// The change-directory dialog: a directory name line with its history, the
// directory tree to walk with Chdir or a double click, Revert back to the
// directory that is current, and OK, which makes the typed directory the
// current one. It exchanges no data; its effect is the change it makes.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogs/dialog.h"

namespace corvane {

class Button;
class DirListBox;
class InputLine;

// Options of the dialog.
inline constexpr uint16_t CHDIR_NO_LOAD_DIR = 0x0001;
inline constexpr uint16_t CHDIR_HELP_BUTTON = 0x0002;

// Show the tree of the focused entry's directory.
inline constexpr uint16_t CMD_GO_TO_DIR = 804;
// Show the tree of the directory that is current.
inline constexpr uint16_t CMD_REVERT_DIR = 805;

// The longest directory name the dialog's line holds.
inline constexpr int CHDIR_INPUT_LENGTH = 68;

class ChangeDirDialog : public Dialog {
public:
    ChangeDirDialog(uint16_t dialog_options, uint16_t history_id);

    uint16_t data_size() override;
    void get_data(void* record) override;
    // Chdir and Revert show another tree; the line follows them.
    void handle_event(Event& event) override;
    void set_data(const void* record) override;
    // OK changes the current directory to the typed one, or says it
    // cannot; everything else is accepted.
    bool valid(uint16_t command) override;

    // The tree and the line show the directory: a root keeps its
    // backslash, any other directory has none at the end.
    void show_directory(std::string_view dir);

    InputLine* dir_input = nullptr;  // subviews
    DirListBox* dir_list = nullptr;
    Button* ok_button = nullptr;
    Button* chdir_button = nullptr;

protected:
    ~ChangeDirDialog() override = default;

private:
    void set_input_text(std::string_view text);
};

} // namespace corvane
