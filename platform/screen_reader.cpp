#include "platform/screen_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bios_data.h"
#include "platform/machine.h"
#include "platform/rom_fonts.h"
#include "platform/vga.h"

namespace pc {

namespace {
constexpr int MAX_LINES = 16;

// A glyph or a block's bitmap packed into two words, line i in byte i.
struct Bitmap {
    uint64_t lo = 0, hi = 0;
    bool operator==(const Bitmap&) const = default;
};

Bitmap pack(const uint8_t* lines, int height)
{
    Bitmap b;
    for (int i = 0; i < height; ++i) {
        if (i < 8)
            b.lo |= uint64_t(lines[i]) << (8 * i);
        else
            b.hi |= uint64_t(lines[i]) << (8 * (i - 8));
    }
    return b;
}

// The glyphs of one font by bitmap, in an open-addressed table: matching a
// block costs a hash and a compare or two, not a search of 256 glyphs.
class GlyphIndex {
public:
    explicit GlyphIndex(int height) : height_(height)
    {
        const RomFont& font = rom_font(height);
        // Where two codes share a glyph the first one inserted wins: ASCII
        // before the rest, the controls and the blanks 0x00 and 0xFF last.
        auto insert = [&](int c) {
            Bitmap key = pack(font.glyph(static_cast<uint8_t>(c)), height);
            lit_[static_cast<size_t>(c)] = static_cast<uint8_t>(std::popcount(key.lo) + std::popcount(key.hi));
            size_t slot = hash(key);
            while (slots_[slot].code >= 0) {
                if (slots_[slot].key == key)
                    return;
                slot = (slot + 1) & (SLOTS - 1);
            }
            slots_[slot] = Slot{key, static_cast<int16_t>(c)};
        };
        for (int c = 0x20; c < 0x7F; ++c)
            insert(c);
        for (int c = 0x80; c < 0xFF; ++c)
            insert(c);
        for (int c = 0x01; c < 0x20; ++c)
            insert(c);
        insert(0x7F);
        insert(0x00);
        insert(0xFF);
    }

    int height() const { return height_; }
    int lit(int code) const { return lit_[static_cast<size_t>(code)]; }

    // The character whose glyph is `key`, or -1.
    int find(const Bitmap& key) const
    {
        for (size_t slot = hash(key);; slot = (slot + 1) & (SLOTS - 1)) {
            if (slots_[slot].code < 0)
                return -1;
            if (slots_[slot].key == key)
                return slots_[slot].code;
        }
    }

    static const GlyphIndex& for_height(int height)
    {
        static const GlyphIndex font8(8), font14(14), font16(16);
        return height == 8 ? font8 : height == 14 ? font14 : font16;
    }

private:
    static constexpr size_t SLOTS = 1024;
    struct Slot {
        Bitmap key;
        int16_t code = -1;
    };

    static size_t hash(const Bitmap& key)
    {
        uint64_t h = key.lo * 0x9E3779B97F4A7C15ull ^ (key.hi + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h >> 54) & (SLOTS - 1);
    }

