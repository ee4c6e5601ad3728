// One process that plays the whole game again and again for a set time: from the splash over a
// fresh data folder, through the menus by taps where the buttons are drawn, every level and boss
// fight in turn with the perfect pilot, the comics dragged to their end, the dialogues and story
// ends tapped through. It fails on any error logged, on a screen it cannot get past, on resident
// memory that grows after the first rounds, on a save that is not valid at the end and (in a
// build with LeakSanitizer) on a leak; it prints its figures either way.
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define OMBREL_SOAK_LEAK_CHECK 1
#endif
#endif

#include "app/lib/autopilot.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "content/sound/sound_loader.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "game/persistence/save_files.hpp"

#if defined(OMBREL_SOAK_LEAK_CHECK)
// Freed memory is held back for reuse checks; a small hold keeps the resident figure about the
// game's own memory rather than the sanitizer's.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:detect_leaks=1"; }
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Vec2;

namespace {

const std::set<std::string> kFlownScenes = {"LevelParis", "LevelLondon", "LevelSea",  "LevelMaelstrom", "LevelCastle",
                                            "Orangutan",  "Automata",    "AnnabelLee", "Bestia",        "Templario"};
const std::set<std::string> kTutorials = {"Tutorial", "Tutorial2"};
constexpr int kLevels = 25;
// A screen the player cannot get past in five minutes of play is a fault.
constexpr int kStuckFrames = 5 * 60 * 60;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Soak {
 public:
  Soak(engine::Engine& world, engine::HeadlessBackend& backend) : world_(world), backend_(backend), pilot_(world) {
    backend_.SetBeforeFrame([this] {
      if (flying_) pilot_.BeforeFrame();
    });
  }

  // One step of the player: a tap, a stroke, or frames of flight or waiting.
  void Act() {
    const std::string scene = world_.ActiveSceneName();
    if (scene != scene_) Entered(scene);
    framesHere_ = static_cast<long long>(world_.FrameCount()) - enteredAt_;
    if (framesHere_ > kStuckFrames) {
      Fail("no way past " + scene + " in five minutes of play");
      return;
    }
    if (kFlownScenes.count(scene) > 0 || kTutorials.count(scene) > 0) {
      if (kTutorials.count(scene) > 0 && Clickable("ContinueButton")) {
        Fly(false);
        Tap("ContinueButton");
        return;
      }
      Fly(true);
      backend_.Step(30);
      return;
    }
    Fly(false);
    if (scene.rfind("Comic", 0) == 0) {
      if (Clickable("ContinueButton")) {
        Tap("ContinueButton");
      } else {
        DragUp(650, 150);
      }
      return;
    }
    if (scene == "Dialogues") {
      if (Clickable("ButtonRaven")) Tap("ButtonRaven");
      backend_.Step(10);
      return;
    }
    if (scene == "LevelsMenu") {
      ChooseLevel();
      return;
    }
    // Entry animations end, and award pop-ups come up, before a person reads the screen.
    if (framesHere_ < 40) {
      backend_.Step(5);
      return;
    }
    // Award pop-ups first: they lie over the screen's own buttons.
    for (const char* name : {"AchievementClose", "DupinClose", "PanelClose", "ContinueButton", "PlayButton",
                             "MainMenuButton"}) {
      if (Clickable(name)) {
        Tap(name);
        return;
      }
    }
    backend_.Step(5);
  }

  bool Failed() const { return !fault_.empty(); }
  const std::string& Fault() const { return fault_; }

  // Gathered scene by scene: the log drops its oldest lines when full.
  void GatherErrors() {
    for (const engine::Log::Line& line : engine::Log::Lines()) {
      if (line.level == engine::Log::Level::Error) {
        ++errors_;
        if (firstErrors_.size() < 5) firstErrors_.push_back(scene_ + ": " + line.text);
      }
    }
    engine::Log::Clear();
  }

  int Errors() const { return errors_; }
  const std::vector<std::string>& FirstErrors() const { return firstErrors_; }
  int Played() const { return flights_; }
  int Won() const { return won_; }
  int Rounds() const { return played_ / kLevels; }
  int BossesPlayed() const { return bosses_; }
  int ScenesLoaded() const { return scenesLoaded_; }
  std::vector<double>& Samples() { return samples_; }

 private:
  void Entered(const std::string& scene) {
    GatherErrors();
    if (kFlownScenes.count(scene_) > 0) {
      // A flight has ended: the score screen tells a win from a loss; a boss won leads on to
      // the story instead.
      bool won = scene == "Dialogues" || scene == "StoryEnd" || scene == "ThanksForPlaying" ||
                 scene.rfind("Comic", 0) == 0;
      if (scene == "ScoreLevel") {
        backend_.Step();
        won = engine::Find::ByName("Win") != nullptr;
      }
      if (won) {
        ++won_;
        Advance();
      }
      samples_.push_back(ResidentMegabytes());
    }
    if (kFlownScenes.count(scene) > 0) {
      const PlayerStatsManager* stats = PlayerStatsManager::Instance();
      const int chapter = stats != nullptr ? stats->CurrentChapter() : -1;
      const int level = stats != nullptr ? stats->CurrentLevelOfChapter() : -1;
      if (chapter * 5 + level != next_) {
        Fail(scene + " opened for chapter " + std::to_string(chapter) + " level " + std::to_string(level) +
             ", not the next one in turn");
      }
      ++flights_;
      if (level == 4) ++bosses_;
    }
    scene_ = scene;
    framesHere_ = 0;
    enteredAt_ = static_cast<long long>(world_.FrameCount());
    ++scenesLoaded_;
  }

  void Advance() {
    ++played_;
    next_ = (next_ + 1) % kLevels;
  }

  // The levels menu: the chapter of the next level in turn, then its level.
  void ChooseLevel() {
    const int chapter = next_ / 5;
    const int level = next_ % 5;
    const PlayerStatsManager* stats = PlayerStatsManager::Instance();
    backend_.Step(20);
    if (stats != nullptr && stats->CurrentChapter() != chapter) {
      Tap("ChapterButton" + std::to_string(chapter));
    } else {
      Tap("LevelButton" + std::to_string(level));
    }
    backend_.Step(10);
  }

  void Fail(const std::string& why) {
    if (fault_.empty()) fault_ = why;
  }

  static engine::UiButton* Clickable(const std::string& name) {
    engine::Object* o = engine::Find::ByName(name);
    engine::UiButton* button = o != nullptr ? o->GetComponent<engine::UiButton>() : nullptr;
    return button != nullptr && button->CanBeClicked() ? button : nullptr;
  }

  // A tap where the button is drawn: down in one frame, up in the next, as a finger does.
  void Tap(const std::string& name) {
    engine::UiButton* button = Clickable(name);
    if (button == nullptr) {
      Fail(name + " is not there to press in " + scene_);
      return;
    }
    auto* rect = button->GetObject().GetComponent<engine::RectTransform>();
    const Vec2 at = rect != nullptr ? rect->ScreenRect().Center() : Vec2{640, 360};
    if (engine::UiSystem::Of(world_).HitTest(at) != button) {
      // Something still lies over it (a pop-up on its way in); a person waits for it.
      if (++covered_ > 120) Fail(name + " stays covered in " + scene_);
      backend_.Step(5);
      return;
    }
    covered_ = 0;
    engine::Input::SetPrimary(true, at);
    backend_.Step();
    engine::Input::SetPrimary(false, at);
    backend_.Step();
  }

  // One stroke of a finger up the screen, over a third of a second.
  void DragUp(float fromY, float toY) {
    constexpr int kFrames = 20;
    for (int k = 0; k <= kFrames; ++k) {
      engine::Input::SetPrimary(true, {640, fromY + (toY - fromY) * static_cast<float>(k) / kFrames});
      backend_.Step();
    }
    engine::Input::SetPrimary(false, {640, toY});
    backend_.Step(10);
  }

  void Fly(bool on) {
    if (flying_ && !on) engine::Input::SetPrimary(false, {640, 360});
    flying_ = on;
  }

  engine::Engine& world_;
  engine::HeadlessBackend& backend_;
  Autopilot pilot_;
  bool flying_ = false;
  std::string scene_;
  long long framesHere_ = 0;
  long long enteredAt_ = 0;
  int covered_ = 0;
  int next_ = 0;  // chapter * 5 + level of the next flight in turn
  int played_ = 0;   // levels won in turn
  int flights_ = 0;
  int won_ = 0;
  int bosses_ = 0;
  int scenesLoaded_ = 0;
  int errors_ = 0;
  std::vector<std::string> firstErrors_;
  std::string fault_;
  std::vector<double> samples_;
};

// Every save file loads, holds exactly its record, and nothing was set aside or left half-written.
std::vector<std::string> SaveFaults(const fs::path& folder) {
  std::vector<std::string> faults;
  DataManager store(folder);
  for (const char* name : SaveFiles::All) {
    const std::string json = store.LoadJSON(name);
    if (json.empty()) {
      faults.push_back(std::string(name) + " does not load");
    } else if (const auto why = SaveFiles::RecordMismatch(name, json)) {
      faults.push_back(std::string(name) + ": " + *why);
    }
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path ext = entry.path().extension();
    if (ext == SaveFiles::DamagedSuffix || ext == SaveFiles::TemporarySuffix) {
      faults.push_back(entry.path().filename().string() + " is left in the data folder");
    }
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays every level and boss of the game in turn in one process for a set time."};
  double minutes = 10;
  unsigned seed = 1;
  double allowedGrowth = 16;
  app.add_option("--minutes", minutes, "How long to play")->check(CLI::PositiveNumber);
  app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--allowed-growth-mb", allowedGrowth,
                 "Resident memory growth allowed from the second round to the last");
  CLI11_PARSE(app, argc, argv);

  engine::Log::SetEcho(false);
  std::string pattern = (fs::temp_directory_path() / "ombrel-soak-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 3;
  const fs::path folder = pattern;
  engine::Files::SetDataFolder(folder);
  engine::Random::Seed(seed);
  engine::SeededBytes bytes(seed);
  engine::StrongRandom::SetSource(&bytes);
  const fs::path content = engine::Files::ContentFolder();
  if (content.empty()) {
    std::fprintf(stderr, "soak: the game's content folder was not found\n");
    return 3;
  }
  engine::Localization::Load(content / "lang");
  RegisterScenes();
  StartGameSounds(folder / "clips");

  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60));
  long long frames = 0;
  int code = 0;
  std::string fault;
  int errors = 0;
  std::vector<std::string> firstErrors;
  int played = 0, won = 0, rounds = 0, bosses = 0, scenes = 0;
  std::vector<double> samples;
  {
    engine::Engine world;
    PrepareSavesAtStartup();
    engine::Time::SetTimeScale(1.3f);
    world.LoadSceneNow(FirstSceneName());
    engine::HeadlessBackend backend(world);
    Soak soak(world, backend);
    int lastReport = 0;
    while (Clock::now() < deadline && !soak.Failed()) {
      soak.Act();
      if (soak.Played() / 25 != lastReport) {
        lastReport = soak.Played() / 25;
        std::printf("soak: %.1f min, %d flights played, %.0f MB resident\n",
                    std::chrono::duration<double>(Clock::now() - start).count() / 60, soak.Played(),
                    ResidentMegabytes());
        std::fflush(stdout);
      }
    }
    soak.GatherErrors();
    frames = world.FrameCount();
    fault = soak.Fault();
    errors = soak.Errors();
    firstErrors = soak.FirstErrors();
    played = soak.Played();
    won = soak.Won();
    rounds = soak.Rounds();
    bosses = soak.BossesPlayed();
    scenes = soak.ScenesLoaded();
    samples = soak.Samples();
  }
  StopGameSounds();
  engine::StrongRandom::SetSource(nullptr);
  Singleton<DataManager>::ResetForTests();
  Singleton<PlayerStatsManager>::ResetForTests();

  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("soak: %.1f min in one process: %d flights (%d boss fights), %d won, %d full rounds of the %d "
              "levels and bosses; %lld frames, %d scenes opened\n",
              seconds / 60, played, bosses, won, rounds, kLevels, frames, scenes);
  if (!fault.empty()) {
    std::fprintf(stderr, "soak: %s\n", fault.c_str());
    code = 1;
  }
  std::printf("soak: %d errors logged\n", errors);
  for (const std::string& e : firstErrors) std::fprintf(stderr, "soak:   %s\n", e.c_str());
  if (errors > 0) code = 1;

