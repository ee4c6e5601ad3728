/*
 * Judges the level just played by comparing the word gathered with the phrase's word, both reached
 * through PlayerStatsManager. Start copies the chapter, level and phrase index first, because
 * CheckIfWin and the texts depend on them. The result then picks the container, the form of the
 * phrase, the phrase's used flag and any progress. Awards are handed to AchievementsWinner along
 * the way and announced at the very end. The result stays in levelWin, which the continue control
 * reads to decide whether to move to the next level.
 */
#include "game/words/score_level_manager.hpp"

#include "engine/localization.hpp"
#include "engine/prefs.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/core/text_utils.hpp"
#include "game/core/ui_panels.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/words/phrase_text.hpp"
#include "game/words/phrase_usage.hpp"

namespace {
// Pairs a report with the level whose win earns it. Levels count from 0, so {2, 1, 2} gives report
// 2 for the level of chapter 1 shown as "III".
struct ReportForLevel {
  int report;
  int chapter;
  int level;
};
// The feather report closes the case, so it waits for the thanks screen that ends the story
// instead of a Castle level before the last fight.
constexpr ReportForLevel kReports[] = {{2, 1, 2}, {4, 2, 1}, {5, 2, 3}, {6, 3, 1}};

// An achievement earned once a running total reaches its target. The pointer to member lets one
// loop read a different counter of the player's record for each row.
struct CountingAchievement {
  int achievement;
  int _PlayerStats::*counter;
  int target;
};
// Two targets share each counter: a laudanoCounter of 20 earns achievement 3 alone, while 35 earns
// 4 as well, and 3 too if it is not yet recorded.
const CountingAchievement kCounting[] = {
    {3, &_PlayerStats::laudanoCounter, 15}, {4, &_PlayerStats::laudanoCounter, 35},
    {5, &_PlayerStats::fishesCounter, 15},  {6, &_PlayerStats::fishesCounter, 50},
    {7, &_PlayerStats::inkCounter, 5},      {8, &_PlayerStats::inkCounter, 15},
};
}  // namespace

// The match is exact. WordManager stores "_ " for a position still open, so "CA_ " against "CAT"
// is a loss.
bool ScoreLevelManager::CheckIfWin() const {
  return PlayerStatsManager::Instance()->WordPickedUpByPlayer() ==
         engine::Localization::Get(WordKey(currentChapter, indexOfCurrentPhrase));
}

