#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/files.hpp"
#include "tests/support/temp_dir.hpp"

using engine::Files;

namespace {

// The browser build stores the data folder after each save through this hook: a write that
// failed must not be reported (the old content is still the stored one), and every one that
// succeeded must, with its own path.
TEST(AfterWriteTest, EverySuccessfulWriteIsReportedOnceAndNoFailedOne) {
  TempDir dir;
  std::vector<std::filesystem::path> written;
  Files::SetAfterWrite([&written](const std::filesystem::path& p) { written.push_back(p); });
  const auto file = dir.Path() / "PlayerStats.json";

  EXPECT_FALSE(Files::WriteAtomic(file, "one").has_value());
  EXPECT_FALSE(Files::WriteAtomic(file, "two", Files::WriteOptions{true}).has_value());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], file);
  EXPECT_EQ(written[1], file);

  for (const char* step : {"write", "sync", "backup", "rename"}) {
    Files::FailNextWriteAt(step);
    EXPECT_TRUE(Files::WriteAtomic(file, "three", Files::WriteOptions{true}).has_value()) << step;
  }
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(Files::ReadAll(file).value_or(""), "two");

  Files::SetAfterWrite(nullptr);
  EXPECT_FALSE(Files::WriteAtomic(file, "four").has_value());
  EXPECT_EQ(written.size(), 2u);
}

}  // namespace
