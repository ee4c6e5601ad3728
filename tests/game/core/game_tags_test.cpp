// Every tag the game uses is one of GameTags: none is spelled out as a string where it is set or
// compared, and every object of every scene, pooled clones included, carries a declared one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/core/game_tags.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// The tag calls of the engine's objects and finders, with a string literal as their argument.
const std::regex kLiteralTagCall(R"((SetTag|CompareTag|WithTag|AllWithTag)\s*\(\s*")");

std::vector<std::string> LiteralTagCalls(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    if (std::regex_search(line, kLiteralTagCall)) found.push_back(std::to_string(n) + ": " + line);
  }
  return found;
}

TEST(GameTagsTest, LiteralTagCallsAreFoundInTheirForms) {
  struct Case {
    const char* code;
    bool literal;
  };
  const Case cases[] = {
      {R"(o.SetTag("Building");)", true},
      {R"(if (o.CompareTag( "Mine" )) {})", true},
      {R"(engine::Find::WithTag("BossAnimator");)", true},
      {R"(engine::Find::AllWithTag("Letter");)", true},
      {R"(o.SetTag(GameTags::Building);)", false},
      {R"(o.CompareTag(kMainTag);)", false},
      {R"(trigger.SetTag(tag);)", false},
      {R"(Log("SetTag is not called here");)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!LiteralTagCalls(c.code).empty(), c.literal) << c.code;
}

TEST(GameTagsTest, NoTagIsSpelledOutInTheCode) {
  const fs::path root = fs::path(OMBREL_SOURCE_CONTENT_DIR).parent_path();
  int files = 0;
  for (const char* layer : {"engine", "game", "content", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
      ++files;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      for (const std::string& call : LiteralTagCalls(text.str())) {
        ADD_FAILURE() << fs::relative(entry.path(), root).string() << ":" << call
                      << "\n  name the tag through GameTags";
      }
    }
  }
  EXPECT_GT(files, 100) << "the source tree was not found under " << root;
}

TEST(GameTagsTest, DeclaredTagsAreDistinctAndMatchTheEngines) {
  std::set<std::string_view> distinct(GameTags::All.begin(), GameTags::All.end());
  EXPECT_EQ(distinct.size(), GameTags::All.size());
  EXPECT_STREQ(GameTags::MainCamera, engine::Camera::kMainTag);
  EXPECT_TRUE(GameTags::IsDeclared("Player"));
  EXPECT_FALSE(GameTags::IsDeclared("player"));  // tags compare exactly
  EXPECT_FALSE(GameTags::IsDeclared(""));
}

class SceneTagsTest : public GameScenesFixture {};

TEST_F(SceneTagsTest, EveryObjectOfEverySceneCarriesADeclaredTag) {
  std::set<std::string> seen;
  TourEveryScene([&](const std::string& scene) {
    for (const auto& o : world->Objects()) {
      if (o->IsDestroyed()) continue;
      seen.insert(o->Tag());
      EXPECT_TRUE(GameTags::IsDeclared(o->Tag())) << "'" << o->Tag() << "' on " << o->Name() << " in " << scene;
    }
  });
  // The scenes really were populated: the level's and the comics' own tags turned up.
  for (const char* tag : {GameTags::Player, GameTags::Building, GameTags::Letter, GameTags::Mine, GameTags::Cleaner,
                          GameTags::BossTrap, GameTags::AnimOn}) {
    EXPECT_TRUE(seen.count(tag)) << tag;
  }
}

}  // namespace
