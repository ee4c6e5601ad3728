/*
 * Stores each record as an encrypted digits file and gets it back even when the file is damaged or
 * missing. A save goes from JSON text through AESEncryption to decimal digits and then to an
 * atomic write; a load runs the same path backwards. Saves made during play go through a queue to
 * one writer thread, and the other loads and saves drain that queue first, so they never work on
 * files it is still changing. The writer shares only the mutex-guarded Writer state with the
 * caller, and its messages wait there as notes until Update or FinishWrites logs them. Recovery
 * tries the live file, then its backup, then the default.
 */
#include "game/persistence/data_manager.hpp"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/trace.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/save_files.hpp"

namespace fs = std::filesystem;

namespace {
// Gives the form FullPath needs, since file names bring their own leading slash: "/data/saves//"
// becomes "/data/saves". The loop stops at one character, so the root "/" is cleared separately;
// otherwise "/a" would become "//a".
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder == "/") folder.clear();
  return folder;
}

// Appends to the name itself with +=, because the / operator would make the suffix a separate path
// component.
fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}
}  // namespace

// The queue of writes made during play and the one thread that writes them, oldest first.
struct DataManager::Writer {
  // Guards the queue, both state flags, failed and notes. It is never held during encryption or
  // disk work, so queueing a save stays quick.
  std::mutex lock;
  std::condition_variable work;  // a write was queued, or the thread is to stop
  std::condition_variable idle;  // the queue is empty and nothing is being written
  std::deque<std::pair<std::string, std::string>> queue;
  // True from taking an entry off the queue until its write has ended. An empty queue alone does
  // not mean that everything has landed.
  bool writing = false;
  bool stopping = false;
  bool failed = false;  // since the last FinishWrites
  Notes notes;          // to be logged on the main thread
  std::thread thread;
};

DataManager::DataManager() : DataManager(engine::Files::DataFolder()) {}

DataManager::DataManager(fs::path folder) : path(WithoutTrailingSeparator(folder.string())) {}

// FinishWrites comes first so that the last notes still get logged. The thread uses this object,
// so it must be joined before the members go; destroying a joinable std::thread would also end the
// program.
DataManager::~DataManager() {
  if (!writer_) return;
  FinishWrites();
  {
    // Setting the flag under the lock keeps the thread from missing the wake-up between testing
    // its condition and going to sleep.
    std::lock_guard<std::mutex> guard(writer_->lock);
    writer_->stopping = true;
  }
  writer_->work.notify_all();
  if (writer_->thread.joinable()) writer_->thread.join();
}

// Must be called on the main thread and without the writer's lock. A Saved note shows up only in
// the trace, and only while tracing is enabled.
void DataManager::Tell(const Notes& notes) {
  for (const Note& note : notes) {
    switch (note.kind) {
      case Note::Kind::Warning: engine::Log::Warning(note.text); break;
      case Note::Kind::Error: engine::Log::Error(note.text); break;
      case Note::Kind::Saved:
        if (engine::Trace::Enabled()) engine::Trace::Event("save", {{"file", note.text}});
        break;
    }
  }
}

void DataManager::SaveJSONInBackground(const std::string& fileName, std::string json) {
  // From here the queued text is the current one. A default left in the list could come back on a
  // later load if this write failed.
  std::erase_if(heldDefaults_, [&](const auto& held) { return held.first == fileName; });
  if (!writer_) {
    // The thread is started on the first background save. writer_ has to be set before that,
    // because WriterLoop dereferences it straight away.
    writer_ = std::make_unique<Writer>();
    try {
      writer_->thread = std::thread([this] { WriterLoop(); });
    } catch (const std::system_error&) {
      // No threads here: the write is made now, as any other.
      writer_.reset();
      // The writer was dropped first: with a Writer but no thread, the next save would be queued
      // for nobody and FinishWrites would wait forever.
      WriteJson(fileName, json, true);
      return;
    }
  }
  {
    std::lock_guard<std::mutex> guard(writer_->lock);
    writer_->queue.emplace_back(fileName, std::move(json));
  }
  writer_->work.notify_one();
}

