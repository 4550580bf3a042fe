/*
 * Lets the user type or pick a file name, working from a directory and a wildcard that together
 * select the names listed. whole_file_name turns the typed text into a full path; valid either
 * accepts that path or, for a pattern or a directory, moves the listing there and answers false. A
 * modal run ends through handle_event with the button's command, and get_data hands back the name.
 * set_data reuses valid to load a listing when the record holds a pattern.
 */
#include "dialogs/file_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/fills.h"
#include "dialogs/button.h"
#include "dialogs/file_info_pane.h"
#include "dialogs/file_list.h"
#include "dialogs/file_name_line.h"
#include "dialogs/file_paths.h"
#include "dialogs/history_button.h"
#include "dialogs/label.h"
#include "dialogs/message_box.h"
#include "views/scroll_bar.h"

namespace corvane {

namespace {

constexpr std::string_view FILES_CAPTION = "~F~iles";
constexpr std::string_view INVALID_DIRECTORY_TEXT = "Invalid drive or directory.";
constexpr std::string_view INVALID_FILE_NAME_TEXT = "Invalid file name.";

struct ButtonSpec {
    uint16_t option;
    std::string_view title;
    uint16_t command;
};
// The buttons that answer the dialog, in their order down the column.
constexpr ButtonSpec ANSWER_BUTTONS[] = {
    {FILE_OPEN_BUTTON, "~O~pen", CMD_FILE_OPEN},
    {FILE_OK_BUTTON, "O~K~", CMD_FILE_OPEN},
    {FILE_REPLACE_BUTTON, "~R~eplace", CMD_FILE_REPLACE},
    {FILE_CLEAR_BUTTON, "~C~lear", CMD_FILE_CLEAR},
};
constexpr int BUTTON_LEFT = 35;
constexpr int BUTTON_RIGHT = 46;
constexpr int BUTTON_TOP = 3;
constexpr int BUTTON_SPACING = 3;

std::string trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string();
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string without_wildcards(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c != '?' && c != '*')
            out += c;
    }
    return out;
}

bool holds_path(std::string_view text)
{
    return text.find_first_of("\\:") != std::string_view::npos;
}

std::string cut_to_path_length(std::string text)
{
    text.resize(std::min(text.size(), MAX_PATH_LENGTH));
    return text;
}

} // namespace

FileDialog::FileDialog(std::string_view a_wildcard, std::string_view title, std::string_view name_caption,
                       uint16_t dialog_options, uint16_t history_id)
    : Dialog(Rect(15, 1, 64, 20), title)
{
    options |= OPT_CENTER_X | OPT_CENTER_Y;
    const std::string given = cut_to_path_length(std::string(a_wildcard));
    wildcard = given;

    name_line = new FileNameLine(Rect(3, 3, 31, 4), static_cast<int>(MAX_PATH_LENGTH));
    if (name_line && name_line->text) {
        // The name line's text is a length byte followed by the characters; the cut above keeps
        // the copy within the length the line was created with.
        name_line->text[0] = static_cast<uint8_t>(given.size());
        std::memcpy(name_line->text + 1, given.data(), given.size());
    }
    insert(name_line);
    insert(new Label(Rect(2, 2, 3 + marked_text_length(name_caption), 3), name_caption, name_line));
    insert(new HistoryButton(Rect(31, 3, 34, 4), name_line, history_id));
    auto* bar = new ScrollBar(Rect(3, 14, 34, 15));
    insert(bar);
    file_list = new FileList(Rect(3, 6, 34, 14), bar);
    insert(file_list);
    insert(new Label(Rect(2, 5, 8, 6), FILES_CAPTION, file_list));

    int top = BUTTON_TOP;
    auto add_button = [&](std::string_view caption, uint16_t command, uint8_t flags) {
        insert(new Button(Rect(BUTTON_LEFT, top, BUTTON_RIGHT, top + 2), caption, command, flags));
        top += BUTTON_SPACING;
    };
    // The first answer button the options ask for becomes the default, and the rest, Cancel
    // included, are normal. Open with Replace gives Open at row 3 as the default, Replace at row 6
    // and Cancel at row 9.
    uint8_t flags = BUTTON_DEFAULT;
    for (const ButtonSpec& b : ANSWER_BUTTONS) {
        if (dialog_options & b.option) {
            add_button(b.title, b.command, flags);
            flags = BUTTON_NORMAL;
        }
    }
    add_button("Cancel", CMD_CANCEL, BUTTON_NORMAL);
    if (dialog_options & FILE_HELP_BUTTON)
        add_button("Help", CMD_HELP, BUTTON_NORMAL);
    insert(new FileInfoPane(Rect(1, 16, 48, 18)));
    select_next(false);

    // A pattern given with its directory is split here, so that the names
    // picked from the listing are looked for where they were listed.
    if (holds_path(given)) {
        const PathParts parts = split_path(cut_to_path_length(expand_path(given)));
        set_directory(parts.dir);
        wildcard = parts.name + parts.ext;
    }
    if (!(dialog_options & FILE_NO_LOAD_DIR)) {
        // The current directory serves only when the pattern brought none.
        if (!directory)
            set_directory(current_directory());
        if (file_list)
            file_list->read_directory(listed_pattern());
    }
}

