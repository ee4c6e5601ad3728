/*
 * Drives the save tool's command line in-process and checks its exit codes, its two output streams
 * and the files it leaves in a temporary folder. Run passes arguments and standard input to
 * RunSaveTool and keeps the captured text in out and err, which the next Run replaces, so a test
 * must read them before it calls Run again. Tests that need valid saves call WriteDefaults first,
 * then damage or rewrite single files. The exit codes expected here are 0 for success, 1 for a
 * folder, file or input that fails, and 2 for a misused command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/save_tool.hpp"
#include "engine/files.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

class SaveToolTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string out;
  std::string err;

  // Takes args by value because it puts the program name in front. That insert has to come before
  // the pointers are gathered: argv borrows the strings' own buffers, and an insert may move them.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "ombrel-save");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream o;
    std::ostringstream e;
    const int code = RunSaveTool(static_cast<int>(argv.size()), argv.data(), in, o, e);
    out = o.str();
    err = e.str();
    return code;
  }
  std::string Folder() const { return dir.Path().string(); }
  // Joins without a separator because the save file names carry their own leading slash, as in
  // /Comics.json. Names given directly, such as notes.json, need the slash written out.
  std::string File(const char* name) const { return Folder() + name; }
  void WriteDefaults() {
    DataManager store(dir.Path());
    DefaultDataGenerator::WriteAllDefaults(store);
  }
};

TEST_F(SaveToolTest, ResetWritesDefaultsThatCheckAccepts) {
  ASSERT_EQ(Run({"reset", Folder()}), 0) << err;
  DataManager store(dir.Path());
  // Reads the files back through DataManager rather than the tool, so a fault shared by reset and
  // check cannot hide itself.
  for (const char* name : SaveFiles::All) {
    EXPECT_EQ(store.LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
  }
  EXPECT_EQ(Run({"check", Folder()}), 0) << out << err;
  for (const char* name : SaveFiles::All) EXPECT_NE(out.find("ok   " + File(name) + "\n"), std::string::npos) << out;
}

TEST_F(SaveToolTest, CheckNamesEachBadFileAndIgnoresSideFiles) {
  WriteDefaults();
  AESEncryption aes;
  // Three different kinds of damage: text that was never encrypted, an encrypted array where a
  // record belongs, and an absent file. These make up the count of 3 expected in err.
  engine::Files::WriteAtomic(File(SaveFiles::Comics), "0001");
  engine::Files::WriteAtomic(File(SaveFiles::PlayerStats), aes.EncryptToString("[1,2]"));
  fs::remove(File(SaveFiles::FishesInLevels));
  // Garbage beside a good PlayerSettings must neither be listed nor turn its own line bad.
  for (const char* side : {".bak", ".damaged", ".tmp"}) {
    engine::Files::WriteAtomic(File(SaveFiles::PlayerSettings) + side, "garbage");
  }
  EXPECT_EQ(Run({"check", Folder()}), 1);
  EXPECT_NE(out.find("bad  " + File(SaveFiles::Comics) + ":"), std::string::npos) << out;
  EXPECT_NE(out.find("bad  " + File(SaveFiles::PlayerStats) + ":"), std::string::npos) << out;
  EXPECT_NE(out.find("bad  " + File(SaveFiles::FishesInLevels) + ": missing"), std::string::npos) << out;
  EXPECT_NE(out.find("ok   " + File(SaveFiles::PlayerSettings) + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ok   " + File(SaveFiles::PhrasesByChapters) + "\n"), std::string::npos) << out;
  EXPECT_EQ(out.find(".bak"), std::string::npos) << out;
  EXPECT_NE(err.find("3 bad save files"), std::string::npos) << err;
}

TEST_F(SaveToolTest, ShowPrintsEachFilePretty) {
  WriteDefaults();
  ASSERT_EQ(Run({"show", Folder()}), 0) << err;
  for (const char* name : SaveFiles::All) EXPECT_NE(out.find(std::string("== ") + name), std::string::npos);
  EXPECT_NE(out.find("\"lockedComics\": [\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  \"achievemenents\": ["), std::string::npos) << out;
  fs::remove(File(SaveFiles::Comics));
  // One absent file is enough for exit code 1, and its section says so in place of the JSON.
  EXPECT_EQ(Run({"show", Folder()}), 1);
  EXPECT_NE(out.find("== /Comics.json\n(missing)"), std::string::npos) << out;
}

TEST_F(SaveToolTest, EncryptThenDecryptRoundTripsAndKeepsABackup) {
  WriteDefaults();
  const std::string file = File(SaveFiles::PlayerSettings);
  // The input is spread over lines and ends in a newline, while decrypt prints it compact with one
  // newline, so the stored text is normalised and not a copy of the input. The accented letter
  // must survive encryption unchanged.
  ASSERT_EQ(Run({"encrypt", file}, "{\n  \"systemLanguage\": \"Español\",\n  \"systemSound\": false\n}\n"), 0) << err;
  ASSERT_EQ(Run({"decrypt", file}), 0) << err;
  EXPECT_EQ(out, "{\"systemLanguage\":\"Español\",\"systemSound\":false}\n");
  DataManager store(dir.Path());
  // The backup holds what the file contained before encrypt replaced it, here the defaults.
  EXPECT_EQ(store.LoadJSON(std::string(SaveFiles::PlayerSettings) + ".bak"),
            DefaultDataGenerator::DefaultJsonFor(SaveFiles::PlayerSettings));
  // Any other file name takes any JSON.
  ASSERT_EQ(Run({"encrypt", Folder() + "/notes.json"}, "[1,\"two\"]"), 0) << err;
  ASSERT_EQ(Run({"decrypt", Folder() + "/notes.json"}), 0);
  EXPECT_EQ(out, "[1,\"two\"]\n");
}

TEST_F(SaveToolTest, EncryptRefusesBadInputAndLeavesTheFileAsItWas) {
  WriteDefaults();
  const std::string file = File(SaveFiles::Comics);
  // Raw encrypted bytes, not decoded JSON, so even a rewrite with equal content but different
  // bytes would show. WriteDefaults must have run, since value() throws on an empty optional.
  const std::string before = engine::Files::ReadAll(file).value();
  struct Case {
    const char* input;
    const char* message;
  };
  // Truncated and empty input fail as JSON; the last two parse but have the wrong shape: the
  // record wrapped in an array, and a number where the array belongs.
  for (const Case c : {Case{"{\"lockedComics\":[tru", "not valid JSON"}, {"", "not valid JSON"},
                       {"[{\"lockedComics\":[]}]", "not the record"}, {"{\"lockedComics\":5}", "not the record"}}) {
    EXPECT_EQ(Run({"encrypt", file}, c.input), 1) << c.input;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(engine::Files::ReadAll(file).value(), before) << c.input;
  }
  EXPECT_EQ(Run({"encrypt", Folder() + "/no/such/Comics.json"}, "{}"), 1);
  EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
}

// A save file takes exactly its own record; the message names the member at fault.
TEST_F(SaveToolTest, EncryptTakesOnlyTheFilesOwnRecord) {
  WriteDefaults();
  struct Case {
    const char* file;
    const char* input;
    const char* fault;
  };
  const Case cases[] = {
      {SaveFiles::Comics, R"({"foo":1})", R"(unknown member "foo")"},
      {SaveFiles::Comics, R"({})", R"(missing member "lockedComics")"},
      {SaveFiles::Comics, R"({"lockedComics":[false,false]})", "lockedComics must hold 6 entries, not 2"},
      {SaveFiles::Comics, R"({"lockedComics":[false,false,false,false,false,1]})",
       "lockedComics[5] must be true or false"},
      {SaveFiles::PlayerSettings, R"({"systemLanguage":"English"})", R"(missing member "systemSound")"},
      {SaveFiles::PlayerSettings, R"({"systemLanguage":7,"systemSound":true})", "systemLanguage must be a string"},
      {SaveFiles::FishesInLevels, R"([{"fishesInLevel":[0,0,0,0,0]}])", "the top level must hold 5 entries"},
      {SaveFiles::PhrasesByChapters, R"({"lockedPhrasesInChapters":[]})", "the top level must be an array"},
  };
  for (const Case& c : cases) {
    // Read afresh for each case because the cases target different files.
    const std::string before = engine::Files::ReadAll(File(c.file)).value();
    EXPECT_EQ(Run({"encrypt", File(c.file)}, c.input), 1) << c.input;
    EXPECT_NE(err.find(c.fault), std::string::npos) << c.input << ": " << err;
    EXPECT_EQ(engine::Files::ReadAll(File(c.file)).value(), before) << c.input;
  }
  _PlayerStats big = DefaultDataGenerator::DefaultPlayerStats();
  std::string text = ToJsonText(big);
  // The 14 characters replaced are the quoted name (12), the colon and the 0, so the default must
  // be 0 for the search to match. 2147483648 is one more than the largest signed 32-bit value,
  // 2147483647.
  text.replace(text.find("\"inkCounter\":0"), 14, "\"inkCounter\":2147483648");
  EXPECT_EQ(Run({"encrypt", File(SaveFiles::PlayerStats)}, text), 1);
  EXPECT_NE(err.find("inkCounter does not fit in 32 bits"), std::string::npos) << err;
}

TEST_F(SaveToolTest, EncryptWritesMembersInTheRecordsOrder) {
  WriteDefaults();
  const std::string file = File(SaveFiles::PlayerSettings);
  // The members arrive in reverse; decrypt must show systemLanguage first again.
  ASSERT_EQ(Run({"encrypt", file}, R"({ "systemSound": false, "systemLanguage": "Spanish" })"), 0) << err;
  ASSERT_EQ(Run({"decrypt", file}), 0) << err;
  EXPECT_EQ(out, "{\"systemLanguage\":\"Spanish\",\"systemSound\":false}\n");
}

TEST_F(SaveToolTest, CheckRefusesAFileThatOnlyLooksLikeJson) {
  WriteDefaults();
  AESEncryption aes;
  // This decrypts and parses without trouble, so only a comparison with the expected record can
  // reject it.
  engine::Files::WriteAtomic(File(SaveFiles::Comics), aes.EncryptToString(R"({"foo":1})"));
  EXPECT_EQ(Run({"check", Folder()}), 1);
  EXPECT_NE(out.find("bad  " + File(SaveFiles::Comics) + R"(: does not hold the record it should (unknown member "foo"))"),
            std::string::npos)
      << out;
}

TEST_F(SaveToolTest, ClearErrorsForMissingFoldersAndFilesThatAreNotSaves) {
  const std::string missing = Folder() + "/absent";
  for (const char* command : {"show", "check", "reset"}) {
    EXPECT_EQ(Run({command, missing}), 1) << command;
    EXPECT_NE(err.find("does not exist"), std::string::npos) << command << ": " << err;
  }
  // Reset in particular must not create the folder it was pointed at.
  EXPECT_FALSE(fs::exists(missing));
  engine::Files::WriteAtomic(Folder() + "/text.txt", "hello, world\n");
  EXPECT_EQ(Run({"decrypt", Folder() + "/text.txt"}), 1);
  EXPECT_NE(err.find("not a save file"), std::string::npos) << err;
  // An absent file gets its own message, distinct from a file that exists but is not a save.
  EXPECT_EQ(Run({"decrypt", missing}), 1);
  EXPECT_NE(err.find("missing"), std::string::npos) << err;
}

TEST_F(SaveToolTest, HelpOnEachCommandAndBadOptions) {
  for (const char* command : {"show", "check", "decrypt", "encrypt", "reset"}) {
    // Help works without the folder or file argument, and its text goes to standard output.
    EXPECT_EQ(Run({command, "--help"}), 0) << command;
    EXPECT_NE(out.find("Usage"), std::string::npos) << command;
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.find("encrypt"), std::string::npos);
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"show"}), 2);
  EXPECT_EQ(Run({"frobnicate", Folder()}), 2);
  // Checks the unknown command's message, so it has to stand before the next Run overwrites err.
  EXPECT_NE(err.find("unknown subcommand 'frobnicate'"), std::string::npos) << err;
  EXPECT_NE(err.find("show check decrypt encrypt reset"), std::string::npos) << err;
  EXPECT_EQ(Run({"check", Folder(), "--what"}), 2);
}

}  // namespace