  // Flat after warm-up: the median of the last round's samples against the median of the
  // second round's (the first round builds every scene once and fills the caches).
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  if (samples.size() < 3 * static_cast<std::size_t>(kLevels)) {
    std::fprintf(stderr, "soak: fewer than three rounds of the levels within the time, too few to judge memory by\n");
    code = 1;
  } else {
    const auto second = std::vector<double>(samples.begin() + kLevels, samples.begin() + 2 * kLevels);
    const auto last = std::vector<double>(samples.end() - kLevels, samples.end());
    const double warmMb = median(second);
    const double endMb = median(last);
    const double peak = *std::max_element(samples.begin(), samples.end());
    std::printf("soak: resident memory %.0f MB after warm-up (median of the second round), %.0f MB at the end "
                "(median of the last), %.0f MB at most; %zu samples, one per flight\n",
                warmMb, endMb, peak, samples.size());
    if (endMb - warmMb > allowedGrowth) {
      std::fprintf(stderr, "soak: resident memory grew %.0f MB after warm-up (allowed %.0f MB)\n", endMb - warmMb,
                   allowedGrowth);
      code = 1;
    }
  }

  const auto faults = SaveFaults(folder);
  for (const std::string& f : faults) std::fprintf(stderr, "soak: save fault: %s\n", f.c_str());
  std::printf("soak: %zu of %zu save files valid at the end\n", SaveFiles::All.size() - std::min(faults.size(), SaveFiles::All.size()),
              SaveFiles::All.size());
  if (!faults.empty()) code = 1;

#if defined(OMBREL_SOAK_LEAK_CHECK)
  if (__lsan_do_recoverable_leak_check() != 0) {
    std::fprintf(stderr, "soak: LeakSanitizer found leaks (above)\n");
    code = 1;
  } else {
    std::printf("soak: LeakSanitizer: no leak\n");
  }
#else
  std::printf("soak: built without LeakSanitizer; no leak check\n");
#endif
  std::error_code ec;
  if (code == 0) fs::remove_all(folder, ec);
  else std::fprintf(stderr, "soak: the data folder is kept in %s\n", folder.c_str());
  return code;
}