void DataManager::WriterLoop() {
  Writer& w = *writer_;
  std::unique_lock<std::mutex> held(w.lock);
  for (;;) {
    // Stopping does not cut the queue short: the loop returns only when it wakes to an empty
    // queue, so entries queued before the stop are still written.
    w.work.wait(held, [&] { return w.stopping || !w.queue.empty(); });
    if (w.queue.empty()) return;
    // The pair is moved into a local of its own, so pop_front can destroy the queue's element
    // while the names stay valid.
    auto [fileName, json] = std::move(w.queue.front());
    w.queue.pop_front();
    // Set under the same lock as the pop, so a waiter cannot see an empty queue with writing false
    // while this entry is still on its way to disk.
    w.writing = true;
    held.unlock();
    Notes notes;
    // Notes are collected in a local and merged once the lock is held again, so the write itself
    // needs no lock.
    const bool written = WriteJson(fileName, json, true, notes);
    held.lock();
    w.writing = false;
    if (!written) w.failed = true;
    w.notes.insert(w.notes.end(), std::make_move_iterator(notes.begin()), std::make_move_iterator(notes.end()));
    if (w.queue.empty()) w.idle.notify_all();
  }
}

// Takes the notes and the failure flag together, then logs after releasing the lock. The flag is
// reset by reading it: if the second of three queued writes fails, this call returns false and the
// next returns true unless another write fails.
bool DataManager::FinishWrites() {
  if (!writer_) return true;
  Notes notes;
  bool failed = false;
  {
    std::unique_lock<std::mutex> guard(writer_->lock);
    writer_->idle.wait(guard, [&] { return writer_->queue.empty() && !writer_->writing; });
    notes.swap(writer_->notes);
    failed = std::exchange(writer_->failed, false);
  }
  Tell(notes);
  return !failed;
}

std::size_t DataManager::PendingWrites() {
  if (!writer_) return 0;
  std::lock_guard<std::mutex> guard(writer_->lock);
  // Counts the entry being written too, as it has already left the queue: two waiting and one in
  // progress give 3.
  return writer_->queue.size() + (writer_->writing ? 1 : 0);
}

// Does not wait for the writer. It leaves the failed flag alone, so a later FinishWrites still
// reports a failure whose message was logged here.
void DataManager::Update() {
  if (!writer_) return;
  Notes notes;
  {
    std::lock_guard<std::mutex> guard(writer_->lock);
    notes.swap(writer_->notes);
  }
  Tell(notes);
}

void DataManager::OnDestroy() {
  FinishWrites();
  Singleton<DataManager>::OnDestroy();
}

// Joins as plain text on purpose. File names start with "/", and the path / operator would treat
// such a name as absolute and drop the folder.
fs::path DataManager::FullPath(const std::string& fileName) const { return fs::path(path + fileName); }

// Throws when the file cannot be read or its digits do not decrypt; callers turn that into their
// own fallback. Each call makes its own cipher object, since this runs on the writer thread as
// well as the main one.
std::string DataManager::LoadDigitsFile(const fs::path& file) {
  const std::optional<std::string> digits = engine::Files::ReadAll(file);
  if (!digits) throw std::runtime_error("cannot read the file");
  AESEncryption aes;
  return aes.DecryptString(*digits);
}

std::string DataManager::LoadJSON(const std::string& fileName) {
  FinishWrites();
  if (const std::string* held = HeldDefault(fileName)) return *held;
  try {
    return LoadDigitsFile(FullPath(fileName));
  } catch (const std::exception&) {
    engine::Log::Warning("Not can load from " + fileName);
    return "";
  }
}

bool DataManager::SaveJSON(const std::string& fileName, const std::string& json) {
  // After what is queued, so the last write asked for is the one that stays.
  FinishWrites();
  // What the game saves now supersedes a default still held for the file.
  std::erase_if(heldDefaults_, [&](const auto& held) { return held.first == fileName; });
  return WriteJson(fileName, json, true);
}

// A held default counts only while its file is absent. The pointer refers into heldDefaults_, so
// copy the text before anything changes that list.
const std::string* DataManager::HeldDefault(const std::string& fileName) {
  for (const auto& [name, json] : heldDefaults_) {
    if (name == fileName) return Exists(fileName) ? nullptr : &json;
  }
  return nullptr;
}

