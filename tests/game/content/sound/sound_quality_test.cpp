// The measures behind the game's sound levels, and the rules every clip keeps: no clip clips,
// loops join without a dip or a click, warnings can be heard on a phone's speaker, and effects sit
// together over a quieter music bed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sound/game_sounds.hpp"
#include "content/sound/sound_analysis.hpp"
#include "content/sound/sound_synth.hpp"
#include "engine/audio/audio_clips.hpp"

namespace {

using nlohmann::json;
constexpr double kRate = 48000;

// `seconds` of a sine in both channels (or the left alone).
std::vector<float> Sine(double freq, double amplitude, double seconds, bool bothChannels = true) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> out(frames * 2, 0.0f);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / kRate));
    out[2 * i] = v;
    if (bothChannels) out[2 * i + 1] = v;
  }
  return out;
}

void Silence(std::vector<float>& s, double from, double to) {
  for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate); ++i) s[2 * i] = s[2 * i + 1] = 0;
}

TEST(SoundAnalysisTest, LoudnessFollowsTheReferenceSine) {
  struct Case {
    double freq;
    double amplitude;
    bool both;
    double lufs;
  };
  // A full-scale 1 kHz sine in one channel reads -3.0 LUFS; both channels add 3 LU; half the
  // amplitude takes 6 LU off. Low tones weigh less.
  const Case cases[] = {{997, 1.0, false, -3.0}, {997, 1.0, true, 0.0}, {997, 0.5, true, -6.0}, {997, 0.1, true, -20.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amplitude);
    EXPECT_NEAR(sound_analysis::IntegratedLoudness(Sine(c.freq, c.amplitude, 2.0, c.both)), c.lufs, 0.15);
  }
  EXPECT_LT(sound_analysis::IntegratedLoudness(Sine(40, 0.5, 2.0)), sound_analysis::IntegratedLoudness(Sine(997, 0.5, 2.0)) - 3);
  EXPECT_LE(sound_analysis::IntegratedLoudness(std::vector<float>(96000, 0.0f)), -119.0);
  // Gated: a second of silence after a tone does not halve its loudness.
  std::vector<float> toneThenSilence = Sine(997, 0.5, 2.0);
  Silence(toneThenSilence, 1.0, 2.0);
  EXPECT_NEAR(sound_analysis::IntegratedLoudness(toneThenSilence), -6.0, 1.0);
}

TEST(SoundAnalysisTest, ShareAbove300HzSeparatesLowFromHigh) {
  struct Case {
    double freq;
    double low;
    double high;
  };
  const Case cases[] = {{60, 0.0, 0.01}, {150, 0.0, 0.08}, {1000, 0.95, 1.0}, {4000, 0.99, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freq);
    const double share = sound_analysis::ShareAbove300Hz(Sine(c.freq, 0.5, 1.0));
    EXPECT_GE(share, c.low);
    EXPECT_LE(share, c.high);
  }
  std::vector<float> mixed = Sine(60, 0.5, 1.0);
  const std::vector<float> high = Sine(1000, 0.5, 1.0);
  for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] += high[i];
  EXPECT_NEAR(sound_analysis::ShareAbove300Hz(mixed), 0.5, 0.05);
}

TEST(SoundAnalysisTest, LoopJoinFindsDipsAndClicksAtTheJoin) {
  // 200 Hz makes whole cycles in 2 s, so the plain tone joins perfectly.
  const std::vector<float> whole = Sine(200, 0.5, 2.0);
  sound_analysis::LoopJoin join = sound_analysis::MeasureLoopJoin(whole);
  EXPECT_LT(join.dipDb, 1.0);
  EXPECT_EQ(join.dipMs, 0.0);
  EXPECT_LE(join.stepRatio, 1.0);

  std::vector<float> gapAtEnd = whole;
  Silence(gapAtEnd, 1.94, 2.0);  // 60 ms of silence just before the join
  join = sound_analysis::MeasureLoopJoin(gapAtEnd);
  EXPECT_GT(join.dipDb, 40.0);
  EXPECT_GE(join.dipMs, 50.0);

  std::vector<float> gapInTheMiddle = whole;
  Silence(gapInTheMiddle, 0.9, 1.0);  // far from the join: not the join's fault
  EXPECT_EQ(sound_analysis::MeasureLoopJoin(gapInTheMiddle).dipMs, 0.0);

  // 201.3 Hz does not make whole cycles: the end jumps to the start.
  EXPECT_GT(sound_analysis::MeasureLoopJoin(Sine(201.3, 0.5, 2.0)).stepRatio, 1.0);
}

