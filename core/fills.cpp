/*
 * Writes characters and attributes into 16-bit cells, the character in the low byte and the
 * attribute in the high byte. The pointer versions do no bounds check, so their caller must
 * provide the room; the DrawBuffer versions first cut the range with clip_to_buffer and then use
 * the pointer versions for the cells. Text to be drawn or measured is cut to FORMAT_MAX_LENGTH
 * characters first, tildes included.
 */
#include "core/fills.h"

#include <algorithm>

#include "core/format_text.h"
#include "core/upper_case.h"

namespace corvane {

namespace {

constexpr uint16_t CELL_CHAR_MASK = 0x00FF;
constexpr uint16_t CELL_ATTR_MASK = 0xFF00;

std::string_view system_string(std::string_view text)
{
    return text.substr(0, std::min(text.size(), FORMAT_MAX_LENGTH));
}

inline uint16_t with_char(uint16_t cell, uint8_t ch) { return static_cast<uint16_t>((cell & CELL_ATTR_MASK) | ch); }
inline uint16_t with_attr(uint16_t cell, uint8_t attr) { return static_cast<uint16_t>((cell & CELL_CHAR_MASK) | (attr << 8)); }

// How many of `count` cells from `at` lie in the buffer; `at` is moved to
// the first of them and `skipped` tells how many were cut off in front.
int clip_to_buffer(int& at, int count, int& skipped)
{
    skipped = 0;
    if (count <= 0)
        return 0;
    if (at < 0) {
        // For at = -3 and count = 10, 3 cells are skipped and 7 remain from cell 0; a range wholly
        // in front of the buffer leaves 0.
        skipped = std::min(-at, count);
        count -= skipped;
        at = 0;
    }
    // A start beyond the end makes the room negative, which becomes 0.
    return std::max(0, std::min(count, MAX_VIEW_WIDTH - at));
}

} // namespace

void move_bytes_to_cells(uint16_t* dest, const void* src, uint8_t attr, uint16_t count)
{
    auto* bytes = static_cast<const uint8_t*>(src);
    for (uint16_t i = 0; i < count; ++i)
        dest[i] = attr != 0 ? make_cell(bytes[i], attr) : with_char(dest[i], bytes[i]);
}

void fill_cells(uint16_t* dest, uint8_t ch, uint8_t attr, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        // The character is tested first, so when both are 0 the attributes are cleared and the
        // characters stay.
        if (ch == 0)
            dest[i] = with_attr(dest[i], attr);
        else if (attr == 0)
            dest[i] = with_char(dest[i], ch);
        else
            dest[i] = make_cell(ch, attr);
    }
}

void move_text_to_cells(uint16_t* dest, std::string_view text, uint8_t attr)
{
    text = system_string(text);
    move_bytes_to_cells(dest, text.data(), attr, static_cast<uint16_t>(text.size()));
}

void move_marked_text_to_cells(uint16_t* dest, std::string_view text, uint16_t attrs)
{
    // With attrs 0x1E07, "~F~ile" fills four cells: F in 0x1E, then "ile" in 0x07. An unpaired "~"
    // keeps the switched attribute to the end of the text.
    uint8_t current = static_cast<uint8_t>(attrs);
    uint8_t other = static_cast<uint8_t>(attrs >> 8);
    for (char c : system_string(text)) {
        if (c == '~')
            std::swap(current, other);
        else
            *dest++ = make_cell(static_cast<uint8_t>(c), current);
    }
}

uint16_t marked_text_length(std::string_view text)
{
    // The same cut as in move_marked_text_to_cells, made before counting, keeps the two in
    // agreement on long texts.
    text = system_string(text);
    return static_cast<uint16_t>(text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), '~')));
}

char hot_key_of(std::string_view text)
{
    size_t tilde = text.find('~');
    // "E~x~it" gives 'X'; a "~" in last place has no character after it to read.
    if (tilde == std::string_view::npos || tilde + 1 >= text.size())
        return 0;
    return upper_case(text[tilde + 1]);
}

void move_bytes_to_cells(DrawBuffer& buffer, int at, const void* src, uint8_t attr, int count)
{
    int skipped = 0;
    int inside = clip_to_buffer(at, count, skipped);
    // The source advances by the cells cut off in front, so the visible characters keep their
    // columns.
    if (inside > 0)
        move_bytes_to_cells(buffer.data() + at, static_cast<const uint8_t*>(src) + skipped, attr,
                            static_cast<uint16_t>(inside));
}

void fill_cells(DrawBuffer& buffer, int at, uint8_t ch, uint8_t attr, int count)
{
    int skipped = 0;
    int inside = clip_to_buffer(at, count, skipped);
    if (inside > 0)
        fill_cells(buffer.data() + at, ch, attr, static_cast<uint16_t>(inside));
}

void move_text_to_cells(DrawBuffer& buffer, int at, std::string_view text, uint8_t attr)
{
    text = system_string(text);
    move_bytes_to_cells(buffer, at, text.data(), attr, static_cast<int>(text.size()));
}

void move_marked_text_to_cells(DrawBuffer& buffer, int at, std::string_view text, uint16_t attrs)
{
    // The cells go through a scratch row so a position near either end of
    // the buffer writes only the cells that fall inside it.
    uint16_t cells[FORMAT_MAX_LENGTH];
    text = system_string(text);
    // Marking the whole text before clipping lets a "~" that falls left of the buffer still switch
    // the attribute of the visible cells. The scratch row suffices because each character takes
    // one cell at most.
    move_marked_text_to_cells(cells, text, attrs);
    int count = marked_text_length(text);
    int skipped = 0;
    int inside = clip_to_buffer(at, count, skipped);
    std::copy_n(cells + skipped, std::max(inside, 0), buffer.data() + at);
}

} // namespace corvane