    int height_;
    std::array<Slot, SLOTS> slots_{};
    std::array<uint8_t, 256> lit_{};
};

// One block as four plane bitmaps, in the layout of a glyph's: line i in
// byte i, the leftmost pixel in bit 7. `full` has every pixel of the block's
// lines set; lines below the block are clear everywhere.
struct Block {
    int height = 0;
    Bitmap full;
    std::array<Bitmap, 4> planes;
};

Bitmap operator&(const Bitmap& a, const Bitmap& b)
{
    return Bitmap{a.lo & b.lo, a.hi & b.hi};
}

Bitmap operator|(const Bitmap& a, const Bitmap& b)
{
    return Bitmap{a.lo | b.lo, a.hi | b.hi};
}

Bitmap operator^(const Bitmap& a, const Bitmap& b)
{
    return Bitmap{a.lo ^ b.lo, a.hi ^ b.hi};
}

// The lit pixels of a bitmap, counted in the bytes of both words at once:
// the portable build has no popcount instruction.
int pixel_count(const Bitmap& b)
{
    constexpr uint64_t M1 = 0x5555555555555555ull, M2 = 0x3333333333333333ull, M4 = 0x0F0F0F0F0F0F0F0Full;
    uint64_t lo = b.lo - ((b.lo >> 1) & M1), hi = b.hi - ((b.hi >> 1) & M1);
    lo = (lo & M2) + ((lo >> 2) & M2);
    hi = (hi & M2) + ((hi >> 2) & M2);
    uint64_t bytes = ((lo + (lo >> 4)) & M4) + ((hi + (hi >> 4)) & M4);  // up to 16 per byte
    return static_cast<int>((bytes * 0x0101010101010101ull) >> 56);
}

// Every pixel of lines [first, last].
Bitmap line_range(int first, int last)
{
    auto bytes = [](int from, int to) {  // bytes [from, to) of one word, within 0-8
        from = std::clamp(from, 0, 8);
        to = std::clamp(to, 0, 8);
        if (from >= to)
            return uint64_t(0);
        uint64_t upper = to == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * to)) - 1;
        return upper & ~((uint64_t(1) << (8 * from)) - 1);
    };
    return Bitmap{bytes(first, last + 1), bytes(first - 8, last - 7)};
}

uint8_t line_byte(const Bitmap& b, int line)
{
    return static_cast<uint8_t>((line < 8 ? b.lo >> (8 * line) : b.hi >> (8 * (line - 8))) & 0xFF);
}

// The pixels of `block` in colour `colour`.
Bitmap colour_pixels(const Block& block, int colour)
{
    Bitmap in = block.full;
    for (int p = 0; p < 4; ++p) {
        const Bitmap& plane = block.planes[static_cast<size_t>(p)];
        in = in & ((colour >> p) & 1 ? plane : plane ^ block.full);
    }
    return in;
}

int pixel_colour(const Block& block, int line, int bit)
{
    int colour = 0;
    for (int p = 0; p < 4; ++p)
        colour |= ((line_byte(block.planes[static_cast<size_t>(p)], line) >> bit) & 1) << p;
    return colour;
}

// Reads a block drawn in at most two colours as a glyph; false when it has
// more colours or its shape is no glyph.
bool read_two_colours(const Block& block, const GlyphIndex& index, ScreenCell& cell)
{
    const int a = pixel_colour(block, 0, 7);
    const Bitmap lit_a = colour_pixels(block, a);
    if (lit_a == block.full) {
        cell = ScreenCell{0x20, static_cast<uint8_t>(a << 4 | a), false};
        return true;
    }
    // The second colour is the leftmost pixel of the first line that has
    // one not in the first.
    const Bitmap others = lit_a ^ block.full;
    const int other_line = others.lo ? std::countr_zero(others.lo) / 8 : 8 + std::countr_zero(others.hi) / 8;
    const int b = pixel_colour(block, other_line, std::bit_width(line_byte(others, other_line)) - 1);
    if ((lit_a | colour_pixels(block, b)) != block.full)
        return false;
    int glyph_a = index.find(lit_a);     // drawn in colour a on b
    int glyph_b = index.find(others);    // drawn in colour b on a
    if (glyph_a >= 0 && glyph_b >= 0) {
        int lit_in_a = index.lit(glyph_a), lit_in_b = index.lit(glyph_b);
        bool take_b = lit_in_b < lit_in_a || (lit_in_b == lit_in_a && a > b);
        (take_b ? glyph_a : glyph_b) = -1;
    }
    if (glyph_a >= 0)
        cell = ScreenCell{static_cast<uint8_t>(glyph_a), static_cast<uint8_t>(b << 4 | a), false};
    else if (glyph_b >= 0)
        cell = ScreenCell{static_cast<uint8_t>(glyph_b), static_cast<uint8_t>(a << 4 | b), false};
    else
        return false;
    return true;
}