// Keeps one entry per file. A newer default replaces the text in place, so the order of first
// holding is the order of writing.
void DataManager::HoldDefault(const std::string& fileName, const std::string& json) {
  for (auto& [name, held] : heldDefaults_) {
    if (name == fileName) {
      held = json;
      return;
    }
  }
  heldDefaults_.emplace_back(fileName, json);
}

bool DataManager::SaveDefaultJson(const std::string& fileName, const std::string& json) {
  FinishWrites();
  if (holdingDefaults_ && !Exists(fileName)) {
    HoldDefault(fileName, json);
    return true;
  }
  return SaveJSON(fileName, json);
}

bool DataManager::WriteHeldDefaults() {
  FinishWrites();
  // Cleared before the writes, so defaults made from now on go straight to disk.
  holdingDefaults_ = false;
  bool written = true;
  auto held = std::move(heldDefaults_);
  heldDefaults_.clear();
  for (const auto& [fileName, json] : held) {
    // A file that appeared meanwhile is newer than the default.
    if (Exists(fileName)) continue;
    // One failure does not stop the rest. The list is already emptied, so a default that failed
    // here is not tried again by a second call.
    if (!WriteJson(fileName, json, false)) written = false;
  }
  return written;
}

bool DataManager::WriteJson(const std::string& fileName, const std::string& json, bool keepBackup) {
  Notes notes;
  const bool written = WriteJson(fileName, json, keepBackup, notes);
  Tell(notes);
  return written;
}

// Runs on the writer thread too: it touches only the files and `notes`.
bool DataManager::WriteJson(const std::string& fileName, const std::string& json, bool keepBackup,
                            Notes& notes) const {
  const fs::path file = FullPath(fileName);
  std::string digits;
  // Encryption comes before any file is touched, so a failure here leaves the disk as it was.
  try {
    AESEncryption aes;
    digits = aes.EncryptToString(json);
  } catch (const std::exception& e) {
    notes.push_back({Note::Kind::Error, "Cannot encrypt " + fileName + ": " + e.what()});
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(file, ec))) {
    // A folder in the file's place would make every save of it fail; it goes aside like a damaged file.
    keepBackup = false;
    SetAside(fileName, notes);
  }
  if (keepBackup && Exists(fileName)) {
    // A damaged live file must not replace the last good backup; it is kept aside instead.
    try {
      // The text is thrown away; only whether it decrypts matters. A live file holding just "12"
      // has a short digit group, throws, and is set aside while the backup stays. JSON validity is
      // not tested here.
      LoadDigitsFile(file);
    } catch (const std::exception&) {
      keepBackup = false;
      SetAside(fileName, notes);
    }
  }
  const std::optional<std::string> failure = engine::Files::WriteAtomic(file, digits, {.keepBackup = keepBackup});
  if (failure) {
    notes.push_back({Note::Kind::Error, "Not found json where you are trying to save " + digits});
    notes.push_back(
        {Note::Kind::Error, "Saving " + fileName + " failed (" + *failure + "); the previous file is kept"});
    return false;
  }
  notes.push_back({Note::Kind::Saved, fileName});
  return true;
}

bool DataManager::CheckIfJsonExists(const std::string& fileName) {
  FinishWrites();
  return Exists(fileName);
}

// Does not wait for the queue, unlike CheckIfJsonExists. WriteJson needs this one: on the writer
// thread, waiting for idle would mean waiting for itself. A file system error counts as missing.
bool DataManager::Exists(const std::string& fileName) const {
  std::error_code ec;
  return fs::exists(FullPath(fileName), ec);
}

void DataManager::SetAside(const std::string& fileName) {
  Notes notes;
  SetAside(fileName, notes);
  Tell(notes);
}

