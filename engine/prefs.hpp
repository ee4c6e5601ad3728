#pragma once

#include <string>

namespace engine {

// Stored preferences: floats, ints and strings by key, kept in "prefs.json" in the data folder.
// Every change is written at once, atomically, so a crash never leaves the file half-written.
class Prefs {
 public:
  static float GetFloat(const std::string& key, float fallback = 0);
  static int GetInt(const std::string& key, int fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetFloat(const std::string& key, float value);
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Forgets what was read, so the next access reads the file again (a restart, in tests).
  static void Reload();
};

}  // namespace engine
