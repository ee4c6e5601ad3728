// The texts loader under libFuzzer: the input is one language file of the texts folder. The
// table must load it or refuse it and then answer for any key, and a phrase and word it holds
// go through what a level does with them (split at the word's place, cut into letters, upper
// case) without failing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "game/core/text_utils.hpp"
#include "game/words/phrase_text.hpp"

namespace fs = std::filesystem;

namespace {
void Require(bool holds) {
  if (!holds) std::abort();
}

// Letters survive being written back and read again, whatever bytes they came from.
void CutIntoLetters(const std::string& text) {
  const std::u32string letters = ToCodePoints(text);
  Require(ToCodePoints(ToUtf8(letters)) == letters);
  for (const char32_t c : letters) (void)ToUpper(c);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = [] {
    engine::Log::SetEcho(false);
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "ombrel-fuzz-texts-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Require(!engine::Files::WriteAtomic(folder / "English.json", text).has_value());
  engine::Localization::Clear();
  engine::Log::Clear();
  engine::Localization::Load(folder);
  engine::Localization::SetCurrentLanguage("English");
  // Keys taken from the input itself, so present and missing ones are both asked for.
  const std::string key = text.substr(0, std::min<std::size_t>(text.size(), 12));
  CutIntoLetters(engine::Localization::Get(key));
  (void)engine::Localization::Has(key);

  const auto [before, after] = SplitPhrase(engine::Localization::Get(PhraseKey(0, 0)));
  CutIntoLetters(before);
  CutIntoLetters(after);
  CutIntoLetters(engine::Localization::Get(WordKey(0, 0)));
  return 0;
}