void ScoreLevelManager::Start() {
  engine::Prefs::SetFloat("MusicTime", 0);

  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  currentChapter = stats->CurrentChapter();
  currentLevelOfChapter = stats->CurrentLevelOfChapter();
  indexOfCurrentPhrase = stats->IndexOfCurrentPhrase();
  if (normalLevelContainer != nullptr) normalLevelContainer->SetActive(true);

  ShowOnly(chapterImages, currentChapter);
  if (chapterTitleText != nullptr) {
    chapterTitleText->SetText(engine::Localization::Get("Chapter_title0" + std::to_string(currentChapter)));
  }
  if (chapterNumberText != nullptr) chapterNumberText->SetText(GetLevelNumber(currentLevelOfChapter));

  AchievementsWinner* winner = AchievementsWinner::Instance();
  const auto [before, after] = SplitPhrase(engine::Localization::Get(PhraseKey(currentChapter, indexOfCurrentPhrase)));
  levelWin = CheckIfWin();
  if (levelWin) {
    if (winContainer != nullptr) winContainer->SetActive(true);
    if (loseContainer != nullptr) loseContainer->SetActive(false);
    if (phraseText != nullptr) {
      phraseText->SetText(PhraseWithWord(before, engine::Localization::Get(WordKey(currentChapter, indexOfCurrentPhrase)), after));
    }
    if (!stats->playerStats.achievemenents[0] && winner != nullptr) winner->WinAchievement(0);
    // A report already recorded is not queued again when its level is won another time.
    for (const ReportForLevel& r : kReports) {
      if (r.chapter == currentChapter && r.level == currentLevelOfChapter &&
          !stats->playerStats.dupinReports[static_cast<size_t>(r.report)] && winner != nullptr) {
        winner->dupinWinnerList.push_back(r.report);
      }
    }
    // Only a win of the chapter's furthest level counts: with progress at 3, winning level 1 again
    // leaves it at 3. The test uses the level as it was played, since the stored one moves on
    // later, in LoadMainMenuWithSound.
    if (currentLevelOfChapter == stats->GetProgressInCurrentChapter()) stats->AddProgressToCurrentChapter();
    MarkPhraseUsed(currentChapter, indexOfCurrentPhrase);
  } else {
    FreePhrase(currentChapter, indexOfCurrentPhrase);
    if (winContainer != nullptr) winContainer->SetActive(false);
    if (loseContainer != nullptr) loseContainer->SetActive(true);
    if (phraseText != nullptr) {
      // Nothing picked at all (the screen opened without a level before it): every place open.
      std::string picked = stats->WordPickedUpByPlayer();
      if (picked.empty()) {
        // Counts code points, not bytes, so an accented letter gets one blank. Three letters give
        // "_ _ _ ", the form WordManager stores for an untouched word.
        const std::size_t letters = ToCodePoints(engine::Localization::Get(WordKey(currentChapter, indexOfCurrentPhrase))).size();
        for (std::size_t i = 0; i < letters; ++i) picked += "_ ";
      }
      // The order matters: ShownPickedWord reads the stored "_ " form and spaces it evenly, and
      // LettersOnTheLine then underlines the letters without touching the blanks.
      phraseText->SetText(PhraseWithWord(before, LettersOnTheLine(ShownPickedWord(picked)), after));
    }
  }
  if (engine::Trace::Enabled()) {
    engine::Trace::Event("score", {{"won", levelWin},
                                   {"word", engine::Localization::Get(WordKey(currentChapter, indexOfCurrentPhrase))},
                                   {"picked", stats->WordPickedUpByPlayer()}});
  }

  int found = 0;
  if (currentChapter >= 0 && currentChapter < 5 && currentLevelOfChapter >= 0 && currentLevelOfChapter < 5) {
    found = stats->fishesInLevel[static_cast<size_t>(currentChapter)].fishesInLevel[static_cast<size_t>(currentLevelOfChapter)];
  }
  // With 2 found of 3, the first two places show their found look and the third its not-found
  // look.
  for (size_t i = 0; i < fishesOn.size(); ++i) {
    const bool shown = static_cast<int>(i) < found;
    if (fishesOn[i] != nullptr) fishesOn[i]->SetActive(shown);
    if (i < fishesOff.size() && fishesOff[i] != nullptr) fishesOff[i]->SetActive(!shown);
  }

  // Runs after a loss as well as a win, because it looks at totals and not at this level's result.
  for (const CountingAchievement& a : kCounting) {
    if (!stats->playerStats.achievemenents[static_cast<size_t>(a.achievement)] &&
        stats->playerStats.*a.counter >= a.target && winner != nullptr) {
      winner->WinAchievement(a.achievement);
    }
  }
  // Comes last so that the level's reports and achievements are already handed over.
  if (winner != nullptr) winner->CheckForWonAchievements();
}

void ScoreLevelManager::LoadMainMenuWithSound() {
  // After a win the stored level goes up by one, so "PlayChapter" introduces the next; from 3 it
  // becomes 4, which PhrasesManager treats as the boss. After a loss it stays, and the same level
  // is introduced again.
  if (levelWin) {
    PlayerStatsManager* stats = PlayerStatsManager::Instance();
    stats->SetCurrentLevelOfChapter(stats->CurrentLevelOfChapter() + 1);
  }
  // The next level's introduction follows also when no menu music player is there to play the
  // button sound: a continue control that does nothing would strand the player.
  if (MenusMusicManager* music = MenusMusicManager::Instance()) music->PlayButtonSound(buttonRavenSound);
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadScene("PlayChapter");
}

void ScoreLevelManager::LoadDupinWithSound() {
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound("Dupin", buttonMenuSound);
}
