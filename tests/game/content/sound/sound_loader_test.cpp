#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sound/clip_cache.hpp"
#include "content/sound/game_sounds.hpp"
#include "content/sound/sound_loader.hpp"
#include "content/sound/sound_synth.hpp"
#include "engine/audio/audio_clips.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using nlohmann::json;

const std::string kKey(64, 'a');
const std::string kOtherKey(64, 'b');

// Rewrites part of a kept file the way a crash, a full disk or a stray editor would.
void Damage(const std::filesystem::path& file, const std::function<void(std::string&)>& how) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  how(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ClipCacheTest, KeepsSamplesAndRefusesAnyFileThatIsNotWhole) {
  TempDir dir;
  const ClipCache cache(dir.Path() / "clips");
  const std::vector<float> samples = {0.0f, 0.25f, -0.5f, 1.0f, -1.0f, 0.125f, 0.75f};
  ASSERT_TRUE(cache.Store("button", kKey, samples));
  EXPECT_EQ(cache.Load("button", kKey), samples);
  EXPECT_TRUE(cache.Check("button", kKey));
  EXPECT_FALSE(cache.Load("button", kOtherKey).has_value()) << "another recipe's clip";
  EXPECT_FALSE(cache.Check("button", kOtherKey)) << "another recipe's clip";
  EXPECT_FALSE(cache.Load("rise", kKey).has_value()) << "never kept";
  EXPECT_FALSE(cache.Check("rise", kKey)) << "never kept";

  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() - 4); }},
      {"a sample changed", [](std::string& b) { b[b.size() - 3] ^= 0x40; }},
      {"the magic changed", [](std::string& b) { b[0] = 'X'; }},
      {"the key changed", [](std::string& b) { b[20] = 'c'; }},
      {"only a header", [](std::string& b) { b.resize(96); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"longer", [](std::string& b) { b += "more"; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(cache.Store("button", kKey, samples));
    Damage(cache.FileOf("button"), c.damage);
    EXPECT_FALSE(cache.Load("button", kKey).has_value()) << c.what;
    EXPECT_FALSE(cache.Check("button", kKey)) << c.what;
  }
  // No temporary file is left behind by the writes.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cache.Folder())) {
    ++files;
    EXPECT_EQ(entry.path().extension(), ".clip") << entry.path();
  }
  EXPECT_EQ(files, 1);
}

TEST(ClipCacheTest, NamesThatCouldLeaveTheFolderAreNotKept) {
  TempDir dir;
  const ClipCache cache(dir.Path() / "clips");
  for (const char* name : {"../escape", "a/b", "", "dot.dot", "sp ace"}) {
    EXPECT_FALSE(cache.Store(name, kKey, {0.5f})) << name;
    EXPECT_FALSE(cache.Load(name, kKey).has_value()) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "escape.clip"));
  EXPECT_FALSE(cache.Store("button", "short key", {0.5f}));
}

TEST(ClipCacheTest, TheKeyFollowsTheRecipeAndTheInstruments) {
  const json recipe = {{"name", "beep"}, {"length", 0.2}, {"volume", 0.5}};
  const json instruments = {{"bell", {{"attack", 0.002}}}};
  const std::string key = ClipCache::KeyOf(recipe, instruments);
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(ClipCache::KeyOf(json::parse(recipe.dump()), json::parse(instruments.dump())), key);
  json louder = recipe;
  louder["volume"] = 0.6;
  EXPECT_NE(ClipCache::KeyOf(louder, instruments), key);
  json slower = instruments;
  slower["bell"]["attack"] = 0.02;
  EXPECT_NE(ClipCache::KeyOf(recipe, slower), key);
}

// Two effects the menus keep in memory and a chapter's music that only goes to the folder.
class SoundLoaderTest : public ::testing::Test {
 protected:
  TempDir dir;
  const std::vector<std::string> names = {"button", "pickup_ink", "music_castle"};

  void TearDown() override {
    StopGameSounds();
    engine::AudioClips::Clear();
  }

  std::filesystem::path Folder() const { return dir.Path() / "clips"; }

  // Every clip as the program would get it, each checked against a fresh synthesis.
  void ExpectEveryClipAsSynthesised() {
    for (const std::string& name : names) {
      const engine::AudioClipPtr clip = engine::AudioClips::Get(name);
      ASSERT_NE(clip, nullptr) << name;
      EXPECT_EQ(clip->Samples(), SynthesiseSound(name)) << name;
    }
  }
};

