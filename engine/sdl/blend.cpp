#include "engine/sdl/blend.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded down, exact for 0 <= x <= 65025 (SDL's own division, without the divide).
inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One pixel, as SDL: tint, then premultiply by the pixel's alpha, then over the destination.
inline std::uint32_t BlendPixel(std::uint32_t sp, std::uint32_t dp, std::uint32_t mr, std::uint32_t mg,
                                std::uint32_t mb, std::uint32_t ma) {
  const std::uint32_t a = Div255((sp >> 24) * ma);
  // SDL leaves a wholly opaque pixel out of the premultiplying; x * 255 / 255 is x all the same.
  const std::uint32_t r = Div255(Div255(((sp >> 16) & 0xffu) * mr) * a);
  const std::uint32_t g = Div255(Div255(((sp >> 8) & 0xffu) * mg) * a);
  const std::uint32_t b = Div255(Div255((sp & 0xffu) * mb) * a);
  const std::uint32_t keep = 255 - a;
  const std::uint32_t dr = r + Div255(keep * ((dp >> 16) & 0xffu));
  const std::uint32_t dg = g + Div255(keep * ((dp >> 8) & 0xffu));
  const std::uint32_t db = b + Div255(keep * (dp & 0xffu));
  return (dp & 0xff000000u) | (dr << 16) | (dg << 8) | db;
}

#if defined(__SSE2__)
// x / 255 rounded down as (x * 0x8081) >> 23, exact for every 16-bit x.
inline __m128i Div255x8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }

// Two pixels as eight 16-bit channels (b g r a b g r a).
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLanes) {
  const __m128i tinted = Div255x8(_mm_mullo_epi16(s, tint));
  // Each pixel's alpha in all four of its lanes.
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i colour = Div255x8(_mm_mullo_epi16(tinted, a));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
  const __m128i out = _mm_add_epi16(colour, Div255x8(_mm_mullo_epi16(keep, d)));
  // The destination keeps its own top byte.
  return _mm_or_si128(_mm_andnot_si128(alphaLanes, out), _mm_and_si128(alphaLanes, d));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define OMBREL_BLEND_AVX2 1
// The same blend, eight pixels at a time, for processors with AVX2 (nearly every x86 one since
// 2013); the build itself targets plain x86-64. The lanes never cross the 128-bit halves, so the
// halves unpack and pack back in place.
// x / 255 rounded down as (x * 0x8081) >> 23, exact for every 16-bit x, in two steps instead of four.
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

__attribute__((target("avx2"))) inline __m256i BlendFour(__m256i s, __m256i d, __m256i tint, __m256i alphaLanes) {
  const __m256i tinted = Div255x16(_mm256_mullo_epi16(s, tint));
  const __m256i a =
      _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i colour = Div255x16(_mm256_mullo_epi16(tinted, a));
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i out = _mm256_add_epi16(colour, Div255x16(_mm256_mullo_epi16(keep, d)));
  return _mm256_or_si256(_mm256_andnot_si256(alphaLanes, out), _mm256_and_si256(alphaLanes, d));
}

// The whole pixels of a row it can take eight at a time; returns how many it blended.
__attribute__((target("avx2"))) int BlendRowAvx2(const std::uint32_t* s, std::uint32_t* d, int w, std::uint32_t mr,
                                                 std::uint32_t mg, std::uint32_t mb, std::uint32_t ma) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tint = _mm256_set_epi16(
      static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb), static_cast<short>(ma),
      static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
      static_cast<short>(mg), static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
      static_cast<short>(mb));
  const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, alphaBytes), zero)) == -1) continue;
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    const __m256i lo = BlendFour(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), tint, alphaLanes);
    const __m256i hi = BlendFour(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), tint, alphaLanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_packus_epi16(lo, hi));
  }
  return x;
}

// d = c + d * (255 - a) / 255 in every lane of the row's whole groups of eight pixels, `c` the
// colour already multiplied by its alpha; with `keepAlpha` the top byte stays. Returns how many it did.
__attribute__((target("avx2"))) int FillRowAvx2(std::uint32_t* d, int w, std::uint32_t cr, std::uint32_t cg,
                                                std::uint32_t cb, std::uint32_t ca, std::uint32_t keep, bool keepAlpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colour = _mm256_set_epi16(
      static_cast<short>(ca), static_cast<short>(cr), static_cast<short>(cg), static_cast<short>(cb), static_cast<short>(ca),
      static_cast<short>(cr), static_cast<short>(cg), static_cast<short>(cb), static_cast<short>(ca), static_cast<short>(cr),
      static_cast<short>(cg), static_cast<short>(cb), static_cast<short>(ca), static_cast<short>(cr), static_cast<short>(cg),
      static_cast<short>(cb));
  const __m256i inverse = _mm256_set1_epi16(static_cast<short>(keep));
  const short k = keepAlpha ? -1 : 0;
  const __m256i keepLanes = _mm256_set_epi16(k, 0, 0, 0, k, 0, 0, 0, k, 0, 0, 0, k, 0, 0, 0);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    const __m256i lo = _mm256_unpacklo_epi8(dp, zero);
    const __m256i hi = _mm256_unpackhi_epi8(dp, zero);
    __m256i outLo = _mm256_add_epi16(colour, Div255x16(_mm256_mullo_epi16(inverse, lo)));
    __m256i outHi = _mm256_add_epi16(colour, Div255x16(_mm256_mullo_epi16(inverse, hi)));
    outLo = _mm256_or_si256(_mm256_andnot_si256(keepLanes, outLo), _mm256_and_si256(keepLanes, lo));
    outHi = _mm256_or_si256(_mm256_andnot_si256(keepLanes, outHi), _mm256_and_si256(keepLanes, hi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_packus_epi16(outLo, outHi));
  }
  return x;
}

