/*
 * Gives the test program a home folder of its own and returns the process-wide state to its
 * starting values. UseTemporaryHome makes the folder and points the environment at it,
 * ResetProcessState points it there again along with everything else it resets, and
 * RemoveTemporaryHome deletes it. They share one path, which is empty while no temporary home
 * exists. The game's own state is reset only in programs built with OMBREL_TESTS_HAVE_GAME.
 */
#include "tests/support/process_state.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/files.hpp"
#include "engine/frame_profile.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/trace.hpp"
#include "engine/ui/canvas.hpp"
#ifdef OMBREL_TESTS_HAVE_GAME
#include "content/sound/game_sounds.hpp"
#include "content/sound/sound_loader.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/tuning_file.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/loading_level.hpp"
#endif

namespace {
std::filesystem::path& TemporaryHome() {
  // Built on first use, so it is ready even for a caller that runs during static initialisation.
  static std::filesystem::path home;
  return home;
}

void PointHomeAtTemporaryFolder() {
  const std::filesystem::path& home = TemporaryHome();
  // Without a folder the environment stays as it is; going on would set HOME to an empty text.
  if (home.empty()) return;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
}
}  // namespace

void UseTemporaryHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ombrel-test-home-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, hence the modifiable string. On failure the
  // program ends, because the tests would otherwise run in the user's real home.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("ombrel tests: cannot make a temporary HOME");
    std::exit(1);
  }
  TemporaryHome() = pattern;
  std::filesystem::create_directories(TemporaryHome() / "data");
  PointHomeAtTemporaryFolder();
}

void RemoveTemporaryHome() {
  // With an error code a failed removal doesn't throw at the end of the run.
  std::error_code ec;
  if (!TemporaryHome().empty()) std::filesystem::remove_all(TemporaryHome(), ec);
  TemporaryHome().clear();
}

void ResetProcessState() {
  // Engine: one line per process-wide state.
  engine::Log::Clear();
  engine::Log::SetEcho(false);
  engine::Localization::Clear();
  engine::Trace::Close();
  engine::Trace::KeepInMemory(false);
  engine::Trace::ClearEvents();
  engine::Trace::ClearAnnotations();
  engine::FrameProfile::Enable(false);
  // Comes before the data folder and preferences are reset, so a HOME changed by a test can't
  // influence where they look.
  PointHomeAtTemporaryFolder();
  engine::Files::ResetDataFolder();
  engine::Files::SetContentFolder({});
  engine::Files::FailNextWriteAt("");
  engine::Prefs::Reload();
  engine::Random::Seed(0);
  engine::StrongRandom::SetSource(nullptr);
  engine::AudioClips::Clear();
  engine::AudioMixer::Global().Reset();
  engine::AudioMixer::Global().SetDeviceAttached(false);
  engine::SceneManager::ClearRegistered();
  engine::Platform::SetDeviceLanguage("");
  engine::Platform::SetUrlOpener(nullptr);
  engine::Platform::SetAnalyticsSink(nullptr);
  engine::Platform::ResetQuit();
  engine::Letterbox::SetSideInsets(0, 0);
  // The sequence pool keeps only free blocks, which carry nothing from one test to the next.

#ifdef OMBREL_TESTS_HAVE_GAME
  // Game: the scene-persistent singletons, the sound loader's threads, and the choice of clip
  // provider, which went with the clips above.
  Singleton<DataManager>::ResetForTests();
  Singleton<PlayerStatsManager>::ResetForTests();
  StopGameSounds();
  ForgetGameSounds();
  TuningFile::SetFolder({});
  ChapterTable::Reload();
  LoadingLevel::ForgetTutorialReplay();
#endif
}
