/*
 * Covers text lookup by language, random ranges, seeded sequences and the opening of web
 * addresses. These services are mostly static, so a test sets the state it depends on (a cleared
 * table, a seed, an opener) and the ones that install text or a callback remove it at the end.
 * Seeded results are compared by replaying the same calls from the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/random.hpp"

using engine::Localization;

namespace {

TEST(LocalizationTest, TextByKeyInTheCurrentLanguageAndMissingKeysLoggedOnce) {
  Localization::Clear();
  Localization::SetText("English", "Word_0_0", "HEART");
  Localization::SetText("Spanish", "Word_0_0", "CORAZÓN");
  EXPECT_EQ(Localization::Get("Word_0_0"), "HEART");
  // The counter must grow on a language switch, which lets holders of looked-up text notice that
  // it is out of date.
  const unsigned v = Localization::Version();
  Localization::SetCurrentLanguage("Spanish");
  EXPECT_EQ(Localization::CurrentLanguage(), "Spanish");
  EXPECT_GT(Localization::Version(), v);
  EXPECT_EQ(Localization::Get("Word_0_0"), "CORAZÓN");
  engine::Log::Clear();
  // A missing key comes back as its own text; the second lookup does the same but adds no log
  // line.
  EXPECT_EQ(Localization::Get("Nope"), "Nope");
  EXPECT_EQ(Localization::Get("Nope"), "Nope");
  EXPECT_EQ(engine::Log::Count("Nope"), 1);
  // No text exists for this language, so the switch is refused and Spanish stays.
  Localization::SetCurrentLanguage("Klingon");
  EXPECT_EQ(Localization::CurrentLanguage(), "Spanish");
  Localization::Clear();
}

TEST(RandomTest, IntegerRangeExcludesTheUpperEndRealRangeIncludesBoth) {
  engine::Random::Seed(42);
  std::set<int> ints;
  // The bounds start swapped so that draws pull them outward to the real minimum and maximum.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(engine::Random::Range(0, 3));
    const float f = engine::Random::Range(0.0f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // An empty integer range returns its lower end.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(RandomTest, SeedingRepeatsTheSequence) {
  engine::Random::Seed(7);
  const int a = engine::Random::Range(0, 1000000);
  const float b = engine::Random::Range(0.0f, 10.0f);
  // Replay only matches if the draws come in the same order, the integer before the real number.
  engine::Random::Seed(7);
  EXPECT_EQ(engine::Random::Range(0, 1000000), a);
  EXPECT_EQ(engine::Random::Range(0.0f, 10.0f), b);
}

TEST(PlatformTest, OnlyHttpsAddressesAreOpened) {
  std::string opened;
  engine::Platform::SetUrlOpener([&](const std::string& url) {
    opened = url;
    return true;
  });
  EXPECT_FALSE(engine::Platform::OpenURL("file:///etc/passwd"));
  // The right scheme is not enough: the space makes this address refused too, and the opener is
  // not called.
  EXPECT_FALSE(engine::Platform::OpenURL("https://example.org/a b"));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(engine::Platform::OpenURL("https://example.org/game"));
  EXPECT_EQ(opened, "https://example.org/game");
  // The opener holds a reference to the local string, so it must be removed before the test
  // returns.
  engine::Platform::SetUrlOpener(nullptr);
}

}  // namespace

namespace {

TEST(SeededBytesTest, TheSameSeedGivesTheSameBytesAndOtherSeedsOthers) {
  std::array<std::uint8_t, 13> a{}, b{}, c{};
  engine::SeededBytes(5).Fill(a);
  engine::SeededBytes(5).Fill(b);
  engine::SeededBytes(6).Fill(c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // A set drops repeats, so more than 8 of the 13 bytes have to differ.
  std::set<int> seen(a.begin(), a.end());
  EXPECT_GT(seen.size(), 8u);  // not a constant stream
}

}  // namespace
