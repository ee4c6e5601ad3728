#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Game events as JSON lines, {"t": game seconds, "frame": n, "event": name, ...}, flushed as
// they go. Players' bug reports and tests read them; keep the names stable.
class Trace {
 public:
  static bool Open(const std::filesystem::path& file);
  // False when some write to the file failed since it was opened (the first failure is logged).
  static bool Close();
  static bool WriteFailed();
  static bool Enabled();
  // Extra fields come from `fields` (an object). Cheap when no trace is open.
  static void Event(std::string_view name, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  // Adds `key: value` to every later event called `name` (say, who steers the player on
  // "game_active"), for whoever reads the trace. Kept until ClearAnnotations.
  static void Annotate(std::string_view name, const std::string& key, const nlohmann::ordered_json& value);
  static void ClearAnnotations();

  // In-memory copy of the events for tests, when turned on.
  static void KeepInMemory(bool keep);
  static const std::vector<nlohmann::ordered_json>& Events();
  static void ClearEvents();
};

}  // namespace engine
