// The cold start: from exec to the first presented frame, for a bare SDL window and for the game
// (on a fresh data folder, and again on one a start has filled), in the same run so the ratio is
// fair on a busy machine. The bare window draws with the renderer the game chooses; the SDL
// default variant shows what SDL alone would open (where there is no GPU, emulated GL). The target: the game within 1.3 times the bare window, and its second
// start no slower than its first. Without a display both use SDL's offscreen driver and the
// software renderer. Also the heap in use once the main menu shows (target: at most 30 MB).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes/scenes.hpp"
#include "content/sound/sound_loader.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "engine/time.hpp"
#include "game/core/singleton.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "bench/bench_support.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kGame = fs::path(OMBREL_BUILD_DIR) / "app" / "ombrel";
const fs::path kBareWindow = fs::path(OMBREL_BUILD_DIR) / "bench" / "bare_window";

// Whether SDL_RENDER_DRIVER was set before the benchmark touched it.
const bool kRendererAsked = [] {
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  return asked != nullptr && *asked != '\0';
}();

void UseADisplayOrOffscreen() {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
  }
}

// The bare window draws with the renderer the game chooses (on a machine without a GPU, SDL's
// software renderer), so the two open the same kind of window.
void BareWindowAsTheGameDraws() {
  UseADisplayOrOffscreen();
  if (!kRendererAsked && engine::SdlBackend::DrawsInSoftware({})) ::setenv("SDL_RENDER_DRIVER", "software", 1);
}

// The bare window as SDL opens it by itself (where there is no GPU, GL emulated on the processor).
void BareWindowAsSdlDraws() {
  UseADisplayOrOffscreen();
  if (!kRendererAsked && std::getenv("SDL_VIDEODRIVER") == nullptr) ::unsetenv("SDL_RENDER_DRIVER");
}

void GameAsItChooses() {
  UseADisplayOrOffscreen();
  if (!kRendererAsked && std::getenv("SDL_VIDEODRIVER") == nullptr) ::unsetenv("SDL_RENDER_DRIVER");
}

bool Marked(const fs::path& marker) {
  std::ifstream in(marker);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  return text.find("\"first_frame\"") != std::string::npos;
}

// Starts the program and returns the seconds until `marker` says its first frame is presented,
// or a negative number when it never is.
double SecondsToFirstFrame(const std::vector<std::string>& args, const fs::path& marker) {
  std::error_code ec;
  fs::remove(marker, ec);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Quiet: the game's log lines are not what is measured.
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return -1;
  double seconds = -1;
  int status = 0;
  for (;;) {
    if (Marked(marker)) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      // Exited: it may have written the mark just before.
      if (Marked(marker)) seconds = std::chrono::duration<double>(Clock::now() - start).count();
      return seconds;
    }
    if (Clock::now() - start > std::chrono::seconds(30)) break;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ::waitpid(pid, &status, 0);
  return seconds;
}

std::vector<std::string> GameArgs(const fs::path& data) {
  return {kGame.string(), "--frames", "1", "--data-dir", data.string(), "--trace", (data / "trace.jsonl").string()};
}

void Report(benchmark::State& state, double seconds) {
  if (seconds < 0) {
    state.SkipWithError("no first frame was presented");
    return;
  }
  state.SetIterationTime(seconds);
}

double BareWindowSeconds(const fs::path& dir) {
  return SecondsToFirstFrame({kBareWindow.string(), (dir / "mark").string()}, dir / "mark");
}

void BM_ColdStartBareWindow(benchmark::State& state) {
  BareWindowAsTheGameDraws();
  TempDir dir;
  for (auto _ : state) Report(state, BareWindowSeconds(dir.Path()));
}

void BM_ColdStartBareWindowSdlDefault(benchmark::State& state) {
  BareWindowAsSdlDraws();
  TempDir dir;
  for (auto _ : state) Report(state, BareWindowSeconds(dir.Path()));
}

// A data folder that a whole earlier start filled (saves and kept clips); false if it failed.
bool FillDataFolder(const fs::path& dir) {
  engine::Log::SetEcho(false);
  StartGameSounds(dir / "clips");
  WaitForGameSounds();
  StopGameSounds();
  return SecondsToFirstFrame(GameArgs(dir), dir / "trace.jsonl") >= 0;
}

