/*
 * Two views show one directory here, a tree and an input line, and show_directory sets both so
 * that they agree. The Chdir and Revert commands reach it through handle_event, and neither
 * changes the current directory. That happens in valid, which works from the text in the line, not
 * from the entry focused in the tree. A name typed by hand therefore counts even though the tree
 * still shows another place.
 */
#include "dialogs/change_dir_dialog.h"

#include <algorithm>
#include <vector>

#include "dialogs/button.h"
#include "dialogs/dir_collection.h"
#include "dialogs/dir_list_box.h"
#include "dialogs/file_paths.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/message_box.h"
#include "views/scroll_bar.h"

namespace corvane {

namespace {

constexpr std::string_view TITLE = "Change Directory";
constexpr std::string_view INVALID_DIRECTORY_TEXT = "Invalid directory.";
constexpr int BUTTON_LEFT = 35;
constexpr int BUTTON_RIGHT = 45;
constexpr int BUTTON_TOP = 6;
constexpr int BUTTON_SPACING = 3;

} // namespace

ChangeDirDialog::ChangeDirDialog(uint16_t dialog_options, uint16_t history_id) : Dialog(Rect(16, 2, 64, 20), TITLE)
{
    options |= OPT_CENTER_X | OPT_CENTER_Y;

    // Created before its label and history button, which both take its pointer; the scroll bar
    // likewise precedes the list it serves.
    dir_input = new InputLine(Rect(3, 3, 30, 4), CHDIR_INPUT_LENGTH);
    insert(dir_input);
    insert(new Label(Rect(2, 2, 17, 3), "Directory ~n~ame", dir_input));
    insert(new HistoryButton(Rect(30, 3, 33, 4), dir_input, history_id));
    auto* bar = new ScrollBar(Rect(32, 6, 33, 16));
    insert(bar);
    dir_list = new DirListBox(Rect(3, 6, 32, 16), bar);
    insert(dir_list);
    insert(new Label(Rect(2, 5, 17, 6), "Directory ~t~ree", dir_list));

    // Each button is two rows high with a blank row after it: tops at 6, 9, 12 and, with Help, 15,
    // which ends at 17 inside the 18-row dialog.
    int top = BUTTON_TOP;
    auto add_button = [&](std::string_view caption, uint16_t command, uint8_t flags) {
        auto* b = new Button(Rect(BUTTON_LEFT, top, BUTTON_RIGHT, top + 2), caption, command, flags);
        insert(b);
        top += BUTTON_SPACING;
        return b;
    };
    ok_button = add_button("O~K~", CMD_OK, BUTTON_DEFAULT);
    chdir_button = add_button("~C~hdir", CMD_GO_TO_DIR, BUTTON_NORMAL);
    add_button("~R~evert", CMD_REVERT_DIR, BUTTON_NORMAL);
    if (dialog_options & CHDIR_HELP_BUTTON)
        add_button("Help", CMD_HELP, BUTTON_NORMAL);

    if (!(dialog_options & CHDIR_NO_LOAD_DIR) && dir_list)
        show_directory(current_directory());
    select_next(false);
}

uint16_t ChangeDirDialog::data_size()
{
    return 0;
}

void ChangeDirDialog::get_data(void*)
{
}

void ChangeDirDialog::set_data(const void*)
{
}

void ChangeDirDialog::set_input_text(std::string_view text)
{
    if (!dir_input)
        return;
    // The line takes no more than it holds; a longer path is cut.
    std::vector<uint8_t> record(size_t(std::max<int>(dir_input->max_length, 0)) + 1, 0);
    // The record is a length byte followed by the characters. With a max_length of 68 it has 69
    // bytes, and a 70-character path is stored as 68 and its first 68 characters.
    const size_t n = std::min(text.size(), record.size() - 1);
    record[0] = static_cast<uint8_t>(n);
    std::copy_n(text.begin(), n, record.begin() + 1);
    // Taking the record redraws the line, its text all selected.
    dir_input->set_data(record.data());
}

void ChangeDirDialog::show_directory(std::string_view dir)
{
    const std::string shown = without_backslash(dir);
    if (dir_list)
        dir_list->new_directory(shown);
    set_input_text(shown);
}

void ChangeDirDialog::handle_event(Event& event)
{
    Dialog::handle_event(event);
    if (event.what != EVT_COMMAND || !dir_list)
        return;
    std::string dir;
    switch (event.message.command) {
    case CMD_REVERT_DIR:
        dir = current_directory();
        break;
    case CMD_GO_TO_DIR: {
        const DirCollection* tree = dir_list->dirs();
        const int16_t at = dir_list->focused;
        // An empty list or a focus outside it leaves nothing to go to; the command is then left
        // unconsumed.
        if (!tree || at < 0 || at >= tree->count)
            return;
        // The drives entry is no path, so it skips the checks below; for the rest, the empty test
        // must come before dir[0] is read.
        dir = std::string(text_of(tree->entry_at(at)->directory));
        // A drive that does not answer, or a directory deeper than DOS
        // keeps as a current one, shows nothing new.
        if (dir != DRIVES_ENTRY && (dir.empty() || !drive_valid(dir[0]) || dir.size() > MAX_DIRECTORY_LENGTH))
            return;
        break;
    }
    default:
        return;
    }
    show_directory(dir);
    dir_list->select();
    consume_event(event);
}

bool ChangeDirDialog::valid(uint16_t command)
{
    if (command != CMD_OK)
        return true;
    std::string full = expand_path(dir_input ? dir_input->text_view() : std::string_view{});
    // The minimum matters: resizing straight to the limit would pad a shorter path with null
    // characters.
    full.resize(std::min(full.size(), MAX_PATH_LENGTH));
    // The check is the change itself, so a successful call with CMD_OK has already moved the
    // current directory.
    if (change_directory(without_backslash(full)))
        return true;
    message_box(INVALID_DIRECTORY_TEXT, nullptr, BOX_ERROR | BOX_OK_BUTTON);
    return false;
}

} // namespace corvane
