#include "hosts/terminal/block_glyph.h"

#include <algorithm>
#include <array>

namespace hosts {

namespace {

// Quadrant characters by the set of quadrants drawn in the foreground:
// bit 0 upper left, 1 upper right, 2 lower left, 3 lower right.
constexpr char32_t QUADRANTS[16] = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};
constexpr char32_t LIGHT_SHADE = U'\u2591';
constexpr char32_t MEDIUM_SHADE = U'\u2592';
constexpr char32_t DARK_SHADE = U'\u2593';
// Sextants, bit 0 upper left, 1 upper right, 2 middle left, ... 5 lower
// right, run from U+1FB00 for 1 up to 62, leaving out the three that are
// block elements already: the left and right halves, and the full block.
constexpr char32_t FIRST_SEXTANT = U'\U0001FB00';
constexpr unsigned SEXTANT_LEFT_HALF = 0x15;
constexpr unsigned SEXTANT_RIGHT_HALF = 0x2A;
constexpr unsigned SEXTANT_FULL = 0x3F;

int distance(uint32_t a, uint32_t b)
{
    int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

char32_t sextant(unsigned mask)
{
    if (mask == 0)
        return U' ';
    if (mask == SEXTANT_FULL)
        return QUADRANTS[15];
    if (mask == SEXTANT_LEFT_HALF)
        return QUADRANTS[5];
    if (mask == SEXTANT_RIGHT_HALF)
        return QUADRANTS[10];
    unsigned skipped = (mask > SEXTANT_LEFT_HALF ? 1 : 0) + (mask > SEXTANT_RIGHT_HALF ? 1 : 0);
    return FIRST_SEXTANT + (mask - 1 - skipped);
}

// The cell cut into 2 columns and `rows` rows of sub-cells, and how many
// foreground pixels each holds.
struct Grid {
    int rows = 2;
    std::array<int, 6> on{};
    std::array<int, 6> size{};

    Grid(const uint8_t* pixels, int width, int height, int stride, const std::array<bool, 16>& is_fg, int rows_)
        : rows(rows_)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int i = (y * rows / height) * 2 + x * 2 / width;
                ++size[size_t(i)];
                if (is_fg[pixels[y * stride + x] & 15])
                    ++on[size_t(i)];
            }
        }
    }

    int count() const { return rows * 2; }

    // Compares densities as fractions without dividing: on[a] / size[a].
    bool denser(int a, int b) const { return on[size_t(a)] * size[size_t(b)] > on[size_t(b)] * size[size_t(a)]; }

    int densest() const
    {
        int best = 0;
        for (int i = 1; i < count(); ++i)
            if (size[size_t(i)] > 0 && (size[size_t(best)] == 0 || denser(i, best)))
                best = i;
        return best;
    }

    int sparsest() const
    {
        int best = 0;
        for (int i = 1; i < count(); ++i)
            if (size[size_t(i)] > 0 && (size[size_t(best)] == 0 || denser(best, i)))
                best = i;
        return best;
    }

    // A sub-cell is drawn when it is at least half as dense as the densest
    // one, so that thin lines and strokes stay visible.
    unsigned mask() const
    {
        int d = densest();
        unsigned m = 0;
        for (int i = 0; i < count(); ++i)
            if (on[size_t(i)] > 0 && on[size_t(i)] * 2 * size[size_t(d)] >= on[size_t(d)] * size[size_t(i)])
                m |= 1u << i;
        return m;
    }

    // Every sub-cell at least half as dense as the densest, none empty: a
    // dither or a pattern rather than a shape.
    bool is_even() const
    {
        int d = densest();
        int s = sparsest();
        return on[size_t(s)] > 0 && on[size_t(s)] * 2 * size[size_t(d)] >= on[size_t(d)] * size[size_t(s)];
    }

    // The pixels a mask shows in the wrong colour.
    int error(unsigned m) const
    {
        int wrong = 0;
        for (int i = 0; i < count(); ++i)
            wrong += (m >> i) & 1 ? size[size_t(i)] - on[size_t(i)] : on[size_t(i)];
        return wrong;
    }
};

} // namespace

BlockSet block_set_for(std::string_view term)
{
    return term == "linux" ? BlockSet::QUADRANTS : BlockSet::SEXTANTS;
}

BlockGlyph block_glyph(const uint8_t* pixels, int width, int height, int stride, const uint32_t rgb[16],
                       BlockSet set)
{
    if (width <= 0 || height <= 0)
        return {};
    std::array<int, 16> counts{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++counts[pixels[y * stride + x] & 15];

    // The most frequent colour is the background, the next the foreground.
    int bg = 0;
    for (int i = 1; i < 16; ++i)
        if (counts[i] > counts[bg])
            bg = i;
    int fg = -1;
    for (int i = 0; i < 16; ++i)
        if (i != bg && counts[i] > 0 && (fg < 0 || counts[i] > counts[fg]))
            fg = i;
    if (fg < 0)
        return {U' ', static_cast<uint8_t>(bg), static_cast<uint8_t>(bg)};
    auto f = static_cast<uint8_t>(fg);
    auto b = static_cast<uint8_t>(bg);

    // Foreground pixels per sub-cell, other colours counted with the nearer.
    std::array<bool, 16> is_fg{};
    for (int i = 0; i < 16; ++i)
        is_fg[i] = i == fg || (i != bg && distance(rgb[i], rgb[fg]) < distance(rgb[i], rgb[bg]));
    Grid quadrants(pixels, width, height, stride, is_fg, 2);
    Grid sextants(pixels, width, height, stride, is_fg, height >= 3 ? 3 : 2);

    // An even mixture everywhere, in halves and in thirds (a dither or a
    // pattern, not a band across the middle), reads best as a shade.
    if (quadrants.is_even() && sextants.is_even()) {
        const auto& on = quadrants.on;
        int total_on = on[0] + on[1] + on[2] + on[3];
        int eighths = total_on * 8 / (width * height);
        if (eighths < 1)
            return {U' ', f, b};
        if (eighths < 3)
            return {LIGHT_SHADE, f, b};
        if (eighths < 5)
            return {MEDIUM_SHADE, f, b};
        if (eighths < 7)
            return {DARK_SHADE, f, b};
        return {QUADRANTS[15], f, b};
    }
    // The shape: quadrants, unless sextants show it with fewer pixels wrong
    // (lines a third of the cell high, shapes in three rows).
    unsigned quadrant_mask = quadrants.mask();
    if (set == BlockSet::SEXTANTS && sextants.rows == 3) {
        unsigned sextant_mask = sextants.mask();
        if (sextants.error(sextant_mask) < quadrants.error(quadrant_mask))
            return {sextant(sextant_mask), f, b};
    }
    return {QUADRANTS[quadrant_mask], f, b};
}

} // namespace hosts
