/*
 * Shows the current chapter's state and starts what the player picks from it. Start loads the
 * texts of the five chapters, reads the chapter, its progress and its fish from the player's
 * stats, and hands them to the methods that fill the screen. The buttons then go one of three
 * ways: to a level, to the opening comic or to the tutorial. Whether the comic has been seen
 * decides both if its button appears and where a level button leads.
 */
#include "game/story/levels_manager.hpp"

#include "engine/localization.hpp"
#include "engine/prefs.hpp"
#include "engine/transform.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/scenes/loading_level.hpp"

namespace {
void LoadWithSound(const std::string& scene, const Sound& sound) {
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound(scene, sound);
}
}  // namespace

void LevelsManager::Start() {
  MenusMusicManager* music = MenusMusicManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (music != nullptr && (sound == nullptr || !sound->isGlobalSoundDisabled)) music->PlayMusic();
  engine::Prefs::SetFloat("MusicTime", 0);

  textChaptersTitles.clear();
  textChaptersDescriptions.clear();
  // Keys run from "Chapter_title00" to "Chapter_title04", and the descriptions likewise.
  for (int chapter = 0; chapter < 5; ++chapter) {
    textChaptersTitles.push_back(engine::Localization::Get("Chapter_title0" + std::to_string(chapter)));
    textChaptersDescriptions.push_back(engine::Localization::Get("Chapter_description0" + std::to_string(chapter)));
  }

  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  currentChapter = stats->CurrentChapter();
  progressOfCurrentChapter = stats->GetProgressInCurrentChapter();
  progressOfFishInCurrentChapter = stats->GetFishesInCurrentChapter();

  // Has to follow the loop above, since it reads the two lists filled there.
  SetTitleDescriptionAndImageForCurrentChapter(currentChapter);
  ShowOrHideLevelsOfChapters(progressOfCurrentChapter);
  SetFishInCurrentChapter(progressOfFishInCurrentChapter);
  // The button is only switched on here; until the comic is seen it keeps the state the scene gave
  // it.
  if (ComicSeen() && comicsButton != nullptr) comicsButton->SetActive(true);
  if (tutorialButton != nullptr) tutorialButton->SetActive(!LoadingLevel::TutorialOfChapter(currentChapter).empty());
}

bool LevelsManager::ComicSeen() const {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  const int chapter = stats->CurrentChapter();
  // Despite the name, true here is taken to mean that the chapter's comic has been seen.
  const auto& seen = stats->comics.lockedComics;
  // A chapter outside the list counts as not seen.
  return chapter >= 0 && chapter < static_cast<int>(seen.size()) && seen[static_cast<size_t>(chapter)];
}

void LevelsManager::SetTitleDescriptionAndImageForCurrentChapter(int chapter) {
  if (chapter < 0 || chapter >= static_cast<int>(textChaptersTitles.size())) return;
  const auto i = static_cast<size_t>(chapter);
  if (chapterTitleText != nullptr) chapterTitleText->SetText(textChaptersTitles[i]);
  if (chapterDescriptionText != nullptr && i < textChaptersDescriptions.size()) {
    chapterDescriptionText->SetText(textChaptersDescriptions[i]);
  }
  if (chapterImage != nullptr && i < chaptersImages.size()) {
    chapterImage->SetArt(chaptersImages[i]);
    chapterImage->SetColor(engine::Color::White());
  }
}

void LevelsManager::ShowOrHideLevelsOfChapters(int progress) {
  for (int j = 0; j < 4; ++j) {
    // Progress counts open levels from the first: 2 opens the buttons at 0 and 1 and locks 2 and
    // 3; 0 locks all four.
    const bool open = j < progress;
    const auto i = static_cast<size_t>(j);
    if (levelsOn[i] != nullptr) levelsOn[i]->SetActive(open);
    if (levelsOff[i] != nullptr) levelsOff[i]->SetActive(!open);
  }
}

void LevelsManager::SetFishInCurrentChapter(int fishInCurrentChapter) {
  if (fishCollectedText != nullptr) fishCollectedText->SetText(std::to_string(fishInCurrentChapter) + " /15");
  if (fishProgressBar != nullptr) {
    engine::Vec3 scale = fishProgressBar->LocalScale();
    // Only x changes, so the bar keeps its height: 6 fish give 6 * 0.53 = 3.18.
    scale.x = static_cast<float>(fishInCurrentChapter) * fishBarScalePerFish;
    fishProgressBar->SetLocalScale(scale);
  }
}

void LevelsManager::SetCurrentLevelOfChapter(int currentLevel) {
  if (MenusMusicManager* music = MenusMusicManager::Instance()) music->StopMusic();
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // Stored before the load, because the scene names used below do not say which level was picked.
  stats->SetCurrentLevelOfChapter(currentLevel);
  // Until the comic has been seen, whichever level is picked leads to the comic first.
  LoadWithSound(ComicSeen() ? std::string("PlayChapter") : GetComicSceneName(stats->CurrentChapter()), buttonSound);
}

void LevelsManager::LoadComic() {
  // The music is paused here, while starting a level or a tutorial stops it.
  if (MenusMusicManager* music = MenusMusicManager::Instance()) music->PauseMusic();
  LoadWithSound(GetComicSceneName(PlayerStatsManager::Instance()->CurrentChapter()), buttonSound);
}

void LevelsManager::ReplayTutorial() {
  const std::string tutorial = LoadingLevel::TutorialOfChapter(PlayerStatsManager::Instance()->CurrentChapter());
  // Leaves before the music is stopped, so a chapter without a tutorial stays on this screen
  // undisturbed.
  if (tutorial.empty()) return;
  if (MenusMusicManager* music = MenusMusicManager::Instance()) music->StopMusic();
  // The request must come before the load, which takes no tutorial name of its own.
  LoadingLevel::RequestTutorialReplay(tutorial);
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadLevelSceneAsync(buttonSound);
}

// The number is a chapter, not a level, whatever the parameter is called: the callers here pass
// CurrentChapter().
std::string LevelsManager::GetComicSceneName(int currentLevel) {
  switch (currentLevel) {
    case 0: return "ComicIntro";
    case 1: return "ComicLondon";
    case 2: return "ComicAnnabel";
    case 3: return "ComicMaelstrom";
    case 4: return "ComicCastle";
    default: return "";
  }
}
