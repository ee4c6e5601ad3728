/*
 * Draws from two independent places: one process-wide Mersenne Twister behind Random, and a
 * replaceable ByteSource behind StrongRandom. Seeding the first does not affect the second.
 * SeededBytes is a deterministic ByteSource, so once SetSource installs it, NextByte replays the
 * same bytes for the same seed.
 */
#include "engine/random.hpp"

#include <openssl/rand.h>

#include <random>
#include <stdexcept>

namespace engine {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}

class OpenSslBytes final : public ByteSource {
 public:
  bool Fill(std::span<std::uint8_t> out) override {
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
  }
};

OpenSslBytes& DefaultSource() {
  static OpenSslBytes source;
  return source;
}

// Borrowed, not owned: an installed source must outlive its use here.
ByteSource* currentSource = nullptr;
}  // namespace

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both its ends, so b - 1 keeps b out: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(Generator());
}

float Random::Range(float a, float b) {
  // Drawn on a grid of 2^24 + 1 points, so both ends can come up.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
  // A float holds every integer up to 2^24 exactly, so u reaches exactly 0 and exactly 1.
  const float u = static_cast<float>(d(Generator())) / static_cast<float>(kSteps);
  return a + (b - a) * u;
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

SeededBytes::SeededBytes(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}

// Each call starts a new step, so single-byte calls use one step per byte and give other bytes
// than one long call.
bool SeededBytes::Fill(std::span<std::uint8_t> out) {
  // splitmix64: every byte of each 64-bit step is used.
  for (size_t i = 0; i < out.size(); i += 8) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    for (size_t k = 0; k < 8 && i + k < out.size(); ++k) out[i + k] = static_cast<std::uint8_t>(z >> (8 * k));
  }
  return true;
}

ByteSource& StrongRandom::Source() { return currentSource != nullptr ? *currentSource : DefaultSource(); }

void StrongRandom::SetSource(ByteSource* source) { currentSource = source; }

std::uint8_t StrongRandom::NextByte() {
  std::uint8_t b = 0;
  if (!Source().Fill(std::span<std::uint8_t>(&b, 1))) throw std::runtime_error("no strong random bytes available");
  return b;
}

}  // namespace engine
