// The open-file dialog: a name line with its history, two columns of the
// files and subdirectories of a directory filtered by a wildcard, a pane
// describing the focused entry, and a column of buttons. A wildcard or a
// directory typed into the name line lists again instead of closing; what
// the dialog hands back is a fully expanded file name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/dialog.h"
#include "dialogs/file_entry.h"
#include "objects/owned_string.h"

namespace corvane {

class FileList;
class FileNameLine;

// Options of the file dialog.
inline constexpr uint16_t FILE_OK_BUTTON = 0x0001;
inline constexpr uint16_t FILE_OPEN_BUTTON = 0x0002;
inline constexpr uint16_t FILE_REPLACE_BUTTON = 0x0004;
inline constexpr uint16_t FILE_CLEAR_BUTTON = 0x0008;
inline constexpr uint16_t FILE_HELP_BUTTON = 0x0010;
inline constexpr uint16_t FILE_NO_LOAD_DIR = 0x0100;

// The record a file dialog exchanges: a length byte and up to 79 characters.
inline constexpr uint16_t FILE_DIALOG_RECORD_SIZE = 80;

class FileDialog : public Dialog {
public:
    // A wildcard that holds a directory ("C:\DOCS\*.TXT") lists that
    // directory and resolves names in it; the name line shows it as given.
    FileDialog(std::string_view a_wildcard, std::string_view title, std::string_view name_caption,
               uint16_t dialog_options, uint16_t history_id);

    // The record receives the chosen file name.
    void get_data(void* record) override;
    void handle_event(Event& event) override;
    // The controls take the record; a wild name in it is listed at once.
    void set_data(const void* record) override;
    // Accepts a valid file name; a wildcard or a directory lists it instead
    // and keeps the dialog open, a bad one is reported.
    bool valid(uint16_t command) override;

    // The name line's text made a full name: resolved in `directory`, and
    // completed from the wildcard where it lacks a name or an extension;
    // at most 79 characters.
    std::string chosen_file_name();
    // `directory` followed by `wildcard`: what the list shows.
    std::string listed_pattern() const;

    FileNameLine* name_line = nullptr;  // subviews
    FileList* file_list = nullptr;
    std::string wildcard;               // at most 79 characters
    OwnedString* directory = nullptr;   // owning; ends in a backslash; absent before the first reading

protected:
    ~FileDialog() override;

private:
    // The same name before it is cut to 79 characters.
    std::string whole_file_name();
    void set_directory(std::string_view dir);
    void refuse(std::string_view text);
};

} // namespace corvane
