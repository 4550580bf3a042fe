// A read-only view of a text file: the whole file is read into memory as a
// list of lines when the view is made or loaded, and drawn scrolled by the
// window's two bars, every byte shown as its glyph.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/owned_string.h"
#include "views/scroll_view.h"

namespace codemo {

class LineCollection;

inline constexpr uint16_t TYPE_ID_FILE_VIEWER = 10080;

// A line keeps this many characters; the rest of a longer one is skipped.
inline constexpr int MAX_LINE_LENGTH = 255;

class FileViewer : public corvane::ScrollView {
public:
    FileViewer(const corvane::Rect& bounds, corvane::ScrollBar* h_bar, corvane::ScrollBar* v_bar,
               std::string_view file_name);
    // Only the name is stored: the file is read again, and a file that has
    // gone says so and makes the view invalid.
    explicit FileViewer(corvane::Stream& s);

    void draw() override;
    // Becoming exposed brings the bars up to date with the content size.
    void set_state(uint16_t flags, bool enable) override;
    // False for every command once the file could not be read, so the view
    // validation throws the new window away.
    bool valid(uint16_t command) override;

    void store(corvane::Stream& s) const;

    // Reads the file afresh; the user is told when it cannot be opened or
    // read, or when not all of it fits.
    void open_file(std::string_view name);

    corvane::OwnedString* file_name = nullptr;   // owning; absent for an empty name
    LineCollection* file_lines = nullptr;        // owning
    bool is_valid = false;

protected:
    ~FileViewer() override;
};

} // namespace codemo