void DataManager::SetAside(const std::string& fileName, Notes& notes) const {
  const fs::path file = FullPath(fileName);
  const fs::path damaged = WithSuffix(file, SaveFiles::DamagedSuffix);
  std::error_code ec;
  // Only the latest damaged copy is kept. The old one must go first because link fails on an
  // existing name, and it may be a whole folder.
  fs::remove_all(damaged, ec);
  if (fs::is_directory(fs::symlink_status(file, ec))) {
    // A folder cannot be linked or copied as a file: it is moved aside whole.
    if (::rename(file.c_str(), damaged.c_str()) != 0) {
      notes.push_back({Note::Kind::Error, "Could not move the folder in place of the save " + fileName + " aside"});
      return;
    }
    notes.push_back({Note::Kind::Warning, "Moved the folder in place of the save " + fileName + " aside as " +
                                              fileName + SaveFiles::DamagedSuffix});
    return;
  }
  // A hard link gives the content a second name without copying and leaves the live name in place
  // until the next write replaces it. Where linking fails, a real copy is made.
  if (::link(file.c_str(), damaged.c_str()) != 0) {
    ec.clear();
    fs::copy_file(file, damaged, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      notes.push_back({Note::Kind::Error, "Could not keep the damaged save " + fileName + " aside: " + ec.message()});
      return;
    }
  }
  notes.push_back(
      {Note::Kind::Warning, "Kept the damaged save " + fileName + " as " + fileName + SaveFiles::DamagedSuffix});
}

// A missing backup gives nullopt silently. One that exists but fails to decrypt, is empty or does
// not parse gives nullopt with a warning, so the caller can move on to its default.
std::optional<std::string> DataManager::BackupText(const std::string& fileName, const JsonCheck& parses) {
  const fs::path backup = WithSuffix(FullPath(fileName), SaveFiles::BackupSuffix);
  std::error_code ec;
  if (!fs::exists(backup, ec)) return std::nullopt;
  try {
    std::string text = LoadDigitsFile(backup);
    if (!text.empty() && parses(text)) return text;
  } catch (const std::exception&) {
  }
  engine::Log::Warning("The backup of " + fileName + " cannot be read either");
  return std::nullopt;
}

bool DataManager::RestoreFromBackup(const std::string& fileName, const JsonCheck& parses) {
  FinishWrites();
  if (Exists(fileName)) return false;
  const std::optional<std::string> text = BackupText(fileName, parses);
  if (!text) return false;
  engine::Log::Warning("Restored the missing save " + fileName + " from its backup");
  // No backup is kept for this write, so the good .bak it came from stays untouched.
  return WriteJson(fileName, *text, false);
}

// The results of the repair writes are not checked: the caller gets usable text even when the disk
// refuses it, and the failure is only logged.
std::string DataManager::LoadRecordText(const std::string& fileName, const JsonCheck& parses,
                                        const std::string& fallbackJson) {
  FinishWrites();
  if (const std::string* held = HeldDefault(fileName)) {
    if (parses(*held)) return *held;
  }
  if (Exists(fileName)) {
    std::string text = LoadJSON(fileName);
    if (!text.empty() && parses(text)) return text;
    // An empty text means LoadJSON has already logged its own warning, so only text that decrypted
    // but did not parse is reported here.
    if (!text.empty()) engine::Log::Warning("The save " + fileName + " does not hold a valid record");
    // Must come before the writes below, which replace the live file and would lose the damaged
    // content.
    SetAside(fileName);
    if (std::optional<std::string> backup = BackupText(fileName, parses)) {
      engine::Log::Warning("Recovered the save " + fileName + " from its backup");
      WriteJson(fileName, *backup, false);
      return std::move(*backup);
    }
    engine::Log::Warning("Replaced the damaged save " + fileName + " with its default");
    WriteJson(fileName, fallbackJson, false);
    return fallbackJson;
  }
  if (std::optional<std::string> backup = BackupText(fileName, parses)) {
    engine::Log::Warning("Restored the missing save " + fileName + " from its backup");
    WriteJson(fileName, *backup, false);
    return std::move(*backup);
  }
  // While defaults are held, a missing file costs no disk write here; WriteHeldDefaults does it
  // later.
  if (holdingDefaults_) {
    HoldDefault(fileName, fallbackJson);
    return fallbackJson;
  }
  engine::Log::Warning("The save " + fileName + " was missing; wrote its default");
  WriteJson(fileName, fallbackJson, false);
  return fallbackJson;
}
