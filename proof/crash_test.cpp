// Kills the game and ombrel-save with SIGKILL at random moments while they save, and checks
// after every kill that each save file (and its .bak, and prefs.json) loads and holds either its
// content from before the run or the content the run was writing. Every tenth kill of the game
// is followed by an uninterrupted start from what the kill left, which must clear the temporary
// files and end with whole saves. Prints what it saw; exit 1 on the first damaged file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

namespace {

constexpr const char* kPrefs = "prefs.json";

struct Run {
  bool finished = false;  // ended by itself before the kill
  int status = 0;
  Micros untilFirstWrite{-1};  // from the start to the first temporary file in the watched folder
  Micros saving{0};            // from that to the last file renamed into place
  Micros total{0};
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Drains the inotify events: whether one of them created a temporary file (where every save
// begins) and whether one renamed a file into place (where a save ends).
struct Seen {
  bool begun = false;
  bool ended = false;
};
Seen DrainEvents(int fd) {
  alignas(inotify_event) char buffer[4096];
  Seen seen;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return seen;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && (event->mask & IN_CREATE) && EndsWith(event->name, SaveFiles::TemporarySuffix)) {
        seen.begun = true;
      }
      if (event->len > 0 && (event->mask & IN_MOVED_TO)) seen.ended = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// Starts `args` with `input` on its standard input. With a delay of zero or more it is killed
// that long after the first temporary file appears in `watch` (or after its start when nothing
// is watched); a negative delay lets it run to the end. Output is thrown away.
Run Launch(const std::vector<std::string>& args, const std::string& input, Micros delay,
           const fs::path& watch = {}) {
  int notify = -1;
  if (!watch.empty()) {
    notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify < 0 || ::inotify_add_watch(notify, watch.c_str(), IN_CREATE | IN_MOVED_TO) < 0) std::exit(3);
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::exit(3);
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child < 0) std::exit(3);
  if (child == 0) {
    ::dup2(pipeFds[0], 0);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[0]);
  if (!input.empty()) {
    const ssize_t n = ::write(pipeFds[1], input.data(), input.size());
    (void)n;
  }
  ::close(pipeFds[1]);

  Run run;
  std::optional<Clock::time_point> firstWrite;
  std::optional<Clock::time_point> lastWrite;
  if (notify < 0) firstWrite = start;
  auto watchEvents = [&] {
    if (notify < 0) return;
    const Seen seen = DrainEvents(notify);
    const auto now = Clock::now();
    if (seen.begun && !firstWrite) firstWrite = now;
    if (seen.ended) lastWrite = now;
  };
  auto reap = [&](int options) {
    int status = 0;
    if (::waitpid(child, &status, options) != child) return false;
    run.status = status;
    return true;
  };
  bool killed = false;
  for (;;) {
    if (reap(WNOHANG)) break;
    watchEvents();
    if (delay.count() >= 0 && firstWrite && Clock::now() >= *firstWrite + delay) {
      ::kill(child, SIGKILL);
      reap(0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(Micros(20));
  }
  const auto end = Clock::now();
  watchEvents();
  if (notify >= 0) ::close(notify);
  // A kill that lands as the program ends on its own still counts as finished.
  run.finished = !killed || !(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL);
  if (firstWrite) {
    run.untilFirstWrite = std::chrono::duration_cast<Micros>(*firstWrite - start);
    run.saving = std::chrono::duration_cast<Micros>(lastWrite.value_or(end) - *firstWrite);
  }
  run.total = std::chrono::duration_cast<Micros>(end - start);
  return run;
}

bool ExitedCleanly(const Run& run) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0; }

// What a folder holds: the JSON of each save file and the text of prefs.json ("" for a missing
// one); nothing when a file, or a .bak beside it, is damaged (does not decrypt, is not its
// record, is not a JSON object); `why` says which.
using Contents = std::map<std::string, std::string>;

std::optional<Contents> ReadSaves(const fs::path& folder, std::string& why) {
  Contents contents;
  DataManager store(folder);
  std::error_code ec;
  for (const char* name : SaveFiles::All) {
    for (const std::string& file : {std::string(name), std::string(name) + SaveFiles::BackupSuffix}) {
      if (!fs::exists(store.FullPath(file), ec)) {
        if (file == name) contents[name] = "";
        continue;
      }
      const std::string json = store.LoadJSON(file);
      if (json.empty() || !SaveFiles::IsValidJsonFor(name, json)) {
        why = file + " does not load as its record";
        return std::nullopt;
      }
      if (file == name) contents[name] = json;
    }
  }
  contents[kPrefs] = "";
  if (fs::exists(folder / kPrefs, ec)) {
    const auto text = engine::Files::ReadAll(folder / kPrefs);
    const auto parsed = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!text || parsed.is_discarded() || !parsed.is_object()) {
      why = std::string(kPrefs) + " is not a JSON object";
      return std::nullopt;
    }
    contents[kPrefs] = *text;
  }
  return contents;
}

// Each preference in `now` holds the value it had before the run or the one it has after a
// whole run (the preferences are written key by key, so a kill may come between two of them).
bool PrefsBetween(const std::string& now, const std::string& old, const std::string& after) {
  if (now.empty() || now == old || now == after) return true;
  const auto parse = [](const std::string& t) {
    auto j = nlohmann::json::parse(t.empty() ? "{}" : t, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
  };
  const auto n = parse(now), o = parse(old), a = parse(after);
  for (const auto& [key, value] : n.items()) {
    const bool asOld = o.contains(key) && o[key] == value;
    const bool asAfter = a.contains(key) && a[key] == value;
    if (!asOld && !asAfter) return false;
  }
  return true;
}

int CountTemporaries(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == SaveFiles::TemporarySuffix) ++count;
  }
  return count;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.is_regular_file()) fs::copy(entry.path(), to / entry.path().filename());
  }
}

