// The fuzz corpus of the save load path, replayed on every test run: the seeds and every input
// that once made the fuzz target fail (kept in tests/fuzz/save_load) must load cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/support/save_load_input.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

TEST(FuzzCorpusTest, EverySaveLoadInputLoadsToAWholeRecord) {
  const fs::path corpus = fs::path(OMBREL_SOURCE_CONTENT_DIR).parent_path() / "tests" / "fuzz" / "save_load";
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  TempDir dir;
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto fault = save_load_input::Run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                            dir.Path() / "saves");
    EXPECT_FALSE(fault.has_value()) << entry.path().filename() << ": " << fault.value_or("");
    ++replayed;
  }
  EXPECT_GE(replayed, 16) << "the seed corpus is in place";
}
