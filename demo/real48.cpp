#include "demo/real48.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <utility>

namespace codemo {

namespace {

constexpr int EXPONENT_BIAS = 129;
constexpr int FRACTION_BITS = 39;
constexpr int MANTISSA_BITS = FRACTION_BITS + 1;
constexpr uint64_t LEADING_ONE = uint64_t{1} << FRACTION_BITS;
constexpr uint64_t FRACTION_MASK = LEADING_ONE - 1;
constexpr uint8_t SIGN_BIT = 0x80;
constexpr int MAX_BIASED_EXPONENT = 255;

// Bits kept below the smaller operand's last bit while adding: enough that
// only a sum whose operands lie far apart loses any, and then it has bits
// to spare for rounding.
constexpr int ADD_GUARD_BITS = 21;
// Quotient bits a long division produces: the mantissa, a round bit and a
// guard bit; what is left over becomes the sticky bit.
constexpr int QUOTIENT_BITS = MANTISSA_BITS + 2;

constexpr int MAX_DECIMALS = 10;
constexpr int MAX_INPUT_DIGITS = 18;
// Magnitudes from 2^63 on have integer parts that 64 bits cannot hold.
constexpr int MAX_FIXED_UNIT_EXPONENT = 63 - MANTISSA_BITS;

constexpr uint64_t power_of(uint64_t base, int exponent)
{
    uint64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= base;
    return p;
}

// x / 2^shift rounded half up.
uint64_t shift_rounding_half_up(uint64_t x, int shift)
{
    if (shift <= 0)
        return x;
    if (shift > 64)
        return 0;
    if (shift == 64)
        return x >> 63;
    return (x >> shift) + ((x >> (shift - 1)) & 1);
}

} // namespace

Real48 Real48::from_bytes(const Bytes& bytes)
{
    Real48 r;
    if (bytes[0] != 0)
        r.bytes_ = bytes;
    return r;
}

uint64_t Real48::mantissa() const
{
    uint64_t fraction = 0;
    for (size_t i = SIZE - 1; i >= 1; --i)
        fraction = (fraction << 8) | bytes_[i];
    return (fraction & FRACTION_MASK) | LEADING_ONE;
}

int Real48::unit_exponent() const
{
    return bytes_[0] - EXPONENT_BIAS - FRACTION_BITS;
}

Real48 Real48::negated() const
{
    Real48 r = *this;
    if (!is_zero())
        r.bytes_[5] ^= SIGN_BIT;
    return r;
}

int Real48::compare_magnitude(const Real48& a, const Real48& b)
{
    if (a.is_zero() || b.is_zero())
        return (a.is_zero() ? 0 : 1) - (b.is_zero() ? 0 : 1);
    if (a.bytes_[0] != b.bytes_[0])
        return a.bytes_[0] < b.bytes_[0] ? -1 : 1;
    uint64_t ma = a.mantissa();
    uint64_t mb = b.mantissa();
    return ma == mb ? 0 : ma < mb ? -1 : 1;
}

// ---- rounding ----------------------------------------------------------------

std::optional<Real48> Real48::round_to_real(bool negative, int exp2, uint64_t sig, bool sticky)
{
    if (sig == 0)
        return Real48{};
    const int length = std::bit_width(sig);
    uint64_t m;
    if (length > MANTISSA_BITS) {
        const int drop = length - MANTISSA_BITS;
        const uint64_t rest = sig & ((uint64_t{1} << drop) - 1);
        const uint64_t half = uint64_t{1} << (drop - 1);
        m = sig >> drop;
        exp2 += drop;
        // Nearest; on an exact tie, the even mantissa.
        if (rest > half || (rest == half && (sticky || (m & 1)))) {
            ++m;
            if (m >> MANTISSA_BITS) {
                m >>= 1;
                ++exp2;
            }
        }
    } else {
        m = sig << (MANTISSA_BITS - length);
        exp2 -= MANTISSA_BITS - length;
    }

    const int biased = exp2 + FRACTION_BITS + EXPONENT_BIAS;
    if (biased > MAX_BIASED_EXPONENT)
        return std::nullopt;
    Real48 r;
    if (biased < 1)
        return r;
    const uint64_t fraction = m & FRACTION_MASK;
    r.bytes_[0] = static_cast<uint8_t>(biased);
    for (size_t i = 1; i < SIZE; ++i)
        r.bytes_[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
    if (negative)
        r.bytes_[5] |= SIGN_BIT;
    return r;
}

std::optional<Real48> Real48::from_ratio(bool negative, uint64_t num, uint64_t den, int exp2)
{
    if (den == 0)
        return std::nullopt;
    if (num == 0)
        return Real48{};
    // Scaled so that the quotient lies in [1, 2): its first bit is a 1.
    while (num < den) {
        num <<= 1;
        --exp2;
    }
    while (num >= den << 1) {
        den <<= 1;
        ++exp2;
    }
    uint64_t q = 0;
    uint64_t rest = num;
    for (int i = 0; i < QUOTIENT_BITS; ++i) {
        q <<= 1;
        if (rest >= den) {
            rest -= den;
            q |= 1;
        }
        rest <<= 1;
    }
    return round_to_real(negative, exp2 - (QUOTIENT_BITS - 1), q, rest != 0);
}

// ---- conversions -------------------------------------------------------------

Real48 Real48::from_integer(int64_t value)
{
    const bool negative = value < 0;
    // Through the unsigned type, so the most negative value has a magnitude too.
    uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // An integer below 2^64 is far below the largest real.
    return *round_to_real(negative, 0, magnitude, false);
}

std::optional<Real48> Real48::from_decimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++count > MAX_INPUT_DIGITS)
                return std::nullopt;
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            if (point)
                ++decimals;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    return from_ratio(negative, digits, power_of(10, decimals), 0);
}