// Each colour's pixels in a block, and the colours present.
struct ColourCensus {
    std::array<Bitmap, 16> pixels;
    uint16_t present = 0;

    // The pixels of each pair of bits of the two low planes and of the two
    // high planes, and then of each colour from one of each.
    explicit ColourCensus(const Block& block)
    {
        std::array<Bitmap, 4> low, high;
        for (size_t bits = 0; bits < 4; ++bits) {
            auto plane = [&](size_t p, bool set) { return set ? block.planes[p] : block.planes[p] ^ block.full; };
            low[bits] = plane(0, bits & 1) & plane(1, bits & 2);
            high[bits] = plane(2, bits & 1) & plane(3, bits & 2);
        }
        for (size_t c = 0; c < 16; ++c) {
            pixels[c] = low[c & 3] & high[c >> 2];
            if (pixels[c].lo | pixels[c].hi)
                present = static_cast<uint16_t>(present | 1u << c);
        }
    }

    // The colours on each of the first `height` lines.
    std::array<uint16_t, MAX_LINES> line_colours(int height) const
    {
        std::array<uint16_t, MAX_LINES> lines{};
        for (int c = 0; c < 16; ++c) {
            if (!(present & (1u << c)))
                continue;
            for (int i = 0; i < height; ++i)
                if (line_byte(pixels[static_cast<size_t>(c)], i))
                    lines[static_cast<size_t>(i)] = static_cast<uint16_t>(lines[static_cast<size_t>(i)] | 1u << c);
        }
        return lines;
    }
};

// XOR with colour 15 turns colour c into 15 - c: the colour set reversed.
uint16_t xor15(uint16_t set)
{
    uint16_t out = 0;
    for (int c = 0; c < 16; ++c)
        if (set & (1u << c))
            out = static_cast<uint16_t>(out | (1u << (15 - c)));
    return out;
}

// A block that holds the XOR cursor over a run of lines reads as the cell
// beneath once those lines are inverted back.
bool read_under_cursor(const Block& block, const ColourCensus& census, const GlyphIndex& index, ScreenCell& cell)
{
    const int h = block.height;
    // The cursor adds at most two colours to a cell of two.
    if (std::popcount(census.present) > 4)
        return false;
    const std::array<uint16_t, MAX_LINES> line_colours = census.line_colours(h);
    std::array<uint16_t, MAX_LINES + 1> before{}, after{};
    std::array<uint16_t, MAX_LINES> inverted{};
    for (int i = 0; i < h; ++i) {
        uint16_t set = line_colours[static_cast<size_t>(i)];
        inverted[static_cast<size_t>(i)] = xor15(set);
        before[static_cast<size_t>(i + 1)] = static_cast<uint16_t>(before[static_cast<size_t>(i)] | set);
    }
    for (int i = h - 1; i >= 0; --i)
        after[static_cast<size_t>(i)] =
            static_cast<uint16_t>(after[static_cast<size_t>(i + 1)] | line_colours[static_cast<size_t>(i)]);
    // Shorter runs first: where the colours are each other's inverse, a run
    // and its complement both read as a glyph, and a cursor is the smaller part.
    for (int length = 1; length <= h; ++length) {
        for (int first = 0; first + length <= h; ++first) {
            int last = first + length - 1;
            uint16_t run = 0;
            for (int i = first; i <= last; ++i)
                run = static_cast<uint16_t>(run | inverted[static_cast<size_t>(i)]);
            uint16_t set = static_cast<uint16_t>(before[static_cast<size_t>(first)] | run |
                                                 after[static_cast<size_t>(last + 1)]);
            if (std::popcount(set) > 2)
                continue;
            Block undone = block;
            const Bitmap lines = line_range(first, last);
            for (Bitmap& plane : undone.planes)
                plane = plane ^ lines;
            if (read_two_colours(undone, index, cell))
                return true;
        }
    }
    return false;
}

