#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The table of texts by key, one flat JSON file per language in content/lang.
class Localization {
 public:
  // Reads every "<Language>.json" of the folder. Returns false when none could be read.
  static bool Load(const std::filesystem::path& langFolder);
  static std::vector<std::string> Languages();

  static const std::string& CurrentLanguage();
  // An unknown language is logged and the current one stays.
  static void SetCurrentLanguage(const std::string& language);

  // The text of `key` in the current language; a missing key is logged once and yields the key.
  static std::string Get(const std::string& key);
  static bool Has(const std::string& key);
  static bool HasIn(const std::string& language, const std::string& key);

  // A language asked for this run (the command line): it replaces the saved one wherever the
  // game applies that, until the player picks one. Empty: none asked.
  static void SetRunLanguage(const std::string& language);
  static const std::string& RunLanguage();
  // Shows the saved language, or the run's language when one was asked for.
  static void ApplySavedLanguage(const std::string& saved);
  // Grows each time the language changes; text widgets compare it to refresh.
  static unsigned Version();

  // Tests put texts in place without files.
  static void SetText(const std::string& language, const std::string& key, const std::string& text);
  static void Clear();
};

}  // namespace engine
