/*
 * Writes game events as one JSON object per line to a file, keeps them in a vector, or does both,
 * through one state shared by the whole process. Event merges the clock, the caller's fields and
 * the annotations for that name, in that order, so a later source overwrites an equal key. A
 * failed write is remembered until the next Close or Open.
 */
#include "engine/trace.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {
struct TraceState {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  // A write failed since the file was opened; reported once, then Close() says so.
  bool failed = false;
  bool keep = false;
  std::vector<nlohmann::ordered_json> events;
  // Event name -> fields added to it.
  nlohmann::ordered_json annotations = nlohmann::ordered_json::object();
};

TraceState& State() {
  static TraceState s;
  return s;
}
}  // namespace

bool Trace::Open(const std::filesystem::path& file) {
  Close();
  State().failed = false;
  State().path = file;
  State().file = std::fopen(file.c_str(), "w");
  if (State().file == nullptr) {
    Log::Error("Cannot write the trace file " + file.string());
    return false;
  }
  return true;
}

namespace {
// Reads errno, so it must run straight after the call that failed. Later failures return early,
// which keeps the log to one line per opened file.
void ReportWriteFailure(TraceState& s) {
  if (s.failed) return;
  s.failed = true;
  Log::Error("Cannot write the trace file " + s.path.string() + ": " + std::strerror(errno));
}
}  // namespace

bool Trace::Close() {
  TraceState& s = State();
  if (s.file != nullptr) {
    // Closing flushes what is still buffered and can itself be the first failure, so the result is
    // taken only afterwards.
    if (std::fclose(s.file) != 0) ReportWriteFailure(s);
    s.file = nullptr;
  }
  const bool ok = !s.failed;
  s.failed = false;
  return ok;
}

bool Trace::WriteFailed() { return State().failed; }

bool Trace::Enabled() { return State().file != nullptr || State().keep; }

void Trace::Event(std::string_view name, const nlohmann::ordered_json& fields) {
  TraceState& s = State();
  if (s.file == nullptr && !s.keep) return;
  nlohmann::ordered_json line;
  // Events sent with no engine alive are still recorded, at time 0 and frame 0.
  const bool engine = Engine::Exists();
  line["t"] = engine ? Engine::Current().GameTime() : 0.0;
  line["frame"] = engine ? Engine::Current().FrameCount() : 0;
  line["event"] = name;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  if (!s.annotations.empty()) {
    const auto extra = s.annotations.find(std::string(name));
    if (extra != s.annotations.end()) {
      for (auto it = extra->begin(); it != extra->end(); ++it) line[it.key()] = it.value();
    }
  }
  if (s.file != nullptr) {
    std::string text = line.dump();
    text += '\n';
    if (std::fputs(text.c_str(), s.file) < 0 || std::fflush(s.file) != 0) ReportWriteFailure(s);
  }
  if (s.keep) s.events.push_back(std::move(line));
}

void Trace::Annotate(std::string_view name, const std::string& key, const nlohmann::ordered_json& value) {
  State().annotations[std::string(name)][key] = value;
}

void Trace::ClearAnnotations() { State().annotations = nlohmann::ordered_json::object(); }

// Turning this off only stops recording; events already kept stay until ClearEvents.
void Trace::KeepInMemory(bool keep) { State().keep = keep; }
const std::vector<nlohmann::ordered_json>& Trace::Events() { return State().events; }
void Trace::ClearEvents() { State().events.clear(); }

}  // namespace engine
