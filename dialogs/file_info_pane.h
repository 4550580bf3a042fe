// The two lines under the file list: the directory and wildcard listed,
// and the name, size (or "Directory"), date and time of the focused entry.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/file_entry.h"
#include "views/view.h"

namespace corvane {

class FileInfoPane : public View {
public:
    explicit FileInfoPane(const Rect& bounds);

    void draw() override;
    Palette palette() override;
    void handle_event(Event& event) override;

    // The line describing `entry`; blank for an entry without a name.
    std::string entry_line() const;

    // A listing without entries: nothing is focused, and the path line
    // names what was listed.
    void forget_entry();

    FileEntry entry;

protected:
    ~FileInfoPane() override = default;

private:
    // The texts handed to the formatter sit in the object, inside the
    // memory image, as the formatter's string slots require.
    mutable uint8_t kind_text_[10] = {};
    mutable uint8_t month_text_[4] = {};
};

} // namespace corvane