ScreenCell read_graphics(const Block& block, const ColourCensus& census)
{
    // The most frequent colour first, and on a tie the lower index: each
    // colour keyed by its count and then its index reversed.
    std::array<int, 16> count{};
    int major_key = -1;
    for (int c = 0; c < 16; ++c) {
        count[static_cast<size_t>(c)] = pixel_count(census.pixels[static_cast<size_t>(c)]);
        major_key = std::max(major_key, count[static_cast<size_t>(c)] * 16 + (15 - c));
    }
    const int major = 15 - (major_key & 15);
    int minor_key = -1;
    for (int c = 0; c < 16; ++c) {
        int key = c != major && count[static_cast<size_t>(c)] > 0 ? count[static_cast<size_t>(c)] * 16 + (15 - c) : -1;
        minor_key = std::max(minor_key, key);
    }
    const int minor = minor_key < 0 ? major : 15 - (minor_key & 15);
    int total = block.height * 8;
    int rest = total - count[static_cast<size_t>(major)];
    uint8_t shade = rest * 4 <= total ? SCREEN_SHADE_LIGHT : rest * 2 <= total ? SCREEN_SHADE_MEDIUM : SCREEN_SHADE_DARK;
    return ScreenCell{shade, static_cast<uint8_t>(major << 4 | minor), true};
}

// Lines [first, end) of a cell, from the address of its first line, as four
// plane bitmaps of up to eight lines each.
void load_lines(const PlaneBytes* planes, uint32_t at, int first, int end, std::array<Bitmap, 4>& out, bool high)
{
    const int count = end - first;
    auto word = [&](int i) {
        return i < count ? planes[(at + uint32_t(i) * VGA_BYTES_PER_ROW) & (VGA_PLANE_SIZE - 1)] : PlaneBytes(0);
    };
    uint64_t p[4] = {};
#if defined(__SSE2__)
    // Eight words of four plane bytes transposed into four planes of
    // eight line bytes, by three rounds of byte interleaving.
    __m128i a = _mm_set_epi32(int(word(3)), int(word(2)), int(word(1)), int(word(0)));
    __m128i b = _mm_set_epi32(int(word(7)), int(word(6)), int(word(5)), int(word(4)));
    __m128i t0 = _mm_unpacklo_epi8(a, b), t1 = _mm_unpackhi_epi8(a, b);
    __m128i u0 = _mm_unpacklo_epi8(t0, t1), u1 = _mm_unpackhi_epi8(t0, t1);
    __m128i planes01 = _mm_unpacklo_epi8(u0, u1), planes23 = _mm_unpackhi_epi8(u0, u1);
    p[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(planes01));
    p[1] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(planes01, planes01)));
    p[2] = static_cast<uint64_t>(_mm_cvtsi128_si64(planes23));
    p[3] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(planes23, planes23)));
#else
    for (int i = 0; i < count; ++i) {
        const uint64_t v = word(i);
        for (int plane = 0; plane < 4; ++plane)
            p[plane] |= ((v >> (8 * plane)) & 0xFF) << (8 * i);
    }
#endif
    for (size_t plane = 0; plane < 4; ++plane)
        (high ? out[plane].hi : out[plane].lo) = p[plane];
}

// The block of a cell: its lines' four plane bytes, read one address at a time.
Block load_block(const PlaneBytes* planes, uint32_t start, int char_height, int row, int col)
{
    Block block;
    block.height = char_height;
    block.full = line_range(0, char_height - 1);
    uint32_t at = start + uint32_t(row * char_height) * VGA_BYTES_PER_ROW + uint32_t(col);
    const int top = std::min(char_height, 8);
    load_lines(planes, at, 0, top, block.planes, false);
    load_lines(planes, at + uint32_t(top) * VGA_BYTES_PER_ROW, top, char_height, block.planes, true);
    return block;
}

// Cells are as tall as the font the BIOS reports; the mode's own when the
// report is no font this machine has.
int cell_height(Machine& machine)
{
    int height = machine.image()[BDA_CHAR_HEIGHT];
    if (height != 8 && height != 14 && height != 16)
        height = machine.vga().display().char_height;
    return height;
}
}

