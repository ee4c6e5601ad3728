/*
 * Turns the save records into compact JSON text and back. Writing goes from a ToJsonText overload
 * through Text to the ToJson of that type. Reading goes from FromJsonText through Parse to
 * ReadRecord, which checks the outer kind, and on to Read and ReadMember, which check the values
 * they find. The readers report a bad value by throwing, and Parse turns the exception into false.
 * ToJson and Read of a type must list the same members: one left out of ToJson is lost at the next
 * save, one left out of Read keeps its old value on loading.
 */
#include "game/persistence/records.hpp"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Elements keep their own kind: bools become true and false, not 1 and 0, which ReadMember would
// refuse on the way back.
template <class T, std::size_t N>
Json ArrayJson(const std::array<T, N>& values) {
  Json out = Json::array();
  for (const T& v : values) out.push_back(v);
  return out;
}

// Members are matched by name; the record keeps its value for a missing one.
template <class T>
void ReadMember(const Json& object, const char* name, T& field) {
  const auto it = object.find(name);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    // Kinds are not converted: 1 is refused for a bool. The exception ends the whole read, not
    // just this member.
    if (!it->is_boolean()) throw std::invalid_argument(name);
    field = it->template get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) throw std::invalid_argument(name);
    field = it->template get<std::string>();
  } else {
    // A number with a decimal point, even 3.0, is a float to the library and fails here.
    if (!it->is_number_integer()) throw std::invalid_argument(name);
    const auto v = it->template get<long long>();
    // Compared while still 64 bits wide: 2147483648 throws here, where the cast below would have
    // changed its value.
    if (v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument(name);
    field = static_cast<T>(v);
  }
}

// More specialised than the template above, so overload resolution picks it for std::array fields.
template <class T, std::size_t N>
void ReadMember(const Json& object, const char* name, std::array<T, N>& field) {
  const auto it = object.find(name);
  if (it == object.end()) return;
  if (!it->is_array()) throw std::invalid_argument(name);
  // The scalar ReadMember looks a value up by name, so each element is put under "v" in a small
  // object and passes through the same kind and range checks.
  Json wrapper = Json::object();
  // Stops at the shorter of the two lengths. With ten flags in the field and three in the text,
  // flags 0 to 2 are overwritten and 3 to 9 keep what they held.
  for (std::size_t i = 0; i < N && i < it->size(); ++i) {
    wrapper["v"] = (*it)[i];
    ReadMember(wrapper, "v", field[i]);
  }
}

// ordered_json keeps insertion order, so the order of these assignments is the order in the file.
// RecordMismatch takes its expected shape from this output, so a member added here becomes
// required there.
Json ToJson(const _PlayerStats& r) {
  Json j = Json::object();
  j["unlockedChapters"] = r.unlockedChapters;
  j["progressChapter0"] = r.progressChapter0;
  j["progressChapter1"] = r.progressChapter1;
  j["progressChapter2"] = r.progressChapter2;
  j["progressChapter3"] = r.progressChapter3;
  j["progressChapter4"] = r.progressChapter4;
  j["fishesChapter0"] = r.fishesChapter0;
  j["fishesChapter1"] = r.fishesChapter1;
  j["fishesChapter2"] = r.fishesChapter2;
  j["fishesChapter3"] = r.fishesChapter3;
  j["fishesChapter4"] = r.fishesChapter4;
  j["fishesCounter"] = r.fishesCounter;
  j["laudanoCounter"] = r.laudanoCounter;
  j["inkCounter"] = r.inkCounter;
  j["tutorial1Completed"] = r.tutorial1Completed;
  j["tutorial2Completed"] = r.tutorial2Completed;
  j["achievemenents"] = ArrayJson(r.achievemenents);
  j["dupinReports"] = ArrayJson(r.dupinReports);
  return j;
}
void Read(const Json& j, _PlayerStats& r) {
  ReadMember(j, "unlockedChapters", r.unlockedChapters);
  ReadMember(j, "progressChapter0", r.progressChapter0);
  ReadMember(j, "progressChapter1", r.progressChapter1);
  ReadMember(j, "progressChapter2", r.progressChapter2);
  ReadMember(j, "progressChapter3", r.progressChapter3);
  ReadMember(j, "progressChapter4", r.progressChapter4);
  ReadMember(j, "fishesChapter0", r.fishesChapter0);
  ReadMember(j, "fishesChapter1", r.fishesChapter1);
  ReadMember(j, "fishesChapter2", r.fishesChapter2);
  ReadMember(j, "fishesChapter3", r.fishesChapter3);
  ReadMember(j, "fishesChapter4", r.fishesChapter4);
  ReadMember(j, "fishesCounter", r.fishesCounter);
  ReadMember(j, "laudanoCounter", r.laudanoCounter);
  ReadMember(j, "inkCounter", r.inkCounter);
  ReadMember(j, "tutorial1Completed", r.tutorial1Completed);
  ReadMember(j, "tutorial2Completed", r.tutorial2Completed);
  ReadMember(j, "achievemenents", r.achievemenents);
  ReadMember(j, "dupinReports", r.dupinReports);
}