// The same blend for a picture only faded (its colours untinted), eight pixels at a time with
// fewer steps: each pixel's faded alpha is worked out once in its 32-bit lane and spread over its
// channels with a byte shuffle, and the destination's top byte is put back with one byte blend.
// The arithmetic is the same as BlendPixel's with a white tint, so are the pixels.
__attribute__((target("avx2"))) int FadeRowAvx2(const std::uint32_t* s, std::uint32_t* d, int w, std::uint32_t ma) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i fade = _mm256_set1_epi32(static_cast<int>(ma));
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  // Each pixel's alpha (the low byte of its lane) into the four 16-bit lanes of its channels,
  // for the pixels unpacklo takes (0, 1 of each half) and those unpackhi takes (2, 3).
  const __m256i spreadLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0, -1, 0, -1, 0,
                                            -1, 4, -1, 4, -1, 4, -1, 4, -1);
  const __m256i spreadHi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, 8, -1, 8, -1, 8, -1,
                                            8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, alphaBytes), zero)) == -1) continue;
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    // a * fade fits 16 bits, and the lane's upper half stays 0, so the 16-bit steps serve.
    const __m256i a = Div255x16(_mm256_mullo_epi16(_mm256_srli_epi32(sp, 24), fade));
    const __m256i aLo = _mm256_shuffle_epi8(a, spreadLo);
    const __m256i aHi = _mm256_shuffle_epi8(a, spreadHi);
    const __m256i outLo = _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), aLo)),
                                           Div255x16(_mm256_mullo_epi16(_mm256_sub_epi16(full, aLo), _mm256_unpacklo_epi8(dp, zero))));
    const __m256i outHi = _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), aHi)),
                                           Div255x16(_mm256_mullo_epi16(_mm256_sub_epi16(full, aHi), _mm256_unpackhi_epi8(dp, zero))));
    const __m256i out = _mm256_blendv_epi8(_mm256_packus_epi16(outLo, outHi), dp, alphaBytes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
  }
  return x;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void BlendTinted(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h,
                 std::uint8_t tintR, std::uint8_t tintG, std::uint8_t tintB, std::uint8_t tintA) {
  const std::uint32_t mr = tintR;
  const std::uint32_t mg = tintG;
  const std::uint32_t mb = tintB;
  const std::uint32_t ma = tintA;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb),
                                     static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb));
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
#endif
#if defined(OMBREL_BLEND_AVX2)
  const bool avx2 = HasAvx2();
  const bool untinted = (mr & mg & mb) == 255;
#endif
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) + static_cast<long>(y) * srcPitch);
    auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(dst) + static_cast<long>(y) * dstPitch);
    int x = 0;
#if defined(OMBREL_BLEND_AVX2)
    if (avx2) x = untinted ? FadeRowAvx2(s, d, w, ma) : BlendRowAvx2(s, d, w, mr, mg, mb, ma);
#endif
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      // Wholly transparent pixels (the empty middle of a vignette) leave the destination as it is.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaBytes), zero)) == 0xffff) continue;
      const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      const __m128i lo = BlendTwo(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), tint, alphaLanes);
      const __m128i hi = BlendTwo(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), tint, alphaLanes);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) d[x] = BlendPixel(s[x], d[x], mr, mg, mb, ma);
  }
}

void BlendFill(std::uint32_t* dst, int dstPitch, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a, bool destinationAlpha) {
  // As SDL: the colour is multiplied by its alpha once, then each pixel keeps (255 - a) / 255 of itself.
  const std::uint32_t cr = Div255(static_cast<std::uint32_t>(r) * a);
  const std::uint32_t cg = Div255(static_cast<std::uint32_t>(g) * a);
  const std::uint32_t cb = Div255(static_cast<std::uint32_t>(b) * a);
  const std::uint32_t ca = a;
  const std::uint32_t keep = 255u - a;
  const std::uint32_t keepMask = destinationAlpha ? 0 : 0xff000000u;
#if defined(OMBREL_BLEND_AVX2)
  const bool avx2 = HasAvx2();
#endif
  for (int y = 0; y < h; ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(dst) + static_cast<long>(y) * dstPitch);
    int x = 0;
#if defined(OMBREL_BLEND_AVX2)
    if (avx2) x = FillRowAvx2(d, w, cr, cg, cb, ca, keep, !destinationAlpha);
#endif
    for (; x < w; ++x) {
      const std::uint32_t p = d[x];
      const std::uint32_t pa = ca + Div255(keep * (p >> 24));
      const std::uint32_t pr = cr + Div255(keep * ((p >> 16) & 0xffu));
      const std::uint32_t pg = cg + Div255(keep * ((p >> 8) & 0xffu));
      const std::uint32_t pb = cb + Div255(keep * (p & 0xffu));
      d[x] = (p & keepMask) | ((pa << 24) & ~keepMask) | (pr << 16) | (pg << 8) | pb;
    }
  }
}

}  // namespace engine
