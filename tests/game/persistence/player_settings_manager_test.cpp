// The settings screen: the chosen labels, language and sound changes saved at once, and a damaged
// or missing settings file read as the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/sound/menus_music_object.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/player_settings_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace {

using engine::Object;

// ExpectChosen tells a marked label from an unmarked one by these two colours alone, so they must
// differ.
const engine::Color kChosen = engine::Color::Hex("#00ff00");
const engine::Color kOther = engine::Color::Hex("#ff0000");

// Builds the settings screen in code and keeps pointers to its parts. LoadScreen fills them, and
// each load replaces settings and sound with the components of the new scene, so a test should not
// keep copies from an earlier load. The music pointer is set only when the menu music is asked
// for.
class PlayerSettingsScreenTest : public GameDataFixture {
 protected:
  PlayerSettingsManager* settings = nullptr;
  SoundManager* sound = nullptr;
  MenusMusicManager* music = nullptr;

  void SetUp() override {
    GameDataFixture::SetUp();
    // The mixer is one global object, so a sound device detached by one test would still be
    // missing in the next. It is reset here and again after each test.
    engine::AudioMixer::Global().Reset();
  }
  void TearDown() override {
    GameDataFixture::TearDown();
    engine::AudioMixer::Global().Reset();
  }

  // A failed ASSERT in a helper returns from the helper only; the test goes on, already marked as
  // failed.
  void SaveSettings(const std::string& language, bool soundOn) {
    ASSERT_TRUE(Store().SaveRecord(SaveFiles::PlayerSettings, _PlayerSettings{language, soundOn}));
  }
  _PlayerSettings Saved() {
    // The starting language is one that no test saves, so a record that could not be parsed is not
    // mistaken for a stored choice.
    _PlayerSettings record{"unread", false};
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PlayerSettings), record));
    return record;
  }

  // The screen with its four labels and a version label; the menu music player only when asked.
  void LoadScreen(bool withMenuMusic) {
    // The builder captures the fixture so that it can hand the new components back through its
    // pointers.
    Load("Test.SettingsScreen", [this, withMenuMusic] {
      sound = &Object::Create("Services").AddComponent<SoundManager>();
      if (withMenuMusic) music = &CreateMenusMusicObject();
      Object& screen = Object::Create("Settings");
      settings = &screen.AddComponent<PlayerSettingsManager>();
      // Colours, labels and the note are all assigned before the frame step below, so the screen
      // has them when its first frame runs.
      settings->selectedColor = kChosen;
      settings->unselectedColor = kOther;
      const auto label = [](const char* name) {
        return &engine::CreateUiObject(name, nullptr, {0, 0}, {100, 40}).AddComponent<engine::UiText>("");
      };
      settings->textEnglish = label("English");
      settings->textSpanish = label("Spanish");
      settings->textSoundOn = label("SoundOn");
      settings->textSoundOff = label("SoundOff");
      settings->gameVersionText = label("Version");
      // The note is kept as an object and not as a text, because what matters is whether it is
      // active.
      settings->noSoundDeviceNote = &label("NoSoundDevice")->GetObject();
    });
    backend->Step();
  }

  // Checks both labels of a pair, so a mark left behind on the label that was chosen before also
  // fails.
  void ExpectChosen(engine::UiText* chosen, engine::UiText* other) {
    EXPECT_EQ(chosen->GetColor(), kChosen);
    EXPECT_EQ(other->GetColor(), kOther);
  }
};

TEST_F(PlayerSettingsScreenTest, StoredLanguageMarksItsLabelAndAnyOtherMarksEnglish) {
  struct Case {
    const char* stored;
    bool spanishChosen;
  };
  // A stored French is not one of the two labels, so the screen marks English for it.
  for (const Case c : {Case{"Spanish", true}, Case{"English", false}, Case{"French", false}, Case{"", false}}) {
    SCOPED_TRACE(c.stored);
    SaveSettings(c.stored, true);
    LoadScreen(false);
    if (c.spanishChosen) {
      ExpectChosen(settings->textSpanish, settings->textEnglish);
    } else {
      ExpectChosen(settings->textEnglish, settings->textSpanish);
    }
    ExpectChosen(settings->textSoundOn, settings->textSoundOff);
    // The expected text is built from the platform's own version, so a new version number does not
    // break the test.
    EXPECT_EQ(settings->gameVersionText->Text(), std::string("v").append(engine::Platform::Version()));
  }
}

// With no sound device (none found, it went away while the screen is open, or a driver that
// plays to no one, as SDL's dummy) the screen says that nothing is heard, and the sound labels go
// on showing and changing the saved choice.
TEST_F(PlayerSettingsScreenTest, WithoutASoundDeviceTheScreenSaysSoAndKeepsTheSavedChoice) {
  struct Case {
    bool device;
    bool savedSound;
    bool heard = true;  // what the attached device plays reaches a speaker
  };
  // Cases that leave out the third value count as heard. Only the last one has a device attached
  // that nobody hears.
  for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, true, false}}) {
    SCOPED_TRACE(std::string(c.device ? "a device" : "no device") + (c.heard ? "" : " heard by no one") +
                 (c.savedSound ? ", sound on" : ", sound off"));
    // The device state is set before the screen loads, so the note is already right when the
    // screen opens.
    engine::AudioMixer::Global().SetDeviceAttached(c.device, c.heard);
    SaveSettings("English", c.savedSound);
    LoadScreen(false);
    // The note is hidden only when a device is attached and also heard. Of the four cases that is
    // the third; an attached but unheard device shows it just as a missing one does.
    EXPECT_EQ(settings->noSoundDeviceNote->ActiveSelf(), !(c.device && c.heard));
    if (c.savedSound) {
      ExpectChosen(settings->textSoundOn, settings->textSoundOff);
    } else {
      ExpectChosen(settings->textSoundOff, settings->textSoundOn);
    }
    EXPECT_EQ(Saved().systemSound, c.savedSound) << "opening the screen changes nothing";
    // The choice is flipped and saved even with no device, while the note stays as it was, because
    // it depends on the device and not on the setting.
    settings->ChangeSound(!c.savedSound);
    EXPECT_EQ(Saved().systemSound, !c.savedSound);
    EXPECT_EQ(settings->noSoundDeviceNote->ActiveSelf(), !(c.device && c.heard));
  }
  // The device goes away while the screen is open.
  engine::AudioMixer::Global().SetDeviceAttached(false);
  // One frame is enough for the open screen to notice the change; it is not loaded again.
  backend->Step();
  EXPECT_TRUE(settings->noSoundDeviceNote->ActiveSelf());
}

