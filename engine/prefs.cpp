/*
 * Keeps all preferences in one JSON object in memory, read from disk on first access and written
 * back whole after a change. Getters go through Entry, which matches both the key and a type tag,
 * and setters replace the key's entry and then call Save. All of them reach the data through
 * Values, so the file is loaded before anything is read or overwritten.
 */
#include "engine/prefs.hpp"

#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {
using nlohmann::json;

struct Store {
  bool loaded = false;
  json values = json::object();  // key -> {"f": x} | {"i": n} | {"s": text}
};

Store& TheStore() {
  static Store store;
  return store;
}

std::filesystem::path PrefsPath() { return Files::DataFolder() / "prefs.json"; }

json& Values() {
  Store& s = TheStore();
  if (!s.loaded) {
    // Set before the read, so an absent or unreadable file is tried once, not on every access.
    s.loaded = true;
    s.values = json::object();
    if (auto text = Files::ReadAll(PrefsPath())) {
      // With exceptions off, bad text parses to a discarded value, which is no object and so ends
      // in the warning.
      json parsed = json::parse(*text, nullptr, false);
      if (parsed.is_object()) {
        s.values = std::move(parsed);
      } else {
        Log::Warning("Stored preferences were unreadable and start empty");
      }
    }
  }
  return s.values;
}

void Save() {
  if (auto error = Files::WriteAtomic(PrefsPath(), Values().dump())) {
    Log::Error("Stored preferences could not be written: " + *error);
  }
}

// The tag keeps the types apart: after SetInt("n", 3) the entry is {"i": 3}, so GetFloat("n")
// finds no "f" and returns its fallback. The pointer leads into the store and must not be kept
// across a change.
const json* Entry(const std::string& key, const char* type) {
  json& v = Values();
  auto it = v.find(key);
  if (it == v.end() || !it->is_object()) return nullptr;
  auto t = it->find(type);
  return t == it->end() ? nullptr : &*t;
}
}  // namespace

float Prefs::GetFloat(const std::string& key, float fallback) {
  const json* e = Entry(key, "f");
  return e != nullptr && e->is_number() ? e->get<float>() : fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) {
  const json* e = Entry(key, "i");
  return e != nullptr && e->is_number_integer() ? e->get<int>() : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  const json* e = Entry(key, "s");
  return e != nullptr && e->is_string() ? e->get<std::string>() : fallback;
}

void Prefs::SetFloat(const std::string& key, float value) {
  Values()[key] = json{{"f", value}};
  Save();
}

void Prefs::SetInt(const std::string& key, int value) {
  Values()[key] = json{{"i", value}};
  Save();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Values()[key] = json{{"s", value}};
  Save();
}

bool Prefs::HasKey(const std::string& key) { return Values().contains(key); }

void Prefs::DeleteKey(const std::string& key) {
  if (Values().erase(key) > 0) Save();
}

void Prefs::DeleteAll() {
  Values() = json::object();
  Save();
}

// The values in memory stay until the next Values() call replaces them.
void Prefs::Reload() { TheStore().loaded = false; }

}  // namespace engine