TEST(SoundAnalysisTest, LimitClipHoldsTheCeilingAndLeavesQuietClipsAlone) {
  std::vector<float> loud = Sine(440, 1.5, 0.5);
  sound_analysis::LimitClip(loud, 0.79f, false);
  EXPECT_LE(sound_analysis::Peak(loud), 0.79f + 1e-6f);
  EXPECT_GT(sound_analysis::Peak(loud), 0.7f);

  const std::vector<float> quiet = Sine(440, 0.5, 0.5);
  std::vector<float> copy = quiet;
  sound_analysis::LimitClip(copy, 0.79f, false);
  EXPECT_EQ(copy, quiet);

  // One loud spike in a loop, at its very start: the reduction eases in from the loop's end.
  std::vector<float> loop = Sine(200, 0.5, 1.0);
  loop[0] = loop[1] = 2.0f;
  sound_analysis::LimitClip(loop, 0.79f, true);
  EXPECT_LE(sound_analysis::Peak(loop), 0.79f + 1e-6f);
  const std::size_t last = loop.size() / 2 - 1;
  const double plain = 0.5 * std::sin(2 * std::numbers::pi * 200.0 * static_cast<double>(last) / kRate);
  EXPECT_LT(std::abs(loop[2 * last]), std::abs(plain) + 1e-6) << "the end is already turned down";
}

TEST(SoundSynthTest, LoopsFoldTheirTailsAndEchoesIntoTheirStart) {
  const SoundSynth synth(json{{"pluck", {{"wave", "sine"}, {"attack", 0.001}, {"decay", 0.2}, {"release", 0.3}}}});
  const json oneShot = json::parse(
      R"({"length": 1, "layers": [{"instrument": "pluck", "freq": 440, "at": 0.9, "length": 0.05}]})");
  json loop = oneShot;
  loop["loop"] = true;
  auto energy = [](const std::vector<float>& s, double from, double to) {
    double e = 0;
    for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate); ++i) e += s[2 * i] * s[2 * i];
    return e;
  };
  const std::vector<float> cut = synth.Render(oneShot);
  const std::vector<float> round = synth.Render(loop);
  EXPECT_LT(energy(cut, 0.0, 0.2), 1e-9) << "a one-shot is silent before its note";
  EXPECT_GT(energy(round, 0.0, 0.2), 1e-3) << "the loop hears the note's release at its start";
  EXPECT_LE(sound_analysis::MeasureLoopJoin(round).stepRatio, 1.0);

  json echoed = json::parse(
      R"({"length": 1, "loop": true, "echo": {"delay": 0.3, "feedback": 0.2, "mix": 0.5},
          "layers": [{"instrument": "pluck", "freq": 440, "at": 0.5, "length": 0.02}]})");
  // The note at 0.5 s echoes at 0.8 s and, around the loop, at 0.1 s.
  const std::vector<float> echo = synth.Render(echoed);
  EXPECT_GT(energy(echo, 0.1, 0.15), 1e-3);
}

