#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// The engine's uniform random source: seedable for tests and the autopilot.
class Random {
 public:
  // An integer in [a, b); a when b <= a.
  static int Range(int a, int b);
  // A real number in [a, b], both ends included.
  static float Range(float a, float b);
  // A real number in [0, 1].
  static float Value();
  static void Seed(std::uint64_t seed);
};

// A source of cryptographically strong random bytes. The default draws from OpenSSL; tests put
// a scripted source in its place.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills `out`; false when no strong bytes could be had.
  virtual bool Fill(std::span<std::uint8_t> out) = 0;
};

// A repeatable byte stream from a seed, for runs that must play the same twice (`--seed`): it
// stands in for the strong source where no secret depends on it.
class SeededBytes final : public ByteSource {
 public:
  explicit SeededBytes(std::uint64_t seed);
  bool Fill(std::span<std::uint8_t> out) override;

 private:
  std::uint64_t state_;
};

class StrongRandom {
 public:
  static ByteSource& Source();
  // Null puts the OpenSSL source back.
  static void SetSource(ByteSource* source);
  static std::uint8_t NextByte();
};

}  // namespace engine
