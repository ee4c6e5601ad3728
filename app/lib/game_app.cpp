#include "app/lib/game_app.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <vector>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "content/scenes/scenes.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/frame_profile.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/game_manager.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "content/sound/game_sounds.hpp"
#include "content/sound/sound_loader.hpp"
#include "app/lib/autopilot.hpp"
#include "app/lib/dev_scene_reloader.hpp"
#include "app/lib/human_pilot.hpp"

namespace {
struct Options {
  bool headless = false;
  std::string scene;
  std::string dataDir;
  std::optional<unsigned long long> seed;
  long long frames = -1;
  std::string trace;
  bool traceFrames = false;
  std::optional<int> chapter;
  std::optional<int> level;
  std::optional<int> phrase;
  std::string language;
  bool autoplay = false;
  std::string pilot;
  std::string screenshot;
  bool fullscreen = false;
  bool dev = false;
  std::string recordSound;
};

// The mix of a headless run, as a device would have heard it: 1/60 s of sound mixed before each
// frame, so what is heard lines up with what the frames did. A 32-bit float stereo WAV; the
// sizes in its header are written when the run ends.
class SoundRecorder {
 public:
  explicit SoundRecorder(const std::string& file) : out_(file, std::ios::binary) {
    if (!out_) return;
    WriteHeader(0);
    engine::AudioMixer::Global().SetDeviceAttached(true, /*heard=*/false);
  }
  ~SoundRecorder() {
    if (!out_) return;
    engine::AudioMixer::Global().SetDeviceAttached(false);
    out_.seekp(0);
    WriteHeader(frames_);
  }
  bool Ok() const { return static_cast<bool>(out_); }
  void MixOneFrame() {
    constexpr auto kFrames = static_cast<std::size_t>(engine::AudioMixer::kSampleRate * engine::HeadlessBackend::kFrameSeconds + 0.5);
    buffer_.resize(kFrames * engine::AudioMixer::kChannels);
    engine::AudioMixer::Global().Mix(buffer_.data(), kFrames);
    out_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size() * sizeof(float)));
    frames_ += kFrames;
  }

 private:
  void Put(std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.put(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void WriteHeader(std::uint64_t frames) {
    const auto channels = static_cast<std::uint32_t>(engine::AudioMixer::kChannels);
    const auto rate = static_cast<std::uint32_t>(engine::AudioMixer::kSampleRate);
    const auto bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames * channels * 4, 0xffffffffu - 36));
    out_.write("RIFF", 4);
    Put(36 + bytes, 4);
    out_.write("WAVEfmt ", 8);
    Put(16, 4);
    Put(3, 2);  // IEEE float
    Put(channels, 2);
    Put(rate, 4);
    Put(rate * channels * 4, 4);
    Put(channels * 4, 2);
    Put(32, 2);
    out_.write("data", 4);
    Put(bytes, 4);
  }
  std::ofstream out_;
  std::vector<float> buffer_;
  std::uint64_t frames_ = 0;
};

// A frame count is a whole number from 0 to the largest 64-bit one; anything past it is refused
// rather than cut down to some other count.
std::string FrameCountCheck(const std::string& text) {
  long long n = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, n);
  if (error == std::errc::result_out_of_range) {
    return "at most " + std::to_string(std::numeric_limits<long long>::max()) + " frames";
  }
  if (error != std::errc() || stop != end || n < 0) return "a whole number of frames, 0 or more";
  return "";
}
}  // namespace

