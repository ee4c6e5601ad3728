/*
 * Keeps the texts of all loaded languages in one table for the whole process and looks them up by
 * key in the current language. Load and SetText fill it, and a language must have an entry there
 * before SetCurrentLanguage accepts it. The version number grows when texts or language change, so
 * a caller can compare it to learn whether text fetched earlier may be out of date.
 */
#include "engine/localization.hpp"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {
struct Table {
  std::map<std::string, std::map<std::string, std::string>> texts;  // language -> key -> text
  std::string current = "English";
  std::string run;
  // Language and key pairs already warned about, so that a text asked for every frame is logged
  // once.
  std::set<std::string> reported;
  unsigned version = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

bool Localization::Load(const std::filesystem::path& langFolder) {
  Table& t = TheTable();
  bool any = false;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception, and Load returns false.
  for (const auto& entry : std::filesystem::directory_iterator(langFolder, ec)) {
    if (entry.path().extension() != ".json") continue;
    auto text = Files::ReadAll(entry.path());
    if (!text) continue;
    // Exceptions are off: malformed JSON gives a discarded value, which is not an object and is
    // caught by the check below.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
      Log::Error("Localization file " + entry.path().string() + " is not a JSON object");
      continue;
    }
    // The file's stem names the language: English.json fills "English". Loading again merges:
    // equal keys are overwritten, and keys no longer in the file stay.
    auto& lang = t.texts[entry.path().stem().string()];
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
      if (it->is_string()) lang[it.key()] = it->get<std::string>();
    }
    any = true;
  }
  ++t.version;
  return any;
}

std::vector<std::string> Localization::Languages() {
  std::vector<std::string> out;
  for (const auto& [name, texts] : TheTable().texts) out.push_back(name);
  return out;
}

const std::string& Localization::CurrentLanguage() { return TheTable().current; }

void Localization::SetCurrentLanguage(const std::string& language) {
  Table& t = TheTable();
  if (t.texts.count(language) == 0) {
    Log::Warning("Unknown language '" + language + "'; keeping " + t.current);
    return;
  }
  // Choosing the same language again leaves the version alone, so nothing looks changed.
  if (t.current == language) return;
  t.current = language;
  ++t.version;
}

std::string Localization::Get(const std::string& key) {
  Table& t = TheTable();
  auto lang = t.texts.find(t.current);
  if (lang != t.texts.end()) {
    auto it = lang->second.find(key);
    if (it != lang->second.end()) return it->second;
  }
  if (t.reported.insert(t.current + "\n" + key).second) {
    Log::Warning("Missing localization key '" + key + "' in " + t.current);
  }
  return key;
}

bool Localization::Has(const std::string& key) {
  Table& t = TheTable();
  auto lang = t.texts.find(t.current);
  return lang != t.texts.end() && lang->second.count(key) != 0;
}

bool Localization::HasIn(const std::string& language, const std::string& key) {
  Table& t = TheTable();
  auto lang = t.texts.find(language);
  return lang != t.texts.end() && lang->second.count(key) != 0;
}

void Localization::SetRunLanguage(const std::string& language) {
  TheTable().run = language;
  // An empty name ends the override but keeps the language now in use.
  if (!language.empty()) SetCurrentLanguage(language);
}

const std::string& Localization::RunLanguage() { return TheTable().run; }

void Localization::ApplySavedLanguage(const std::string& saved) {
  // The run's language wins: with "German" set for the run and "French" saved, German is asked
  // for.
  SetCurrentLanguage(TheTable().run.empty() ? saved : TheTable().run);
}

unsigned Localization::Version() { return TheTable().version; }

void Localization::SetText(const std::string& language, const std::string& key, const std::string& text) {
  // Creates the language when it is new, which also makes it selectable.
  TheTable().texts[language][key] = text;
  ++TheTable().version;
}

void Localization::Clear() {
  Table& t = TheTable();
  t.texts.clear();
  t.reported.clear();
  t.current = "English";
  t.run.clear();
  // Counts on instead of starting again at 1, so a number remembered from before cannot match by
  // chance.
  ++t.version;
}

}  // namespace engine
