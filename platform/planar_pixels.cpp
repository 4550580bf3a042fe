#include "platform/planar_pixels.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define CORVANE_WIDE_PIXELS 1
#endif

namespace pc {

// Pixel pairs are stored as one 64-bit word, the left pixel first in memory.
static_assert(std::endian::native == std::endian::little);

namespace {

// SPREAD[b] has byte i set to bit 7 - i of b: one plane's eight pixels laid
// out one per byte, so four planes combine into eight colour indexes with
// three shifts and ORs.
constexpr std::array<uint64_t, 256> make_spread()
{
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b & (0x80 >> i))
                table[static_cast<size_t>(b)] |= uint64_t(1) << (i * 8);
    return table;
}
constexpr std::array<uint64_t, 256> SPREAD = make_spread();

#ifdef CORVANE_WIDE_PIXELS
// One step takes four addresses: the low 128-bit lane makes pixels 0-15
// (addresses 0 and 1), the high lane pixels 16-31 (addresses 2 and 3).
// PLANE_SELECT[p] puts plane p's byte of a pixel's address in the pixel's
// byte; PIXEL_BIT keeps the pixel's own bit of it.
struct WideMasks {
    alignas(32) uint8_t plane_select[4][32];
    alignas(32) uint8_t pixel_bit[32];
};

constexpr WideMasks make_wide_masks()
{
    WideMasks m{};
    for (int lane = 0; lane < 2; ++lane) {
        for (int j = 0; j < 16; ++j) {
            int at = lane * 16 + j;
            for (int p = 0; p < 4; ++p)
                m.plane_select[p][at] = static_cast<uint8_t>((2 * lane + j / 8) * 4 + p);
            m.pixel_bit[at] = static_cast<uint8_t>(0x80 >> (j % 8));
        }
    }
    return m;
}
constexpr WideMasks WIDE_MASKS = make_wide_masks();

#define WIDE [[gnu::target("avx2"), gnu::always_inline]] inline

WIDE __m256i load_mask(const uint8_t* p)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

WIDE __m256i channel_table(const std::array<uint8_t, 16>& t)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data())));
}

// 0xFF in the bytes of the pixels whose bit is set in the plane `select` picks.
WIDE __m256i plane_bits(__m256i addresses, __m256i select, __m256i bit)
{
    return _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(addresses, select), bit), bit);
}

// Returns how many addresses it converted: all but the last few.
[[gnu::target("avx2")]] int planar_to_xrgb_avx2(const PlaneBytes* memory, int bytes, uint32_t* out,
                                                const PixelPalette& palette, uint8_t enable)
{
    const __m256i select3 = load_mask(WIDE_MASKS.plane_select[3]), select2 = load_mask(WIDE_MASKS.plane_select[2]);
    const __m256i select1 = load_mask(WIDE_MASKS.plane_select[1]), select0 = load_mask(WIDE_MASKS.plane_select[0]);
    const __m256i bit = load_mask(WIDE_MASKS.pixel_bit);
    const __m256i keep = _mm256_set1_epi8(static_cast<char>(enable & 0x0F));
    const __m256i blue = channel_table(palette.blue), green = channel_table(palette.green);
    const __m256i red = channel_table(palette.red);
    const __m256i zero = _mm256_setzero_si256();
    int xb = 0;
    for (; xb + 4 <= bytes; xb += 4, out += 32) {
        __m256i addresses = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(memory + xb)));
        // Each index doubles and takes the next plane's bit in: subtracting
        // 0xFF adds one.
        __m256i index = _mm256_sub_epi8(zero, plane_bits(addresses, select3, bit));
        index = _mm256_sub_epi8(_mm256_add_epi8(index, index), plane_bits(addresses, select2, bit));
        index = _mm256_sub_epi8(_mm256_add_epi8(index, index), plane_bits(addresses, select1, bit));
        index = _mm256_sub_epi8(_mm256_add_epi8(index, index), plane_bits(addresses, select0, bit));
        index = _mm256_and_si256(index, keep);
        __m256i b = _mm256_shuffle_epi8(blue, index);
        __m256i g = _mm256_shuffle_epi8(green, index);
        __m256i r = _mm256_shuffle_epi8(red, index);
        __m256i bg_low = _mm256_unpacklo_epi8(b, g), bg_high = _mm256_unpackhi_epi8(b, g);
        __m256i r_low = _mm256_unpacklo_epi8(r, zero), r_high = _mm256_unpackhi_epi8(r, zero);
        // Pixels 0-3 and 16-19, 4-7 and 20-23, 8-11 and 24-27, 12-15 and 28-31.
        __m256i p0 = _mm256_unpacklo_epi16(bg_low, r_low), p1 = _mm256_unpackhi_epi16(bg_low, r_low);
        __m256i p2 = _mm256_unpacklo_epi16(bg_high, r_high), p3 = _mm256_unpackhi_epi16(bg_high, r_high);
        auto* o = reinterpret_cast<__m256i*>(out);
        _mm256_storeu_si256(o, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return xb;
}

