// The calculator's six-byte real: its bytes for known values, rounding to
// the nearest mantissa with ties to even, overflow and underflow at the
// ends of the exponent, decimal text in and fixed-point text out.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "demo/real48.h"

namespace codemo {
namespace {

using Bytes = Real48::Bytes;

// Writes the bytes in the order bytes() gives them, as two upper-case digits each with single
// spaces between, so a result can be compared with the expected strings as text and a mismatch
// shows which byte is off.
std::string hex(const Real48& r)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : r.bytes()) {
        if (!s.empty())
            s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// A missing result becomes "none", which no byte string can equal, so an unexpected overflow or
// refused text fails its comparison readably instead of reading an empty optional.
std::string hex(const std::optional<Real48>& r)
{
    return r ? hex(*r) : "none";
}

Real48 real(const Bytes& b)
{
    return Real48::from_bytes(b);
}

// EXPECT_TRUE records a failure but does not stop the test. The fallback to zero then gives the
// caller a value to go on with, so look for this failure first when later checks in the same test
// also fail.
Real48 decimal(const char* text)
{
    std::optional<Real48> r = Real48::from_decimal(text);
    EXPECT_TRUE(r) << text;
    return r.value_or(Real48{});
}

// The first byte is the exponent plus 129, so 0x81 stands for 2^0. The other five hold 39 fraction
// bits, lowest byte first. The leading 1 is not stored, and the top bit of the last byte is the
// sign.
const Real48 ONE = real({0x81, 0, 0, 0, 0, 0});
// Every fraction bit is set and the sign is clear: (2 - 2^-39) * 2^126.
const Real48 LARGEST = real({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
// Exponent byte 1 is the lowest that is not zero, which gives 2^-128.
const Real48 SMALLEST = real({0x01, 0, 0, 0, 0, 0});
// 0x59 is 89, and 89 - 129 = -40. This is half of the last mantissa bit of ONE, so adding it to
// ONE makes an exact tie.
const Real48 TWO_TO_MINUS_40 = real({0x59, 0, 0, 0, 0, 0});
const Real48 TWO_TO_MINUS_41 = real({0x58, 0, 0, 0, 0, 0});
const Real48 TWO_TO_MINUS_80 = real({0x31, 0, 0, 0, 0, 0});
const Real48 ONE_PLUS_ULP = real({0x81, 0x01, 0, 0, 0, 0});    // 1 + 2^-39

TEST(Real48, DecimalValuesPackToTheirSixBytes)
{
    struct Case {
        const char* text;
        const char* bytes;
    };
    // For example, 100 is 1.5625 * 2^6: the exponent byte is 129 + 6 = 0x87, and 0.5625 * 128 =
    // 0x48 lands in the last byte. Its negative only adds 0x80 there, giving C8.
    const Case cases[] = {
        {"0", "00 00 00 00 00 00"},
        {"-0", "00 00 00 00 00 00"},
        {"1", "81 00 00 00 00 00"},
        {"-1", "81 00 00 00 00 80"},
        {"0.5", "80 00 00 00 00 00"},
        {"100", "87 00 00 00 00 48"},
        {"-100", "87 00 00 00 00 C8"},
        {"0.1", "7D CD CC CC CC 4C"},
        {"0.05", "7C CD CC CC CC 4C"},
        {"0.000000000001", "59 6F 09 CC BC 0C"},
        {"1000000000000000", "B2 A0 31 A9 5F 63"},
        // 47 significant bits: rounded to the nearest multiple of 128.
        {"123456789012345", "AF BF 1B 0C 91 60"},
        {"5.", "83 00 00 00 00 20"},
        {".5", "80 00 00 00 00 00"},
        {"000000000000000002", "82 00 00 00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(Real48::from_decimal(c.text)), c.bytes) << c.text;

    EXPECT_EQ(hex(Real48::from_integer(100)), "87 00 00 00 00 48");
    // 2^63 - 1 needs 63 bits and the mantissa holds 40, so it rounds up to 2^63, with exponent
    // byte 129 + 63 = 0xC0.
    EXPECT_EQ(hex(Real48::from_integer(INT64_MAX)), "C0 00 00 00 00 00");
    // The magnitude 2^63 does not fit in an int64_t, so the conversion must not simply negate its
    // argument.
    EXPECT_EQ(hex(Real48::from_integer(INT64_MIN)), "C0 00 00 00 00 80");
}

TEST(Real48, TextThatIsNotWhollyANumberHasNoValue)
{
    // The last text is nothing but digits and would fit in an int64_t, yet its nineteen digits are
    // refused.
    for (const char* text : {"", "-", ".", "-.", "1.2.3", "12a", "Error", " 5", "+5", "1e5", "--1",
                             "1234567890123456789"})
        EXPECT_FALSE(Real48::from_decimal(text)) << '"' << text << '"';
}

TEST(Real48, AnySixBytesAreARealAndEveryZeroIsTheSame)
{
    // Exponent 0 is zero, whatever the other bytes say.
    Real48 damaged = real({0x00, 0x12, 0x34, 0x56, 0x78, 0x9A});
    EXPECT_TRUE(damaged.is_zero());
    EXPECT_FALSE(damaged.is_negative());
    EXPECT_EQ(damaged, Real48{});
    // The stray mantissa and sign bytes do not come back out, so bytes read in with exponent 0 are
    // not reproduced.
    EXPECT_EQ(hex(damaged), "00 00 00 00 00 00");
    EXPECT_EQ(hex(Real48{}.negated()), "00 00 00 00 00 00");
    EXPECT_EQ(hex(ONE.negated()), "81 00 00 00 00 80");
}

TEST(Real48, ArithmeticRoundsToTheNearestMantissaWithTiesToEven)
{
    struct Case {
        const char* what;
        // Kept optional so that an operation without a value fails only its own row, as "none".
        std::optional<Real48> result;
        const char* bytes;
    };
    // Squared, this is 1 + 2^-19 + 2^-40. The last term is half a unit, so the tie drops it and
    // leaves the even mantissa.
    const Real48 a = real({0x81, 0, 0, 0x08, 0, 0});       // 1 + 2^-20
    // The product a * b is 1 + 2^-19 plus slightly more than one and a half units of 2^-39, so it
    // rounds up to two units.
    const Real48 b = real({0x81, 0x01, 0, 0x08, 0, 0});    // 1 + 2^-20 + 2^-39
    // Just below 1 the mantissa steps are 2^-40, half as wide as above it. That makes 1 - 2^-41 a
    // tie, which goes to the even neighbour 1. In (1+2^-39)-1 the leading bits cancel and the rest
    // is shifted up to exponent 0x5A, which is -39.
    const Case cases[] = {
        {"1/3", Real48::divide(ONE, decimal("3")), "7F AB AA AA AA 2A"},
        {"2/3", Real48::divide(decimal("2"), decimal("3")), "80 AB AA AA AA 2A"},
        {"-7/3", Real48::divide(decimal("-7"), decimal("3")), "82 55 55 55 55 95"},
        {"10/3", Real48::divide(decimal("10"), decimal("3")), "82 55 55 55 55 55"},
        {"0.1*3", Real48::multiply(decimal("0.1"), decimal("3")), "7F 9A 99 99 99 19"},
        {"-2*-50", Real48::multiply(decimal("-2"), decimal("-50")), "87 00 00 00 00 48"},
        // Half a unit: the even neighbour, below or above.
        {"1+2^-40", Real48::add(ONE, TWO_TO_MINUS_40), "81 00 00 00 00 00"},
        {"(1+2^-39)+2^-40", Real48::add(ONE_PLUS_ULP, TWO_TO_MINUS_40), "81 02 00 00 00 00"},
        {"(1+2^-20)^2, a tie", Real48::multiply(a, a), "81 00 00 10 00 00"},
        {"(1+2^-20)(1+2^-20+2^-39), past the tie", Real48::multiply(a, b), "81 02 00 10 00 00"},
        // Differences: one that loses the leading bits, a tie on the way
        // down, and an operand far below the last bit.
        {"(1+2^-39)-1", Real48::subtract(ONE_PLUS_ULP, ONE), "5A 00 00 00 00 00"},
        {"1-2^-41", Real48::subtract(ONE, TWO_TO_MINUS_41), "81 00 00 00 00 00"},
        {"1-2^-80", Real48::subtract(ONE, TWO_TO_MINUS_80), "81 00 00 00 00 00"},
        {"2^-80-1", Real48::subtract(TWO_TO_MINUS_80, ONE), "81 00 00 00 00 80"},
        {"1-1", Real48::subtract(ONE, ONE), "00 00 00 00 00 00"},
        {"0+(-1)", Real48::add(Real48{}, ONE.negated()), "81 00 00 00 00 80"},
        {"0/5", Real48::divide(Real48{}, decimal("5")), "00 00 00 00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(c.result), c.bytes) << c.what;
}

TEST(Real48, BeyondTheLargestRealIsNothingAndBelowTheSmallestIsZero)
{
    EXPECT_FALSE(Real48::add(LARGEST, LARGEST));
    EXPECT_FALSE(Real48::multiply(LARGEST, decimal("2")));
    EXPECT_FALSE(Real48::divide(LARGEST, decimal("0.5")));
    EXPECT_FALSE(Real48::subtract(LARGEST.negated(), LARGEST));
    // Division by zero has no value either, and a zero dividend does not change that.
    EXPECT_FALSE(Real48::divide(ONE, Real48{}));
    EXPECT_FALSE(Real48::divide(Real48{}, Real48{}));
    // The largest rounds up past the end when half a unit is added.
    EXPECT_FALSE(Real48::multiply(LARGEST, real({0x81, 0x01, 0, 0, 0, 0})));
    EXPECT_EQ(hex(Real48::multiply(LARGEST, ONE)), "FF FF FF FF FF 7F");

    // The exact 2^-129 would need exponent byte 0, which means zero. Unlike overflow, the result
    // is still a value.
    EXPECT_EQ(hex(Real48::divide(SMALLEST, decimal("2"))), "00 00 00 00 00 00");
    EXPECT_EQ(hex(Real48::multiply(SMALLEST, SMALLEST)), "00 00 00 00 00 00");
    EXPECT_EQ(hex(Real48::multiply(SMALLEST, decimal("2"))), "02 00 00 00 00 00");
}

TEST(Real48, MagnitudesCompareWhateverTheSign)
{
    EXPECT_EQ(Real48::compare_magnitude(ONE, ONE.negated()), 0);
    EXPECT_LT(Real48::compare_magnitude(ONE, ONE_PLUS_ULP), 0);
    // Only the sign of the comparison's result is checked, not its size. Here -2 ranks above 1.
    EXPECT_GT(Real48::compare_magnitude(decimal("-2"), ONE), 0);
    // The two differ in the exponent byte alone, as their mantissa bytes are all 0.
    EXPECT_LT(Real48::compare_magnitude(Real48{}, SMALLEST), 0);
    EXPECT_EQ(Real48::compare_magnitude(Real48{}, Real48{}), 0);
}

TEST(Real48, FixedPointTextRoundsHalfAwayFromZero)
{
    struct Case {
        Real48 value;
        int decimals;
        const char* text;
    };
    // Ties here go away from zero, unlike in arithmetic: -2.5 without decimals is -3, not the even
    // -2. The value is already rounded to a real before it is printed, so 123456789012345 shows as
    // 123456789012352, the nearest multiple of 128. The last row is 2^63 - 2^23, the largest real
    // below 2^63.
    const Case cases[] = {
        {Real48{}, 10, "0.0000000000"},
        {Real48{}, 0, "0"},
        {ONE, 10, "1.0000000000"},
        {decimal("100"), 10, "100.0000000000"},
        {decimal("-2.5"), 10, "-2.5000000000"},
        {decimal("-2.5"), 0, "-3"},
        {decimal("0.1"), 10, "0.1000000000"},
        {*Real48::divide(ONE, decimal("3")), 10, "0.3333333333"},
        {*Real48::divide(decimal("2"), decimal("3")), 10, "0.6666666667"},
        // 2^-11 = 0.00048828125 ends in a 5 exactly at the eleventh place.
        {real({0x76, 0, 0, 0, 0, 0}), 10, "0.0004882813"},
        {real({0x76, 0, 0, 0, 0, 0x80}), 10, "-0.0004882813"},
        // The real nearest to 0.99999999999 rounds up into the integer part.
        {decimal("0.99999999999"), 10, "1.0000000000"},
        // Rounded to nothing: no sign in front.
        {decimal("-0.000000000001"), 10, "0.0000000000"},
        {SMALLEST, 10, "0.0000000000"},
        {decimal("123456789012345"), 10, "123456789012352.0000000000"},
        {decimal("1.23456789012"), 10, "1.2345678901"},
        {real({0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), 0, "9223372036846387200"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.to_fixed(c.decimals).value_or("none"), c.text) << hex(c.value);

    // From 2^63 on there is no integer part to print.
    EXPECT_FALSE(Real48::from_integer(INT64_MAX).to_fixed(10));
    // Asking for no decimals does not lift that limit.
    EXPECT_FALSE(LARGEST.to_fixed(0));
}

} // namespace
} // namespace codemo
