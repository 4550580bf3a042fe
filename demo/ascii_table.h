// The character chart's grid: the 256 character codes in 32 columns of 8
// rows, with a block cursor on the current one. Keys and the mouse move the
// cursor, and every move is broadcast through the owner so that the report
// line beneath can follow.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_ASCII_TABLE = 10030;

// Broadcast by the table on every cursor move; the info is the character
// code under the cursor as a number.
inline constexpr uint16_t CMD_ASCII_CHAR_FOCUSED = 910;

inline constexpr int ASCII_TABLE_COLUMNS = 32;
inline constexpr int ASCII_TABLE_ROWS = 8;

class AsciiTable : public corvane::View {
public:
    explicit AsciiTable(const corvane::Rect& bounds);
    // Stored exactly as a view; the cursor is the current character.
    explicit AsciiTable(corvane::Stream& s);

    void draw() override;
    void handle_event(corvane::Event& event) override;

    void store(corvane::Stream& s) const { View::store(s); }

    // The code of the cell under the cursor.
    uint8_t current_char() const;

protected:
    ~AsciiTable() override = default;

private:
    void notify();
};

} // namespace codemo
