/*
 * Copies the focused entry's name into the input line when the list broadcasts it, unless the line
 * itself is selected, so that text being typed is not overwritten. A directory's name is followed
 * by a backslash and the dialog's wildcard, which makes it a pattern: DOCS with *.TXT shows as
 * DOCS\*.TXT.
 */
#include "dialogs/file_name_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/file_dialog.h"
#include "dialogs/file_entry.h"

namespace corvane {

FileNameLine::FileNameLine(const Rect& bounds, int max_length_) : InputLine(bounds, max_length_)
{
    event_mask |= EVT_BROADCAST;
}

void FileNameLine::handle_event(Event& event)
{
    InputLine::handle_event(event);
    if (event.what != EVT_BROADCAST || event.message.command != CMD_FILE_FOCUSED || (state & STATE_SELECTED) ||
        !text || !event.message.info)
        return;
    const auto& entry = *static_cast<const FileEntry*>(event.message.info);
    std::string shown(entry.name_view());
    if (entry.is_directory()) {
        shown += '\\';
        if (auto* dialog = dynamic_cast<FileDialog*>(owner))
            shown += dialog->wildcard;
    }
    // A long wildcard after a directory's name must not run past the field.
    const size_t n = std::min(shown.size(), static_cast<size_t>(std::max<int>(max_length, 0)));
    text[0] = static_cast<uint8_t>(n);
    std::memcpy(text + 1, shown.data(), n);
    select_all(false);
}

} // namespace corvane
