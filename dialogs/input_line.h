// The one-line text editor of the dialogs: a field of fixed maximum length
// that scrolls sideways under its cursor, with insert and overwrite modes, a
// selection made with the mouse, and a record of a length byte followed by
// the characters.
#pragma once

#include <cstdint>
#include <string_view>

#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_INPUT_LINE = 11;

// No text holds more characters than its length byte can count.
inline constexpr int MAX_INPUT_LENGTH = 255;

class InputLine : public View {
public:
    // `max_length` is cut to 0-255.
    InputLine(const Rect& bounds, int max_length);
    explicit InputLine(Stream& s);

    uint16_t data_size() override;
    void draw() override;
    void get_data(void* record) override;
    Palette palette() override;
    void handle_event(Event& event) override;
    void set_data(const void* record) override;
    void set_state(uint16_t flags, bool enable) override;
    // A line whose buffer the heap refused cannot be used.
    bool valid(uint16_t command) override;

    void store(Stream& s) const;

    // All of the text selected with the cursor at its start, or nothing.
    void select_all(bool enable);
    // Whether the text reaches past the left (-1) or the right (+1) edge.
    bool can_scroll(int direction) const;
    void delete_selection();

    int length() const { return text ? text[0] : 0; }
    std::string_view text_view() const;

    uint8_t* text = nullptr;  // owning: max_length + 1 bytes, a length byte first
    int16_t max_length = 0;
    int16_t cursor_pos = 0;
    int16_t first_pos = 0;
    int16_t sel_start = 0;
    int16_t sel_end = 0;

protected:
    ~InputLine() override;

private:
    // The text position under the pointer's column.
    int position_at(int x) const;
    void scroll_while_held(Event& event, int direction);
    void drag_selection(Event& event);
    bool edit(uint16_t key_code);
    char* chars() { return reinterpret_cast<char*>(text + 1); }
    void set_length(int n) { text[0] = static_cast<uint8_t>(n); }
};

} // namespace corvane
