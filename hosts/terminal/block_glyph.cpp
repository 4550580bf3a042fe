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

int distance(uint32_t a, uint32_t b)
{
    int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

} // namespace

BlockGlyph block_glyph(const uint8_t* pixels, int width, int height, int stride, const uint32_t rgb[16])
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

    // Foreground pixels per quadrant, other colours counted with the nearer.
    std::array<bool, 16> is_fg{};
    for (int i = 0; i < 16; ++i)
        is_fg[i] = i == fg || (i != bg && distance(rgb[i], rgb[fg]) < distance(rgb[i], rgb[bg]));
    int half_w = (width + 1) / 2;
    int half_h = (height + 1) / 2;
    std::array<int, 4> on{};
    std::array<int, 4> size{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int q = (x >= half_w ? 1 : 0) + (y >= half_h ? 2 : 0);
            ++size[q];
            if (is_fg[pixels[y * stride + x] & 15])
                ++on[q];
        }
    }

    // Compare densities as fractions without dividing: on[q] / size[q].
    auto denser = [&](int a, int b) { return on[a] * size[b] > on[b] * size[a]; };
    int densest = 0;
    int sparsest = 0;
    for (int q = 1; q < 4; ++q) {
        if (size[q] == 0)
            continue;
        if (size[densest] == 0 || denser(q, densest))
            densest = q;
        if (size[sparsest] == 0 || denser(sparsest, q))
            sparsest = q;
    }
    int total_on = on[0] + on[1] + on[2] + on[3];
    int total = width * height;
    auto f = static_cast<uint8_t>(fg);
    auto b = static_cast<uint8_t>(bg);

    // An even mixture everywhere (a dither or a pattern) reads best as a shade.
    bool even = on[sparsest] > 0 && on[sparsest] * 2 * size[densest] >= on[densest] * size[sparsest];
    if (even) {
        int eighths = total_on * 8 / total;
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
    // Otherwise a quadrant is drawn when it is at least half as dense as the
    // densest one, so that thin lines stay visible.
    unsigned mask = 0;
    for (int q = 0; q < 4; ++q)
        if (on[q] > 0 && on[q] * 2 * size[densest] >= on[densest] * size[q])
            mask |= 1u << q;
    return {QUADRANTS[mask], f, b};
}

} // namespace hosts
