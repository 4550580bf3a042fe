// A palette: a length-prefixed string of colour indexes into the owner's
// palette, or of attribute bytes at the top of the owner chain. It refers
// to bytes kept elsewhere (a constant table, or the application's palette
// that the colour dialog edits); a null palette means "none".
#pragma once

#include <cstdint>

namespace corvane {

class Palette {
public:
    constexpr Palette() = default;
    // `bytes` starts with the length byte; entries follow.
    constexpr explicit Palette(const uint8_t* bytes) : bytes_(bytes) {}
    explicit Palette(const char* bytes) : bytes_(reinterpret_cast<const uint8_t*>(bytes)) {}

    constexpr bool is_present() const { return bytes_ != nullptr; }
    constexpr uint8_t length() const { return bytes_ ? bytes_[0] : 0; }
    // Entry i counts from 1; an index beyond the length answers 0.
    constexpr uint8_t at(int i) const { return (bytes_ && i >= 1 && i <= bytes_[0]) ? bytes_[i] : 0; }
    constexpr const uint8_t* data() const { return bytes_; }

private:
    const uint8_t* bytes_ = nullptr;
};

} // namespace corvane
