#include "app/lib/screen_tour.hpp"

#include "app/lib/autopilot.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/core/chapter_table.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"

namespace {

// A player well into the game: every chapter open, some awards and fish found.
void Seasoned(PlayerStatsManager& stats) {
  _PlayerStats& s = stats.playerStats;
  s.unlockedChapters = 4;
  for (int c = 0; c < 5; ++c) {
    *s.ProgressOfChapter(c) = c < 4 ? 5 : 2;
    *s.FishesOfChapter(c) = 3 * c + 1;
  }
  for (std::size_t i = 0; i < s.achievemenents.size(); i += 2) s.achievemenents[i] = true;
  for (std::size_t i = 0; i < s.dupinReports.size(); i += 2) s.dupinReports[i] = true;
  s.tutorial1Completed = true;
  s.tutorial2Completed = true;
  stats.SetIsTutorial1Completed(true);
  stats.SetIsTutorial2Completed(true);
  stats.SavePlayerData();
  // Every chapter's comic seen: the levels menu offers to read it again.
  stats.comics.lockedComics.fill(true);
  stats.SaveComicsData();
}

// The same player back from a level of London lost with every other letter found: the score screen
// shows the phrase with the word as far as it was filled, as the level leaves it ("_ " for a gap).
void LostHalfway(PlayerStatsManager& stats) {
  Seasoned(stats);
  const std::string word = engine::Localization::Get("Word_1_" + std::to_string(stats.IndexOfCurrentPhrase()));
  std::string picked;
  int letter = 0;
  for (std::size_t i = 0; i < word.size();) {
    // One letter, however many bytes it takes in UTF-8.
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(word[i]);
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    picked += letter++ % 2 == 0 ? "_ " : word.substr(i, n);
    i += n;
  }
  stats.SetWordPickedUpByPlayer(picked);
}

ScreenVisit Visit(std::string name, std::string scene, int chapter = 0, int level = 0) {
  ScreenVisit v;
  v.name = std::move(name);
  v.scene = std::move(scene);
  v.chapter = chapter;
  v.level = level;
  return v;
}

ScreenVisit Pressing(ScreenVisit v, std::vector<std::string> presses) {
  v.presses = std::move(presses);
  return v;
}

ScreenVisit WithSaves(ScreenVisit v) {
  v.saves = Seasoned;
  return v;
}

ScreenVisit Frames(ScreenVisit v, int frames) {
  v.frames = frames;
  return v;
}

ScreenVisit Flown(ScreenVisit v, int playFrames) {
  v.frames = 30;
  v.inPlay = true;
  v.playFrames = playFrames;
  return v;
}

std::vector<ScreenVisit> MakeTour() {
  std::vector<ScreenVisit> tour;
  tour.push_back(Frames(Visit("splash", "Splash"), 30));
  tour.push_back(Visit("main_menu", "MainMenu"));
  tour.push_back(Pressing(Visit("main_menu_options", "MainMenu"), {"OptionsButton"}));
  tour.push_back(Pressing(Visit("main_menu_delete", "MainMenu"), {"OptionsButton", "DeleteButton"}));
  tour.push_back(Pressing(Visit("main_menu_learning", "MainMenu"), {"LearnButton"}));
  tour.push_back(Visit("levels_menu_first", "LevelsMenu"));
  tour.push_back(WithSaves(Visit("levels_menu_sea", "LevelsMenu", 2)));
  tour.push_back(Pressing(Visit("levels_menu_locked_boss", "LevelsMenu"), {"LevelLockTap4"}));
  tour.push_back(Pressing(Visit("levels_menu_locked_chapter", "LevelsMenu"), {"ChapterLockTap1"}));
  for (int c = 0; c < 5; ++c) {
    const std::string city = ChapterTable::Of(c).city;
    tour.push_back(WithSaves(Visit("introduction_" + city, "PlayChapter", c, 1)));
    tour.push_back(WithSaves(Visit("introduction_boss_" + city, "PlayChapter", c, 4)));
  }
  ScreenVisit lost = Visit("score", "ScoreLevel", 1, 2);
  lost.saves = LostHalfway;
  tour.push_back(lost);
  tour.push_back(WithSaves(Visit("achievements", "Achievements")));
  tour.push_back(WithSaves(Pressing(Visit("achievements_asks", "Achievements"), {"CardTap1"})));
  tour.push_back(WithSaves(Visit("reports", "Dupin")));
  tour.push_back(WithSaves(Pressing(Visit("reports_open", "Dupin"), {"Report2"})));
  tour.push_back(Pressing(Visit("reports_locked", "Dupin"), {"LockTap3"}));
  for (const char* comic : {"ComicIntro", "ComicLondon", "ComicAnnabel", "ComicMaelstrom", "ComicCastle", "ComicTheEnd"}) {
    tour.push_back(Frames(Visit(std::string("comic_") + comic, comic), 60));
  }
  // Its first line comes 4 s into the scene, the raven and the line that says how to go on
  // 0.75 s later.
  tour.push_back(Frames(Visit("dialogues", "Dialogues"), 300));
  for (int c = 0; c < 5; ++c) tour.push_back(WithSaves(Visit("story_end_" + ChapterTable::Of(c).city, "StoryEnd", c, 4)));
  tour.push_back(WithSaves(Visit("thanks", "ThanksForPlaying", 4)));
  tour.push_back(Frames(Visit("loading", "Loading"), 1));
  tour.push_back(Frames(Visit("tutorial", "Tutorial"), 60));
  tour.push_back(Frames(Visit("tutorial_london", "Tutorial2", 1), 60));
  for (int c = 0; c < 5; ++c) {
    tour.push_back(WithSaves(Flown(Visit("level_" + ChapterTable::Of(c).city, ChapterTable::Of(c).levelScene, c), 480)));
  }
  tour.push_back(WithSaves(Pressing(Frames(Visit("level_paused", "LevelParis"), 30), {"Pause"})));
  // Paused with letters, fish and the word on screen: all of the level under the dim.
  tour.push_back(WithSaves(Pressing(Flown(Visit("level_paused_in_play", "LevelParis"), 300), {"Pause"})));
  for (int c = 0; c < 5; ++c) {
    tour.push_back(WithSaves(Flown(Visit("boss_" + ChapterTable::Of(c).city, ChapterTable::Of(c).bossScene, c, 4), 900)));
  }
  return tour;
}

}  // namespace

