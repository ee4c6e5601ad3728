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

}  // namespace engine
