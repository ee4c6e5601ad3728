#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/singleton.hpp"
#include "game/persistence/records.hpp"

// The encrypted JSON store: one file per record in the data folder, each the record's JSON text
// encrypted and written as decimal digits. Callers hand it JSON text and get JSON text back.
class DataManager : public Singleton<DataManager> {
 public:
  // The data folder the engine reports.
  DataManager();
  // A store over another folder (the save tool, tests).
  explicit DataManager(std::filesystem::path folder);
  // Waits for the writes still queued (FinishWrites).
  ~DataManager() override;

  // The data folder without a trailing separator; file names start with "/".
  std::string path;

  // The JSON text of the file, or "" (logging "Not can load from <fileName>") when it is missing,
  // empty or damaged. Never throws.
  std::string LoadJSON(const std::string& fileName);
  // Writes atomically, keeping the previous content as <file>.bak; on failure the old file stays
  // whole, "Not found json where you are trying to save <digits>" is logged and false returned.
  bool SaveJSON(const std::string& fileName, const std::string& json);
  bool CheckIfJsonExists(const std::string& fileName);

  // For saves made during play: the JSON text is queued for the store's writer thread and the
  // call returns at once, so the frame does not wait for the disk. The queued writes land one
  // after another in the order they were asked for, each as SaveJSON's (atomic, with its .bak),
  // so the last one asked for a file is the one that stays. Every other call on the store first
  // waits for them, and so do FinishWrites, the store's destruction and the end of its object.
  // A failure is logged as SaveJSON logs it, on the main thread: at the next frame's Update or
  // at that wait. Where no thread can be started (the browser) it is written at once.
  void SaveJSONInBackground(const std::string& fileName, std::string json);
  template <class R>
  void SaveRecordInBackground(const std::string& fileName, const R& record) {
    SaveJSONInBackground(fileName, ToJsonText(record));
  }
  // Waits until every queued write has landed and logs what they met; false when one failed
  // since the last such report.
  bool FinishWrites();
  // Queued writes still to land (tests).
  std::size_t PendingWrites();

  // Logs what the writer met since the last frame.
  void Update() override;
  // The game is quitting or the store goes with its scene: nothing queued is left behind.
  void OnDestroy() override;

  // Loading a record that the game cannot do without. A file that exists but does not load or
  // parse is kept aside as <file>.damaged and replaced by its .bak when that loads, else by
  // `fallback`; a missing file is restored from its .bak, else `fallback` is written. Always
  // yields a record.
  template <class R>
  R LoadRecord(const std::string& fileName, const R& fallback) {
    R record = fallback;
    const std::string text = LoadRecordText(
        fileName, [](const std::string& t) { R probe{}; return FromJsonText(t, probe); }, ToJsonText(fallback));
    R loaded{};
    if (FromJsonText(text, loaded)) record = loaded;
    return record;
  }
  template <class R>
  bool SaveRecord(const std::string& fileName, const R& record) {
    return SaveJSON(fileName, ToJsonText(record));
  }

  using JsonCheck = std::function<bool(const std::string&)>;
  // The untyped core of LoadRecord: the JSON text that passes `parses`, after the same recovery.
  std::string LoadRecordText(const std::string& fileName, const JsonCheck& parses, const std::string& fallbackJson);
  // A missing file whose .bak loads and parses is put back from it. True when restored.
  bool RestoreFromBackup(const std::string& fileName, const JsonCheck& parses);

  std::filesystem::path FullPath(const std::string& fileName) const;

  // Defaults for missing files, held in memory instead of written while HoldDefaults is on: a
  // first start shows its first frame before it waits on the disk. Loads read a held default as
  // if it were on disk; a real save of the file replaces it. WriteHeldDefaults writes those
  // still missing (each atomically, so a kill leaves the file whole or absent and the next start
  // writes it again) and stops holding; false if one could not be written.
  void HoldDefaults() { holdingDefaults_ = true; }
  bool WriteHeldDefaults();
  bool HoldsDefaults() const { return !heldDefaults_.empty(); }
  // Writes a default for a file found missing (held, while holding).
  bool SaveDefaultJson(const std::string& fileName, const std::string& json);
  template <class R>
  bool SaveDefaultRecord(const std::string& fileName, const R& record) {
    return SaveDefaultJson(fileName, ToJsonText(record));
  }

 private:
  // What a write met, logged (and traced) later on the main thread: the writer thread must not
  // touch the log or the trace.
  struct Note {
    enum class Kind { Warning, Error, Saved } kind;
    std::string text;
  };
  using Notes = std::vector<Note>;
  static void Tell(const Notes& notes);
  struct Writer;

  bool Exists(const std::string& fileName) const;
  const std::string* HeldDefault(const std::string& fileName);
  void HoldDefault(const std::string& fileName, const std::string& json);
  static std::string LoadDigitsFile(const std::filesystem::path& file);
  std::optional<std::string> BackupText(const std::string& fileName, const JsonCheck& parses);
  bool WriteJson(const std::string& fileName, const std::string& json, bool keepBackup);
  bool WriteJson(const std::string& fileName, const std::string& json, bool keepBackup, Notes& notes) const;
  void SetAside(const std::string& fileName);
  void SetAside(const std::string& fileName, Notes& notes) const;
  void WriterLoop();

  bool holdingDefaults_ = false;
  std::vector<std::pair<std::string, std::string>> heldDefaults_;  // in the order they were made
  std::unique_ptr<Writer> writer_;
};