const std::vector<ScreenVisit>& ScreenTour() {
  static const std::vector<ScreenVisit> tour = MakeTour();
  return tour;
}

bool StageScreen(const ScreenVisit& visit, engine::Engine& world, const std::filesystem::path& dataFolder,
                 const std::string& language, bool flying, std::string* error) {
  Singleton<DataManager>::ResetForTests();
  Singleton<PlayerStatsManager>::ResetForTests();
  engine::Files::SetDataFolder(dataFolder);
  engine::Prefs::Reload();
  // Both random sources draw from one seed (the level's shuffles too), so a picture comes out the
  // same from run to run and can be compared between builds.
  static engine::SeededBytes bytes{11};
  bytes = engine::SeededBytes{11};
  engine::StrongRandom::SetSource(&bytes);
  engine::Random::Seed(11);
  PrepareSavesAtStartup();
  engine::Localization::SetRunLanguage(language);
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    if (visit.saves) visit.saves(*stats);
    stats->SetCurrentChapter(visit.chapter);
    stats->SetCurrentLevelOfChapter(visit.level);
  }
  engine::Time::SetTimeScale(1.3f);
  if (!world.LoadSceneNow(visit.scene)) {
    if (error != nullptr) *error = "the scene " + visit.scene + " is not registered";
    return false;
  }
  engine::HeadlessBackend backend(world);
  backend.Step(visit.frames);
  // A screen in play is flown first, so that its presses (the pause) come over a level in play.
  Autopilot pilot(world);
  if (flying && visit.inPlay) {
    backend.SetBeforeFrame([&pilot] { pilot.BeforeFrame(); });
    backend.Step(visit.playFrames);
  }
  for (const std::string& press : visit.presses) {
    engine::Object* object = world.FindObject(press);
    engine::UiButton* button = object != nullptr ? object->GetComponent<engine::UiButton>() : nullptr;
    if (button == nullptr || !button->Click()) {
      if (error != nullptr) *error = "no button " + press + " to press in " + visit.scene;
      return false;
    }
    backend.Step(visit.frames);
  }
  return true;
}