Json ToJson(const _PlayerSettings& r) {
  Json j = Json::object();
  j["systemLanguage"] = r.systemLanguage;
  j["systemSound"] = r.systemSound;
  return j;
}
void Read(const Json& j, _PlayerSettings& r) {
  ReadMember(j, "systemLanguage", r.systemLanguage);
  ReadMember(j, "systemSound", r.systemSound);
}

Json ToJson(const _PhrasesByChapters& r) {
  Json j = Json::object();
  j["lockedPhrasesInChapters"] = ArrayJson(r.lockedPhrasesInChapters);
  return j;
}
void Read(const Json& j, _PhrasesByChapters& r) { ReadMember(j, "lockedPhrasesInChapters", r.lockedPhrasesInChapters); }

Json ToJson(const _FishesInLevel& r) {
  Json j = Json::object();
  j["fishesInLevel"] = ArrayJson(r.fishesInLevel);
  return j;
}
void Read(const Json& j, _FishesInLevel& r) { ReadMember(j, "fishesInLevel", r.fishesInLevel); }

Json ToJson(const _Comics& r) {
  Json j = Json::object();
  j["lockedComics"] = ArrayJson(r.lockedComics);
  return j;
}
void Read(const Json& j, _Comics& r) { ReadMember(j, "lockedComics", r.lockedComics); }

// Serves the files that hold one record per chapter. The single-record overloads must stand above
// it: argument-dependent lookup does not reach into the unnamed namespace, so one declared later
// would not be found.
template <class R, std::size_t N>
Json ToJson(const std::array<R, N>& records) {
  Json out = Json::array();
  for (const R& r : records) out.push_back(ToJson(r));
  return out;
}

template <class R>
void ReadRecord(const Json& j, R& r) {
  // Looking up a name in a value that is not an object just finds nothing, so without this check
  // the text 5 would pass as a record with its members missing.
  if (!j.is_object()) throw std::invalid_argument("not an object");
  Read(j, r);
}
template <class R, std::size_t N>
void ReadRecord(const Json& j, std::array<R, N>& records) {
  if (!j.is_array()) throw std::invalid_argument("not an array");
  // Entries past N are not examined, so a surplus one of the wrong kind does not fail the read.
  for (std::size_t i = 0; i < N && i < j.size(); ++i) ReadRecord(j[i], records[i]);
}

template <class R>
std::string Text(const R& record) {
  // -1 gives a single line without spaces, and false leaves non-ASCII characters as UTF-8. With
  // `replace`, invalid UTF-8 in a string is written as U+FFFD; the default handler would throw
  // instead.
  return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Parsed into a copy, so a failure halfway leaves the caller's record untouched.
template <class R>
bool Parse(const std::string& text, R& record) {
  // With exceptions off, a syntax error or an empty text comes back as a discarded value.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return false;
  // Seeded with the caller's values rather than a blank record, because those are what members
  // missing from the text must keep.
  R copy = record;
  try {
    ReadRecord(j, copy);
  } catch (const std::exception&) {
    // For {"unlockedChapters":2,"inkCounter":true} the copy already holds 2 when inkCounter
    // throws; the copy is dropped here.
    return false;
  }
  record = copy;
  return true;
}

}  // namespace

// The pointer leads into this record: PlayerStatsManager raises a chapter's progress through it,
// and the next save writes the new value. It must not outlive the record.
std::int32_t* _PlayerStats::ProgressOfChapter(int chapter) {
  switch (chapter) {
    case 0: return &progressChapter0;
    case 1: return &progressChapter1;
    case 2: return &progressChapter2;
    case 3: return &progressChapter3;
    case 4: return &progressChapter4;
    default: return nullptr;
  }
}

std::int32_t* _PlayerStats::FishesOfChapter(int chapter) {
  switch (chapter) {
    case 0: return &fishesChapter0;
    case 1: return &fishesChapter1;
    case 2: return &fishesChapter2;
    case 3: return &fishesChapter3;
    case 4: return &fishesChapter4;
    default: return nullptr;
  }
}

// The templates above are local to this source, so other code reaches them through these
// overloads. A new record type needs its own ToJson and Read besides a line here and one below.
std::string ToJsonText(const _PlayerStats& record) { return Text(record); }
std::string ToJsonText(const _PlayerSettings& record) { return Text(record); }
std::string ToJsonText(const _PhrasesByChapters& record) { return Text(record); }
std::string ToJsonText(const _FishesInLevel& record) { return Text(record); }
std::string ToJsonText(const _Comics& record) { return Text(record); }
std::string ToJsonText(const ChapterPhrases& records) { return Text(records); }
std::string ToJsonText(const ChapterFishes& records) { return Text(records); }

bool FromJsonText(const std::string& text, _PlayerStats& record) { return Parse(text, record); }
bool FromJsonText(const std::string& text, _PlayerSettings& record) { return Parse(text, record); }
bool FromJsonText(const std::string& text, _PhrasesByChapters& record) { return Parse(text, record); }
bool FromJsonText(const std::string& text, _FishesInLevel& record) { return Parse(text, record); }
bool FromJsonText(const std::string& text, _Comics& record) { return Parse(text, record); }
// The chapter arrays need a JSON array at the top: {} fails, while [] succeeds and changes
// nothing.
bool FromJsonText(const std::string& text, ChapterPhrases& records) { return Parse(text, records); }
bool FromJsonText(const std::string& text, ChapterFishes& records) { return Parse(text, records); }
