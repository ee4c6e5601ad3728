/*
 * Turns hex colour text into float components and falls back to opaque white on malformed input.
 */
#include "engine/math.hpp"

#include <cstring>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::Hex(const char* text) {
  if (text == nullptr || text[0] != '#') return White();
  const size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return White();
  float parts[4] = {1, 1, 1, 1};
  // Two digits make one byte: "#ff8000" gives 255, 128 and 0, so 1, about 0.502 and 0. With six
  // digits alpha keeps its 1.
  for (size_t i = 0; i < n / 2; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]);
    const int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return White();
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace engine
