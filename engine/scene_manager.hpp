#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_build.hpp"

namespace engine {

class AsyncOperation;

// Scenes are registered by name with a builder; the builder creates the scene's objects and
// they wake together when it returns. Loads and unloads: docs/engine.md.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  // A builder in steps (SceneBuild): the engine may run one step a frame behind a loading cover.
  using StepBuilder = std::function<SceneBuild()>;

  static void Register(const std::string& name, Builder builder);
  // Names the clips a scene's build makes sounds of (and so reads, when they are not in memory).
  using ClipList = std::function<std::vector<std::string>()>;
  // `clips`: asked at each background load of the scene, which fetches them with the clips it
  // names, before the build (LoadSceneAsync).
  static void RegisterInSteps(const std::string& name, StepBuilder builder, ClipList clips = nullptr);
  // The clips registered with a scene built in steps (none for any other).
  static std::vector<std::string> ClipsOf(const std::string& name);
  static bool IsRegistered(const std::string& name);
  static std::vector<std::string> RegisteredNames();
  static const Builder* FindBuilder(const std::string& name);
  static const StepBuilder* FindStepBuilder(const std::string& name);
  // Forgets every registered scene (tests start from an empty table).
  static void ClearRegistered();

  // Replaces the current scene at the end of the frame.
  static void LoadScene(const std::string& name);
  // `clips`: what the scene plays from its start, made ready before it is built (Engine), with
  // those registered with the scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, std::vector<std::string> clips = {});
  static const std::string& ActiveSceneName();
  // The scene the active one was loaded from (empty for the first).
  static const std::string& PreviousSceneName();
};

}  // namespace engine
