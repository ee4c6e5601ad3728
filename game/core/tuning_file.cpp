/*
 * Reads tuning values out of a JSON document and replaces whatever is absent or unacceptable with
 * the caller's own value. Read parses the file into a state that its sections and entries share,
 * so they all report into one error list. Each reader holds a pointer to its JSON object, null
 * when that object could not be had, and a prefix that gives errors the full key path. The typed
 * reads go through Find, then check kind and range before they convert.
 */
#include "game/core/tuning_file.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <type_traits>

#include "engine/files.hpp"
#include "engine/log.hpp"

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so it is ready whichever caller comes first. An
// empty path means that no folder was chosen.
fs::path& ChosenFolder() {
  static fs::path folder;
  return folder;
}

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000" in the messages.
std::string Show(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Range and Show are overloaded for both number types so that the List template can word its
// errors with the same calls for either.
std::string Range(float min, float max) { return "a number from " + Show(min) + " to " + Show(max); }
std::string Range(std::int32_t min, std::int32_t max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}
std::string Show(std::int32_t v) { return std::to_string(v); }

// A list entry within its range: a finite number, and a whole one where the list holds whole numbers.
template <typename T>
bool Fits(const nlohmann::json& e, T min, T max) {
  // The kind is tested first because get<double> throws on an entry that is not a number.
  if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
  const double d = e.get<double>();
  if constexpr (std::is_integral_v<T>) {
    // For whole-number lists 3.0 passes and 3.5 does not.
    if (std::floor(d) != d) return false;
  }
  return d >= min && d <= max;
}

}  // namespace

fs::path TuningFile::Folder() {
  if (!ChosenFolder().empty()) return ChosenFolder();
  return engine::Files::ContentFolder() / "tuning";
}

void TuningFile::SetFolder(fs::path folder) { ChosenFolder() = std::move(folder); }

TuningFile TuningFile::Read(const std::string& name) {
  auto state = std::make_shared<State>();
  const fs::path path = Folder() / name;
  state->path = "tuning/" + name;
  std::ifstream in(path);
  // Built with a null node, so the early returns below hand back a usable reader whose reads give
  // the built-in values.
  TuningFile file(state, nullptr, "");
  if (!in) {
    file.Fail("", "cannot be read from " + path.string() + "; the built-in values are used");
    return file;
  }
  try {
    state->document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    file.Fail("", std::string("is not valid JSON (") + e.what() + "); the built-in values are used");
    return file;
  }
  if (!state->document.is_object()) {
    file.Fail("", "must hold a JSON object; the built-in values are used");
    return file;
  }
  state->loaded = true;
  // The pointer leads into the document inside the shared state. Sections copy the shared_ptr, so
  // they stay valid after the reader they came from is gone.
  file.node_ = &state->document;
  return file;
}

std::string TuningFile::KeyName(std::string_view key) const { return prefix_ + std::string(key); }

// Const, yet it records: the error list belongs to the shared state, so a problem met in a section
// also appears in the Errors() of the whole file.
void TuningFile::Fail(std::string_view key, const std::string& problem) const {
  std::string line = state_->path;
  if (!key.empty()) line += ": \"" + KeyName(key) + "\"";
  line += " " + problem;
  engine::Log::Error("Tuning: " + line);
  state_->errors.push_back(line);
}

const nlohmann::json* TuningFile::Find(std::string_view key) const {
  if (node_ == nullptr) return nullptr;  // the file itself failed, and said so once
  const auto it = node_->find(std::string(key));
  if (it == node_->end()) {
    Fail(key, "is missing; the built-in value is used");
    return nullptr;
  }
  return &*it;
}

bool TuningFile::Holds(std::string_view key) const {
  return node_ != nullptr && node_->contains(std::string(key));
}

// Returns a reader in every case. After a failure its node is null, and reads through it fall back
// without logging a line for each key.
TuningFile TuningFile::Section(std::string_view key) const {
  const nlohmann::json* node = Find(key);
  if (node != nullptr && !node->is_object()) {
    Fail(key, "must be an object of keys; the built-in values are used");
    node = nullptr;
  }
  // Prefixes build up: "speed" read in section "boss" of section "city" is reported as
  // "city.boss.speed".
  TuningFile section(state_, node, KeyName(key) + ".");
  return section;
}

