/*
 * Keeps a text and draws it word-wrapped, filling the view row by row. Each draw asks display_text
 * for the string, so a derived class can supply another one without touching the wrapping. One
 * position runs through that string from row to row, and the centring flag lasts until a return
 * clears it.
 */
#include "dialogs/fixed_text.h"

#include <algorithm>

#include "core/fills.h"
#include "objects/stream.h"

namespace corvane {

namespace {

constexpr uint8_t FIXED_TEXT_PALETTE[] = {1, 0x06};

// Positions in the wrapping count from 1, so that "past the end" is
// simply a position greater than the length.
struct Wrapper {
    std::string_view s;
    // Needs p from 1 to length(); nothing here checks it, so callers test p against the length
    // first.
    int at(int p) const { return static_cast<unsigned char>(s[static_cast<size_t>(p - 1)]); }
    int length() const { return static_cast<int>(s.size()); }
};

} // namespace

FixedText::FixedText(const Rect& bounds, std::string_view text_) : View(bounds)
{
    text = own_string(text_);
}

FixedText::FixedText(Stream& s) : View(s)
{
    text = s.read_str();
}

FixedText::~FixedText()
{
    free_string(text);
}

void FixedText::store(Stream& s) const
{
    View::store(s);
    s.write_str(text);
}

Palette FixedText::palette()
{
    return Palette(FIXED_TEXT_PALETTE);
}

std::string FixedText::display_text()
{
    return std::string(text_of(text));
}

void FixedText::draw()
{
    const int width = std::min<int>(size.x, MAX_VIEW_WIDTH);
    if (width <= 0)
        return;
    const uint8_t color = static_cast<uint8_t>(map_color(1));
    // Wrapper only views the characters, so this string has to outlive it.
    const std::string shown = display_text();
    const Wrapper w{shown};
    const int length = w.length();
    int p = 1;
    bool centred = false;
    DrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        fill_cells(b, 0, ' ', color, width);
        if (p <= length) {
            if (w.at(p) == TEXT_CENTER) {
                centred = true;
                ++p;
            }
            const int start = p;
            int word_end;  // just after the last word that fitted
            do {
                word_end = p;
                while (p <= length && w.at(p) == ' ')
                    ++p;
                while (p <= length && w.at(p) != ' ' && w.at(p) != TEXT_RETURN)
                    ++p;
            } while (!(p > length || p >= start + width || w.at(p) == TEXT_RETURN));
            // At width 10, "hello brave world" runs to p = 12, past 11, so the row ends at
            // word_end = 6 with "hello". A word wider than the row leaves word_end at start and is
            // cut.
            if (p > start + width)
                p = word_end > start ? word_end : start + width;
            const int column = centred ? (width - p + start) / 2 : 0;
            move_bytes_to_cells(b, column, shown.data() + start - 1, 0, p - start);
            while (p <= length && w.at(p) == ' ')
                ++p;
            // A return met where a row starts still uses up that row, so two in succession leave a
            // blank line.
            if (p <= length && w.at(p) == TEXT_RETURN) {
                centred = false;
                ++p;
                if (p <= length && w.at(p) == TEXT_LINE_FEED)
                    ++p;
            }
        }
        write_row(0, y, width, 1, b);
    }
}

} // namespace corvane
