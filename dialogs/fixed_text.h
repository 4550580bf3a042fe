// A static text in a dialog: words wrapped to the view's width, with code 13
// (and a following 10) ending a paragraph and code 3 at the start of a
// paragraph centring every line of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/owned_string.h"
#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_FIXED_TEXT = 17;

// The control characters the wrapping understands.
inline constexpr char TEXT_CENTER = 3;
inline constexpr char TEXT_RETURN = 13;
inline constexpr char TEXT_LINE_FEED = 10;

class FixedText : public View {
public:
    FixedText(const Rect& bounds, std::string_view text);
    explicit FixedText(Stream& s);

    void draw() override;
    Palette palette() override;
    // 18: the text to draw; here a copy of `text`.
    virtual std::string display_text();

    void store(Stream& s) const;

    OwnedString* text = nullptr;  // owning; absent for an empty text

protected:
    ~FixedText() override;
};

} // namespace corvane
