#pragma once

#include <cstdint>

namespace engine {

// Blends a 32-bit ARGB picture over a 32-bit XRGB (or ARGB) one, its colours and alpha first
// multiplied by a tint: what SDL's software renderer does for a tinted or faded copy, with the
// same integer arithmetic (so the same pixels), in a loop the compiler can vectorise. SDL's own
// loop for that case goes pixel by pixel and takes several times as long, which tells when a
// faded picture covers the whole screen every frame. The destination's top byte is left as it
// was. Pitches are in bytes.
void BlendTinted(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h,
                 std::uint8_t tintR, std::uint8_t tintG, std::uint8_t tintB, std::uint8_t tintA);

// Blends one colour, `a` of it, over a 32-bit XRGB or ARGB picture: what SDL's software renderer
// does for a translucent filled rectangle (a flash, a dimmer), with the same integer arithmetic,
// eight pixels at a time where the processor can. SDL's own loop goes pixel by pixel: a fill over
// the whole screen took about 1.5 ms. With `destinationAlpha` the top byte is blended as SDL does
// for an ARGB surface; else it is left as it was.
void BlendFill(std::uint32_t* dst, int dstPitch, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a, bool destinationAlpha);

}  // namespace engine