const ScreenCell& ScreenCells::at(int col, int row) const
{
    static const ScreenCell outside{};
    if (col < 0 || row < 0 || col >= columns || row >= rows)
        return outside;
    return cells[size_t(row) * size_t(columns) + size_t(col)];
}

ScreenCells read_screen(Machine& machine)
{
    ScreenReader reader;
    return reader.read(machine);
}

const ScreenCells& ScreenReader::read(Machine& machine, const std::vector<uint8_t>* changed_lines)
{
    const Vga& vga = machine.vga();
    const Display& d = vga.display();
    Layout layout;
    layout.text = d.is_text();
    layout.start = vga.crtc().start_address();
    if (layout.text) {
        layout.columns = d.columns;
        layout.rows = d.rows;
    } else {
        layout.char_height = cell_height(machine);
        layout.columns = d.width / 8;
        layout.rows = d.height / layout.char_height;
    }
    const bool whole = !read_before_ || !changed_lines || layout.text || !(layout == layout_);
    read_before_ = true;
    layout_ = layout;
    const auto rows = static_cast<size_t>(layout.rows);
    rows_changed_.assign(rows, whole ? 1 : 0);
    if (whole) {
        screen_ = ScreenCells{};
        screen_.columns = layout.columns;
        screen_.rows = layout.rows;
        screen_.cells.assign(size_t(layout.columns) * rows, ScreenCell{});
        seen_through_.assign(rows, {});
    }
    if (layout.text) {
        const uint8_t* mem = machine.image() + d.text_base;
        for (size_t i = 0; i < screen_.cells.size(); ++i) {
            uint32_t at = (layout.start + uint32_t(i)) * 2 & (TEXT_BUFFER_SIZE - 1);
            screen_.cells[i] = ScreenCell{mem[at], mem[at + 1], false};
        }
        return screen_;
    }

    const int h = layout.char_height;
    for (int row = 0; row < layout.rows; ++row) {
        bool changed = whole;
        for (int line = row * h; !changed && line < (row + 1) * h && size_t(line) < changed_lines->size(); ++line)
            changed = (*changed_lines)[size_t(line)] != 0;
        if (changed) {
            rows_changed_[size_t(row)] = 1;
            read_row(machine, row);
        }
    }
    // There is one cursor: when more than one cell reads as a glyph only
    // through an inverted run, none of them is the cursor and all are graphics.
    size_t seen = 0;
    for (const auto& row : seen_through_)
        seen += row.size();
    screen_.cursor_col = screen_.cursor_row = -1;
    for (size_t row = 0; row < rows; ++row) {
        for (const SeenThrough& s : seen_through_[row]) {
            screen_.cells[size_t(s.cell)] = seen == 1 ? s.under_cursor : s.as_graphics;
            if (seen == 1) {
                screen_.cursor_col = s.cell % layout.columns;
                screen_.cursor_row = s.cell / layout.columns;
            }
            rows_changed_[row] = 1;
        }
    }
    return screen_;
}

void ScreenReader::read_row(Machine& machine, int row)
{
    const Vga& vga = machine.vga();
    const GlyphIndex& index = GlyphIndex::for_height(layout_.char_height);
    const PlaneBytes* planes = vga.planes();
    std::vector<SeenThrough>& seen = seen_through_[size_t(row)];
    seen.clear();
    for (int col = 0; col < layout_.columns; ++col) {
        const int at = row * layout_.columns + col;
        ScreenCell& cell = screen_.cells[size_t(at)];
        Block block = load_block(planes, layout_.start, layout_.char_height, row, col);
        if (read_two_colours(block, index, cell))
            continue;
        ColourCensus census(block);
        ScreenCell through;
        if (read_under_cursor(block, census, index, through))
            seen.push_back(SeenThrough{at, through, read_graphics(block, census)});
        else
            cell = read_graphics(block, census);
    }
}

} // namespace pc
