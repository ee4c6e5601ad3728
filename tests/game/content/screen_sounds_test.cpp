// What the story and the screens between levels sound like: each has a track of its own, and a
// comic's panel sounds end with their moment instead of sounding on under the strip.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/scenes.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/find.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/story/comic_scroller.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"

namespace {

class ScreenSoundsTest : public GameScenesFixture {
 protected:
  // The clip of the scene's playing music, "" when none plays.
  static std::string MusicPlaying() {
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr) return "";
    for (const engine::AudioSource* s : sound->musicAudioSources) {
      if (s->IsPlaying() && s->Clip() && s->Volume() > 0) return s->Clip()->Name();
    }
    return "";
  }
  // The effects sounding now, by clip, looping ones marked.
  static std::string EffectsPlaying() {
    std::string playing;
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr) return playing;
    for (const engine::AudioSource* s : sound->fxAudioSources) {
      if (!s->IsPlaying() || !s->Clip()) continue;
      playing += s->Clip()->Name() + (s->Loop() ? " (looping) " : " ");
    }
    return playing;
  }
};

struct ComicCase {
  const char* scene;
  const char* theme;
};

TEST_F(ScreenSoundsTest, AComicPlaysItsThemeAndNoPanelSoundOutlivesItsPanel) {
  const ComicCase cases[] = {{"ComicIntro", "music_paris"},      {"ComicLondon", "music_london"},
                             {"ComicAnnabel", "music_sea"},      {"ComicMaelstrom", "music_maelstrom"},
                             {"ComicCastle", "music_castle"},    {"ComicTheEnd", "music_story"}};
  for (const ComicCase& c : cases) {
    SCOPED_TRACE(c.scene);
    Open(c.scene);
    auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
    ASSERT_NE(scroller, nullptr);
    scroller->autoScrollSpeed = 0;
    RunSeconds(1);
    EXPECT_EQ(MusicPlaying(), c.theme);
    // Read down the strip, back up to its start and down again, a little each frame so every
    // marker crosses the window; then stay at the end, as a reader who has not yet pressed on.
    for (const float step : {0.05f, -0.05f, 0.05f}) {
      for (int i = 0; i < 400; ++i) {
        scroller->Scroll(step);
        backend->Step();
      }
    }
    ASSERT_TRUE(scroller->AtEnd());
    RunSeconds(4);
    EXPECT_EQ(EffectsPlaying(), "");
    RunSeconds(20);
    EXPECT_EQ(EffectsPlaying(), "");
    EXPECT_EQ(MusicPlaying(), c.theme);
  }
}

struct ScreenCase {
  const char* scene;
  int level;  // 4: a boss fight's introduction
  const char* track;
};

TEST_F(ScreenSoundsTest, TheScreensBetweenLevelsAndTheDialoguesPlayTheirOwnTrack) {
  const ScreenCase cases[] = {
      {"PlayChapter", 0, "music_story"}, {"PlayChapter", 4, "music_story"}, {"ScoreLevel", 1, "music_menu"},
      {"Dialogues", 4, "music_story"}};
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " of level " + std::to_string(c.level));
    Stats().SetCurrentChapter(1);
    Stats().SetCurrentLevelOfChapter(c.level);
    Open(c.scene);
    // The score screen's track comes in under the level's last sound: heard within seconds.
    RunSeconds(4);
    EXPECT_EQ(MusicPlaying(), c.track);
    EXPECT_EQ(EffectsPlaying(), "");
  }
}

}  // namespace
