// The calculator's number: a binary floating-point real of six bytes, with
// a 39-bit stored mantissa and about 11 significant decimal digits. Every
// operation rounds its exact result to that precision, so the digits shown
// are those this format gives, not those of the host's floating point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codemo {

// Byte 0 is the base-2 exponent biased by 129, and 0 means the value 0;
// bytes 1 to 5 hold the mantissa's 39 fraction bits, least significant byte
// first, with the sign in bit 7 of byte 5. The leading 1 is implicit:
// value = (-1)^sign * 1.fraction * 2^(byte0 - 129).
class Real48 {
public:
    static constexpr size_t SIZE = 6;
    using Bytes = std::array<uint8_t, SIZE>;

    // Zero.
    constexpr Real48() = default;

    // Any six bytes are a real; with exponent 0 they are all zero.
    static Real48 from_bytes(const Bytes& bytes);
    const Bytes& bytes() const { return bytes_; }

    // Rounded to the nearest real; every 64-bit integer is in range.
    static Real48 from_integer(int64_t value);
    // Decimal text: an optional "-", digits with at most one "." among
    // them, at least one digit and no more than 18. Anything else, or
    // text that is not wholly a number, gives nothing.
    static std::optional<Real48> from_decimal(std::string_view text);

    // Fixed-point text with `decimals` (0 to 10) digits after the point,
    // rounded half away from zero; a "-" only before a result that is not
    // all zeros. Nothing when the magnitude is 2^63 or more.
    std::optional<std::string> to_fixed(int decimals) const;

    bool is_zero() const { return bytes_[0] == 0; }
    bool is_negative() const { return !is_zero() && (bytes_[5] & 0x80) != 0; }
    Real48 negated() const;

    // Below zero, zero or above zero as |a| is below, equal to or above |b|.
    static int compare_magnitude(const Real48& a, const Real48& b);

    // The exact result rounded to the nearest real, ties to an even
    // mantissa; results below the smallest real become zero. Nothing when
    // the result is beyond the largest real, or for a division by zero.
    static std::optional<Real48> add(const Real48& a, const Real48& b);
    static std::optional<Real48> subtract(const Real48& a, const Real48& b);
    static std::optional<Real48> multiply(const Real48& a, const Real48& b);
    static std::optional<Real48> divide(const Real48& a, const Real48& b);

    // Every zero is stored as six zero bytes, so equal values have equal bytes.
    bool operator==(const Real48& other) const = default;

private:
    // sig * 2^exp2, plus something below sig's last bit when `sticky`,
    // rounded to a real; `sig` must hold at least 42 bits when `sticky` is
    // set, so that the rounding sees its guard bits.
    static std::optional<Real48> round_to_real(bool negative, int exp2, uint64_t sig, bool sticky);
    // num / den * 2^exp2, both below 2^62.
    static std::optional<Real48> from_ratio(bool negative, uint64_t num, uint64_t den, int exp2);

    // The 40-bit mantissa with its leading 1, and the exponent of its
    // last bit: value = mantissa * 2^unit_exponent.
    uint64_t mantissa() const;
    int unit_exponent() const;

    Bytes bytes_{};
};

} // namespace codemo
