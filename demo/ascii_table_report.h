// The character chart's report line: the character under the table's
// cursor, then its code in decimal and in hexadecimal. It learns of every
// move from the table's broadcast.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_ASCII_REPORT = 10031;

class AsciiReport : public corvane::View {
public:
    explicit AsciiReport(const corvane::Rect& bounds);
    // The view's fields, then the character as four bytes.
    explicit AsciiReport(corvane::Stream& s);

    void draw() override;
    void handle_event(corvane::Event& event) override;

    void store(corvane::Stream& s) const;

    // The low byte is the character code.
    uint32_t ascii_char = 0;

protected:
    ~AsciiReport() override = default;
};

} // namespace codemo
