#include "platform/screen_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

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

Bitmap invert(const Bitmap& b, int height)
{
    uint64_t lo_mask = height >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * height)) - 1;
    uint64_t hi_mask = height >= 16 ? ~uint64_t(0) : height <= 8 ? 0 : (uint64_t(1) << (8 * (height - 8))) - 1;
    return Bitmap{~b.lo & lo_mask, ~b.hi & hi_mask};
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

// One block: the four planes' bytes of each of its lines.
struct Block {
    int height = 0;
    std::array<std::array<uint8_t, 4>, MAX_LINES> lines{};
};

// 0xFF in the bits whose pixel has colour `colour`.
uint8_t colour_bits(const std::array<uint8_t, 4>& planes, int colour)
{
    uint8_t differ = 0;
    for (int p = 0; p < 4; ++p)
        differ |= static_cast<uint8_t>(planes[static_cast<size_t>(p)] ^ ((colour >> p) & 1 ? 0xFF : 0x00));
    return static_cast<uint8_t>(~differ);
}

int pixel_colour(const std::array<uint8_t, 4>& planes, int bit)
{
    int colour = 0;
    for (int p = 0; p < 4; ++p)
        colour |= ((planes[static_cast<size_t>(p)] >> bit) & 1) << p;
    return colour;
}