std::optional<std::string> Real48::to_fixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    const uint64_t scale = power_of(10, decimals);
    uint64_t whole = 0;
    uint64_t fraction = 0;   // the decimals as an integer below `scale`
    if (!is_zero()) {
        const uint64_t m = mantissa();
        const int e = unit_exponent();
        if (e > MAX_FIXED_UNIT_EXPONENT)
            return std::nullopt;
        if (e >= 0) {
            whole = m << e;
        } else {
            // value = whole + bits / 2^n, and bits * 10^d / 2^n is
            // bits * 5^d / 2^(n - d), which never needs more than 64 bits.
            const int n = -e;
            const uint64_t bits = n < 64 ? m & ((uint64_t{1} << n) - 1) : m;
            whole = n < 64 ? m >> n : 0;
            const uint64_t scaled = bits * power_of(5, decimals);
            fraction = n >= decimals ? shift_rounding_half_up(scaled, n - decimals) : scaled << (decimals - n);
            if (fraction >= scale) {
                fraction -= scale;
                ++whole;
            }
        }
    }

    // At most a sign, 19 digits, the point and 10 decimals.
    char buffer[40];
    const bool minus = is_negative() && (whole != 0 || fraction != 0);
    int length =
        std::snprintf(buffer, sizeof buffer, "%s%llu", minus ? "-" : "", static_cast<unsigned long long>(whole));
    if (decimals > 0)
        length += std::snprintf(buffer + length, sizeof buffer - static_cast<size_t>(length), ".%0*llu", decimals,
                                static_cast<unsigned long long>(fraction));
    return std::string(buffer, static_cast<size_t>(length));
}

// ---- arithmetic --------------------------------------------------------------

std::optional<Real48> Real48::add(const Real48& a, const Real48& b)
{
    if (a.is_zero())
        return b;
    if (b.is_zero())
        return a;
    // The larger magnitude first, so that a difference is never negative.
    const Real48* big = &a;
    const Real48* small = &b;
    if (compare_magnitude(a, b) < 0)
        std::swap(big, small);
    const int exp2 = big->unit_exponent();
    const int distance = exp2 - small->unit_exponent();
    const uint64_t x = big->mantissa() << ADD_GUARD_BITS;
    uint64_t y = small->mantissa() << ADD_GUARD_BITS;
    bool sticky = false;
    if (distance >= 64) {
        y = 0;
        sticky = true;
    } else if (distance > 0) {
        sticky = (y & ((uint64_t{1} << distance) - 1)) != 0;
        y >>= distance;
    }

    uint64_t sum;
    if (big->is_negative() == small->is_negative()) {
        sum = x + y;
    } else {
        // What was shifted out lies between 0 and 1 of the last bit kept:
        // the exact difference is just below x - y.
        sum = x - y - (sticky ? 1 : 0);
    }
    if (sum == 0 && !sticky)
        return Real48{};
    return round_to_real(big->is_negative(), exp2 - ADD_GUARD_BITS, sum, sticky);
}

std::optional<Real48> Real48::subtract(const Real48& a, const Real48& b)
{
    return add(a, b.negated());
}

std::optional<Real48> Real48::multiply(const Real48& a, const Real48& b)
{
    if (a.is_zero() || b.is_zero())
        return Real48{};
    // The 80-bit product of the mantissas from 20-bit halves, kept as its
    // top bits over 2^18 and a sticky bit for the rest.
    constexpr int HALF = MANTISSA_BITS / 2;
    constexpr uint64_t HALF_MASK = (uint64_t{1} << HALF) - 1;
    constexpr int DROPPED = 18;
    const uint64_t ma = a.mantissa();
    const uint64_t mb = b.mantissa();
    const uint64_t ah = ma >> HALF;
    const uint64_t al = ma & HALF_MASK;
    const uint64_t bh = mb >> HALF;
    const uint64_t bl = mb & HALF_MASK;
    const uint64_t middle = ah * bl + al * bh;
    const uint64_t low = al * bl;
    const uint64_t top = ((ah * bh) << (2 * HALF - DROPPED)) + (middle << (HALF - DROPPED)) + (low >> DROPPED);
    const bool sticky = (low & ((uint64_t{1} << DROPPED) - 1)) != 0;
    return round_to_real(a.is_negative() != b.is_negative(), a.unit_exponent() + b.unit_exponent() + DROPPED, top,
                         sticky);
}

std::optional<Real48> Real48::divide(const Real48& a, const Real48& b)
{
    if (b.is_zero())
        return std::nullopt;
    if (a.is_zero())
        return Real48{};
    return from_ratio(a.is_negative() != b.is_negative(), a.mantissa(), b.mantissa(),
                      a.unit_exponent() - b.unit_exponent());
}

} // namespace codemo
