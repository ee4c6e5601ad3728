// Pickups and hazards must read against every sky they fly over, and help and harm must never
// share a hue. Both are checked from the colours written in the SVGs themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/words/word_manager.hpp"

namespace {

// Computes contrast ratios and hue angles from the hex colours found in the SVG text and checks
// them against fixed limits. The SVGs are searched as plain text, never rendered: `ReadArt` loads
// one, `SkyStops` and `RimColours` cut out the part that matters, and `Colours` pulls the hex
// values from it for `Hex` to turn into channels. The first test sets rims against skies, the
// second sets helpful hues against harmful ones, and the third sets letter colours against the
// parchment. `kChapters` and `kItems` decide what is covered, so new art is checked only once it
// is listed there.
struct Rgb {
  double r, g, b;  // 0..1
};

// Expects a leading # and six hex digits: "#1f3f9a" splits into 31, 63 and 154, which become about
// 0.12, 0.25 and 0.60.
Rgb Hex(const std::string& hex) {
  const auto v = std::stoul(hex.substr(1), nullptr, 16);
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// Undoes the sRGB curve, because the luminance weights hold only for linear light.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const Rgb& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
// The lighter colour goes on top, so the order of arguments does not matter. The result runs from
// 1 for equal luminance to 21 for black on white, and the 0.05 keeps the divisor above zero.
double Contrast(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Hue in degrees and saturation (HSV) of a colour.
double Hue(const Rgb& c) {
  const double hi = std::max({c.r, c.g, c.b});
  const double lo = std::min({c.r, c.g, c.b});
  // A grey has no hue, and without this return the divisions below would be by zero. The 0
  // returned is also the hue of pure red, so callers must check `Saturation` before trusting it.
  if (hi == lo) return 0;
  double h = 0;
  if (hi == c.r) h = std::fmod((c.g - c.b) / (hi - lo), 6.0);
  else if (hi == c.g) h = (c.b - c.r) / (hi - lo) + 2;
  else h = (c.r - c.g) / (hi - lo) + 4;
  // The red branch is negative when blue exceeds green, so a turn is added before wrapping: -6
  // becomes 354. For #b24ad6 blue is highest, (178 - 74) / 140 + 4 is about 4.74, and the hue is
  // about 285.
  return std::fmod(h * 60 + 360, 360);
}
double Saturation(const Rgb& c) {
  const double hi = std::max({c.r, c.g, c.b});
  return hi > 0 ? (hi - std::min({c.r, c.g, c.b})) / hi : 0;
}
// Hues lie on a circle, so the shorter way round counts: 350 and 10 are 20 apart, not 340.
double HueDistance(double a, double b) {
  const double d = std::abs(a - b);
  return std::min(d, 360 - d);
}

// A file that cannot be opened gives an empty string rather than an error, so the callers have to
// notice that nothing was found.
std::string ReadArt(const std::string& name) {
  std::ifstream in(std::filesystem::path(OMBREL_SOURCE_CONTENT_DIR) / "art" / (name + ".svg"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Matches only six-digit hex values in double quotes; names such as none and url() references are
// passed over. Results keep document order and repeats.
std::vector<std::string> Colours(const std::string& text, const char* attribute) {
  std::vector<std::string> out;
  const std::regex colour(std::string(attribute) + "=\"(#[0-9a-fA-F]{6})\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), colour); it != std::sregex_iterator(); ++it) out.push_back((*it)[1]);
  return out;
}

// The two stops of a chapter's sky gradient (its first linear gradient).
std::vector<std::string> SkyStops(const std::string& chapter) {
  const std::string sky = ReadArt("sky_" + chapter);
  const auto from = sky.find("<linearGradient");
  const auto to = sky.find("</linearGradient>", from);
  // The empty result fails the stop count asserted in the first test. A failed first search also
  // makes the second fail, since it starts from npos.
  if (from == std::string::npos || to == std::string::npos) return {};
  return Colours(sky.substr(from, to - from), "stop-color");
}

// The colours of the light rim an item wears behind its drawing (its `<g id="rim">`).
std::vector<std::string> RimColours(const std::string& svg) {
  const auto from = svg.find("<g id=\"rim\">");
  if (from == std::string::npos) return {};
  // The rim ends at the first closing tag after it opens, so it must hold no nested group.
  const std::string rim = svg.substr(from, svg.find("</g>", from) - from);
  std::vector<std::string> out = Colours(rim, "fill");
  for (const std::string& c : Colours(rim, "stroke")) out.push_back(c);
  return out;
}

const char* const kChapters[] = {"paris", "london", "sea", "maelstrom", "castle"};

struct Item {
  const char* art;
  bool harms;
  const char* mainColour;  // the colour a player learns it by, as drawn
};

const Item kItems[] = {
    {"letter_disc", false, "#efe3c2"},    {"laudano_bottle", false, "#e0901f"}, {"ink_bottle", false, "#1f3f9a"},
    {"fish", false, "#9fb9d6"},           {"mine", true, "#d2332b"},            {"toxic_bubble", true, "#b24ad6"},
    {"spikes_215", true, "#d2332b"},      {"spikes_300", true, "#d2332b"},      {"spikes_445", true, "#d2332b"},
    {"boss_trap", true, "#d2332b"},       {"trap_ground", true, "#d2332b"},     {"trap_gear", true, "#d2332b"},
    {"trap_puas", true, "#d2332b"},       {"trap_mancha", true, "#d2332b"},     {"trap_ray", true, "#d2332b"},
};

TEST(ArtContrastTest, EveryPickupAndHazardStandsOutFromEverySky) {
  // Checked before the loops below, which would pass without comparing anything if a sky gave no
  // stops.
  for (const char* chapter : kChapters) ASSERT_EQ(SkyStops(chapter).size(), 2u) << chapter;
  for (const Item& item : kItems) {
    SCOPED_TRACE(item.art);
    const std::vector<std::string> rim = RimColours(ReadArt(item.art));
    ASSERT_FALSE(rim.empty()) << "no rim to stand out by";
    for (const std::string& colour : rim) {
      for (const char* chapter : kChapters) {
        for (const std::string& stop : SkyStops(chapter)) {
          EXPECT_GE(Contrast(Hex(colour), Hex(stop)), 3.0) << colour << " against " << chapter << "'s " << stop;
        }
      }
    }
  }
}

TEST(ArtContrastTest, HelpAndHarmNeverShareAHue) {
  // What helps: the items, and laudano's green on the letters it shows.
  std::vector<std::pair<std::string, Rgb>> help = {{"laudano's letters", {WordManager::neededLetterColor.r, WordManager::neededLetterColor.g, WordManager::neededLetterColor.b}}};
  std::vector<std::pair<std::string, Rgb>> harm;
  for (const Item& item : kItems) {
    const std::string svg = ReadArt(item.art);
    // An exact text search, so the table must spell the colour in the same letter case as the SVG.
    // It keeps the table from drifting away from the drawings.
    EXPECT_NE(svg.find(item.mainColour), std::string::npos) << item.art << " is not drawn in " << item.mainColour;
    (item.harms ? harm : help).emplace_back(item.art, Hex(item.mainColour));
  }
  for (const auto& [helpName, helpColour] : help) {
    for (const auto& [harmName, harmColour] : harm) {
      if (Saturation(helpColour) < 0.3 || Saturation(harmColour) < 0.3) continue;  // greys carry no hue
      // The closest table pair is the laudano bottle at about 35 degrees and the red #d2332b at
      // about 3, some 32 apart, so a small shift in either can fail this.
      EXPECT_GE(HueDistance(Hue(helpColour), Hue(harmColour)), 30.0) << helpName << " and " << harmName;
    }
  }
  // Nothing that harms is drawn in laudano's green.
  const double green = Hue({WordManager::neededLetterColor.r, WordManager::neededLetterColor.g, WordManager::neededLetterColor.b});
  // Here the quoted hex fills, strokes and gradient stops are all compared, not just a main
  // colour, and the margin is 40 degrees instead of 30.
  for (const char* art : {"toxic_bubble", "toxic_smoke", "mine", "boss_trap"}) {
    const std::string svg = ReadArt(art);
    std::vector<std::string> colours = Colours(svg, "fill");
    for (const std::string& c : Colours(svg, "stroke")) colours.push_back(c);
    for (const std::string& c : Colours(svg, "stop-color")) colours.push_back(c);
    for (const std::string& c : colours) {
      if (Saturation(Hex(c)) >= 0.3) {
        EXPECT_GE(HueDistance(Hue(Hex(c)), green), 40.0) << art << " uses " << c;
      }
    }
  }
}

TEST(ArtContrastTest, LettersReadOnTheirParchmentDisc) {
  // The same value as the letter disc's main colour in `kItems`; change both together.
  const Rgb parchment = Hex("#efe3c2");
  for (const engine::Color& c : {WordManager::otherLetterColor, WordManager::neededLetterColor}) {
    EXPECT_GE(Contrast({c.r, c.g, c.b}, parchment), 4.0);
  }
}

}  // namespace