[[gnu::target("avx2")]] void glyph_bits_to_xrgb_avx2(const uint8_t* bits, const uint32_t* fg, const uint32_t* bg,
                                                     int cells, uint32_t* out)
{
    const __m256i pixel_bit = _mm256_setr_epi32(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
    for (int c = 0; c < cells; ++c, out += 8) {
        __m256i lit = _mm256_and_si256(_mm256_set1_epi32(bits[c]), pixel_bit);
        __m256i in_fg = _mm256_cmpeq_epi32(lit, pixel_bit);
        __m256i pixels = _mm256_blendv_epi8(_mm256_set1_epi32(static_cast<int>(bg[c])),
                                            _mm256_set1_epi32(static_cast<int>(fg[c])), in_fg);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
    }
}

#undef WIDE

bool has_avx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void PixelPalette::set(const std::array<uint32_t, 16>& colours)
{
    rgb = colours;
    for (size_t pair = 0; pair < pairs.size(); ++pair)
        pairs[pair] = uint64_t(rgb[pair & 0x0F]) | uint64_t(rgb[pair >> 4]) << 32;
    for (size_t i = 0; i < 16; ++i) {
        blue[i] = static_cast<uint8_t>(rgb[i]);
        green[i] = static_cast<uint8_t>(rgb[i] >> 8);
        red[i] = static_cast<uint8_t>(rgb[i] >> 16);
    }
}

void planar_to_xrgb_portable(const PlaneBytes* memory, int bytes, uint32_t* out, const PixelPalette& palette,
                             uint8_t enable)
{
    const uint64_t keep = (enable & 0x0F) * 0x0101010101010101ull;
    const uint64_t* pairs = palette.pairs.data();
    for (int xb = 0; xb < bytes; ++xb, out += 8) {
        PlaneBytes v = memory[xb];
        uint64_t pix = (SPREAD[v & 0xFF] | SPREAD[(v >> 8) & 0xFF] << 1 | SPREAD[(v >> 16) & 0xFF] << 2 |
                        SPREAD[v >> 24] << 3) &
                       keep;
        // Fold each odd pixel's colour into the high nibble of the even
        // one before it: bytes 0, 2, 4 and 6 then index pairs of pixels.
        uint64_t folded = pix | pix >> 4;
        uint64_t px01 = pairs[folded & 0xFF], px23 = pairs[(folded >> 16) & 0xFF];
        uint64_t px45 = pairs[(folded >> 32) & 0xFF], px67 = pairs[(folded >> 48) & 0xFF];
        std::memcpy(out, &px01, 8);
        std::memcpy(out + 2, &px23, 8);
        std::memcpy(out + 4, &px45, 8);
        std::memcpy(out + 6, &px67, 8);
    }
}

void glyph_bits_to_xrgb_portable(const uint8_t* bits, const uint32_t* fg, const uint32_t* bg, int cells,
                                 uint32_t* out)
{
    for (int c = 0; c < cells; ++c, out += 8)
        for (int x = 0; x < 8; ++x)
            out[x] = bits[c] & (0x80 >> x) ? fg[c] : bg[c];
}

void glyph_bits_to_xrgb(const uint8_t* bits, const uint32_t* fg, const uint32_t* bg, int cells, uint32_t* out)
{
#ifdef CORVANE_WIDE_PIXELS
    if (has_avx2()) {
        glyph_bits_to_xrgb_avx2(bits, fg, bg, cells, out);
        return;
    }
#endif
    glyph_bits_to_xrgb_portable(bits, fg, bg, cells, out);
}

void planar_to_xrgb(const PlaneBytes* memory, int bytes, uint32_t* out, const PixelPalette& palette,
                    uint8_t enable)
{
    int done = 0;
#ifdef CORVANE_WIDE_PIXELS
    if (has_avx2())
        done = planar_to_xrgb_avx2(memory, bytes, out, palette, enable);
#endif
    planar_to_xrgb_portable(memory + done, bytes - done, out + size_t(done) * 8, palette, enable);
}

} // namespace pc
