/*
 * Exercises how the five save files get their defaults: on a first run, when single files are
 * missing, after a full wipe, and at start-up with damaged files or with defaults held back from
 * the disk. A test arranges the folder and the device language, calls DefaultDataGenerator or
 * PrepareSavesAtStartup, and then compares what Store().LoadJSON returns with DefaultJsonFor, or
 * looks at the raw files. Languages, preferences, the time scale and the two singletons outlive a
 * single call, so tests set them to a value that differs from the expected one before the call
 * they check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/object.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "game/persistence/save_files.hpp"
#include "save_fixture.hpp"

namespace {

class DefaultDataTest : public SaveFixture {
 protected:
  // Reads through the store, so the check sees what was saved and not a copy in memory. EXPECT is
  // used because ASSERT cannot return from a function with a result; a failed parse marks the test
  // failed and the record is still returned.
  _PlayerSettings StoredSettings() {
    _PlayerSettings s;
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PlayerSettings), s));
    return s;
  }
  // A player's folder: every default on an English device, then Spanish chosen and sound off.
  void WriteDefaultsThenSpanishAndSilent() {
    // The default settings take their language from the device, so it is pinned before they are
    // written.
    engine::Platform::SetDeviceLanguage("English");
    DefaultDataGenerator::WriteAllDefaults(Store());
    _PlayerSettings settings;
    settings.systemLanguage = "Spanish";
    settings.systemSound = false;
    Store().SaveRecord(SaveFiles::PlayerSettings, settings);
  }
  // A scene holding the default data component, as the menus have it.
  DefaultDataGenerator& PlaceGenerator(const std::string& scene) {
    // The component is made by the scene's builder, so it is looked up only after the scene has
    // been loaded.
    engine::SceneManager::Register(scene, [] { engine::Object::Create("Defaults").AddComponent<DefaultDataGenerator>(); });
    world->LoadSceneNow(scene);
    return *world->FindObjectOfType<DefaultDataGenerator>();
  }
};

// Spanish is followed and another device language falls back to English, as the French case shows.
// The files, the stored language and the language in use must agree in each case.
TEST_F(DefaultDataTest, FirstRunWritesFiveDefaultsAndFollowsTheDeviceLanguage) {
  struct Case {
    const char* device;
    const char* language;
  };
  for (const Case c : {Case{"Spanish", "Spanish"}, {"English", "English"}, {"French", "English"}}) {
    // The check leaves existing files alone, so each pass removes those of the pass before.
    // Otherwise the Spanish settings of the first case would still be there in the second.
    for (const char* name : SaveFiles::All) std::filesystem::remove(File(name));
    engine::Platform::SetDeviceLanguage(c.device);
    // Starts from the language that is not expected, so a check that never applied one would fail:
    // for the French device English is wanted and Spanish is set first.
    engine::Localization::SetCurrentLanguage(c.language[0] == 'S' ? "English" : "Spanish");
    DefaultDataGenerator::FirstRunCheck(Store());
    for (const char* name : SaveFiles::All) {
      EXPECT_EQ(Store().LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
    }
    EXPECT_EQ(StoredSettings().systemLanguage, c.language) << c.device;
    EXPECT_TRUE(StoredSettings().systemSound);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), c.language) << c.device;
  }
  _PlayerStats stats;
  ASSERT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PlayerStats), stats));
  // The default record has its first report already set, which tells it from a blank record with
  // every flag false.
  EXPECT_TRUE(stats.dupinReports[0]);
  EXPECT_FALSE(stats.dupinReports[1]);
}

TEST_F(DefaultDataTest, OnlyTheMissingFileIsWrittenAndTheStoredLanguageIsApplied) {
  WriteDefaultsThenSpanishAndSilent();
  _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
  stats.progressChapter0 = 3;
  // Progress 3 differs from the default, so overwriting the statistics with defaults would show in
  // the comparison below.
  Store().SaveRecord(SaveFiles::PlayerStats, stats);
  std::filesystem::remove(File(SaveFiles::Comics));
  // The backup has to go as well, because a missing file that has one is restored from it instead
  // of getting its default.
  std::filesystem::remove(File(std::string(SaveFiles::Comics) + ".bak"));
  // An existing file is left as it is, whatever it holds.
  WriteRaw(SaveFiles::FishesInLevels, "junk");
  // The raw contents are kept, so the comparison is with the files themselves and does not depend
  // on how they are parsed.
  const std::string settingsBefore = Raw(SaveFiles::PlayerSettings);
  const std::string statsBefore = Raw(SaveFiles::PlayerStats);
  const std::string phrasesBefore = Raw(SaveFiles::PhrasesByChapters);
  // English is set while the settings file says Spanish, so the last check passes only if
  // FirstRunCheck applies the stored language.
  engine::Localization::SetCurrentLanguage("English");

  DefaultDataGenerator::FirstRunCheck(Store());
  EXPECT_EQ(Store().LoadJSON(SaveFiles::Comics), ToJsonText(_Comics{}));
  EXPECT_EQ(Raw(SaveFiles::PlayerSettings), settingsBefore);
  EXPECT_EQ(Raw(SaveFiles::PlayerStats), statsBefore);
  EXPECT_EQ(Raw(SaveFiles::PhrasesByChapters), phrasesBefore);
  EXPECT_EQ(Raw(SaveFiles::FishesInLevels), "junk");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
}

TEST_F(DefaultDataTest, AMissingFileWithABackupIsRestoredRatherThanReset) {
  _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
  stats.unlockedChapters = 3;
  // Only the backup exists, with no main file beside it. Its 3 unlocked chapters differ from the
  // default of 0, so the value read back tells a restored file from a new one.
  WriteEncrypted(std::string(SaveFiles::PlayerStats) + ".bak", ToJsonText(stats));
  _PlayerSettings settings;
  settings.systemLanguage = "Spanish";
  settings.systemSound = true;
  WriteEncrypted(std::string(SaveFiles::PlayerSettings) + ".bak", ToJsonText(settings));
  DefaultDataGenerator::FirstRunCheck(Store());
  _PlayerStats stored;
  ASSERT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PlayerStats), stored));
  EXPECT_EQ(stored.unlockedChapters, 3);
  EXPECT_EQ(StoredSettings().systemLanguage, "Spanish");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
}

TEST_F(DefaultDataTest, TheComponentRunsTheCheckOnItsFirstFrame) {
  PlaceGenerator("Defaults.Scene");
  // Loading the scene writes nothing by itself; the files appear once the first frame has been
  // stepped.
  EXPECT_FALSE(Exists(SaveFiles::PlayerStats));
  engine::HeadlessBackend(*world).Step(1);
  for (const char* name : SaveFiles::All) EXPECT_TRUE(Exists(name)) << name;
}

TEST_F(DefaultDataTest, DeleteAllClearsPreferencesWritesDefaultsReloadsAndGoesToTheMainMenu) {
  // The wipe ends in the main menu, so that name needs a scene behind it; an empty builder is
  // enough.
  engine::SceneManager::Register("MainMenu", [] {});
  DefaultDataGenerator& generator = PlaceGenerator("Defaults.Settings");
  DefaultDataGenerator::WriteAllDefaults(Store());
  // The reference is kept across the wipe and compared with Instance() at the end: the manager has
  // to reload its records in place, since other code may still hold it.
  PlayerStatsManager& stats = *PlayerStatsManager::Instance();
  stats.SetCurrentChapter(0);
  // Four wins take chapter 0 from progress 0 to 4, so the 0 expected later can come only from the
  // reset.
  for (int i = 0; i < 4; ++i) stats.AddProgressToCurrentChapter();
  stats.playerStats.achievemenents[2] = true;
  stats.SavePlayerData();
  stats.comics.lockedComics[0] = true;
  stats.SaveComicsData();
  _PlayerSettings settings;
  settings.systemLanguage = "Spanish";
  settings.systemSound = false;
  Store().SaveRecord(SaveFiles::PlayerSettings, settings);
  engine::Prefs::SetFloat("MusicTime", 12.5f);
  engine::Prefs::SetInt("DupinFeatherReaded", 1);
  // The device says English while the saved and current languages are Spanish, so English
  // afterwards shows that new defaults were both written and applied.
  engine::Platform::SetDeviceLanguage("English");
  engine::Localization::SetCurrentLanguage("Spanish");
  // Time is stopped first, so the scale of 1.3 expected below must have been set by the wipe.
  engine::Time::SetTimeScale(0);

  generator.DeleteAllDataAndCreateDefault();
  EXPECT_FALSE(engine::Prefs::HasKey("MusicTime"));
  EXPECT_FALSE(engine::Prefs::HasKey("DupinFeatherReaded"));
  for (const char* name : SaveFiles::All) {
    EXPECT_EQ(Store().LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
    // The backups must be gone too, or a file lost or damaged later would bring the erased data
    // back.
    EXPECT_FALSE(Exists(std::string(name) + ".bak")) << name;
  }
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
  EXPECT_EQ(stats.GetProgressInCurrentChapter(), 0);
  EXPECT_FALSE(stats.playerStats.achievemenents[2]);
  EXPECT_FALSE(stats.comics.lockedComics[0]);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
  // A frame is stepped before the scene name is read, so that the requested scene change can take
  // effect.
  engine::HeadlessBackend(*world).Step(1);
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
  EXPECT_EQ(PlayerStatsManager::Instance(), &stats);
}

TEST_F(DefaultDataTest, ResettingOneChapterFreesOnlyItsPhrases) {
  DefaultDataGenerator& generator = PlaceGenerator("Defaults.Phrases");
  ChapterPhrases phrases{};
  // Everything starts locked, so the phrases that were freed stand out from those left alone.
  for (auto& chapter : phrases) chapter.lockedPhrasesInChapters.fill(true);
  Store().SaveRecord(SaveFiles::PhrasesByChapters, phrases);
  generator.ResetDefaultPhrasesForChapter(2);
  ChapterPhrases stored{};
  ASSERT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PhrasesByChapters), stored));
  for (int c = 0; c < 5; ++c) {
    // The expected flag is the comparison itself: false for chapter 2, true for chapters 0, 1, 3
    // and 4.
    for (bool locked : stored[static_cast<std::size_t>(c)].lockedPhrasesInChapters) EXPECT_EQ(locked, c != 2) << c;
  }
  // Valid chapters run from 0 to 4, so these are the nearest values on either side. The call must
  // leave the stored record as it was.
  for (int outside : {-1, 5}) {
    generator.ResetDefaultPhrasesForChapter(outside);
    ChapterPhrases again{};
    ASSERT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PhrasesByChapters), again));
    EXPECT_EQ(ToJsonText(again), ToJsonText(stored)) << outside;
  }
}

TEST_F(DefaultDataTest, StartUpOnAnEmptyFolderWritesTheFiveDefaults) {
  PrepareSavesAtStartup();
  for (const char* name : SaveFiles::All) {
    EXPECT_EQ(Store().LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
  }
  ASSERT_NE(PlayerStatsManager::Instance(), nullptr);
  EXPECT_TRUE(PlayerStatsManager::Instance()->playerStats.dupinReports[0]);
}

// A window's first start holds its defaults until its first frame is up: nothing reaches the
// disk before, the game reads them meanwhile, and what it saves in between is not undone.
TEST_F(DefaultDataTest, HeldDefaultsAreReadUntilWrittenAndNeverOverwriteASave) {
  PrepareSavesAtStartup(/*holdDefaults=*/true);
  // The splash runs the first-run check again before the first frame.
  PlaceGenerator("HeldSplash");
  engine::HeadlessBackend(*world).Step(1);
  // No file is on disk, yet LoadJSON answers with the default text, so the store is serving the
  // held copy. The frame stepped above must not have written anything either.
  for (const char* name : SaveFiles::All) {
    EXPECT_FALSE(std::filesystem::exists(File(name))) << name;
    EXPECT_EQ(Store().LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
  }
  ASSERT_NE(PlayerStatsManager::Instance(), nullptr);
  EXPECT_TRUE(PlayerStatsManager::Instance()->playerStats.dupinReports[0]);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");

  // This saves the statistics while the defaults are still held, so by the time WriteHeldSaves
  // runs there is a newer record that the held one must not replace.
  PlayerStatsManager::Instance()->SetTutorial1Completed();
  ASSERT_TRUE(WriteHeldSaves());
  EXPECT_FALSE(Store().HoldsDefaults());
  // No temporary file may be left beside the saves once the held defaults are written.
  for (const char* name : SaveFiles::All) {
    EXPECT_FALSE(std::filesystem::exists(File(std::string(name) + ".tmp"))) << name;
  }
  // As the next start reads them.
  DataManager next(dir.Path());
  _PlayerStats stats;
  ASSERT_TRUE(FromJsonText(next.LoadJSON(SaveFiles::PlayerStats), stats));
  EXPECT_TRUE(stats.tutorial1Completed) << "the held default replaced the game's own save";
  for (const char* name : {SaveFiles::PlayerSettings, SaveFiles::PhrasesByChapters, SaveFiles::FishesInLevels,
                           SaveFiles::Comics}) {
    EXPECT_EQ(next.LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
  }
  // Holding is over: a file lost now is written back at once, as before.
  std::filesystem::remove(File(SaveFiles::Comics));
  Store().LoadRecord(SaveFiles::Comics, _Comics{});
  EXPECT_TRUE(std::filesystem::exists(File(SaveFiles::Comics)));
}

// Saves already on disk are read as ever while holding; only the missing one waits.
TEST_F(DefaultDataTest, HoldingLeavesExistingSavesAndHoldsOnlyTheMissingOne) {
  WriteDefaultsThenSpanishAndSilent();
  std::filesystem::remove(File(SaveFiles::FishesInLevels));
  // Without a backup there is nothing to restore, so this file's default is the one that has to be
  // held.
  std::filesystem::remove(File(std::string(SaveFiles::FishesInLevels) + ".bak"));
  // Both singletons are dropped so that the start-up call reads the folder afresh, as a new
  // process would, and not from state left by the set-up above.
  Singleton<DataManager>::ResetForTests();
  Singleton<PlayerStatsManager>::ResetForTests();

  PrepareSavesAtStartup(/*holdDefaults=*/true);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
  EXPECT_FALSE(std::filesystem::exists(File(SaveFiles::FishesInLevels)));
  EXPECT_TRUE(Store().HoldsDefaults());
  ASSERT_TRUE(WriteHeldSaves());
  EXPECT_EQ(Store().LoadJSON(SaveFiles::FishesInLevels), DefaultDataGenerator::DefaultJsonFor(SaveFiles::FishesInLevels));
  // The default has sound on, so sound still being off shows that no held default replaced the
  // existing settings.
  EXPECT_FALSE(StoredSettings().systemSound);
}

// Three damaged files take three different ways back: the phrases from a backup of the defaults,
// the settings from a backup holding the player's choice, and the comics, which have no backup,
// from a new default.
TEST_F(DefaultDataTest, StartUpSetsEveryDamagedFileAsideAndRecoversIt) {
  DefaultDataGenerator::WriteAllDefaults(Store());
  ChapterPhrases phrases{};
  phrases[1].lockedPhrasesInChapters[4] = true;
  Store().SaveRecord(SaveFiles::PhrasesByChapters, phrases);  // the backup keeps the defaults
  _PlayerSettings settings;
  settings.systemLanguage = "Spanish";
  settings.systemSound = true;
  Store().SaveRecord(SaveFiles::PlayerSettings, settings);
  // Each save moves the previous file to the backup. The first one leaves the defaults there; this
  // second one puts the Spanish settings in the backup, so the choice survives damage to the main
  // file.
  Store().SaveRecord(SaveFiles::PlayerSettings, settings);
  for (const char* name : {SaveFiles::PhrasesByChapters, SaveFiles::PlayerSettings, SaveFiles::Comics}) {
    WriteRaw(name, "12");
  }
  std::filesystem::remove(File(std::string(SaveFiles::Comics) + ".bak"));

  PrepareSavesAtStartup();
  for (const char* name : {SaveFiles::PhrasesByChapters, SaveFiles::PlayerSettings, SaveFiles::Comics}) {
    // The damaged contents are kept under another name, not thrown away, so they must still read
    // exactly as written.
    EXPECT_EQ(Raw(std::string(name) + ".damaged"), "12") << name;
  }
  for (const char* name : SaveFiles::All) {
    EXPECT_TRUE(SaveFiles::IsValidJsonFor(name, Store().LoadJSON(name))) << name;
  }
  // The lock set on phrase 4 of chapter 1 was only in the damaged file. The backup is one save
  // older, so the recovered record has no locks.
  EXPECT_EQ(Store().LoadJSON(SaveFiles::PhrasesByChapters), ToJsonText(ChapterPhrases{}));
  EXPECT_EQ(StoredSettings().systemLanguage, "Spanish");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
  EXPECT_EQ(Store().LoadJSON(SaveFiles::Comics), ToJsonText(_Comics{}));
}

}  // namespace
