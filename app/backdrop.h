// The backdrop: the backmost subview of the desktop, filling it with one
// pattern character in the application's first colour. It takes no part in
// selection and follows the desktop's size.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_BACKDROP = 30;
// The light shade block of code page 437.
inline constexpr uint8_t BACKDROP_PATTERN = 0xB0;

class Backdrop : public View {
public:
    Backdrop(const Rect& bounds, uint8_t pattern);
    // Load constructor: the view's fields, then the pattern byte.
    explicit Backdrop(Stream& s);

    void draw() override;
    Palette palette() override;

    void store(Stream& s) const;

    uint8_t pattern = 0;

protected:
    ~Backdrop() override = default;
};

} // namespace corvane
