/*
 * Ties each save file's name to its record type and judges JSON text against that type.
 * IsValidJsonFor is the lenient test and only asks whether FromJsonText accepts the text.
 * RecordMismatch is the strict one: ShapeOf supplies the JSON of a default record, and Mismatch
 * walks it side by side with the text until the first difference. CanonicalJsonFor runs the strict
 * test first, then reads the text into a record and writes it out again. No state is kept between
 * calls.
 */
#include "game/persistence/save_files.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "game/persistence/records.hpp"

namespace SaveFiles {

namespace {
using Json = nlohmann::ordered_json;

// The shape of the record a file holds: its JSON with every value at its default.
std::optional<Json> ShapeOf(std::string_view fileName) {
  std::string text;
  // Taken from ToJsonText rather than listed by hand, so the expected members and array lengths
  // follow the record types. The comparison is by content and includes the leading slash.
  if (fileName == PlayerSettings) text = ToJsonText(_PlayerSettings{});
  else if (fileName == PlayerStats) text = ToJsonText(_PlayerStats{});
  else if (fileName == PhrasesByChapters) text = ToJsonText(ChapterPhrases{});
  else if (fileName == FishesInLevels) text = ToJsonText(ChapterFishes{});
  else if (fileName == Comics) text = ToJsonText(_Comics{});
  else return std::nullopt;
  return Json::parse(text);
}

// Fractions and null end up as "something else"; 2.0 counts as a fraction here.
const char* KindName(const Json& v) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return "an array";
  if (v.is_boolean()) return "true or false";
  if (v.is_number_integer()) return "a whole number";
  if (v.is_string()) return "a string";
  return "something else";
}

// Recurses with the path so far in `where`. If flag 3 of the third chapter in the phrases file is
// 1, the message reads: the top level[2].lockedPhrasesInChapters[3] must be true or false, not a
// whole number.
std::optional<std::string> Mismatch(const Json& shape, const Json& value, const std::string& where) {
  const std::string at = where.empty() ? "the top level" : where;
  if (shape.is_object()) {
    if (!value.is_object()) return at + " must be an object, not " + KindName(value);
    // Unknown members are looked for before missing ones, so a misspelt "inkCounters" is named
    // itself instead of being reported as a missing "inkCounter".
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!shape.contains(it.key())) {
        return "unknown member \"" + it.key() + "\"" + (where.empty() ? std::string() : " in " + where);
      }
    }
    // Goes in the record's order and finds members by name, so their order in the text does not
    // matter.
    for (auto it = shape.begin(); it != shape.end(); ++it) {
      const std::string member = where.empty() ? it.key() : where + "." + it.key();
      const auto found = value.find(it.key());
      if (found == value.end()) return "missing member \"" + member + "\"";
      if (auto fault = Mismatch(it.value(), *found, member)) return fault;
    }
    return std::nullopt;
  }
  if (shape.is_array()) {
    if (!value.is_array()) return at + " must be an array, not " + KindName(value);
    // Must come before the loop, which indexes `value` up to the shape's length without a bounds
    // check.
    if (value.size() != shape.size()) {
      return at + " must hold " + std::to_string(shape.size()) + " entries, not " + std::to_string(value.size());
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
      if (auto fault = Mismatch(shape[i], value[i], at + "[" + std::to_string(i) + "]")) return fault;
    }
    return std::nullopt;
  }
  if (shape.is_boolean()) {
    if (!value.is_boolean()) return at + " must be true or false, not " + KindName(value);
    return std::nullopt;
  }
  if (shape.is_number_integer()) {
    if (!value.is_number_integer()) return at + " must be a whole number, not " + KindName(value);
    // Unsigned JSON numbers past the signed range arrive as unsigned; both ends are checked.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    // 2147483647 passes and 2147483648 stops here; at the other end -2147483648 still passes.
    if (!fits) return at + " does not fit in 32 bits";
    return std::nullopt;
  }
  // Just the kind is checked: any string is accepted, whatever it says.
  if (shape.is_string() && !value.is_string()) return at + " must be a string, not " + KindName(value);
  return std::nullopt;
}

// The round trip drops spacing and puts members in the record's order. The defaults in `record` do
// not show through, since RecordMismatch has already required every member to be present.
template <class R>
std::optional<std::string> Canonical(const std::string& json) {
  R record{};
  if (!FromJsonText(json, record)) return std::nullopt;
  return ToJsonText(record);
}
}  // namespace

// A returned value means a fault and an empty result means a match, so callers must not read it as
// success.
std::optional<std::string> RecordMismatch(std::string_view fileName, const std::string& json) {
  const std::optional<Json> shape = ShapeOf(fileName);
  if (!shape) return "no save file is called " + std::string(fileName);
  const Json value = Json::parse(json, nullptr, false);
  if (value.is_discarded()) return std::string("the text is not JSON");
  return Mismatch(*shape, value, "");
}

std::optional<std::string> CanonicalJsonFor(std::string_view fileName, const std::string& json) {
  if (RecordMismatch(fileName, json)) return std::nullopt;
  if (fileName == PlayerSettings) return Canonical<_PlayerSettings>(json);
  if (fileName == PlayerStats) return Canonical<_PlayerStats>(json);
  if (fileName == PhrasesByChapters) return Canonical<ChapterPhrases>(json);
  if (fileName == FishesInLevels) return Canonical<ChapterFishes>(json);
  if (fileName == Comics) return Canonical<_Comics>(json);
  return std::nullopt;
}

// Side files do not count: "/PlayerStats.json.bak" gives false, and so does "PlayerStats.json"
// without its slash.
bool IsSaveFileName(std::string_view fileName) {
  for (const char* name : All) {
    if (fileName == name) return true;
  }
  return false;
}

// The record read is thrown away. {} passes for the statistics file because missing members are
// allowed, while RecordMismatch answers: missing member "unlockedChapters".
bool IsValidJsonFor(std::string_view fileName, const std::string& json) {
  if (fileName == PlayerSettings) {
    _PlayerSettings r;
    return FromJsonText(json, r);
  }
  if (fileName == PlayerStats) {
    _PlayerStats r;
    return FromJsonText(json, r);
  }
  if (fileName == PhrasesByChapters) {
    ChapterPhrases r{};
    return FromJsonText(json, r);
  }
  if (fileName == FishesInLevels) {
    ChapterFishes r{};
    return FromJsonText(json, r);
  }
  if (fileName == Comics) {
    _Comics r;
    return FromJsonText(json, r);
  }
  return false;
}

}  // namespace SaveFiles
