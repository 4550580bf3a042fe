#include "dialogs/file_info_pane.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/fills.h"
#include "core/format_text.h"
#include "dialogs/file_dialog.h"
#include "dialogs/file_paths.h"

namespace corvane {

namespace {

// Entry 30 of the dialog's palette.
constexpr uint8_t FILE_INFO_PANE_PALETTE[] = {1, 0x1E};
constexpr uint16_t COLOR_TEXT = 1;

// The two formats differ in the second field alone, a number here and a string below, and
// entry_line must pick the slot to match. 5 March 1995, 14:07 ends the line as "Mar  5, 1995
// 2:07pm".
constexpr std::string_view FILE_FORMAT = " %-12s %-9d %3s %2d, %4d  %2d:%02d%cm";
constexpr std::string_view DIRECTORY_FORMAT = " %-12s %-9s %3s %2d, %4d  %2d:%02d%cm";
constexpr std::string_view DIRECTORY_WORD = "Directory";
constexpr std::array<std::string_view, 12> MONTH_NAMES = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Cuts the text to the N - 1 bytes after the length byte; "Directory", nine letters, just fits the
// ten bytes of kind_text_.
template <size_t N>
void put_pstring(uint8_t (&to)[N], std::string_view text)
{
    const size_t n = std::min(text.size(), N - 1);
    to[0] = static_cast<uint8_t>(n);
    std::memcpy(to + 1, text.data(), n);
}

} // namespace

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds)
{
    event_mask |= EVT_BROADCAST;
}

Palette FileInfoPane::palette()
{
    return Palette(FILE_INFO_PANE_PALETTE);
}

void FileInfoPane::handle_event(Event& event)
{
    View::handle_event(event);
    if (event.what == EVT_BROADCAST && event.message.command == CMD_FILE_FOCUSED && event.message.info) {
        std::memcpy(&entry, event.message.info, sizeof entry);
        refresh();
    }
}

void FileInfoPane::forget_entry()
{
    entry = FileEntry{};
    refresh();
}

std::string FileInfoPane::entry_line() const
{
    if (entry.name_view().empty())
        return std::string();
    const UnpackedTime t = unpack_time(entry.time);
    // A damaged date names no month rather than reading past the table.
    put_pstring(month_text_, t.month >= 1 && t.month <= 12 ? MONTH_NAMES[size_t(t.month - 1)] : "");
    // Twelve-hour clock: 0 shows as 12 with 'a', 12 as 12 with 'p', 13 as 1 with 'p'.
    const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    FormatSlot size_slot = format_uint(entry.size);
    if (entry.is_directory()) {
        put_pstring(kind_text_, DIRECTORY_WORD);
        size_slot = format_string(kind_text_);
    }
    const FormatSlot params[] = {
        format_string(entry.name), size_slot,        format_string(month_text_), format_int(t.day),
        format_int(t.year),        format_int(hour), format_int(t.minute),       format_char(t.hour >= 12 ? 'p' : 'a'),
    };
    return format_text(entry.is_directory() ? DIRECTORY_FORMAT : FILE_FORMAT, params);
}

void FileInfoPane::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0)
        return;
    const auto color = static_cast<uint8_t>(map_color(COLOR_TEXT));
    DrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        fill_cells(b, 0, ' ', color, width);
        if (y == 0) {
            if (auto* dialog = dynamic_cast<FileDialog*>(owner)) {
                const std::string listed = expand_path(dialog->listed_pattern());
                // The path starts in column 1, which leaves it width - 1 cells; the entry line
                // brings its own leading blank.
                move_text_to_cells(b, 1, std::string_view(listed).substr(0, size_t(std::max(width - 1, 0))), color);
            }
        } else if (y == 1) {
            const std::string line = entry_line();
            move_text_to_cells(b, 0, std::string_view(line).substr(0, size_t(width)), color);
        }
        write_row(0, y, width, 1, b);
    }
}

} // namespace corvane