// Reads a block drawn in at most two colours as a glyph; false when it has
// more colours or its shape is no glyph.
bool read_two_colours(const Block& block, const GlyphIndex& index, ScreenCell& cell)
{
    const int h = block.height;
    const int a = pixel_colour(block.lines[0], 7);
    std::array<uint8_t, MAX_LINES> in_a{};
    int other_line = -1;
    for (int i = 0; i < h; ++i) {
        in_a[static_cast<size_t>(i)] = colour_bits(block.lines[static_cast<size_t>(i)], a);
        if (other_line < 0 && in_a[static_cast<size_t>(i)] != 0xFF)
            other_line = i;
    }
    if (other_line < 0) {
        cell = ScreenCell{0x20, static_cast<uint8_t>(a << 4 | a), false};
        return true;
    }
    const uint8_t first_other = static_cast<uint8_t>(~in_a[static_cast<size_t>(other_line)]);
    const int b = pixel_colour(block.lines[static_cast<size_t>(other_line)], std::bit_width(first_other) - 1);
    for (int i = 0; i < h; ++i) {
        auto line = static_cast<size_t>(i);
        if ((colour_bits(block.lines[line], b) | in_a[line]) != 0xFF)
            return false;
    }
    Bitmap lit_a = pack(in_a.data(), h);
    int glyph_a = index.find(lit_a);              // drawn in colour a on b
    int glyph_b = index.find(invert(lit_a, h));   // drawn in colour b on a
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

// The colours present on each line, one bit per colour.
uint16_t line_colours(const std::array<uint8_t, 4>& planes)
{
    uint16_t set = 0;
    for (int bit = 0; bit < 8; ++bit)
        set = static_cast<uint16_t>(set | (1u << pixel_colour(planes, bit)));
    return set;
}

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
bool read_under_cursor(const Block& block, const GlyphIndex& index, ScreenCell& cell)
{
    const int h = block.height;
    std::array<uint16_t, MAX_LINES + 1> before{}, after{};
    std::array<uint16_t, MAX_LINES> inverted{};
    for (int i = 0; i < h; ++i) {
        uint16_t set = line_colours(block.lines[static_cast<size_t>(i)]);
        inverted[static_cast<size_t>(i)] = xor15(set);
        before[static_cast<size_t>(i + 1)] = static_cast<uint16_t>(before[static_cast<size_t>(i)] | set);
    }
    for (int i = h - 1; i >= 0; --i)
        after[static_cast<size_t>(i)] =
            static_cast<uint16_t>(after[static_cast<size_t>(i + 1)] | line_colours(block.lines[static_cast<size_t>(i)]));
    if (std::popcount(before[static_cast<size_t>(h)]) > 4)
        return false;
    // runs[first][last]: the colours of lines first-last once inverted.
    std::array<std::array<uint16_t, MAX_LINES>, MAX_LINES> runs{};
    for (int first = 0; first < h; ++first) {
        uint16_t run = 0;
        for (int last = first; last < h; ++last) {
            run = static_cast<uint16_t>(run | inverted[static_cast<size_t>(last)]);
            runs[static_cast<size_t>(first)][static_cast<size_t>(last)] = run;
        }
    }
    // Shorter runs first: where the colours are each other's inverse, a run
    // and its complement both read as a glyph, and a cursor is the smaller part.
    for (int length = 1; length <= h; ++length) {
        for (int first = 0; first + length <= h; ++first) {
            int last = first + length - 1;
            uint16_t set = static_cast<uint16_t>(before[static_cast<size_t>(first)] |
                                                 runs[static_cast<size_t>(first)][static_cast<size_t>(last)] |
                                                 after[static_cast<size_t>(last + 1)]);
            if (std::popcount(set) > 2)
                continue;
            Block undone = block;
            for (int i = first; i <= last; ++i)
                for (auto& plane : undone.lines[static_cast<size_t>(i)])
                    plane = static_cast<uint8_t>(~plane);
            if (read_two_colours(undone, index, cell))
                return true;
        }
    }
    return false;
}

ScreenCell read_graphics(const Block& block)
{
    std::array<int, 16> count{};
    for (int i = 0; i < block.height; ++i)
        for (int bit = 0; bit < 8; ++bit)
            ++count[static_cast<size_t>(pixel_colour(block.lines[static_cast<size_t>(i)], bit))];
    auto order = [&](int x, int y) { return count[static_cast<size_t>(x)] > count[static_cast<size_t>(y)] || (count[static_cast<size_t>(x)] == count[static_cast<size_t>(y)] && x < y); };
    int major = 0, minor = -1;
    for (int c = 1; c < 16; ++c)
        if (order(c, major))
            major = c;
    for (int c = 0; c < 16; ++c)
        if (c != major && count[static_cast<size_t>(c)] > 0 && (minor < 0 || order(c, minor)))
            minor = c;
    if (minor < 0)
        minor = major;
    int total = block.height * 8;
    int rest = total - count[static_cast<size_t>(major)];
    uint8_t shade = rest * 4 <= total ? SCREEN_SHADE_LIGHT : rest * 2 <= total ? SCREEN_SHADE_MEDIUM : SCREEN_SHADE_DARK;
    return ScreenCell{shade, static_cast<uint8_t>(major << 4 | minor), true};
}

ScreenCells read_planar(const Vga& vga, int char_height)
{
    const Display& d = vga.display();
    const GlyphIndex& index = GlyphIndex::for_height(char_height);
    ScreenCells screen;
    screen.columns = d.width / 8;
    screen.rows = d.height / char_height;
    screen.cells.resize(size_t(screen.columns) * size_t(screen.rows));
    const PlaneBytes* planes = vga.planes();
    const uint32_t start = vga.crtc().start_address();
    Block block;
    block.height = char_height;
    auto load = [&](int row, int col) {
        uint32_t base = start + uint32_t(row * char_height) * VGA_BYTES_PER_ROW + uint32_t(col);
        for (int i = 0; i < char_height; ++i) {
            uint32_t o = (base + uint32_t(i) * VGA_BYTES_PER_ROW) & (VGA_PLANE_SIZE - 1);
            auto& line = block.lines[static_cast<size_t>(i)];
            PlaneBytes v = planes[o];
            line = {plane_byte(v, 0), plane_byte(v, 1), plane_byte(v, 2), plane_byte(v, 3)};
        }
    };
    // Cells that read as a glyph once a run of their lines is inverted: the
    // XOR cursor, or a drawing in two colours that are each other's inverse
    // (yellow strokes on blue). There is one cursor, so when more than one
    // cell reads so, none of them is the cursor and all are graphics.
    std::vector<int> under_cursor;
    for (int row = 0; row < screen.rows; ++row) {
        for (int col = 0; col < screen.columns; ++col) {
            load(row, col);
            ScreenCell& cell = screen.cells[size_t(row) * size_t(screen.columns) + size_t(col)];
            if (read_two_colours(block, index, cell))
                continue;
            if (read_under_cursor(block, index, cell))
                under_cursor.push_back(row * screen.columns + col);
            else
                cell = read_graphics(block);
        }
    }
    if (under_cursor.size() == 1) {
        screen.cursor_col = under_cursor[0] % screen.columns;
        screen.cursor_row = under_cursor[0] / screen.columns;
    } else {
        for (int i : under_cursor) {
            load(i / screen.columns, i % screen.columns);
            screen.cells[size_t(i)] = read_graphics(block);
        }
    }
    return screen;
}

ScreenCells read_text(Machine& machine, const Vga& vga)
{
    const Display& d = vga.display();
    ScreenCells screen;
    screen.columns = d.columns;
    screen.rows = d.rows;
    screen.cells.resize(size_t(d.columns) * size_t(d.rows));
    const uint8_t* mem = machine.image() + d.text_base;
    const uint32_t start = vga.crtc().start_address();
    for (size_t i = 0; i < screen.cells.size(); ++i) {
        uint32_t at = (start + uint32_t(i)) * 2 & (TEXT_BUFFER_SIZE - 1);
        screen.cells[i] = ScreenCell{mem[at], mem[at + 1], false};
    }
    return screen;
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
    const Vga& vga = machine.vga();
    if (vga.display().is_text())
        return read_text(machine, vga);
    // Cells are as tall as the font the BIOS reports; the mode's own when the
    // report is no font this machine has.
    int height = machine.image()[BDA_CHAR_HEIGHT];
    if (height != 8 && height != 14 && height != 16)
        height = vga.display().char_height;
    return read_planar(vga, height);
}

} // namespace pc
