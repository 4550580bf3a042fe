#include "core/format_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/heap.h"
#include "platform/pc.h"

namespace corvane {

namespace {

// A value's text before it is fitted into its field.
struct ValueText {
    std::array<char, FORMAT_MAX_LENGTH> chars{};
    size_t length = 0;

    void push(char c)
    {
        if (length < chars.size())
            chars[length++] = c;
    }
    std::string_view view() const { return {chars.data(), length}; }
};

void put_digits(ValueText& text, uint32_t value, uint32_t radix)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    char reversed[10];
    size_t count = 0;
    do {
        reversed[count++] = DIGITS[value % radix];
        value /= radix;
    } while (value != 0);
    while (count > 0)
        text.push(reversed[--count]);
}

// The string behind an 's' slot: a far address of a length byte and the
// characters after it, read through the memory image.
void put_string(ValueText& text, FormatSlot slot)
{
    pc::FarPtr at{static_cast<uint16_t>(slot), static_cast<uint16_t>(slot >> 16)};
    if (at.is_null() || !pc::Machine::exists())
        return;
    uint32_t linear = at.linear();
    uint8_t length = pc::peek8(linear);
    for (uint32_t i = 1; i <= length; ++i)
        text.push(static_cast<char>(pc::peek8(linear + i)));
}

ValueText value_text(char letter, FormatSlot slot)
{
    ValueText text;
    switch (letter) {
    case 'c':
    case 'C':
        text.push(static_cast<char>(slot & 0xFF));
        break;
    case 's':
    case 'S':
        put_string(text, slot);
        break;
    case 'd':
    case 'D': {
        auto value = static_cast<int32_t>(slot);
        if (value < 0)
            text.push('-');
        // The magnitude of the most negative value still fits unsigned.
        put_digits(text, value < 0 ? 0u - slot : slot, 10);
        break;
    }
    case 'x':
    case 'X':
        put_digits(text, slot, 16);
        break;
    default:
        // Unknown letters still take their slot and their field.
        break;
    }
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

template <class ReadSlot>
std::string format_with(std::string_view format, ReadSlot read_slot)
{
    format = format.substr(0, std::min(format.size(), FORMAT_MAX_LENGTH));
    std::string out;
    out.reserve(FORMAT_MAX_LENGTH);
    auto emit = [&out](std::string_view piece) {
        out.append(piece.substr(0, std::min(piece.size(), FORMAT_MAX_LENGTH - out.size())));
    };
    auto emit_fill = [&out](char fill, size_t count) {
        out.append(std::min(count, FORMAT_MAX_LENGTH - out.size()), fill);
    };

    size_t slot = 0;
    size_t i = 0;
    while (i < format.size() && out.size() < FORMAT_MAX_LENGTH) {
        size_t plain = format.find('%', i);
        if (plain != i) {
            emit(format.substr(i, plain == std::string_view::npos ? std::string_view::npos : plain - i));
            if (plain == std::string_view::npos)
                break;
            i = plain;
        }
        // A format that ends inside a "%" sequence ends the output there.
        const size_t percent = i;
        if (++i >= format.size())
            break;
        if (format[i] == '%') {
            emit("%");
            ++i;
            continue;
        }
        // Only the first character may be a flag; a "0" is also the first
        // digit of the width, a "-" is not.
        char fill = format[i] == '0' ? '0' : ' ';
        bool left = format[i] == '-';
        if (left)
            ++i;
        size_t width = 0;
        while (i < format.size() && is_digit(format[i])) {
            width = std::min<size_t>(width * 10 + size_t(format[i] - '0'), FORMAT_MAX_LENGTH);
            ++i;
        }
        if (i >= format.size())
            break;
        char letter = format[i];
        if (letter != '#' && !is_letter(letter)) {
            // No conversion starts here ("100% sure"): the sequence stays
            // as written, takes no slot, and its last character is read
            // again as the text it is.
            emit(format.substr(percent, i - percent));
            continue;
        }
        ++i;
        if (letter == '#') {
            slot = width;
            continue;
        }
        ValueText text = value_text(letter, read_slot(slot++));
        std::string_view value = text.view();
        if (width == 0) {
            emit(value);
        } else if (value.size() < width) {
            if (!left)
                emit_fill(fill, width - value.size());
            emit(value);
            if (left)
                emit_fill(fill, width - value.size());
        } else {
            // Too long: a right-justified field keeps the last characters.
            emit(left ? value.substr(0, width) : value.substr(value.size() - width));
        }
    }
    return out;
}

} // namespace

FormatSlot format_string(const void* pstring)
{
    pc::FarPtr at = to_far(pstring);
    return uint32_t(at.off) | (uint32_t(at.seg) << 16);
}

std::string format_text(std::string_view format, const void* params)
{
    auto* record = static_cast<const uint8_t*>(params);
    return format_with(format, [record](size_t slot) -> FormatSlot {
        if (!record)
            return 0;
        const uint8_t* b = record + slot * FORMAT_SLOT_SIZE;
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    });
}

std::string format_text(std::string_view format, std::span<const FormatSlot> params)
{
    return format_with(format, [params](size_t slot) -> FormatSlot {
        return slot < params.size() ? params[slot] : 0;
    });
}

} // namespace corvane