FileDialog::~FileDialog()
{
    free_string(directory);
}

std::string FileDialog::listed_pattern() const
{
    return std::string(text_of(directory)) + wildcard;
}

void FileDialog::set_directory(std::string_view dir)
{
    // The old string goes before the new one is made, so `dir` must not view the text of
    // `directory` itself.
    free_string(directory);
    directory = own_string(dir);
}

void FileDialog::refuse(std::string_view text)
{
    message_box(text, nullptr, BOX_ERROR | BOX_OK_BUTTON);
}

std::string FileDialog::chosen_file_name()
{
    return cut_to_path_length(whole_file_name());
}

std::string FileDialog::whole_file_name()
{
    std::string s = name_line ? trimmed(name_line->text_view()) : std::string();
    // A leading backslash or a drive letter marks a text that is not looked for under `directory`.
    const bool absolute = !s.empty() && (s.front() == '\\' || (s.size() >= 2 && s[1] == ':'));
    s = expand_path(absolute ? s : std::string(text_of(directory)) + s);

    const PathParts parts = split_path(s);
    if ((parts.name.empty() || parts.ext.empty()) && !is_directory(s)) {
        const PathParts wild = split_path(wildcard);
        if (parts.name.empty() && parts.ext.empty())
            s = parts.dir + wild.name + wild.ext;
        else if (parts.name.empty())
            s = parts.dir + wild.name + parts.ext;
        else if (is_wild(parts.name))
            s = parts.dir + parts.name + wild.ext;
        else
            s = parts.dir + parts.name + without_wildcards(wild.ext);
    }
    return s;
}

void FileDialog::get_data(void* record)
{
    const std::string name = chosen_file_name();
    auto* to = static_cast<uint8_t*>(record);
    // Clears the whole record, so no bytes of an earlier, longer name remain after this one.
    std::memset(to, 0, FILE_DIALOG_RECORD_SIZE);
    to[0] = static_cast<uint8_t>(name.size());
    std::memcpy(to + 1, name.data(), name.size());
}

void FileDialog::set_data(const void* record)
{
    Dialog::set_data(record);
    const auto* from = static_cast<const uint8_t*>(record);
    const std::string_view text(reinterpret_cast<const char*>(from + 1), std::min<size_t>(from[0], MAX_PATH_LENGTH));
    if (!text.empty() && is_wild(text)) {
        // Called for its effect, with the answer unused: it reads the name line, not `text`, so
        // Dialog::set_data has to come first, and it lists what the line names.
        valid(CMD_FILE_INIT);
        if (name_line)
            name_line->select();
    }
}

void FileDialog::handle_event(Event& event)
{
    // The base class goes first and may use up the event, so its kind is tested only afterwards.
    Dialog::handle_event(event);
    if (event.what != EVT_COMMAND)
        return;
    switch (event.message.command) {
    case CMD_FILE_OPEN:
    case CMD_FILE_REPLACE:
    case CMD_FILE_CLEAR:
        if (state & STATE_MODAL) {
            end_modal(event.message.command);
            consume_event(event);
        }
        break;
    default:
        break;
    }
}

bool FileDialog::valid(uint16_t command)
{
    if (command == CMD_VALID)
        return true;
    if (!Dialog::valid(command))
        return false;
    // These two commands pass whatever the name line holds.
    if (command == CMD_CANCEL || command == CMD_FILE_CLEAR)
        return true;

    // The whole name is judged: one too long for DOS, in a folder the host
    // nests deeper than DOS could, would otherwise be cut into the name of
    // something else and handed back, or listed as such.
    const std::string name = whole_file_name();
    const bool wild = is_wild(name);
    if (!wild && !is_directory(name)) {
        if (name.size() <= MAX_PATH_LENGTH && valid_file_name(name))
            return true;
        refuse(INVALID_FILE_NAME_TEXT);
        return false;
    }
    const PathParts parts = split_path(name);
    const std::string dir = wild ? parts.dir : name;
    const size_t listed_length = with_backslash(dir).size() + (wild ? parts.name.size() + parts.ext.size() : wildcard.size());
    if (!path_valid(dir) || listed_length > MAX_PATH_LENGTH) {
        refuse(INVALID_DIRECTORY_TEXT);
        if (name_line)
            name_line->select();
        return false;
    }
    // Reached only once the directory is accepted, so a refusal leaves the old directory and
    // wildcard in place. A plain directory keeps the present wildcard, and both must be set before
    // the list is read below.
    set_directory(with_backslash(dir));
    if (wild)
        wildcard = parts.name + parts.ext;

    // For CMD_FILE_INIT the list does not take the focus; set_data selects the name line instead.
    if (command != CMD_FILE_INIT && file_list)
        file_list->select();
    if (file_list)
        file_list->read_directory(listed_pattern());
    // False although nothing was refused: a new listing is not yet a chosen file, so the command
    // does not pass.
    return false;
}

} // namespace corvane