TEST_F(SoundLoaderTest, AFirstStartSynthesisesAndKeepsTheClipsALaterOneReadsThem) {
  StartGameSounds(Folder(), names);
  WaitForGameSounds();
  GameSoundCounts counts = GameSoundLoadCounts();
  EXPECT_EQ(counts.synthesised, 3);
  EXPECT_EQ(counts.fromCache, 0);
  for (const std::string& name : names) EXPECT_TRUE(std::filesystem::exists(Folder() / (name + ".clip"))) << name;
  ExpectEveryClipAsSynthesised();

  engine::AudioClips::Clear();
  StartGameSounds(Folder(), names);
  WaitForGameSounds();
  counts = GameSoundLoadCounts();
  EXPECT_EQ(counts.fromCache, 3);
  EXPECT_EQ(counts.synthesised, 0);
  ExpectEveryClipAsSynthesised();
}

TEST_F(SoundLoaderTest, AChangedOrDamagedClipIsMadeAgainAndKeptWhole) {
  StartGameSounds(Folder(), names);
  WaitForGameSounds();
  engine::AudioClips::Clear();
  const ClipCache cache(Folder());
  // The effect's file claims another recipe; the music's samples are damaged.
  ASSERT_TRUE(cache.Store("button", kOtherKey, {0.5f, 0.5f}));
  Damage(Folder() / "music_castle.clip", [](std::string& b) { b[b.size() / 2] ^= 0x7f; });

  StartGameSounds(Folder(), names);
  WaitForGameSounds();
  const GameSoundCounts counts = GameSoundLoadCounts();
  EXPECT_EQ(counts.fromCache, 1);
  EXPECT_EQ(counts.synthesised, 2);
  ExpectEveryClipAsSynthesised();
  const std::string key = ClipCache::KeyOf(*FindSoundRecipe("music_castle"), SoundInstruments());
  EXPECT_TRUE(cache.Load("music_castle", key).has_value()) << "written again whole";
}

TEST_F(SoundLoaderTest, ClipsStillComeWhenTheFolderCannotBeWritten) {
  std::ofstream(Folder()) << "a file where the folder should be";
  StartGameSounds(Folder(), names);
  WaitForGameSounds();
  EXPECT_EQ(GameSoundLoadCounts().fromCache, 0);
  ExpectEveryClipAsSynthesised();
}

// A closing program does not wait for the clip being synthesised: the render gives up at its next
// note once the flag is up, and goes as before without it.
TEST(SoundSynthTest, ARenderIsAbandonedOnceItsThreadIsAskedToStop) {
  const std::vector<float> whole = SynthesiseSound("button");
  std::atomic<bool> stop{true};
  SoundSynth::AbandonRendersWhen(&stop);
  EXPECT_THROW(SynthesiseSound("button"), SoundSynth::Abandoned);
  stop = false;
  EXPECT_EQ(SynthesiseSound("button"), whole);
  SoundSynth::AbandonRendersWhen(nullptr);
}

// A loading screen fetches its level's music: made (on a first start) or read back (later) on a
// thread of its own and handed to the registry whole, so the level's build never makes it.
TEST_F(SoundLoaderTest, AFetchedClipIsMadeOffTheAskingThreadAndHandedOverWhole) {
  for (const bool firstStart : {true, false}) {
    SCOPED_TRACE(firstStart ? "first start" : "later start");
    engine::AudioClips::Clear();
    StartGameSounds(Folder(), names);
    EXPECT_FALSE(engine::AudioClips::Fetch("music_castle")) << "not made in the asking call";
    // A bound for a hung fetch, not a timing: on a busy machine under the sanitizers the track
    // takes well over 15 s to make.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    bool fetched = false;
    while (!fetched && std::chrono::steady_clock::now() < giveUp) {
      fetched = engine::AudioClips::Fetch("music_castle");
      if (!fetched) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(engine::AudioClips::Has("music_castle"));
    EXPECT_EQ(GameSoundLoadCounts().madeOnDemand, 0) << "nothing made on the asking thread";
    const engine::AudioClipPtr clip = engine::AudioClips::Get("music_castle");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), SynthesiseSound("music_castle"));
    EXPECT_TRUE(engine::AudioClips::Fetch("pickup_ink", /*wait=*/true)) << "a waiting fetch has it on return";
    EXPECT_TRUE(engine::AudioClips::Has("pickup_ink"));
    EXPECT_FALSE(engine::AudioClips::Fetch("no_such_clip", /*wait=*/true));
    WaitForGameSounds();
    EXPECT_TRUE(std::filesystem::exists(Folder() / "music_castle.clip")) << "kept for the next start";
    if (!firstStart) {
      EXPECT_EQ(GameSoundLoadCounts().synthesised, 0);
    }
  }
}

TEST_F(SoundLoaderTest, AfterAStopEveryClipIsMadeWhenFirstAskedFor) {
  StartGameSounds(Folder(), names);
  StopGameSounds();
  ExpectEveryClipAsSynthesised();
  const GameSoundCounts counts = GameSoundLoadCounts();
  EXPECT_EQ(counts.synthesised + counts.fromCache, 3) << "each clip made once";
  EXPECT_EQ(engine::AudioClips::Get("no_such_clip"), nullptr);
}

}  // namespace
