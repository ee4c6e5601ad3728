/*
 * Checks that a save store keeps loadable data through failed writes, killed processes and damaged
 * files. A save goes to a temporary file, is flushed, the old file becomes the backup, and the new
 * one is renamed into place; loading a record falls back to that backup and sets the damaged
 * content aside. The tests stage each state with raw files, an injected failure or queued writes,
 * then read it back through the store. Queued writes run on another thread, so results are read
 * after FinishWrites or another store call that waits for them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/trace.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "save_fixture.hpp"

namespace fs = std::filesystem;

namespace {

using DataManagerTest = SaveFixture;

TEST_F(DataManagerTest, PathIsTheDataFolderAndNamesAppendToIt) {
  EXPECT_EQ(Store().path, dir.Path().string());
  // Names start with a slash and are joined as text. Joining them with the path operator would
  // treat the name as absolute and drop the folder.
  EXPECT_EQ(Store().FullPath("/Comics.json"), fs::path(dir.Path().string() + "/Comics.json"));
  DataManager trailing(dir.Path().string() + "/");
  EXPECT_EQ(trailing.path, dir.Path().string());
}

TEST_F(DataManagerTest, SaveThenLoadGivesTheTextBackAndTheFileIsOnlyDigits) {
  const std::string json = R"({"systemLanguage":"Español","systemSound":true,"w":"CORAZÓN 🐟"})";
  ASSERT_TRUE(Store().SaveJSON("/PlayerSettings.json", json));
  EXPECT_EQ(Store().LoadJSON("/PlayerSettings.json"), json);
  const std::string raw = Raw("/PlayerSettings.json");
  // Cipher blocks are 16 bytes at three digits a byte, so a valid file is a multiple of 48 digits
  // long.
  EXPECT_EQ(raw.size() % 48, 0u);
  EXPECT_EQ(raw.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_TRUE(Store().CheckIfJsonExists("/PlayerSettings.json"));
  EXPECT_FALSE(Store().CheckIfJsonExists("/Comics.json"));
}

TEST_F(DataManagerTest, JsonOf15And16BytesGives48And96Digits) {
  ASSERT_TRUE(Store().SaveJSON("/A.json", std::string(R"({"k":"1234567"})")));  // 15 bytes
  ASSERT_TRUE(Store().SaveJSON("/B.json", std::string(R"({"k":"12345678"})")));  // 16 bytes
  // 15 bytes take one byte of padding and fill a block; 16 bytes need a whole extra block, 32
  // bytes in all and 96 digits.
  EXPECT_EQ(Raw("/A.json").size(), 48u);
  EXPECT_EQ(Raw("/B.json").size(), 96u);
}

TEST_F(DataManagerTest, SavingTwiceLeavesOnlyTheSecondContent) {
  ASSERT_TRUE(Store().SaveJSON("/Comics.json", std::string(200, 'a')));
  ASSERT_TRUE(Store().SaveJSON("/Comics.json", "{}"));
  // The first content took 208 padded bytes, or 624 digits. A length of 48 shows that nothing of
  // it is left behind the shorter text.
  EXPECT_EQ(Raw("/Comics.json").size(), 48u);
  EXPECT_EQ(Store().LoadJSON("/Comics.json"), "{}");
}

// A file content that must not load, with a label that names the row when a check fails.
struct BadFileCase {
  const char* what;
  std::string content;
};

TEST_F(DataManagerTest, FilesThatDoNotLoadGiveEmptyTextAndTheLogLine) {
  AESEncryption aes;
  const std::string good = aes.EncryptToString(R"({"lockedComics":[]})");  // 48 digits
  // The rows break different layers: the grouping in threes, the whole 16-byte blocks, the range
  // of a group, the digits-only rule and the decryption itself.
  const BadFileCase cases[] = {
      {"zero bytes", ""},
      {"47 digits", good.substr(0, 47)},
      {"45 digits: 15 bytes, not whole blocks", good.substr(0, 45)},
      {"a group 256", "256" + good.substr(3)},
      {"a letter", "0a0" + good.substr(3)},
      {"a line end", good + "\n"},
      {"a byte-order mark", "\xEF\xBB\xBF" + good},
      {"another key", AESEncryption({}, {}).EncryptToString("{}")},
  };
  for (const BadFileCase& c : cases) {
    WriteRaw("/Bad.json", c.content);
    // Cleared for each row so that an earlier row's message cannot satisfy the check.
    engine::Log::Clear();
    EXPECT_EQ(Store().LoadJSON("/Bad.json"), "") << c.what;
    EXPECT_TRUE(engine::Log::Contains("Not can load from /Bad.json")) << c.what;
    // LoadJSON just reports the failure. Setting the file aside and recovering it belongs to
    // LoadRecord.
    EXPECT_EQ(Raw("/Bad.json"), c.content) << c.what << ": a failed load never changes the file";
  }
  engine::Log::Clear();
  EXPECT_EQ(Store().LoadJSON("/Missing.json"), "");
  EXPECT_TRUE(engine::Log::Contains("Not can load from /Missing.json"));
}

TEST_F(DataManagerTest, EachSaveKeepsThePreviousContentAsBackup) {
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":1}"));
  // The first save has no earlier content to keep, so no backup appears.
  EXPECT_FALSE(Exists("/PlayerStats.json.bak"));
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":2}"));
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":3}"));
  EXPECT_EQ(Store().LoadJSON("/PlayerStats.json"), "{\"v\":3}");
  // One generation is kept: after the third save the backup holds 2, and 1 is gone.
  EXPECT_EQ(Store().LoadJSON("/PlayerStats.json.bak"), "{\"v\":2}");
  EXPECT_FALSE(Exists("/PlayerStats.json.tmp"));
}

// Whichever step of a save breaks, the old file is whole, the backup is whole (the one before, or
// the old content once it became the backup), no temporary file is left and the failure is
// logged and reported.
TEST_F(DataManagerTest, ASaveThatFailsMidwayLeavesTheOldFileLoadable) {
  struct Case {
    const char* step;
    const char* backup;  // what the backup holds after the failure
  };
  // The backup is remade before the rename, so a failure at the rename is the one row where the
  // backup already holds the old content. In the earlier steps it still holds the one before.
  const Case cases[] = {
      {"write", "{\"v\":\"older\"}"},
      {"sync", "{\"v\":\"older\"}"},
      {"backup", "{\"v\":\"older\"}"},
      {"rename", "{\"v\":\"old\"}"},
  };
  for (const Case& c : cases) {
    // Two good saves put the backup at "older" and the live file at "old" again, whatever the
    // previous row left behind.
    ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":\"older\"}"));
    ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":\"old\"}"));
    engine::Log::Clear();
    // Armed after the two good saves, because it hits the next write that reaches the named step.
    engine::Files::FailNextWriteAt(c.step);
    EXPECT_FALSE(Store().SaveJSON("/PlayerStats.json", "{\"v\":\"new\"}")) << c.step;
    EXPECT_TRUE(engine::Log::Contains("Not found json where you are trying to save ")) << c.step;
    EXPECT_EQ(Store().LoadJSON("/PlayerStats.json"), "{\"v\":\"old\"}") << c.step;
    EXPECT_EQ(Store().LoadJSON("/PlayerStats.json.bak"), c.backup) << c.step;
    EXPECT_FALSE(Exists("/PlayerStats.json.tmp")) << c.step;
    EXPECT_FALSE(Exists("/PlayerStats.json.bak.tmp")) << c.step;
  }
}

TEST_F(DataManagerTest, SavingIntoAFolderThatCannotBeWrittenIsReportedNotThrown) {
  DataManager nowhere(dir.Path() / "no" / "such" / "folder");
  // Starts as true so that the check below proves the call returned false.
  bool saved = true;
  EXPECT_NO_THROW(saved = nowhere.SaveJSON("/Comics.json", "{}"));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(engine::Log::Contains("Not found json where you are trying to save "));
}

// A process killed between the steps of a save leaves one of these folders behind; each loads.
TEST_F(DataManagerTest, AKillBetweenStepsLeavesALoadableFile) {
  AESEncryption aes;
  const std::string oldDigits = aes.EncryptToString("{\"v\":\"old\"}");
  const std::string newDigits = aes.EncryptToString("{\"v\":\"new\"}");
  struct KillCase {
    const char* when;
    const char* tmp;  // what the temporary file holds, null for none
    bool backupMade;
    const char* expected;
    bool backupLinkedBeside = false;  // the backup's own temporary file is there
  };
  // A named string, because the table keeps a pointer into it that must stay valid through the
  // loop.
  const std::string half = newDigits.substr(0, newDigits.size() / 2);
  // In each row the live file still holds the old content, since the rename that would replace it
  // has not happened. A complete temporary file is no exception: it must not be taken for the
  // save.
  const KillCase cases[] = {
      {"while writing the temporary file", half.c_str(), false, "{\"v\":\"old\"}"},
      {"after flushing it", newDigits.c_str(), false, "{\"v\":\"old\"}"},
      {"after the backup link", newDigits.c_str(), true, "{\"v\":\"old\"}"},
      {"between the backup's link and its rename", newDigits.c_str(), false, "{\"v\":\"old\"}", true},
  };
  for (const KillCase& c : cases) {
    // Puts the live file back and clears both backup names, so a row starts without the previous
    // row's results.
    WriteRaw("/PlayerStats.json", oldDigits);
    fs::remove(File("/PlayerStats.json.bak"));
    fs::remove(File("/PlayerStats.json.bak.tmp"));
    if (c.backupMade) fs::copy_file(File("/PlayerStats.json"), File("/PlayerStats.json.bak"));
    if (c.backupLinkedBeside) WriteRaw("/PlayerStats.json.bak.tmp", oldDigits);
    if (c.tmp != nullptr) WriteRaw("/PlayerStats.json.tmp", c.tmp);
    EXPECT_EQ(Store().LoadJSON("/PlayerStats.json"), c.expected) << c.when;
    // The next save goes through over the leftovers.
    ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":\"next\"}")) << c.when;
    EXPECT_EQ(Store().LoadJSON("/PlayerStats.json"), "{\"v\":\"next\"}") << c.when;
    // The backup comes from the live file, so it holds "old" and not the "new" text of the
    // leftover temporary file.
    EXPECT_EQ(Store().LoadJSON("/PlayerStats.json.bak"), "{\"v\":\"old\"}") << c.when;
    EXPECT_FALSE(Exists("/PlayerStats.json.bak.tmp")) << c.when;
  }
}

TEST_F(DataManagerTest, ADamagedLiveFileNeverReplacesAGoodBackup) {
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":1}"));
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":2}"));
  // Five digits cannot be split into groups of three, so this file does not decode. The next save
  // must notice that before it makes a backup.
  WriteRaw("/PlayerStats.json", "12345");
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":3}"));
  // Content 2 was overwritten by the damage, so 1 is the newest good text left. Copying the live
  // file over it would have lost that as well.
  EXPECT_EQ(Store().LoadJSON("/PlayerStats.json.bak"), "{\"v\":1}");
  EXPECT_EQ(Raw("/PlayerStats.json.damaged"), "12345");
}

TEST_F(DataManagerTest, LoadRecordRecoversADamagedFileFromItsBackup) {
  _Comics seen;
  seen.lockedComics[2] = true;
  ASSERT_TRUE(Store().SaveRecord("/Comics.json", seen));
  ASSERT_TRUE(Store().SaveRecord("/Comics.json", seen));  // the backup now holds it too
  // The group 999 is more than a byte can hold, so decoding fails at the first three digits.
  WriteRaw("/Comics.json", "999000");
  const _Comics loaded = Store().LoadRecord("/Comics.json", _Comics{});
  EXPECT_TRUE(loaded.lockedComics[2]);
  EXPECT_EQ(Raw("/Comics.json.damaged"), "999000");
  EXPECT_TRUE(engine::Log::Contains("Kept the damaged save /Comics.json as /Comics.json.damaged"));
  EXPECT_TRUE(engine::Log::Contains("Recovered the save /Comics.json from its backup"));
  _Comics again;
  // A plain load works again, which shows that recovery rewrote the live file and did not merely
  // return the record.
  EXPECT_TRUE(FromJsonText(Store().LoadJSON("/Comics.json"), again));
  EXPECT_TRUE(again.lockedComics[2]);
}

TEST_F(DataManagerTest, LoadRecordWritesTheFallbackWhenNothingLoads) {
  _Comics fallback;
  // One entry differs from a default record, so the checks can tell the caller's fallback from an
  // empty one.
  fallback.lockedComics[5] = true;
  struct Case {
    const char* what;
    std::string live;
    std::string backup;  // empty: none
  };
  AESEncryption aes;
  // The rows fail later and later: at the digits, at the JSON syntax, at a member's type, and then
  // in a backup that is unreadable or holds an array instead of an object.
  const Case cases[] = {
      {"digits that do not decrypt, no backup", "123", ""},
      {"text that is not JSON", aes.EncryptToString("not json"), ""},
      {"a member of the wrong type", aes.EncryptToString(R"({"lockedComics":[1,2]})"), ""},
      {"a backup that is damaged too", "1", "2"},
      {"a backup that decrypts to something else", "1", aes.EncryptToString("[]")},
  };
  for (const Case& c : cases) {
    WriteRaw("/Comics.json", c.live);
    // Removes the backup an earlier row may have left, which would otherwise be used for recovery.
    fs::remove(File("/Comics.json.bak"));
    if (!c.backup.empty()) WriteRaw("/Comics.json.bak", c.backup);
    const _Comics loaded = Store().LoadRecord("/Comics.json", fallback);
    EXPECT_EQ(loaded.lockedComics, fallback.lockedComics) << c.what;
    // The fallback is also saved, so the next load finds a valid file.
    EXPECT_EQ(Store().LoadJSON("/Comics.json"), ToJsonText(fallback)) << c.what;
    EXPECT_EQ(Raw("/Comics.json.damaged"), c.live) << c.what;
  }
}

TEST_F(DataManagerTest, TheDamagedCopyKeptIsTheNewest) {
  WriteRaw("/Comics.json", "1");
  Store().LoadRecord("/Comics.json", _Comics{});
  // The first load replaced the damaged file with the fallback, so the file has to be damaged
  // again.
  WriteRaw("/Comics.json", "22");
  Store().LoadRecord("/Comics.json", _Comics{});
  EXPECT_EQ(Raw("/Comics.json.damaged"), "22");
}

TEST_F(DataManagerTest, AMissingFileIsRestoredFromItsBackupOrGivenTheFallback) {
  _Comics seen;
  seen.lockedComics[0] = true;
  // Only the backup exists here. With no live file there is nothing to set aside, so no damaged
  // copy may appear.
  WriteEncrypted("/Comics.json.bak", ToJsonText(seen));
  EXPECT_TRUE(Store().LoadRecord("/Comics.json", _Comics{}).lockedComics[0]);
  EXPECT_TRUE(Exists("/Comics.json"));
  EXPECT_FALSE(Exists("/Comics.json.damaged"));

  // Neither file nor backup exists for this name, so the given record is returned and written.
  EXPECT_FALSE(Store().LoadRecord("/Other.json", _Comics{}).lockedComics[0]);
  EXPECT_EQ(Store().LoadJSON("/Other.json"), ToJsonText(_Comics{}));
}

TEST_F(DataManagerTest, RestoreFromBackupOnlyActsOnAMissingFile) {
  // The caller decides which text counts as good; here it must be valid JSON for the comics
  // record.
  const auto parses = [](const std::string& t) { return SaveFiles::IsValidJsonFor("/Comics.json", t); };
  WriteEncrypted("/Comics.json.bak", ToJsonText(_Comics{}));
  WriteRaw("/Comics.json", "1");
  // A live file blocks the restore even when it is damaged, and it stays as it was.
  EXPECT_FALSE(Store().RestoreFromBackup("/Comics.json", parses));
  EXPECT_EQ(Raw("/Comics.json"), "1");
  fs::remove(File("/Comics.json"));
  EXPECT_TRUE(Store().RestoreFromBackup("/Comics.json", parses));
  EXPECT_EQ(Store().LoadJSON("/Comics.json"), ToJsonText(_Comics{}));
  fs::remove(File("/Comics.json"));
  WriteRaw("/Comics.json.bak", "7");
  // With the live file gone but the backup failing the check, the restore refuses and creates
  // nothing.
  EXPECT_FALSE(Store().RestoreFromBackup("/Comics.json", parses));
  EXPECT_FALSE(Exists("/Comics.json"));
}

}  // namespace

namespace {

// A folder where a save file should be: set aside whole, like a damaged file, so saves work again.
TEST_F(DataManagerTest, AFolderInASavesPlaceIsMovedAside) {
  fs::create_directories(File("/Comics.json") / "inside");
  WriteRaw("/Comics.json/inside/note", "kept");
  _Comics seen;
  seen.lockedComics[2] = true;
  // A folder cannot be loaded and there is no backup, so the record passed in comes back and is
  // written as a regular file.
  const _Comics loaded = Store().LoadRecord(SaveFiles::Comics, seen);
  EXPECT_TRUE(loaded.lockedComics[2]);
  EXPECT_TRUE(fs::is_regular_file(File("/Comics.json")));
  EXPECT_EQ(Raw("/Comics.json.damaged/inside/note"), "kept");
  EXPECT_TRUE(engine::Log::Contains("Moved the folder in place of the save /Comics.json aside"));

  // Straight into a save, too, and over an earlier folder set aside.
  fs::create_directory(File("/PlayerStats.json"));
  // The name for things set aside is already taken by a folder, and the save must get past that
  // too.
  fs::create_directory(File("/PlayerStats.json.damaged"));
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":1}"));
  EXPECT_EQ(Store().LoadJSON("/PlayerStats.json"), "{\"v\":1}");
  EXPECT_TRUE(fs::is_directory(File("/PlayerStats.json.damaged")));
  // The first save had no earlier file to keep, so a second one is needed to see backups work
  // again.
  ASSERT_TRUE(Store().SaveJSON("/PlayerStats.json", "{\"v\":2}"));
  EXPECT_EQ(Store().LoadJSON("/PlayerStats.json.bak"), "{\"v\":1}");
}

}  // namespace

namespace {

// Saves made during play go to the writer thread; the frame that asks does not wait for the disk.
using BackgroundSaveTest = SaveFixture;

// Gives each write a distinct text, so the number found in a file tells which write landed last.
std::string Numbered(int i) { return "{\"v\":" + std::to_string(i) + "}"; }

TEST_F(BackgroundSaveTest, WritesLandInOrderAndTheLastAskedForStays) {
  // The two files take turns in the queue and use separate number ranges, so a text landing in the
  // wrong file would show.
  for (int i = 0; i < 40; ++i) {
    Store().SaveJSONInBackground("/FishesInLevels.json", Numbered(i));
    Store().SaveJSONInBackground("/Comics.json", Numbered(100 + i));
  }
  // True means that no queued write failed.
  EXPECT_TRUE(Store().FinishWrites());
  EXPECT_EQ(Store().PendingWrites(), 0u);
  EXPECT_EQ(Store().LoadJSON("/FishesInLevels.json"), Numbered(39));
  EXPECT_EQ(Store().LoadJSON("/Comics.json"), Numbered(139));
  // Each write kept the one before it: they landed one after another, oldest first.
  EXPECT_EQ(Store().LoadJSON("/FishesInLevels.json.bak"), Numbered(38));
  EXPECT_EQ(Store().LoadJSON("/Comics.json.bak"), Numbered(138));
  EXPECT_FALSE(Exists("/FishesInLevels.json.tmp"));
}

// Whatever the store is asked next sees the queued writes as done, and a save made at once after
// queued ones is not overtaken by them.
TEST_F(BackgroundSaveTest, EveryOtherCallWaitsForTheQueuedWrites) {
  struct Case {
    const char* what;
    std::function<void(DataManager&)> call;
    std::string expected;  // what the file holds afterwards
  };
  // Each call is made with ten writes queued and must behave as if they were done. The direct save
  // uses -1: if a queued write ran after it, the file would end at 9 instead.
  const Case cases[] = {
      {"load", [](DataManager& s) { EXPECT_EQ(s.LoadJSON("/Comics.json"), Numbered(9)); }, Numbered(9)},
      {"save at once", [](DataManager& s) { EXPECT_TRUE(s.SaveJSON("/Comics.json", Numbered(-1))); }, Numbered(-1)},
      {"load record",
       [](DataManager& s) { EXPECT_EQ(s.LoadRecordText("/Comics.json", [](const std::string&) { return true; }, "{}"),
                                      Numbered(9)); },
       Numbered(9)},
      {"check", [](DataManager& s) { EXPECT_TRUE(s.CheckIfJsonExists("/Comics.json")); }, Numbered(9)},
  };
  for (const Case& c : cases) {
    // The queue is empty at this point, so the files can be removed without racing the writer.
    fs::remove(File("/Comics.json"));
    fs::remove(File("/Comics.json.bak"));
    for (int i = 0; i < 10; ++i) Store().SaveJSONInBackground("/Comics.json", Numbered(i));
    c.call(Store());
    // Checked before any other store call, so it is the tested call itself that emptied the queue.
    EXPECT_EQ(Store().PendingWrites(), 0u) << c.what;
    EXPECT_EQ(Store().LoadJSON("/Comics.json"), c.expected) << c.what;
  }
}

// Quitting (the store's object destroyed with the engine) or a store going out of scope writes
// what is still queued before it goes.
TEST_F(BackgroundSaveTest, NothingQueuedIsLostWhenTheStoreEnds) {
  for (int i = 0; i < 20; ++i) Store().SaveJSONInBackground("/FishesInLevels.json", Numbered(i));
  // Destroys the store along with the world, so the fixture's store is gone and a new manager on
  // the same folder does the reading.
  world.reset();
  EXPECT_EQ(DataManager(dir.Path()).LoadJSON("/FishesInLevels.json"), Numbered(19));

  const fs::path other = dir.Path() / "other";
  fs::create_directory(other);
  {
    // Leaving this scope destroys the store with writes possibly still queued; its destructor has
    // to finish them before the file is read below.
    DataManager store(other);
    for (int i = 0; i < 20; ++i) store.SaveJSONInBackground("/Comics.json", Numbered(i));
  }
  EXPECT_EQ(DataManager(other).LoadJSON("/Comics.json"), Numbered(19));
}

TEST_F(BackgroundSaveTest, AFailedWriteIsLoggedOnTheMainThreadAndTheOldFileStays) {
  ASSERT_TRUE(Store().SaveJSON("/FishesInLevels.json", Numbered(1)));
  engine::Log::Clear();
  engine::Files::FailNextWriteAt("rename");
  Store().SaveJSONInBackground("/FishesInLevels.json", Numbered(2));
  // The failure happens on the writer thread, and this wait both returns it and puts its messages
  // in the log.
  EXPECT_FALSE(Store().FinishWrites());
  EXPECT_TRUE(engine::Log::Contains("Saving /FishesInLevels.json failed"));
  EXPECT_TRUE(engine::Log::Contains("Not found json where you are trying to save "));
  EXPECT_EQ(Store().LoadJSON("/FishesInLevels.json"), Numbered(1));
  EXPECT_FALSE(Exists("/FishesInLevels.json.tmp"));
  // Reported once: the next wait has nothing to tell.
  EXPECT_TRUE(Store().FinishWrites());

  // Told by the next frame when nothing waits for it.
  engine::Log::Clear();
  engine::Files::FailNextWriteAt("write");
  Store().SaveJSONInBackground("/FishesInLevels.json", Numbered(3));
  while (Store().PendingWrites() > 0) std::this_thread::yield();
  // The loop above only polls the count, which reports nothing. The write has failed by now, but
  // the log stays silent until the main thread runs a frame.
  EXPECT_FALSE(engine::Log::Contains("Saving /FishesInLevels.json failed"));
  world->Frame(1.0 / 60);
  EXPECT_TRUE(engine::Log::Contains("Saving /FishesInLevels.json failed"));
  EXPECT_EQ(Store().LoadJSON("/FishesInLevels.json"), Numbered(1));
}

TEST_F(BackgroundSaveTest, TheTraceTellsEachSaveOnTheMainThread) {
  engine::Trace::KeepInMemory(true);
  engine::Trace::ClearEvents();
  Store().SaveJSONInBackground("/FishesInLevels.json", Numbered(1));
  Store().SaveJSONInBackground("/Comics.json", Numbered(2));
  // Waiting here also brings the events of finished saves into the trace, in the order the saves
  // were asked for.
  Store().FinishWrites();
  std::vector<std::string> files;
  for (const auto& e : engine::Trace::Events()) {
    // Other kinds of events are skipped, so the list holds just the saves.
    if (e["event"] == "save") files.push_back(e["file"].get<std::string>());
  }
  // Recording is global, so it is switched off and emptied again before the result is compared.
  engine::Trace::KeepInMemory(false);
  engine::Trace::ClearEvents();
  EXPECT_EQ(files, (std::vector<std::string>{"/FishesInLevels.json", "/Comics.json"}));
}

}  // namespace
