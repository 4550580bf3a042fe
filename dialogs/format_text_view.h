// A fixed text whose content is formatted from a parameter record that the
// dialog's owner keeps: set_data hands over the record's address and every
// redraw formats the text afresh from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/fixed_text.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_FORMAT_TEXT = 20;

class FormatText : public FixedText {
public:
    // `param_count` is the number of 4-byte slots the record holds.
    FormatText(const Rect& bounds, std::string_view text, int16_t param_count);
    explicit FormatText(Stream& s);

    uint16_t data_size() override;
    // Keeps the address only; the caller keeps the record alive while the
    // text may be drawn.
    void set_data(const void* record) override;
    std::string display_text() override;

    void store(Stream& s) const;

    int16_t param_count = 0;
    const void* params = nullptr;  // non-owning; never stored

protected:
    ~FormatText() override = default;
};

} // namespace corvane