int RunOmbrel(int argc, char** argv) {
  Options opt;
  CLI::App app{"Ombrel: fly through the night cities and gather the missing words."};
  app.footer("Keys: hold the left mouse button, a touch, Space or a controller's face button to rise, let go "
             "to fall; Escape (or a controller's Start) pauses or goes back; Enter moves a dialogue on; F11 "
             "toggles fullscreen.");
  app.set_version_flag("--version", std::string("ombrel ") + engine::Platform::Version());
  app.add_flag("--headless", opt.headless, "Run without a window or sound");
  app.add_option("--scene", opt.scene, "Start at this scene");
  app.add_option("--data-dir", opt.dataDir, "Folder of the saves and preferences")
      ->check([](const std::string& dir) { return dir.empty() ? std::string("the folder must not be empty") : ""; });
  app.add_option("--seed", opt.seed, "Seed of the random source");
  app.add_option("--frames", opt.frames, "Run this many frames, then exit")->check(FrameCountCheck);
  app.add_option("--trace", opt.trace, "Write game events to this file, one JSON object per line");
  app.add_flag("--trace-frames", opt.traceFrames,
               "With --trace: every frame's CPU time and what it spent it on (\"frame_cpu\" events)");
  app.add_option("--chapter", opt.chapter, "Current chapter, 0 (Paris) to 4 (Castle)")->check(CLI::Range(0, 4));
  app.add_option("--level", opt.level, "Current level of the chapter, 0 to 4 (4: the boss)")->check(CLI::Range(0, 4));
  app.add_option("--phrase", opt.phrase, "Phrase of the chapter the level asks for, 0 to 14")->check(CLI::Range(0, 14));
  app.add_option("--language", opt.language, "Language of the texts")->check(CLI::IsMember({"English", "Spanish"}));
  app.add_flag("--autoplay", opt.autoplay, "Let the autopilot play (the same as --pilot perfect)");
  app.add_option("--pilot", opt.pilot,
                 "Who flies: 'perfect' (the autopilot) or 'human' (plays as a careful person would: sees "
                 "only what is drawn, reacts in 0.2 s, aims with an error) or 'casual' (the same person on a "
                 "first evening: reacts in 0.3 s give or take 0.08, aims and judges the figure's turn less well) "
                 "or 'newcomer' (a first try: as casual, but keeps each press or release at least 0.2 s, looks 1.4 s "
                 "ahead, aims worse, passes letters that look unsafe and waits out the countdown)")
      ->check(CLI::IsMember({"perfect", "human", "casual", "newcomer"}));
  app.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame to this file");
  app.add_flag("--fullscreen", opt.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_flag("--dev", opt.dev, "Development run: F5 rebuilds the current scene from its data files");
  app.add_option("--record-sound", opt.recordSound,
                 "With --headless: write what the run sounds like to this WAV file (48 kHz stereo float)")
      ->needs("--headless");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  if (!opt.dataDir.empty()) engine::Files::SetDataFolder(opt.dataDir);
  // A seeded run plays the same every time: the shuffles draw from the seed too.
  std::optional<engine::SeededBytes> seededBytes;
  struct SourceGuard {
    ~SourceGuard() { engine::StrongRandom::SetSource(nullptr); }
  } sourceGuard;
  if (opt.seed) {
    engine::Random::Seed(*opt.seed);
    seededBytes.emplace(*opt.seed);
    engine::StrongRandom::SetSource(&*seededBytes);
  }
  std::vector<std::filesystem::path> searched;
  const auto content = engine::Files::ContentFolder(&searched);
  if (content.empty()) {
    std::string where;
    for (const auto& p : searched) where += "\n  " + p.string();
    std::fprintf(stderr, "ombrel: the game's content folder was not found; looked in:%s\n", where.c_str());
    return 1;
  }
  engine::Localization::Load(content / "lang");
  // Every scene is named and drawn from the chapter table: without it there is no game to run.
  if (!ChapterTable::Errors().empty()) {
    std::fprintf(stderr, "ombrel: the chapter table is damaged: %s\n", ChapterTable::Errors().front().c_str());
    return 1;
  }
  if (!opt.trace.empty() && !engine::Trace::Open(opt.trace)) return 1;
  engine::FrameProfile::Enable(opt.traceFrames && !opt.trace.empty());
  if (opt.autoplay && opt.pilot.empty()) opt.pilot = "perfect";
  if (!opt.pilot.empty()) engine::Trace::Annotate("game_active", "pilot", opt.pilot);

  RegisterScenes();
  const std::string first = opt.scene.empty() ? FirstSceneName() : opt.scene;
  if (!engine::SceneManager::IsRegistered(first)) {
    std::string known;
    for (const auto& n : engine::SceneManager::RegisteredNames()) known += " " + n;
    std::fprintf(stderr, "ombrel: unknown scene '%s'; the scenes are:%s\n", first.c_str(), known.c_str());
    return 2;
  }

  // The cipher library reads its configuration when a save is first read, some milliseconds a
  // start on a filled data folder would pay before its first frame: done on a thread while the
  // window opens.
  struct CipherWarmUp {
    std::thread thread;
    void Join() {
      if (thread.joinable()) thread.join();
    }
    ~CipherWarmUp() { Join(); }
  } cipherWarmUp;
  try {
    cipherWarmUp.thread = std::thread([] { AESEncryption::Prepare(); });
  } catch (const std::system_error&) {
    // No thread (the browser build): the first save read prepares it.
  }

  engine::Engine world;
  std::unique_ptr<engine::SdlBackend> window;
  if (!opt.headless) {
    engine::SdlOptions video;
    video.fullscreen = opt.fullscreen;
    // Nobody watches an offscreen or dummy window: frames advance by a fixed 1/60 s, as fast as
    // they draw, so a screenshot shows the same moment on any machine.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string driverName = driver != nullptr ? driver : "";
    if (driverName == "offscreen" || driverName == "dummy") video.fixedFrameSeconds = 1.0 / 60.0;
    video.requireDisplay = true;
    video.firstScreenArt = FirstScreenArt(first);
    window = std::make_unique<engine::SdlBackend>(world);
    std::string error;
    if (!window->Open(video, &error)) {
      if (window->NoDisplay()) {
        std::fprintf(stderr, "ombrel: no display found (%s); run it with a display, or with --headless.\n", error.c_str());
      } else {
        std::fprintf(stderr, "ombrel: %s\n", error.c_str());
      }
      return 1;
    }
  }
  // The clips are made behind the first frames (the splash needs none), and kept in the data
  // folder for the next start. Started once the window is open, so opening it has the machine to
  // itself; a scene that asks for a clip before the threads reach it has it made at once.
  // The splash asks for none: a window opening on it starts them once its first frame is up, so
  // they do not compete with that frame for the processor.
  const bool soundsAfterFirstFrame = window != nullptr && first == FirstSceneName();
  if (!soundsAfterFirstFrame) StartGameSounds(engine::Files::DataFolder() / "clips");
  struct SoundsGuard {
    ~SoundsGuard() { StopGameSounds(); }
  } soundsGuard;
  // A window's first frame does not wait on the disk: the defaults a first start writes are held
  // until that frame is presented (loads read them meanwhile), then written.
  cipherWarmUp.Join();
  PrepareSavesAtStartup(/*holdDefaults=*/window != nullptr);
  if (window) {
    window->SetAfterFirstFrame([soundsAfterFirstFrame] {
      WriteHeldSaves();
      if (soundsAfterFirstFrame) StartGameSounds(engine::Files::DataFolder() / "clips");
    });
  }
  // Held for the whole run, over the saved language, and never saved.
  struct RunLanguageGuard {
    ~RunLanguageGuard() { engine::Localization::SetRunLanguage(""); }
  } runLanguageGuard;
  if (!opt.language.empty()) engine::Localization::SetRunLanguage(opt.language);
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    if (opt.chapter) stats->SetCurrentChapter(*opt.chapter);
    if (opt.level) stats->SetCurrentLevelOfChapter(*opt.level);
    if (opt.phrase) stats->SetIndexOfCurrentPhrase(*opt.phrase);
  }
  // As the game's own immediate loads do.
  engine::Time::SetTimeScale(1.3f);
  if (opt.dev) DevSceneReloader::Install();
  world.LoadSceneNow(first);
  Autopilot pilot(world);
  HumanPilot person(world, opt.seed.value_or(1),
                    opt.pilot == "casual"     ? HumanPilot::Casual()
                    : opt.pilot == "newcomer" ? HumanPilot::Newcomer()
                                              : HumanPilot::Settings{});
  std::function<void()> steer;
  if (opt.pilot == "perfect") steer = [&pilot] { pilot.BeforeFrame(); };
  if (opt.pilot == "human" || opt.pilot == "casual" || opt.pilot == "newcomer") steer = [&person] { person.BeforeFrame(); };
  int code = 0;
  if (window) {
    if (steer) window->SetBeforeFrame(steer);
    window->Run(opt.frames);
    // Written now if no frame was presented (a run of 0 frames, a window closed at once).
    WriteHeldSaves();
    // A window closed mid-level keeps the fish and counters gathered in it.
    GameManager::KeepProgressOnClose();
    if (!opt.screenshot.empty() && !window->SaveScreenshot(opt.screenshot)) code = 1;
  } else {
    engine::HeadlessBackend backend(world);
    std::optional<SoundRecorder> recorder;
    if (!opt.recordSound.empty()) {
      recorder.emplace(opt.recordSound);
      if (!recorder->Ok()) {
        std::fprintf(stderr, "ombrel: the sound file %s could not be opened\n", opt.recordSound.c_str());
        return 1;
      }
      steer = [steer, &recorder] {
        if (steer) steer();
        recorder->MixOneFrame();
      };
    }
    if (steer) backend.SetBeforeFrame(steer);
    const long long frames = opt.frames < 0 ? 600 : opt.frames;
    backend.Step(frames);
    if (!opt.screenshot.empty()) {
      // Headless has no window; the last frame is drawn once with SDL's offscreen driver.
      engine::SdlOptions video;
      video.offscreen = true;
      video.audio = false;
      engine::SdlBackend offscreen(world);
      std::string error;
      if (!offscreen.Open(video, &error) || !offscreen.SaveScreenshot(opt.screenshot)) {
        std::fprintf(stderr, "ombrel: no screenshot written to %s\n", opt.screenshot.c_str());
        code = 1;
      }
    }
  }
  world.TraceFrameTimes();
  // A trace that could not be written is a failed run, though the game itself went fine.
  if (!engine::Trace::Close()) {
    std::fprintf(stderr, "ombrel: the trace file %s could not be written whole\n", opt.trace.c_str());
    if (code == 0) code = 1;
  }
  return code;
}
