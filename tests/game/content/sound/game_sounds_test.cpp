/*
 * Holds the registered game sounds to what the content folder says of them: rendered length
 * against the JSON recipes, names against the README, and loudness and difference against fixed
 * bounds. The fixture registers the sounds before each of its tests, so the names, clips and
 * sounds asked for there come from one registry. The two synth tests skip that registry and render
 * small inline recipes with a one-instrument table of their own. The last part runs under the
 * audio fixture instead and loads two scenes in turn to see that the menu music carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "content/sound/game_sounds.hpp"
#include "content/sound/menus_music_object.hpp"
#include "content/sound/sound_synth.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "tests/game/audio/audio_fixture.hpp"

namespace {

using nlohmann::json;

// A missing file is recorded as a failure but does not stop the test: the text "null" is parsed in
// its place, and a null value loops zero times in the caller, whose count check then fails too.
json ReadContentJson(const char* file) {
  const auto text = engine::Files::ReadAll(engine::Files::ContentFolder() / "sound" / file);
  EXPECT_TRUE(text.has_value()) << file;
  return json::parse(text.value_or("null"));
}

float Peak(const engine::AudioClip& clip) {
  float peak = 0;
  for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

class GameSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameSounds(); }
};

TEST_F(GameSoundsTest, EveryRecipeRendersCleanlyAtItsClaimedLength) {
  std::map<std::string, json> recipes;
  for (const char* file : {"effects.json", "music.json"}) {
    for (const json& r : ReadContentJson(file)) recipes[r.at("name")] = r;
  }
  // A variant's length is its base's, at its own tempo.
  for (auto& [name, recipe] : recipes) {
    if (!recipe.contains("base")) continue;
    // This is a copy, so the base keeps its own values while the variant's timing keys replace the
    // copied ones. With 2 bars of 2 beats, a base at 120 bpm lasts 2 s, and a variant that only
    // sets 60 bpm lasts 4 s.
    json resolved = recipes.at(recipe.at("base").get<std::string>());
    for (const char* key : {"bpm", "bars", "beatsPerBar", "length"}) {
      if (recipe.contains(key)) resolved[key] = recipe.at(key);
    }
    recipe = resolved;
  }
  // Fatal on purpose, since the loop below looks up each registered name with at(), which throws
  // for a name that has no recipe.
  ASSERT_EQ(recipes.size(), GameSoundNames().size());
  for (const std::string& name : GameSoundNames()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine::AudioClips::Has(name));
    const engine::AudioClipPtr clip = engine::AudioClips::Get(name);
    const double claimed = SoundSynth::RecipeLength(recipes.at(name));
    EXPECT_EQ(clip->Frames(), static_cast<std::size_t>(std::llround(claimed * engine::AudioClip::kSampleRate)));
    EXPECT_NEAR(clip->Length(), claimed, 1e-4);

    const float peak = Peak(*clip);
    EXPECT_LT(peak, 0.9f);  // at least 1 dB of headroom
    EXPECT_GT(peak, 0.1f);  // and not silent
    // No step out of or into silence at the ends of a one-shot; a loop runs on from its end
    // into its start (the loop tests check that join).
    const auto& s = clip->Samples();
    if (MakeSound(name).loop) continue;
    // Samples are interleaved, left then right, so these four indexes are both channels of the
    // first and last frames.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, s.size() - 2, s.size() - 1}) {
      EXPECT_LT(std::abs(s[i]), 0.02f) << "sample " << i;
    }
  }
}

TEST_F(GameSoundsTest, ClipsAreDistinct) {
  // A clip's fingerprint is its sample count with its energy in thousandths: 12.3456 is stored as
  // 12346. Two clips clash only when both numbers agree, and insert() then reports false.
  std::set<std::pair<std::size_t, long>> fingerprints;
  for (const std::string& name : GameSoundNames()) {
    const auto& s = engine::AudioClips::Get(name)->Samples();
    double energy = 0;
    for (float v : s) energy += static_cast<double>(v) * v;
    EXPECT_TRUE(fingerprints.insert({s.size(), std::lround(energy * 1000)}).second) << name;
  }
}

TEST_F(GameSoundsTest, EveryChapterHasItsTrackAndTheLevelsSoundsExist) {
  for (int chapter = 0; chapter < 5; ++chapter) {
    EXPECT_NE(MakeSound(ChapterMusicName(chapter)).clip, nullptr) << chapter;
  }
  // Past the five chapters, the name falls back to the menu's track.
  EXPECT_EQ(ChapterMusicName(7), "music_menu");
  const char* needed[] = {"countdown",         "rise",           "death",          "pickup_letter",
                          "pickup_laudano",    "pickup_ink",     "pickup_fish",    "word_complete",
                          "mine_hum",          "mine_explosion", "red_death_presence", "red_death_appear",
                          "red_death_scream1", "red_death_scream2", "victory",      "button",
                          "button_raven",      "music_menu"};
  for (const char* name : needed) EXPECT_NE(MakeSound(name).clip, nullptr) << name;
  const Sound hum = MakeSound("mine_hum");
  EXPECT_TRUE(hum.loop);
  EXPECT_GT(hum.fadeOut, 0.0f);
}

TEST_F(GameSoundsTest, UnknownNameGivesAnEmptySound) {
  // Emptied first, so that only a message logged by this lookup can satisfy the check below.
  engine::Log::Clear();
  const Sound sound = MakeSound("kazoo");
  EXPECT_EQ(sound.clip, nullptr);
  EXPECT_TRUE(engine::Log::Contains("no sound named 'kazoo'"));
}

TEST_F(GameSoundsTest, ReadmeListsEveryClip) {
  const auto readme = engine::Files::ReadAll(engine::Files::ContentFolder() / "sound" / "README.md");
  ASSERT_TRUE(readme.has_value());
  for (const std::string& name : GameSoundNames()) {
    // The backticks are part of the search: without them `button_raven` would also count as an
    // entry for "button".
    EXPECT_NE(readme->find("`" + name + "`"), std::string::npos) << name;
  }
}

TEST(SoundSynthTest, MalformedRecipesAreRefusedWithAReason) {
  const SoundSynth synth(json{{"sine", {{"wave", "sine"}}}});
  // Each entry breaks one thing, in order: layers absent, layers empty, a zero length, an unknown
  // instrument, an unknown note letter, a pattern without a tempo, a step without a duration, a
  // duration that is no number, an unknown wave, and a tempo with neither bars nor a length.
  const char* bad[] = {
      R"({"length": 1})",
      R"({"length": 1, "layers": []})",
      R"({"length": 0, "layers": [{"instrument": "sine"}]})",
      R"({"length": 1, "layers": [{"instrument": "harp"}]})",
      R"({"length": 1, "layers": [{"instrument": "sine", "note": "H4"}]})",
      R"({"length": 1, "layers": [{"instrument": "sine", "pattern": "C4:1"}]})",
      R"({"length": 1, "bpm": 120, "layers": [{"instrument": "sine", "pattern": "C4"}]})",
      R"({"length": 1, "bpm": 120, "layers": [{"instrument": "sine", "pattern": "C4:x"}]})",
      R"({"length": 1, "layers": [{"instrument": {"wave": "kazoo"}}]})",
      R"({"bpm": 120, "layers": [{"instrument": "sine"}]})",
  };
  for (const char* recipe : bad) {
    // The JSON library's own exceptions do not derive from std::runtime_error, so one that escaped
    // from a bad lookup would fail here. The synthesiser has to raise its own error.
    EXPECT_THROW(synth.Render(json::parse(recipe)), std::runtime_error) << recipe;
  }
}

TEST(SoundSynthTest, PatternPlacesNotesOnTheBeatAndRepeatsToTheEnd) {
  const SoundSynth synth(json{{"click", {{"wave", "sine"}, {"attack", 0.0}, {"decay", 0.01}, {"release", 0.001}}}});
  // A beat lasts 0.5 s at 120 bpm, so the two-beat pattern fills 1 s and must play twice to fill
  // the 2 bars.
  const json recipe = json::parse(
      R"({"bpm": 120, "bars": 2, "beatsPerBar": 2, "edge": 0,
          "layers": [{"instrument": "click", "pattern": "A4:1 r:1", "legato": 0.1}]})");
  const std::vector<float> out = synth.Render(recipe);
  ASSERT_EQ(out.size(), 2u * 96000u);
  // A note each second (beats 0 and 2 at 120 bpm), silence in between.
  auto energy = [&](double from, double to) {
    double e = 0;
    // Sums the left channel only, from the first time up to but not including the second.
    for (auto i = static_cast<std::size_t>(from * 48000); i < static_cast<std::size_t>(to * 48000); ++i) e += out[2 * i] * out[2 * i];
    return e;
  };
  EXPECT_GT(energy(0.0, 0.05), 1.0);
  EXPECT_LT(energy(0.2, 0.95), 1e-6);
  EXPECT_GT(energy(1.0, 1.05), 1.0);
  EXPECT_LT(energy(1.2, 1.95), 1e-6);
}

}  // namespace

namespace {

using MenusMusicObjectTest = AudioFixture;

// Both scenes create their own music object, as either menu may be the first one loaded. The
// manager from the first load must outlive the second and go on playing.
TEST_F(MenusMusicObjectTest, MenuScenesShareOnePianoThemeAcrossLoads) {
  engine::SceneManager::Register("MenuA", [] {
    engine::Object::Create("SoundManager").AddComponent<SoundManager>();
    CreateMenusMusicObject();
  });
  engine::SceneManager::Register("MenuB", [] {
    engine::Object::Create("SoundManager").AddComponent<SoundManager>();
    CreateMenusMusicObject();
  });
  ASSERT_TRUE(world->LoadSceneNow("MenuA"));
  backend->Step(30);
  MenusMusicManager* music = MenusMusicManager::Instance();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->menusMusicAudioSource->IsPlaying());
  EXPECT_EQ(music->menusMusicAudioSource->Clip()->Name(), "music_menu");
  EXPECT_TRUE(music->menusMusicAudioSource->Loop());
  ASSERT_TRUE(world->LoadSceneNow("MenuB"));
  backend->Step(30);
  EXPECT_EQ(MenusMusicManager::Instance(), music);
  // Each run of 30 steps plays half a second. A theme restarted by the second load would read
  // about 0.5 here, not 1.0.
  EXPECT_NEAR(music->menusMusicAudioSource->Time(), 1.0f, 0.02f);
  // A second copy of the theme, started by MenuB's own object, would make this 2.
  EXPECT_EQ(engine::AudioMixer::Global().PlayingSources(), 1);
  music->PlayButtonSound(MakeSound("button"));
  EXPECT_TRUE(music->menusButtonsAudioSource->IsPlaying());
}

}  // namespace
