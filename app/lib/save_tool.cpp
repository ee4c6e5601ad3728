/*
 * Each subcommand becomes one function that works on the caller's streams and returns the exit
 * code, so nothing here touches the console directly. RunSaveTool parses the command line into one
 * shared target path and then calls the function of the subcommand that was parsed. Reading goes
 * through ReadSave, which yields either the decrypted JSON or a phrase saying why there is none.
 * Writing goes through a DataManager opened on the folder, and a reset is judged by loading the
 * files back.
 */
#include "app/lib/save_tool.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/save_files.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Exactly one side is filled: with json set, problem is empty, and without it problem says why.
// Check relies on this when it takes an empty problem to mean a good file.
struct Outcome {
  std::optional<std::string> json;
  std::string problem;
};

// The JSON text of a save file, or why there is none.
Outcome ReadSave(const fs::path& file) {
  std::error_code ec;
  // With an error code these calls do not throw; a path that cannot be examined counts as missing.
  if (!fs::exists(file, ec)) return {std::nullopt, "missing"};
  if (!fs::is_regular_file(file, ec)) return {std::nullopt, "not a regular file"};
  const std::optional<std::string> digits = engine::Files::ReadAll(file);
  if (!digits) return {std::nullopt, "cannot be read"};
  // A failed decryption arrives as an exception and becomes a problem text here, so one bad file
  // does not stop a loop over the rest.
  try {
    AESEncryption aes;
    return {aes.DecryptString(*digits), ""};
  } catch (const std::exception& e) {
    return {std::nullopt, std::string("not a save file of this game (") + e.what() + ")"};
  }
}

std::string Pretty(const std::string& json) {
  const Json j = Json::parse(json, nullptr, false);
  // Text that decrypts but does not parse is shown as it is, and Show does not count it as a
  // failure; Check is the stricter one.
  if (j.is_discarded()) return json;
  return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool NeedFolder(const std::string& folder, std::ostream& err) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  err << "ombrel-save: '" << folder << "' is not a folder" << (fs::exists(folder, ec) ? "" : " (it does not exist)")
      << "\n";
  return false;
}

int Show(const std::string& folder, std::ostream& out, std::ostream& err) {
  if (!NeedFolder(folder, err)) return 1;
  // One bad file sets the code to 1 but the loop goes on, so the others are still printed.
  int code = 0;
  for (const char* name : SaveFiles::All) {
    // The names carry their own leading slash, so plain joining makes the path: "saves" and "/x"
    // give "saves/x".
    const Outcome o = ReadSave(fs::path(folder + name));
    out << "== " << name << "\n";
    if (o.json) {
      out << Pretty(*o.json) << "\n";
    } else {
      out << "(" << o.problem << ")\n";
      err << "ombrel-save: " << folder << name << ": " << o.problem << "\n";
      code = 1;
    }
  }
  return code;
}

int Check(const std::string& folder, std::ostream& out, std::ostream& err) {
  if (!NeedFolder(folder, err)) return 1;
  int bad = 0;
  for (const char* name : SaveFiles::All) {
    const Outcome o = ReadSave(fs::path(folder + name));
    std::string problem = o.problem;
    // The record is compared only once the file has decrypted; otherwise the problem from ReadSave
    // stands.
    if (o.json) {
      if (const std::optional<std::string> fault = SaveFiles::RecordMismatch(name, *o.json)) {
        problem = "does not hold the record it should (" + *fault + ")";
      }
    }
    // The whole path, so a line pasted into a report says which folder it was.
    const std::string file = fs::path(folder + name).lexically_normal().string();
    if (problem.empty()) {
      out << "ok   " << file << "\n";
    } else {
      out << "bad  " << file << ": " << problem << "\n";
      ++bad;
    }
  }
  if (bad > 0) err << "ombrel-save: " << bad << " bad save file" << (bad == 1 ? "" : "s") << " in " << folder << "\n";
  return bad > 0 ? 1 : 0;
}

int Decrypt(const std::string& file, std::ostream& out, std::ostream& err) {
  const Outcome o = ReadSave(file);
  if (!o.json) {
    err << "ombrel-save: " << file << ": " << o.problem << "\n";
    return 1;
  }
  // Printed without reformatting; the added newline is whitespace to a JSON parser, so valid JSON
  // can be piped straight into encrypt.
  out << *o.json << "\n";
  return 0;
}

