#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/chapter_table.hpp"
#include "game/core/tuning_file.hpp"
#include "tests/support/temp_dir.hpp"

// The shipped tuning files copied to a temporary folder that the game reads instead, so a test
// can edit one as a designer would. The game reads content's own files again when it goes.
class EditableTuning {
 public:
  EditableTuning() {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(OMBREL_SOURCE_CONTENT_DIR) / "tuning")) {
      std::filesystem::copy_file(entry.path(), dir_.Path() / entry.path().filename());
    }
    TuningFile::SetFolder(dir_.Path());
    ChapterTable::Reload();
  }
  ~EditableTuning() {
    TuningFile::SetFolder({});
    ChapterTable::Reload();
  }
  EditableTuning(const EditableTuning&) = delete;
  EditableTuning& operator=(const EditableTuning&) = delete;

  const std::filesystem::path& Folder() const { return dir_.Path(); }
  nlohmann::json Read(const std::string& name) const {
    std::ifstream in(dir_.Path() / name);
    return nlohmann::json::parse(in);
  }
  // Writes `name` whole. The chapter table, read once, sees it after ChapterTable::Reload()
  // (which F5 does).
  void Write(const std::string& name, const nlohmann::json& content) const {
    std::ofstream(dir_.Path() / name) << content.dump(2);
  }

 private:
  TempDir dir_;
};