// The result has exactly `count` readers even when the list is missing or of the wrong length, so
// callers may index it without checking.
std::vector<TuningFile> TuningFile::Entries(std::string_view key, size_t count) const {
  const nlohmann::json* list = Find(key);
  if (list != nullptr && (!list->is_array() || list->size() != count)) {
    Fail(key, "must be a list of " + std::to_string(count) + " entries; the built-in values are used");
    list = nullptr;
  }
  std::vector<TuningFile> entries;
  for (size_t i = 0; i < count; ++i) {
    // The third entry of "waves" is named "waves[2]", and its key "gap" appears in errors as
    // "waves[2].gap".
    const std::string name = std::string(key) + "[" + std::to_string(i) + "]";
    const nlohmann::json* entry = list != nullptr ? &(*list)[i] : nullptr;
    if (entry != nullptr && !entry->is_object()) {
      Fail(name, "must be an object of keys; the built-in values are used");
      entry = nullptr;
    }
    entries.push_back(TuningFile(state_, entry, KeyName(name) + "."));
  }
  return entries;
}

float TuningFile::Number(std::string_view key, float fallback, float min, float max) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_number() || !std::isfinite(v->get<double>())) {
    Fail(key, "is " + v->dump() + ", must be " + Range(min, max) + "; the built-in " + Show(fallback) + " is used");
    return fallback;
  }
  // The range is tested on the double, before narrowing: 1e300 is refused here and does not reach
  // the cast to float.
  const double read = v->get<double>();
  if (read < min || read > max) {
    Fail(key, "is " + v->dump() + ", must be " + Range(min, max) + "; the built-in " + Show(fallback) + " is used");
    return fallback;
  }
  return static_cast<float>(read);
}

// There is no fallback to name in the message; an empty result tells the caller to keep what it
// has.
std::optional<float> TuningFile::MaybeNumber(std::string_view key, float min, float max) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
    Fail(key, "is " + v->dump() + ", must be " + Range(min, max) + "; the built-in value is used");
    return std::nullopt;
  }
  return static_cast<float>(v->get<double>());
}

std::int32_t TuningFile::Whole(std::string_view key, std::int32_t fallback, std::int32_t min, std::int32_t max) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  // Both 3 and 3.0 count as whole, while 3.5 does not.
  const bool whole = v->is_number_integer() ||
                     (v->is_number_float() && std::isfinite(v->get<double>()) && std::floor(v->get<double>()) == v->get<double>());
  if (!whole || v->get<double>() < min || v->get<double>() > max) {
    Fail(key, "is " + v->dump() + ", must be " + Range(min, max) + "; the built-in " + std::to_string(fallback) + " is used");
    return fallback;
  }
  // A double holds every 32-bit integer exactly, and the range test above keeps the cast within
  // what the type can hold.
  return static_cast<std::int32_t>(v->get<double>());
}

std::string TuningFile::Colour(std::string_view key, const std::string& fallback) const {
  // Static, so the pattern is compiled once. regex_match must cover the whole string, so
  // "#1234567" fails.
  static const std::regex kColour("#[0-9a-fA-F]{6}");
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_string() || !std::regex_match(v->get<std::string>(), kColour)) {
    Fail(key, "is " + v->dump() + ", must be a colour written \"#rrggbb\"; the built-in " + fallback + " is used");
    return fallback;
  }
  return v->get<std::string>();
}

std::string TuningFile::Text(std::string_view key, const std::string& fallback) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_string() || v->get<std::string>().empty()) {
    Fail(key, "is " + v->dump() + ", must be a text that is not empty; the built-in \"" + fallback + "\" is used");
    return fallback;
  }
  return v->get<std::string>();
}

// The fallback is taken by value and doubles as the result: its size sets the length the file must
// match, and accepted entries overwrite it one at a time.
template <typename T>
std::vector<T> TuningFile::List(std::string_view key, std::vector<T> fallback, T min, T max) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_array() || v->size() != fallback.size()) {
    Fail(key, "is " + v->dump() + ", must be a list of " + std::to_string(fallback.size()) + " entries, each " +
                  Range(min, max) + "; the built-in values are used");
    return fallback;
  }
  // A bad entry costs only itself: with built-ins {1, 2, 3}, a range of 0 to 9 and [4, "x", 6] in
  // the file, the result is {4, 2, 6} with one error for entry 1.
  for (size_t i = 0; i < fallback.size(); ++i) {
    const nlohmann::json& e = (*v)[i];
    if (!Fits(e, min, max)) {
      Fail(std::string(key) + "[" + std::to_string(i) + "]",
           "is " + e.dump() + ", must be " + Range(min, max) + "; the built-in " + Show(fallback[i]) + " is used");
      continue;
    }
    fallback[i] = static_cast<T>(e.get<double>());
  }
  return fallback;
}

// These two plain functions let the header's array templates reach List while its body stays in
// this source file.
std::vector<std::int32_t> TuningFile::WholeList(std::string_view key, std::vector<std::int32_t> fallback,
                                                std::int32_t min, std::int32_t max) const {
  return List(key, std::move(fallback), min, max);
}

std::vector<float> TuningFile::NumberList(std::string_view key, std::vector<float> fallback, float min,
                                          float max) const {
  return List(key, std::move(fallback), min, max);
}
