/*
 * Draws an unbiased index from strong random bytes, drawing again whenever a value lies past the
 * last whole block of n.
 */
#include "game/core/utils.hpp"

#include <array>
#include <span>
#include <stdexcept>

std::size_t Utils::DrawBelow(std::size_t n) {
  if (n <= 255) {
    // For n = 100 the bound is 200: bytes 200 to 255 are drawn again, as they would favour 0 to
    // 55.
    const unsigned bound = static_cast<unsigned>(n) * (255u / static_cast<unsigned>(n));
    unsigned b = 0;
    do {
      b = engine::StrongRandom::NextByte();
    } while (b >= bound);
    return b % n;
  }
  const std::uint64_t range = 1ull << 32;
  const std::uint64_t bound = n * (range / n);
  std::uint64_t v = 0;
  do {
    std::array<std::uint8_t, 4> bytes{};
    if (!engine::StrongRandom::Source().Fill(std::span<std::uint8_t>(bytes))) {
      throw std::runtime_error("no strong random bytes available");
    }
    v = (std::uint64_t{bytes[0]} << 24) | (std::uint64_t{bytes[1]} << 16) | (std::uint64_t{bytes[2]} << 8) | bytes[3];
  } while (v >= bound);
  return static_cast<std::size_t>(v % n);
}