TEST_F(PlayerSettingsScreenTest, SoundOffWithoutMenuMusicStillMutesAndSaves) {
  SaveSettings("English", true);
  LoadScreen(false);
  // Makes sure there really is no menu music player, since ChangeSound has to mute and save
  // without one.
  ASSERT_EQ(MenusMusicManager::Instance(), nullptr);
  settings->ChangeSound(false);
  EXPECT_TRUE(sound->isGlobalSoundDisabled);
  EXPECT_FALSE(Saved().systemSound);
  // The settings are one record with both choices, so a change of sound must carry the language
  // along unchanged.
  EXPECT_EQ(Saved().systemLanguage, "English");
  ExpectChosen(settings->textSoundOff, settings->textSoundOn);
}

TEST_F(PlayerSettingsScreenTest, SoundOnPlaysTheMenuMusicUnmutesAndSaves) {
  SaveSettings("Spanish", false);
  LoadScreen(true);
  ASSERT_NE(music, nullptr);
  // With sound saved as off, opening the screen must leave the music silent and the sound manager
  // muted before anything is pressed.
  EXPECT_FALSE(music->menusMusicAudioSource->IsPlaying());
  EXPECT_TRUE(sound->isGlobalSoundDisabled);
  ExpectChosen(settings->textSoundOff, settings->textSoundOn);

  settings->ChangeSound(true);
  EXPECT_TRUE(music->menusMusicAudioSource->IsPlaying());
  EXPECT_FALSE(sound->isGlobalSoundDisabled);
  EXPECT_TRUE(Saved().systemSound);
  EXPECT_EQ(Saved().systemLanguage, "Spanish");
  ExpectChosen(settings->textSoundOn, settings->textSoundOff);

  // Turning sound off again must both stop the music and mute the rest.
  settings->ChangeSound(false);
  EXPECT_FALSE(music->menusMusicAudioSource->IsPlaying());
  EXPECT_TRUE(sound->isGlobalSoundDisabled);
  EXPECT_FALSE(Saved().systemSound);
}

TEST_F(PlayerSettingsScreenTest, LanguageChangeIsSavedShownAndApplied) {
  SaveSettings("English", true);
  LoadScreen(false);
  settings->ChangeLanguage("Spanish");
  ExpectChosen(settings->textSpanish, settings->textEnglish);
  EXPECT_EQ(Saved().systemLanguage, "Spanish");
  // The sound choice shares the record with the language, so it must come through the save
  // untouched.
  EXPECT_TRUE(Saved().systemSound);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");

  // Going back to English shows that the marks, the file and the language in use follow in both
  // directions.
  settings->ChangeLanguage("English");
  ExpectChosen(settings->textEnglish, settings->textSpanish);
  EXPECT_EQ(Saved().systemLanguage, "English");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
}

// A blank record would show sound off and write it back on the next change, silencing a player
// who never asked for it.
TEST_F(PlayerSettingsScreenTest, MissingOrDamagedFileReadsAsTheDefaults) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    const std::filesystem::path file = Store().FullPath(SaveFiles::PlayerSettings);
    std::filesystem::remove(file);
    // The backup is removed too, or the store could restore it and the defaults would never be
    // needed.
    std::filesystem::remove(file.string() + SaveFiles::BackupSuffix);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // screen loads.
    if (damaged) std::ofstream(file) << "12345 not digits";
    LoadScreen(false);
    EXPECT_TRUE(settings->_playerSettings.systemSound);
    ExpectChosen(settings->textSoundOn, settings->textSoundOff);
    // Changing only the language writes the whole record, so sound still being on in the file
    // shows that the screen held the defaults and not a blank record.
    settings->ChangeLanguage("Spanish");
    EXPECT_TRUE(Saved().systemSound);
    EXPECT_EQ(Saved().systemLanguage, "Spanish");
  }
}

TEST_F(PlayerSettingsScreenTest, SettingsAreReadAgainEachTimeTheScreenOpens) {
  SaveSettings("English", true);
  LoadScreen(false);
  settings->GetObject().SetActive(false);
  SaveSettings("Spanish", false);
  // No new scene is loaded and no frame is stepped after this, so the file has to be read as the
  // object becomes active.
  settings->GetObject().SetActive(true);
  EXPECT_EQ(settings->_playerSettings.systemLanguage, "Spanish");
  ExpectChosen(settings->textSpanish, settings->textEnglish);
  ExpectChosen(settings->textSoundOff, settings->textSoundOn);
}

}  // namespace