TEST(SoundSynthTest, RecipesRenderAtTheirLoudnessAsPlayed) {
  const SoundSynth synth(json{{"tone", {{"wave", "saw"}, {"attack", 0.01}, {"sustain", 1.0}, {"release", 0.05}}}});
  struct Case {
    const char* recipe;
    double played;
  };
  const Case cases[] = {
      {R"({"length": 1, "layers": [{"instrument": "tone", "freq": 440}]})", SoundSynth::kEffectLoudness},
      {R"({"length": 1, "kind": "music", "layers": [{"instrument": "tone", "freq": 440}]})", SoundSynth::kMusicLoudness},
      {R"({"length": 1, "loudness": -20, "layers": [{"instrument": "tone", "freq": 440, "gain": 0.01}]})", -20},
      // At half volume the clip is made 6 dB louder, so it plays at the same loudness.
      {R"({"length": 1, "volume": 0.5, "loudness": -20, "layers": [{"instrument": "tone", "freq": 440}]})", -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    const json recipe = json::parse(c.recipe);
    const std::vector<float> out = synth.Render(recipe);
    const double played = sound_analysis::IntegratedLoudness(out) + 20 * std::log10(recipe.value("volume", 1.0));
    EXPECT_NEAR(played, c.played, 0.3);
    EXPECT_LE(sound_analysis::Peak(out), SoundSynth::kCeiling + 1e-6f);
  }
}

class GameSoundQualityTest : public ::testing::Test {
 protected:
  // Every test starts from a clean process state (no clips), so each registers them again.
  void SetUp() override { RegisterGameSounds(); }
  static double Played(const Sound& sound) {
    return sound_analysis::IntegratedLoudness(sound.clip->Samples()) + 20 * std::log10(sound.volume);
  }
};

TEST_F(GameSoundQualityTest, NoClipReachesFullScale) {
  for (const std::string& name : GameSoundNames()) {
    const float peak = sound_analysis::Peak(engine::AudioClips::Get(name)->Samples());
    EXPECT_LE(peak, SoundSynth::kCeiling + 1e-6f) << name;
  }
}

TEST_F(GameSoundQualityTest, EveryLoopJoinsWithoutADipOrAClick) {
  int loops = 0;
  for (const std::string& name : GameSoundNames()) {
    const Sound sound = MakeSound(name);
    if (!sound.loop) continue;
    ++loops;
    const sound_analysis::LoopJoin join = sound_analysis::MeasureLoopJoin(sound.clip->Samples());
    EXPECT_LE(join.dipMs, 20.0) << name << " stays more than 6 dB under its median at the join";
    EXPECT_LE(join.stepRatio, 1.0) << name << " jumps at the join";
  }
  EXPECT_GE(loops, 8);  // the hum, the presence and the music
}

TEST_F(GameSoundQualityTest, WarningsCarryAThirdOfTheirEnergyAbove300Hz) {
  // The dangers a player must hear on a phone; each recipe must say it is a warning.
  const std::set<std::string> dangers = {"mine_hum", "mine_explosion", "red_death_presence", "red_death_appear",
                                         "red_death_scream1", "red_death_scream2", "boss_attack"};
  std::set<std::string> warnings;
  for (const std::string& name : GameSoundNames()) {
    if (!IsWarningSound(name)) continue;
    warnings.insert(name);
    const double share = sound_analysis::ShareAbove300Hz(engine::AudioClips::Get(name)->Samples());
    EXPECT_GE(share, 1.0 / 3.0) << name;
  }
  for (const std::string& danger : dangers) EXPECT_TRUE(warnings.contains(danger)) << danger;
  for (const char* boss : {"orangutan", "automata", "annabel", "bestia", "templario"}) {
    EXPECT_TRUE(warnings.contains(std::string("boss_") + boss + "_start")) << boss;
  }
}

// A phone's speaker plays little under 300 Hz: a track whose tune lives down there (a drone
// under drums) is silence on a phone but for its drums.
TEST_F(GameSoundQualityTest, EveryTrackCarriesItsTuneAbove300Hz) {
  int tracks = 0;
  for (const std::string& name : GameSoundNames()) {
    if (!name.starts_with("music_")) continue;
    ++tracks;
    const double share = sound_analysis::ShareAbove300Hz(engine::AudioClips::Get(name)->Samples());
    EXPECT_GE(share, 0.2) << name;
  }
  EXPECT_EQ(tracks, 12);
}

TEST_F(GameSoundQualityTest, EffectsSitTogetherOverAMusicBedSixUnder) {
  double quietestEffect = 0;
  double loudestEffect = -200;
  double musicSum = 0;
  int tracks = 0;
  double effectSum = 0;
  int effects = 0;
  for (const std::string& name : GameSoundNames()) {
    const Sound sound = MakeSound(name);
    const double played = Played(sound);
    if (name.starts_with("music_")) {
      musicSum += played;
      ++tracks;
      EXPECT_GE(sound.clip->Length(), 20.0f) << name;
      EXPECT_TRUE(sound.loop) << name;
    } else {
      effectSum += played;
      ++effects;
      quietestEffect = std::min(quietestEffect, played);
      loudestEffect = std::max(loudestEffect, played);
    }
  }
  ASSERT_GT(tracks, 0);
  EXPECT_LE(loudestEffect - quietestEffect, 3.0) << "effects span " << quietestEffect << " to " << loudestEffect << " LUFS";
  const double musicMean = musicSum / tracks;
  for (const std::string& name : GameSoundNames()) {
    if (name.starts_with("music_")) {
      EXPECT_NEAR(Played(MakeSound(name)), musicMean, 1.0) << name;
    }
  }
  const double under = effectSum / effects - musicMean;
  EXPECT_GE(under, 5.0);
  EXPECT_LE(under, 7.0);
}

TEST_F(GameSoundQualityTest, EveryBossFightHasItsOwnTrack) {
  for (int chapter = 0; chapter < 5; ++chapter) {
    SCOPED_TRACE(chapter);
    const Sound level = MakeSound(ChapterMusicName(chapter));
    const Sound boss = MakeSound(BossMusicName(chapter));
    ASSERT_NE(boss.clip, nullptr);
    EXPECT_EQ(boss.clip->Name(), ChapterMusicName(chapter) + "_boss");
    EXPECT_NE(boss.clip->Samples(), level.clip->Samples());
    EXPECT_TRUE(boss.loop);
  }
  EXPECT_EQ(BossMusicName(-1), "music_menu");
}

}  // namespace