int Encrypt(const std::string& file, std::istream& in, std::ostream& err) {
  // Reads to the end of the input. The extra parentheses keep this from being parsed as a function
  // declaration.
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json j;
  try {
    // Empty or broken input stops here, before the target is looked at.
    j = Json::parse(input);
  } catch (const Json::parse_error& e) {
    err << "ombrel-save: the standard input is not valid JSON: " << e.what() << "\n";
    return 1;
  }
  // The game reads compact text.
  std::string json = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  const fs::path target(file);
  // The slash is put in front to match the form of the names in SaveFiles::All.
  const std::string name = "/" + target.filename().string();
  std::error_code ec;
  // A bare file name has an empty parent path, which stands for the current folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    err << "ombrel-save: the folder of " << file << " does not exist\n";
    return 1;
  }
  // Any other file name skips the record check and takes whatever valid JSON was given.
  if (SaveFiles::IsSaveFileName(name)) {
    // A save file takes only its own record, written as the game writes it (members in the
    // record's order), so what `check` and the game read back is what was meant.
    if (const std::optional<std::string> fault = SaveFiles::RecordMismatch(name, json)) {
      err << "ombrel-save: this JSON is not the record that " << name << " holds (" << *fault
          << "); nothing written\n";
      return 1;
    }
    // Without a canonical form the compact text is kept.
    json = SaveFiles::CanonicalJsonFor(name, json).value_or(json);
  }
  DataManager store(folder);
  if (!store.SaveJSON(name, json)) {
    err << "ombrel-save: cannot write " << file << "; the previous file is unchanged\n";
    return 1;
  }
  return 0;
}

int Reset(const std::string& folder, std::ostream& out, std::ostream& err) {
  if (!NeedFolder(folder, err)) return 1;
  DataManager store(folder);
  DefaultDataGenerator::WriteAllDefaults(store);
  int code = 0;
  for (const char* name : SaveFiles::All) {
    // WriteAllDefaults gives no result here, so each file is loaded back and compared with its
    // default.
    if (store.LoadJSON(name) != DefaultDataGenerator::DefaultJsonFor(name)) {
      err << "ombrel-save: cannot write " << folder << name << "\n";
      code = 1;
    }
  }
  if (code == 0) out << "wrote the default save files in " << folder << "\n";
  return code;
}

}  // namespace

int RunSaveTool(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
  // The tool speaks for itself; the store's log lines would only repeat its messages.
  engine::Log::SetEcho(false);
  CLI::App app{"ombrel-save: read, check, decrypt and re-encrypt Ombrel's save files."};
  app.require_subcommand(1);
  // All five subcommands can share this variable because exactly one of them is accepted per run.
  std::string target;
  CLI::App* show = app.add_subcommand("show", "Print the JSON of each save file in a folder, pretty");
  show->add_option("DIR", target, "The save folder")->required();
  CLI::App* check = app.add_subcommand(
      "check", "Check the five save files in a folder; exit 1 naming each bad one (.bak, .damaged and temporary "
               "files are ignored)");
  check->add_option("DIR", target, "The save folder")->required();
  CLI::App* decrypt = app.add_subcommand("decrypt", "Print the JSON a save file holds");
  decrypt->add_option("FILE", target, "The save file")->required();
  CLI::App* encrypt =
      app.add_subcommand("encrypt", "Read JSON from standard input and write it to a save file, atomically");
  encrypt->add_option("FILE", target, "The save file to write")->required();
  CLI::App* reset = app.add_subcommand("reset", "Write the default content of the five save files in a folder");
  reset->add_option("DIR", target, "The save folder")->required();

  // CLI11 would only say that a subcommand is required; a mistyped one is named instead.
  if (argc > 1 && argv[1][0] != '-') {
    bool known = false;
    std::string names;
    // The empty filter asks for every subcommand; without an argument the call would list only the
    // parsed ones, and nothing is parsed yet.
    for (const CLI::App* sub : app.get_subcommands({})) {
      known = known || sub->get_name() == argv[1];
      names += " " + sub->get_name();
    }
    if (!known) {
      err << "ombrel-save: unknown subcommand '" << argv[1] << "'; the subcommands are:" << names << "\n";
      return 2;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    // Prints the parser's message; its own exit code is dropped in favour of 2.
    app.exit(e, out, err);
    return 2;
  }

  if (show->parsed()) return Show(target, out, err);
  if (check->parsed()) return Check(target, out, err);
  if (decrypt->parsed()) return Decrypt(target, out, err);
  if (encrypt->parsed()) return Encrypt(target, in, err);
  if (reset->parsed()) return Reset(target, out, err);
  return 2;
}