struct Tally {
  int kills = 0;
  int finished = 0;   // the program ended before its kill moment
  int changed = 0;    // some file held the new content
  int midWrite = 0;   // a temporary file was left: the kill came inside a write
  int restarts = 0;   // uninterrupted starts from what a kill left
  double seconds = 0;
};

void Print(const char* what, const Tally& t) {
  std::printf("%-11s %5d kills: %5d inside a write (temporary file left), %5d after some new content, "
              "%4d ended first, %4d restarts from the killed state; 0 damaged, 0 lost; %.1f s\n",
              what, t.kills, t.midWrite, t.changed, t.finished, t.restarts, t.seconds);
}

// A kill moment, uniform over the saving part of a run (from its first temporary file to the
// last file put in place) and a tenth past it.
Micros KillMoment(std::mt19937& random, Micros window) {
  std::uniform_int_distribution<long> when(0, std::max<long>(1, window.count() * 11 / 10));
  return Micros(when(random));
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  CLI::App app{"Kills the game and ombrel-save while they save and checks every file after each kill."};
  std::string game;
  std::string tool;
  int kills = 1000;
  unsigned seed = 1;
  std::string work;
  app.add_option("--game", game, "The game program")->required();
  app.add_option("--tool", tool, "The ombrel-save program")->required();
  app.add_option("--kills", kills, "Kills of each program")->check(CLI::Range(1, 1000000));
  app.add_option("--seed", seed, "Seed of the kill moments");
  app.add_option("--work", work, "Folder to work in (default: a temporary one, removed at the end)");
  CLI11_PARSE(app, argc, argv);

  fs::path base;
  if (work.empty()) {
    std::string pattern = (fs::temp_directory_path() / "ombrel-crash-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 3;
    base = pattern;
  } else {
    base = work;
    fs::create_directories(base);
  }
  std::mt19937 random(seed);
  int code = 0;
  auto damaged = [&](const char* what, int i, const std::string& why) {
    std::fprintf(stderr, "crash-test: %s, kill %d: %s (folder kept in %s)\n", what, i, why.c_str(),
                 base.c_str());
    code = 1;
  };

  // --- ombrel-save encrypt: each run writes the statistics with one more fish.
  {
    Tally tally;
    const auto start = Clock::now();
    const fs::path folder = base / "tool";
    fs::create_directories(folder);
    DataManager store(folder);
    DefaultDataGenerator::WriteAllDefaults(store);
    const fs::path target = store.FullPath(SaveFiles::PlayerStats);
    auto statsWith = [](int fish) {
      _PlayerStats s = DefaultDataGenerator::DefaultPlayerStats();
      s.fishesCounter = fish;
      return ToJsonText(s);
    };
    // One uninterrupted run sets the range of kill moments.
    const Run reference = Launch({tool, "encrypt", target.string()}, statsWith(0), Micros(-1), folder);
    std::string before = store.LoadJSON(SaveFiles::PlayerStats);
    if (!ExitedCleanly(reference) || before != statsWith(0) || reference.untilFirstWrite.count() < 0) {
      damaged("ombrel-save", 0, "an uninterrupted run did not write the statistics");
      return 1;
    }
    const Micros window = reference.saving;
    for (int i = 1; i <= kills && code == 0; ++i) {
      const std::string next = statsWith(i);
      const Run run = Launch({tool, "encrypt", target.string()}, next, KillMoment(random, window), folder);
      ++tally.kills;
      if (run.finished) ++tally.finished;
      if (CountTemporaries(folder) > 0) ++tally.midWrite;
      std::string why;
      const auto saves = ReadSaves(folder, why);
      if (!saves) {
        damaged("ombrel-save", i, why);
        break;
      }
      const std::string now = saves->at(SaveFiles::PlayerStats);
      if (run.finished && (!ExitedCleanly(run) || now != next)) {
        damaged("ombrel-save", i, "a run that ended by itself did not write the new statistics");
        break;
      }
      if (now == next) {
        ++tally.changed;
      } else if (now != before) {
        damaged("ombrel-save", i, "the statistics hold neither the old nor the new content");
        break;
      }
      before = now;
    }
    tally.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (code == 0) Print("ombrel-save", tally);
  }

  // --- the game: a fresh folder (all five files and the preferences written at start) and a
  // folder of an earlier player (the score screen of a lost level frees its phrase).
  if (code == 0) {
    Tally tally;
    const auto start = Clock::now();
    const fs::path fresh = base / "fresh";
    const fs::path played = base / "played";
    const fs::path folder = base / "game";
    fs::create_directories(fresh);
    const std::vector<std::string> gameArgs{game,     "--headless", "--data-dir", folder.string(), "--scene", "ScoreLevel",
                                            "--seed", "1",          "--frames",   "3"};
    // Reference runs: what each start writes, and when.
    std::string why;
    auto reference = [&](const fs::path& from, Contents& after) {
      CopyFolder(from, folder);
      const Run run = Launch(gameArgs, "", Micros(-1), folder);
      const auto saves = ReadSaves(folder, why);
      if (!ExitedCleanly(run) || run.untilFirstWrite.count() < 0 || !saves) {
        damaged("game", 0, "an uninterrupted run did not save cleanly " + why);
        return Micros(0);
      }
      after = *saves;
      return run.saving;
    };
    Contents afterFresh;
    const Micros freshWindow = reference(fresh, afterFresh);
    if (code != 0) return code;
    CopyFolder(folder, played);
    {
      DataManager store(played);
      ChapterPhrases phrases{};
      for (auto& chapter : phrases) chapter.lockedPhrasesInChapters.fill(true);
      store.SaveRecord(SaveFiles::PhrasesByChapters, phrases);
      _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
      stats.progressChapter0 = 3;
      stats.fishesCounter = 12;
      store.SaveRecord(SaveFiles::PlayerStats, stats);
    }
    const auto beforePlayed = ReadSaves(played, why);
    Contents afterPlayed;
    const Micros playedWindow = reference(played, afterPlayed);
    if (code != 0 || !beforePlayed) return 1;
    int rewrittenByPlayed = 0;
    for (const auto& [name, text] : afterPlayed) rewrittenByPlayed += text != beforePlayed->at(name);
    if (rewrittenByPlayed == 0) {
      damaged("game", 0, "the run over an earlier player's folder changes nothing, so its kills would prove nothing");
      return 1;
    }

    for (int i = 1; i <= kills && code == 0; ++i) {
      const bool fromFresh = i % 2 == 1;
      const Contents empty;
      const Contents& before = fromFresh ? empty : *beforePlayed;
      const Contents& after = fromFresh ? afterFresh : afterPlayed;
      CopyFolder(fromFresh ? fresh : played, folder);
      const Run run = Launch(gameArgs, "", KillMoment(random, fromFresh ? freshWindow : playedWindow), folder);
      ++tally.kills;
      if (run.finished) ++tally.finished;
      if (CountTemporaries(folder) > 0) ++tally.midWrite;
      const auto saves = ReadSaves(folder, why);
      if (!saves) {
        damaged("game", i, why);
        break;
      }
      if (run.finished && (!ExitedCleanly(run) || *saves != after)) {
        damaged("game", i, "a run that ended by itself did not leave what an uninterrupted run leaves");
        break;
      }
      bool changed = false;
      for (const auto& [name, now] : *saves) {
        const auto old = before.find(name);
        const std::string oldText = old == before.end() ? "" : old->second;
        if (now == after.at(name) && now != oldText) changed = true;
        if (name == kPrefs) {
          if (!PrefsBetween(now, oldText, after.at(name))) {
            damaged("game", i, "a preference holds neither its old nor its new value");
            break;
          }
          continue;
        }
        // A fresh start writes each file's default first; a few are written again after it.
        const bool isDefault = fromFresh && now == DefaultDataGenerator::DefaultJsonFor(name);
        if (now != oldText && now != after.at(name) && !isDefault) {
          damaged("game", i, name + " holds neither the old nor the new content");
          break;
        }
      }
      if (code != 0) break;
      if (changed) ++tally.changed;

      // Now and then the next start goes on from what the kill left.
      if (i % 10 == 0) {
        const Run again = Launch(gameArgs, "", Micros(-1));
        ++tally.restarts;
        const auto restarted = ReadSaves(folder, why);
        if (!ExitedCleanly(again) || !restarted || CountTemporaries(folder) > 0) {
          damaged("game", i, "the start after the kill did not end with whole saves and no temporary file " + why);
          break;
        }
      }
    }
    tally.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (code == 0) Print("game", tally);
  }

  if (work.empty() && code == 0) fs::remove_all(base);
  return code;
}
