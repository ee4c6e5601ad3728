#include "app/lib/game_app.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "content/scenes/scenes.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "content/sound/game_sounds.hpp"
#include "app/lib/autopilot.hpp"

namespace {
struct Options {
  bool headless = false;
  std::string scene;
  std::string dataDir;
  std::optional<unsigned long long> seed;
  long long frames = -1;
  std::string trace;
  std::optional<int> chapter;
  std::optional<int> level;
  std::string language;
  bool autoplay = false;
};
}  // namespace

int RunOmbrel(int argc, char** argv) {
  Options opt;
  CLI::App app{"Ombrel: fly through the night cities and gather the missing words."};
  app.set_version_flag("--version", std::string("ombrel ") + engine::Platform::Version());
  app.add_flag("--headless", opt.headless, "Run without a window or sound");
  app.add_option("--scene", opt.scene, "Start at this scene");
  app.add_option("--data-dir", opt.dataDir, "Folder of the saves and preferences");
  app.add_option("--seed", opt.seed, "Seed of the random source");
  app.add_option("--frames", opt.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  app.add_option("--trace", opt.trace, "Write game events to this file, one JSON object per line");
  app.add_option("--chapter", opt.chapter, "Current chapter, 0 (Paris) to 4 (Castle)")->check(CLI::Range(0, 4));
  app.add_option("--level", opt.level, "Current level of the chapter, 0 to 4 (4: the boss)")->check(CLI::Range(0, 4));
  app.add_option("--language", opt.language, "Language of the texts")->check(CLI::IsMember({"English", "Spanish"}));
  app.add_flag("--autoplay", opt.autoplay, "Let the autopilot play");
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
  if (opt.seed) engine::Random::Seed(*opt.seed);
  std::vector<std::filesystem::path> searched;
  const auto content = engine::Files::ContentFolder(&searched);
  if (content.empty()) {
    std::string where;
    for (const auto& p : searched) where += "\n  " + p.string();
    std::fprintf(stderr, "ombrel: the game's content folder was not found; looked in:%s\n", where.c_str());
    return 1;
  }
  engine::Localization::Load(content / "lang");
  if (!opt.trace.empty() && !engine::Trace::Open(opt.trace)) return 1;

  RegisterScenes();
  const std::string first = opt.scene.empty() ? FirstSceneName() : opt.scene;
  if (!engine::SceneManager::IsRegistered(first)) {
    std::string known;
    for (const auto& n : engine::SceneManager::RegisteredNames()) known += " " + n;
    std::fprintf(stderr, "ombrel: unknown scene '%s'; the scenes are:%s\n", first.c_str(), known.c_str());
    return 2;
  }

  if (!opt.headless) {
    std::fprintf(stderr, "ombrel: the windowed game is not built yet; run with --headless.\n");
    return 0;
  }

  engine::Engine world;
  RegisterGameSounds();
  PrepareSavesAtStartup();
  if (!opt.language.empty()) engine::Localization::SetCurrentLanguage(opt.language);
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    if (opt.chapter) stats->SetCurrentChapter(*opt.chapter);
    if (opt.level) stats->SetCurrentLevelOfChapter(*opt.level);
  }
  // As the game's own immediate loads do.
  engine::Time::SetTimeScale(1.3f);
  world.LoadSceneNow(first);
  engine::HeadlessBackend backend(world);
  Autopilot pilot(world);
  if (opt.autoplay) backend.SetBeforeFrame([&pilot] { pilot.BeforeFrame(); });
  const long long frames = opt.frames < 0 ? 600 : opt.frames;
  backend.Step(static_cast<int>(frames));
  engine::Trace::Close();
  return 0;
}