// Each start on an empty data folder: nothing kept, every clip to be made.
void BM_ColdStartGameFirst(benchmark::State& state) {
  GameAsItChooses();
  for (auto _ : state) {
    TempDir dir;
    Report(state, SecondsToFirstFrame(GameArgs(dir.Path()), dir.Path() / "trace.jsonl"));
  }
}

// Each start on a data folder that a whole earlier start filled.
void BM_ColdStartGameAgain(benchmark::State& state) {
  GameAsItChooses();
  TempDir dir;
  if (!FillDataFolder(dir.Path())) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) Report(state, SecondsToFirstFrame(GameArgs(dir.Path()), dir.Path() / "trace.jsonl"));
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The three starts in turn, so a machine that gets busier or quieter halfway weighs on all three
// alike: each iteration is a bare window, a first start and a start again, and the counters are
// the medians of the ratios of the starts side by side.
void BM_ColdStartSideBySide(benchmark::State& state) {
  TempDir filled;
  GameAsItChooses();
  if (!FillDataFolder(filled.Path())) {
    state.SkipWithError("the game did not start");
    return;
  }
  TempDir marks;
  std::vector<double> bare, first, again, firstRatio, againRatio;
  for (auto _ : state) {
    BareWindowAsTheGameDraws();
    const double b = BareWindowSeconds(marks.Path());
    GameAsItChooses();
    TempDir empty;
    const double f = SecondsToFirstFrame(GameArgs(empty.Path()), empty.Path() / "trace.jsonl");
    const double a = SecondsToFirstFrame(GameArgs(filled.Path()), filled.Path() / "trace.jsonl");
    if (b <= 0 || f < 0 || a < 0) {
      state.SkipWithError("no first frame was presented");
      return;
    }
    state.SetIterationTime(f);
    bare.push_back(b);
    first.push_back(f);
    again.push_back(a);
    firstRatio.push_back(f / b);
    againRatio.push_back(a / f);
  }
  state.counters["bare_ms"] = Median(bare) * 1e3;
  state.counters["first_ms"] = Median(first) * 1e3;
  state.counters["again_ms"] = Median(again) * 1e3;
  // Targets: first start within 1.3 times the bare window; a start again no slower than a first.
  state.counters["first/bare"] = Median(firstRatio);
  state.counters["again/first"] = Median(againRatio);
}

double HeapInUseMb() {
  const struct mallinfo2 m = ::mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The game started as the program starts it, drawn offscreen, until the main menu has shown for a
// second and the clips are all made; the heap in use then, textures included.
void BM_HeapAtMainMenu(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (auto _ : state) {
    TempDir dir;
    Singleton<DataManager>::ResetForTests();
    Singleton<PlayerStatsManager>::ResetForTests();
    engine::Files::SetDataFolder(dir.Path());
    engine::Log::SetEcho(false);
    engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
    RegisterScenes();
    StartGameSounds(dir.Path() / "clips");
    double heap = 0;
    {
      engine::Engine world;
      engine::SdlBackend window(world);
      if (!OpenOffscreenWindow(window, state, /*softwareRenderer=*/false, 1.0 / 60.0)) return;
      PrepareSavesAtStartup();
      engine::Time::SetTimeScale(1.3f);
      world.LoadSceneNow("Splash");
      for (int i = 0; i < 600 && world.ActiveSceneName() != "MainMenu"; ++i) window.Frame();
      if (world.ActiveSceneName() != "MainMenu") {
        state.SkipWithError("the main menu never showed");
        return;
      }
      window.Run(60);
      WaitForGameSounds();
      heap = HeapInUseMb();
    }
    StopGameSounds();
    state.counters["heap_mb"] = heap;
  }
}

}  // namespace

BENCHMARK(BM_ColdStartBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ColdStartBareWindowSdlDefault)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ColdStartGameFirst)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ColdStartGameAgain)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ColdStartSideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_HeapAtMainMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
