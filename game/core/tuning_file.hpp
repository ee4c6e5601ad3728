#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// A JSON file of tuning numbers under content/tuning/, read each time a scene is built, so a
// designer's edit shows at the next build of the scene (F5 in a --dev run) without recompiling.
// Every read names a key, the value kept when the file cannot give one, and the allowed range.
// A missing file, a missing key, a value of the wrong kind or out of range is logged as one line
// naming the file, the key and what is allowed, and the value the caller passed in is kept, so a
// slip in a data file never stops the game.
class TuningFile {
 public:
  // Reads `name` ("bosses.json") from the tuning folder now.
  static TuningFile Read(const std::string& name);
  // content/tuning, or the folder a test chose (empty: back to content's).
  static std::filesystem::path Folder();
  static void SetFolder(std::filesystem::path folder);

  bool Loaded() const { return state_->loaded; }
  // Whether this file or section could be read; one that could not has said so already.
  bool Readable() const { return node_ != nullptr; }
  // Whether it holds `key`, asked without logging anything (a reader that names a missing key
  // in its own words).
  bool Holds(std::string_view key) const;
  // The keys under `key`, an object; its keys are named "key.inner" in errors.
  TuningFile Section(std::string_view key) const;
  // The `count` objects of the list under `key`, named "key[i].inner" in errors. A list of
  // another length, or an entry that is not an object, is an error and reads as the built-ins.
  std::vector<TuningFile> Entries(std::string_view key, size_t count) const;

  float Number(std::string_view key, float fallback, float min, float max) const;
  // The same, for a value whose built-in lives with its component: nothing when the file has none.
  std::optional<float> MaybeNumber(std::string_view key, float min, float max) const;
  std::int32_t Whole(std::string_view key, std::int32_t fallback, std::int32_t min, std::int32_t max) const;
  // A colour written "#rrggbb".
  std::string Colour(std::string_view key, const std::string& fallback) const;
  std::string Text(std::string_view key, const std::string& fallback) const;
  template <size_t N>
  std::array<std::int32_t, N> Wholes(std::string_view key, std::array<std::int32_t, N> fallback, std::int32_t min,
                                     std::int32_t max) const {
    std::vector<std::int32_t> read = WholeList(key, {fallback.begin(), fallback.end()}, min, max);
    std::array<std::int32_t, N> out = fallback;
    for (size_t i = 0; i < N; ++i) out[i] = read[i];
    return out;
  }
  template <size_t N>
  std::array<float, N> Numbers(std::string_view key, std::array<float, N> fallback, float min, float max) const {
    std::vector<float> read = NumberList(key, {fallback.begin(), fallback.end()}, min, max);
    std::array<float, N> out = fallback;
    for (size_t i = 0; i < N; ++i) out[i] = read[i];
    return out;
  }

  // Logs a value the reads accepted one by one but that does not fit with the others.
  void Reject(std::string_view key, const std::string& problem) const { Fail(key, problem); }

  // What went wrong so far in this file (each also logged as an error).
  const std::vector<std::string>& Errors() const { return state_->errors; }

 private:
  struct State {
    std::string path;  // as errors name it
    nlohmann::json document;
    bool loaded = false;
    std::vector<std::string> errors;
  };
  TuningFile(std::shared_ptr<State> state, const nlohmann::json* node, std::string prefix)
      : state_(std::move(state)), node_(node), prefix_(std::move(prefix)) {}

  // The value at `key`, or null after logging that it is missing.
  const nlohmann::json* Find(std::string_view key) const;
  std::string KeyName(std::string_view key) const;
  void Fail(std::string_view key, const std::string& problem) const;
  std::vector<std::int32_t> WholeList(std::string_view key, std::vector<std::int32_t> fallback, std::int32_t min,
                                      std::int32_t max) const;
  std::vector<float> NumberList(std::string_view key, std::vector<float> fallback, float min, float max) const;
  // Both lists' reading: the length first, then each entry against its range.
  template <typename T>
  std::vector<T> List(std::string_view key, std::vector<T> fallback, T min, T max) const;

  std::shared_ptr<State> state_;
  const nlohmann::json* node_ = nullptr;
  std::string prefix_;
};
